/*
 * Tests the rules for ticket numbers, issues, sales, take-outs and collections, first as plain
 * functions and then against a database. The database tests share a fixture that issues a handful
 * of tickets, builds collections in memory and saves them inside a transaction. A document that
 * takes a ticket leaves its number as a stamp on the ticket's row, so the tests read those stamps
 * back after a save, an edit or a delete. Whether a ticket is known by its number alone or by
 * number and type is a setting, and several rules are tried both ways.
 */
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/issue.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {
namespace {

// Each case runs in one of two ways: a run is compared by its size, its first numbers and its last
// one, or a refusal is compared by its whole message. The run counts up in the digits at the end
// and keeps their width, so A001 with 10 tickets ends at A010.
TEST(BatchTicketNumbers, RunsCountInTheirTrailingDigitsAndRefuseWhatTheyCannotHold)
{
    struct Case {
        QString start;
        qint64 quantity;
        // Just the beginning of the run, as long as the case cares to spell it out; the size and
        // the last number cover the rest.
        QStringList first;
        QString last;
        // Left empty, it says that the run must succeed; the loop chooses its branch by this.
        QString refusal = {};
    };
    // The twenty-digit start is larger than a 64-bit integer can hold, so counting must not go
    // through one; its outer blanks are dropped too. A998 has room for 998 and 999 but five
    // tickets would need 1002, and 999 with two tickets would need 1000, so both are refused
    // rather than made longer. A01 with 10 tickets would end at 10 and so fit its two digits, yet
    // it is refused, with the message for a wrong starting number.
    const std::vector<Case> cases{
        {"A2024001", 25, {"A2024001", "A2024002"}, "A2024025"},
        {"0004120", 3, {"0004120", "0004121", "0004122"}, "0004122"},
        {"A001", 9, {"A001"}, "A009"},
        {"A001", 10, {"A001"}, "A010"},
        {" 99999999999999999990 ", 3, {"99999999999999999990"}, "99999999999999999992"},
        {"T9", 5, {}, {}, "S 起始號碼輸入有誤請檢查"},
        {"A01", 10, {}, {}, "S 起始號碼輸入有誤請檢查"},
        {"AB1X", 5, {}, {}, "S 尾碼2碼不為數字,請檢查"},
        {"A998", 5, {}, {}, "S 尾碼2碼不足產生5張票券,請檢查"},
        {"999", 2, {}, {}, "S 尾碼3碼不足產生2張票券,請檢查"},
    };
    for (const Case& c : cases) {
        // Names the starting number in a failure message, since the cases share the same checks.
        SCOPED_TRACE(c.start.toStdString());
        const Outcome<QStringList> run = batchTicketNumbers(c.start, c.quantity);
        if (!c.refusal.isEmpty()) {
            // An ASSERT leaves the test at once, which keeps the next line from reading a refusal
            // that is not there.
            ASSERT_TRUE(run.refused());
            EXPECT_EQ(run.refusal().message, c.refusal);
            continue;
        }
        ASSERT_FALSE(run.refused());
        EXPECT_EQ(run->size(), c.quantity);
        EXPECT_EQ(run->mid(0, c.first.size()), c.first);
        EXPECT_EQ(run->last(), c.last);
    }
    // Nothing to start from, or nothing to make, is an empty run and not a refusal, so a caller
    // must be ready for a list without a last number.
    EXPECT_TRUE(batchTicketNumbers("", 5)->isEmpty());
    EXPECT_TRUE(batchTicketNumbers("A001", 0)->isEmpty());
}

// The first argument is the last valid day and the second the day of use. With 16 March as the
// last day, the ticket still passes on the 16th and is expired on the 17th. A null date sets no
// limit.
TEST(TicketValidity, ATicketIsValidThroughItsLastDay)
{
    const Date day(2026, 3, 16);
    EXPECT_FALSE(isExpired(day, day));
    EXPECT_TRUE(isExpired(day, day.addDays(1)));
    EXPECT_FALSE(isExpired(Date(), day));
}

// Holds the tickets that the tests below look up by name, with helpers to build, save and reload
// collections. The tests rely on exact numbers, types and packages here, so a ticket added to the
// constructor can change the sizes and lists they expect.
class TicketRules : public SiteTest {
protected:
    TicketRules()
    {
        // T1 carries a validity of 30 days and T2 none.
        addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.tickname, "成人票"}, {ticket.atvday, 30}});
        addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "兒童票"}});
        // A001 is issued under both types, T1 first. A search by number alone is expected to give
        // the T1 ticket, so the order of these calls matters.
        issue("A001", "T1");
        // A002 and A003 exist under T1 alone and make up package P1, which lets a test tell a
        // match by number from a match by number and type.
        issue("A002", "T1", {}, "P1");
        issue("A003", "T1", {}, "P1");
        issue("A001", "T2");
        // The two last days lie on either side of the limit: with 16 March 2026 as the site's day,
        // OLD1 is expired and NOW1 is in its last valid day.
        issue("OLD1", "T1", Date(2026, 3, 15));
        issue("NOW1", "T1", Date(2026, 3, 16));
    }
    // Writes the ticket's row straight to the table, past the checks of an issue, so it can set up
    // states that those checks would refuse, such as one number under two types. The date comes
    // before the package, hence the empty braces in calls that give a package alone.
    void issue(const QString& number, const QString& type, Date validUntil = {}, const QString& package = {})
    {
        addRow(tpubitem, {{tpubitem.pubno, "P0001"},
                          {tpubitem.tnum, number},
                          {tpubitem.ticketno, type},
                          {tpubitem.usedate, validUntil},
                          {tpubitem.packnum, package},
                          {tpubitem.tradeqty, 1}});
    }
    // Turns on the rule that a ticket is identified by number and type together; off, a number
    // alone identifies it.
    void keyByType(bool on) { site.settings().set(setting::ticketKeyHasType, on); }
    /// Which documents each ticket with that number is collected on, by type: "T1:B1 T2:".
    QString collectedOn(const QString& number)
    {
        QStringList marks;
        // One mark for each ticket of the number, with nothing after the colon while it is not
        // collected. After a collection B1 of the T2 ticket, A001 therefore reads "T1: T2:B1".
        for (const Row& row : db.rows(from(tpubitem).where(tpubitem.tnum == number)))
            marks += row[tpubitem.ticketno] + ":" + row[tpubitem.btradeno];
        return marks.join(' ');
    }
    // Builds a new collection in memory and stores nothing. Blank pairs are allowed and make blank
    // lines, which the tests use to see that such lines are passed over.
    Document collection(const QString& number, std::vector<std::pair<QString, QString>> tickets)
    {
        Document made = newCollection(site.today());
        made.header[tickback.tbackno] = number;
        for (const auto& [tnum, type] : tickets) {
            Row& line = made[tbitem].add();
            line[tbitem.tnum] = tnum;
            line[tbitem.ticketno] = type;
            line[tbitem.tradeqty] = 1;
            // Each line has quantity 1 and price 150, so three lines must add up to the 450 that a
            // later test expects in the header.
            line[tbitem.saleprice] = 150;
        }
        return made;
    }
    // Reads header and lines back from the database, which makes the result a stored document:
    // saving it again is an edit and not a new collection. The number must exist, since the result
    // of the search is dereferenced without a test.
    Document stored(const QString& number)
    {
        return readDocument(db, *db.find(tickback.tbackno, number), collectionDetails());
    }
    // Commits when the save was accepted. After a refusal the transaction ends without a commit,
    // and the tests then expect neither a header nor a stamp of that document.
    Verdict save(Document& document)
    {
        Transaction tx(db);
        Verdict verdict = saveCollection(tx, site, document);
        if (!verdict.refused())
            tx.commit();
        return verdict;
    }
};
// Gives the TEST_P cases of this fixture the engines they run on; a parameterized test has nothing
// to run with until its fixture is instantiated.
KESTA_ON_BOTH_ENGINES(TicketRules);

