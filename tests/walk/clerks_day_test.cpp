// A clerk's day by keys alone, in the real main window with every module's screens, on a sample club. The keys come
// through the window system, which gives them to the open menu, the message in front or the active window, and runs
// the shortcuts on the way, as at a desk; what the clerk sees is only read.

#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "framework/controls/grid.h"
#include "framework/controls/input.h"
#include "framework/controls/theme.h"
#include "framework/controls/window_prompter.h"
#include "frontdesk/rules/console.h"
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

    /// Tab alone, until the control of that name or text, or whose text begins with that line or with that caption
    /// before its access key, has the focus.
    ClerksDay& tabTo(const QString& name, int mostTabs = 80)
    {
        QStringList passed;
        const auto there = [&] {
            const QWidget* widget = QApplication::focusWidget();
            const QString text = widget ? widget->property("text").toString() : QString();
            return widget && (widget->objectName() == name || text == name || text.startsWith(name + '\n') ||
                              text.startsWith(name + '('));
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
    /// The earliest line that is due and unpaid.
    Row firstUnpaidLine() const
    {
        return checks->db
            .first(from(chargei)
                       .where(chargei.clsmark == 0 && chargei.exdate <= site->today())
                       .orderBy({chargei.exdate, chargei.ctmno}))
            .value();
    }
    /// On the payment screen, a new slip for the line's member with the lines due by its date brought in; the caret
    /// comes back to the cash box.
    void startPaymentFor(const Row& unpaid)
    {
        alt(Qt::Key_A).enter().typeIn(unpaid[chargei.ctmno]);
        alt(Qt::Key_G).typeIn(unpaid.value(chargei.exdate).toDate().toString(site->dateStyle()));
        enter().enter().enter().enter();
    }
    /// Opens the desk's ticket sale; the first ticket that is not sold.
    QString openDeskSale()
    {
        const Database& db = checks->db;
        const QString numbered =
            db.first(from(tpubitem).where(isEmpty(tpubitem.stradeno)).orderBy({tpubitem.tnum})).value()[tpubitem.tnum];
        tabTo("櫃檯").enter().tabTo("tsalecount").enter();
        return numbered;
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
    tabTo("代班別資料").enter();
    // Its sundry fee is charged twice, a month apart, in the instalment editor that the fee's button opens.
    key(Qt::Key_Tab, Qt::ControlModifier).tabTo("amount_cell").key(Qt::Key_Right).key(Qt::Key_Space);
    ASSERT_EQ(screenId(), "critemo2");
    alt(Qt::Key_G);
    ASSERT_EQ(screenId(), "critemo2pay");
    tabTo("fromdate").typeIn(today()).tabTo("method").key(Qt::Key_2).tabTo("periods").type("2").tabTo("okbtn").enter();
    ASSERT_EQ(screenId(), "critemo2");
    key(Qt::Key_F3);
    ASSERT_EQ(screenId(), "classreg");
    key(Qt::Key_F3).noFurther();
    const Row registration = db.first(from(classreg).where(classreg.ctmno == member)).value();
    QStringList instalments;
    for (const Row& instalment :
         db.rows(from(critemo2).where(critemo2.regidno == registration[classreg.regidno]).orderBy({critemo2.pkno})))
        instalments << instalment.value(critemo2.exdate).toString() + " " + instalment[critemo2.amount].toString();
    EXPECT_THAT(instalments, testing::ElementsAre(Value(site->today()).toString() + " 300",
                                                  Value(site->today().addMonths(1)).toString() + " 300"));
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
    tabTo("scanned").typeIn(numbered).tabTo(childTicket).enter().key(Qt::Key_F3);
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

    // She borrows an item at the rental board, one that the sample lends to nobody, and brings it back.
    ASSERT_EQ(screenId(), "counter");
    tabTo("brcontrol").enter().tabTo("貨號:R050").enter();
    ASSERT_EQ(screenId(), "borrowadd");
    typeIn(member).tabTo("pretdate").typeIn(today(7)).tabTo("okbtn").enter();
    const Row lent = db.first(from(britem).where(britem.ctmno == member)).value();
    EXPECT_EQ(lent[britem.goodno], "R050");
    EXPECT_EQ(lent[britem.tradeqty], Decimal(1));
    tabTo("貨號:R050").enter();
    ASSERT_EQ(screenId(), "retboradd");
    tabTo("okbtn").enter();
    EXPECT_EQ(db.lookUp(britem.closemark, britem.tradeno == lent[britem.tradeno]), "Y");
    const QString giveBack = db.lookUp(retbor.tradeno, retbor.otradeno == lent[britem.tradeno]);
    EXPECT_EQ(db.lookUp(retitem.returqty, retitem.tradeno == giveBack && retitem.goodno == "R050"), Decimal(1));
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

/// The front desk's work by letters: every button that opens a screen, those for the member on show on that member,
/// the balance after a window that charged or paid, and a code that finds nobody after one that found a member.
class FrontDeskByKeys : public ClerksDay {
public:
    /// What a screen opened from the desk shows of the member on show: nothing of it, the member's record, or a new
    /// record for the member.
    enum class ForMember { No, Shown, New };
    /// The letter opens the screen, and the clerk leaves it again: by the button of that name where there is one,
    /// else a dialog by Escape and an editor by undoing and its close letter.
    struct Opening {
        Qt::Key letter;
        QString id;
        QString exit = {};
        ForMember member = ForMember::No;
    };
    FrontDeskByKeys& opensAndLeaves(const Opening& opening)
    {
        const QString from = screenId();
        alt(opening.letter);
        if (screenId() != opening.id)
            fail(QString("Alt+%1 on %2 opens %3").arg(QChar(opening.letter), from, screenId()));
        if (opening.member != ForMember::No) {
            EXPECT_EQ(textOn(opening.id, "ctmno"), onShow)
                << opening.id.toStdString() << " opens on the member on show";
            EXPECT_EQ(clerk->screen().isNew(), opening.member == ForMember::New) << opening.id.toStdString();
        }
        if (!opening.exit.isEmpty())
            tabTo(opening.exit).enter();
        if (screenId() == opening.id)
            key(Qt::Key_Escape);
        if (screenId() == opening.id && clerk->screen().isEditing())
            key(Qt::Key_F4);
        if (screenId() == opening.id)
            alt(Qt::Key_C);
        if (screenId() != from)
            fail(QString("%1 does not let the clerk go back to %2").arg(opening.id, from));
        EXPECT_EQ(stalePixels(), 0) << from.toStdString() << " once " << opening.id.toStdString() << " has closed";
        return *this;
    }

    /// Sets the pointer down on the desktop, off the screens over it, where a clerk who works by keys leaves it.
    void pointerAway()
    {
        clerk->run([this] { QCursor::setPos(window->mapToGlobal(QPoint(4, window->height() - 4))); });
    }
    /// The pixels of the screen in front that the display shows otherwise than the screen painted anew, but for the
    /// box with the caret, which blinks.
    int stalePixels()
    {
        int stale = 0;
        clerk->run([this, &stale] {
            QTest::qWait(50);
            Screen& shown = clerk->screen();
            const QPoint at = shown.mapTo(&*window, QPoint());
            const QImage seen = window->screen()
                                    ->grabWindow(window->winId(), at.x(), at.y(), shown.width(), shown.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            const QImage fresh = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QWidget* caret = QApplication::focusWidget();
            const QRect blinking =
                caret && shown.isAncestorOf(caret) ? QRect(caret->mapTo(&shown, QPoint()), caret->size()) : QRect();
            for (int y = 0; y < fresh.height(); ++y)
                for (int x = 0; x < fresh.width(); ++x)
                    stale += !blinking.contains(x, y) && seen.pixel(x, y) != fresh.pixel(x, y);
        });
        return stale;
    }

    /// What a control of the open screen with that id shows, though a window may stand over it.
    QWidget& shownOn(const QString& id, const QString& control) const
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (QWidget* shown = widget->objectName() == id && dynamic_cast<Screen*>(widget)
                                     ? widget->findChild<QWidget*>(control)
                                     : nullptr)
                return *shown;
        }
        fail(QString("No open %1 shows %2").arg(id, control));
    }
    QString textOn(const QString& id, const QString& control) const
    {
        return shownOn(id, control).property("text").toString();
    }
    QString band() const { return textOn("bchkinout", "kindband"); }
    /// The member that the desk shows, for whom its letters open the screens.
    QString onShow;
    bool bandIsRed() const { return shownOn("bchkinout", "kindband").styleSheet().contains(colour::warning.name()); }

    /// A joined member whose card is valid today, and one whose card has run out.
    QString member(bool expired) const
    {
        const Condition valid = expired ? !isEmpty(ctm.atvdate) && ctm.atvdate < site->today()
                                        : isEmpty(ctm.atvdate) || ctm.atvdate >= site->today();
        return checks->db.first(from(ctm).where(ctm.chgmode == MemberStatus::Joined && valid).orderBy({ctm.ctmno}))
            .value()[ctm.ctmno];
    }
    /// The character that the most members' names hold.
    QString sharedInNames() const
    {
        std::map<QChar, int> holders;
        for (const Row& member : checks->db.rows(from(ctm).select({ctm.ctmname}))) {
            const QString name = member[ctm.ctmname];
            for (const QChar character : QSet<QChar>(name.begin(), name.end()))
                ++holders[character];
        }
        const auto most = std::ranges::max_element(holders, {}, [](const auto& held) { return held.second; });
        return most == holders.end() ? QString() : QString(most->first);
    }
    QString visitMessage(const QString& code) const
    {
        const bool inside =
            checks->db.count(from(mindata).where(mindata.ctmno == code && mindata.tradedate == site->today() &&
                                                 isEmpty(mindata.mltime))) > 0;
        return inside ? "離場成功" : "入場成功";
    }
};
KESTA_ON_BOTH_ENGINES(FrontDeskByKeys);

TEST_P(FrontDeskByKeys, AtTheEntryDeskTheLettersOpenTheMembersScreensAndAWrongCodeLeavesNobodyOnShow)
{
    ASSERT_TRUE(started);
    pointerAway();
    Database& db = checks->db;
    const QString member = this->member(false);
    const QString expired = this->member(true);
    tabTo("櫃檯").enter();
    ASSERT_EQ(screenId(), "counter");
    alt(Qt::Key_E);
    ASSERT_EQ(screenId(), "bchkinout");
    const QString said = visitMessage(member);
    typeIn(member);
    EXPECT_THAT(band().toStdString(), testing::HasSubstr(said.toStdString()));
    EXPECT_FALSE(bandIsRed());
    EXPECT_EQ(clerk->text("會員代號"), member);
    EXPECT_EQ(db.count(from(mindata).where(mindata.ctmno == member && mindata.tradedate == site->today())) > 0, true);
    EXPECT_EQ(stalePixels(), 0) << "the desk once the member is let in or out";
    onShow = member;
    for (const Opening& opening : std::initializer_list<Opening>{{Qt::Key_M, "meb", {}, ForMember::Shown},
                                                                 {Qt::Key_C, "charge", {}, ForMember::New},
                                                                 {Qt::Key_P, "paycharge2", {}, ForMember::New},
                                                                 {Qt::Key_B, "brcontrol", "exitbtn"},
                                                                 {Qt::Key_T, "wkmsg"},
                                                                 {Qt::Key_N, "mebmsg", {}, ForMember::New},
                                                                 {Qt::Key_K, "msgclose"}})
        opensAndLeaves(opening);
    EXPECT_EQ(clerk->focused(), "typed") << "the scanner's next Enter goes to the code box";

    // A code of nobody's: the card-not-found window over nobody on show, and nothing for the member before.
    typeIn("NOBODY9");
    ASSERT_EQ(screenId(), "nocrdmsg");
    EXPECT_EQ(textOn("bchkinout", "ctmno"), "");
    EXPECT_EQ(band(), "無此會員資料");
    enter();
    ASSERT_EQ(screenId(), "bchkinout");
    EXPECT_EQ(clerk->text("會員代號"), "");
    EXPECT_EQ(band(), "無此會員資料");
    EXPECT_TRUE(bandIsRed());
    alt(Qt::Key_C).answer("請先輸入會員代號", Qt::Key_Return);
    EXPECT_EQ(screenId(), "bchkinout");

    // Where the site offers to add the member, declining leaves nobody on show as well.
    typeIn(member);
    EXPECT_EQ(clerk->text("會員代號"), member);
    EXPECT_EQ(stalePixels(), 0) << "the desk once the member is let out or in again";
    site->settings().set(setting::addUnknownMember, true);
    typeIn("NOBODY9").answer("無此會員資料,是否即時新增?", Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clerk->text("會員代號"), "");
    EXPECT_EQ(band(), "無此會員資料");

    // A member whose card has run out is turned away in red, not in the colour of one let in.
    const Query visits = from(mindata).where(mindata.ctmno == expired);
    const qint64 visited = db.count(visits);
    typeIn(expired);
    EXPECT_EQ(textOn("bchkinout", "ctmno"), expired) << "the refusal stands over the member it concerns";
    EXPECT_THAT(band().toStdString(), testing::HasSubstr("已超過有效日"));
    EXPECT_TRUE(bandIsRed());
    answer("已超過有效日", Qt::Key_Return);
    EXPECT_EQ(db.count(visits), visited);
    alt(Qt::Key_Q);
    EXPECT_EQ(screenId(), "counter");
}

// Opened from the desktop, the entry desk shows whole as each window over it closes, the pointer resting off it.
TEST_P(FrontDeskByKeys, TheEntryDeskOpenedFromTheDesktopShowsWholeAsAWindowOverItCloses)
{
    ASSERT_TRUE(started);
    pointerAway();
    tabTo("到場流程").enter().tabTo("入場出場管理").enter();
    ASSERT_EQ(screenId(), "bchkinout");
    onShow = member(false);
    typeIn(onShow);
    ASSERT_EQ(clerk->text("會員代號"), onShow);
    opensAndLeaves({Qt::Key_T, "wkmsg"}).opensAndLeaves({Qt::Key_M, "meb", {}, ForMember::Shown});
    alt(Qt::Key_Q);
    EXPECT_EQ(screenId(), "fmenu");
}

// At the desk's ticket sale, the message of a refused scan closes over the desk, which shows whole, its scan box
// emptied with the caret in it, the pointer resting off it; its panel for a line shows the line as it opens, and the
// desk shows whole again as it closes.
TEST_P(FrontDeskByKeys, TheDeskSaleShowsWholeAsARefusedScansMessageAndItsLinesPanelClose)
{
    ASSERT_TRUE(started);
    pointerAway();
    const QString numbered = openDeskSale();
    ASSERT_EQ(screenId(), "tsalecount");
    tabTo("scanned").type("NOSUCH1").enter().answer("查無此號碼", Qt::Key_Return);
    EXPECT_EQ(clerk->focused(), "scanned");
    EXPECT_EQ(textOn("tsalecount", "scanned"), "");
    EXPECT_EQ(stalePixels(), 0);

    typeIn(numbered);
    alt(Qt::Key_E);
    EXPECT_EQ(textOn("tsalecount", "票卷號碼"), numbered);
    alt(Qt::Key_O);
    EXPECT_EQ(stalePixels(), 0);
}

TEST_P(FrontDeskByKeys, AtTheConsoleTheLettersWorkAndAWrongCodeLeavesNobodyOnShow)
{
    ASSERT_TRUE(started);
    pointerAway();
    const QString member = this->member(false);
    tabTo("櫃檯").enter();
    ASSERT_EQ(screenId(), "counter");
    typeIn(member);
    EXPECT_EQ(clerk->text("目前會員代號"), member);
    onShow = member;
    for (const Opening& opening : std::initializer_list<Opening>{{Qt::Key_M, "meb", {}, ForMember::Shown},
                                                                 {Qt::Key_N, "mebmsg", {}, ForMember::New},
                                                                 {Qt::Key_V, "ctmrec"},
                                                                 {Qt::Key_C, "charge", {}, ForMember::New},
                                                                 {Qt::Key_R, "classreg"},
                                                                 {Qt::Key_U, "unpaylist"},
                                                                 {Qt::Key_P, "paycharge2", {}, ForMember::New},
                                                                 {Qt::Key_F, "chargeb", {}, ForMember::New},
                                                                 {Qt::Key_T, "tsalecount", "結束"},
                                                                 {Qt::Key_L, "paychailist"},
                                                                 {Qt::Key_I, "paytax"},
                                                                 {Qt::Key_D, "pdateclass"},
                                                                 {Qt::Key_G, "goodsm"},
                                                                 {Qt::Key_E, "bchkinout"},
                                                                 {Qt::Key_K, "schjob"},
                                                                 {Qt::Key_W, "tickbackc", "結束"},
                                                                 {Qt::Key_B, "brcontrol", "exitbtn"},
                                                                 {Qt::Key_A, "ccall"},
                                                                 {Qt::Key_Y, "boclassc", "結束作業"}})
        opensAndLeaves(opening);

    // A slip charged in the window that the letter opened is owed on the console once the window closes.
    const Decimal owed = getunpaid(checks->db, member);
    const int decimals = site->settings()[setting::cashDecimals];
    const QString item = checks->db.first(from(costi).orderBy({costi.itemno})).value()[costi.itemno];
    alt(Qt::Key_C).tabTo("itemno_cell").type(item).tabTo("amount_cell").type("1000").tabTo("exdate_cell").type(today());
    key(Qt::Key_F3).noFurther();
    alt(Qt::Key_C);
    ASSERT_EQ(screenId(), "counter");
    ASSERT_EQ(getunpaid(checks->db, member), owed + 1000);
    EXPECT_EQ(clerk->text("未繳金額"), (owed + 1000).toGrouped(decimals));
    // And what is paid in the payment window that the letter opened is owed no more.
    alt(Qt::Key_P).alt(Qt::Key_G).tabTo("okbtn").enter();
    tabTo("cashpay").type("1000").alt(Qt::Key_F).key(Qt::Key_F3).noFurther();
    alt(Qt::Key_C);
    ASSERT_EQ(screenId(), "counter");
    ASSERT_EQ(getunpaid(checks->db, member), owed);
    EXPECT_EQ(clerk->text("未繳金額"), owed.toGrouped(decimals));

    // A part of a name that several members have brings up the chooser; the member taken from it is on show as the
    // chooser goes, and the console is whole and current where it stood.
    const QString shared = sharedInNames();
    alt(Qt::Key_2).typeIn(shared);
    ASSERT_EQ(screenId(), "lookctmc");
    key(Qt::Key_Return);
    ASSERT_EQ(screenId(), "counter");
    EXPECT_TRUE(clerk->text("名　　稱").contains(shared));
    EXPECT_EQ(stalePixels(), 0) << "the console once the chooser has gone";

    // A lookup, an entry and a class check-in of a code that finds nobody leave nobody on show, already behind the
    // message, and no button acts on the member before.
    typeIn("NOBODY9");
    EXPECT_EQ(textOn("counter", "ctmno"), "");
    answer("查無資料", Qt::Key_Return);
    EXPECT_EQ(clerk->text("未繳金額"), "0");
    alt(Qt::Key_U).answer("會員代號不可為空白", Qt::Key_Return);
    const QString said = visitMessage(member);
    alt(Qt::Key_8).typeIn(member);
    EXPECT_EQ(textOn("counter", "ctmno"), member) << "the member let in stands behind the message";
    answer(said, Qt::Key_Return);
    typeIn("NOBODY9");
    ASSERT_EQ(screenId(), "nocrdmsg");
    EXPECT_EQ(textOn("counter", "ctmno"), "");
    enter();
    alt(Qt::Key_1).typeIn(member);
    EXPECT_EQ(clerk->text("目前會員代號"), member);
    alt(Qt::Key_7).answer("是否做上課報到的動作", Qt::Key_N, Qt::AltModifier);
    typeIn("NOBODY9").answer("查無資料", Qt::Key_Return);
    EXPECT_EQ(clerk->text("目前會員代號"), "");
    alt(Qt::Key_Q);
    EXPECT_EQ(screenId(), "fmenu");

    // Without the rental board, the letter begins a rental slip for the member.
    site->settings().set(setting::rentalDeskModule, false);
    tabTo("櫃檯").enter().typeIn(member);
    opensAndLeaves({Qt::Key_B, "borrow", {}, ForMember::New});
    alt(Qt::Key_Q);
    EXPECT_EQ(screenId(), "fmenu");
}

TEST_P(FrontDeskByKeys, AtTheCollectionConsoleAPaymentShowsTheNewBalanceBehindItsMessage)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const QString payer = db.first(from(chargei).where(chargei.clsmark != 1 && chargei.amount > chargei.payamo &&
                                                       !isEmpty(chargei.ctmno)))
                              .value()[chargei.ctmno];
    const Row first = db.first(chargei2_tv.query(payer)).value();
    const Decimal paid = Decimal(first[chargei.amount]) - Decimal(first[chargei.payamo]);
    const Decimal before = getunpaid(db, payer);
    const int decimals = site->settings()[setting::cashDecimals];
    site->settings().set(setting::standardConsole, false);
    tabTo("櫃檯").enter();
    ASSERT_EQ(screenId(), "counter2");
    typeIn(payer);
    EXPECT_EQ(textOn("counter2", "unpaid"), before.toGrouped(decimals));
    onShow = payer;
    for (const Opening& opening : std::initializer_list<Opening>{{Qt::Key_M, "meb", {}, ForMember::Shown},
                                                                 {Qt::Key_C, "charge", {}, ForMember::New}})
        opensAndLeaves(opening);
    alt(Qt::Key_P).tabTo("chmk_cell").key(Qt::Key_Space);
    EXPECT_EQ(clerk->text("現　　金"), paid.toGrouped(decimals));
    alt(Qt::Key_K);
    EXPECT_EQ(getunpaid(db, payer), before - paid);
    EXPECT_EQ(textOn("counter2", "unpaid"), (before - paid).toGrouped(decimals));
    answer("繳費作業完成", Qt::Key_Return);
    EXPECT_EQ(clerk->text("未繳金額"), (before - paid).toGrouped(decimals));
    EXPECT_EQ(clerk->text("現　　金"), "0");

    // A code of nobody's after the payer's: no payer on show, and the roll call has no member to open for.
    alt(Qt::Key_1).typeIn("NOBODY9").answer("查無資料", Qt::Key_Return);
    EXPECT_EQ(clerk->text("目前會員代號"), "");
    alt(Qt::Key_A).answer("未指定會員", Qt::Key_Return);
    alt(Qt::Key_Q);
    EXPECT_EQ(screenId(), "fmenu");
}

// What is typed into the cash box after the unpaid lines are brought in is what is stored, however the caret came
// to the box: back from the lines' dialog, by Tab, by Enter, or sent there by the slip's barcode. A phrase picked into
// the batch box then is added to what was typed there, and typing goes on after it.
TEST_P(ClerksDay, PaysWhatIsTypedAfterBringingInUnpaidLines)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const Row unpaid = firstUnpaidLine();
    const QString member = unpaid[chargei.ctmno];
    const std::vector<std::pair<QString, std::function<void()>>> arrivals{
        {"back from the dialog", [] {}},
        {"by Tab", [this] { key(Qt::Key_Backtab).key(Qt::Key_Tab); }},
        {"by Enter", [this] { key(Qt::Key_Backtab).key(Qt::Key_Backtab).enter(); }},
        {"sent by the barcode", [&] { alt(Qt::Key_B).typeIn(unpaid[chargei.tradeno]); }},
    };
    menu({"收費管理", "繳費資料建立系統"});
    ASSERT_EQ(screenId(), "paycharge2");
    for (const auto& [way, arrive] : arrivals) {
        SCOPED_TRACE(way.toStdString());
        startPaymentFor(unpaid);
        arrive();
        const auto* cash = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(describe(cash).section(' ', 1, 1), "cashpay");
        type("500");
        EXPECT_EQ(cash->text(), "500");
        tabTo("batchno").type("A").key(Qt::Key_F2).downTo("續約優惠").enter().type("3");
        const auto* batch = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(describe(batch).section(' ', 1, 1), "batchno");
        EXPECT_EQ(batch->text(), "A續約優惠3");
        key(Qt::Key_F3).answer("沖帳總計不等於應收總計", Qt::Key_Y, Qt::AltModifier).noFurther();
        const Row stored =
            db.first(from(paycharge).where(paycharge.ctmno == member).orderBy({descending(paycharge.cashino)})).value();
        EXPECT_EQ(stored[paycharge.cashpay], Decimal(500));
        EXPECT_EQ(stored[paycharge.batchno], "A續約優惠3");
    }
}

