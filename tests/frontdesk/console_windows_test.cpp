// The windows that the entry desk and the consoles open for the member on display, and what they show after them.

#include "attendance/screens/attendance_screens.h"
#include "crm/screens/crm_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/screens/payments_screens.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "members/screens/members_screens.h"
#include "rentals/rules/rental_slips.h"
#include "rentals/screens/rentals_screens.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class ConsoleWindows : public SiteTest, public FeeBooks {
protected:
    ConsoleWindows() : FeeBooks(static_cast<Workstation&>(*this))
    {
        site.settings().set(setting::arrivalModule, true);
        site.settings().set(setting::rentalDeskModule, false);
        // A slip of the first member, which a slip screen opened in view would show, due today for the payment to
        // bring in.
        const Date today = site.clock().today();
        raiseCharge("C001", "M1", {{"A", 800, today}, {"A", 400, today}});
    }

    /// A window of the console: its letter, its button and the screen that they open, and whether that begins a new
    /// record for the member.
    struct Window {
        Qt::Key letter;
        QString button;
        QString id;
        bool startsNew;
    };

    /// Each window, by its letter and then by its button, stands on the member shown and goes back to the desk, whose
    /// box of that caption shows the member.
    void opensEachOnTheMember(const QString& desk, const QString& shownIn, const QString& member,
                              const std::vector<Window>& windows)
    {
        for (const Window& window : windows) {
            for (const bool byLetter : {true, false}) {
                SCOPED_TRACE((window.id + (byLetter ? " by its letter" : " by its button")).toStdString());
                byLetter ? clerk.key(window.letter, Qt::AltModifier) : clerk.press(window.button);
                ASSERT_EQ(clerk.screenId(), window.id);
                EXPECT_EQ(clerk.text("ctmno"), member);
                EXPECT_EQ(clerk.screen().isNew(), window.startsNew);
                clerk.run([&] { clerk.screen().quit(); });
                ASSERT_EQ(clerk.screenId(), desk);
                EXPECT_EQ(clerk.text(shownIn), member);
            }
        }
    }

    void changePhone(const QString& member, const QString& phone)
    {
        Row stored = db.first(from(ctm).where(ctm.ctmno == member)).value();
        stored[ctm.tel1] = phone;
        Transaction tx(db);
        tx.save(stored);
        tx.commit();
    }

    Clerk clerk{*this,
                {addFrontDeskScreens, addMemberScreens, addAttendanceScreens, addChargeScreens, addPaymentSlipScreen,
                 addPaymentDialogs, addRentalScreens}};
};
KESTA_ON_BOTH_ENGINES(ConsoleWindows);

TEST_P(ConsoleWindows, TheStandardConsoleOpensEachWindowOnTheMemberShown)
{
    clerk.open("counter").type("輸入", "M2");
    opensEachOnTheMember("counter", "目前會員代號", "M2",
                         {{Qt::Key_M, "meb", "meb", false},
                          {Qt::Key_N, "mebmsg", "mebmsg", true},
                          {Qt::Key_C, "charge", "charge", true},
                          {Qt::Key_P, "paycharge2", "paycharge2", true},
                          {Qt::Key_B, "borrow", "borrow", true}});
    EXPECT_EQ(db.count(from(charge)), 1) << "nothing was stored by leaving the new records";
}

TEST_P(ConsoleWindows, TheCollectionConsoleOpensEachWindowOnTheMemberShown)
{
    site.settings().set(setting::standardConsole, false);
    clerk.open("counter2").type("輸入", "M2");
    opensEachOnTheMember("counter2", "目前會員代號", "M2",
                         {{Qt::Key_M, "meb", "meb", false}, {Qt::Key_C, "charge", "charge", true}});
}

TEST_P(ConsoleWindows, TheEntryDeskOpensEachWindowOnTheMemberShownAndShowsTheBalanceAfter)
{
    clerk.open("bchkinout", {.cell = {8, 12}}).choose("作業", "查詢狀態").type("會員代號/卡號", "M2");
    opensEachOnTheMember("bchkinout", "會員代號", "M2",
                         {{Qt::Key_M, "meb", "meb", false},
                          {Qt::Key_C, "charge", "charge", true},
                          {Qt::Key_P, "paycharge2", "paycharge2", true},
                          {Qt::Key_N, "mebmsg", "mebmsg", true}});
    EXPECT_EQ(db.count(from(charge)), 1) << "nothing was stored by leaving the new records";

    clerk.type("會員代號/卡號", "M1");
    EXPECT_EQ(clerk.text("未繳合計"), "1,200");
    clerk.press("paycharge2").press("代未繳單").press("確定");
    clerk.type("本次收現", "1000").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    ASSERT_EQ(clerk.screenId(), "paycharge2");
    clerk.run([&] { clerk.screen().quit(); });
    ASSERT_EQ(clerk.screenId(), "bchkinout");
    EXPECT_EQ(clerk.text("未繳合計"), "200");
}

