// What lies under a dialog: the screens behind it, dimmed, as they were when it came up, and as they are once it goes.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QtWidgets>

namespace kesta {
namespace {

const TextColumn typed{"typed", 20};
const TextColumn shown{"shown", 20};

class Shade : public SqliteSiteTest {
protected:
    /// The workspace as the clerk sees it.
    QImage seen() const { return clerk.workspace().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /// The backdrop as the window shows it: what was last painted of it.
    QImage onScreen(Screen& backdrop) const
    {
        QWidget& window = *clerk.workspace().window();
        const auto* pixels = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        return pixels->copy(QRect(backdrop.mapTo(&window, QPoint()), backdrop.size()))
            .convertToFormat(QImage::Format_RGB32);
    }

    /// The backdrop alone, undimmed, dimmed as the shade dims it.
    static QImage dimmed(Screen& backdrop)
    {
        QImage image = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter(&image).fillRect(image.rect(), QColor(15, 23, 42, 60));
        return image;
    }

    static QRect placeOf(Screen& backdrop, const QString& name)
    {
        const auto* widget = backdrop.findChild<QWidget*>(name);
        return {widget->mapTo(&backdrop, QPoint()), widget->size()};
    }

    /// The pixels of that part that differ between the two.
    static int differing(const QImage& shown, const QImage& expected, const QRegion& area)
    {
        int count = 0;
        for (const QRect& rect : area)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += shown.pixel(x, y) != expected.pixel(x, y);
        return count;
    }

    /// The pixels of that part of the backdrop that differ from what the clerk sees, painted anew and as the window
    /// shows it.
    int differing(Screen& backdrop, const QRegion& area) const
    {
        const QImage expected = dimmed(backdrop);
        return differing(seen(), expected, area) + differing(onScreen(backdrop), expected, area);
    }

    /// Changes what the backdrop shows while a dialog is up over it.
    void changeShown(Screen& backdrop, const QString& text)
    {
        clerk.run([&backdrop, text] {
            backdrop[shown] = text;
            backdrop.refresh();
        });
    }

    std::shared_ptr<Rows> lines = std::make_shared<Rows>(wkmsg);
    int counted = 0;
    Clerk clerk{
        *this, {[this](Registry& registry) {
            registry.add("desk", [] {
                const auto overAfterChange = [](Screen& screen) {
                    screen[shown] = "MMMMMMMMMMMMMMMMMMMM";
                    screen.refresh();
                    screen.open("over");
                };
                const auto overWhileChanging = [](Screen& screen) {
                    // As a clock beneath the dialog would; and a button goes, so that the next moves.
                    QTimer::singleShot(0, &screen, [&screen] {
                        screen[shown] = "WWWWWWWW";
                        screen.refresh();
                        screen.findChild<QWidget*>("overbtn")->hide();
                    });
                    screen.open("over");
                };
                const auto changeAfterOver = [](Screen& screen) {
                    screen.open("over");
                    screen[shown] = "RRRRRRRR";
                    screen.refresh();
                };
                return Dialog{.caption = "櫃台",
                              .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                              .foot = Dialog::Foot::None,
                              .buttons = {Button{"上層", overAfterChange}.name("overbtn"),
                                          Button{"變更", overWhileChanging}.name("changebtn"),
                                          Button{"取回", changeAfterOver}},
                              .window = {.placement = Placement::Backdrop}};
            });
            registry.add("list", [this] {
                return Dialog{
                    .caption = "清單",
                    .form = Lines(lines, {Field{"主旨", wkmsg.wksub}, Field{"急", wkmsg.impmark}}).readOnly().height(5),
                    .foot = Dialog::Foot::None,
                    .buttons = {Button{"上層", [](Screen& screen) { screen.open("over"); }}},
                    .window = {.placement = Placement::Backdrop}};
            });
            registry.add("small", [] {
                return Dialog{.caption = "小窗",
                              .form = Form{Field{"輸入", typed}},
                              .foot = Dialog::Foot::None,
                              .buttons = {Button{"上層", [](Screen& screen) { screen.open("over"); }}},
                              .window = {.placement = Placement::Window}};
            });
            registry.add("counter", [this] {
                return Dialog{.caption = "計數",
                              .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                              .foot = Dialog::Foot::None,
                              .buttons = {Button{"上層", [](Screen& screen) { screen.open("over"); }}.name("overbtn"),
                                          Button{"加一", [this](Screen&) { ++counted; }}.name("countbtn")},
                              .window = {.placement = Placement::Backdrop}};
            });
            // Puts what the dialog over it gave in one box and the focus in the other, as a picker's opener does.
            registry.add("picking", [] {
                const auto pick = [](Screen& screen) {
                    screen.open("over");
                    screen[typed] = "已選";
                    screen.focus(shown);
                };
                return Dialog{.caption = "挑選",
                              .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                              .foot = Dialog::Foot::None,
                              .buttons = {Button{"挑選\\<P", pick}.name("pickbtn")},
                              .window = {.placement = Placement::Backdrop}};
            });
            registry.add("over", [] { return Dialog{.caption = "上層", .form = Form{}}; });
            // A screen opened over the backdrop that hides all of it, as the attendance hides the booking board.
            registry.add("whole", [] {
                return Dialog{.caption = "整頁", .form = Form{Field{"輸入", typed}}, .window = {.fullScreen = true}};
            });
            registry.add("opens whole", [] {
                return Dialog{.caption = "櫃台",
                              .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                              .foot = Dialog::Foot::None,
                              .buttons = {Button{"整頁", [](Screen& screen) { screen.open("whole"); }}},
                              .window = {.placement = Placement::Backdrop}};
            });
        }}};
};

TEST_F(Shade, ShowsTheBackdropDimmedAsItIsOnceTheDialogHasComeUp)
{
    clerk.open("desk").type("輸入", "MMMMMMMMMMMMMMMMMMMM").goTo("輸入");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();

    // The box changed just before, the box that the focus left, as they are now, and a button that did not change.
    for (const QString& name : {typed.name(), shown.name(), QString("changebtn")}) {
        const QRect place = placeOf(backdrop, name);
        ASSERT_FALSE(clerk.screen().geometry().intersects(place));
        EXPECT_EQ(differing(backdrop, place), 0) << name.toStdString();
    }

    // Grown beyond what was kept, the workspace is dimmed all over.
    clerk.workspace().window()->resize(clerk.workspace().window()->size() + QSize(200, 100));
    QApplication::processEvents();
    const QSize room = clerk.workspace().size();
    EXPECT_EQ(differing(backdrop, QRect(room.width() - 150, room.height() - 80, 100, 50)), 0);
    clerk.press("離開");
}

TEST_F(Shade, ShowsTheBareWorkspaceDimmedAndThenAsItWas)
{
    QWidget& workspace = clerk.workspace();
    QWidget& window = *workspace.window();
    const auto ground = [&](bool dimmed) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(workspace.palette().color(QPalette::Window));
        if (dimmed)
            QPainter(&pixel).fillRect(pixel.rect(), QColor(15, 23, 42, 60));
        return pixel.pixel(0, 0);
    };
    // The pixels of the workspace outside the dialog, as the window shows them and painted anew, that are not that.
    const auto differing = [&](QRgb expected) {
        const auto* pixels = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        const QRect area(workspace.mapTo(&window, QPoint()), workspace.size());
        const QRegion outside =
            QRegion(workspace.rect()) - (clerk.screenId() == "over" ? clerk.screen().geometry() : QRect());
        int count = 0;
        for (const QImage& shown : {pixels->copy(area).convertToFormat(QImage::Format_RGB32),
                                    workspace.grab().toImage().convertToFormat(QImage::Format_RGB32)})
            for (const QRect& rect : outside)
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        count += shown.pixel(x, y) != expected;
        return count;
    };
    QApplication::processEvents();
    ASSERT_EQ(differing(ground(false)), 0);

