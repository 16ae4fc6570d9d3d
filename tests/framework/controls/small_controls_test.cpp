// The controls that few screens place: the rental board's tile, the touch tiles, the clock, the spinner, the slider,
// the list box and the mail button; the calendar that F2 opens on a date; and the message box.

#include "framework/controls/caption.h"
#include "framework/controls/extras.h"
#include "framework/controls/theme.h"
#include "framework/controls/window_prompter.h"
#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QtWidgets>

namespace kesta {
namespace {

// Drives the smaller controls and the prompter's windows as a user would and compares what they
// show, store or paint with what is expected. Fixtures register small dialogs on a clerk, which
// opens them, presses keys and buttons and reads texts back; what the callbacks record is checked
// afterwards. The painting tests need the theme installed first, then draw a thing twice, by the
// style and by a plain reference, and compare pixels. Tests of modal boxes queue their checks on a
// timer before the box opens, because the call that opens it returns only when it closes.
class RentalTileTest : public SqliteSiteTest {
protected:
    RentalTileTest()
    {
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "球拍"}});
    }

    /// Stands in for the rental and return dialogs: OK lends or takes back as they would.
    Dialog loan(const Opening& opening, bool lends)
    {
        // The slip number travels as a std::any. An empty one becomes an empty text; a value of
        // another type than QString would make the cast throw.
        const QString slip = opening.arguments.more.has_value() ? std::any_cast<QString>(opening.arguments.more) : "";
        // One entry is the dialog's id, the item, the member and the slip, joined by blanks. A
        // free item has neither member nor slip, so its entry ends in two blanks: "borrowadd G1
        // ".
        opened << opening.id + ' ' + opening.arguments.key + ' ' + opening.arguments.member + ' ' + slip;
        return {.caption = "租借", .accept = [lends](Screen& screen) {
                    Transaction tx(screen.db());
                    // Lending and taking back write the same three columns, with values or with
                    // blanks. The tile is not touched here, so what it shows afterwards must come
                    // from the table.
                    tx.update(goods,
                              {{goods.ctmno, lends ? "M1" : ""},
                               {goods.btradeno, lends ? "B00001" : ""},
                               {goods.bedate, lends ? Date(2026, 3, 20) : Date()}},
                              goods.goodno == "G1");
                    tx.commit();
                    return Verdict();
                }};
    }

    // Finds the tile by its object name on the screen in front, so the board must be open:
    // findChild gives null where there is no such widget, and that is dereferenced.
    QString shown() { return clerk.screen().findChild<QAbstractButton*>("gobj")->text(); }

    // Shared by the test and the board's form, so a test can change a setting of the tile while
    // the board is open and read back what the control wrote into it.
    std::shared_ptr<RentalTile> tile = std::make_shared<RentalTile>(RentalTile{.goodsCode = "G1", .goodsName = "球拍"});
    QStringList opened;
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("board", [this] { return Dialog{.caption = "租借看板", .form = gobj(tile)}; });
                    registry.add("borrowadd", [this](const Opening& opening) { return loan(opening, true); });
                    registry.add("retboradd", [this](const Opening& opening) { return loan(opening, false); });
                }}};
};

TEST_F(RentalTileTest, LendsAndTakesBackThroughItsDialogs)
{
    clerk.open("board");
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍");
    // Leaving the dialog writes nothing, so the tile must still be free and the next press must
    // open the lending dialog again.
    clerk.press("gobj").press("離開");
    EXPECT_TRUE(tile->isFree);

    clerk.press("gobj").press("確定");
    // The date counts years from 1911: 2026 less 1911 is 115, so 2026-03-20 reads 115.03.20. The
    // member's name comes from the ctm row, as the item holds just the number M1.
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍\n會員:M1/王小明\n有效止日:115.03.20");

    clerk.press("gobj").press("確定");
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍");
    // Three presses, three dialogs: lending left, lending confirmed, then the return, which is
    // handed the member and slip that the second one stored.
    EXPECT_EQ(opened, (QStringList{"borrowadd G1  ", "borrowadd G1  ", "retboradd G1 M1 B00001"}));
}

TEST_F(RentalTileTest, NamesItsDateAndHoldsAPlace)
{
    tile->dueCaption = "預計歸還:";
    clerk.open("board");
    clerk.press("gobj").press("確定");
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍\n會員:M1/王小明\n預計歸還:115.03.20");
    // Lending makes the tile take in the item's new state; the caption set by the screen must
    // survive that.
    EXPECT_EQ(tile->dueCaption, "預計歸還:");

    // The item is still lent to M1 in the table, yet a tile that holds a place shows its code and
    // name alone and fills no background.
    tile->placeholder = true;
    clerk.screen().refresh();
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍");
    EXPECT_FALSE(clerk.screen().findChild<QAbstractButton*>("gobj")->autoFillBackground());
}

TEST_F(RentalTileTest, ShowsTheItemAsItStandsWhenAnotherDeskGotThereFirst)
{
    // Writes straight to the table, so an open tile hears nothing of it. An empty slip clears the
    // member too, which makes the item free again.
    const auto lendElsewhere = [&](const QString& slip) {
        Transaction tx(db);
        tx.update(goods, {{goods.ctmno, slip.isEmpty() ? "" : "M1"}, {goods.btradeno, slip}}, goods.goodno == "G1");
        tx.commit();
    };
    clerk.open("board");
    lendElsewhere("B00007");
    // The tile was drawn while the item was free. Even a dialog that is left without saving must
    // bring it up to date, so B00007 appears after this press. The date stays empty because the
    // other desk's update set none.
    clerk.press("gobj").press("離開");
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍\n會員:M1/王小明\n有效止日:");
    EXPECT_EQ(tile->slipNumber, "B00007");
    lendElsewhere("");
    clerk.press("gobj").press("離開");
    EXPECT_EQ(shown(), "貨號:G1\n貨名:球拍");
    clerk.press("gobj").press("離開");
    EXPECT_EQ(opened.size(), 3);
    // The second press found the item returned, so the third must offer lending again and not a
    // return.
    EXPECT_TRUE(opened.last().startsWith("borrowadd"));
}

class TouchControls : public SqliteSiteTest {
protected:
    QStringList shownTiles()
    {
        QStringList texts;
        // Two rows of three make six places, named from tile1. The names belong to the places and
        // not to the tiles in them, so the same name gives another text once the page turns.
        for (int place = 1; place <= 6; ++place)
            texts << clerk.text("tile" + QString::number(place));
        return texts;
    }