// The last argument of findTicket says whether the type counts. Without it, a request for A001 of
// T2 still yields the T1 ticket, the first of that number; with it, the T2 ticket. Trailing blanks
// in the number do not matter, and an empty number finds nothing even if a type is given.
TEST_P(TicketRules, ALineFindsTheFirstTicketOfItsNumberOrOfItsNumberAndType)
{
    EXPECT_EQ((*findTicket(db, {"A001", "T2"}, false))[tpubitem.ticketno], "T1");
    EXPECT_EQ((*findTicket(db, {"A001 ", "T2"}, true))[tpubitem.ticketno], "T2");
    EXPECT_FALSE(findTicket(db, {"A002", "T2"}, true));
    EXPECT_FALSE(findTicket(db, {"", "T1"}, false));
    EXPECT_EQ((*findTicketByNumber(db, "A001"))[tpubitem.ticketno], "T1");
}

// A stamp is cleared by naming the document that set it, so a document that lost a ticket to
// another cannot wipe the other's stamp. Both calls return whether a ticket was changed.
TEST_P(TicketRules, AClearingReleasesOnlyTheStampOfItsOwnDocument)
{
    {
        Transaction tx(db);
        // Price, buyer and last valid day, which a sale writes to the ticket along with its stamp.
        // The day is handed over ready: 15 April is 30 days after 16 March.
        const SaleParticulars sold{150, "M1", Date(2026, 4, 15)};
        EXPECT_TRUE(stampTicket(tx, TicketDocument::Sale, {"A002"}, false, {site.today(), "S1"}, &sold));
        EXPECT_TRUE(stampTicket(tx, TicketDocument::TakeOut, {"A003"}, false, {site.today(), "R1"}));
        EXPECT_FALSE(stampTicket(tx, TicketDocument::Sale, {"NONE"}, false, {site.today(), "S1"}));
        // A003 carries R1, so a clearing in the name of R2 must change nothing and say so.
        EXPECT_FALSE(clearTicketStamp(tx, TicketDocument::TakeOut, {"A003"}, false, "R2"));
        tx.commit();
    }
    Row a2 = *findTicketByNumber(db, "A002");
    EXPECT_EQ(a2[tpubitem.stradeno], "S1");
    EXPECT_EQ(a2[tpubitem.usedate], Date(2026, 4, 15));
    EXPECT_EQ((*findTicketByNumber(db, "A003"))[tpubitem.ctradeno], "R1");
    {
        Transaction tx(db);
        EXPECT_TRUE(clearTicketStamp(tx, TicketDocument::Sale, {"A002"}, false, "S1"));
        tx.commit();
    }
    // The row read earlier is a copy of the state at that time, so it has to be read again after
    // each transaction.
    a2 = *findTicketByNumber(db, "A002");
    EXPECT_TRUE(a2[tpubitem.salesdate].isEmpty());
    EXPECT_EQ(a2[tpubitem.ctmno], "M1") << "an edit keeps the buyer and the price";
    {
        Transaction tx(db);
        stampTicket(tx, TicketDocument::Sale, {"A002"}, false, {site.today(), "S1"});
        // The last argument asks for the buyer and the price to be wiped as well. M1 was still on
        // the ticket from the first sale, so an empty buyer afterwards shows that this flag did
        // it.
        clearTicketStamp(tx, TicketDocument::Sale, {"A002"}, false, "S1", true);
        tx.commit();
    }
    a2 = *findTicketByNumber(db, "A002");
    EXPECT_EQ(a2[tpubitem.ctmno], "");
    EXPECT_EQ(a2[tpubitem.saleprice], Decimal());
}