    clerk.open("over");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();
    EXPECT_EQ(differing(ground(true)), 0);

    clerk.press("離開");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(differing(ground(false)), 0);
}

TEST_F(Shade, ShowsTheListThatTheFocusLeftDimmedAsItIsWithoutTheFocus)
{
    // Enough lines for a scroll bar beside the heads, and a current cell below the first.
    for (int line = 0; line < 40; ++line)
        lines->add()[wkmsg.wksub] = QString("事項%1").arg(line);
    clerk.open("list").goToCell(2, "主旨");
    Screen& backdrop = clerk.screen();
    auto* view = backdrop.findChild<QTableView*>();
    ASSERT_TRUE(view->hasFocus());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    QApplication::processEvents();
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();

    // Its frame, heads, scroll bar and current cell, wherever the dialog leaves them in sight.
    const QRegion list = QRegion(QRect(view->mapTo(&backdrop, QPoint()), view->size())) - clerk.screen().geometry();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(differing(backdrop, list), 0);
    clerk.press("離開");
}

TEST_F(Shade, ShowsTheGroundAroundAScreenDimmedAndThenAsItWas)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    QWidget& workspace = clerk.workspace();
    QWidget& window = *workspace.window();
    const auto onScreen = [&] {
        const auto* pixels = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        return pixels->copy(QRect(workspace.mapTo(&window, QPoint()), workspace.size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    clerk.open("small").type("輸入", "MMMM");
    Screen& small = clerk.screen();
    QApplication::processEvents();
    const QRect screen = clerk.screen().geometry();
    ASSERT_FALSE(screen.contains(workspace.rect()));
    QImage before = onScreen();
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();
    const auto* box = workspace.findChild<QWidget*>(typed.name());
    const QRect boxPlace(box->mapTo(&workspace, QPoint()), box->size());
    ASSERT_TRUE(clerk.screen().geometry().intersects(boxPlace));

    // Moved to a corner and then to the other, the dialog leaves in sight what it covered, of the ground and of the
    // screen, dimmed; and the box that the focus left, which it covered then, as it looks without the focus.
    clerk.screen().move(0, 0);
    QApplication::processEvents();
    clerk.screen().move(workspace.width() - clerk.screen().width(), workspace.height() - clerk.screen().height());
    QApplication::processEvents();
    ASSERT_FALSE(clerk.screen().geometry().intersects(boxPlace));
    EXPECT_EQ(differing(Shade::onScreen(small), Shade::dimmed(small), boxPlace.translated(-small.pos())), 0);
    QImage dimmed = before;
    QPainter(&dimmed).fillRect(dimmed.rect(), QColor(15, 23, 42, 60));
    const QRegion around = QRegion(workspace.rect()) - clerk.screen().geometry() - boxPlace;
    ASSERT_TRUE(around.intersects(screen));
    EXPECT_EQ(differing(onScreen(), dimmed, around), 0);

    clerk.press("離開");
    ASSERT_EQ(clerk.screenId(), "small");
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage after = workspace.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(differing(onScreen(), after, workspace.rect()), 0);
    EXPECT_EQ(differing(after, before, QRegion(workspace.rect()) - screen), 0);
    QApplication::setCursorFlashTime(flashTime);
}

TEST_F(Shade, ShowsTheBackdropAsItIsOnceTheDialogHasGone)
{
    // A caret that blinks would differ between two paints.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    clerk.open("desk").type("輸入", "MMMMMMMMMMMMMMMMMMMM").goTo("輸入");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    const QPoint buttonWas = backdrop.findChild<QWidget*>("changebtn")->mapTo(&backdrop, QPoint());
    clerk.press("變更");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();
    clerk.press("離開");
    ASSERT_EQ(clerk.screenId(), "desk");

    // The box changed under the dialog, the button gone and the one moved, the box that has the focus again, and all
    // that did not change, in the one pass of painting that the shade goes with.
    EXPECT_EQ(clerk.text("顯示"), "WWWWWWWW");
    ASSERT_NE(backdrop.findChild<QWidget*>("changebtn")->mapTo(&backdrop, QPoint()), buttonWas);
    const QImage expected = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = onScreen(backdrop);
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    QApplication::setCursorFlashTime(flashTime);
}

// As the dialog goes, what the screens beneath show is painted with the shade's going: the box that the screen set
// from the dialog's outcome, and a box of the backdrop behind a window that changed meanwhile, wherever the window
// leaves it in sight, with the window in front as it was.
TEST_F(Shade, ShowsWhatChangedAsTheDialogWentWhereverItIsInSight)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // Those pixels of the backdrop, as the window shows them, that differ from the backdrop painted anew.
    const auto stale = [this](Screen& backdrop, const QRegion& area) {
        return differing(onScreen(backdrop), backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32), area);
    };
    clerk.open("desk").type("輸入", "MMMM");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    clerk.press("取回");
    ASSERT_EQ(clerk.screenId(), "over");
    clerk.press("離開");
    ASSERT_EQ(clerk.screenId(), "desk");
    QApplication::processEvents();
    EXPECT_EQ(clerk.text("顯示"), "RRRRRRRR");
    EXPECT_EQ(stale(backdrop, backdrop.rect()), 0);

    clerk.open("small");
    const QRect front = clerk.screen().geometry();
    ASSERT_FALSE(front.intersects(placeOf(backdrop, shown.name())));
    ASSERT_TRUE(front.intersects(backdrop.rect()));
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    changeShown(backdrop, "WWWWWWWW");
    clerk.press("離開");
    ASSERT_EQ(clerk.screenId(), "small");
    QApplication::processEvents();
    EXPECT_EQ(stale(backdrop, QRegion(backdrop.rect()) - front), 0);
    EXPECT_EQ(clerk.stalePixels(), 0);
    QApplication::setCursorFlashTime(flashTime);
}

// A dialog that hides the screens under it keeps nothing of what it hides: once it goes they are painted as they are
// then, and once it moves off them while it is up they show as they are, dimmed.
TEST_F(Shade, ShowsWhatADialogHidWholeAsItIsOnceTheDialogMovesOrGoes)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    clerk.open("opens whole").type("輸入", "MMMM");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    clerk.press("整頁");
    ASSERT_EQ(clerk.screenId(), "whole");
    ASSERT_TRUE(clerk.screen().geometry().contains(backdrop.geometry()));
    QApplication::processEvents();
    changeShown(backdrop, "WWWWWWWW");
    clerk.press("離開");
    ASSERT_EQ(clerk.screenId(), "opens whole");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(clerk.text("顯示"), "WWWWWWWW");
    EXPECT_EQ(
        differing(onScreen(backdrop), backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32), backdrop.rect()),
        0);

