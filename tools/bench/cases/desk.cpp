#include "bench/cases/desk.h"

#include "framework/library/settings.h"
#include "platform/core/text.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace kesta {

Amounts amounts;

const QString searchedName = "陳怡君";

QString memberCode(int number)
{
    return "Z" + zeroFilled(number, 7);
}

Repetition atDesk(const SitePlace& place, std::function<double(Desk&, int)> body)
{
    auto desk = std::make_shared<Desk>(place);
    return [desk, body](int repetition) { return body(*desk, repetition); };
}

Repetition onFreshCopies(BenchContext& context, std::function<double(const SitePlace&, int)> body)
{
    return [&context, body](int repetition) {
        const SitePlace copy = context.sites.copy(context.large, "copy");
        const double ms = body(copy, repetition);
        context.sites.remove(copy);
        return ms;
    };
}

void noteStoredRows(const SitePlace& place, const QStringList& tables)
{
    const auto bare = Bare::open(place);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 stored = 0;
    for (const QString& table : tables) {
        const QString container = table.section('.', 0, 0), name = table.section('.', 1);
        const auto columns =
            place.url.isEmpty()
                ? bare->query("SELECT name FROM pragma_table_info(?, ?)", {name, container})
                : bare->query("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND "
                              "table_name = ? ORDER BY ordinal_position",
                              {container, name});
        QStringList read;
        for (const QStringList& column : columns) {
            if (column[0] != "row_id")
                read << column[0];
        }
        std::vector<QStringList> rows =
            bare->query("SELECT " + read.join(", ") + " FROM " + table + " WHERE datadate = '2026-03-16'");
        std::ranges::sort(rows);
        stored += std::ssize(rows);
        digest.addData(table.toUtf8());
        for (const QStringList& row : rows)
            digest.addData((row.join(u'\t') + u'\n').toUtf8());
    }
    const QString noted = QString("%1 rows %2").arg(stored).arg(QString::fromLatin1(digest.result().toHex().left(16)));
    if (!storedRows.isEmpty() && storedRows != noted)
        throw Error("A repetition stored " + noted + " where the one before stored " + storedRows);
    storedRows = noted;
}