// Covers repeats inside one document and tickets held by another, each with and without the type.
// By number, A001 and A002 are both repeated; with the type, A001 of T1 and A001 of T2 are two
// tickets and A002 alone remains. The two blank lines must not count as a repeat of each other.
TEST_P(TicketRules, DuplicatesAreFoundWithinADocumentAndOnOthersOfItsKind)
{
    const TicketDocumentKind& kind = ticketDocumentKind(TicketDocument::Collection);
    Document saved = collection("B1", {{"A003", "T1"}});
    ASSERT_FALSE(save(saved).refused());
    const Document lines = collection(
        "B2", {{"A002", "T1"}, {"A001", "T1"}, {"A001", "T2"}, {"A002", "T1"}, {"", ""}, {"", ""}, {"A003", "T1"}});
    // The list follows the first appearance of each number, so A002 leads although the second A001
    // comes before the second A002. ListOrder::Numbers sorts it instead.
    EXPECT_EQ(repeatedTickets(kind, lines[tbitem], false), QStringList({"A002", "A001"}));
    EXPECT_EQ(repeatedTickets(kind, lines[tbitem], false, ListOrder::Numbers), QStringList({"A001", "A002"}));
    EXPECT_EQ(repeatedTickets(kind, lines[tbitem], true), QStringList({"A002"}));
    EXPECT_EQ(ticketsOnOtherDocuments(db, kind, lines[tbitem], "B2", false), QStringList({"A003"}));
    // Asked in the name of B1, the same lines are held by nobody else: a document's own stored
    // lines do not stand against it, or no edit could be saved.
    EXPECT_TRUE(ticketsOnOtherDocuments(db, kind, lines[tbitem], "B1", false).isEmpty());
    EXPECT_TRUE(ticketsOnOtherDocuments(db, kind, collection("B2", {{"A003", "T2"}})[tbitem], "B2", true).isEmpty());

    // These lines break both rules, since A003 is also on B1. The repeat inside the document is
    // the one told of.
    const Verdict within = checkTicketDuplicates(db, kind, lines[tbitem], "B2", false, ListOrder::Numbers);
    EXPECT_EQ(within.refusal().message, "S 票卷號碼「A001」「A002」已在此單據內重覆回收");
    const Verdict across = checkTicketDuplicates(db, ticketDocumentKind(TicketDocument::Collection),
                                                 collection("B2", {{"A003", "T1"}})[tbitem], "B2", false);
    EXPECT_EQ(across.refusal().message, "S 票卷號碼「A003」已重覆回收");
}

