// What scanners and door controllers send is not always what was printed or swiped: control characters, halves of
// codes, runs of digits, wildcards. Every box that takes a scan finds nothing in such text and writes nothing, and a
// swipe with garbage in it lets nobody in.

#include "attendance/rules/door_controllers.h"
#include "attendance/rules/entry_desk.h"
#include "attendance/rules/visits.h"
#include "attendance/screens/attendance_screens.h"
#include "fees/charges/rules/charge_slips.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/monthly/rules/barcode_payment.h"
#include "fees/monthly/screens/monthly_screens.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "rentals/rules/slip_lines.h"
#include "requisition/rules/requisition_barcode.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"
#include "tickets/rules/desk.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {
namespace {

// Drives one list of bad texts through a small stocked site by three routes: the rule functions
// called directly, the scan boxes of the screens, and swipes, both handed over as a list and read
// off a simulated reader. The constructor stores members, a group, tickets, goods and a charge
// slip, so that a match made too loosely has something to hit. These tests take the row count of
// every table first and compare it at the end. Sound scans run beside the garbage show that the
// same paths do find what is stored. The last test turns to a sound card, and checks which date
// and time its visit is stored with.
class GarbageScans : public SiteTest {
protected:
    GarbageScans()
    {
        // Gives the garbage near misses: "%A0_%" used as a wildcard pattern would match both A01
        // and A02, and "\x01" before 12345678 differs from this card by one character only.
        addRow(ctm, {{ctm.ctmno, "A01"},
                     {ctm.ctmname, "王大明"},
                     {ctm.cardno, "12345678"},
                     {ctm.tel1, "02-2345678"},
                     {ctm.addressc, "台北市中山路"}});
        // A blank scan, trimmed to nothing, must not be taken for this member's missing card
        // number.
        addRow(ctm, {{ctm.ctmno, "A02"}, {ctm.ctmname, "李小華"}}); // no card
        addRow(ctmgroup, {{ctmgroup.groupno, "G1"}});
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}, {ctmgpitem.inorder, 2}});
        addRow(tpubitem, {{tpubitem.tnum, "T0001"}, {tpubitem.ticketno, "A"}, {tpubitem.packnum, "P1"}});
        // In no package, so that a blank package code has a ticket it could wrongly collect.
        addRow(tpubitem, {{tpubitem.tnum, "T0002"}, {tpubitem.ticketno, "A"}});
        addRow(costi, {{costi.itemno, "M"}, {costi.itemname, "月費"}});
        addRow(goods, {{goods.goodno, "G0001"}, {goods.gbarcode, "4710001"}});
        // The slip has one line of 500 and nothing here pays it, so scanning C00001 later yields
        // 500.
        Row header(charge);
        header[charge.tradeno] = "C00001";
        header[charge.ctmno] = "A01";
        Rows lines(chargei);
        Row& line = lines.add();
        line[chargei.itemno] = "M";
        line[chargei.amount] = 500;
        Transaction tx(db);
        createChargeSlip(tx, header, lines);
        tx.commit();
        site.session().shift = "早班";
        // Member, group and check-in order, end to end.
        for (const auto& [part, start, length] : {std::tuple{setting::barcodeMember, 1, 4},
                                                  {setting::barcodeGroup, 5, 3},
                                                  {setting::barcodeCheckInOrder, 8, 3}}) {
            // Starts count from 1. In "A01 G1 2" the member is characters 1 to 4 ("A01 "), the
            // group 5 to 7 ("G1 ") and the order the 2 at character 8, which is the inorder stored
            // for A01 in G1.
            site.settings().set(part.present, true);
            site.settings().set(part.start, start);
            site.settings().set(part.length, length);
        }
    }

    /// How many rows each table holds.
    QStringList counts() const
    {
        // Walks the schema's own list of tables, so a table added there is counted without a
        // change here. Equal lists mean equal numbers of rows, table by table.
        QStringList all;
        for (const Container* container : containers())
            for (const Table* table : container->tables)
                all += table->name() + ' ' + QString::number(db.count(from(*table)));
        return all;
    }

    /// What no code, card, slip, ticket or barcode is: each is sent as it stands and, where it matters, trimmed.
    const QStringList garbage{
        "",
        " \t\r\n\u3000",
        "\x01\x02\x1b[2J\x7f",
        QString(QChar(0)),
        QString(2, QChar(0)) + " ",
        "\x01"
        "12345678",
        "C00001\x01",
        QString(4000, u'9'),
        QString(300, u'許'),
        "%",
        "_",
        "%A0_%",
        "' OR '1'='1",
        "\\",
        "\uFFFD\uFFFE",
        QString(QChar(0xD800)) + "A01",
        "-1",
        "1e999999",
    };
};
KESTA_ON_BOTH_ENGINES(GarbageScans);

