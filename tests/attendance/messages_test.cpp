/*
 * Follows a member's message from being written on mebmsg to being closed on msgclose, checking
 * the stored svevent rows after each step. The member's details come from the ctm row seeded by
 * the fixture.
 */
#include "attendance/screens/attendance_screens.h"

#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class Messages : public SiteTest {
protected:
    Messages()
    {
        addRow(ctm, {{ctm.ctmno, "A01"},
                     {ctm.ctmname, "王大明"},
                     {ctm.tel1, "02-1234"},
                     {ctm.addressc, "台北市"},
                     {ctm.ckindno, "金卡"}});
    }

    Clerk clerk{*this, {addAttendanceScreens}};
};
KESTA_ON_BOTH_ENGINES(Messages);

TEST_P(Messages, AddsAMessageForTheMemberAndClosesIt)
{
    clerk.open("mebmsg", {.cell = {8, 14}, .member = "A01"});
    EXPECT_EQ(clerk.text("會員名稱"), "王大明");
    EXPECT_EQ(clerk.text("電話"), "02-1234");
    EXPECT_EQ(clerk.text("會員類別"), "金卡");
    clerk.type("留言內容", "置物櫃鑰匙遺失").press("存檔").answer("存檔完畢", Answer::No);
    // The table was empty before the save, so the first row is the new message. Its address was
    // never typed: it is copied from the member.
    const Row stored = db.first(from(svevent)).value();
    EXPECT_EQ(stored[svevent.ctmno], "A01");
    EXPECT_EQ(stored[svevent.address], "台北市");
    EXPECT_EQ(stored[svevent.dbsource], "會員客服留言");
    EXPECT_FALSE(stored[svevent.tradeno].isEmpty());

    // A second, older message gives the list two lines, so that closing one can be seen to spare
    // the other.
    addRow(svevent, {{svevent.tradeno, "X9"}, {svevent.ctmno, "A01"}, {svevent.tradedate, Date(2026, 1, 2)}});
    clerk.open("msgclose", {.member = "A01"});
    EXPECT_EQ(clerk.column("留言日期").size(), 2);
    // Both cells belong to the line of X9. The V is stored as clsmark 1, the closing date is the
    // site's today, and the minutes go into wkhour.
    clerk.typeCell(1, "結案", "V").typeCell(1, "處理時數(分)", "15").press("確定");
    const Row closed = db.first(from(svevent).where(svevent.tradeno == "X9")).value();
    EXPECT_EQ(closed[svevent.clsmark], 1);
    EXPECT_EQ(closed[svevent.clsdate], site.today());
    EXPECT_EQ(closed[svevent.wkhour], Decimal(15));
    EXPECT_EQ(db.count(from(svevent).where(svevent.clsmark == 0)), 1);
}

} // namespace
} // namespace kesta
