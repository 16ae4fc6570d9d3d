#pragma once

#include "app/modules.h"
#include "bench/bare/bare.h"
#include "bench/cases/cases.h"
#include "framework/controls/theme.h"
#include "platform/core/text.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <functional>
#include <memory>

namespace kesta {

/// The code of the copied member of that number.
QString memberCode(int number);

/// How much each case handles: the full amounts on a large site, less on a site too small for them.
struct Amounts {
    /// The copies of the small site's members are numbered on from its size.
    int firstCopied = 1001;
    int copied = 99'000;
    int batchMembers = 10'000;
    /// With five overdue lines each, the unpaid report of these many members has 10,000 lines.
    int reportedMembers = 2'000;
    int importedMembers = 100'000;
    /// The goods and stored sales lines behind a touch on a sale tile.
    int tileGoods = 100'000;
    int storedSaleLines = 1'000'000;
    /// Issued on the large site, each on a sale line, and half of them on a collection line too.
    int tickets = 300'000;
    /// Bookings and attendances on the large site, half each, over the year before the working date.
    int bookings = 500'000;
    /// The payment slips of the invoice run.
    int invoicedSlips = 5'000;
};

/// As `sizeCasesFor` set them.
extern Amounts amounts;

/// The name that the searches by name look for, and which 269 members of the large site have.
extern const QString searchedName;

/// The statements, round trips and statements made ready to keep of everything timed so far in this process, ours and
/// the floors' alike; and of what was timed past the first repetition, which alone prepares the statements and fills
/// the caches.
inline EngineCounts countedWhileTimed, countedPastFirst;
/// Whether the repetition under way comes after the first; the bench sets it before each.
inline bool pastFirstRepetition = false;

/// A digest of the rows that the repetitions of a case that writes stored, each repetition's beside the last's, so
/// that the bench can see its floor store the same; empty for a case that stores nothing or does not note it.
inline QString storedRows;
/// Notes the rows of those tables ("mq.charge") that the repetition stored on the site's working date, every column
/// but the row's id, whatever order they were stored in: a floor must leave what its case leaves.
void noteStoredRows(const SitePlace& place, const QStringList& tables);

/// What a repetition times, on the clock and counted.
template <bool pastFirst, class Work>
[[gnu::always_inline]] inline double clocked(Work& work)
{
    const EngineCounts before = engineCounts();
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const EngineCounts during = engineCounts() - before;
    const auto add = [&during](EngineCounts& counted) {
        counted.statements += during.statements;
        counted.roundTrips += during.roundTrips;
        counted.fileStatements += during.fileStatements;
        counted.keptPrepared += during.keptPrepared;
    };
    add(countedWhileTimed);
    if constexpr (pastFirst)
        add(countedPastFirst);
    return ms;
}

/// Kept out of line, so that callgrind's `--toggle-collect='*timedFirst<*'` counts what the first repetition times,
/// and `--toggle-collect='*timedPastFirst<*'` what the others time.
template <class Work>
[[gnu::noinline]] double timedFirst(Work& work)
{
    return clocked<false>(work);
}

template <class Work>
[[gnu::noinline]] double timedPastFirst(Work& work)
{
    return clocked<true>(work);
}

template <class Work>
double timed(Work&& work)
{
    return pastFirstRepetition ? timedPastFirst(work) : timedFirst(work);
}

/// Paints what changed, in a case's window or a floor's: each widget whose content changed has asked to be painted
/// again, and is painted at the next turn of the events; the rest stays as it was painted. What a turn paints may ask
/// for more (a layout that follows a change of size, a table's rows fitted), which the turn after paints.
void paintChanges();

/// A clerk at the whole program's screens.
struct Desk {
    explicit Desk(const SitePlace& place) : workstation(place.folder), workspace(workstation.site, themed())
    {
        workspace.resize(1366, 700);
    }

    static Registry themed()
    {
        installTheme();
        return allScreens();
    }