    clerk.press("整頁");
    ASSERT_EQ(clerk.screenId(), "whole");
    QApplication::processEvents();
    changeShown(backdrop, "RRRRRRRR");
    const QRect box = placeOf(backdrop, shown.name());
    clerk.screen().move(box.right() + 10, 0);
    QApplication::processEvents();
    const QRegion uncovered = QRegion(backdrop.rect()) - clerk.screen().geometry();
    ASSERT_TRUE(uncovered.contains(box.center()));
    EXPECT_EQ(differing(backdrop, uncovered), 0);
    clerk.press("離開");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(
        differing(onScreen(backdrop), backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32), backdrop.rect()),
        0);
    QApplication::setCursorFlashTime(flashTime);
}

// A click that comes as a dialog closes, before what lay under it has been painted again, is for what the clerk sees
// there: queued just after the key that closes the dialog, or as its shade waits for the next pass of painting to go.
// One that opens the dialog again does so over the screen as it is, dimmed once.
TEST_F(Shade, PassesOnAClickThatComesAsTheDialogCloses)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    clerk.open("counter").type("輸入", "MMMM");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    for (const bool byKey : {true, false}) {
        for (const QString& name : {QString("countbtn"), shown.name(), QString("overbtn")}) {
            SCOPED_TRACE((byKey ? "after Escape, " : "as the shade waits, ") + name.toStdString());
            QWidget& clicked = *backdrop.findChild<QWidget*>(name);
            clerk.goTo("輸入");
            const int before = counted;
            clerk.press("上層");
            ASSERT_EQ(clerk.screenId(), "over");
            ASSERT_FALSE(clerk.screen().geometry().intersects(placeOf(backdrop, name)));
            if (byKey)
                clerk.keyThenClick(Qt::Key_Escape, clicked);
            else
                clerk.runThenClick([this] { clerk.screen().quit(); }, clicked);
            if (name == "overbtn") {
                ASSERT_EQ(clerk.screenId(), "over");
                QApplication::processEvents();
                EXPECT_EQ(differing(backdrop, QRegion(backdrop.rect()) - clerk.screen().geometry()), 0);
                clerk.press("離開");
            }
            ASSERT_EQ(clerk.screenId(), "counter");
            EXPECT_EQ(counted, before + (name == "countbtn"));
            if (name == shown.name())
                EXPECT_EQ(clerk.focused(), shown.name());
            EXPECT_EQ(clerk.stalePixels(), 0);
        }
    }
    // Over a window, whose work that opened the dialog is over by the time the click is taken.
    clerk.open("small");
    QAbstractButton& opener = clerk.button("上層");
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "over a window, after Escape" : "over a window, as the shade waits");
        clerk.press(opener);
        ASSERT_EQ(clerk.screenId(), "over");
        if (byKey)
            clerk.keyThenClick(Qt::Key_Escape, opener);
        else
            clerk.runThenClick([this] { clerk.screen().quit(); }, opener);
        ASSERT_EQ(clerk.screenId(), "over");
        clerk.press("離開");
        ASSERT_EQ(clerk.screenId(), "small");
        EXPECT_EQ(clerk.stalePixels(), 0);
    }
    QApplication::setCursorFlashTime(flashTime);
}

