// A clerk's day by keys alone, in the real main window with every module's screens, on a sample club. The keys come
// through the window system, which gives them to the open menu, the message in front or the active window, and runs
// the shortcuts on the way, as at a desk; what the clerk sees is only read.

#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "framework/controls/window_prompter.h"
#include "sample/data/sample.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/console_prompter.h"

#include <QTest>

namespace kesta {

namespace {

[[noreturn]] void fail(const QString& why)
{
    throw std::runtime_error(why.toStdString());
}

QString describe(const QWidget* widget)
{
    if (!widget)
        return "(nothing)";
    const QString text = widget->property("text").toString().section('\n', 0, 0);
    return QString("%1 %2 '%3'").arg(widget->metaObject()->className(), widget->objectName(), text);
}

QMessageBox* messageInFront()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

class ClerksDay : public EngineTest, public NewSiteFolder {
public:
    ClerksDay() : NewSiteFolder(GetParam())
    {
        {
            ConsolePrompter quiet;
            RecordingDesktop nowhere;
            Site sample(siteFolder(), quiet, nowhere);
            fillSample(sample, 20);
        }
        checks.emplace(siteFolder());
        site.emplace(siteFolder(), prompter, opened);
        window.emplace(*site, allScreens());
        started = startUp(*window, {.folder = siteFolder()});
        clerk.emplace(*checks, window->workspace());
        // There is no window manager to give the new window the keyboard, so the clerk does, as her click would.
        clerk->run([this] { started = started && QTest::qWaitForWindowActive(window->windowHandle()); });
    }
    ~ClerksDay() override
    {
        // A failed step may leave a message open; the clerk closes it.
        for (int open = 0; messageInFront() && open < 10; ++open)
            key(Qt::Key_Return);
        clerk.reset();
        window.reset();
    }

    /// Where the window system sends a key: the open menu, or else the window that blocks the others or is active.
    QWindow* keyWindow() const
    {
        QWidget* widget = QApplication::activePopupWidget();
        if (!widget)
            widget = QApplication::activeModalWidget();
        if (!widget)
            widget = QApplication::activeWindow();
        return (widget ? widget->window() : &*window)->windowHandle();
    }

    ClerksDay& key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        clerk->run([=, this] {
            const QPointer<QWindow> target = keyWindow();
            QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
            if (target)
                QTest::sendKeyEvent(QTest::Release, target, key, text, modifiers);
        });
        return *this;
    }
    ClerksDay& alt(Qt::Key letter) { return key(letter, Qt::AltModifier); }
    ClerksDay& enter() { return key(Qt::Key_Return); }
    ClerksDay& type(const QString& text)
    {
        for (const char32_t character : text.toUcs4()) {
            const int code = character < 128 ? int(QChar::toUpper(character)) : 0;
            key(Qt::Key(code), {}, QString::fromUcs4(&character, 1));
        }
        return *this;
    }
    /// Types and presses Enter.
    ClerksDay& typeIn(const QString& text) { return type(text).enter(); }

    /// Tab alone, until the control of that name or text, or whose text begins with that line, has the focus.
    ClerksDay& tabTo(const QString& name, int mostTabs = 80)
    {
        QStringList passed;
        const auto there = [&] {
            const QWidget* widget = QApplication::focusWidget();
            const QString text = widget ? widget->property("text").toString() : QString();
            return widget && (widget->objectName() == name || text == name || text.startsWith(name + '\n'));
        };
        for (int tab = 0; tab < mostTabs && !there(); ++tab) {
            passed << describe(QApplication::focusWidget());
            key(Qt::Key_Tab);
        }
        if (!there())
            fail(QString("On %1, Tab never reached %2 but only:\n%3").arg(screenId(), name, passed.join('\n')));
        return *this;
    }

    /// In the list that has the focus, Down until a cell of the current row shows the text.
    ClerksDay& downTo(const QString& text, int mostRows = 40)
    {
        const auto* list = qobject_cast<const QTableView*>(QApplication::focusWidget());
        if (!list)
            fail("No list has the focus on " + screenId());
        const auto there = [list, &text] {
            const QAbstractItemModel& rows = *list->model();
            for (int column = 0; column < rows.columnCount(); ++column) {
                if (rows.index(list->currentIndex().row(), column).data().toString() == text)
                    return true;
            }
            return false;
        };
        for (int row = 0; row < mostRows && !there(); ++row)
            key(Qt::Key_Down);
        if (!there())
            fail(QString("The list on %1 has no row with %2").arg(screenId(), text));
        return *this;
    }