// After the question of unequal totals is answered 否 and its message closed, the caret is back in the line's amount
// with all of it selected, so that what is typed next replaces it; the slip saved at last takes what was typed last.
TEST_P(ClerksDay, TypingAfterTheQuestionOfUnequalTotalsReplacesTheAmount)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const Row unpaid = firstUnpaidLine();
    const QString member = unpaid[chargei.ctmno];
    menu({"收費管理", "繳費資料建立系統"});
    ASSERT_EQ(screenId(), "paycharge2");
    startPaymentFor(unpaid);
    type("200").tabTo("tpay_cell").type("100");
    for (int run = 0; run < 20; ++run) {
        key(Qt::Key_F3).answer("沖帳總計不等於應收總計", Qt::Key_N, Qt::AltModifier);
        answer("放棄存檔", Qt::Key_Return);
        const auto* amount = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(describe(amount).section(' ', 1, 1), "tpay_cell") << run;
        type(run % 2 == 0 ? "150" : "100");
        EXPECT_EQ(amount->text(), run % 2 == 0 ? "150" : "100") << run;
    }
    key(Qt::Key_F3).answer("沖帳總計不等於應收總計", Qt::Key_N, Qt::AltModifier);
    answer("放棄存檔", Qt::Key_Return).type("200").key(Qt::Key_F3).noFurther();
    const Row stored =
        db.first(from(paycharge).where(paycharge.ctmno == member).orderBy({descending(paycharge.cashino)})).value();
    EXPECT_EQ(db.lookUp(paychai.tpay, paychai.cashino == stored[paycharge.cashino]), Decimal(200));
}