// Keys queued just after the one that closes a dialog are for the screen that opened it once it has the result: they
// reach it in order, where it then puts the focus. One that opens another dialog opens it over the screen as it is,
// dimmed once, and the keys after that one's closing key wait for its opener in turn.
TEST_F(Shade, HandsOnTheKeysThatComeAsTheDialogClosesOnceItsOpenerHasTheResult)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    clerk.open("picking");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    const auto pickThenType = [&](std::initializer_list<QKeyCombination> keys, const QString& text) {
        changeShown(backdrop, "");
        clerk.goTo("輸入").press("pickbtn");
        ASSERT_EQ(clerk.screenId(), "over");
        clerk.keysThenType(keys, text);
    };
    {
        SCOPED_TRACE("typed after Escape");
        pickThenType({Qt::Key_Escape}, "XYZ");
        ASSERT_EQ(clerk.screenId(), "picking");
        EXPECT_EQ(clerk.text("輸入"), "已選");
        EXPECT_EQ(clerk.text("顯示"), "XYZ");
        EXPECT_EQ(clerk.focused(), shown.name());
    }
    {
        SCOPED_TRACE("another dialog opened by its access key after Escape");
        pickThenType({Qt::Key_Escape, Qt::ALT | Qt::Key_P}, "");
        ASSERT_EQ(clerk.screenId(), "over");
        QApplication::processEvents();
        EXPECT_EQ(differing(backdrop, QRegion(backdrop.rect()) - clerk.screen().geometry()), 0);
        clerk.press("離開");
        ASSERT_EQ(clerk.screenId(), "picking");
        EXPECT_EQ(clerk.stalePixels(), 0);
    }
    {
        SCOPED_TRACE("another dialog opened and closed, then typed");
        pickThenType({Qt::Key_Escape, Qt::ALT | Qt::Key_P, Qt::Key_Escape}, "AB");
        // The keys go on as the second opener has its result, which it takes while the first keys are being handed
        // on: they are taken in the next pass of the events.
        clerk.run([] { QApplication::processEvents(); });
        ASSERT_EQ(clerk.screenId(), "picking");
        EXPECT_EQ(clerk.text("輸入"), "已選");
        EXPECT_EQ(clerk.text("顯示"), "AB");
        EXPECT_EQ(clerk.stalePixels(), 0);
    }
    QApplication::setCursorFlashTime(flashTime);
}