    QStringList touched;
    Clerk clerk{
        *this, {[this](Registry& registry) {
            registry.add("rows", [] {
                // Ten tiles in rows of three fill four rows, the last with a single tile, and
                // byRow makes the buttons move one row instead of a page.
                std::vector<Tile> tiles;
                for (int at = 1; at <= 10; ++at)
                    tiles.push_back({QString::number(at), "票" + QString::number(at)});
                return Dialog{.caption = "櫃檯",
                              .form = TouchTiles{.tiles = tiles, .touched = {}, .rows = 2, .byRow = true}};
            });
            registry.add("desk", [this] {
                // The third tile is blank on purpose: it keeps its place in the grid but must be
                // neither usable nor reachable. With it the seven entries fill two rows and one
                // place of a third.
                std::vector<Tile> tiles{{"T1", "成人票"}, {"T2", "兒童票"}, {"", ""},      {"T4", "敬老票"},
                                        {"T5", "團體票"}, {"T6", "學生票"}, {"T7", "月票"}};
                return Dialog{
                    .caption = "櫃檯",
                    .form = Vertical{TouchTiles{.tiles = tiles,
                                                .touched = [this](Screen&, const QString& code) { touched << code; },
                                                .rows = 2},
                                     ClockBox{"現在時間"}},
                };
            });
        }}};
};

TEST_F(TouchControls, TilesPageThreeToARowAndHandBackTheirCodes)
{
    clerk.open("desk");
    EXPECT_EQ(shownTiles(), (QStringList{"成人票", "兒童票", "", "敬老票", "團體票", "學生票"}));
    EXPECT_FALSE(clerk.isUsable("tile3"));
    // A tile can be pressed by its caption or by the name of its place; tile5 holds T5 on the
    // first page.
    clerk.press("兒童票").press("tile5");
    clerk.press("下頁");
    // Three rows with two on show leave the second row as the last possible start. The page
    // therefore begins at T4 and not at T7, and just the two places after T7 are empty.
    EXPECT_EQ(shownTiles(), (QStringList{"敬老票", "團體票", "學生票", "月票", "", ""}));
    EXPECT_FALSE(clerk.isUsable("tile5"));
    // Already at the end, so this press of the button moves nothing, and tile4 is still T7.
    clerk.press("下頁").press("tile4");
    clerk.press("最前");
    EXPECT_EQ(clerk.text("tile1"), "成人票");
    // Going back from the first page stays there; the jump to the end then lands on the same start
    // as paging did, T4.
    clerk.press("上頁").press("最後");
    EXPECT_EQ(clerk.text("tile1"), "敬老票");
    EXPECT_EQ(touched, (QStringList{"T2", "T5", "T7"}));
}

TEST_F(TouchControls, TabReachesTheTilesThatHoldOneAndEnterTouchesIt)
{
    // Tab leaves tile2 and skips the blank tile3, so the focus comes to rest on tile4.
    clerk.open("desk").tabTo("tile2").key(Qt::Key_Return).key(Qt::Key_Tab);
    EXPECT_EQ(clerk.focused(), "tile4");
    clerk.key(Qt::Key_Return);
    EXPECT_EQ(touched, (QStringList{"T2", "T4"}));
}

TEST_F(TouchControls, ArrowsWalkTheTilesAndTheButtonsBesideThemAndKeepTheFocus)
{
    // Three across and two down; an empty place is passed over, and an edge stops the walk.
    clerk.open("desk").tabTo("tile1");
    // Traced from tile1: up meets the edge; right goes to tile2; right again finds only the blank
    // tile3 and stays; down goes to tile5, right to tile6; up would meet the blank tile3 and
    // stays; down meets the edge; left goes to tile5, then tile4, then stops. The focus must never
    // leave the tiles on the way.
    EXPECT_EQ(clerk.focusAfter({Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up,
                                Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}),
              (QStringList{"tile1", "tile2", "tile2", "tile5", "tile6", "tile6", "tile6", "tile5", "tile4", "tile4"}));
    clerk.key(Qt::Key_Return);
    EXPECT_EQ(touched, QStringList{"T4"});

    // In the row of buttons under them the arrows across move along it, and those up and down go nowhere.
    clerk.tabTo("上頁");
    // The buttons stand in the order back, next, first, last. Left at the first and right at the
    // last stay put, and up does not jump to the tiles above.
    EXPECT_EQ(clerk.focusAfter(
                  {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}),
              (QStringList{"上頁", "下頁", "下頁", "下頁", "最前", "最後", "最後"}));
    clerk.key(Qt::Key_Return);
    EXPECT_EQ(clerk.text("tile1"), "敬老票");
}

TEST_F(TouchControls, TilesMoveARowAtATimeWhereTheScreenSaysSo)
{
    // One row on from tile 1 is tile 4. The last of the four rows can show only together with the
    // third, so the end starts at tile 7, and one row back from there is 4 again.
    clerk.open("rows").press("下筆");
    EXPECT_EQ(clerk.text("tile1"), "票4");
    clerk.press("最後");
    EXPECT_EQ(shownTiles(), (QStringList{"票7", "票8", "票9", "票10", "", ""}));
    clerk.press("上筆");
    EXPECT_EQ(clerk.text("tile1"), "票4");
}

const TextColumn name{"name", 10};
const TextColumn chosen{"chosen", 10};

class GoToLine : public SqliteSiteTest {
protected:
    // Filled by a lambda called on the spot, so the three lines exist before the clerk below is
    // built and before a screen can ask for them.
    std::shared_ptr<Rows> rows = [] {
        auto made = std::make_shared<Rows>(Columns{name});
        for (const char* text : {"甲", "乙", "丙"})
            made->add()[name] = text;
        return made;
    }();
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("list", [this] {
                        const auto move = [this](int step) {
                            return [this, step](Screen& screen) {
                                // The index is the distance of the current line's address from the
                                // first line's, which holds only while the rows lie side by side
                                // in memory and there is at least one. Without a current line the
                                // count starts at 0.
                                const Row* line = screen.currentLine(*rows);
                                const int at = line ? int(line - &(*rows)[0]) : 0;
                                // A step of 0 means the first line. Otherwise the target may lie
                                // outside the rows, as when 1 is added on the last one; goToLine
                                // is relied on to keep within them.
                                screen.goToLine(*rows, step == 0 ? 0 : at + step);
                            };
                        };
                        // The hook on the grid copies the current line's name into a field of the
                        // screen. The tests read that field, so they see that the move ran the
                        // hook and not just that the highlight changed.
                        return Dialog{
                            .caption = "清單",
                            .form = Vertical{Lines{rows, {Field{"名稱", name}}}.readOnly().moved(
                                                 [](Screen& screen, Row& line) { screen[chosen] = line[name]; }),
                                             Field{"選取", chosen}, Button{"下筆", move(1)}, Button{"最前", move(0)}},
                        };
                    });
                }}};
};