// Two opposite tests of a batch: a collection or sale needs numbers that are issued, an issue
// needs numbers that are not.
TEST_P(TicketRules, BatchRunsAreTestedAgainstTheIssuedTickets)
{
    EXPECT_EQ(unissuedTickets(db, {"A001", "A002", "A004"}, "T2", false), QStringList({"A004"}));
    // With the type counted, A002 joins the missing ones, as it was issued under T1 and not under
    // T2.
    EXPECT_EQ(unissuedTickets(db, {"A001", "A002", "A004"}, "T2", true), QStringList({"A002", "A004"}));
    EXPECT_EQ(checkBatchIssued(db, {"A002", "A004", "A005"}, "", false).refusal().message,
              "S 票卷號碼不正確，請重新確認。「A004」「A005」");
    EXPECT_FALSE(checkBatchNew(db, {"A004", "A005"}, {}, "T1", false).refused());
    // The third argument holds the numbers already listed on the issue being made, which the
    // database cannot know of yet. A005 is there, so the batch is refused though no such ticket is
    // stored.
    EXPECT_TRUE(checkBatchNew(db, {"A004", "A005"}, {"A005"}, "T1", false).refused());
    EXPECT_TRUE(checkBatchNew(db, {"A003", "A004"}, {}, "T1", false).refused());
    EXPECT_FALSE(checkBatchNew(db, {"A003", "A004"}, {}, "T2", true).refused());
}