    /// Alt reaches the menu bar; the arrows go to the pad and down its entries, and Enter takes the last one.
    ClerksDay& menu(const QStringList& path)
    {
        clerk->run([this] {
            QTest::sendKeyEvent(QTest::Press, keyWindow(), Qt::Key_Alt, {}, Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, keyWindow(), Qt::Key_Alt, {}, Qt::NoModifier);
        });
        const auto active = [] {
            const QAction* action = nullptr;
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                action = menu->activeAction();
            else if (auto* main = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
                action = main->menuBar()->activeAction();
            return action ? action->text() : QString();
        };
        for (int level = 0; level < path.size(); ++level) {
            for (int step = 0; step < 40 && active() != path[level]; ++step)
                key(level == 0 ? Qt::Key_Right : Qt::Key_Down);
            if (active() != path[level])
                fail("The menu has no " + path[level] + "; it stands at " + active());
            key(level == 0 ? Qt::Key_Down : level + 1 < path.size() ? Qt::Key_Right : Qt::Key_Return);
        }
        return *this;
    }

    /// The message in front must say that; the key answers it.
    ClerksDay& answer(const QString& part, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointer<QMessageBox> box = messageInFront();
        if (!box)
            fail(QString("On %1 no message is shown; expected: %2").arg(screenId(), part));
        EXPECT_THAT(box->text().toStdString(), testing::HasSubstr(part.toStdString()));
        this->key(key, modifiers);
        // A button's access key presses it a moment later, as the eye can follow.
        clerk->run([box] {
            for (int wait = 0; wait < 40 && box && box->isVisible(); ++wait)
                QTest::qWait(25);
        });
        if (box && box->isVisible())
            fail("The message stays: " + part);
        return *this;
    }
    ClerksDay& noFurther() { return answer("是否繼續", Qt::Key_N, Qt::AltModifier); }

    QString screenId() const
    {
        const QMessageBox* box = messageInFront();
        return box ? "message " + box->text() : clerk->screenId();
    }
    QString today(int days = 0) const { return site->today().addDays(days).toString(site->dateStyle()); }

    /// Where the rows are read back, apart from the program.
    std::optional<Workstation> checks;
    WindowPrompter prompter;
    RecordingDesktop opened;
    std::optional<Site> site;
    std::optional<MainWindow> window;
    bool started = false;
    std::optional<Clerk> clerk;
};
KESTA_ON_BOTH_ENGINES(ClerksDay);

TEST_P(ClerksDay, JoinsRegistersBooksAttendsBuysUsesBorrowsReturnsAndHandsOver)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;

    // A member joins, in the member editor of the desktop's member flow.
    tabTo("會員流程").enter().tabTo("會員資料").enter();
    ASSERT_EQ(screenId(), "meb");
    alt(Qt::Key_A).tabTo("ctmname").typeIn("林小青");
    tabTo("chgmode").key(Qt::Key_1);
    key(Qt::Key_F3).noFurther();
    const QString member = db.lookUp(ctm.ctmno, ctm.ctmname == "林小青");
    ASSERT_FALSE(member.isEmpty());
    EXPECT_EQ(db.lookUp(ctm.chgmode, ctm.ctmno == member), MemberStatus::Joined);
    alt(Qt::Key_C);

    // She registers in a class, whose fees come with it and are charged.
    menu({"精靈模組2", "課程精靈模組", "報名資料管理系統"});
    ASSERT_EQ(screenId(), "classreg");
    alt(Qt::Key_A).tabTo("ctmno").typeIn(member).tabTo("sclassno").typeIn("L00003");
    tabTo("代班別資料").enter().key(Qt::Key_F3).noFurther();
    const Row registration = db.first(from(classreg).where(classreg.ctmno == member)).value();
    EXPECT_EQ(registration[classreg.sclassno], "L00003");
    EXPECT_NE(registration[classreg.samount], Decimal(0));
    EXPECT_EQ(db.lookUp(charge.tamount, charge.tradeno == registration[classreg.tradeno] && charge.ctmno == member),
              registration[classreg.samount]);
    alt(Qt::Key_C);

    // At the console she books a lesson for today and attends it.
    tabTo("櫃檯").enter();
    ASSERT_EQ(screenId(), "counter");
    typeIn(member).tabTo("boclassc").enter();
    ASSERT_EQ(screenId(), "boclassc");
    tabTo("ctmno").typeIn(member).tabTo("quickdate").typeIn(today()).tabTo("quickslot").typeIn("PM1");
    tabTo("quickteacher").typeIn("S01").tabTo("psalesno").typeIn("S01");
    tabTo("預約存檔").enter().answer("存檔成功", Qt::Key_Return);
    const Row booking = db.first(from(boclass).where(boclass.ctmno == member)).value();
    EXPECT_EQ(booking[boclass.tsecno], "PM1");
    EXPECT_EQ(booking[boclass.bodate], site->today());