// What a window changed shows on the console once it closes: the member's own boxes, the unpaid total, and in the
// collection console the open lines and what they come to.
TEST_P(ConsoleWindows, AfterAWindowTheConsoleShowsTheMemberAndBalanceAsStored)
{
    clerk.open("counter").type("輸入", "M1");
    EXPECT_EQ(clerk.text("未繳金額"), "1,200");
    clerk.press("paycharge2").press("代未繳單").press("確定");
    clerk.type("本次收現", "1000").press("沖繳費單").press("存檔");
    clerk.answer("存檔完成,是否繼續", Answer::No);
    ASSERT_EQ(clerk.screenId(), "paycharge2");
    clerk.run([&] { clerk.screen().quit(); });
    ASSERT_EQ(clerk.screenId(), "counter");
    ASSERT_EQ(getunpaid(db, "M1"), Decimal(200));
    EXPECT_EQ(clerk.text("未繳金額"), "200");

    clerk.type("輸入", "M2").press("meb");
    changePhone("M2", "02-2222");
    clerk.run([&] { clerk.screen().quit(); });
    EXPECT_EQ(clerk.text("電　　話"), "02-2222");

    site.settings().set(setting::standardConsole, false);
    clerk.run([&] { clerk.screen().quit(); });
    clerk.open("counter2").type("輸入", "M1").press("payment");
    EXPECT_EQ(clerk.text("應收金額"), "200");
    clerk.typeCell(0, "選", "V");
    EXPECT_EQ(clerk.text("現　　金"), "200");
    clerk.press("charge").typeCell(0, "科目代號", "A").typeCell(0, "金額", "500");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    ASSERT_EQ(clerk.screenId(), "charge");
    clerk.run([&] { clerk.screen().quit(); });
    ASSERT_EQ(clerk.screenId(), "counter2");
    EXPECT_EQ(clerk.text("未繳金額"), "700");
    EXPECT_EQ(clerk.text("應收金額"), "700");
    EXPECT_EQ(clerk.column("科目代號").size(), 2u);
    EXPECT_EQ(clerk.text("現　　金"), "0") << "the ticks went with the lines read again";
}

