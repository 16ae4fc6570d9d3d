/*
 * Checks card uploads, the choice of card holders and the recording of swipes against simulated
 * readers and a small set of members. The fixture prepares the members, two configured readers and
 * the driver before each test, with reader 02 out of reach. Tests change the shared reader map to
 * alter what the driver meets, then read back the cards it received.
 */
#include "attendance/rules/door_controllers.h"
#include "attendance/screens/attendance_screens.h"

#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class DoorControllers : public SiteTest {
protected:
    DoorControllers()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.cardno, "1234567890"}, {ctm.groupno, "G1"}});
        addRow(ctm,
               {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.cardno, "5555"}, {ctm.atvdate, Date(2026, 3, 1)}});
        for (int reader : {0, 1}) {
            // Index 0 becomes port 1 and controller 1, index 1 becomes 2 and 2; the simulated
            // readers are keyed "01" and "02".
            site.settings().set(setting::cardReaders[size_t(reader)].port, reader + 1);
            site.settings().set(setting::cardReaders[size_t(reader)].controller, reader + 1);
        }
        installControllerDriver(simulatedDriver(readers));
        (*readers)["02"].reachable = false;
    }
    // The driver is installed through a free function rather than held by the fixture, so it is
    // taken out again here.
    ~DoorControllers() override { installControllerDriver({}); }

    // Shared with the installed driver, so a change made in a test reaches the next upload.
    std::shared_ptr<std::map<QString, SimulatedReader>> readers =
        std::make_shared<std::map<QString, SimulatedReader>>();
    Clerk clerk{*this, {addAttendanceScreens}};
};
KESTA_ON_BOTH_ENGINES(DoorControllers);

TEST_P(DoorControllers, UploadsRetriesAndSavesCardChanges)
{
    clerk.open("ascon", {.cell = {9, 37}});
    clerk.type("卡號", "1234567890").press("上傳");
    // Blank means the reader took the change, X that it did not.
    EXPECT_EQ(clerk.column("卡機一", "changes"), QStringList{""});
    EXPECT_EQ(clerk.column("卡機二", "changes"), QStringList{"X"});
    // The reader receives the first eight digits of the ten-digit card number.
    EXPECT_EQ((*readers)["01"].cards, QStringList{"12345678"});
    (*readers)["02"].reachable = true;
    clerk.press("重新上傳");
    EXPECT_EQ(clerk.column("卡機二", "changes"), QStringList{""});
    EXPECT_EQ((*readers)["02"].cards, QStringList{"12345678"});

    clerk.press("到期停卡");
    // B02 ran out on 2026-03-01 and joins the list as a "-" row beside A01's "+".
    EXPECT_EQ(clerk.column("模式", "changes"), (QStringList{"+", "-"}));
    clerk.tick("卡號回填").press("存檔").acknowledge("存檔完畢");
    EXPECT_TRUE(clerk.column("模式", "changes").isEmpty());
    // "+" sorts before "-", so row 0 is A01's upload and row 1 is B02's stop.
    const Rows saved = db.rows(from(ascon).orderBy({ascon.chmod}));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0][ascon.chmod], "+");
    EXPECT_EQ(saved[1][ascon.ctmno], "B02");
    EXPECT_EQ(saved[0][ascon.upmark2], "");
}

TEST_P(DoorControllers, MarksEveryReaderWithoutADriver)
{
    installControllerDriver({});
    Rows list(ascon_tv.query().shape());
    // Addressed to reader 02 alone, so only the second mark may turn to X.
    list.add() = cardChange(db.find(ctm.ctmno, "A01").value(), "+", "02", site.clock().now());
    uploadCardChanges(site.settings(), list, false);
    EXPECT_EQ(list[0][ascon.upmark], "") << "not addressed";
    EXPECT_EQ(list[0][ascon.upmark2], "X");
}

TEST_P(DoorControllers, SelectsCardHoldersInBatches)
{
    // C03 has no card and must stay out even when its kind, 金卡, is asked for.
    addRow(ctm, {{ctm.ctmno, "C03"}, {ctm.ckindno, "金卡"}});
    addRow(ctm, {{ctm.ctmno, "D04"}, {ctm.cardno, "7777"}, {ctm.ckindno, "金卡"}, {ctm.atvdate, Date(2027, 1, 1)}});
    const Range all{"", "ZZZ"};
    // The empty lower bound also admits members without a date, such as A01.
    const Range anyDate{Date(), Date(2999, 1, 1)};
    const auto codes = [this](const CardSelection& selection) {
        QStringList found;
        for (const Row& member : selectCardHolders(db, selection, Date(2026, 3, 16)))
            found << member[ctm.ctmno];
        return found;
    };
    CardSelection selection{.members = all, .created = anyDate, .joined = anyDate, .validUntil = anyDate};
    EXPECT_EQ(codes(selection), (QStringList{"A01", "B02", "D04"})) << "only members with a card";
    selection.kind = "金卡";
    EXPECT_EQ(codes(selection), QStringList{"D04"});
    selection.kind.clear();
    selection.expiredOnly = true;
    // On 2026-03-16 only B02 is past its date: D04 runs to 2027 and A01 has none.
    EXPECT_EQ(codes(selection), QStringList{"B02"});
}

TEST_P(DoorControllers, TurnsSwipesIntoVisits)
{
    site.settings().set(setting::cardUsesLastDigits, true);
    // "34567890" matches the end of A01's number, "00000000" matches nobody and is dropped, and an
    // empty date becomes 2026-03-16.
    const std::vector<Swipe> swipes{
        {"34567890", Date(2026, 3, 15), "07:45"}, {"5555", {}, "08:00"}, {"00000000", {}, "08:01"}};
    EXPECT_EQ(recordSwipes(site, swipes, SwipeReading::Timer), (QStringList{"A01", "B02"}));
    EXPECT_EQ(recordSwipes(site, {swipes[0]}, SwipeReading::Refresh), QStringList{"A01"});
    QStringList visits;
    for (const Row& row : db.rows(from(mindata).orderBy({mindata.tradedate, mindata.mtime})))
        visits << QString("%1 %2 %3-%4 %5")
                      .arg(row[mindata.ctmno], row[mindata.tradedate].toIso(), row[mindata.mtime], row[mindata.mltime],
                           row[mindata.groupno])
                      .trimmed();
    EXPECT_EQ(visits, (QStringList{"A01 2026-03-15 07:45- G1", "A01 2026-03-15 07:45-07:45", "B02 2026-03-16 08:00-"}));
    // The same swipe read twice counts as two entries.
    EXPECT_EQ(db.lookUp(ctm.incount, ctm.ctmno == "A01"), Decimal(2));
}

} // namespace
} // namespace kesta
