// What a table paints again when the screen shows its rows anew: the cells that look different, and nothing else.

#include "framework/controls/pick_list.h"
#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>

namespace kesta {
namespace {

// Checks which parts of a table are painted after its rows or its site change, by catching paint
// events on their way to the table. A step runs inside the screen's act, the event queue is
// drained, and the regions caught are joined and compared with the rectangles of the cells
// expected to differ. The cases of a test run one after another on the same open screen, so each
// starts from the rows the one before it left. Other tests count the paints themselves, for a
// scroll bar and for a list that has just opened.
const TextColumn code{"code", 10};
const TextColumn name{"name", 20};
const IntegerColumn urgency{"urgency"};
const DateColumn due{"due"};

/// The paints of every table's cells, as they reach the tables.
class PaintWatch : public QObject {
public:
    // A filter on the application sees the events of every object in it, so tables that do not
    // exist yet are watched as well.
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    std::vector<QRegion> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A table paints its cells on its viewport, so that is the widget looked for. Comparing
        // with viewport() leaves out the table's other children, such as its headers. The parent
        // is tested for null before the cast.
        if (event->type() == QEvent::Paint && watched->parent() && qobject_cast<QTableView*>(watched->parent()) &&
            static_cast<QTableView*>(watched->parent())->viewport() == watched)
            paints.push_back(static_cast<QPaintEvent*>(event)->region());
        // False lets the event go on to the table, which still paints as usual.
        return false;
    }
};

class RepaintedLines : public SqliteSiteTest {
protected:
    void SetUp() override
    {
        // All three rows start with urgency 1, below what shade colours, and with the same date,
        // so a later change to one row stands out.
        for (const auto& [line, urgent] : {std::pair("甲", 1), {"乙", 1}, {"丙", 1}}) {
            Row& row = lines->add();
            row[code] = line;
            row[name] = QString("名稱") + line;
            row[urgency] = urgent;
            row[due] = Date(2026, 3, 1);
        }
        // The rows are filled before the screen opens, and the paints of opening are drained here;
        // left pending, they would be counted with the first step.
        clerk.open(opened);
        settle();
    }