/// Charge slips, payments, refunds, messages and rentals of three members, numbered so that each member's are not the
/// last of all: X002 and X004 are M2's, X003 is M1's and X005, the last, M3's.
class MemberWindows : public ConsoleWindows {
protected:
    MemberWindows()
    {
        addRow(ctm, {{ctm.ctmno, "M3"}, {ctm.ctmname, "張大同"}});
        addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "網球拍"}, {goods.quantity, 10}});
        const std::vector<std::pair<QString, QString>> documents{
            {"002", "M2"}, {"003", "M1"}, {"004", "M2"}, {"005", "M3"}};
        for (const auto& [number, member] : documents) {
            raiseCharge('C' + number, member, {{"A", 100}});
            pay('P' + number, member, 'C' + number);
            addRow(chargeb, {{chargeb.tradeno, 'R' + number}, {chargeb.ctmno, member}, {chargeb.tamount, 30}});
            addRow(chargebi, {{chargebi.tradeno, 'R' + number},
                              {chargebi.ctmno, member},
                              {chargebi.line_no, 1},
                              {chargebi.itemno, "A"},
                              {chargebi.amount, 30}});
            addRow(svevent, {{svevent.tradeno, 'N' + number}, {svevent.ctmno, member}, {svevent.askmemo, "請回電"}});
            lend('B' + number, member);
        }
    }

    /// A rental of one item.
    void lend(const QString& number, const QString& member)
    {
        Document rental{Row(borrow), {}};
        rental.lines.emplace_back(britem);
        rental.header[borrow.tradeno] = number;
        rental.header[borrow.ctmno] = member;
        rental.header[borrow.tradedate] = site.today();
        Row& line = rental[britem].add();
        line[britem.goodno] = "G1";
        line[britem.tradeqty] = 1;
        tidyLines(rental, rentalDetails());
        givePermanentNumbers(rental, rentalDetails());
        Transaction tx(db);
        saveRental(tx, rental);
        tx.commit();
    }

    /// A payment of 50 on the slip's line.
    void pay(const QString& number, const QString& member, const QString& slip)
    {
        Document payment = emptyPayment();
        startPayment(site, payment.header);
        payment.header[paycharge.cashino] = number;
        payment.header[paycharge.ctmno] = member;
        payment.header[paycharge.cashpay] = 50;
        Row& line = addPaymentLine(payment[paychai], db.first(from(chargei).where(chargei.tradeno == slip)).value());
        line[paychai.tpay] = 50;
        Transaction tx(db);
        ASSERT_FALSE(savePayment(tx, site, payment).refused());
        tx.commit();
    }

    /// A window that a desk opens for the member on show, over documents of one kind.
    struct Kind {
        Qt::Key letter;
        QString id;
        /// The document's number, which names its box, and what the numbers begin with.
        const Column& key;
        QString prefix;
        /// What the clerk changes in an edit, and what another workstation does to the stored document meanwhile, so
        /// that the save fails, or is refused where the other workstation deleted the lines that the edit changed.
        std::function<void(Clerk&)> edit;
        std::function<void(Transaction&, const QString& number)> meanwhile;
        QString failure = "已被其他使用者刪除或更改,無法存檔";
    };

    /// Each kind's window, after Undo, a failed save and a delete, stands on the member for whom it opened, first M1
    /// and then M2, or on nothing once M2 has none; its last record is still that of all.
    void staysOnTheMember(const QString& desk, const QString& codeBox, const std::vector<Kind>& kinds)
    {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.id.toStdString());
            const auto shown = [&] { return clerk.text(kind.key.name()) + ' ' + clerk.text("ctmno"); };
            const auto openFor = [&](const QString& member) {
                ASSERT_EQ(clerk.screenId(), desk);
                clerk.type(codeBox, member).key(kind.letter, Qt::AltModifier);
                ASSERT_EQ(clerk.screenId(), kind.id);
                ASSERT_TRUE(clerk.screen().isNew());
                clerk.key(Qt::Key_F4);
                // Every new one begins for the member too, and with no lines, as the first did.
                clerk.key(Qt::Key_A, Qt::AltModifier);
                EXPECT_EQ(clerk.text("ctmno"), member) << "in a new one after Undo";
                for (const Rows& lines : clerk.screen().document().lines)
                    EXPECT_TRUE(lines.empty()) << "in a new one after Undo";
                clerk.key(Qt::Key_F4);
            };

            openFor("M1");
            const QString number = kind.prefix + "003";
            EXPECT_EQ(shown(), number + " M1");
            clerk.key(Qt::Key_E, Qt::AltModifier);
            kind.edit(clerk);
            {
                Transaction tx(db);
                kind.meanwhile(tx, number);
                tx.commit();
            }
            clerk.key(Qt::Key_F3).acknowledge(kind.failure);
            EXPECT_EQ(shown(), number + " M1") << "after the failed save";
            if (clerk.screen().isEditing())
                clerk.key(Qt::Key_F4);
            clerk.run([&] { clerk.screen().quit(); });

            openFor("M2");
            const QString& prefix = kind.prefix;
            EXPECT_EQ(shown(), prefix + "004 M2");
            clerk.key(Qt::Key_D, Qt::AltModifier).answer("刪除", Answer::Yes);
            EXPECT_EQ(shown(), prefix + "002 M2") << "after the first delete";
            clerk.key(Qt::Key_D, Qt::AltModifier).answer("刪除", Answer::Yes);
            EXPECT_EQ(shown(), " ") << "after the second delete";
            clerk.key(Qt::Key_L, Qt::AltModifier);
            EXPECT_EQ(shown(), prefix + "005 M3");
            clerk.run([&] { clerk.screen().quit(); });
            QStringList stored;
            for (const Row& row : db.rows(from(*kind.key.table()).where(kind.key != Value("C001"))))
                stored += row.value(kind.key).toString();
            EXPECT_EQ(stored.join(' '), prefix + "003 " + prefix + "005");
        }
    }

    // Payments come first, for a charge slip that a payment settles cannot be deleted.
    const Kind payments{Qt::Key_P,
                        "paycharge2",
                        paycharge.cashino,
                        "P",
                        [](Clerk& clerk) { clerk.typeCell(0, "結案說明", "改"); },
                        [](Transaction& tx, const QString& number) { tx.remove(paychai, paychai.cashino == number); }};
    const Kind charges{Qt::Key_C,
                       "charge",
                       charge.tradeno,
                       "C",
                       [](Clerk& clerk) { clerk.typeCell(0, "摘要", "改"); },
                       [](Transaction& tx, const QString& number) { tx.remove(chargei, chargei.tradeno == number); }};
    const Kind refunds{Qt::Key_F,
                       "chargeb",
                       chargeb.tradeno,
                       "R",
                       [](Clerk& clerk) { clerk.typeCell(0, "摘要", "改"); },
                       [](Transaction& tx, const QString& number) { tx.remove(chargebi, chargebi.tradeno == number); }};
    const Kind rentals{Qt::Key_B,
                       "borrow",
                       borrow.tradeno,
                       "B",
                       [](Clerk& clerk) { clerk.typeCell(0, "借出數量", "2"); },
                       [](Transaction& tx, const QString& number) { tx.remove(britem, britem.tradeno == number); }};
    const Kind messages{Qt::Key_N,
                        "mebmsg",
                        svevent.tradeno,
                        "N",
                        [](Clerk& clerk) { clerk.type("留言內容", "改"); },
                        [](Transaction& tx, const QString& number) {
                            tx.update(svevent, {{svevent.askmemo, "已回電"}}, svevent.tradeno == number);
                        },
                        "存檔不成功"};
};
KESTA_ON_BOTH_ENGINES(MemberWindows);

