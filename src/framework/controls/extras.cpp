/*
 * Supplies ready-made pieces for screens: key boxes, a spin box, a slider, a list, a photo group,
 * mail and print buttons, rental and touch tiles, and a clock. Those around plain Qt widgets work
 * in two directions: a refresh hook copies the screen's data to the widget, and a signal of the
 * widget changes the data inside screen.act. What the handlers share, such as a tile or the top
 * row of a board, is held by shared pointers; columns are mostly held by reference and must
 * outlive the screen.
 */
#include "framework/controls/extras.h"

#include "framework/controls/button.h"
#include "framework/controls/layout.h"
#include "framework/controls/picture.h"
#include "framework/controls/theme.h"
#include "framework/printing/printer_setup.h"
#include "framework/screens/screen.h"
#include "schema/schema.h"

#include <QtWidgets>

namespace kesta {

namespace {

const char* const plainCaption = "說明";

/// Lets a widget of Qt's own follow the screen's mode.
void gate(Screen& screen, QWidget* widget)
{
    screen.onStateChange([&screen, widget] { widget->setEnabled(screen.isEditing()); });
}

// Lends a free item or takes back a lent one through its dialog, then rewrites the tile in place
// from the goods on file. A tile without a goods code does nothing.
void useTile(Screen& screen, RentalTile& tile)
{
    if (tile.goodsCode.isEmpty())
        return;
    const bool saved = bool(screen.open(tile.isFree ? "borrowadd" : "retboradd",
                                        {.key = tile.goodsCode, .member = tile.memberCode, .more = tile.slipNumber}));
    const auto item = screen.db().first(
        from(goods).lookUp({ctm.ctmname}, ctm.ctmno == goods.ctmno).where(goods.goodno == tile.goodsCode));
    // A dialog that saved nothing may have found the item lent or taken back at another desk meanwhile.
    const bool isFree = item ? (*item)[goods.btradeno].isEmpty() : tile.isFree != saved;
    if (!saved && isFree == tile.isFree)
        return;
    // The tile is built anew from the parts that do not depend on the loan, which clears the
    // member, slip and due date; a tile that is now free must not go on carrying the last
    // borrower.
    tile = {.goodsCode = tile.goodsCode,
            .goodsName = tile.goodsName,
            .isFree = isFree,
            .colour = tile.colour,
            .dueCaption = tile.dueCaption,
            .placeholder = tile.placeholder};
    if (tile.isFree || !item)
        return;
    tile.goodsName = (*item)[goods.goodname];
    tile.memberCode = (*item)[goods.ctmno];
    tile.memberName = (*item)[ctm.ctmname];
    tile.slipNumber = (*item)[goods.btradeno];
    tile.dueDate = (*item)[goods.bedate];
}

QString tileText(const Site& site, const RentalTile& tile)
{
    if (tile.goodsCode.isEmpty())
        return {};
    QStringList lines{"貨號:" + tile.goodsCode, "貨名:" + tile.goodsName};
    if (!tile.isFree && !tile.placeholder)
        lines << "會員:" + tile.memberCode + '/' + tile.memberName
              << tile.dueCaption + tile.dueDate.toString(site.dateStyle());
    // Qt takes a single & in a button's text as the mark of a shortcut, so \"A&B\" is set as
    // \"A&&B\" to be shown as written.
    return lines.join('\n').replace('&', "&&");
}

} // namespace

Element dbgetkey(const Column& first, const Column& second)
{
    return Horizontal{Field{plainCaption, first}, Field{plainCaption, second}};
}

Element dbfgetkey(const Column& first, const Reference& firstCodes, const Column& second, const Reference& secondCodes)
{
    return Horizontal{Code{plainCaption, first, firstCodes}, Code{plainCaption, second, secondCodes}};
}

Element db3getkey(const Column& first, const Column& second, const Column& third)
{
    return Horizontal{dbgetkey(first, second), Field{plainCaption, third}};
}

Element dbwgetkey(const QString& caption, const Columns& dates)
{
    Elements boxes;
    // The caption goes to the first box alone, while the list is still empty; the further dates
    // stand beside it without one.
    for (const ColumnRef& date : dates)
        boxes.push_back(Field{boxes.empty() ? caption : QString(), *date});
    return Horizontal(boxes);
}

Element spin(const Field& box, int lowest, int highest)
{
    // Makes a hook that moves the number by the given step and holds it within the range, which
    // needs lowest to be no more than highest. A step of 0 merely brings a typed number into
    // range: with 1 to 10, a typed 15 becomes 10, and a step up from 10 stays at 10.
    const auto step = [column = box->column, lowest, highest](int by) {
        return [=](Screen& screen) {
            screen.set(*column, std::clamp(screen.value(*column).toNumber().toInt() + by, lowest, highest));
        };
    };
    const auto button = [&](const char* suffix, const char* sign, int by) {
        return Button{"", step(by)}.name(box.controlName() + suffix).icon(sign).mouseOnly().whileEditing();
    };
    return Horizontal{Field(box).changed(step(0)).onKey(Qt::Key_Up, step(1)).onKey(Qt::Key_Down, step(-1)),
                      button("_down", "remove", -1), button("_up", "add", 1)};
}

Element getslider(const NumberColumn& column, int lowest, int highest)
{
    const auto makeSlider = [&column, lowest, highest](Screen& screen) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(lowest, highest);
        gate(screen, slider);
        // Setting the value from here does not raise actionTriggered, so a refresh does not write
        // back to the column.
        screen.onRefresh([&screen, &column, slider] { slider->setValue(screen[column].toInt()); });
        QObject::connect(slider, &QSlider::actionTriggered, &screen, [&screen, &column, slider] {
            // The position is read and not the value, because Qt raises actionTriggered before the
            // value has followed the slider.
            screen.act([&] { screen[column] = slider->sliderPosition(); });
        });
        return slider;
    };
    return Horizontal{Field{"目前刻度", column}, Custom{makeSlider}};
}

