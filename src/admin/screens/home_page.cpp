/*
 * Builds the informing parts of the desktop as widgets that paint themselves through callbacks:
 * the home picture, the bulletin board, the moving notice line, the two day blocks and the login
 * facts. Most of what they show is read once, while they are being built, and captured by value in
 * the callbacks, so repainting touches neither files nor the database. The exceptions are a click
 * on a bulletin, which reads its row again, and the notice line, which a timer drives. Callbacks
 * that need the screen hold a reference to it, so the screen has to outlive these widgets.
 */
#include "admin/screens/home_page.h"

#include "admin/rules/bulletins.h"
#include "admin/screens/desktop_parts.h"
#include "admin/screens/flows.h"
#include "framework/screens/workspace.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/devices/machine.h"
#include "schema/schema.h"

#include <QtWidgets>

namespace kesta {

namespace {

// The lower limit for the notice timer, since every tick may go to the database: a setting of 10
// still ticks at 50 ms.
constexpr int shortestTickMs = 50;

/// The processes as a wheel around the member.
void drawHomePicture(QPainter& painter, const QRectF& rect, const std::vector<FlowChart>& flows)
{
    // The picture is laid out on a ground of 540 by 520 units and the tighter side decides, so
    // nothing is cut off: 1080 by 520 pixels gives min(2, 1) = 1.
    const qreal unit = std::min(rect.width() / 540, rect.height() / 520);
    // The hub sits 48 units above the middle to make room for the two lines of text. The wheel
    // reaches 136 + 31 = 167 units below the hub and the title begins at 208, so a larger wheel
    // must stay within that gap.
    const QPointF hub(rect.center().x(), rect.center().y() - 48 * unit);
    drawBrandCard(painter, rect, hub, 64 * unit);
    const auto drawDisc = [&](const QPointF& centre, qreal radius, const QColor& fill, const QString& sign,
                              const QColor& tint) {
        drawCard(painter, QRectF(centre - QPointF(radius, radius), 2 * QSizeF(radius, radius)), radius, fill);
        drawIcon(painter, centre, radius * 1.1, sign, tint);
    };
    for (size_t index = 0; index < flows.size(); ++index) {
        // Polar angles run anticlockwise from the right, so starting at 90 and subtracting goes
        // clockwise from the top: six flows stand at 90, 30, -30 and so on. An empty list never
        // gets to the division.
        const QLineF spoke = QLineF::fromPolar(136 * unit, 90 - 360.0 * index / flows.size()).translated(hub);
        painter.setPen(QPen(QColor(255, 255, 255, 70), 1.5, Qt::DashLine));
        painter.drawLine(spoke);
        drawDisc(spoke.p2(), 31 * unit, colour::accent.lighter(135), flows[index].icon, Qt::white);
    }
    // Drawn after the spokes, which all start at the hub's centre, so that the disc covers their
    // inner ends.
    drawDisc(hub, 54 * unit, Qt::white, "person", colour::accent);

    const QRectF line(rect.left(), hub.y() + 208 * unit, rect.width(), 40 * unit);
    drawText(painter, line, Qt::AlignHCenter, programTitle, {28 * unit, Qt::white, true});
    drawText(painter, line.translated(0, 38 * unit), Qt::AlignHCenter, "會員・繳費・租借・到場・發票・領用",
             {15 * unit, colour::accentLight});
}

QWidget* homePicture(const Site& site)
{
    // Loaded once and kept by the drawing. A changed setting or file shows when the page is built
    // again.
    const QPixmap own = customPicture(site, setting::homePicture);
    return new Drawing([own, flows = processFlows()](QPainter& painter, const QRectF& rect) {
        if (own.isNull())
            return drawHomePicture(painter, rect, flows);
        // The largest size that fits without distortion, then centred: a picture of 400 by 200 in
        // a square of 300 becomes 300 by 150, with 75 free above and below.
        QRectF place({}, QSizeF(own.size()).scaled(rect.size(), Qt::KeepAspectRatio));
        place.moveCenter(rect.center());
        painter.drawPixmap(place, own, own.rect());
    });
}

// The text size is a 36th of the board's height in whole pixels, held between 13 and 20: a board
// of 612 gives 17, one of 400 gives 13. A row that is not lit has a thin line along its top edge
// instead of the card.
void drawBulletin(QPainter& painter, const DrawnButton& button)
{
    const QRectF rect = button.rect();
    // By the board, since its rows differ by a pixel.
    const qreal size = std::clamp(button.parentWidget()->height() / 36, 13, 20);
    if (button.isLit())
        drawCard(painter, rect, 5, colour::accentLight.lighter(103));
    else
        painter.fillRect(QRectF(8, 0, rect.width() - 16, 1), colour::readOnly);
    drawCard(painter, QRectF(12, rect.center().y() - 2.5, 6, 6), 3, colour::accent);

    QFont font = painter.font();
    font.setUnderline(button.isLit());
    painter.setFont(font);
    // The button's text is cut at its first space, the one that bulletinRow() puts between date
    // and title. Later spaces stay in the title, but a date style with a space in it would push
    // part of the date into the title.
    const QString date = button.text().section(u' ', 0, 0);
    drawText(painter, rect.adjusted(28, 0, 0, 0), Qt::AlignLeft, date, {size, colour::quietText});
    const qreal titleLeft = 28 + painter.fontMetrics().horizontalAdvance(date) + size;
    drawText(painter, rect.adjusted(titleLeft, 0, -8, 0), Qt::AlignLeft, button.text().section(u' ', 1),
             {size, button.isLit() ? colour::accent : colour::text});
}

QWidget* bulletinRow(Screen& screen, const Row& listed, int number)
{
    // The row is captured by value because the board's list is gone by the time of a click.
    // Reading it again shows the present text, and nothing opens if the bulletin has been deleted
    // meanwhile or its text is blank.
    const auto read = [&screen, listed] {
        const auto now = screen.db().reread(listed);
        if (now && !(*now)[cr_pubmsg.pubmemo].trimmed().isEmpty())
            screen.open("fpubmsg", {.row = now});
    };
    const QString text =
        listed[cr_pubmsg.pubdate].toString(screen.site().dateStyle()) + u' ' + listed[cr_pubmsg.pubrem];
    auto* row = new DrawnButton(screen, QString("ppub%1").arg(number), text, drawBulletin, read);
    // With its own size ignored, a long title cannot widen the board, and the height comes from
    // the layout's shares alone.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return row;
}

QWidget* bulletinBoard(Screen& screen)
{
    constexpr int headHeight = 50;
    const Rows bulletins = publishedBulletins(screen.db());
    auto* card = new Drawing([empty = bulletins.empty()](QPainter& painter, const QRectF& rect) {
        drawCard(painter, rect, 10, Qt::white, colour::line);
        drawIcon(painter, {30, headHeight / 2 + 1}, 22, "article", colour::accent);
        drawText(painter, {50, 0, 200, headHeight}, Qt::AlignLeft, "公布欄", {16, colour::accentDark, true});
        if (!empty)
            return;
        drawIcon(painter, rect.center() - QPointF(0, 20), 48, "inbox", colour::line);
        drawText(painter, rect.translated(0, 26), Qt::AlignHCenter, "目前沒有公告", {14, colour::disabledText});
    });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, headHeight, 12, 10);
    column->setSpacing(0);
    for (const Row& bulletin : bulletins)
        column->addWidget(bulletinRow(screen, bulletin, column->count() + 1), 1);
    // Each bulletin has one share of the height and the stretch takes the shares of those that are
    // missing, so a few bulletins keep the row height of a full board instead of spreading out.
    // This counts on the list being no longer than listedBulletins.
    column->addStretch(listedBulletins - bulletins.size());
    return card;
}

QWidget* dayBlock(const QString& name, Date day, int shade)
{
    // Days count from Monday as 1, so Monday picks the first character and Sunday, as 7, the last.
    const QString weekday = "星 期 " + QString("一二三四五六日").mid(day.dayOfWeek() - 1, 1);
    const QColor ink = day.dayOfWeek() >= Qt::Saturday ? QColor(0xff, 0x7b, 0x72) : QColor(Qt::white);
    auto* block = new Drawing(
        [shade](QPainter& painter, const QRectF& rect) { drawCard(painter, rect, 8, QColor(255, 255, 255, shade)); });
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 8);
    column->setSpacing(0);
    for (QLabel* label : {inkedLabel(name + "_month", QString("%1 /%2").arg(day.year()).arg(zeroFilled(day.month(), 2)),
                                     {12, colour::nightText}),
                          inkedLabel(name + "_day", QString("%1").arg(day.day(), 2), {28, ink, true}),
                          inkedLabel(name + "_weekday", weekday, {12, ink})})
        column->addWidget(label, 0, Qt::AlignHCenter);
    return block;
}

} // namespace