// At the desk's ticket sale a click on a line's quantity, which takes no typing, brings the caret to the line's ticket
// number with all of it selected; after a number that is not on file is refused, what is typed next is the number's.
TEST_P(ClerksDay, AClickOnTheQuantityOfASaleLineTypesIntoItsTicketNumber)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const QString numbered = openDeskSale();
    ASSERT_EQ(screenId(), "tsalecount");
    tabTo("scanned").typeIn(numbered);
    auto* lines = clerk->screen().findChild<QTableView*>("tsitem_tv");
    ASSERT_EQ(lines->model()->rowCount(), 1);
    const auto columnOf = [lines](const QString& caption) {
        for (int column = 0; column < lines->model()->columnCount(); ++column) {
            if (lines->model()->headerData(column, Qt::Horizontal).toString() == caption)
                return column;
        }
        return -1;
    };
    const QModelIndex quantity = lines->model()->index(0, columnOf("數量"));
    const QModelIndex number = lines->model()->index(0, columnOf("票卷號碼"));
    for (int run = 0; run < 20; ++run) {
        clerk->run(
            [&] { QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(quantity).center()); });
        const auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(describe(box).section(' ', 1, 1), "tnum_cell") << run;
        EXPECT_EQ(box->selectedText(), numbered) << run;
        type("3").enter().answer("此資料不在檔內", Qt::Key_Return);
        type(numbered).enter();
        EXPECT_EQ(number.data().toString(), numbered) << run;
    }
    key(Qt::Key_F3);
    ASSERT_EQ(screenId(), "getmoney2");
    typeIn("1000").tabTo("okbtn").enter().answer("存檔完成", Qt::Key_Return);
    EXPECT_NE(db.lookUp(tpubitem.stradeno, tpubitem.tnum == numbered), "");
}

