#include "attendance/screens/attendance_screens.h"
#include "courses/rules/registration.h"

#include "framework/screens/screens.h"
#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

/// Stands in for the class check-in chooser: it offers registration R1 of class CL1 as a gift lesson.
void addChooser(Registry& registry)
{
    // Registered under the name the kiosk opens, so the kiosk's own path to the chooser and back
    // is the one that runs.
    registry.add("looksclassin", [] {
        return Dialog{
            .caption = "課程開課資料瀏覽",
            .form = Form{Field{"班別代號", classreg.sclassno}, Field{"贈", ccitem.sendmk}},
            .accept = [](Screen& screen) -> Verdict {
                // As the registrations' chooser hands its choice back.
                screen.result().key = screen[classreg.sclassno];
                // The registration is fixed as R1, while the class and the gift flag are read from
                // the fields that opened fills in. With 贈 at 1 the flag is true.
                screen.result().more = ClassCheckIn{"R1", screen[classreg.sclassno], screen[ccitem.sendmk] == 1};
                return {};
            },
            .opened =
                [](Screen& screen) {
                    screen[classreg.sclassno] = "CL1";
                    screen[ccitem.sendmk] = 1;
                },
            .window = {.placement = Placement::Dialog}};
    });
}

// One member for each outcome on 2026-03-16: A01 is admitted, B02 is refused by status 3, and C03
// is refused because the validity date of 03-01 has passed.
class Kiosk : public SiteTest {
protected:
    Kiosk()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.cardno, "C100"}, {ctm.chgmode, 1}});
        addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.chgmode, 3}, {ctm.sex, 2}});
        addRow(ctm, {{ctm.ctmno, "C03"},
                     {ctm.ctmname, "陳志明"},
                     {ctm.cardno, "C300"},
                     {ctm.chgmode, 1},
                     {ctm.atvdate, Date(2026, 3, 1)}});
        site.settings().set(setting::groupCodeInput, GroupCodeInput::Optional);
        at(9, 0);
    }

    void at(int hour, int minute) { site.clock().stopAt(QDateTime(QDate(2026, 3, 16), QTime(hour, minute))); }

    Clerk& scan(const QString& code) { return clerk.type("會員卡號", code); }

    // Sorted by entry time, so last() is the latest entry. The strings go into one arg() call,
    // which fills the places at once and does not read a percent sign inside a value as another
    // place. Trimming removes the space left by a blank group.
    QStringList visits() const
    {
        QStringList out;
        for (const Row& row : db.rows(from(mindata).orderBy({mindata.mtime})))
            out << QString("%1 %2-%3 %4 %5")
                       .arg(row[mindata.ctmno], row[mindata.mtime], row[mindata.mltime], row[mindata.ttime].toString(),
                            row[mindata.groupno])
                       .trimmed();
        return out;
    }

    Clerk clerk{*this, {addAttendanceScreens, addChooser}};
};
KESTA_ON_BOTH_ENGINES(Kiosk);

TEST_P(Kiosk, LetsMembersInAndOutAndSaysWhyNot)
{
    clerk.open("checkinout");
    EXPECT_EQ(clerk.screen().geometry(), clerk.workspace().rect());
    const auto* box = clerk.screen().findChild<QWidget*>("code");
    ASSERT_TRUE(box);
    EXPECT_GE(box->fontInfo().pixelSize(), 28) << "read from a step back";
    // In by card number and out by member code: both have to lead to the same member, or the
    // second scan would not close the visit.
    scan("C100");
    EXPECT_EQ(clerk.text("outcome"), "王大明\n入場成功");
    // The next scan is typed into whatever has the focus, so it must be back in the code box
    // without a touch.
    EXPECT_EQ(clerk.focused(), "code");
    at(10, 15);
    scan("A01");
    EXPECT_EQ(clerk.text("outcome"), "王大明\n離場成功");
    scan("B02");
    EXPECT_EQ(clerk.text("outcome"), "李小華\n此卡號目前退會,請申請入會");
    scan("C03");
    EXPECT_EQ(clerk.text("outcome"), "陳志明\n此卡號已超過有效日,請先申請入會或延長有效日");
    // With the sound on, an expired card is answered by the ring and the bare name in place of the
    // refusal text.
    site.settings().set(setting::expirySound, true);
    const QString ring = site.folder().pictures() + "/QXMSG.WAV";
    // An empty file will do, since the test looks at which path was played and not at the sound.
    writeFile(ring, "");
    scan("C03");
    EXPECT_EQ(clerk.text("outcome"), "陳志明");
    EXPECT_EQ(desktop.sounds, QStringList{ring}) << "found along the search path, as at the console";
    scan("C300");
    EXPECT_EQ(clerk.text("outcome"), "陳志明") << "by card, admitted before the visit";
    EXPECT_EQ(desktop.sounds.size() + desktop.bells, 2);
    scan("B02");
    EXPECT_EQ(clerk.text("outcome"), "李小華\n此卡號目前退會,請申請入會") << "only an expired card rings";
    // Of all these scans only A01's pair left a row: 09:00 to 10:15 is 1.25 hours, and the
    // refusals wrote nothing.
    EXPECT_EQ(visits(), QStringList{"A01 09:00:00-10:15:00 1.25"});

    // With a group typed in, the scan adds A01 to it and stores a visit that ends at the minute it
    // starts, so nobody is left inside by it.
    clerk.type("任務編組", "G7");
    scan("A01");
    EXPECT_EQ(clerk.text("outcome"), "王大明\n已加入編組 G7");
    EXPECT_EQ(visits().last(), "A01 10:15:00-10:15:00 0 G7");
    scan("ZZZ");
    EXPECT_EQ(clerk.screenId(), "nocrdmsg");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("outcome"), "查無此卡號");
    clerk.press("離開");
    EXPECT_NE(clerk.screenId(), "checkinout");
}