TEST_F(GoToLine, MovesTheGridAsAClickWouldAndStaysWithinItsLines)
{
    // From the first line, index 0, two presses reach index 2, the third line. The next press asks
    // for index 3, past the end, and must leave the third line current.
    clerk.open("list").press("下筆").press("下筆");
    EXPECT_EQ(clerk.text("選取"), "丙");
    clerk.press("下筆");
    EXPECT_EQ(clerk.text("選取"), "丙");
    clerk.press("最前");
    EXPECT_EQ(clerk.text("選取"), "甲");
}

TEST_F(TouchControls, TheClockBoxFollowsTheSiteClock)
{
    clerk.open("desk");
    EXPECT_EQ(clerk.text("現在時間"), "10:30:00");
    EXPECT_TRUE(clerk.screen().findChild<QLineEdit*>("現在時間")->isReadOnly());
    // The site's clock is set ahead by one minute and five seconds. The box learns of it by
    // itself, so events must run for a while: 1100 ms leaves room for a tick that comes once a
    // second.
    setNow(Date(2026, 3, 16), QTime(10, 31, 5));
    clerk.run([] {
        QEventLoop loop;
        QTimer::singleShot(1100, &loop, &QEventLoop::quit);
        loop.exec();
    });
    EXPECT_EQ(clerk.text("現在時間"), "10:31:05");
}

const IntegerColumn count{"count"};
const IntegerColumn level{"level"};
const TextColumn colourName{"colourname", 4};
const QString longestChoice = "台北市中山區民生東路二段";

class SmallControls : public SqliteSiteTest {
protected:
    // Takes the first widget of that type on the screen in front, so it suits screens that hold
    // one of the kind; with none it would dereference null.
    template <class Widget>
    Widget& widget() const
    {
        return *clerk.screen().findChild<Widget*>();
    }

    Clerk clerk{
        *this, {[](Registry& registry) {
            registry.add("tools", [] {
                // The spinner is bounded to 0 to 3 and the slider to 0 to 10. The mail button
                // builds its draft from the screen's record when it is pressed, so it sees the
                // colour picked by then.
                return Dialog{.caption = "工具",
                              .form = Vertical{spin(Field{"數量", count}, 0, 3), getslider(level, 0, 10),
                                               lbox(colourName, {"紅", "綠"}), msmail([](Screen& screen) {
                                                   return MailDraft{.recipient = screen[colourName]};
                                               })}};
            });
            registry.add("choice", [] {
                // The box is given a width of 4, far narrower than its longer choice, so the
                // opened list cannot simply take the box's width.
                return Dialog{.caption = "選擇", .form = List{"顏色", colourName, {"紅", longestChoice}}.width(4)};
            });
            registry.add("focus", [] {
                return Dialog{.caption = "焦點",
                              .form = Vertical{Field{"數量", count}, Button{"確認", [](Screen&) {}}.name("ok")}};
            });
        }}};

    /// The widgets painted by the clerk's step and what it leaves waiting, but for those given and what lies within
    /// them.
    QStringList paintedBeside(std::vector<const QWidget*> given, const std::function<void()>& step)
    {
        // A filter on the application sees the paint events of all widgets on this thread, so a
        // repaint spread to a parent or neighbour shows up by class name. It returns false, so
        // painting goes on undisturbed.
        struct Others : QObject {
            std::vector<const QWidget*> given;
            QStringList painted;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                const auto* widget = qobject_cast<QWidget*>(watched);
                if (event->type() == QEvent::Paint && std::ranges::none_of(given, [&](const QWidget* one) {
                        return one == widget || one->isAncestorOf(widget);
                    }))
                    painted << watched->metaObject()->className();
                return false;
            }
        } others;
        others.given = std::move(given);
        qApp->installEventFilter(&others);
        step();
        // Qt puts off most repaints until events run. They must be run while the filter still
        // stands, or the list would stay empty whatever was painted.
        clerk.run([] { QApplication::processEvents(); });
        qApp->removeEventFilter(&others);
        return others.painted;
    }

    /// Sends the caret to the widget of that name, as a screen's hook does.
    QWidget* focusOn(const QString& name)
    {
        Screen& screen = clerk.screen();
        // The request goes through act, as a hook's would, inside the clerk's run. The widget
        // returned is the one that ended up with the focus, so a caller can tell a name that found
        // the wrong widget.
        clerk.run([&] { screen.act([&] { screen.focus(name); }); });
        return screen.focusWidget();
    }
};

TEST(OwnGround, AWidgetFillsItsRoomWhereItStandsOnAGroundOfItsColourThroughBlocksThatDrawNothingAlone)
{
    installTheme();
    struct Case {
        const char* what;
        bool framed;
        std::function<void(QLineEdit& box)> change;
        bool fills;
    };
    // Only the first case may fill. In the others the ground seen through the box is not sure to
    // be its own colour, or the box is not on show, so the call must leave the box as it was.
    const Case cases[] = {
        {"through a plain block", false, {}, true},
        {"through a frame that draws a line", true, {}, false},
        {"of a colour of its own", false,
         [](QLineEdit& box) {
             QPalette palette = box.palette();
             palette.setColor(QPalette::Window, Qt::red);
             box.setPalette(palette);
         },
         false},
        {"while hidden", false, [](QLineEdit& box) { box.hide(); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0xf0, 0xf4, 0xe8));
        window.setPalette(palette);
        // The ground fills itself with the window's colour, which it inherits. The block between
        // does not fill, so what shows around the box's rounded corners comes from two levels up.
        auto* ground = new QWidget(&window);
        ground->setAutoFillBackground(true);
        QWidget* between = each.framed ? new QFrame(ground) : new QWidget(ground);
        if (each.framed)
            static_cast<QFrame*>(between)->setFrameStyle(QFrame::Box);
        auto* box = new QLineEdit("115.08.30", between);
        box->setGeometry(4, 4, 120, 26);
        between->setGeometry(6, 6, 140, 40);
        ground->setGeometry(0, 0, 160, 60);
        window.resize(160, 60);
        window.show();
        // Made after the window is shown, so that hiding concerns a box that was already on show.
        if (each.change)
            each.change(*box);
        const QImage before = window.grab().toImage();
        paintOwnGround(*box);
        EXPECT_EQ(box->autoFillBackground(), each.fills);
        // The picture must match whether or not the box took on its own ground: filling saves work
        // and may not change a pixel.
        EXPECT_EQ(window.grab().toImage(), before);
    }
}