    tabTo("查詢資料").enter().tabTo("bookings").downTo(member).enter();
    ASSERT_EQ(screenId(), "inclass");
    tabTo("代預約單").enter().key(Qt::Key_F3).noFurther();
    const Row attendance = db.first(from(inclass).where(inclass.ctmno == member)).value();
    EXPECT_EQ(attendance[inclass.btradeno], booking[boclass.tradeno]);
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == booking[boclass.tradeno]), attendance[inclass.tradeno]);
    alt(Qt::Key_C).tabTo("結束作業").enter();

    // She buys a ticket at the desk, pays cash, and hands it in.
    ASSERT_EQ(screenId(), "counter");
    tabTo("tsalecount").enter();
    ASSERT_EQ(screenId(), "tsalecount");
    const QString numbered =
        db.first(from(tpubitem).where(isEmpty(tpubitem.stradeno)).orderBy({tpubitem.tnum})).value()[tpubitem.tnum];
    const QString childTicket = db.lookUp(ticket.tickname, ticket.ticketno == "TK02");
    tabTo("scanned").typeIn(numbered).tabTo(childTicket).enter().tabTo("存檔").enter();
    ASSERT_EQ(screenId(), "getmoney2");
    typeIn("1000").tabTo("okbtn").enter().answer("存檔完成", Qt::Key_Return);
    const QString sale = db.lookUp(tpubitem.stradeno, tpubitem.tnum == numbered);
    EXPECT_EQ(db.lookUp(tpubitem.ctmno, tpubitem.tnum == numbered), member);
    EXPECT_EQ(db.count(from(tsale).where(tsale.tradeno == sale && !isEmpty(tsale.tradeno))), 1);
    EXPECT_EQ(db.count(from(tsitem).where(tsitem.tradeno == sale && tsitem.ticketno == "TK02")), 1);
    tabTo("結束").enter();

    tabTo("tickbackc").enter();
    ASSERT_EQ(screenId(), "tickbackc");
    tabTo("entered").typeIn(numbered).tabTo("確定").enter().answer("存檔完成", Qt::Key_Return);
    EXPECT_FALSE(db.lookUp(tpubitem.btradeno, tpubitem.tnum == numbered).isEmpty());
    tabTo("結束").enter();

    // She borrows an item at the rental board and brings it back.
    ASSERT_EQ(screenId(), "counter");
    tabTo("brcontrol").enter().tabTo("貨號:R006").enter();
    ASSERT_EQ(screenId(), "borrowadd");
    typeIn(member).tabTo("pretdate").typeIn(today(7)).tabTo("okbtn").enter();
    const Row lent = db.first(from(britem).where(britem.ctmno == member)).value();
    EXPECT_EQ(lent[britem.goodno], "R006");
    EXPECT_EQ(lent[britem.tradeqty], Decimal(1));
    tabTo("貨號:R006").enter();
    ASSERT_EQ(screenId(), "retboradd");
    tabTo("okbtn").enter();
    EXPECT_EQ(db.lookUp(britem.closemark, britem.tradeno == lent[britem.tradeno]), "Y");
    const QString giveBack = db.lookUp(retbor.tradeno, retbor.otradeno == lent[britem.tradeno]);
    EXPECT_EQ(db.lookUp(retitem.returqty, retitem.tradeno == giveBack && retitem.goodno == "R006"), Decimal(1));
    tabTo("exitbtn").enter();

    // The shift is handed over, and its report shows her ticket.
    ASSERT_EQ(screenId(), "counter");
    tabTo("shift").enter();
    ASSERT_EQ(screenId(), "class2");
    typeIn("DESK").enter().key(Qt::Key_F2);
    ASSERT_EQ(screenId(), "seekpossch");
    downTo("B").enter().tabTo("okbtn").enter();
    EXPECT_EQ(site->session().user, "DESK");
    EXPECT_EQ(site->session().shift, "B");
    tabTo("pdateclass").enter();
    ASSERT_EQ(screenId(), "pdateclass");
    CapturedOutput printed;
    printed.opensPreviews = true;
    alt(Qt::Key_V);
    EXPECT_THAT(printed.text().toStdString(), testing::HasSubstr(QString("票券 %1 林小青").arg(member).toStdString()));
    ASSERT_EQ(describe(QApplication::activeModalWidget()), "QDialog preview ''");
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    alt(Qt::Key_H).tabTo("quit").enter();
    EXPECT_EQ(screenId(), "fmenu");
}

} // namespace
} // namespace kesta