TEST_P(MemberWindows, TheEntryDesksWindowsStayOnTheMemberShown)
{
    clerk.open("bchkinout", {.cell = {8, 12}}).choose("作業", "查詢狀態");
    staysOnTheMember("bchkinout", "會員代號/卡號", {payments, charges, messages});
}

TEST_P(MemberWindows, TheStandardConsolesWindowsStayOnTheMemberShown)
{
    clerk.open("counter");
    staysOnTheMember("counter", "輸入", {payments, charges, refunds, messages, rentals});

    // The member screen, whose records are the members, goes back to the member when a new one is undone.
    clerk.type("輸入", "M2").key(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(clerk.screenId(), "meb");
    clerk.key(Qt::Key_A, Qt::AltModifier).key(Qt::Key_F4);
    EXPECT_EQ(clerk.text("ctmno"), "M2");
}

TEST_P(MemberWindows, TheCollectionConsolesWindowsStayOnTheMemberShown)
{
    site.settings().set(setting::standardConsole, false);
    clerk.open("counter2");
    staysOnTheMember("counter2", "輸入", {charges, refunds});
}

/// The desks, the consoles and the rental board in a main window over its desktop, which has grown as a window manager
/// maximises it.
class OverTheDesktop : public SiteTest, public FeeBooks {
protected:
    OverTheDesktop() : FeeBooks(static_cast<Workstation&>(*this))
    {
        site.settings().set(setting::arrivalModule, true);
        addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "網球拍"}, {goods.quantity, 10}, {goods.omark, 1}});
    }

    Clerk clerk{*this,
                {Clerk::addGround, addFrontDeskScreens, addMemberScreens, addAttendanceScreens, addChargeScreens,
                 addPaymentSlipScreen, addPaymentDialogs, addRentalScreens, addCrmScreens},
                Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(OverTheDesktop);

// The desk or console under a window that closes shows whole, with what it read again, the pointer resting off it on
// the desktop as a clerk who works by keys leaves it.
TEST_P(OverTheDesktop, TheDeskUnderAWindowShowsWholeAsTheWindowCloses)
{
    struct Case {
        QString desk;
        QString window;
        std::function<void()> open;
        /// What the desk says once the window has gone.
        QString said = {};
    };
    const auto byLetter = [this](Qt::Key letter) { return [this, letter] { clerk.key(letter, Qt::AltModifier); }; };
    const std::vector<Case> cases{
        {"counter", "meb", byLetter(Qt::Key_M)},
        {"counter", "class2", byLetter(Qt::Key_S), "無法換班"},
        {"bchkinout", "wkmsg", byLetter(Qt::Key_T)},
        {"brcontrol", "borrowadd", [this] { clerk.tabTo("gobj").key(Qt::Key_Space); }},
    };
    clerk.open("ground");
    for (const Case& each : cases) {
        SCOPED_TRACE((each.desk + " under " + each.window).toStdString());
        clerk.growWindow().open(each.desk);
        if (each.desk != "brcontrol")
            clerk.keys("M2").key(Qt::Key_Return);
        clerk.pointerAway();
        each.open();
        ASSERT_EQ(clerk.screenId(), each.window);
        clerk.run([this] { clerk.screen().quit(); });
        if (!each.said.isEmpty())
            clerk.acknowledge(each.said);
        ASSERT_EQ(clerk.screenId(), each.desk);
        EXPECT_EQ(clerk.stalePixels(), 0);
        clerk.run([this] { clerk.screen().quit(); });
        ASSERT_EQ(clerk.screenId(), "ground");
    }
}

} // namespace
} // namespace kesta