// A button of ours fills its own ground as it paints, where Qt would fill it first: the same pixels, in each of its
// looks, beside a box, as the same widgets on a ground that nobody fills for them.
TEST(OwnGround, AButtonThatFillsItsOwnGroundLooksAsOneOnTheGroundBeneath)
{
    installTheme();
    // Two equal windows, built by the same constructor: one keeps Qt's usual filling, the other is
    // switched over below. Differences in the pictures can then come from the filling alone.
    struct Desk {
        QWidget window;
        QLineEdit* box;
        QPushButton* button;
        QPushButton* small;
        Desk()
        {
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, QColor(0xf0, 0xf4, 0xe8));
            window.setPalette(palette);
            auto* ground = new QWidget(&window);
            ground->setAutoFillBackground(true);
            ground->setGeometry(0, 0, 300, 60);
            box = new QLineEdit("115.08.30", ground);
            box->setGeometry(4, 4, 120, 26);
            button = new QPushButton(icon("print"), "印收據", ground);
            button->setGeometry(140, 4, 96, 26);
            // At 11 by 11 pixels this button is mostly edge and corner, where a wrongly filled
            // ground would show first.
            small = new QPushButton("確", ground);
            small->setGeometry(250, 4, 11, 11);
            window.resize(300, 60);
            window.show();
        }
    } plain, own;
    // Only the second window's buttons are marked; the first stays as the reference. The mark must
    // be set before paintOwnGround is called on them.
    for (QWidget* widget : std::initializer_list<QWidget*>{own.button, own.small})
        widget->setProperty(fillsItsGround, true);
    // The looks add up, since none is undone: the box gets the focus, then is read-only as well,
    // then box and button are disabled, and last the disabled button is held down.
    const std::function<void(Desk&)> looks[] = {
        [](Desk&) {},
        [](Desk& desk) { desk.box->setFocus(); },
        [](Desk& desk) { desk.box->setReadOnly(true); },
        [](Desk& desk) {
            desk.box->setEnabled(false);
            desk.button->setEnabled(false);
        },
        [](Desk& desk) { desk.button->setDown(true); },
    };
    for (const auto& look : looks) {
        look(plain);
        look(own);
        // The call is repeated after each look, because a change of state can change what a widget
        // may fill. The repaint happens at once, before the pictures are taken.
        for (QWidget* widget : std::initializer_list<QWidget*>{own.box, own.button, own.small}) {
            paintOwnGround(*widget);
            widget->repaint();
        }
        EXPECT_TRUE(own.box->autoFillBackground());
        // With this attribute Qt does not fill beneath the widget before its paint event, so a
        // pixel the button failed to paint would show as a difference.
        EXPECT_TRUE(own.button->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(own.window.grab().toImage(), plain.window.grab().toImage());
    }
}

