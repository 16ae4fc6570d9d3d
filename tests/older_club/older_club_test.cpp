// The clubs that versions 06.00.0205 and 06.00.0207 made through their own screens (fixtures/club-0205 and club-0207),
// brought up as today: upgraded at the start, or restored from their backups.

#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "app/running_program.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/invoices/rules/invoice_hold.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/screens/payments_screens.h"
#include "framework/library/first_start.h"
#include "members/screens/members_screens.h"
#include "platform/core/paths.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"
#include "support/money/rewrite_checks.h"

#include <QDirIterator>

namespace kesta {
namespace {

using testing::ElementsAre;

/// A copy of the club's folder, its data files, settings and backup, thrown away with this object.
class OlderClubFolder {
public:
    explicit OlderClubFolder(const QString& club = OLDER_CLUB)
    {
        const QDir fixture(club);
        QDirIterator files(fixture.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copy = path() + u'/' + fixture.relativeFilePath(file);
            makeFolder(QFileInfo(copy).path());
            copyFile(file, copy);
        }
    }
    QString path() const { return folder_.path(); }
    QString backup() const { return path() + "/bak"; }

private:
    QTemporaryDir folder_;
};

/// Starts the program on the folder as a clerk does who accepts the structure update that the start offers.
void startAcceptingTheUpdate(const QString& folder)
{
    RunningProgram program(folder);
    program.addDialog("autondx", [](Site& site) {
        const auto plan = planUpdate(site, updateInPlace);
        return !plan.refused() && !updateStructure(site, *plan).refused();
    });
    program.prompter.expectMessage("請確認已先作備份", Answer::Yes);
    program.prompter.expectMessage("版本已更新為" + QString(programVersion));
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(isStructureCurrent(program.site));
}

QString lineName(const Row& line)
{
    return QString("%1/%2").arg(QString(line[chargei.tradeno])).arg(line[chargei.line_no].toInt());
}

/// What each charge line, by slip and line number, holds beyond what the ledger's records put on it.
std::map<QString, Decimal> heldBeyondRecords(const Reader& db)
{
    std::map<QString, Decimal> recorded;
    for (const Row& record : db.rows(from(paychaic)))
        recorded[record[paychaic.chargeline]] += record[paychaic.amount];
    std::map<QString, Decimal> beyond;
    for (const Row& line : db.rows(from(chargei)))
        beyond[lineName(line)] = line[chargei.payamo] - recorded[line[chargei.lineid]];
    return beyond;
}

/// Each charge line's slip and line number with what it is paid.
QStringList paidLines(const Reader& db)
{
    QStringList lines;
    for (const Row& line : db.rows(from(chargei).orderBy({chargei.tradeno, chargei.line_no})))
        lines += lineName(line) + u' ' + line[chargei.payamo].toString();
    return lines;
}

/// The ledger's records and the identities that they name, in stored order.
QString ledgerOf(const Reader& db)
{
    QString all;
    for (const Row& line : db.rows(from(chargei).orderBy({chargei.tradeno, chargei.line_no})))
        all += lineName(line) + u'=' + line[chargei.lineid] + u' ';
    for (const Row& line : db.rows(from(paychai).orderBy({paychai.cashino, paychai.line_no})))
        all += QString("%1/%2=%3 ")
                   .arg(QString(line[paychai.cashino]))
                   .arg(line[paychai.line_no].toInt())
                   .arg(QString(line[paychai.lineid]));
    for (const Row& record : db.rows(from(paychaic)))
        all += QStringList{record[paychaic.cashino], record[paychaic.payline], record[paychaic.tradeno],
                           record[paychaic.chargeline], record[paychaic.amount].toString()}
                   .join(u'|') +
               u' ';
    return all;
}

/// Saves every payment again as it stands, the newest first, as the full payment screen does: none is refused, and
/// no charge line moves.
void saveEveryPaymentAgain(Site& site)
{
    for (const Row& header : site.db().rows(from(paycharge).reversed())) {
        SCOPED_TRACE(qPrintable(header[paycharge.cashino]));
        const QStringList before = paidLines(site.db());
        Transaction tx(site.db());
        Document slip = readDocument(tx, header, paymentDetails());
        readMissingBalances(tx, slip[paychai]);
        preparePayment(site, slip);
        const Verdict saved = savePayment(tx, site, slip, fullPaymentOptions);
        ASSERT_FALSE(saved.refused()) << qPrintable(saved.message());
        tx.commit();
        EXPECT_EQ(paidLines(site.db()), before);
    }
}

/// Deletes every payment through the payment rules, the newest first or the oldest, each once its invoice is voided.
void deleteEveryPayment(Database& db, bool newestFirst = true)
{
    for (const Row& header : db.rows(newestFirst ? from(paycharge).reversed() : from(paycharge))) {
        SCOPED_TRACE(qPrintable(header[paycharge.cashino]));
        Transaction tx(db);
        if (!liveInvoiceNumbers(tx, header).empty())
            voidInvoiceOf(tx, header, header[paycharge.datadate]);
        const Verdict deleted = deletePayment(tx, header);
        ASSERT_FALSE(deleted.refused()) << qPrintable(deleted.message());
        tx.commit();
    }
}

/// Each payment edited and deleted: every charge line ends at what it held beyond its records, with no record left.
void takeEveryPaymentBack(Site& site)
{
    Database& db = site.db();
    ASSERT_EQ(db.count(from(paycharge)), 7);
    const std::map<QString, Decimal> beyond = heldBeyondRecords(db);
    // What the payments of 06.00.0205 put where the stored rows no longer tell: a paid line that has since taken
    // another fee item or due date.
    const std::map<QString, Decimal> residue{{"C00001/1", 0},
                                             {"C00001/2", 600},
                                             {"C00002/1", Decimal::fromScaled(3004, 1)},
                                             {"C00002/2", Decimal::fromScaled(996, 1)},
                                             {"C00003/1", 700},
                                             {"C00004/1", 0},
                                             {"C00004/2", 0},
                                             {"C00005/1", 0},
                                             {"C00006/1", 0}};
    EXPECT_EQ(beyond, residue);
    // The batch slip waived what the decimals cut of C00002; the till's 20 off the tickets is the clerk's discount.
    QStringList waived;
    for (const Row& slip : db.rows(from(paycharge).where(paycharge.waived != 0)))
        waived += slip[paycharge.cashino] + u' ' + slip[paycharge.waived].toString();
    EXPECT_THAT(waived, ElementsAre("P00003 0.4"));

    saveEveryPaymentAgain(site);
    EXPECT_EQ(heldBeyondRecords(db), beyond);
    deleteEveryPayment(db);
    EXPECT_EQ(db.count(from(paycharge)) + db.count(from(paychai)) + db.count(from(paychaic)), 0);
    for (const Row& line : db.rows(from(chargei))) {
        SCOPED_TRACE(qPrintable(lineName(line)));
        EXPECT_EQ(line[chargei.payamo], beyond.at(lineName(line)));
        if (beyond.at(lineName(line)).isZero())
            EXPECT_EQ(line[chargei.clsmark], ChargeLineState::Open);
    }
}

/// The structure update that keeps the data, which the start opens.
void updateTheStructure(Site& site)
{
    const auto plan = planUpdate(site, updateInPlace);
    ASSERT_FALSE(plan.refused());
    const Verdict updated = updateStructure(site, *plan);
    ASSERT_FALSE(updated.refused()) << qPrintable(updated.message());
}

/// The start of the third case, by the charge slip and payment slip screens: C00001 takes a line of the key
/// that its paid second line has taken, P00008 pays it, and it is given another fee item.
void payALineOfTheNewKey(Workstation& desk)
{
    Clerk clerk(desk, {addChargeScreens, addPaymentScreens});
    const auto onLineThree = [&](const QString& column, const QString& text) -> Clerk& {
        return clerk.open("charge", {.key = "C00001"}).press("修改").typeCell(2, column, text);
    };
    onLineThree("科目代號", "HC").typeCell(2, "金額", "500").typeCell(2, "預計收款日", "2026/03/16");
    clerk.press("存檔").answer("存檔完畢", Answer::No).press("closebtn");
    clerk.open("paycharge2").press("新增").type("會員代號", "M00001").press("代未繳單").press("確定");
    EXPECT_THAT(clerk.column("本次沖帳"), ElementsAre("0"));
    clerk.type("本次收現", "500").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    clerk.press("closebtn");
    EXPECT_EQ(desk.db.lookUp(paycharge.totpay, paycharge.cashino == "P00008"), Decimal(500));
    onLineThree("科目代號", "HF").press("存檔").answer("存檔完畢", Answer::No).press("closebtn");
    EXPECT_THAT(paidLines(desk.db).mid(0, 3), ElementsAre("C00001/1 500", "C00001/2 600", "C00001/3 500"));
}

/// Its end: P00008 deleted gives back only what it paid, and C00001's second line keeps what P00001 paid it.
void deleteThePaymentOfTheNewKey(Workstation& desk)
{
    Clerk clerk(desk, {addChargeScreens, addPaymentScreens});
    clerk.open("paycharge2", {.key = "P00008"}).press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    clerk.press("closebtn");
    EXPECT_THAT(paidLines(desk.db).mid(0, 3), ElementsAre("C00001/1 500", "C00001/2 600", "C00001/3 0"));
}

/// A new site on the engine, into which a backup is restored at the restore's own desk, which then leaves.
class RestoredSite : public NewSiteFolder {
public:
    RestoredSite(Engine engine, const QString& backup) : NewSiteFolder(engine)
    {
        Workstation desk(siteFolder());
        const Verdict restored = restore(desk.site, {backup, "data"});
        EXPECT_FALSE(restored.refused()) << qPrintable(restored.message());
    }
};

class OlderClub : public EngineTest {
protected:
    OlderClubFolder club;
};
KESTA_ON_BOTH_ENGINES(OlderClub);

TEST_P(OlderClub, UpgradedAtStartOrRestoredEveryPaymentIsTakenBackToWhatEachLineHeldBeyondItsRecords)
{
    if (GetParam() == Engine::Sqlite) {
        startAcceptingTheUpdate(club.path());
        Workstation desk(club.path());
        takeEveryPaymentBack(desk.site);
    }
    const RestoredSite restored(GetParam(), club.backup());
    Workstation desk(restored.siteFolder());
    takeEveryPaymentBack(desk.site);
}

TEST_P(OlderClub, UpgradedAtStartOrRestoredAPaymentOfALinesNewKeyTakesBackOnlyWhatItPaid)
{
    if (GetParam() == Engine::Sqlite) {
        startAcceptingTheUpdate(club.path());
        Workstation desk(club.path());
        payALineOfTheNewKey(desk);
        deleteThePaymentOfTheNewKey(desk);
    }
    const RestoredSite restored(GetParam(), club.backup());
    Workstation desk(restored.siteFolder());
    payALineOfTheNewKey(desk);
    // The structure update after the restore finds the records there, and replays nothing a second time.
    const QString ledger = ledgerOf(desk.db);
    updateTheStructure(desk.site);
    EXPECT_EQ(ledgerOf(desk.db), ledger);
    deleteThePaymentOfTheNewKey(desk);
}

TEST_P(OlderClub, ABackupTakenAfterTheUpgradeRestoresItsRecordsAsTheyAre)
{
    startAcceptingTheUpdate(club.path());
    Workstation desk(club.path());
    payALineOfTheNewKey(desk);
    makeFolder(club.path() + "/upgraded");
    ASSERT_FALSE(backUp(desk.site, {"data", "upgraded"}).refused());
    const RestoredSite restored(GetParam(), club.path() + "/upgraded");
    Workstation restoredDesk(restored.siteFolder());
    EXPECT_EQ(ledgerOf(restoredDesk.db), ledgerOf(desk.db));
    deleteThePaymentOfTheNewKey(restoredDesk);
}

/// The records of the club of 06.00.0207 hold each payment where it paid, and what each line is paid, whatever key it
/// carried that from; saved again nothing moves, and deleted, the oldest first, every line is back at nothing.
void takeEveryCarriedPaymentBack(Site& site)
{
    Database& db = site.db();
    EXPECT_THAT(recordsByLineNumbers(db),
                ElementsAre("P00001/1 > C00001/1 300", "P00001/2 > C00001/2 200", "P00002/1 > C00001/2 100",
                            "P00003/1 > C00002/1 300", "P00004/1 > C00002/2 300", "P00005/1 > C00003/1 250"));
    std::map<QString, Decimal> recordedOfPaymentLine;
    for (const Row& record : db.rows(from(paychaic)))
        recordedOfPaymentLine[record[paychaic.payline]] += record[paychaic.amount];
    for (const Row& line : db.rows(from(paychai)))
        EXPECT_EQ(recordedOfPaymentLine[line[paychai.lineid]], line[paychai.tpay]) << qPrintable(line[paychai.cashino]);
    for (const auto& [line, beyond] : heldBeyondRecords(db))
        EXPECT_EQ(beyond, Decimal()) << qPrintable(line);

    saveEveryPaymentAgain(site);
    EXPECT_THAT(recordsByLineNumbers(db).size(), 6);
    deleteEveryPayment(db, false);
    EXPECT_EQ(db.count(from(paycharge)) + db.count(from(paychai)) + db.count(from(paychaic)), 0);
    for (const Row& line : db.rows(from(chargei))) {
        SCOPED_TRACE(qPrintable(lineName(line)));
        EXPECT_EQ(line[chargei.payamo], Decimal());
        EXPECT_EQ(line[chargei.clsmark], ChargeLineState::Open);
    }
}

class CarryingClub : public EngineTest {
protected:
    OlderClubFolder club{CARRYING_CLUB};
};
KESTA_ON_BOTH_ENGINES(CarryingClub);

TEST_P(CarryingClub, UpgradedAtStartOrRestoredEachPaymentIsRecordedWhereItPaidAndTakenBackFromThere)
{
    if (GetParam() == Engine::Sqlite) {
        startAcceptingTheUpdate(club.path());
        Workstation desk(club.path());
        takeEveryCarriedPaymentBack(desk.site);
    }
    const RestoredSite restored(GetParam(), club.backup());
    Workstation desk(restored.siteFolder());
    takeEveryCarriedPaymentBack(desk.site);
}

/// Everything that a backup holds, as the restored site stands: every value of every table, and the settings but for
/// where the data are, which a restore leaves as they were.
QString everythingOf(const Site& site)
{
    Settings settings = site.settings();
    settings.set(setting::databaseUrl, "postgresql:///club");
    return contentsOf(site.db()) + "\n" + QString::fromUtf8(settings.toFile());
}

/// An older club upgraded, at the start or by the restore of its backup, then backed up and restored on the engine:
/// everything is there, and the payments are taken back as on the club itself.
class UpgradedClub : public EngineTest {};
KESTA_ON_BOTH_ENGINES(UpgradedClub);

TEST_P(UpgradedClub, BackedUpAndRestoredHasEverything)
{
    const struct {
        const char* fixture;
        void (*takeBack)(Site&);
    } clubs[]{{OLDER_CLUB, takeEveryPaymentBack}, {CARRYING_CLUB, takeEveryCarriedPaymentBack}};
    for (const auto& [fixture, takeBack] : clubs) {
        SCOPED_TRACE(fixture);
        const OlderClubFolder club(fixture);
        startAcceptingTheUpdate(club.path());
        const RestoredSite byRestore(GetParam(), club.backup());
        for (const QString& upgraded : {club.path(), byRestore.siteFolder()}) {
            SCOPED_TRACE(qPrintable(upgraded));
            const QString backup = upgraded + "/upgraded";
            QString before;
            {
                Workstation desk(upgraded);
                before = everythingOf(desk.site);
                makeFolder(backup);
                ASSERT_FALSE(backUp(desk.site, {"data", backup}).refused());
            }
            const RestoredSite restored(GetParam(), backup);
            Workstation desk(restored.siteFolder());
            EXPECT_EQ(everythingOf(desk.site), before);
            takeBack(desk.site);
        }
    }
}

/// A member who joins at the member screen.
void addAMember(Workstation& desk)
{
    Clerk clerk(desk, {addMemberScreens});
    clerk.open("meb").press("新增").type("ctmname", "升級後入會").press("存檔").answer("是否繼續", Answer::No);
    clerk.press("closebtn");
    EXPECT_EQ(desk.db.count(from(ctm).where(ctm.ctmname == "升級後入會")), 1);
}

TEST_P(UpgradedClub, WorkedOnThenRestoredFromItsOwnBackupAndFromTheOlderOneHoldsEachAsItWas)
{
    const OlderClubFolder club;
    // Upgraded by the restore of the older version's backup.
    const RestoredSite upgraded(GetParam(), club.backup());
    const RestoredSite older(GetParam(), club.backup());
    const QString backup = upgraded.siteFolder() + "/worked";
    QString worked, workedData, ledger;
    {
        Workstation desk(upgraded.siteFolder());
        EXPECT_TRUE(isStructureCurrent(desk.site));
        payALineOfTheNewKey(desk);
        addAMember(desk);
        worked = everythingOf(desk.site);
        workedData = contentsOf(desk.db);
        ledger = ledgerOf(desk.db);
        makeFolder(backup);
        ASSERT_FALSE(backUp(desk.site, {"data", backup}).refused());
    }
    // Each restore numbers the lines that the older version left unnumbered afresh, so they are compared by what is
    // paid and recorded where.
    const auto paidAndRecorded = [](const Reader& db) { return paidLines(db) + recordsByLineNumbers(db); };
    const QStringList olderLedger = paidAndRecorded(Workstation(older.siteFolder()).db);
    const auto restoreInPlace = [&](const QString& from) {
        Workstation desk(upgraded.siteFolder());
        const Verdict restored = restore(desk.site, {from, "data"});
        ASSERT_FALSE(restored.refused()) << qPrintable(restored.message());
    };
    restoreInPlace(club.backup());
    {
        Workstation desk(upgraded.siteFolder());
        EXPECT_TRUE(isStructureCurrent(desk.site));
        EXPECT_EQ(paidAndRecorded(desk.db), olderLedger);
        EXPECT_EQ(desk.db.count(from(ctm).where(ctm.ctmname == "升級後入會")), 0);
    }
    restoreInPlace(backup);
    Workstation desk(upgraded.siteFolder());
    EXPECT_EQ(everythingOf(desk.site), worked);
    // Nothing is worked out again: neither by the next start, which keeps its own marks in the settings, nor by the
    // structure update.
    {
        RunningProgram program(upgraded.siteFolder());
        ASSERT_TRUE(program.start());
        EXPECT_EQ(contentsOf(program.site.db()), workedData);
    }
    updateTheStructure(desk.site);
    EXPECT_EQ(ledgerOf(desk.db), ledger);
    EXPECT_EQ(contentsOf(desk.db), workedData);
    deleteThePaymentOfTheNewKey(desk);
}

} // namespace
} // namespace kesta
