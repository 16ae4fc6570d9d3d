// The windows that the entry desk and the consoles open for the member on display, and what they show after them.

#include "attendance/screens/attendance_screens.h"
#include "crm/screens/crm_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "members/screens/members_screens.h"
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