// Each box ends as Qt's own selection of all leaves it, and one that stood so already is not selected again.
TEST(BoxSelection, SelectsTheWholeTextAsQtDoesAndLeavesABoxSelectedSoAlready)
{
    struct Case {
        const char* what;
        QString text, mask;
        std::function<void(QLineEdit&)> before;
        bool selectsAgain;
    };
    // Qt's selectAll leaves the caret at the end of the text. A text selected backwards, as by
    // setSelection(5, -5), has its caret at the start and so has to be selected again, while the
    // same selection made forwards already stands right. The flag is checked only where it is
    // false; a true one allows a new selection without demanding it.
    const Case cases[] = {
        {"empty, the caret at its start", "", "", {}, false},
        {"empty with a mask", "", "9999/99/99", [](QLineEdit& box) { box.setCursorPosition(0); }, true},
        {"the caret at its end, nothing selected", "M0001", "", {}, true},
        {"the caret in the middle", "M0001", "", [](QLineEdit& box) { box.setCursorPosition(2); }, true},
        {"a part selected", "M0001", "", [](QLineEdit& box) { box.setSelection(1, 2); }, true},
        {"all selected from its end", "M0001", "", [](QLineEdit& box) { box.setSelection(5, -5); }, true},
        {"all selected from its start", "M0001", "", [](QLineEdit& box) { box.setSelection(0, 5); }, false},
        {"a date's mask all selected", "2026/03/16", "9999/99/99", [](QLineEdit& box) { box.selectAll(); }, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QLineEdit ours, qts;
        // Both boxes are brought to the same state, so Qt's own can serve as the measure for ours.
        for (QLineEdit* box : {&ours, &qts}) {
            // In Qt's masks 9 demands a digit and 0 merely allows one. The table is written with 9
            // for legibility and turned into 0 here, so that an empty date is acceptable too.
            box->setInputMask(QString(each.mask).replace('9', '0'));
            box->setText(each.text);
            if (each.before)
                each.before(*box);
        }
        int selections = 0;
        // Connected only now, so that the preparation is not counted. Caret moves are counted
        // beside selection changes, because either one makes the box paint again.
        QObject::connect(&ours, &QLineEdit::selectionChanged, [&] { ++selections; });
        QObject::connect(&ours, &QLineEdit::cursorPositionChanged, [&] { ++selections; });
        selectWhole(ours);
        qts.selectAll();
        EXPECT_EQ(ours.selectedText(), qts.selectedText());
        EXPECT_EQ(ours.selectionStart(), qts.selectionStart());
        EXPECT_EQ(ours.cursorPosition(), qts.cursorPosition());
        // A box that stood as Qt leaves it is left alone, with nothing laid out or painted again.
        if (!each.selectsAgain)
            EXPECT_EQ(selections, 0);
    }
}

TEST(Captions, CloseUpSpacedIdeographsAndShowTheAccessKeyWhileOthersStandAsDeclared)
{
    // Blanks between ideographs vanish, while between Latin words a run of them shrinks to one;
    // blanks and tabs at the ends go. The mark \<S becomes (S) with the key's letter. An empty
    // caption stays empty.
    const std::vector<std::pair<QString, QString>> cases{{"會員代號", "會員代號"},
                                                         {"會 員 代 號", "會員代號"},
                                                         {"  編號\t", "編號"},
                                                         {"Member  code", "Member code"},
                                                         {"存檔\\<S", "存檔(S)"},
                                                         {"存 檔\\<S", "存檔(S)"},
                                                         {"", ""},
                                                         {"Email", "Email"}};
    for (const auto& [declared, shown] : cases)
        EXPECT_EQ(shownCaption(declared), shown) << declared.toStdString();
}

TEST(Icons, AreDrawnOnceASizeAndModeForTheProcess)
{
    installTheme();
    // Two pixmaps have the same cacheKey only when they share the same data, so an equal key
    // proves that the icon was not drawn a second time.
    const QPixmap title = icon("web_asset", colour::accentLight).pixmap(QSize(16, 16));
    // Qt's cache trims itself while the desk is idle; a window opened after that draws nothing anew.
    QPixmapCache::clear();
    EXPECT_EQ(icon("web_asset", colour::accentLight).pixmap(QSize(16, 16)).cacheKey(), title.cacheKey());
    // A disabled icon looks different, so it must not be answered with the picture kept for the
    // normal mode.
    EXPECT_NE(icon("web_asset", colour::accentLight).pixmap(QSize(16, 16), QIcon::Disabled).cacheKey(),
              title.cacheKey());
    // The size asked for is not square, and the pixmap must have just that size, although the
    // glyph itself would fit in 16 by 16.
    EXPECT_EQ(icon("web_asset", colour::accentLight).pixmap(QSize(20, 16)).size(), QSize(20, 16));
}

TEST(Boxes, ATallBoxCopiedFromItsPictureIsTheBoxDrawnAfresh)
{
    installTheme();
    QStyleOption option;
    // The box stands away from the origin and is taller than it is wide, so a copy placed at the
    // wrong offset or stretched the wrong way would differ. It ends at x 93 and y 255, inside the
    // picture of 100 by 260.
    option.rect = QRect(3, 5, 90, 250);
    option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    const auto drawn = [&](QPaintDevice& on) {
        QPainter painter(&on);
        QApplication::style()->drawPrimitive(QStyle::PE_Frame, &option, &painter);
    };
    QImage copied(100, 260, QImage::Format_ARGB32_Premultiplied);
    copied.fill(Qt::white);
    // Both pictures start from the same white. QImage shares its data until one is written to, so
    // painting the first leaves this one untouched.
    QImage afresh = copied;
    drawn(copied);
    // A picture is no plain device, so the box is drawn on it, not copied.
    QPicture picture;
    drawn(picture);
    QPainter(&afresh).drawPicture(0, 0, picture);
    int worst = 0;
    for (int y = 0; y < copied.height(); ++y) {
        for (int x = 0; x < copied.width(); ++x) {
            const QColor one = copied.pixelColor(x, y), other = afresh.pixelColor(x, y);
            worst = std::max({worst, std::abs(one.red() - other.red()), std::abs(one.green() - other.green()),
                              std::abs(one.blue() - other.blue())});
        }
    }
    // Blending an edge from a copy may round otherwise than drawing it, hence a tolerance of 3 in
    // each colour channel.
    EXPECT_LE(worst, 3);
    // Halfway down the left edge: x is 3 and y is 5 plus half of 250, which is 130. Without this
    // check two blank pictures would pass.
    EXPECT_NE(copied.pixelColor(3, 130), QColor(Qt::white));
}

/// What the style paints on a transparent picture, and the same box drawn whole as a painter draws a rounded box.
std::pair<QImage, QImage> paintedAndWhole(QStyle::PrimitiveElement element, QStyle::State state, const QSize& size,
                                          const QColor& fill, const QColor& edge, qreal radius)
{
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(), size);
    option.state = state;
    option.lineWidth = 1;
    option.palette = QApplication::palette();
    QImage painted(size, QImage::Format_ARGB32_Premultiplied), whole(painted);
    painted.fill(Qt::transparent);
    whole.fill(Qt::transparent);
    QPainter onPainted(&painted);
    QApplication::style()->drawPrimitive(element, &option, &onPainted);
    // The painter is ended before the picture is handed on; one still active on an image would
    // outlive its use there.
    onPainted.end();
    QPainter onWhole(&whole);
    onWhole.setRenderHint(QPainter::Antialiasing);
    onWhole.setPen(QPen(edge));
    // An invalid fill stands for a frame without inside, so nothing is brushed and the middle
    // stays transparent.
    onWhole.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    // A pen one pixel wide is centred on its path. Moved in by half a pixel, it covers exactly the
    // outermost row and column: a box 164 wide runs from 0.5 to 163.5. On whole numbers it would
    // smear over two pixels.
    onWhole.drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    onWhole.end();
    return {painted, whole};
}

TEST(Boxes, ABoxPutTogetherComesOutAsTheBoxDrawnWhole)
{
    installTheme();
    // A grid's frame, a memo's and a wide box's, each far larger than the boxes that are kept whole; boxes of a line
    // and of three, of a frame and a narrow one, each put together from its corners' columns and its middle's rows.
    const struct {
        QStyle::PrimitiveElement element;
        QStyle::State state;
        QSize size;
        QColor fill, edge;
        qreal radius;
    } boxes[] = {
        {QStyle::PE_Frame, QStyle::State_Enabled, {1110, 288}, {}, colour::border, 0},
        {QStyle::PE_Frame, QStyle::State_Enabled | QStyle::State_HasFocus, {300, 300}, {}, colour::accent, 0},
        {QStyle::PE_PanelLineEdit, QStyle::State_Enabled, {1086, 50}, Qt::white, colour::border, 3},
        {QStyle::PE_PanelLineEdit, QStyle::State_ReadOnly, {2000, 40}, colour::readOnly, colour::line, 3},
        {QStyle::PE_PanelLineEdit, QStyle::State_Enabled, {164, 26}, Qt::white, colour::border, 3},
        {QStyle::PE_PanelLineEdit, QStyle::State_ReadOnly, {164, 70}, colour::readOnly, colour::line, 3},
        {QStyle::PE_PanelLineEdit, QStyle::State_ReadOnly, {12, 26}, colour::readOnly, colour::line, 3},
        {QStyle::PE_PanelLineEdit, QStyle::State_ReadOnly, {11, 26}, colour::readOnly, colour::line, 3},
        {QStyle::PE_Frame, QStyle::State_Enabled, {200, 140}, {}, colour::border, 0},
    };
    // Each box is measured by its worst channel, alpha included, and must be exact. Alpha matters
    // because the pictures start transparent: a corner blended against a ground would give itself
    // away there.
    for (const auto& box : boxes) {
        const auto [painted, whole] = paintedAndWhole(box.element, box.state, box.size, box.fill, box.edge, box.radius);
        int worst = 0;
        for (int y = 0; y < painted.height(); ++y) {
            const auto* got = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            const auto* wanted = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < painted.width(); ++x)
                worst = std::max(
                    {worst, std::abs(qRed(got[x]) - qRed(wanted[x])), std::abs(qGreen(got[x]) - qGreen(wanted[x])),
                     std::abs(qBlue(got[x]) - qBlue(wanted[x])), std::abs(qAlpha(got[x]) - qAlpha(wanted[x]))});
        }
        EXPECT_EQ(worst, 0) << box.size.width() << 'x' << box.size.height();
    }
}

