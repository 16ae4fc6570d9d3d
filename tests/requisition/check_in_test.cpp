/*
 * Tests group check-in, where a member's row in the group moves from 0 to 1 when a proxy comes and
 * to 2 when the member comes in person. The first test drives checkInMember directly; the second
 * goes through the gpcheckin screen and feeds the printed barcodes back to the check made at
 * picking. The order at the end of the barcode is what tells an outdated slip from the current
 * one.
 */
#include "requisition/rules/group_checkin.h"
#include "requisition/rules/open_lines.h"
#include "requisition/rules/requisition_barcode.h"

#include "requisition_desk.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

class GroupCheckIn : public RequisitionDesk {
protected:
    GroupCheckIn()
    {
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}});
        // A second row for the same member, whose 7 must survive the check-ins made on the first.
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}, {ctmgpitem.inorder, 7}});
        // Member, requisition, group and order, each laid after the other.
        for (const auto& [part, start, length] : {std::tuple{setting::barcodeMember, 1, 4},
                                                  {setting::barcodeRequisition, 5, 6},
                                                  {setting::barcodeGroup, 11, 3},
                                                  {setting::barcodeCheckInOrder, 14, 2}}) {
            // Starts count from 1: A01 padded to 4 characters, R00001 in 6, G1 padded to 3 and
            // then the order 2 make "A01 R00001G1 2".
            site.settings().set(part.present, true);
            site.settings().set(part.start, start);
            site.settings().set(part.length, length);
        }
        addRequested("R00001", 1, "P01", 2);
        site.clock().stopAt(QDateTime(QDate(2026, 3, 17), QTime(9, 5, 7)));
    }

    QString stand() const
    {
        const Row row = db.first(from(ctmgpitem).where(ctmgpitem.ctmno == "A01")).value();
        // An empty ctmno2 leaves two blanks in a row, as in the expected texts that have a proxy's
        // name but no code.
        return QString("%1 %2 %3 %4 %5")
            .arg(row[ctmgpitem.inorder].toString(), row[ctmgpitem.indate].toIso(), row[ctmgpitem.intime],
                 row[ctmgpitem.ctmno2], row[ctmgpitem.ctmname2])
            .trimmed();
    }

    CapturedOutput printed;
};
KESTA_ON_BOTH_ENGINES(GroupCheckIn);

TEST_P(GroupCheckIn, MovesOnlyForwardFromProxyToPerson)
{
    struct Step {
        CheckIn checkIn;
        QString refusal, standing;
    };
    // The steps share one row and build on each other, so their order matters. A name without a
    // code is enough to count as a proxy; a second proxy is refused, but the member may still
    // come, which clears the proxy's name.
    for (const Step& step : std::vector<Step>{
             {{"", "A01"}, "S 組別代號不可為空白", "0"},
             {{"G1", " "}, "S 會員代號不可為空白", "0"},
             {{"G1", "A02"}, "S 會員代號不在組別編組中,請檢查!", "0"},
             {{"G1", "A01", "", "林先生"}, "", "1 2026-03-17 09:05:07  林先生"},
             {{"G1", "A01", "B01"}, "S 已有委託人報到,故不可再行報到!", "1 2026-03-17 09:05:07  林先生"},
             {{"G1", "A01"}, "", "2 2026-03-17 09:05:07"},
             {{"G1", "A01"}, "S已報到完成,不可重覆報到", "2 2026-03-17 09:05:07"},
             {{"G1", "A01", "B01"}, "S已報到完成,不可重覆報到", "2 2026-03-17 09:05:07"},
         }) {
        SCOPED_TRACE(step.refusal.toStdString());
        const auto slip = checkInMember(site, step.checkIn);
        EXPECT_EQ(slip.refused() ? slip.refusal().message : QString(), step.refusal);
        EXPECT_EQ(stand(), step.standing);
    }
    EXPECT_EQ(db.lookUp(ctmgpitem.inorder, ctmgpitem.inorder == 7), 7) << "the second row stays";
    const auto latest = latestCheckIn(site, "G1", "A01");
    ASSERT_FALSE(latest.refused());
    EXPECT_EQ(latest->barcode, "A01 R00001G1 2");
}

TEST_P(GroupCheckIn, GivesASlipThatOnlyTheLatestCheckInPassesAtPicking)
{
    // Check-ins are stamped with the clock's date, 17 March; it must differ from the site's date
    // for the test to tell which one was used.
    EXPECT_NE(site.today(), site.clock().today());
    clerk.open("gpcheckin").type("組別單號", "G1").press("補列單據").answer("會員代號不可為空白", Answer::Ok);
    clerk.type("會員代號", "A01").press("補列單據").answer("未報到過", Answer::Ok);
    clerk.tick("確認時一併列印").type("委託人代號", "B01");
    EXPECT_EQ(clerk.text("委託人名稱"), "林美玲");
    clerk.press("報到確認");
    ASSERT_EQ(printed.outputs.size(), 1);
    EXPECT_EQ(printed.last().kind, OutputKind::Printer);
    const QString proxySlip = printed.last().job.variables["lcBarcode"].toString();
    EXPECT_EQ(proxySlip, "A01 R00001G1 1");
    EXPECT_EQ(printed.last().job.variables["cCtmno2"].toString(), "B01");
    EXPECT_EQ(clerk.text("會員代號"), "");
    EXPECT_EQ(clerk.focused(), "ctmno");

    // Checks against the database anew at each call, so the same barcode can pass first and fail
    // later.
    const auto passes = [&](const QString& barcode) {
        return !checkCheckIn(db, site.settings(), readRequisitionBarcode(db, site.settings(), barcode)).refused();
    };
    EXPECT_TRUE(passes(proxySlip));
    // No proxy is typed this time, so this counts as the member's own arrival.
    clerk.type("會員代號", "A01").press("報到確認");
    const QString ownSlip = printed.last().job.variables["lcBarcode"].toString();
    EXPECT_EQ(ownSlip, "A01 R00001G1 2");
    EXPECT_FALSE(passes(proxySlip)) << "the proxy's slip is spent once the member has come";
    EXPECT_TRUE(passes(ownSlip));
    EXPECT_EQ(stand(), "2 2026-03-17 09:05:07");

    // Prints the latest slip again without a new check-in, so the barcode is unchanged.
    clerk.type("會員代號", "A01").tick("報表預覽").press("補列單據");
    EXPECT_EQ(printed.last().kind, OutputKind::Preview);
    EXPECT_EQ(printed.last().job.variables["lcBarcode"].toString(), ownSlip);
}

} // namespace
} // namespace kesta