Repetition onTheSiteIfServed(BenchContext& context, std::function<double(const SitePlace&, int)> body)
{
    if (context.large.url.isEmpty())
        return onFreshCopies(context, body);
    return [&context, body](int repetition) {
        const double ms = body(context.large, repetition);
        QDir backups(context.large.folder + "/bak");
        for (const QString& made : backups.entryList({"bench*", "bare*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(backups.filePath(made)).removeRecursively();
        return ms;
    };
}

const QIcon& barIcon()
{
    static const QIcon picture = [] {
        // The bar's font found and its captions measured once, as the case's process has them from the bars that it
        // painted before its clock.
        QFont font = QApplication::font();
        font.setPixelSize(12);
        const QFontMetrics metrics(font);
        for (const QString& caption : recordBar())
            metrics.size(Qt::TextShowMnemonic, caption);
        return QIcon(icon("check").pixmap(QSize(20, 20)));
    }();
    return picture;
}

const QStringList& recordBar()
{
    static const QStringList captions{"新增(A)", "查詢(R)", "修改(E)", "刪除(D)", "存檔(S)", "還原(U)",
                                      "首筆(I)", "上筆(J)", "下筆(K)", "尾筆(L)", "瀏灠(M)", "列印(P)",
                                      "調整(O)", "離開(C)", "",        "",        ""};
    return captions;
}

Repetition bare(const SitePlace& place, std::function<double(Bare&, int)> body)
{
    barIcon();
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [connection, body](int repetition) { return body(*connection, repetition); };
}

double openAndDraw(Desk& desk, const QString& screenId)
{
    const double ms = timed([&] {
        desk.clerk.open(screenId);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double openAndQuit(Desk& desk, const QString& screenId)
{
    const double ms = timed([&] {
        desk.clerk.open(screenId);
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

double searchByName(Desk& desk, const QString& screenId)
{
    desk.clerk.open(screenId);
    const double ms = timed([&] {
        desk.clerk.type("客戶會員名稱", searchedName).press("確定");
        desk.paint();
    });
    // A small site may have that name only once, which the search takes without a list.
    if (!desk.clerk.screenId().isEmpty())
        desk.clerk.press("quitbtn");
    return ms;
}

double resort(Desk& desk, const QString& screenId, const QString& first, const QString& second, int repetition)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    desk.clerk.choose("排序欄位", first);
    return timed([&] {
        desk.clerk.choose("排序欄位", second);
        desk.paint();
    });
}

double stepOn(Desk& desk, const QString& screenId, int repetition)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    // Sought before the clock, as the clerk's hand is on it already.
    QAbstractButton& next = desk.clerk.button("nextbtn");
    return timed([&] {
        desk.clerk.press(next);
        desk.paint();
    });
}

std::vector<QStringList> columnsOf(const std::vector<QStringList>& rows, const std::vector<const Column*>& columns)
{
    std::vector<QStringList> shown;
    shown.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList& fields = shown.emplace_back();
        for (const Column* column : columns)
            fields << row.value(column->position());
    }
    return shown;
}

bool BareRows::setRows(std::vector<QStringList> rows, bool onlyChanged)
{
    if (onlyChanged && rows.size() == rows_.size()) {
        std::swap(rows_, rows);
        for (int row = 0; row < int(rows_.size()); ++row) {
            for (int column = 0; column < int(heads_.size()); ++column) {
                if (rows_[size_t(row)].value(column) != rows[size_t(row)].value(column))
                    Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
            }
        }
        return false;
    }
    // Rows added after those shown, which keep their values, are inserted: rows put anew have the table forget every
    // row and lay them all out again.
    if (onlyChanged && rows.size() > rows_.size() && std::equal(rows_.begin(), rows_.end(), rows.begin())) {
        beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
        rows_ = std::move(rows);
        endInsertRows();
        return false;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return true;
}

void BareRows::replaceRows(std::vector<QStringList> rows)
{
    rows_ = std::move(rows);
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(heads_.size()) - 1), {Qt::DisplayRole});
}

int BareRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int BareRows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(heads_.size());
}

QVariant BareRows::data(const QModelIndex& index, int role) const
{
    const bool tick = size_t(index.column()) < ticks_.size() && ticks_[size_t(index.column())];
    if (role == Qt::CheckStateRole && tick) {
        const QString text = rows_[size_t(index.row())].value(index.column());
        return text.isEmpty() || text == u'0' ? Qt::Unchecked : Qt::Checked;
    }
    if (role == Qt::BackgroundRole) {
        // A row may carry its shade after its cells, as a colour's name.
        const QStringList& row = rows_[size_t(index.row())];
        return row.size() > heads_.size() ? QVariant(QColor(row[heads_.size()])) : QVariant();
    }
    if (role != Qt::DisplayRole || tick)
        return {};
    const QString text = rows_[size_t(index.row())].value(index.column());
    return size_t(index.column()) < dates_.size() && dates_[size_t(index.column())] ? shownDate(text) : text;
}

QVariant BareRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(heads_.value(section)) : QVariant(section + 1);
}

namespace {

/// A cell's text drawn as it stands, cut short where it is wider than its cell; a cell with a check state, the
/// style's tick of an item in the middle of the cell.
class PlainCells : public QStyledItemDelegate {
public:
    /// Of that table's cells.
    explicit PlainCells(QTableView* table) : QStyledItemDelegate(table) { table->viewport()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Within one painting of the cells, in one font, a text is cut to a width once, however many cells show it.
        if (event->type() == QEvent::Paint)
            cut_.clear();
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(option.rect, colour::accentLight);
        else if (const QVariant shade = index.data(Qt::BackgroundRole); shade.isValid())
            painter->fillRect(option.rect, shade.value<QColor>());
        const QRect room = option.rect.adjusted(6, 0, -6, 0);
        if (const QVariant state = index.data(Qt::CheckStateRole); state.isValid()) {
            QStyle* style = option.widget->style();
            QStyleOptionViewItem tick = option;
            tick.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                            {style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                                             style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget)},
                                            room);
            tick.state = QStyle::State_Enabled |
                         (state.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            return style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, option.widget);
        }
        const bool right = static_cast<const BareRows*>(index.model())->rightAligned(index.column());
        const QString text = index.data().toString();
        painter->drawText(room, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                          fitted(option.fontMetrics, text, room.width()));
    }

private:
    QString fitted(const QFontMetrics& metrics, const QString& text, int width) const
    {
        if (fitsWhole(metrics, text, width))
            return text;
        if (const auto known = cut_.constFind({text, width}); known != cut_.cend())
            return *known;
        return *cut_.insert({text, width}, metrics.elidedText(text, Qt::ElideRight, width));
    }

    /// Whether the text fits that width however wide its characters are drawn, so that cutting it would leave it as it
    /// is: even a character that a font standing in for the cell's draws is no wider than two lines' height. A control
    /// character is measured, as Qt may draw it wider.
    static bool fitsWhole(const QFontMetrics& metrics, const QString& text, int width)
    {
        const qsizetype widest = std::max(metrics.maxWidth(), 2 * metrics.height());
        return text.size() * widest <= width && std::ranges::none_of(text, [](QChar c) {
                   return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
               });
    }

    mutable QHash<std::pair<QString, int>, QString> cut_;
};

} // namespace

QTableView* bareTable(const QStringList& heads)
{
    // Lines as high as the program's lists', so that as many rows are in sight.
    constexpr int lineHeight = 26;
    auto* table = new QTableView;
    table->setModel(new BareRows(heads));
    table->model()->setParent(table);
    table->setItemDelegate(new PlainCells(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(lineHeight);
    table->verticalHeader()->setDefaultSectionSize(lineHeight);
    table->horizontalHeader()->setFixedHeight(lineHeight);
    return table;
}

void showRows(QTableView* table, std::vector<QStringList> rows, bool onlyChanged)
{
    // Rows shown anew in a table in sight are laid out at once, scroll bars and all, so that they are painted once as
    // the program's grids paint them, and not again at the next turn of the events for the scroll bars' room; a table
    // not yet in sight is laid out as it comes up.
    if (static_cast<BareRows*>(table->model())->setRows(std::move(rows), onlyChanged) && table->isVisible())
        table->doItemsLayout();
}

void widenToColumns(QTableView* table, const std::vector<GridColumn>& columns)
{
    constexpr int widest = 24, narrowest = 14, sign = 12;
    const QFontMetrics metrics = table->fontMetrics();
    const int narrow = metrics.horizontalAdvance(u'永') / 2 + 1;
    const auto pixels = [&](int characters) { return characters * narrow + std::min(characters, 10) + 14; };
    std::vector<int> widths, least;
    int spare = (table->minimumWidth() == table->maximumWidth() ? table->width() : 1366 - 40) - 2 * table->frameWidth();
    for (int column = 0; column < int(columns.size()); ++column) {
        const GridColumn& shown = columns[size_t(column)];
        const int characters = shown.characters > 0    ? shown.characters
                               : shown.model->isText() ? std::min(shown.model->width(), widest)
                                                       : 10;
        const QString head = table->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int fitting = metrics.horizontalAdvance(head) + 16;
        widths.push_back(std::max(pixels(characters) + (shown.picks ? sign : 0), fitting));
        least.push_back(characters > narrowest ? std::max(pixels(narrowest), fitting) : widths.back());
        spare -= widths.back();
    }
    for (size_t column = 0; column < widths.size() && spare < 0; ++column) {
        const int given = std::min(widths[column] - least[column], -spare);
        widths[column] -= given;
        spare += given;
    }
    for (int column = 0; column < int(widths.size()); ++column)
        table->setColumnWidth(column, widths[size_t(column)]);
}

QList<bool> recordBar(bool editing)
{
    QList<bool> enabled(13, !editing);
    enabled[4] = enabled[5] = editing;
    return enabled;
}

QList<bool> marksAt(int count, std::initializer_list<int> at, bool marked)
{
    QList<bool> marks(count, false);
    for (const int place : at)
        marks[place] = marked;
    return marks;
}

QString shownDate(const QString& stored)
{
    // The server writes the empty date as "-infinity", which the lists show empty.
    if (stored.startsWith(u'-'))
        return {};
    if (stored.size() < 10 || stored[4] != u'-')
        return stored;
    return QString::number(QStringView(stored).left(4).toInt() - 1911) + u'.' + stored.mid(5, 2) + u'.' +
           stored.mid(8, 2);
}

namespace {

/// How wide a list may be on a display 1366 pixels wide, beside a screen's margins.
constexpr int widestList = 1280;

/// A text's width in narrow characters, a wide one counting two.
int narrowCharacters(const QString& text)
{
    int count = 0;
    for (const QChar unit : text)
        count += unit.unicode() < 0x1100 || (unit.unicode() >= 0xff61 && unit.unicode() <= 0xffdc) ? 1 : 2;
    return count;
}

/// How the shade under a dialog dims what lies beneath it.
const QColor shadeDim(15, 23, 42, 60);

/// The pixels that a list over a window kept of it, for the next: a fresh image of a few megabytes costs a fault of the
/// memory at each of its pages as it is first written, and the console's chooser comes up at every look-up.
QImage& sparePixels()
{
    static QImage spare;
    return spare;
}

/// A window whose ground may be dimmed as the shade under a dialog dims the workspace: by a translucent fill over what
/// is painted beneath it, or, on a ground of one colour, by that colour dimmed, painted opaque, with nothing beneath.
/// Both in strips of 64 rows, the cheapest way with Qt, which hands a fill of more rows to its threads and waits for
/// them.
class GroundWindow : public QWidget {
public:
    bool dimmed = false;

    ~GroundWindow() override
    {
        if (!kept_.isNull())
            sparePixels() = std::move(kept_);
    }

    /// Over a window already painted, which it covers whole: its pixels are kept, so that it dims them where they
    /// stand as it comes up, and puts them back as it goes, with nothing of the window painted again beneath it but
    /// what changed. Where the window's pixels cannot be read so, nothing is kept, and Qt paints the window beneath.
    void keepUnder(QWidget& window)
    {
        QBackingStore* store = window.backingStore();
        auto* pixels = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
        const QWindow* handle = window.windowHandle();
        if (!pixels || pixels->format() != QImage::Format_RGB32 || pixels->devicePixelRatio() != 1.0 || !handle ||
            !handle->isExposed() || !pixels->rect().contains(window.rect()))
            return;
        kept_ = std::exchange(sparePixels(), QImage());
        if (kept_.size() != window.size())
            kept_ = QImage(window.size(), QImage::Format_RGB32);
        const auto bytes = size_t(window.width()) * 4;
        for (int row = 0; row < window.height(); ++row)
            std::memcpy(kept_.scanLine(row), pixels->constScanLine(row), bytes);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    /// Whether it kept the pixels of the window under it.
    bool keeps() const { return !kept_.isNull(); }

    /// Its own widgets go, and in the next pass of painting it puts back the window's pixels that it kept, but for
    /// `changed`, in its coordinates, which Qt paints beneath it in the same pass.
    void lift(const QRegion& changed)
    {
        for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            widget->hide();
        lifting_ = true;
        setMask(QRegion(rect()) - changed);
        update();
    }

    /// Once it has put back what it kept: it goes without Qt painting again what lay under it.
    void goAway()
    {
        setUpdatesEnabled(false);
        hide();
    }

    /// The ground is the workspace's bare ground dimmed: one colour, worked out as the translucent fill leaves it.
    void dimWorkspace()
    {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(colour::workspace);
        QPainter(&pixel).fillRect(pixel.rect(), shadeDim);
        ground_ = QColor::fromRgb(pixel.pixel(0, 0));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    /// A dialog's frame at that place, as the workspace shows one: its title and border of the dark accent, its form,
    /// the rule above its foot and its foot, each painted by one fill where the ground would be; the title's mark and
    /// caption and the foot's buttons are widgets of Qt's at their places, those given by their icons and captions
    /// from the left, 確定 and 離開 at the right.
    void frameAt(const QRect& frame, const QString& caption, const QColor& form, const FootButtons& leftButtons = {})
    {
        constexpr int title = 30, foot = 38, buttonHeight = 26, buttonGap = 6;
        const int inner = frame.width() - 2, footTop = frame.bottom() - foot;
        panels_ = {{{frame.topLeft(), QSize(frame.width(), title)}, colour::accentDark},
                   {{frame.left(), frame.top() + title, 1, frame.height() - title}, colour::accentDark},
                   {{frame.right(), frame.top() + title, 1, frame.height() - title}, colour::accentDark},
                   {{frame.left() + 1, frame.bottom(), inner, 1}, colour::accentDark},
                   {{frame.left() + 1, frame.top() + title, inner, footTop - 1 - frame.top() - title}, form},
                   {{frame.left() + 1, footTop - 1, inner, 1}, colour::line},
                   {{frame.left() + 1, footTop, inner, foot}, Qt::white}};
        framed_ = frame;

        auto* mark = new QLabel(this);
        mark->setPixmap(icon("web_asset", colour::accentLight).pixmap(QSize(16, 16)));
        mark->setGeometry(frame.left() + 11, frame.top(), 16, title);
        auto* shown = new QLabel(caption, this);
        shown->setTextFormat(Qt::PlainText);
        setBold(*shown);
        setTextColour(*shown, Qt::white);
        const int captionLeft = mark->geometry().right() + 1 + buttonGap;
        shown->setGeometry(captionLeft, frame.top(), frame.right() - 12 - captionLeft, title);

        auto* ok = new QPushButton(icon("check", Qt::white), "確定", this);
        ok->setProperty(primaryProperty, true);
        QPalette palette = ok->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
        ok->setPalette(palette);
        auto* quit = new QPushButton(icon("close", colour::accent), "離開", this);
        // As wide as the style makes a button of its text and icon, which it says once it has polished it.
        const auto widthOf = [](QPushButton* button) {
            button->setFocusPolicy(Qt::TabFocus);
            button->ensurePolished();
            return button->sizeHint().width();
        };
        int right = frame.right() - 11;
        for (QPushButton* button : {quit, ok}) {
            const int width = widthOf(button);
            button->setGeometry(right + 1 - width, footTop + (foot - buttonHeight) / 2, width, buttonHeight);
            right -= width + buttonGap;
        }
        int left = frame.left() + 11;
        for (const auto& [name, text] : leftButtons) {
            auto* button = new QPushButton(icon(name, colour::accent), text, this);
            const int width = widthOf(button);
            button->setGeometry(left, footTop + (foot - buttonHeight) / 2, width, buttonHeight);
            left += width + buttonGap;
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!dimmed && !ground_.isValid())
            return;
        QPainter painter(this);
        const auto putBack = [&](const QRect& strip) { painter.drawImage(strip, kept_, strip); };
        if (lifting_) {
            for (const QRect& rect : event->region())
                inStrips(rect, putBack);
            return;
        }
        // What it kept is dimmed where it stands as it is first painted into the window; painted again later, or
        // anywhere else, it is put back first.
        QPoint offset;
        const bool inPlace = !kept_.isNull() && !dimmedInPlace_ && redirected(&offset) == backingStore()->paintDevice();
        dimmedInPlace_ = dimmedInPlace_ || inPlace;
        const auto paint = [&](const QRegion& region, const QColor& fill) {
            for (const QRect& rect : region)
                inStrips(rect, [&](const QRect& strip) {
                    if (!kept_.isNull() && !inPlace)
                        putBack(strip);
                    painter.fillRect(strip, fill);
                });
        };
        const QColor& around = ground_.isValid() ? ground_ : shadeDim;
        if (!framed_.isValid())
            return paint(event->region(), around);
        paint(event->region() - framed_, around);
        for (const auto& [place, fill] : panels_)
            paint(event->region() & place, fill);
    }

private:
    QColor ground_;
    QRect framed_;
    std::vector<std::pair<QRect, QColor>> panels_;
    /// The pixels of the window under it, as they were painted before it came up.
    QImage kept_;
    bool dimmedInPlace_ = false;
    bool lifting_ = false;
};

} // namespace

BareList::BareList(const QStringList& heads, const std::vector<const Column*>& columns, std::vector<int> characters)
    : window_(std::make_unique<GroundWindow>()), columns_(columns), characters_(std::move(characters))
{
    installTheme();
    window_->resize(1366, 700);
    table_ = bareTable(heads);
    table_->setFixedWidth(widestList);
    std::vector<bool> dates;
    for (const Column* column : columns_)
        dates.push_back(column->type() == ColumnType::Date);
    static_cast<BareRows*>(table_->model())->setDates(std::move(dates));
    (new QVBoxLayout(window_.get()))->addWidget(table_, 0, Qt::AlignLeft | Qt::AlignTop);
}

BareList::~BareList() = default;

void BareList::overWorkspace(const QRect& table)
{
    static_cast<GroundWindow*>(window_.get())->dimWorkspace();
    place(table);
}

void BareList::overWorkspace(const QRect& table, const QRect& frame, const QString& caption, const QColor& form)
{
    static_cast<GroundWindow*>(window_.get())->frameAt(frame, caption, form);
    overWorkspace(table);
    inFrame(form);
}

void BareList::over(QWidget& window, const QRect& table, const QRect& frame, const QString& caption, const QColor& form,
                    const FootButtons& leftButtons)
{
    static_cast<GroundWindow*>(window_.get())->frameAt(frame, caption, form, leftButtons);
    over(window, table);
    inFrame(form);
}

void BareList::inFrame(const QColor& form)
{
    // The form's colour is the ground of what is on it, the shading of the scroll bars among them; the heads are
    // in the quiet colour of the program's lists, and do not stand out for the current row.
    QPalette colours = window_->palette();
    colours.setColor(QPalette::Window, form);
    window_->setPalette(colours);
    QPalette heads = table_->horizontalHeader()->palette();
    heads.setColor(QPalette::ButtonText, colour::quietText);
    table_->horizontalHeader()->setPalette(heads);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    framed_ = true;
}

void BareList::over(QWidget& window, const QRect& table)
{
    auto* ground = static_cast<GroundWindow*>(window_.get());
    ground->setParent(&window);
    ground->setGeometry(window.rect());
    ground->dimmed = true;
    ground->keepUnder(window);
    place(table);
}

void BareList::goAway(const QRegion& changed)
{
    auto* ground = static_cast<GroundWindow*>(window_.get());
    if (!ground->keeps()) {
        window_.reset();
        return paintChanges();
    }
    ground->lift(changed);
    paintChanges();
    ground->goAway();
}

void BareList::place(const QRect& table)
{
    size_ = table.size();
    table_->setFixedSize(size_);
    window_->layout()->setContentsMargins(table.left(), table.top(), 0, 0);
}

void BareList::show(std::vector<QStringList> rows)
{
    // A list on show that takes as many rows as it shows, as a browse list sorted anew, keeps its columns as they
    // are and paints its rows again, as the program's list does; and its heads, where the list marks anew the one
    // that it is sorted by.
    auto* model = static_cast<BareRows*>(table_->model());
    if (window_->isVisible() && !rows.empty() && int(rows.size()) == model->rowCount()) {
        model->replaceRows(std::move(rows));
        table_->horizontalHeader()->viewport()->update();
        if (framed_)
            table_->setCurrentIndex(model->index(0, 0));
        paintChanges();
        return;
    }
    fitColumns(rows);
    const bool marked = framed_ && !rows.empty();
    showRows(table_, std::move(rows));
    if (marked)
        table_->setCurrentIndex(table_->model()->index(0, 0));
    // The window comes up with its first rows, painted once as it is exposed; later rows are painted once as the
    // events are processed. A repaint of the window after that would paint every cell in sight a second time, where
    // a list of the program paints again only the cells that changed. Qt's table paints the columns whose widths
    // changed again at a timer of its own, which goes by before a window is exposed: a list that comes up over a
    // window lets it go by while it is hidden. It then takes the focus from the window, as a dialog does.
    if (!window_->isVisible() && !window_->isWindow()) {
        QApplication::processEvents();
        window_->show();
        table_->setFocus();
    } else if (!window_->isVisible()) {
        window_->show();
    }
    paintChanges();
}

void warmList(const QStringList& heads, const std::vector<const Column*>& columns, std::vector<int> characters)
{
    BareList(heads, columns, std::move(characters)).show({});
}

void BareList::fitColumns(const std::vector<QStringList>& rows)
{
    // A text column is as wide as the longest of its texts in sight, from ten characters up to forty-four, and any
    // other ten characters, or as its head needs; where they do not fit together, the columns wider than a whole
    // address (34 characters) give way down to it, and the table scrolls for the rest.
    constexpr int fewest = 10, most = 44, wholeAddress = 34;
    const QFontMetrics metrics = table_->fontMetrics();
    const int narrow = metrics.horizontalAdvance(u'永') / 2 + 1;
    const auto pixels = [&](int characters) { return characters * narrow + std::min(characters, 10) + 14; };
    std::vector<int> widths;
    int total = 0;
    for (int column = 0; column < int(columns_.size()); ++column) {
        int characters = characters_.size() > size_t(column) ? characters_[size_t(column)] : 0;
        if (characters == 0) {
            characters = fewest;
            if (columns_[size_t(column)]->isText()) {
                for (size_t row = 0; row < rows.size() && row < size_t(listLines); ++row)
                    characters = std::max(characters, narrowCharacters(rows[row].value(column)) + 1);
                characters = std::min(characters, most);
            }
        }
        const QString head = table_->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // A picker's date column has room for the sign of its calendar, as the program's lists give it.
        const int sign = framed_ && columns_[size_t(column)]->type() == ColumnType::Date ? 12 : 0;
        widths.push_back(std::max(pixels(characters) + sign, metrics.horizontalAdvance(head) + 16));
        total += widths.back();
    }
    const int scrollBar = table_->verticalScrollBar()->sizeHint().width();
    const int room = (size_.isValid() ? size_.width() : widestList) - 2 * table_->frameWidth() -
                     (rows.size() > size_t(listLines) ? scrollBar : 0);
    for (size_t column = 0; column < widths.size() && total > room; ++column) {
        const int given = std::clamp(widths[column] - pixels(wholeAddress), 0, total - room);
        widths[column] -= given;
        total -= given;
    }
    // A picker's list shares the room that its columns leave as the program's lists do: among its text columns wider
    // than fourteen characters, or where it has none, among all of them alike.
    if (framed_ && total < room) {
        std::vector<size_t> wide;
        for (size_t column = 0; column < widths.size(); ++column) {
            if (widths[column] > pixels(14) && columns_[column]->isText())
                wide.push_back(column);
        }
        if (wide.empty()) {
            for (size_t column = 0; column < widths.size(); ++column)
                wide.push_back(column);
        }
        for (int left = int(wide.size()); const size_t column : wide) {
            const int given = (room - total) / left--;
            widths[column] += given;
            total += given;
        }
    }
    // A dialog's list is as wide as the dialog makes it, and its last column takes the room that the others leave.
    if (size_.isValid() && !widths.empty() && total < room) {
        widths.back() += room - total;
        total = room;
    }
    for (int column = 0; column < int(widths.size()); ++column) {
        if (table_->columnWidth(column) != widths[size_t(column)])
            table_->setColumnWidth(column, widths[size_t(column)]);
    }
    // As high as the lines, and the scroll bar beneath them where the columns are wider than the table; a dialog's
    // list is as high as the dialog makes it.
    if (size_.isValid())
        return;
    const int height = (listLines + 1) * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth() +
                       (total > room ? table_->horizontalScrollBar()->sizeHint().height() : 0);
    if (table_->height() != height)
        table_->setFixedHeight(height);
}

BareScreen::BareScreen(const ScreenShape& shape, bool shownEmpty)
    : window_(std::make_unique<GroundWindow>()), gridLines_(shape.gridLines)
{
    installTheme();
    window_->resize(1366, 700);
    QWidget* host = window_.get();
    if (shape.panel) {
        host = new QFrame;
        host->setAutoFillBackground(true);
        (new QVBoxLayout(window_.get()))->addWidget(host);
    }
    auto* column = new QVBoxLayout(host);
    const QString caption = "會員代號";
    if (shape.tools > 0 && shape.flatTools) {
        // Of a fixed size, as the board's tiles are, so that a text put on one moves none of the others.
        auto* tools = new QGridLayout;
        tools->setSpacing(1);
        for (int tool = 0; tool < shape.tools; ++tool) {
            tools_ << new QToolButton;
            tools_.back()->setText("確定");
            tools_.back()->setFixedSize(shape.toolSize);
            tools_.back()->setAutoRaise(true);
            tools->addWidget(tools_.back(), tool / shape.toolsPerLine, tool % shape.toolsPerLine);
        }
        column->addLayout(tools);
    } else if (shape.tools > 0) {
        // The screen's bar: flat buttons side by side, each its icon over its caption in the bar's smaller font, as
        // wide as it asks and fixed at that, so that a text put on one moves none of the others.
        auto* tools = new QHBoxLayout;
        tools->setSpacing(0);
        const QStringList& captions = !shape.toolCaptions.isEmpty()       ? shape.toolCaptions
                                      : shape.tools == recordBar().size() ? recordBar()
                                                                          : QStringList{};
        const bool signs = !captions.isEmpty() && captions.back().isEmpty();
        for (int tool = 0; tool < shape.tools; ++tool) {
            // The signs stand at the bar's right end.
            const QString text = tool < captions.size() ? captions[tool] : "確定(A)";
            if (signs && text.isEmpty() && tool > 0 && !captions[tool - 1].isEmpty())
                tools->addStretch();
            auto* button = tools_.emplace_back(new QToolButton(host));
            button->setAutoRaise(true);
            // The focus stays in the form, as on the screen.
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize({20, 20});
            button->setIcon(barIcon());
            QFont font = button->font();
            font.setPixelSize(12);
            button->setFont(font);
            button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
            button->setText(text);
            button->setFixedSize(button->sizeHint());
            tools->addWidget(button, 0, Qt::AlignVCenter);
        }
        if (!signs)
            tools->addStretch();
        column->addLayout(tools);
    }
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    // Four labelled fields a line, as the screens lay them out; the labels beyond the fields' stand alone.
    constexpr int perLine = 4;
    int place = 0;
    const auto add = [&](QWidget* field) {
        form->addWidget(new QLabel(place < shape.labels ? caption : QString()), place / perLine, 2 * (place % perLine));
        form->addWidget(field, place / perLine, 2 * (place % perLine) + 1);
        ++place;
    };
    for (int box = 0; box < shape.boxes; ++box) {
        boxes_ << new QLineEdit;
        boxes_.back()->setReadOnly(true);
        add(boxes_.back());
    }
    for (int choice = 0; choice < shape.choices; ++choice) {
        add(choices_.emplace_back(new QComboBox));
        choices_.back()->setEditable(shape.typedChoices);
    }
    for (int memo = 0; memo < shape.memos; ++memo) {
        memos_ << new QPlainTextEdit;
        memos_.back()->setReadOnly(true);
        memos_.back()->setMaximumHeight(50);
        add(memos_.back());
    }
    for (int tick = 0; tick < shape.ticks; ++tick)
        add(checks_.emplace_back(new QCheckBox(caption)));
    for (int radio = 0; radio < shape.radios; ++radio) {
        add(checks_.emplace_back(new QRadioButton(caption)));
        checks_.back()->setAutoExclusive(false);
    }
    for (int label = place; label < shape.labels; ++label)
        form->addWidget(new QLabel(caption), label / perLine, 2 * (label % perLine));
    if (shape.tabs > 0) {
        auto* tabs = new QTabWidget;
        tabs->addTab(page, caption);
        for (int tab = 1; tab < shape.tabs; ++tab)
            tabs->addTab(new QWidget, caption);
        column->addWidget(tabs);
    } else {
        column->addWidget(page);
    }
    for (const QStringList& heads : shape.tables) {
        tables_.push_back(bareTable(heads));
        if (shape.tableSize.isValid())
            tables_.back()->setFixedSize(shape.tableSize);
        if (tables_.size() <= shape.widths.size()) {
            const std::vector<GridColumn>& columns = shape.widths[tables_.size() - 1];
            widenToColumns(tables_.back(), columns);
            std::vector<bool> ticks;
            for (const GridColumn& column : columns)
                ticks.push_back(column.tick);
            static_cast<BareRows*>(tables_.back()->model())->setTicks(std::move(ticks));
            if (shape.gridLines) {
                std::vector<bool> right;
                for (const GridColumn& column : columns)
                    right.push_back(column.model->isNumber());
                static_cast<BareRows*>(tables_.back()->model())->setRightAligned(std::move(right));
            }
        }
        if (shape.gridLines) {
            // The heads stay as they are over a current line, as the grid's do.
            tables_.back()->setSelectionBehavior(QAbstractItemView::SelectRows);
            tables_.back()->horizontalHeader()->setHighlightSections(false);
        }
        if (shape.tableLines > 0)
            tables_.back()->setFixedHeight((shape.tableLines + 1) *
                                               tables_.back()->verticalHeader()->defaultSectionSize() +
                                           2 * tables_.back()->frameWidth());
        if (shape.tableSize.isValid())
            column->addWidget(tables_.back(), 0, Qt::AlignLeft);
        else
            column->addWidget(tables_.back(), shape.tableLines > 0 ? 0 : 1);
    }
    auto* buttons = new QHBoxLayout;
    for (int button = 0; button < shape.buttons; ++button)
        buttons->addWidget(buttons_.emplace_back(new QPushButton("確定")));
    column->addLayout(buttons);
    if (!shownEmpty)
        return;
    window_->show();
    QApplication::processEvents();
}

BareScreen::~BareScreen() = default;

void BareScreen::fill(const QStringList& texts, const QList<bool>& checked)
{
    int text = 0;
    for (QLineEdit* box : boxes_)
        box->setText(texts.value(text++));
    for (QComboBox* choice : choices_) {
        if (choice->isEditable()) {
            choice->setEditText(texts.value(text++));
        } else {
            choice->clear();
            choice->addItem(texts.value(text++));
        }
    }
    for (qsizetype check = 0; check < checks_.size(); ++check)
        checks_[check]->setChecked(checked.value(check));
    for (QPlainTextEdit* memo : memos_)
        memo->setPlainText(texts.value(text++));
    for (QToolButton* tool : tools_) {
        if (text < texts.size())
            tool->setText(texts[text++]);
    }
}

void paintChanges()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void BareScreen::offer(const std::vector<QStringList>& items)
{
    for (qsizetype choice = 0; choice < choices_.size() && size_t(choice) < items.size(); ++choice) {
        choices_[choice]->clear();
        choices_[choice]->addItems(items[size_t(choice)]);
    }
}

void BareScreen::show(const QStringList& texts, std::vector<std::vector<QStringList>> rows, const QList<bool>& checked)
{
    const bool first = !window_->isVisible();
    if (first) {
        fill(texts, checked);
    } else {
        // A window on show sets only what changes, as a screen shows its next record; the marks not given clear.
        QList<bool> marks = checked;
        marks.resize(checks_.size());
        put(texts, marks);
    }
    // A window shown now is painted whole by its first paint, filled as it is; one shown already paints again only
    // the cells of its tables that changed, as the program's do.
    for (size_t table = 0; table < tables_.size() && table < rows.size(); ++table) {
        showRows(tables_[table], std::move(rows[table]), !first);
        if (gridLines_ && tables_[table]->model()->rowCount() > 0)
            tables_[table]->setCurrentIndex(tables_[table]->model()->index(0, 0));
    }
    if (first && shade_)
        shade_->show();
    if (first)
        window_->show();
    if (first && shade_ && !boxes_.isEmpty())
        boxes_.front()->setFocus();
    paintChanges();
}

void BareScreen::over(QWidget& window, const QRect& frame, const QString& caption)
{
    // The shade is a sibling under the screen, not its parent: Qt paints a widget beneath only where no opaque
    // sibling in front covers it, so that the window is painted again around the screen alone.
    auto* shade = new GroundWindow;
    shade->dimmed = true;
    shade->setParent(&window);
    shade->setGeometry(window.rect());
    shade_.reset(shade);
    window_->setParent(&window);
    window_->setGeometry(frame);
    window_->setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = static_cast<QVBoxLayout*>(window_->layout());
    column->setContentsMargins({});
    column->setSpacing(0);
    auto* title = new QLabel(caption);
    title->setTextFormat(Qt::PlainText);
    title->setFixedHeight(30);
    title->setIndent(11);
    title->setAutoFillBackground(true);
    QPalette colours = title->palette();
    colours.setColor(QPalette::Window, colour::accentDark);
    colours.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(colours);
    setBold(*title);
    column->insertWidget(0, title);
}

void BareScreen::step(const QStringList& texts, const QList<bool>& checked)
{
    put(texts, checked);
    paintChanges();
}

void BareScreen::put(const QStringList& texts, const QList<bool>& checked)
{
    // Each widget whose text or mark changes asks to be painted again, and Qt paints them all at once, as it paints a
    // screen's step.
    int text = 0;
    for (QLineEdit* box : boxes_) {
        if (const QString wanted = texts.value(text++); box->text() != wanted)
            box->setText(wanted);
    }
    for (QComboBox* choice : choices_) {
        const QString wanted = texts.value(text++);
        if (choice->isEditable()) {
            if (choice->currentText() == wanted)
                continue;
            choice->setEditText(wanted);
        } else if (choice->count() != 1 || choice->itemText(0) != wanted) {
            choice->clear();
            choice->addItem(wanted);
        }
    }
    for (QPlainTextEdit* memo : memos_) {
        if (const QString wanted = texts.value(text++); memo->toPlainText() != wanted)
            memo->setPlainText(wanted);
    }
    for (QToolButton* tool : tools_) {
        if (text < texts.size() && tool->text() != texts[text])
            tool->setText(texts[text]);
        ++text;
    }
    for (qsizetype check = 0; check < checks_.size() && check < checked.size(); ++check) {
        if (checks_[check]->isChecked() != checked[check])
            checks_[check]->setChecked(checked[check]);
    }
}

void BareScreen::refill(std::vector<std::vector<QStringList>> rows)
{
    for (size_t table = 0; table < tables_.size() && table < rows.size(); ++table) {
        showRows(tables_[table], std::move(rows[table]), true);
        if (gridLines_ && tables_[table]->model()->rowCount() > 0)
            tables_[table]->setCurrentIndex(tables_[table]->model()->index(0, 0));
    }
    paintChanges();
}

void BareScreen::enable(const QList<bool>& tools, const QList<bool>& typedBoxes, const QList<bool>& buttons)
{
    for (qsizetype tool = 0; tool < tools_.size() && tool < tools.size(); ++tool) {
        if (tools_[tool]->isEnabled() != tools[tool])
            tools_[tool]->setEnabled(tools[tool]);
    }
    for (qsizetype box = 0; box < boxes_.size() && box < typedBoxes.size(); ++box) {
        if (boxes_[box]->isReadOnly() == typedBoxes[box])
            boxes_[box]->setReadOnly(!typedBoxes[box]);
    }
    for (qsizetype button = 0; button < buttons_.size() && button < buttons.size(); ++button) {
        if (buttons_[button]->isEnabled() != buttons[button])
            buttons_[button]->setEnabled(buttons[button]);
    }
}

void BareScreen::holdCaret(int box)
{
    boxes_[box]->setReadOnly(false);
    window_->activateWindow();
    boxes_[box]->setFocus();
    paintChanges();
}

void BareScreen::enableChecks(const QList<bool>& enabled)
{
    for (qsizetype check = 0; check < checks_.size() && check < enabled.size(); ++check) {
        if (checks_[check]->isEnabled() != enabled[check])
            checks_[check]->setEnabled(enabled[check]);
    }
}

Repetition barePicker(const SitePlace& place, const PickerPlace& shown, const QStringList& heads, const QString& table,
                      const std::vector<const Column*>& columns, const std::vector<int>& characters)
{
    return barePickerAt(place, shown, heads, table, columns, characters, {});
}

Repetition barePickerAt(const SitePlace& place, const PickerPlace& shown, const QStringList& heads,
                        const QString& table, const std::vector<const Column*>& columns,
                        const std::vector<int>& characters, const PickedRows& picked)
{
    QStringList named;
    for (const Column* column : columns)
        named << "t." + column->name();
    const auto firstPage = [named, table, picked, first = columns.front()](Bare& bare) {
        QStringList conditions;
        if (picked.condition)
            conditions << picked.condition(bare);
        if (!picked.from.isEmpty())
            conditions << bare.keyOf("t", *first) + " >= ?";
        const QString where = conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
        return QString("SELECT %1 FROM %2 t%3 ORDER BY %4, t.%5 LIMIT %6")
            .arg(named.join(", "), table, where, bare.keyOf("t", *first), bare.rowId())
            .arg(listPage);
    };
    return barePicker(place, shown, heads, columns, firstPage, characters,
                      picked.from.isEmpty() ? QStringList() : QStringList{picked.from});
}

Repetition barePicker(const SitePlace& place, const PickerPlace& shown, const QStringList& heads,
                      const std::vector<const Column*>& columns, const std::function<QString(Bare&)>& firstPage,
                      const std::vector<int>& characters, const QStringList& parameters)
{
    // The theme and the colour of the forms, as the program has them from its start.
    installTheme();
    Settings settings(place.folder + "/sysinit.ovl");
    settings.load();
    const QColor form(settings[setting::formColour]);
    return bare(place, [shown, heads, columns, firstPage, characters, parameters, form](Bare& bare, int) {
        std::unique_ptr<BareList> list;
        return timed([&] {
            list = std::make_unique<BareList>(heads, columns, characters);
            list->overWorkspace(shown.list, shown.frame, shown.caption, form);
            list->show(bare.query(firstPage(bare), parameters));
        });
    });
}

void sizeCasesFor(int small, int members)
{
    const int copied = members - small;
    amounts = {.firstCopied = small + 1,
               .copied = copied,
               .batchMembers = std::min(10'000, copied),
               .reportedMembers = std::min(2'000, copied),
               .importedMembers = std::min(100'000, members),
               .tileGoods = std::min(100'000, members),
               .storedSaleLines = std::min(1'000'000, 10 * members),
               .tickets = std::min(300'000, 3 * members),
               .bookings = std::min(500'000, 5 * members),
               .invoicedSlips = std::min(5'000, 5 * small)};
}

} // namespace kesta