TEST(Buttons, AnIconBesideACaptionMeasuredOnceComesOutAsQtPlacesThem)
{
    installTheme();
    // Qt's own placing is taken from the style that this one wraps, so the application's style has
    // to be a proxy; the test stops here if it is not.
    const auto* flat = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(flat, nullptr);
    // Both buttons are captioned alike below but differ in font, so a width remembered by the text
    // alone would be wrong for one of them.
    QPushButton button, large;
    QFont font = large.font();
    font.setPixelSize(20);
    large.setFont(font);
    // The access key's mark is no part of the caption's width; a caption wider than its button overhangs it; a caption
    // measured in one font is measured again in another.
    const struct {
        QString caption;
        QSize size;
        QStyle::State state;
        bool menu;
        QPushButton* in = nullptr;
    } buttons[] = {
        {shownCaption("印收據\\<P"), {96, 26}, QStyle::State_Enabled, false},
        {shownCaption("印收據\\<P"), {96, 26}, QStyle::State_Enabled | QStyle::State_HasFocus, false},
        {shownCaption("印收據\\<P"), {96, 26}, QStyle::State_None, false},
        {"代未繳單", {120, 30}, QStyle::State_Enabled | QStyle::State_Sunken, false},
        {"代未繳單", {121, 26}, QStyle::State_Enabled | QStyle::State_On, true},
        {"沖繳費單與其他很長的說明", {60, 26}, QStyle::State_Enabled, false},
        {"代未繳單", {120, 30}, QStyle::State_Enabled, false, &large},
        {"代未繳單", {74, 30}, QStyle::State_Enabled, false},
    };
    // The order counts: the same caption is drawn in the usual font, then at 20 pixels, then in
    // the usual font again, so a remembered width must not carry over either way.
    for (const auto& shown : buttons) {
        QPushButton& widget = shown.in ? *shown.in : button;
        QStyleOptionButton option;
        // Comes first, since it sets rect, state, palette and font metrics from the widget; the
        // lines below then replace what the case prescribes.
        option.initFrom(&widget);
        option.rect = QRect(QPoint(3, 2), shown.size);
        option.state = shown.state;
        option.text = shown.caption;
        option.icon = icon("print");
        option.iconSize = {20, 20};
        option.features = shown.menu ? QStyleOptionButton::HasMenu : QStyleOptionButton::None;
        const auto painted = [&](const QStyle& style) {
            // The picture leaves 3 pixels at each side and 2 above and below the button, so the
            // part of a long caption that overhangs a button of 60 is compared too, in so far as
            // it fits.
            QImage picture(shown.size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            style.drawControl(QStyle::CE_PushButtonLabel, &option, &painter, &widget);
            return picture;
        };
        const QImage byQt = painted(*flat->baseStyle());
        // The second paint takes the caption's width as measured by the first.
        EXPECT_EQ(painted(*flat), byQt) << shown.caption.toStdString() << ' ' << int(shown.state);
        EXPECT_EQ(painted(*flat), byQt) << shown.caption.toStdString() << ' ' << int(shown.state);
    }
}

TEST(Icons, ComeOutAsTheIconFontDrawsThem)
{
    installTheme();
    for (const QString name : {"web_asset", "qr_code_scanner", "print", "edit"}) {
        for (const int size : {16, 20, 24, 36}) {
            QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied), wanted(drawn);
            drawn.fill(Qt::transparent);
            wanted.fill(Qt::transparent);
            QPainter onDrawn(&drawn);
            icon(name).paint(&onDrawn, drawn.rect());
            onDrawn.end();
            // The font turns an icon's name into its glyph by a ligature, so drawing the name as
            // text gives the reference. Merging is off so that no other font can step in, and
            // subpixel smoothing is off so that the edges are plain grey and not coloured.
            QFont font("Material Icons");
            font.setPixelSize(size);
            font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoSubpixelAntialias));
            font.setHintingPreference(QFont::PreferNoHinting);
            QPainter onWanted(&wanted);
            onWanted.setFont(font);
            onWanted.setPen(colour::accent);
            onWanted.drawText(wanted.rect(), Qt::AlignCenter, name);
            onWanted.end();
            EXPECT_EQ(drawn, wanted) << name.toStdString() << ' ' << size;
            // At least one of two points, the centre or a quarter of the way in, must be painted.
            // Otherwise two empty pictures would count as equal.
            EXPECT_NE(drawn.pixel(size / 2, size / 2) | drawn.pixel(size / 4, size / 4), 0u) << name.toStdString();
        }
    }
}