// A text may name a ticket or a package. Tickets are tried first, and isTicketNumber tells the
// caller which of the two was found.
TEST_P(TicketRules, APackageIsTakenWhereNoTicketHasItsNumber)
{
    PackageLookup sale = lookUpPackage(db, "P1", PackagePurpose::Sale);
    EXPECT_FALSE(sale.isTicketNumber);
    EXPECT_EQ(sale.tickets.size(), 2);
    sale = lookUpPackage(db, "A001", PackagePurpose::Sale);
    EXPECT_TRUE(sale.isTicketNumber);
    EXPECT_EQ(sale.tickets.size(), 2) << "both unsold tickets of that number";
    // A package named like a ticket yields to the ticket.
    issue("A009", "T1", {}, "A001 ");
    sale = lookUpPackage(db, "A001", PackagePurpose::Sale);
    EXPECT_TRUE(sale.isTicketNumber);
    EXPECT_EQ(sale.tickets.size(), 2) << "the tickets of that number, not the package's";
    for (const Row& ticket : sale.tickets)
        EXPECT_EQ(ticket[tpubitem.tnum].trimmed(), "A001");
    // The package's ticket must be left out without being recorded as a removed row of the list.
    EXPECT_TRUE(sale.tickets.removed().empty());

    // For a collection, tickets already collected drop out of the package: with A002 on B1, P1
    // yields A003 alone.
    Document used = collection("B1", {{"A002", "T1"}});
    ASSERT_FALSE(save(used).refused());
    const PackageLookup collected = lookUpPackage(db, "P1", PackagePurpose::Collection);
    ASSERT_EQ(collected.tickets.size(), 1);
    EXPECT_EQ(collected.tickets[0][tpubitem.tnum], "A003");
    EXPECT_TRUE(lookUpPackage(db, "NONE", PackagePurpose::Collection).tickets.empty());
}

// Follows one collection through save, edit and delete, with tickets known by number and type. The
// T1 ticket of A001 must stay without a stamp throughout.
TEST_P(TicketRules, ACollectionStampsItsTicketsAndAnEditOrADeleteReleasesThem)
{
    keyByType(true);
    Document first = collection("B1", {{"A001", "T2"}, {"A002", "T1"}, {"A003", "T1"}, {"", ""}});
    first.header[tickback.deptno] = "D1";
    site.session().shift = "S1";
    ASSERT_FALSE(save(first).refused());
    EXPECT_EQ(collectedOn("A001"), "T1: T2:B1");
    EXPECT_EQ(collectedOn("A002"), "T1:B1");
    Document edited = stored("B1");
    // The fourth, blank line is dropped in the save, so quantity, line counter and stored lines
    // are all 3. The shift comes from the session and the department of the header is copied to
    // the lines.
    EXPECT_EQ(edited.header[tickback.tqty], Decimal(3));
    EXPECT_EQ(edited.header[tickback.totamo], Decimal(450));
    EXPECT_EQ(edited.header[tickback.schno], "S1");
    EXPECT_EQ(edited.header[tickback.imaxno], Decimal(3));
    ASSERT_EQ(edited[tbitem].size(), 3);
    EXPECT_EQ(edited[tbitem][0][tbitem.deptno], "D1");

    // Another document stamped A003 meanwhile: the edit must not take that stamp away.
    {
        Transaction tx(db);
        stampTicket(tx, TicketDocument::Collection, {"A003", "T1"}, true, {site.today(), "X9"});
        tx.commit();
    }
    edited[tbitem].removeAt(2);
    edited[tbitem].removeAt(1);
    edited.header[tickback.datadate] = Date(2026, 3, 10);
    ASSERT_FALSE(save(edited).refused());
    EXPECT_EQ(collectedOn("A002"), "T1:");
    EXPECT_EQ(collectedOn("A003"), "T1:X9");
    // The edit changed the document's date alone for this ticket; its stamp must follow, even
    // though the line itself stayed as it was.
    EXPECT_EQ((*findTicket(db, {"A001", "T2"}, true))[tpubitem.backdate], Date(2026, 3, 10));

    {
        Transaction tx(db);
        deleteCollection(tx, site, stored("B1"));
        tx.commit();
    }
    EXPECT_EQ(collectedOn("A001"), "T1: T2:");
    EXPECT_FALSE(db.exists(from(tbitem).where(tbitem.tbackno == "B1")));
    EXPECT_FALSE(db.find(tickback.tbackno, "B1"));
}