Element lbox(const TextColumn& column, const QStringList& entries)
{
    return Custom{[&column, entries](Screen& screen) {
        screen.provide(column);
        auto* list = new QListWidget;
        list->addItems(entries);
        gate(screen, list);
        screen.onRefresh([&screen, &column, list, entries] {
            // Without the blocker, selecting the row during a refresh would raise
            // currentTextChanged and write to the column as if the clerk had chosen.
            const QSignalBlocker quiet(list);
            // A text that is not among the entries gives -1, which leaves no row selected.
            list->setCurrentRow(int(entries.indexOf(screen[column])));
        });
        QObject::connect(list, &QListWidget::currentTextChanged, &screen,
                         [&screen, &column](const QString& text) { screen.act([&] { screen[column] = text; }); });
        return list;
    }};
}

Element getphoto(const TextColumn& path)
{
    const auto choose = [&path](Screen& screen) {
        // A file dialog that was left without a choice gives an empty name, and the stored path
        // then stays as it is.
        if (const QString file = screen.site().prompter().chooseFileToOpen("請選一張圖形檔:", {}, "BMP (*.bmp)");
            !file.isEmpty())
            screen.refuses(setPicturePath(screen, path, file));
    };
    const auto edit = [&path](Screen& screen) {
        if (!screen.site().desktop().open(screen.site().folder().resolve(screen[path])))
            screen.msgbox("W無法開啟檔案:" + screen[path]);
    };
    return Group{"照片處理",
                 Vertical{Picture{.column = path, .withPath = false},
                          Horizontal{Button{"新增", choose}.whileEditing(), Button{"修改", edit}.whileEditing(),
                                     Button{"放大", [](Screen&) {}}.whileEditing()}}};
}

Element msmail(std::function<MailDraft(Screen&)> draft)
{
    // The draft is made at each press, so it is written from what the screen holds at that moment.
    return Button{"傳郵件",
                  [draft](Screen& screen) {
                      const Site& site = screen.site();
                      screen.msgbox(site.desktop().composeMail(draft(screen))
                                        ? site.text("S傳送完成!", "SThe transfer is complete!")
                                        : site.text("W找不到郵件程式", "WNo mail program was found"));
                  }}
        .icon("email");
}

Element pchoice_p(const NumberColumn& device, Hook confirmed)
{
    // A missing hook is replaced by one that does nothing, since calling an empty Hook would
    // throw. The leaving button is unchecked, so that it works while a field holds something
    // unacceptable.
    return Vertical{
        Options{"輸出方式", device, {"印表機", "螢光幕", "檔  案"}}.name("devset").initial(2),
        Horizontal{Button{"確 定", confirmed ? confirmed : [](Screen&) {}}.name("goprnbtn"),
                   Button{"設 定", [](Screen& screen) { setUpPrinter(screen.site(), &screen); }}.name("prnsetbtn"),
                   Button{"結 束", [](Screen& screen) { screen.quit(); }}.name("exitbtn").unchecked()},
    };
}

namespace {

/// A tile of the board that Tab has come to is framed, whatever its colour says of the item.
class TileFace : public QToolButton {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The button is painted first, so that the frame lies over its face.
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour::accent, 3));
        // A pen 3 wide is centred on its path, so moving the path in by 1.5 keeps the whole stroke
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
};

} // namespace

// The tile is shared with the caller: what is changed in it, by a click here or from outside,
// shows at the next refresh.
Element gobj(std::shared_ptr<RentalTile> tile)
{
    return Custom{[tile](Screen& screen) {
        auto* face = new TileFace;
        face->setObjectName("gobj");
        face->setAutoRaise(true);
        face->setFixedSize(160, 84);
        const auto paintIn = [face](const QColor& colour) {
            face->setPalette(QPalette(colour));
            setTextColour(*face, colour::text);
        };
        paintIn(tile->colour);
        // A page turn refreshes all 56 tiles; a palette set anew on each would copy and compare every brush of it.
        screen.onRefresh([&screen, face, tile, paintIn] {
            face->setText(tileText(screen.site(), *tile));
            // Only a free, real item fills its ground with the colour; lent items, placeholders
            // and empty tiles stay flat.
            face->setAutoFillBackground(tile->isFree && !tile->placeholder && !tile->goodsCode.isEmpty());
            if (face->palette().color(QPalette::Button) != tile->colour)
                paintIn(tile->colour);
        });
        QObject::connect(face, &QToolButton::clicked, &screen,
                         [&screen, tile] { screen.act([&] { useTile(screen, *tile); }); });
        return face;
    }};
}