TEST_P(GarbageScans, FindNothingAndWriteNothing)
{
    const QStringList before = counts();
    const Settings& settings = site.settings();
    for (const QString& text : garbage) {
        // Percent-encoded, so that control characters and blanks can be read in a failure message.
        SCOPED_TRACE(text.toUtf8().toPercentEncoding().toStdString());
        const QString trimmed = text.trimmed();

        // The entry desks and the front-desk console.
        EXPECT_FALSE(findVisitor(db, text));
        // Text of blanks alone, U+3000 among them, is skipped here. A NUL is no space to
        // trimmed(), so texts holding one are still searched for.
        if (!trimmed.isEmpty())
            EXPECT_EQ(db.count(membersLike(db, text)), 0);
        for (const LookupKind kind : {LookupKind::Code, LookupKind::Name, LookupKind::Phone, LookupKind::Birthday,
                                      LookupKind::Address, LookupKind::Ticket})
            EXPECT_TRUE(lookUpMembers(db, kind, text).empty()) << qPrintable(kindLabel(kind));

        // The bills scanned for the monthly payment.
        Rows grid = emptyScanGrid();
        // The grid is new for each text, so a line found in it can only come from this scan.
        EXPECT_TRUE(scanSlip(site, grid, text).refused());
        EXPECT_TRUE(grid.empty());

        // The ticket desks.
        Document sale = newDeskSale(settings);
        // The returned text is the complaint: it must be there for garbage, and is empty for the
        // sound package P1 below.
        EXPECT_FALSE(addScannedDeskTickets(db, site, sale, text, "A01").isEmpty());
        EXPECT_TRUE(sale[tsitem].empty());
        EXPECT_TRUE(lookUpPackage(db, text, PackagePurpose::Collection).tickets.empty());

        // The rentals' barcodes.
        for (const ScanMatch match : {ScanMatch::Exact, ScanMatch::Prefix})
            EXPECT_FALSE(scannedGoods(db, text, match));

        // The check-in slip.
        const RequisitionBarcode read = readRequisitionBarcode(db, settings, text);
        // The 4000 nines are long enough to fill all three positions, so length alone does not
        // refuse them: no member or group has such a code.
        EXPECT_TRUE(read.member.isEmpty() && read.group.isEmpty()) << qPrintable(read.member + read.group);
        EXPECT_TRUE(checkCheckIn(db, settings, read).refused());
    }
    EXPECT_EQ(counts(), before);

    // The sound texts are found, so the garbage above was refused for what it is. A NUL, which no stored text holds,
    // is left out on both engines alike.
    EXPECT_TRUE(findVisitor(db, "12345678"));
    // The NUL drops out and leaves 12345678, whereas the "\x01" in the garbage stays and spoils
    // the same card number.
    EXPECT_TRUE(findVisitor(db, QString("1234") + QChar(0) + "5678"));
    Rows grid = emptyScanGrid();
    EXPECT_EQ(*scanSlip(site, grid, "C00001"), Decimal(500));
    Document sale = newDeskSale(settings);
    EXPECT_TRUE(addScannedDeskTickets(db, site, sale, "P1", "A01").isEmpty());
    // "471" is the beginning of the stored barcode 4710001.
    EXPECT_TRUE(scannedGoods(db, "471", ScanMatch::Prefix));
    EXPECT_FALSE(checkCheckIn(db, settings, readRequisitionBarcode(db, settings, "A01 G1 2")).refused());
}

TEST_P(GarbageScans, ScanBoxesSayWhatTheyDidNotFind)
{
    Clerk clerk{*this,
                {addFrontDeskScreens, addMonthlyScreens, addTicketScreens, addChargeScreens, addMemberScreens,
                 addMasterDataScreens}};
    // Counted once the clerk is set up, so that the comparison covers only the opening, typing and
    // closing below.
    const QStringList before = counts();
    // The screen, its scan box and the message it must show.
    const std::vector<std::tuple<QString, QString, QString>> boxes{{"counter", "輸入", "查無資料"},
                                                                   {"payall2", "收費單號", "此資料不在檔內"},
                                                                   {"tsalecount", "票卷號碼", "查無此號碼"}};
    for (const auto& [screen, box, said] : boxes) {
        clerk.open(screen);
        // What a scanner can type.
        for (const QString& text : garbage) {
            // Leaves out blank text and any text with a control character, a lone surrogate or a
            // noncharacter: "%A0_%" is typed, "C00001\x01" is not.
            if (!text.trimmed().isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isPrint(); })) {
                // Cut to 20 characters, as some of the texts run to hundreds or thousands.
                SCOPED_TRACE((screen + ' ' + text.left(20)).toStdString());
                clerk.type(box, text).acknowledge(said);
            }
        }
        clerk.run([&] { clerk.screen().quit(); });
    }
    EXPECT_EQ(counts(), before);
}