// The setting decides between a refusal ("0") and a list of expired numbers to warn of ("1"). In
// both cases NOW1, in its last valid day, must not be named.
TEST_P(TicketRules, ANewCollectionRefusesOrWarnsOfExpiredTickets)
{
    site.settings().store(setting::collectExpiredTickets, "0");
    const Document expired = collection("B1", {{"NOW1", "T1"}, {"OLD1", "T1"}});
    EXPECT_EQ(checkCollection(db, site, expired).refusal().message, "S票券:OLD1已超過有效期限");
    site.settings().store(setting::collectExpiredTickets, "1");
    const Outcome<QStringList> warned = checkCollection(db, site, expired);
    ASSERT_FALSE(warned.refused());
    EXPECT_EQ(*warned, QStringList({"OLD1"}));
    EXPECT_EQ(expiredWarning("OLD1"), "S 票券號碼:OLD1超過有效日期");

    site.settings().store(setting::collectExpiredTickets, "0");
    Document saved = collection("B1", {{"NOW1", "T1"}});
    ASSERT_FALSE(save(saved).refused());
    Document edited = stored("B1");
    // Puts the expired OLD1 on a collection that is already stored, with the setting still on
    // refusal, to show that the check goes by the document being new.
    edited[tbitem].add().copyFrom(expired[tbitem][1]);
    EXPECT_FALSE(checkCollection(db, site, edited).refused()) << "an edit is not tested for expiry";
}

// A ticket held elsewhere stops the collection whatever the setting, so it has to be told of
// before the clerk is bothered with a warning of expiry.
TEST_P(TicketRules, ATicketOnAnotherCollectionIsRefusedBeforeAnExpiredOneIsToldOf)
{
    Document saved = collection("B1", {{"A003", "T1"}});
    ASSERT_FALSE(save(saved).refused());
    // The loop variable shares its name with the namespace. In front of :: the language looks for
    // namespaces and types and passes over variables, so the setting is still found.
    for (const char* setting : {"0", "1"}) {
        site.settings().store(setting::collectExpiredTickets, setting);
        EXPECT_EQ(checkCollection(db, site, collection("B2", {{"OLD1", "T1"}, {"A003", "T1"}})).refusal().message,
                  "S 票卷號碼「A003」已重覆回收");
    }
    // With nothing to tell of expiry, the save alone tests it, under the writer lock.
    Document held = collection("B2", {{"NOW1", "T1"}, {"A003", "T1"}});
    ASSERT_FALSE(checkCollection(db, site, held).refused());
    EXPECT_EQ(save(held).message(), "S 票卷號碼「A003」已重覆回收");
    EXPECT_FALSE(db.find(tickback.tbackno, "B2"));
    EXPECT_EQ(collectedOn("NOW1"), "T1:");
}

// Checks that the combined read costs one statement and keeps its two answers apart: tickets held
// by other documents, and lines stored under the document's own number.
TEST_P(TicketRules, ASaveReadsTheTicketsHeldElsewhereAndItsOwnStoredLinesInOneStatement)
{
    const TicketDocumentKind& kind = ticketDocumentKind(TicketDocument::Collection);
    Document saved = collection("B1", {{"A003", "T1"}});
    ASSERT_FALSE(save(saved).refused());
    // A line that outlived its collection, under the number that the next one takes, and one of it stored with a
    // trailing blank, as an older file may hold it.
    addRow(tbitem, {{tbitem.tbackno, "B2"}, {tbitem.tnum, "A001"}, {tbitem.ticketno, "T1"}});
    addRow(tbitem, {{tbitem.tbackno, "B2 "}, {tbitem.tnum, "A002"}, {tbitem.ticketno, "T1"}});
    const Document lines = collection("B2", {{"A001", "T1"}, {"A002", "T1"}, {"A003", "T1"}});
    // Taken right before the read, so that the difference holds the statements of that call and
    // not those of the set-up.
    const EngineCounts before = engineCounts();
    const HeldAndStoredLines read = heldAndStoredLines(db, kind, lines[tbitem], " B2");
    EXPECT_EQ((engineCounts() - before).statements, 1);
    // This overload takes the rows already read in place of a database. A001 and A002 are stored
    // under B2 itself, once with a trailing blank, and must not be reported as held elsewhere.
    EXPECT_EQ(ticketsOnOtherDocuments(kind, lines[tbitem], false, read.held), QStringList{"A003"});
    QStringList stored;
    for (const Row& line : read.stored)
        stored += line[tbitem.tnum];
    // The order of the stored lines is not part of what is tested.
    stored.sort();
    EXPECT_EQ(stored, QStringList({"A001", "A002"}));
    // Without a ticket, the stored lines alone.
    EXPECT_EQ(heldAndStoredLines(db, kind, collection("B2", {})[tbitem], "B2").stored.size(), 2);
}