// Makes a fixed grid of faces and moves the tiles through it by changing the top row, so turning a
// page creates no widgets.
Built TouchTiles::build(Screen& screen) const
{
    // Rounds up to whole rows, so perRow must not be zero: 30 tiles at 4 a row give 33 / 4 = 8
    // rows. With 3 rows shown the last top row is 5, and with fewer rows than places it is 0.
    const int rowCount = int(tiles.size() + perRow - 1) / perRow;
    const int lastTop = std::max(rowCount - rows, 0);
    auto top = std::make_shared<int>(0);
    // The page of tiles last put on the faces: the tiles stay as the screen made them, so that a refresh of the screen
    // puts them on again only after a turn of the page.
    auto shown = std::make_shared<int>(-1);
    const auto all = std::make_shared<const std::vector<Tile>>(tiles);
    std::vector<std::function<void()>> faces;
    auto* grid = new QWidget;
    grid->setObjectName("tiles");
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int place = 0; place < rows * perRow; ++place) {
        auto* face = new QToolButton;
        face->setObjectName("tile" + QString::number(place + 1));
        face->setFixedSize(150, 60);
        // Tab reaches a tile and Enter touches it, while a touch leaves the focus where it was, in the scanner's box.
        face->setFocusPolicy(Qt::TabFocus);
        QFont font = face->font();
        font.setPixelSize(16);
        face->setFont(font);
        layout->addWidget(face, place / perRow, place % perRow);
        // Finds the tile that a place shows now: with top row 2 and 4 a row, place 5 shows tile
        // 13, counted from 0. Places past the end and tiles without a code give null, which leaves
        // the face blank and disabled.
        const auto tileAt = [all, top, place, perRow = perRow]() -> const Tile* {
            const size_t at = size_t(*top * perRow + place);
            return at < all->size() && !(*all)[at].code.isEmpty() ? &(*all)[at] : nullptr;
        };
        faces.push_back([face, tileAt] {
            const Tile* tile = tileAt();
            face->setText(tile ? QString(tile->text).replace('&', "&&") : QString());
            face->setEnabled(tile);
        });
        // The tile is looked up at the click and not when the face is made, so a touch after a
        // turn of the page gets the tile on show.
        QObject::connect(face, &QToolButton::clicked, &screen, [&screen, tileAt, touched = touched] {
            if (const Tile* tile = tileAt())
                screen.act([&] { touched(screen, tile->code); });
        });
    }
    screen.onRefresh([top, shown, faces = std::move(faces)] {
        // The exchange notes the new top row while testing the old one. Since shown starts at -1,
        // the first refresh fills the faces.
        if (std::exchange(*shown, *top) == *top)
            return;
        for (const auto& face : faces)
            face();
    });
    const auto pageTo = [top](std::function<int(int)> next) {
        return [top, next](Screen& screen) {
            *top = next(*top);
            screen.refresh();
        };
    };
    // Paging moves by one row or by a screenful and is held at both ends: with 8 rows and 3 shown,
    // the top goes 0, 3, 5, so the last page repeats a row.
    const int page = byRow ? 1 : rows;
    const Element paging = Horizontal{
        Button{byRow ? "上筆" : "上頁", pageTo([page](int at) { return std::max(at - page, 0); })}.icon(
            "keyboard_arrow_up"),
        Button{byRow ? "下筆" : "下頁", pageTo([page, lastTop](int at) { return std::min(at + page, lastTop); })}.icon(
            "keyboard_arrow_down"),
        Button{"最前", pageTo([](int) { return 0; })}.icon("first_page"),
        Button{"最後", pageTo([lastTop](int) { return lastTop; })}.icon("last_page"),
        Stretch{},
    };
    auto* whole = new QWidget;
    auto* column = new QVBoxLayout(whole);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(grid);
    // The function needs its namespace here, because the local widget of the same name hides it.
    column->addWidget(kesta::whole(paging.make(screen)));
    return {.body = whole};
}

Built ClockBox::build(Screen& screen) const
{
    auto* box = new QLineEdit;
    box->setObjectName(caption);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("00:00:00") + 16);
    const auto show = [&screen, box] { box->setText(screen.site().clock().now().toString("hh:mm:ss")); };
    // Shown at once, because the timer first fires after a second.
    show();
    // The timer belongs to the box and is deleted with it, so it does not go on ticking for a
    // closed screen.
    auto* timer = new QTimer(box);
    QObject::connect(timer, &QTimer::timeout, box, show);
    timer->start(1000);
    return {.label = makeLabel(caption, caption + "_label"), .body = box};
}

} // namespace kesta