TEST(ScrollBars, AreCopiedFromACacheAndLookAsDrawnAfreshAtEachPositionAndState)
{
    installTheme();
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.resize(600, 14);
    std::vector<QImage> shown;
    // The fourth entry repeats the first after another position and a disabled bar have come
    // between, to show that an earlier picture is found again unspoilt.
    for (const auto& [value, enabled] : {std::pair{30, true}, {70, true}, {30, false}, {30, true}}) {
        bar.setValue(value);
        bar.setEnabled(enabled);
        // Both pictures are brought to the same format, without alpha, so that the comparison is
        // of colours alone.
        shown.push_back(bar.grab().toImage().convertToFormat(QImage::Format_RGB32));
        // A recording is no plain device, so the style draws the bar on it afresh.
        QPicture recording;
        QPainter recorder(&recording);
        bar.render(&recorder);
        recorder.end();
        QImage afresh(bar.size(), QImage::Format_RGB32);
        afresh.fill(Qt::black);
        QPainter painter(&afresh);
        recording.play(&painter);
        painter.end();
        int most = 0;
        for (int y = 0; y < afresh.height(); ++y) {
            for (int x = 0; x < afresh.width(); ++x) {
                const QRgb a = shown.back().pixel(x, y), b = afresh.pixel(x, y);
                most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(most, 3) << value << ' ' << enabled;
    }
    // Guards against a cache that confuses its entries: another position and another state must
    // look different, and the return to the first must look exactly as before.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[0], shown[2]);
    EXPECT_EQ(shown[0], shown[3]);
}

TEST_F(SmallControls, FollowTheModeAndKeepTheirValuesInTheRecord)
{
    // A record opened just to be viewed must leave spinner, slider and list unusable; the
    // expectation fails if even one of them can be used.
    clerk.open("tools", {.mode = Mode::View});
    EXPECT_FALSE(clerk.isUsable("count_up") || widget<QSlider>().isEnabled() || widget<QListWidget>().isEnabled());
    clerk.press("離開").open("tools");
    // Four presses against an upper bound of 3: the last must neither go past it nor wrap round to
    // 0.
    for (int press = 0; press < 4; ++press)
        clerk.press("count_up");
    EXPECT_EQ(clerk.text("數量"), "3");
    clerk.goTo("數量").key(Qt::Key_Down);
    EXPECT_EQ(clerk.text("數量"), "2");

    // One page step takes the slider from its start to its top, and the reading beside it must
    // follow.
    clerk.run([this] { widget<QSlider>().triggerAction(QAbstractSlider::SliderPageStepAdd); });
    EXPECT_EQ(clerk.text("目前刻度"), "10");
    // Rows count from 0, so row 1 is the second colour. It is read back from the screen's record,
    // which is where the mail button then finds its recipient.
    clerk.run([this] { widget<QListWidget>().setCurrentRow(1); });
    EXPECT_EQ(clerk.screen()[colourName], "綠");
    clerk.press("傳郵件").acknowledge("傳送完成");
    EXPECT_EQ(desktop.drafts.back().recipient, "綠");
}

TEST_F(SmallControls, AChoiceOpensAsWideAsItsLongestChoice)
{
    clerk.open("choice");
    auto& box = widget<QComboBox>();
    clerk.run([&] { box.showPopup(); });
    // Greater and not equal: the list needs some room around the text as well.
    EXPECT_GT(box.view()->width(), box.view()->fontMetrics().horizontalAdvance(longestChoice));
    clerk.run([&] { box.hidePopup(); });
}

TEST_F(SmallControls, AChoiceThatChangesOnShowIsPaintedAloneAsTheWholeWindowShowsIt)
{
    // The paints left over from opening the screen are run off first, or they would be counted as
    // caused by the change.
    clerk.open("choice").run([] { QApplication::processEvents(); });
    auto& box = widget<QComboBox>();
    // The widgets painted beside the choice.
    struct Others : QObject {
        const QWidget* choice = nullptr;
        QStringList painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched != choice &&
                !choice->isAncestorOf(qobject_cast<QWidget*>(watched)))
                painted << watched->metaObject()->className();
            return false;
        }
    } others;
    others.choice = &box;
    qApp->installEventFilter(&others);
    clerk.run([this] {
        // The value is set in the record, as a hook would do, and the box has to pick it up from
        // there. Events then run while the filter is still in place, so that the delayed paint is
        // seen.
        clerk.screen().act([this] { clerk.screen()[colourName] = longestChoice; });
        QApplication::processEvents();
    });
    qApp->removeEventFilter(&others);
    EXPECT_EQ(box.currentText(), longestChoice);
    EXPECT_THAT(others.painted, testing::IsEmpty());
    // Painting little is worth nothing if old pixels stay behind, so what stands on the screen is
    // checked as well.
    EXPECT_EQ(clerk.stalePixels(), 0);
}

TEST_F(SmallControls, ACaretThatMovesOnShowPaintsTheBoxAndTheButtonAloneAsTheWholeWindowShowsThem)
{
    clerk.open("focus").goTo("數量").run([] { QApplication::processEvents(); });
    auto& box = *clerk.screen().findChild<QLineEdit*>();
    auto& button = *clerk.screen().findChild<QAbstractButton*>("ok");
    ASSERT_TRUE(box.hasFocus());
    // Losing the focus changes the box and gaining it changes the button, so both may paint. The
    // way back is tried too, with the parts exchanged.
    EXPECT_THAT(paintedBeside({&box, &button}, [&] { focusOn("ok"); }), testing::IsEmpty());
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(clerk.stalePixels(), 0);
    EXPECT_THAT(paintedBeside({&box, &button}, [&] { clerk.goTo("數量"); }), testing::IsEmpty());
    EXPECT_TRUE(box.hasFocus());
    EXPECT_EQ(clerk.stalePixels(), 0);
}

TEST_F(SmallControls, AScreenFindsANameAgainOnceItsWidgetIsRenamedOrGone)
{
    clerk.open("focus");
    auto* first = clerk.screen().findChild<QAbstractButton*>("ok");
    EXPECT_EQ(focusOn("ok"), first);
    // The focus is taken away between the lookups, so that finding the button again is a real move
    // and not the focus simply staying where it was.
    clerk.goTo("數量");
    QPushButton* second = nullptr;
    // The old button is still alive when its name passes to the new one, so a screen that
    // remembers widgets by name must check that the name still fits.
    clerk.run([&] {
        first->setObjectName("gone");
        second = new QPushButton("第二", first->parentWidget());
        second->setObjectName("ok");
        second->show();
    });
    EXPECT_EQ(focusOn("ok"), second);
    // Now the widget found last is destroyed. A remembered pointer would lead to freed memory, so
    // the name has to be looked up again and give the first button.
    clerk.goTo("數量").run([&] {
        delete second;
        first->setObjectName("ok");
    });
    EXPECT_EQ(focusOn("ok"), first);
}

const DateColumn day{"day"};

class Calendar : public SqliteSiteTest {
protected:
    Clerk clerk{*this, {[](Registry& registry) {
                    registry.add("when", [] { return Dialog{.caption = "日期", .form = Field{"日期", day}}; });
                }}};

    // Holds only while the calendar is open: without a modal window there is no parent to search.
    static QCalendarWidget& shown() { return *QApplication::activeModalWidget()->findChild<QCalendarWidget*>(); }
    // Gives an empty text when the calendar has no label of its own for the month, which is how
    // the tests tell the two kinds of heading apart.
    static QString heading()
    {
        const auto* month = QApplication::activeModalWidget()->findChild<QLabel*>("calendar_month");
        return month ? month->text() : QString();
    }
};

TEST_F(Calendar, CountsTheYearsAsTheBoxesDoAndFillsTheBox)
{
    // Typed as year 115, month 03, day 10, which is 10 March 2026. The calendar opens on that
    // month and must name the year as the box does.
    clerk.open("when").type("日期", "1150310").goTo("日期").key(Qt::Key_F2);
    EXPECT_EQ(heading(), "民國 115 年 3 月");
    clerk.key(Qt::Key_PageDown);
    EXPECT_EQ(heading(), "民國 115 年 4 月");
    clerk.run([] { shown().setSelectedDate(QDate(2026, 3, 20)); }).key(Qt::Key_Return);
    EXPECT_EQ(clerk.text("日期"), "115.03.20");

    // With the year-month-day order the calendar must keep Qt's own navigation bar and drop the
    // separate heading. The screen is closed and opened again after the change, so it starts with
    // the new setting.
    site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
    clerk.press("離開").open("when").goTo("日期").key(Qt::Key_F2);
    EXPECT_EQ(heading(), "");
    EXPECT_TRUE(shown().isNavigationBarVisible());
    clerk.key(Qt::Key_Escape);
}