// A check before the save cannot see what another station stores afterwards, so the save must test
// again. The loser must leave neither its header nor its number on the ticket.
TEST_P(TicketRules, OfTwoStationsCollectingOneTicketTheSecondIsRefusedAtItsSave)
{
    // Both passed their tests before either saved.
    Document first = collection("B1", {{"A002", "T1"}});
    Document second = collection("B2", {{"A002", "T1"}});
    ASSERT_FALSE(checkCollection(db, site, first).refused());
    ASSERT_FALSE(checkCollection(db, site, second).refused());
    ASSERT_FALSE(save(first).refused());
    const Verdict late = save(second);
    ASSERT_TRUE(late.refused());
    EXPECT_EQ(late.refusal().message, "S 票卷號碼「A002」已重覆回收");
    EXPECT_FALSE(db.find(tickback.tbackno, "B2"));
    EXPECT_EQ(collectedOn("A002"), "T1:B1");
}

// Tests the number as it is scanned and the whole issue as it is saved, first by number alone and
// then by number and type.
TEST_P(TicketRules, AnIssueRefusesNumbersOfOtherIssuesAndNumbersOnTwoOfItsLines)
{
    // An empty issue whose lines have the columns of the view. The local name hides the fixture's
    // method issue() for the rest of this test.
    Document issue{Row(tickpub), {Rows(tpubitem_v.query().shape())}};
    issue.header[tickpub.pubno] = "P0002";
    issue.header[tickpub.ticketno] = "T2";
    EXPECT_EQ(checkScannedIssueNumber(db, site.settings(), issue, "A002").message(),
              "S此票券號碼已在發行單號:P0001中存在");
    addIssuedNumber(issue, "B1", {}, "");
    addIssuedNumber(issue, "A002", {}, "");
    addIssuedNumber(issue, "B1", {}, "");
    // B1 was added twice and became one line of quantity 2. With A002 and this run of two, the
    // issue has four lines: B1, A002, B2, A003. The second and fourth are numbers that P0001
    // holds, hence the "2,4" in the refusal.
    addIssuedRun(issue, {"B2", "A003"}, Date(2026, 6, 30), "PK");
    ASSERT_EQ(issue[tpubitem].size(), 4);
    EXPECT_EQ(issue[tpubitem][0][tpubitem.tradeqty], Decimal(2));
    EXPECT_EQ(issue[tpubitem][3][tpubitem.line_no], Decimal(4));
    EXPECT_EQ(issue.header[tickpub.imaxno], Decimal(4));
    EXPECT_EQ(checkIssue(db, site.settings(), issue).message(), "S項次2,4,票券代號已存在，請確認");
    keyByType(true);
    // Now the type counts. P0001 has A002 and A003 under T1, while this issue is of T2, so the
    // same lines pass.
    EXPECT_EQ(checkScannedIssueNumber(db, site.settings(), issue, "A002").message(), "");
    EXPECT_FALSE(checkIssue(db, site.settings(), issue).refused());
    // A copied line is a repeat that addIssuedNumber would have merged into the quantity, so the
    // check of the whole issue has to find it.
    issue[tpubitem].add().copyFrom(issue[tpubitem][0]);
    EXPECT_EQ(checkIssue(db, site.settings(), issue).message(), "S票券號碼「B1」重複");
    issue[tpubitem].removeAt(4);

    Transaction tx(db);
    ASSERT_FALSE(saveIssue(tx, site, issue).refused());
    tx.commit();
    EXPECT_EQ(db.count(from(tpubitem).where(tpubitem.pubno == "P0002" && tpubitem.ticketno == "T2")), 4);
}

} // namespace
} // namespace kesta