    /// Until whatever the clerk looks at has been drawn: what changed, as a floor paints it.
    void paint() { paintChanges(); }

    void closeScreen()
    {
        clerk.run([this] { clerk.screen().quit(); });
    }

    Workstation workstation;
    Workspace workspace;
    Clerk clerk{workstation, workspace};
};

/// On that site, with one desk for all repetitions.
Repetition atDesk(const SitePlace& place, std::function<double(Desk&, int)> body);
/// A copy of the site for each repetition, made before the clock starts.
Repetition onFreshCopies(BenchContext& context, std::function<double(const SitePlace&, int)> body);
/// A backup only reads the site. On a server it runs on the large site itself, since a copy of that database cannot be
/// made while anybody else is connected to it; the backups are removed after each repetition.
Repetition onTheSiteIfServed(BenchContext& context, std::function<double(const SitePlace&, int)> body);
/// Through the engine's library alone, on one connection for all repetitions.
Repetition bare(const SitePlace& place, std::function<double(Bare&, int)> body);

/// Until the screen is drawn on its first record.
double openAndDraw(Desk& desk, const QString& screenId);
/// Until the list is drawn; then it is quit.
double openAndQuit(Desk& desk, const QString& screenId);
/// The searched name typed in that search dialog, to the list of its hits painted.
double searchByName(Desk& desk, const QString& screenId);
/// The browse list re-sorted from the first order to the second, painted.
double resort(Desk& desk, const QString& screenId, const QString& first, const QString& second, int repetition);
/// On to the next record, with all that the screen shows of it.
double stepOn(Desk& desk, const QString& screenId, int repetition);

/// How many rows a list reads at a time, and so for its first screen.
constexpr int listPage = 60;

/// A stored date, 2026-03-16, as the lists and grids show it, in the years of the republic: 115.03.16; the empty date
/// empty.
QString shownDate(const QString& stored);

/// Those columns of whole rows read with `SELECT *`, as a list shows them.
std::vector<QStringList> columnsOf(const std::vector<QStringList>& rows, const std::vector<const Column*>& columns);

/// The rows that a floor read, as a plain model for a table view: the view asks only for the cells that it paints. A
/// row may hold one text more than the heads, the name of the colour that fills its cells, as a list shades its rows.
class BareRows : public QAbstractTableModel {
public:
    explicit BareRows(const QStringList& heads) : heads_(heads) {}
    /// The rows anew; with `onlyChanged`, where there are as many rows as before, only the cells whose text changed
    /// are marked for painting, as a table of the program repaints only those. Whether the rows were shown anew.
    bool setRows(std::vector<QStringList> rows, bool onlyChanged = false);
    /// As many rows as before, in place of those: the whole table is painted again, as a list shows a page read anew,
    /// without the view forgetting its rows and laying them out again.
    void replaceRows(std::vector<QStringList> rows);
    /// The columns that hold stored dates, each shown as the lists show a date as its cell is painted, as the program
    /// formats a cell's value: only the cells in sight have their texts made.
    void setDates(std::vector<bool> dates) { dates_ = std::move(dates); }
    /// The columns whose cells are ticks, checked where the text is neither empty nor 0, as the grid shows a mark.
    void setTicks(std::vector<bool> ticks) { ticks_ = std::move(ticks); }
    /// The columns whose texts stand at the right of their cells, as the grid puts figures.
    void setRightAligned(std::vector<bool> right) { right_ = std::move(right); }
    bool rightAligned(int column) const { return size_t(column) < right_.size() && right_[size_t(column)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList heads_;
    std::vector<QStringList> rows_;
    std::vector<bool> ticks_;
    std::vector<bool> right_;
    std::vector<bool> dates_;
};

/// A read-only table view of those columns over rows of its own, as the floors show a list.
QTableView* bareTable(const QStringList& heads);
/// A column of a screen's grid as wide as the grid makes it: its characters, or with none those of `model`, up to
/// 24 for a text and 10 for any other; and room for the sign of a code that F2 picks.
struct GridColumn {
    const Column* model;
    int characters = 0;
    bool picks = false;
    /// A mark, which the grid shows as a tick.
    bool tick = false;
};

/// Each column as wide as the screen's grid makes it, and at least as its head; where they do not fit in the table
/// together, those wider than fourteen characters give way down to fourteen, as the grid's do, so that the same
/// cells are in sight.
void widenToColumns(QTableView* table, const std::vector<GridColumn>& columns);
/// The rows shown in a table that `bareTable` made; with `onlyChanged`, only the cells whose text changed are painted
/// again where the rows are as many as before.
void showRows(QTableView* table, std::vector<QStringList> rows, bool onlyChanged = false);

/// How many lines the program's lists show, and so how many of a list's rows are in sight.
constexpr int listLines = 14;

/// Buttons of a dialog's foot, each by its icon's name and its caption.
using FootButtons = std::vector<std::pair<QString, QString>>;

/// A window of one plain table of the list's columns, in the program's theme, for the floors of the lists: the rows
/// are put in and the window painted. The table is as high as a list of `listLines` lines and at most as wide as a
/// list may be, and each column as wide as the longest of its texts in sight, so that the same cells are in sight with
/// the same texts.
class BareList {
public:
    /// With the columns that they show; `characters` gives a column a width of its own, 0 for one fitted to its texts.
    BareList(const QStringList& heads, const std::vector<const Column*>& columns, std::vector<int> characters = {});
    ~BareList();
    /// The window comes up with the first rows that it is given; dates are shown as the lists show them.
    void show(std::vector<QStringList> rows);
    /// The list comes up as a dialog's over the bare workspace, which is of one colour: its table at that place and of
    /// that size, as high as it is and its last column taking the room left, on the workspace's ground dimmed.
    void overWorkspace(const QRect& table);
    /// The same inside a dialog's frame at that place, as the workspace shows a picker: a border of a pixel, a title
    /// of the caption beside its mark, the list on the form's colour with its first row marked as the current one and
    /// the room that its columns leave shared as the program's lists share it, and a foot with the buttons 確定 and
    /// 離開.
    void overWorkspace(const QRect& table, const QRect& frame, const QString& caption, const QColor& form);
    /// The list comes up as a dialog's over that window, as `overWorkspace` places it, and the window's painting is
    /// dimmed under it by a translucent fill, as the shade dims the screens under a dialog: the window's pixels are
    /// kept as they were painted and dimmed where they stand, without the window painted again beneath it. The list
    /// goes before the window does.
    void over(QWidget& window, const QRect& table);
    /// The same inside a dialog's frame, as `overWorkspace` frames a picker, with those buttons at the left of its
    /// foot.
    void over(QWidget& window, const QRect& table, const QRect& frame, const QString& caption, const QColor& form,
              const FootButtons& leftButtons);
    /// Of a list over a window: it goes as the shade under a dialog lifts, putting back the window's pixels that it
    /// kept as it came up, but for `changed`, in the window's coordinates, which Qt paints beneath it in the same pass
    /// as whatever else of the window asked to be painted; until that is painted. Where it could keep nothing, Qt
    /// paints the window again beneath it.
    void goAway(const QRegion& changed);

private:
    void place(const QRect& table);
    /// The list's colours and current row as a framed dialog's.
    void inFrame(const QColor& form);
    void fitColumns(const std::vector<QStringList>& rows);

    std::unique_ptr<QWidget> window_;
    QTableView* table_;
    std::vector<const Column*> columns_;
    std::vector<int> characters_;
    /// The table's size where it is a dialog's; invalid for a list as wide as its columns and as high as its lines.
    QSize size_;
    /// In a picker's frame.
    bool framed_ = false;
};

/// A list of those columns made and painted empty, and put away: for a floor that makes its list in its clock, before
/// its first repetition, as the case's screen is open before its clock, so that the process has found the fonts of the
/// list's heads and cells, as the case's has, and does not look them up in the first repetition alone.
void warmList(const QStringList& heads, const std::vector<const Column*>& columns, std::vector<int> characters = {});

/// The kinds of widgets of a screen, and how many of each are in sight.
struct ScreenShape {
    int boxes = 0, choices = 0, ticks = 0, radios = 0, buttons = 0, tools = 0, labels = 0, tabs = 0, memos = 0;
    /// The choices take a typed text as well, as the screens' lists that may be typed in, each with a box of its own.
    bool typedChoices = false;
    /// The heads of each table.
    std::vector<QStringList> tables = {};
    /// The columns that each table shows, as wide as the screen's; a table without them keeps Qt's width.
    std::vector<std::vector<GridColumn>> widths = {};
    /// How many lines high each table is, as the screen's lists of a fixed height; 0 for the room that is left.
    int tableLines = 0;
    /// The tables show a document's lines as a grid does: the first line marked as the current one once they are
    /// filled, and the figures of the columns in `widths` at the right of their cells.
    bool gridLines = false;
    /// The size of each table, as the screen's grid of that size; empty for the lines above.
    QSize tableSize = {};
    /// The widgets on a panel that fills its own background, as a screen in the workspace is: a repaint of the window
    /// then keeps the panel's pixels, and only what changed on it is painted again, as on the screen.
    bool panel = false;
    /// Flat tools are a board's tiles, which draw no panel: of this size, and so many in a line. Others are the
    /// screen's bar, each button as wide as its caption asks.
    QSize toolSize = {64, 48};
    int toolsPerLine = 20;
    bool flatTools = false;
    /// What the bar's buttons show under their icons, an empty caption for an icon alone, as the bar's signs at its
    /// right end; without them, a bar of as many tools as the record screens' shows theirs, and another a caption of
    /// the same length on each.
    QStringList toolCaptions = {};
};

/// The picture over each button of a floor's bar, of the size of the bar's icons, made once, before any clock, as the
/// program draws each of its icons once a size; a picture of that size costs Qt the same to paint whatever it shows.
const QIcon& barIcon();

/// The record screens' bar: its commands' captions, and its three signs.
const QStringList& recordBar();

/// A plain window of Qt's own widgets of a screen's shape, in the program's theme, for the bare floors of the
/// screens: its boxes, choices and tables are filled and the window painted.
/// The record bar's first thirteen commands as a record screen enables them: while a record is edited only the save
/// and its undo, while the records are browsed the others; the signs at the bar's end stay as they are.
QList<bool> recordBar(bool editing);
/// Of a screen's widgets, those at the places given: the list of `count` marks, each of them `at` as `marked` says and
/// the others unmarked.
QList<bool> marksAt(int count, std::initializer_list<int> at, bool marked = true);

class BareScreen {
public:
    /// Shown and painted empty at once, or, for a floor that opens a screen, first when `show` fills it.
    explicit BareScreen(const ScreenShape& shape, bool shownEmpty = true);
    ~BareScreen();
    /// What each choice offers, as a screen fills its lists when it is made; a typed choice keeps it under the texts
    /// that `show` and `step` type in it.
    void offer(const std::vector<QStringList>& items);
    /// The boxes take the first texts, the choices the next, then the memos, and the tool buttons what is left; boxes
    /// beyond the texts are emptied, tool buttons keep theirs. `checked` says which of the ticks, and then of the
    /// radio buttons, are checked. A window not shown yet is shown and painted once; one on show paints again only
    /// the widgets and cells whose contents changed, as Qt paints a screen that shows another record.
    void show(const QStringList& texts, std::vector<std::vector<QStringList>> rows = {},
              const QList<bool>& checked = {});
    /// The next record into the window on show, as a screen's step puts it: only the boxes, choices, ticks, radio
    /// buttons and tool buttons whose text or mark changes are set, and only they are painted again.
    void step(const QStringList& texts, const QList<bool>& checked = {});
    /// The tables' rows anew in the window on show, as a screen puts lines into its grid and leaves its boxes as they
    /// are: only the cells whose text changes are painted again, and the first line is current.
    void refill(std::vector<std::vector<QStringList>> rows);
    /// Which tool buttons and which buttons are enabled and which boxes may be typed in, as a screen sets them when
    /// it goes from editing to browsing and back: a list shorter than its widgets leaves the rest as they are, and
    /// only the widgets whose state changes are set, to be painted again with the next `show` or `step`.
    void enable(const QList<bool>& tools, const QList<bool>& typedBoxes = {}, const QList<bool>& buttons = {});
    /// The box takes the caret and is open to typing, as a desk's box for a scanner holds the caret between scans: it
    /// is painted with the focus frame and the caret that the desk's box shows.
    void holdCaret(int box);
    /// Which ticks, and then radio buttons, may be marked, as a screen enables its options while editing and not while
    /// browsing: as `enable`, only those whose state changes are set.
    void enableChecks(const QList<bool>& enabled);
    /// Before the first `show`, of a screen of a panel: it comes up over that window, already painted, as a screen
    /// that the workspace shows as a dialog, its panel in the frame at that place under a title of the caption, and
    /// the window's painting dimmed around it by a translucent fill, as the shade dims the screens under a dialog. Its
    /// first box takes the focus from the window. The screen goes before the window does.
    void over(QWidget& window, const QRect& frame, const QString& caption);

private:
    /// The texts and marks into a window not shown yet, every widget set.
    void fill(const QStringList& texts, const QList<bool>& checked);
    /// The texts and marks into the window on show, as `step` puts them, without painting.
    void put(const QStringList& texts, const QList<bool>& checked);

    std::unique_ptr<QWidget> window_;
    QList<class QLineEdit*> boxes_;
    QList<class QComboBox*> choices_;
    QList<class QPlainTextEdit*> memos_;
    QList<class QToolButton*> tools_;
    QList<class QPushButton*> buttons_;
    /// The ticks, then the radio buttons, each checked on its own, as an option of a screen is by its value.
    QList<class QAbstractButton*> checks_;
    std::vector<QTableView*> tables_;
    bool gridLines_ = false;
    /// Under the screen that comes up over a window.
    std::unique_ptr<QWidget> shade_;
};

/// Where a picker comes up on the workspace and what its title says.
struct PickerPlace {
    QRect frame;
    QRect list;
    QString caption;
};

/// A picker made and its first page of those two columns read on the code's index, in a plain table at the place and of
/// the size of the picker's list, in the picker's frame with its title and buttons, painted over the workspace dimmed;
/// the columns are those of the table named so in the statement, and `characters` gives those of a width of their own.
Repetition barePicker(const SitePlace& place, const PickerPlace& shown, const QStringList& heads, const QString& table,
                      const std::vector<const Column*>& columns, const std::vector<int>& characters = {});
/// The same, its first page read by a statement of its own, which `firstPage` makes for the connection: for a picker
/// that shows beside each code what it reads on another table's index.
Repetition barePicker(const SitePlace& place, const PickerPlace& shown, const QStringList& heads,
                      const std::vector<const Column*>& columns, const std::function<QString(Bare&)>& firstPage,
                      const std::vector<int>& characters = {}, const QStringList& parameters = {});

/// Which rows a picker lists, where it lists not all from the first: those that meet a condition on the table named
/// `t` in the statement, from the row of that code on, as a picker opened at a code shows its page.
struct PickedRows {
    std::function<QString(const Bare&)> condition = {};
    QString from = {};
};

/// The same, of the rows picked so.
Repetition barePickerAt(const SitePlace& place, const PickerPlace& shown, const QStringList& heads,
                        const QString& table, const std::vector<const Column*>& columns,
                        const std::vector<int>& characters, const PickedRows& picked);

} // namespace kesta