/// A screen of each family over the ground, each with a button that opens a dialog over it.
class ClosedOver : public SiteTest {
protected:
    ClosedOver()
    {
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(charge, {{charge.tradeno, "C001"}, {charge.ctmno, "M1"}});
        for (const QString& item : {"A01", "A02", "A03"})
            addRow(chargei, {{chargei.tradeno, "C001"}, {chargei.itemno, item}, {chargei.amount, Decimal(500)}});
    }

    static void addScreens(Registry& registry)
    {
        const auto over = [](Screen& screen) { screen.open("over"); };
        registry.add("record", [over] {
            return RecordScreen{.master = ctm_v,
                                .form = Form{Key{"代號", ctm.ctmno}, Field{"姓名", ctm.ctmname}, Button{"上層", over}}};
        });
        registry.add("document", [over] {
            return RecordScreen{
                .master = charge_v,
                .details = {{.view = chargei_v}},
                .form =
                    Vertical{Form{Key{"單號", charge.tradeno}, Code{"會員", charge.ctmno, reference::member()}},
                             Lines{chargei_v, {Field{"科目", chargei.itemno}, Field{"金額", chargei.amount}.amount()}},
                             Button{"上層", over}}};
        });
        registry.add("window", [over] {
            return Dialog{.caption = "櫃台",
                          .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                          .buttons = {Button{"上層", over}},
                          .window = {.placement = Placement::Window}};
        });
        registry.add("over", [] { return Dialog{.caption = "上層", .form = Form{Field{"輸入", typed}}}; });
    }