QPixmap customPicture(const Site& site, setting::Text name)
{
    const Settings& settings = site.settings();
    if (!settings[setting::customPictures] || settings[name].isEmpty())
        return {};
    // A file that cannot be loaded also gives a null pixmap, so callers need to test just isNull()
    // to fall back on their own drawing.
    return QPixmap(findFile(site.folder().resolve(settings[setting::pictureFolder]), settings[name]));
}

QWidget* homePage(Screen& screen)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins({});
    row->setSpacing(14);
    row->addWidget(homePicture(screen.site()), 1);
    row->addWidget(bulletinBoard(screen), 1);
    return page;
}

QWidget* noticeStrip(Screen& screen)
{
    auto* strip = new Drawing([](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, QColor(0xff, 0xf8, 0xe6));
        painter.fillRect(rect.adjusted(0, rect.height() - 1, 0, 0), QColor(0xf0, 0xe2, 0xb8));
        drawIcon(painter, {30, rect.center().y()}, 20, "campaign", QColor(0xc2, 0x6a, 0x0a));
    });
    strip->setFixedHeight(34);
    QLabel* line = inkedLabel("notice", {}, {15, QColor(0x7a, 0x45, 0x08)});
    // In no layout: the function below sets its place at each tick, so the line also follows a
    // change in the strip's width.
    line->setParent(strip);

    // The line is as wide as the bulletin, at the right end of the strip: it comes in at the right edge and goes out
    // where it began.
    const auto show = [strip, line](const QString& text, bool comingIn) {
        constexpr int iconRoom = 50;
        constexpr int margin = 16;
        const int room = std::max(strip->width() - iconRoom - margin, 0);
        // Coming in, the width follows the text, with 2 pixels to spare. Going out, it keeps its
        // last width while the text is aligned left. In a strip of 1000 the room is 934, and a
        // text of 300 gets a width of 302 starting at 682. The lower limit of 0 on the room covers
        // a strip narrower than its margins.
        const int width = comingIn ? std::min(line->fontMetrics().horizontalAdvance(text) + 2, room) : line->width();
        line->setGeometry(strip->width() - margin - width, 0, width, strip->height() - 2);
        line->setAlignment((comingIn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        line->setText(text);
    };
    auto* timer = new QTimer(strip);
    timer->setObjectName("noticetimer");
    // The notice line's state lives in this callback and moves on with each tick, hence mutable. A
    // tick that is skipped leaves it as it was, so the text goes on from the same place
    // afterwards. isComingIn() has to be asked after tick(), as it belongs to the text just
    // returned.
    QObject::connect(timer, &QTimer::timeout, strip, [&screen, show, notices = NoticeLine()]() mutable {
        try {
            if (!screen.isClosed() && !screen.workspace().isBusy()) {
                const QString text = notices.tick(screen.db());
                show(text, notices.isComingIn());
            }
        } catch (const Error& failure) {
            // Five message boxes a second would help nobody.
            show(failure.message().simplified(), true);
        }
    });
    if (const int tickMs = screen.settings()[setting::noticeLineTime]; tickMs > 0)
        timer->start(std::max(tickMs, shortestTickMs));
    else
        strip->hide();
    return strip;
}

QWidget* calendar(const Site& site)
{
    auto* days = new QWidget;
    auto* row = new QHBoxLayout(days);
    row->setContentsMargins({});
    row->setSpacing(8);
    // The numbers are opacities out of 255, which makes today's block stand out from tomorrow's.
    row->addWidget(dayBlock("today", site.clock().today(), 36));
    row->addWidget(dayBlock("tomorrow", site.clock().today().addDays(1), 12));
    return days;
}

QWidget* loginFacts(const Site& site)
{
    auto* facts = new QWidget;
    auto* form = new QFormLayout(facts);
    form->setContentsMargins(4, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(2);
    // The text is set first and shortened afterwards because the label's own font is needed to
    // measure it against 150 pixels. The tooltip keeps the full text.
    const auto add = [form](const QString& name, const char* caption, const QString& text) {
        QLabel* value = inkedLabel(name, text, {12, Qt::white});
        value->setToolTip(text);
        value->setText(value->fontMetrics().elidedText(text, Qt::ElideRight, 150));
        form->addRow(inkedLabel(name + "_label", caption, {12, colour::nightText}), value);
    };
    add("user", "帳號", site.session().user);
    add("logintime", "時間", site.session().loginTime.toString("hh:mm:ss"));
    add("computer", "電腦", workstationName());
    add("system", "系統", systemVersion().text);
    return facts;
}

} // namespace kesta