/// The cell's input that the caret stands in, if the cell is the grid's and takes typing.
const Input* cellThatTakesTyping(const Screen& screen, const Grid& grid)
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !grid.view().isAncestorOf(focus))
        return nullptr;
    for (const auto& control : screen.controls()) {
        if (const auto* input = dynamic_cast<const Input*>(control.get()); input && &input->widget() == focus)
            return input->isCell() && input->isEditable() ? input : nullptr;
    }
    return nullptr;
}

/// What each of the grid's lines holds, as text.
QList<QStringList> linesOf(const Grid& grid)
{
    QList<QStringList> lines;
    for (int line = 0; line < grid.rows().size(); ++line) {
        QStringList values;
        for (int column = 0; column < int(grid.rows()[line].columns().size()); ++column)
            values << grid.rows()[line].value(column).toString();
        lines << values;
    }
    return lines;
}

// Every registered screen, a record editor once 新增 is pressed: each grid in view that has a line to type into is
// entered from the line it stands on first, by Tab from the control before it, by Tab again after the caret left it in
// the middle of a cell by Shift+Tab or by a click on the box before it, and by Enter from the box before it. A key
// typed at once after the one that enters goes into the cell that shows the caret, over the line the grid stands on,
// and into no other line.
TEST_P(ClerksDay, EveryGridIsEnteredByKeysOnACellThatTakesWhatIsTypedAtOnce)
{
    ASSERT_TRUE(started);
    Workspace& workspace = window->workspace();
    const auto closeMessages = [this] {
        for (int open = 0; messageInFront() && open < 10; ++open)
            key(Qt::Key_Return);
    };
    // A cell left by Shift+Tab may refuse what was typed into it: the refusal is closed and the cell given up.
    const auto shiftTabUntil = [&](const std::function<bool()>& there) {
        for (int tab = 0; tab < 120 && !there(); ++tab) {
            const bool refused = messageInFront();
            closeMessages();
            key(refused ? Qt::Key_Escape : Qt::Key_Backtab);
        }
        return there();
    };
    QStringList faults;
    int walked = 0;
    for (const QString& id : workspace.registry().ids()) {
        Screen* const ground = workspace.current();
        clerk->run([&] { workspace.open(id); });
        closeMessages();
        Screen* screen = workspace.current();
        if (screen && screen != ground && screen->id() == id) {
            // A record editor's lines take typing once it adds a record, a code list's once it is edited.
            for (const char* name : {"newbtn", "editbtn"}) {
                auto* button = screen->findChild<QAbstractButton*>(name);
                if (button && button->isEnabled() && button->isVisible() && !screen->isEditing())
                    clerk->run([button] { button->click(); });
            }
            closeMessages();
            // The grids of each page, which is turned to first.
            auto* pages = screen->findChild<QTabWidget*>();
            std::vector<std::pair<int, Grid*>> grids;
            for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                if (pages && pages->isTabVisible(page))
                    clerk->run([pages, page] { pages->setCurrentIndex(page); });
                for (const auto& control : screen->controls()) {
                    auto* grid = dynamic_cast<Grid*>(control.get());
                    if (grid && grid->view().isVisible() &&
                        std::ranges::count(grids, grid, &std::pair<int, Grid*>::second) == 0)
                        grids.emplace_back(page, grid);
                }
            }
            for (const auto& [page, grid] : grids) {
                if (pages && workspace.current() == screen)
                    clerk->run([pages, page] { pages->setCurrentIndex(page); });
                if (workspace.current() != screen || !grid->isEditable() || !grid->view().isVisible())
                    continue;
                // A grid has a line to type into if the caret finds one there, or below the line it stands on.
                clerk->run([grid] { grid->view().setFocus(Qt::OtherFocusReason); });
                closeMessages();
                for (int down = 0; !cellThatTakesTyping(*screen, *grid) && down < grid->rowCount(); ++down)
                    key(Qt::Key_Down);
                if (!cellThatTakesTyping(*screen, *grid))
                    continue;
                const QString name = id + ' ' + grid->view().objectName();
                const auto outside = [grid] {
                    const QWidget* focus = QApplication::focusWidget();
                    return focus && !messageInFront() && focus != grid->view().window() &&
                           !grid->view().isAncestorOf(focus) && focus != &grid->view();
                };
                if (!shiftTabUntil(outside)) {
                    faults << name + ": Shift+Tab never leaves it";
                    continue;
                }
                // The grid stands on its first line, as when its record came.
                clerk->run([grid] { grid->rewind(); });
                QWidget* const before = QApplication::focusWidget();
                const auto entersAndTakes = [&](const QString& way, Qt::Key entering, const QString& typed) {
                    const QList<QStringList> held = linesOf(*grid);
                    clerk->run([&] {
                        QWindow* target = keyWindow();
                        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                            QCoreApplication::postEvent(target, new QKeyEvent(type, entering, {}));
                        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                            QCoreApplication::postEvent(target,
                                                        new QKeyEvent(type, typed.front().unicode(), {}, typed));
                    });
                    const Input* cell = cellThatTakesTyping(*screen, *grid);
                    if (!cell) {
                        const QString shown = messageInFront() ? " after " + messageInFront()->text() : QString();
                        closeMessages();
                        faults << name + ": " + way + " comes to " + describe(QApplication::focusWidget()) + shown;
                        return false;
                    }
                    // The line stood on is the view's current one; the cell's column is the input's.
                    const int line = grid->view().currentIndex().row();
                    const Column& column = *cell->field()->column;
                    const Fields& fields = grid->fields();
                    const auto shown =
                        std::ranges::find(fields, &column, [](const Field& field) { return field->column.get(); });
                    const QRect place =
                        grid->view().visualRect(grid->view().model()->index(line, int(shown - fields.begin())));
                    if (!cell->widget().isVisible() || !cell->widget().geometry().intersects(place))
                        faults << QString("%1: %2 shows the caret away from line %3").arg(name, way).arg(line + 1);
                    const auto* box = qobject_cast<const QLineEdit*>(&cell->widget());
                    if (box && !box->text().contains(typed))
                        faults << QString("%1: %2 and %3 shows '%4'").arg(name, way, typed, box->text());
                    const QList<QStringList> now = linesOf(*grid);
                    for (int other = 0; other < std::min(now.size(), held.size()); ++other) {
                        if (other != line && now[other] != held[other])
                            faults << QString("%1: %2 and %3 changes line %4, not %5")
                                          .arg(name, way, typed)
                                          .arg(other + 1)
                                          .arg(line + 1);
                    }
                    // A date stands in its line once it is whole.
                    const Row& stood = grid->rows()[line];
                    const QString stored = stood.value(column).toString();
                    if (box && box->text() == typed && column.type() != ColumnType::Date && stored != typed &&
                        stored == held.value(line).value(stood.shape()->indexOf(column))) {
                        faults
                            << QString("%1: %2 and %3 stores nothing in line %4").arg(name, way, typed).arg(line + 1);
                    }
                    return true;
                };
                if (!entersAndTakes("Tab", Qt::Key_Tab, "7"))
                    continue;
                // Out in the middle of the cell, and back.
                if (!shiftTabUntil(outside)) {
                    faults << name + ": Shift+Tab never leaves it after typing";
                    continue;
                }
                if (!entersAndTakes("Tab after Shift+Tab", Qt::Key_Tab, "8"))
                    continue;
                if (qobject_cast<QLineEdit*>(before) && before->isVisible() && before->isEnabled()) {
                    clerk->run([before] { QTest::mouseClick(before, Qt::LeftButton, {}, before->rect().center()); });
                    const bool refused = messageInFront();
                    closeMessages();
                    if (refused)
                        shiftTabUntil(outside);
                    if (QApplication::focusWidget() == before &&
                        !entersAndTakes("Tab after a click on " + before->objectName(), Qt::Key_Tab, "9"))
                        continue;
                }
                // Enter passes buttons and page tabs by, so it is pressed in the box or tick before them; in a remark
                // it starts a new line.
                const auto inBox = [&] {
                    const QWidget* focus = QApplication::focusWidget();
                    return outside() && !qobject_cast<const QPushButton*>(focus) &&
                           !qobject_cast<const QToolButton*>(focus) && !qobject_cast<const QTabBar*>(focus);
                };
                if (!shiftTabUntil(inBox) || qobject_cast<const QPlainTextEdit*>(QApplication::focusWidget()))
                    continue;
                if (entersAndTakes("Enter", Qt::Key_Return, "6"))
                    ++walked;
                shiftTabUntil(outside);
            }
        }
        for (int open = 0; workspace.current() && workspace.current() != ground && open < 5; ++open) {
            clerk->run([&workspace] { workspace.current()->quit(); });
            closeMessages();
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_GT(walked, 20);
}

/// From the console, its button of that name opens the screen of that id, and Escape brings the console back.
void closesOnEscape(ClerksDay& day, const QString& id)
{
    day.tabTo(id).enter();
    ASSERT_EQ(day.screenId(), id);
    day.key(Qt::Key_Escape);
    EXPECT_EQ(day.screenId(), "counter");
}

// At the desk's ticket sale each button answers its letter, F3 saves and Escape closes it.
TEST_P(ClerksDay, TheDeskSaleAnswersItsLettersAndSavesByF3)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const QString numbered = openDeskSale();
    ASSERT_EQ(screenId(), "tsalecount");
    const auto lines = [this] { return clerk->screen().findChild<QTableView*>("tsitem_tv")->model()->rowCount(); };
    const auto shown = [this](const char* name) { return clerk->screen().findChild<QWidget*>(name)->isVisible(); };

    tabTo("scanned").typeIn(numbered);
    ASSERT_EQ(lines(), 1);
    alt(Qt::Key_E);
    EXPECT_TRUE(shown("修改確定"));
    alt(Qt::Key_O);
    EXPECT_FALSE(shown("修改確定"));
    alt(Qt::Key_D);
    EXPECT_EQ(lines(), 0);
    tabTo("scanned").typeIn(numbered).alt(Qt::Key_U);
    EXPECT_EQ(lines(), 0);
    alt(Qt::Key_B);
    EXPECT_EQ(screenId(), "tsaleadd2");
    key(Qt::Key_Escape);
    alt(Qt::Key_M);
    EXPECT_EQ(screenId(), "meb");
    alt(Qt::Key_C);

    ASSERT_EQ(screenId(), "tsalecount");
    tabTo("scanned").typeIn(numbered).key(Qt::Key_F3);
    ASSERT_EQ(screenId(), "getmoney2");
    typeIn("1000").tabTo("okbtn").enter().answer("存檔完成", Qt::Key_Return);
    const QString sale = db.lookUp(tpubitem.stradeno, tpubitem.tnum == numbered);
    EXPECT_EQ(db.count(from(tsale).where(tsale.tradeno == sale && !isEmpty(tsale.tradeno))), 1);
    key(Qt::Key_Escape);
    ASSERT_EQ(screenId(), "counter");
    // So does the desk's collection of tickets.
    closesOnEscape(*this, "tickbackc");
}