    Clerk clerk{*this, {Clerk::addGround, addScreens}, Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(ClosedOver);

// Once the main window has grown as a window manager maximises it, each family's window shows whole as a dialog over
// it closes, the pointer resting off it on the ground beneath.
TEST_P(ClosedOver, EachFamilyShowsWholeOnceTheDialogOverItCloses)
{
    clerk.open("ground");
    for (const char* id : {"record", "document", "window"}) {
        SCOPED_TRACE(id);
        clerk.growWindow().open(id).pointerAway();
        clerk.press("上層");
        ASSERT_EQ(clerk.screenId(), "over");
        clerk.press("離開");
        ASSERT_EQ(clerk.screenId(), id);
        EXPECT_EQ(clerk.stalePixels(), 0);
        clerk.run([this] { clerk.screen().quit(); });
        ASSERT_EQ(clerk.screenId(), "ground");
    }
    // A window open as the main window grows moves with it, and shows whole where it lands and once the dialog closes.
    clerk.open("window");
    const QPoint was = clerk.screen().pos();
    clerk.growWindow();
    ASSERT_NE(clerk.screen().pos(), was);
    EXPECT_EQ(clerk.stalePixels(), 0);
    clerk.pointerAway().press("上層").press("離開");
    ASSERT_EQ(clerk.screenId(), "window");
    EXPECT_EQ(clerk.stalePixels(), 0);
    clerk.run([this] { clerk.screen().quit(); });
}

// A window that the main window moved as it grew stays under the window in front of it, the pointer resting on the
// part of it in sight as a dialog over the one in front comes and goes.
TEST_P(ClosedOver, AWindowMovedAsTheMainWindowGrewStaysUnderTheOneInFront)
{
    clerk.open("ground").open("document").growWindow();
    const QRect under = clerk.screen().geometry();
    clerk.open("record");
    const QRect front = clerk.screen().geometry();
    const QPoint onUnder = under.topLeft() + QPoint(8, 8);
    ASSERT_FALSE(front.contains(onUnder));
    ASSERT_TRUE(front.intersects(under));
    clerk.run([&] {
        QCursor::setPos(clerk.workspace().mapToGlobal(onUnder));
        QApplication::processEvents();
    });
    clerk.press("上層").press("離開");
    ASSERT_EQ(clerk.screenId(), "record");
    EXPECT_EQ(clerk.stalePixels(), 0);
}

} // namespace
} // namespace kesta