    // Expects the open screen to hold a table: the pointer found is dereferenced unchecked.
    QTableView& view() const { return *clerk.screen().findChild<QTableView*>(); }
    void settle()
    {
        // The second pass takes up what handling the first may have queued.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    /// What the tables painted after the step, as the screen's refresh after it left them.
    QRegion paintedBy(const std::function<void(Screen&)>& step)
    {
        // Drops what was caught earlier, so that only this step's paints are joined. The join
        // tells where something was painted, not how often: a cell painted twice looks the same as
        // one painted once.
        watch.paints.clear();
        clerk.run([&] { clerk.screen().act([&] { step(clerk.screen()); }); });
        settle();
        QRegion painted;
        for (const QRegion& paint : watch.paints)
            painted += paint;
        return painted;
    }
    // The rectangle is in the viewport's coordinates, as are the paint regions, so the two can be
    // compared directly.
    QRect cell(int row, int column) const { return view().visualRect(view().model()->index(row, column)); }
    QString text(int row, int column) const { return view().model()->index(row, column).data().toString(); }

    std::shared_ptr<Rows> lines = std::make_shared<Rows>(Columns{code, name, urgency, due});
    /// The screen of shaded lines, or the one of plain lines, which no more than their rows' values make.
    QString opened = "lines";
    /// What the computed column shows, which the rows do not hold.
    QString suffix = "一";
    // Declared before clerk, so it is already listening when the clerk opens a screen and is
    // destroyed only after the clerk.
    PaintWatch watch;
    Clerk clerk{
        *this, {[this](Registry& registry) {
            registry.add("lines", [this] {
                // Urgency is in no column of this grid, so a change to it shows only as colour. At
                // 5 a row is still plain, at 6 it is red; an invalid QColor means no shade.
                const auto shade = [](Screen&, const Row& line) {
                    return line[urgency] > 5 ? QColor(Qt::red) : QColor();
                };
                return Dialog{.caption = "明細",
                              .form = Lines(lines, {Field{"代號", code}, Field{"名稱", name},
                                                    Shown{"註", name,
                                                          [this](Row& line) -> Value { return line[code] + suffix; }}})
                                          .readOnly()
                                          .shaded(shade)};
            });
            registry.add("plain", [this] {
                return Dialog{
                    .caption = "明細",
                    .form = Lines(lines, {Field{"代號", code}, Field{"名稱", name}, Field{"日期", due}}).readOnly()};
            });
        }}};
};

TEST_F(RepaintedLines, ARefreshPaintsOnlyTheCellsThatLookDifferent)
{
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        /// Cells by row and column.
        std::vector<std::pair<int, int>> repainted;
    };
    // Order matters. The third case turns row 2 red by raising urgency from 1 to 9, which touches
    // all three of its cells though no text changes. The fourth writes to no row at all: only
    // suffix changes, so column 2 differs in every row.
    const std::vector<Case> cases{
        {"nothing changed", [](Screen&) {}, {}},
        {"a cell's text", [this](Screen&) { (*lines)[1][name] = "新名稱"; }, {{1, 1}}},
        {"a row's colour", [this](Screen&) { (*lines)[2][urgency] = 9; }, {{2, 0}, {2, 1}, {2, 2}}},
        {"a worked-out cell, from outside its row", [this](Screen&) { suffix = "二"; }, {{0, 2}, {1, 2}, {2, 2}}},
        {"a cell written with the text it holds",
         [this](Screen&) { (*lines)[0][name] = QString((*lines)[0][name]); },
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QRegion painted = paintedBy(test.change);
        QRegion expected;
        for (const auto& [row, column] : test.repainted)
            expected += cell(row, column);
        // Equality works both ways: a cell missed fails, and so does a cell painted without need.
        // For a case that lists no cells, nothing at all may be painted.
        EXPECT_EQ(painted, expected);
    }
    EXPECT_EQ(text(1, 1), "新名稱");
    EXPECT_EQ(text(1, 2), "乙二");
    EXPECT_EQ(view().model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
}

class RepaintedPlainLines : public RepaintedLines {
protected:
    // The base has already built the clerk by now, but SetUp, which reads opened, runs after the
    // constructors, so the plain screen is the one that opens.
    RepaintedPlainLines() { opened = "plain"; }
};

/// Such rows are not compared cell by cell while they hold what they held, but whatever reaches them is painted.
TEST_F(RepaintedPlainLines, ARefreshPaintsWhatWasWrittenToARowAndWhatTheSiteShowsOtherwise)
{
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        std::vector<std::pair<int, int>> repainted;
    };
    // Later cases lean on earlier ones. The third writes the name that the second put in row 1, so
    // nothing differs. The sixth copies row 2, by then 丙 and 另一名稱, over row 0: code and name
    // change, but both rows have the same date, so column 2 is not expected. The last changes a
    // setting and no row, yet every date reads differently.
    const std::vector<Case> cases{
        {"nothing changed", [](Screen&) {}, {}},
        {"a cell's text", [this](Screen&) { (*lines)[1][name] = "新名稱"; }, {{1, 1}}},
        {"a cell written with the text it holds", [this](Screen&) { (*lines)[1][name] = "新名稱"; }, {}},
        {"a column out of sight written", [this](Screen&) { (*lines)[1][urgency] = 7; }, {}},
        {"a cell's text, and a column out of sight",
         [this](Screen&) {
             (*lines)[2][name] = "另一名稱";
             (*lines)[2][urgency] = 8;
         },
         {{2, 1}}},
        {"a row put in another's place", [this](Screen&) { (*lines)[0] = (*lines)[2]; }, {{0, 0}, {0, 1}}},
        {"the site's order of dates",
         [](Screen& screen) { screen.site().settings().set(setting::dateOrder, DateOrder::YearMonthDay); },
         {{0, 2}, {1, 2}, {2, 2}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QRegion painted = paintedBy(test.change);
        QRegion expected;
        for (const auto& [row, column] : test.repainted)
            expected += cell(row, column);
        EXPECT_EQ(painted, expected);
    }
    EXPECT_EQ(text(0, 0), "丙");
    EXPECT_EQ(text(0, 1), "另一名稱");
    EXPECT_EQ(text(1, 1), "新名稱");
    EXPECT_EQ(text(2, 2), Date(2026, 3, 1).toString(DateStyle::YearMonthDay));
}

TEST_F(RepaintedLines, RowsAddedOrRemovedAndTheCurrentRowMovedArePainted)
{
    const QRegion added = paintedBy([this](Screen&) {
        Row& row = lines->add();
        row[code] = "丁";
    });
    // From here on the painted area is only tested for the cells named, and more may be painted
    // with them.
    EXPECT_TRUE(added.contains(cell(3, 0)));
    EXPECT_TRUE(added.contains(cell(3, 2)));
    EXPECT_EQ(text(3, 2), "丁一");

    // The cursor stood on row 0 since the screen opened, so the row it leaves and the row it comes
    // to are painted, and row 1 between them is not.
    const QRegion moved = paintedBy([this](Screen& screen) { screen.goToLine(*lines, 2); });
    EXPECT_TRUE(moved.contains(cell(0, 1)));
    EXPECT_TRUE(moved.contains(cell(2, 1)));
    EXPECT_FALSE(moved.intersects(cell(1, 1)));

    // Every row below the one removed shows another.
    const QRegion removed = paintedBy([this](Screen&) { lines->removeAt(1); });
    for (int row : {1, 2})
        EXPECT_TRUE(removed.contains(cell(row, 1))) << row;
    // Three rows at first, one added and one removed. With 乙 gone, 丙 has moved up from row 2 to
    // row 1.
    EXPECT_EQ(view().model()->rowCount(), 3);
    EXPECT_EQ(text(1, 0), "丙");
}

/// How often a widget is painted.
class Paints : public QObject {
public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint and 0 for any other event.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(RepaintedLines, AScrollBarThatAddedRowsCallForIsShownAtOnceAndPaintedOnce)
{
    QScrollBar& bar = *view().verticalScrollBar();
    ASSERT_FALSE(bar.isVisible());
    // Installed while the bar is still hidden, so its first showing is counted too.
    const Paints paints(bar);
    clerk.run([&] {
        clerk.screen().act([&] {
            for (int number = 1; number <= 30; ++number)
                lines->add()[code] = QString::number(number);
        });
        // Asked within the same run, straight after act returns and before the loop below drains
        // the events: the bar must not wait for a later turn.
        EXPECT_TRUE(bar.isVisible());
    });
    // Several turns, so that a second paint arriving late would be counted as well.
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(paints.count, 1);

    // And hidden at once when they are gone.
    clerk.run([&] {
        clerk.screen().act([&] {
            while (lines->size() > 3)
                lines->removeAt(lines->size() - 1);
        });
        EXPECT_FALSE(bar.isVisible());
    });
}

class ListComingUp : public SqliteSiteTest {
protected:
    PaintWatch watch;
    Clerk clerk{*this, {[](Registry& registry) {
                    registry.add("chooser", [] {
                        const auto make = [](Screen& screen) {
                            // The screen takes over the list's ownership, so the widget returned
                            // below outlives this function.
                            auto& list = screen.adopt(std::make_unique<PickList>(
                                screen, Fields{Field{"單號", wkmsg.tradeno}, Field{"主旨", wkmsg.wksub}}, [] {}));
                            list.show(from(wkmsg).orderBy({wkmsg.tradeno}));
                            return &list.widget();
                        };
                        return Dialog{.caption = "待辦", .form = Custom{make}};
                    });
                }}};
};

TEST_F(ListComingUp, IsPaintedOnceWithItsColumnsFittedBesideItsScrollBar)
{
    // Numbers are padded to two digits, A01 to A30, so that their order as text is their order as
    // numbers; unpadded, A10 would come before A2.
    for (int number = 1; number <= 30; ++number)
        addRow(wkmsg, {{wkmsg.tradeno, QString("A%1").arg(number, 2, 10, QChar('0'))},
                       {wkmsg.wksub, "一件很長很長的事情需要處理" + QString::number(number)}});
    clerk.open("chooser");
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    // Nothing clears the watch, so this counts every table paint since the fixture was made,
    // opening included.
    EXPECT_EQ(watch.paints.size(), 1u);
    const auto& view = *clerk.screen().findChild<QTableView*>();
    // Row 1 is the second in order, A02, whose subject ends in 2.
    EXPECT_EQ(view.model()->index(1, 1).data().toString(), "一件很長很長的事情需要處理2");
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    // The viewport's width leaves out the vertical scroll bar, so both columns must fit in what
    // remains beside it.
    EXPECT_LE(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());
}

} // namespace
} // namespace kesta