TEST_P(GarbageScans, SwipesOfGarbageCardsLetNobodyIn)
{
    std::vector<Swipe> swipes;
    for (const QString& card : garbage)
        swipes.push_back({.card = card, .date = Date(2026, 3, 16), .time = "08:15"});
    const QStringList before = counts();
    // The list returned names the members let in, so it must be empty under either reading.
    EXPECT_TRUE(recordSwipes(site, swipes, SwipeReading::Timer).isEmpty());
    EXPECT_TRUE(recordSwipes(site, swipes, SwipeReading::Refresh).isEmpty());
    EXPECT_EQ(counts(), before);

    // Read off a reader by the entry monitor, among them one sound swipe.
    site.settings().set(setting::cardReaders[0].port, 1);
    site.settings().set(setting::cardReaders[0].controller, 1);
    // Shared with the driver, which reads the swipes from this map.
    const auto readers = std::make_shared<std::map<QString, SimulatedReader>>();
    (*readers)["01"].swipes = swipes;
    (*readers)["01"].swipes.push_back({.card = "12345678", .date = Date(2026, 3, 16), .time = "09:00"});
    installControllerDriver(simulatedDriver(readers));
    // The driver is installed for the whole process, so it is taken out however the test ends.
    // Declared before the clerk, the guard runs after the clerk is gone.
    const auto uninstall = qScopeGuard([] { installControllerDriver({}); });
    Clerk clerk{*this, {addAttendanceScreens}};
    clerk.open("inmonitor", {.cell = {9, 38}}).press("更新");
    EXPECT_EQ(clerk.column("會員代號", "entries"), QStringList{"A01"});
    // The calls above stored no visit, so the one row is that of the sound swipe at 09:00.
    EXPECT_EQ(db.count(from(mindata)), 1);
}

TEST_P(GarbageScans, SwipesWhoseDateOrTimeCannotBeReadTakeTheComputersClock)
{
    // The clock stands at 10:30 on 16 March 2026.
    const Date day(2026, 3, 2);
    // The date sent, the time sent, and what is stored. Each half falls back by itself: 30
    // February with 08:15 gives 16 March at 08:15, while 2 March with "25:61" keeps its date and
    // takes 10:30. Seconds are dropped, and "8:5", without its leading zeros, is not read as a
    // time.
    const std::vector<std::tuple<Date, QString, QString>> swipes{
        {day, "08:15", "2026-03-02 08:15"},
        {day, "08:15:59", "2026-03-02 08:15"},
        {Date(), "08:15", "2026-03-16 08:15"},
        {Date(2026, 2, 30), "08:15", "2026-03-16 08:15"},
        {day, "", "2026-03-02 10:30"},
        {day, "     ", "2026-03-02 10:30"},
        {day, "25:61", "2026-03-02 10:30"},
        {day, "8:5", "2026-03-02 10:30"},
        {day, "ab:cd", "2026-03-02 10:30"},
        {day,
         "0\x01:\x1b"
         "5",
         "2026-03-02 10:30"},
        {day, QString(QChar(0)) + "8:15", "2026-03-02 10:30"},
        {day, QString(5000, u'許'), "2026-03-02 10:30"},
    };
    for (const auto& [date, time, stored] : swipes) {
        SCOPED_TRACE(time.toUtf8().toPercentEncoding().toStdString());
        Transaction tx(db);
        // Clears the visit of the swipe before, so that the first row read below belongs to this
        // one.
        tx.remove(mindata, {});
        tx.commit();
        // An unreadable date or time does not turn away a sound card: the member is let in each
        // time.
        EXPECT_EQ(recordSwipes(site, {{.card = "12345678", .date = date, .time = time}}, SwipeReading::Refresh),
                  QStringList{"A01"});
        const auto visit = db.first(from(mindata));
        // Stops the test here when no visit is stored, as the lines below dereference it.
        ASSERT_TRUE(visit);
        EXPECT_EQ(visit->value(mindata.tradedate).toString() + ' ' + (*visit)[mindata.mtime].trimmed(), stored);
        EXPECT_EQ((*visit)[mindata.mltime], (*visit)[mindata.mtime]);
    }
}

} // namespace
} // namespace kesta