TEST(MessageBox, AShortMessageHasRoomForItsWholeTitle)
{
    WindowPrompter prompter;
    int width = 0, titleWidth = 0;
    // Queued before the message is asked for, since msgbox returns only once the box is closed.
    // The timer fires in the box's own event loop, when the box is already the active modal
    // window.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // The title is measured in bold, the wider face, so the room asked for does not fall short
        // where a title bar is set in bold.
        QFont bold = box->font();
        bold.setBold(true);
        width = box->width();
        titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        // Clicking ends the box and lets msgbox return, so the sizes have to be read before this.
        box->buttons().constFirst()->click();
    });
    prompter.msgbox("S存檔成功。");
    // A title bar's own icon and buttons take some 100 pixels of it.
    EXPECT_GE(width, titleWidth + 100);
}

// A message far longer than a box can show, such as the failure of a site program that threw a text of millions of
// characters, shows its beginning and what is left out within the screen, and leaves a short one whole.
TEST(MessageBox, ShowsTheBeginningOfAHugeMessageWithinTheScreen)
{
    WindowPrompter prompter;
    // 200 lines of four characters, line break included, make 800 characters, below the limit of
    // 1000. What cuts this text is the limit of 30 lines: 29 whole lines and the three characters
    // of the last make 119, and 800 less 119 leaves the 681 reported.
    const QString lines = QString("第一行\n").repeated(200);
    // The second half lies outside the basic plane and takes two units a character: 600 plus 1200
    // makes 1800. The cut at 1000 falls after 200 whole pairs, and the 800 named as left out are
    // units, not characters.
    const QString surrogates = QString("堃").repeated(600) + QString::fromUcs4(U"\U00020000").repeated(600);
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QString(200'000, u'x'), QString(1000, u'x') + "\n……（其後 199000 個字元未顯示）"},
        {lines, QString("第一行\n").repeated(29) + "第一行\n……（其後 681 個字元未顯示）"},
        {surrogates, surrogates.left(1000) + "\n……（其後 800 個字元未顯示）"},
        {"存檔失敗\n" + QString("說明").repeated(400), "存檔失敗\n" + QString("說明").repeated(400)},
    };
    // The last text is long but has 805 characters on two lines, within both limits, so it must
    // come through whole and without a note.
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.left(20).toStdString());
        QString seen;
        int height = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            seen = box->text();
            height = box->height();
            box->buttons().constFirst()->click();
        });
        // The leading letter chooses the kind of message and is not shown, as the comparison with
        // the bare text proves.
        prompter.msgbox("W" + text);
        EXPECT_EQ(seen, shown);
        EXPECT_LE(height, QGuiApplication::primaryScreen()->availableGeometry().height());
    }
}

// A status line wider than its window shows its beginning within the window, however long it is; a short one is shown
// whole.
TEST(StatusLine, ShowsTheBeginningOfALongTextWithinTheWindow)
{
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    WindowPrompter prompter;
    const QString moving = "資料檔移至 /srv/club/shared/members/data-before-the-restore 中,請稍後!";
    for (const QString& text : {moving, moving.repeated(10), QString(4'000'000, u'x')}) {
        SCOPED_TRACE(text.left(20).toStdString());
        QElapsedTimer took;
        took.start();
        // This kind goes to the line in the window and opens no box, so the call returns by itself
        // and needs no timer to close anything.
        prompter.msgbox("C" + text);
        // Measuring four million characters to find where to cut would take long; the bound of one
        // second makes sure that the whole text is not laid out.
        EXPECT_LT(took.elapsed(), 1000);
        const auto* line = window.findChild<QLabel*>();
        ASSERT_TRUE(line);
        EXPECT_GE(line->x(), 0);
        EXPECT_LE(line->geometry().right(), window.width());
        // Only the single sentence fits in 800 pixels and must appear unchanged. The cut ones are
        // checked by their first ten characters and the ellipsis, as the exact place of the cut
        // depends on the font.
        if (text == moving)
            EXPECT_EQ(line->text(), moving);
        else
            EXPECT_TRUE(line->text().startsWith(text.left(10)) && line->text().endsWith(u'…'))
                << line->text().toStdString();
    }
}

// A window of long work is titled with the screen in front, or else with what it does, shows all of what it does,
// however long, and ends below its button.
TEST(WorkWindow, IsTitledWithTheScreenInFrontAndHasNoStripUnderItsButton)
{
    WindowPrompter prompter;
    const QString moving = "資料檔移至 /srv/club/shared/members/data-before-the-restore-of-2027-01-01 中,請稍後!";
    // The three cases are a screen in front whose title equals the text, no screen in front, and a
    // screen whose title differs from a text too long for a usual window.
    for (const auto& [front, caption] :
         {std::pair{QString("客戶基本資料匯入"), QString("客戶基本資料匯入")},
          std::pair{QString(), QString("資料處理中，請耐心等候")}, std::pair{QString("資料備份處理"), moving}}) {
        // Set before the work begins, so that the title is available whenever the window is made.
        prompter.captionInFront = [front] { return front; };
        const Progress work = prompter.beginWork(caption);
        // The work lasts 450 ms before its first report, and the window is looked for only after
        // that report.
        QThread::msleep(450);
        work(1, 2);
        auto* window = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), front.isEmpty() ? caption : front);
        auto* cancel = window->findChild<QPushButton*>();
        auto* label = window->findChild<QLabel*>();
        ASSERT_TRUE(cancel && label);
        EXPECT_EQ(label->text(), caption);
        // A label narrower than its size hint would cut the long text off, so the window has to
        // widen with it.
        EXPECT_GE(label->width(), label->sizeHint().width()) << caption.toStdString();
        EXPECT_EQ(window->height(), window->sizeHint().height());
        // Fewer than 16 pixels may lie under the button, which leaves a margin but no empty strip.
        EXPECT_LT(window->height() - cancel->geometry().bottom(), 16);
        cancel->click();
        // A click on the button does not stop the work by itself; it is the next report that
        // throws, and so the working code unwinds from a point of its own.
        EXPECT_THROW(work(1, 2), Cancelled);
    }
}

} // namespace
} // namespace kesta
