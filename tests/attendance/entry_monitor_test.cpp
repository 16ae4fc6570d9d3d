/*
 * Runs the monitor screen against simulated card readers: swipes become visits, a filling reader
 * is offered for clearing, and the shift is changed through a login window. The test and the
 * installed driver share one map of readers, so the test can see what the screen did to a reader.
 * The keypad's letter stepping is also tested alone, without a site.
 */
#include "attendance/rules/door_controllers.h"
#include "attendance/rules/shift_login.h"
#include "attendance/screens/attendance_screens.h"

#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class EntryMonitor : public SiteTest {
protected:
    EntryMonitor()
    {
        addRow(
            ctm,
            {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.cardno, "11112222"}, {ctm.atvdate, Date(2026, 3, 18)}});
        addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.cardno, "33334444"}});
        addRow(usermark, {{usermark.logno, "U1"}, {usermark.logname, "林小姐"}, {usermark.logid, "123"}});
        addRow(possch, {{possch.schno, "AM"}, {possch.schname, "早班"}});
        site.settings().set(setting::cardReaders[0].port, 1);
        // Two swipes reach the clearing mark of 2 set below, so the first reading already brings
        // the question.
        site.settings().set(setting::cardReaders[0].controller, 1);
        site.settings().set(setting::readerCapacity, 100);
        site.settings().set(setting::readerClearAt, 2);
        site.settings().set(setting::expiryColourDays, 3);
        (*readers)["01"].swipes = {{"11112222", Date(2026, 3, 16), "08:05"}, {"33334444", Date(2026, 3, 16), "08:06"}};
        // The driver is set outside the fixture, so the destructor has to take it out again or it
        // would stay installed for later tests.
        installControllerDriver(simulatedDriver(readers));
    }
    ~EntryMonitor() override { installControllerDriver({}); }

    // Initialised before the constructor body runs, which fills it and hands it to the driver.
    std::shared_ptr<std::map<QString, SimulatedReader>> readers =
        std::make_shared<std::map<QString, SimulatedReader>>();
    Clerk clerk{*this, {addAttendanceScreens}};
};
KESTA_ON_BOTH_ENGINES(EntryMonitor);

TEST_P(EntryMonitor, ReadsSwipesOffersToClearAndChangesTheShift)
{
    clerk.open("inmonitor", {.cell = {9, 38}});
    clerk.press("更新").answer("卡機1 刷卡記錄已達 2 筆,是否清除?", Answer::Yes);
    EXPECT_EQ(clerk.column("會員代號", "entries"), (QStringList{"B02", "A01"}));
    EXPECT_TRUE((*readers)["01"].swipes.empty());
    clerk.press("更新");
    EXPECT_EQ(db.count(from(mindata)), 2) << "a swipe is read once";

    clerk.press("換班作業");
    EXPECT_EQ(clerk.screenId(), "class2");
    clerk.type("人員帳號", "U1").type("人員密碼", "999").press("確定").acknowledge("無法通過驗證");
    // The wrong password left the window open. keyA types A, keyA+ turns that A and the key itself
    // into B, and the key then types a second B, which gives BB.
    clerk.type("人員密碼", "123").goTo("班別").press("keyA").press("keyA+").press("keyA").press("確定");
    EXPECT_EQ(clerk.screenId(), "inmonitor");
    EXPECT_EQ(site.session().shift, "BB");
    EXPECT_EQ(site.session().user, "U1");
    // No possch row has the code BB, so the session takes the shift but there is no name to show.
    EXPECT_EQ(clerk.text("班別名稱"), "");

    clerk.press("換班作業").type("人員帳號", "U1").type("人員密碼", "123").type("班別", "AM").press("確定");
    EXPECT_EQ(clerk.text("班別名稱"), "早班");
    clerk.press("換班作業").press("取消").acknowledge("無法換班");
    EXPECT_EQ(site.session().shift, "AM");
}

TEST(ShiftKeypad, StepsTheLastCapitalLetter)
{
    // The last capital in the text is stepped, not the letter on the key, and the key then takes
    // the new letter. A and Z are the ends, without wrapping; a text with no capital leaves both
    // as they were.
    EXPECT_EQ(stepLetter("AB", u'A', 1), (std::pair<QString, QChar>{"AC", u'C'}));
    EXPECT_EQ(stepLetter("Z", u'Z', 1), (std::pair<QString, QChar>{"Z", u'Z'}));
    EXPECT_EQ(stepLetter("A", u'A', -1), (std::pair<QString, QChar>{"A", u'A'}));
    EXPECT_EQ(stepLetter("12", u'B', 1), (std::pair<QString, QChar>{"12", u'B'}));
    EXPECT_EQ(stepLetter("", u'B', -1), (std::pair<QString, QChar>{"", u'B'}));
}

} // namespace
} // namespace kesta