TEST_P(Kiosk, AMembersCodeIsFoundAdmittedAndLetInOrOutInOneTransaction)
{
    clerk.open("checkinout");
    // Counts around the whole scan, so a further query by the screen, before or after the visit
    // itself, would raise the number as well.
    const auto roundTrips = [&](const QString& code) {
        const EngineCounts before = engineCounts();
        scan(code);
        return (engineCounts() - before).roundTrips;
    };
    // On a server: the member, the open visit and the writer lock in the round trip of the beginning, the writes
    // with the commit.
    const qint64 wire = db.answersOverTheWire() ? 2 : 0;
    EXPECT_EQ(roundTrips("A01"), wire);
    EXPECT_EQ(clerk.text("outcome"), "王大明\n入場成功");
    at(9, 30);
    EXPECT_EQ(roundTrips("A01"), wire);
    EXPECT_EQ(clerk.text("outcome"), "王大明\n離場成功");
    EXPECT_EQ(roundTrips("B02"), db.answersOverTheWire() ? 2 : 0) << "the refusal rolls the transaction back";
    EXPECT_EQ(clerk.text("outcome"), "李小華\n此卡號目前退會,請申請入會");
    EXPECT_EQ(visits(), QStringList{"A01 09:00:00-09:30:00 0.5"});
    // The exit and B02's refusal must leave the counter alone.
    EXPECT_EQ(db.lookUp(ctm.incount, ctm.ctmno == "A01"), Decimal(1)) << "counted once, on the way in";
}

TEST_P(Kiosk, CountsTheClassChosenAtTheEntry)
{
    // Both settings are on before the screen opens, and A01 has a registration with lessons, so
    // the entry leads through the chooser.
    site.settings().set(setting::courseModule, true);
    site.settings().set(setting::lessonsCountedAtEntry, true);
    addRow(sclass, {{sclass.sclassno, "CL1"}, {sclass.stype, 2}});
    addRow(classreg,
           {{classreg.regidno, "R1"}, {classreg.ctmno, "A01"}, {classreg.sclassno, "CL1"}, {classreg.times, 10}});
    clerk.open("checkinout");
    scan("A01");
    EXPECT_EQ(clerk.screenId(), "looksclassin");
    // Accepting hands back R1 and CL1 with the gift flag set. The visit then carries the class,
    // and rqty and srqty each go up by one.
    clerk.press("確定");
    EXPECT_EQ(clerk.text("outcome"), "王大明\n入場成功");
    EXPECT_EQ(db.lookUp(mindata.sclassno, mindata.ctmno == "A01"), "CL1");
    const Row registration = db.find(classreg.regidno, "R1").value();
    EXPECT_EQ(registration[classreg.rqty], Decimal(1));
    EXPECT_EQ(registration[classreg.srqty], Decimal(1));
    at(10, 0);
    scan("A01");
    EXPECT_EQ(clerk.text("outcome"), "王大明\n離場成功") << "no chooser on the way out";
}

TEST_P(Kiosk, RefusesABlankGroupWhereOneIsRequired)
{
    // Overrides the Optional that the fixture set. The refusal comes before any visit is written,
    // although A01 would otherwise be admitted.
    site.settings().set(setting::groupCodeInput, GroupCodeInput::Required);
    clerk.open("checkinout");
    scan("A01");
    EXPECT_EQ(clerk.text("outcome"), "任務編組代號不可為空白");
    EXPECT_TRUE(visits().empty());
}

TEST_P(Kiosk, GreetsTheMemberAndCountsThisMonthsVisits)
{
    // One visit in March and one in late February: with the clock in March the month's count must
    // be 1. The wording 小姐 follows from sex 2 in the fixture.
    addRow(mindata, {{mindata.ctmno, "B02"}, {mindata.tradedate, Date(2026, 3, 2)}, {mindata.mtime, "08:00"}});
    addRow(mindata, {{mindata.ctmno, "B02"}, {mindata.tradedate, Date(2026, 2, 27)}, {mindata.mtime, "08:00"}});
    clerk.open("checkin", {.cell = {2, 1}, .member = "B02"});
    EXPECT_EQ(clerk.text("greeting"), "李小華 小姐您好");
    EXPECT_EQ(clerk.text("本月入場次數"), "1");
    clerk.press("確定");
    // Opened without a member, so the code field has to be blank and not still hold B02 from the
    // screen before.
    clerk.open("checkout");
    EXPECT_EQ(clerk.text("會員代號"), "");
}

} // namespace
} // namespace kesta