// The booking and rental boards answer their letters and close on Escape; a quick booking with empty boxes is
// refused.
TEST_P(ClerksDay, TheBoardsAnswerTheirLettersAndCloseOnEscape)
{
    ASSERT_TRUE(started);
    Database& db = checks->db;
    const QString member = db.first(from(ctm).orderBy({ctm.ctmno})).value()[ctm.ctmno];
    tabTo("櫃檯").enter().tabTo("boclassc").enter();
    ASSERT_EQ(screenId(), "boclassc");
    const auto typed = [this](const char* name) { return clerk->screen().findChild<QLineEdit*>(name)->text(); };

    tabTo("ctmno").typeIn(member).alt(Qt::Key_U);
    EXPECT_EQ(typed("ctmno"), "");
    const auto booked = [&] {
        return db.count(from(boclass).where(boclass.ctmno == member && boclass.bodate == site->today()));
    };
    const auto before = booked();
    alt(Qt::Key_S).answer("會員代號不可為空白", Qt::Key_Return);
    EXPECT_EQ(booked(), before);
    tabTo("ctmno").typeIn(member).tabTo("quickdate").typeIn(today()).tabTo("quickslot").typeIn("PM1");
    tabTo("quickteacher").typeIn("S01").alt(Qt::Key_S).answer("存檔成功", Qt::Key_Return);
    EXPECT_EQ(booked(), before + 1);
    alt(Qt::Key_R).alt(Qt::Key_T).tabTo("bookings").downTo(member);
    alt(Qt::Key_N);
    EXPECT_EQ(screenId(), "inclass");
    alt(Qt::Key_C);
    ASSERT_EQ(screenId(), "boclassc");
    key(Qt::Key_Escape);
    ASSERT_EQ(screenId(), "counter");
    closesOnEscape(*this, "brcontrol");

    tabTo("brcontrol").enter();
    const auto page = [this] {
        for (const QLabel* label : clerk->screen().findChildren<QLabel*>()) {
            if (label->text().startsWith("目前頁數:"))
                return label->text().section(':', 1).section('/', 0, 0);
        }
        return QString();
    };
    for (const auto& [letter, shown] :
         {std::pair(Qt::Key_L, "2"), std::pair(Qt::Key_I, "1"), std::pair(Qt::Key_K, "2"), std::pair(Qt::Key_J, "1")}) {
        alt(letter);
        EXPECT_EQ(page(), shown);
    }
    alt(Qt::Key_C);
    EXPECT_EQ(screenId(), "counter");
}

} // namespace
} // namespace kesta
