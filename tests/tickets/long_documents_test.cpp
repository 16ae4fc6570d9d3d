/*
 * Saves, edits and deletes collections, take-outs and sales of some 430 lines, and checks which
 * tickets bear their stamps afterwards. One set of helpers hides the differences between the three
 * kinds: `make` builds a document, `save` commits it unless it is refused, and `stored` and
 * `remove` work from what the database holds. `stampedBy` and `asStamped` then give the actual and
 * the expected tickets in the same form. The kinds and rounds of a test share one database, so
 * what one round leaves on the tickets matters to the next.
 */
#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/take_out.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {
namespace {

/// Documents of more lines than one read of their tickets takes, of each kind that stamps tickets.
class LongTicketDocuments : public SiteTest {
protected:
    // Twenty tickets stay off the document. The numbers picked out later, 415 and 425, stand near
    // the end of the run, where a fault in a later read would show.
    static constexpr int issued = 450;
    static constexpr int onTheDocument = 430;

    LongTicketDocuments()
    {
        addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.listprice, 100}});
        addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.listprice, 100}});
        Transaction tx(db);
        // Each ticket's price is its place in the run, so that a line given another line's ticket shows in the total.
        for (int at = 1; at <= issued; ++at)
            tx.insert(ticketRow(number(at), "T1", at));
        // A second ticket of a number, issued after the first: where tickets are keyed by number alone, a line of it
        // stands for the first. It has expired, the first has not.
        tx.insert(ticketRow(number(3), "T2", 7, Date(2026, 3, 1)));
        // Both are expired on 16 March. X0001 is issued first but ended last, and the test puts
        // X0002 first on the document, so the order of lines and the order of issue give different
        // answers.
        tx.insert(ticketRow("X0001", "T1", 1, Date(2026, 3, 15)));
        tx.insert(ticketRow("X0002", "T1", 1, Date(2026, 3, 10)));
        tx.commit();
    }
    // The number is padded to four digits: 3 gives `L0003`.
    static QString number(int at) { return "L" + QString::number(at).rightJustified(4, '0'); }
    static QStringList run(int count)
    {
        QStringList numbers;
        for (int at = 1; at <= count; ++at)
            numbers += number(at);
        return numbers;
    }
    // Without a date the ticket has no end and passes the validity test.
    static Row ticketRow(const QString& number, const QString& type, int price, Date validUntil = {})
    {
        Row row(tpubitem);
        row[tpubitem.pubno] = "P1";
        row[tpubitem.tnum] = number;
        row[tpubitem.ticketno] = type;
        row[tpubitem.tradeqty] = 1;
        row[tpubitem.saleprice] = price;
        row[tpubitem.usedate] = validUntil;
        return row;
    }

    // A collection leaves the switch and takes the last return. `key` and `make` tell the kinds
    // apart in the same way.
    static const Details& details(TicketDocument kind)
    {
        switch (kind) {
        case TicketDocument::TakeOut:
            return takeOutDetails();
        case TicketDocument::Sale:
            return saleDetails();
        case TicketDocument::Collection:
            break;
        }
        return collectionDetails();
    }
    static const TextColumn& key(TicketDocument kind)
    {
        switch (kind) {
        case TicketDocument::TakeOut:
            return tickrec.tradeno;
        case TicketDocument::Sale:
            return tsale.tradeno;
        case TicketDocument::Collection:
            break;
        }
        return tickback.tbackno;
    }

    /// A new document of the numbers as its batch dialog makes it, of type T1.
    Document make(TicketDocument kind, const QString& documentNumber, const QStringList& numbers)
    {
        // This header is used for take-outs and sales only, since `newCollection` brings its own.
        // The cast gives both branches the common type `Table`.
        const Table& header = kind == TicketDocument::TakeOut ? static_cast<const Table&>(tickrec) : tsale;
        Document made = kind == TicketDocument::Collection
                            ? newCollection(site.today())
                            : Document{Row(header), {Rows(details(kind).front().view.query().shape())}};
        switch (kind) {
        case TicketDocument::TakeOut:
            made.header[tickrec.datadate] = site.today();
            addTakeOutRun(made, numbers, "T1");
            break;
        case TicketDocument::Sale:
            startSale(site.settings(), made.header);
            made.header[tsale.datadate] = site.today();
            addSaleRun(made, {.numbers = numbers, .type = "T1", .member = "M1", .price = 80});
            break;
        case TicketDocument::Collection:
            // Unlike the other two, this call gets the database: a collection takes its prices
            // from the tickets, while a sale is given 80 and a take-out no price.
            addBatchTickets(db, made, numbers, "T1");
            break;
        }
        made.header[key(kind)] = documentNumber;
        return made;
    }
    Verdict save(TicketDocument kind, Document& document)
    {
        // A refused document leaves the transaction uncommitted, so stamps already set on its
        // earlier lines are not kept.
        Transaction tx(db);
        Verdict verdict;
        switch (kind) {
        case TicketDocument::TakeOut:
            verdict = saveTakeOut(tx, site, document);
            break;
        case TicketDocument::Sale:
            verdict = saveSale(tx, site, document, site.today());
            break;
        case TicketDocument::Collection:
            verdict = saveCollection(tx, site, document);
            break;
        }
        if (!verdict.refused())
            tx.commit();
        return verdict;
    }
    // The header must be on file, because the result of the search is used without a test.
    Document stored(TicketDocument kind, const QString& documentNumber)
    {
        return readDocument(db, *db.find(key(kind), documentNumber), details(kind));
    }
    void remove(TicketDocument kind, const QString& documentNumber)
    {
        // The document is read back first, so the delete works on the lines as last saved and not
        // on a test's own copy.
        const Document document = stored(kind, documentNumber);
        Transaction tx(db);
        switch (kind) {
        case TicketDocument::TakeOut:
            deleteTakeOut(tx, site, document);
            break;
        case TicketDocument::Sale:
            deleteSale(tx, site, document);
            break;
        case TicketDocument::Collection:
            deleteCollection(tx, site, document);
            break;
        }
        tx.commit();
    }
    /// The tickets that bear the document's stamp, as number and type, in the order they were issued.
    QStringList stampedBy(TicketDocument kind, const QString& documentNumber)
    {
        const TicketDocumentKind& stamps = ticketDocumentKind(kind);
        QStringList found;
        for (const Row& row : db.rows(from(tpubitem).where(stamps.stampNumber == documentNumber))) {
            // Every stamp must also bear today's date; a wrong one is reported with the number of
            // its ticket.
            EXPECT_EQ(row[stamps.stampDate], site.today()) << row[tpubitem.tnum].toStdString();
            found += row[tpubitem.tnum] + " " + row[tpubitem.ticketno];
        }
        return found;
    }
    static QStringList asStamped(const QStringList& numbers, bool keyedByType)
    {
        QStringList stamped;
        for (const QString& number : numbers)
            stamped += number + " T1";
        // With the kind in the key, the line of number 3 typed as T2 stands for the second ticket.
        // That one was issued after the whole run, so it moves to the end of the list.
        if (keyedByType) {
            stamped.removeOne(number(3) + " T1");
            stamped += number(3) + " T2";
        }
        return stamped;
    }
    // Gives the place of the first line with that number, or -1 when there is none.
    static int lineOf(const Document& document, TicketDocument kind, const QString& number)
    {
        const Rows& lines = document[ticketDocumentKind(kind).lines];
        for (int at = 0; at < lines.size(); ++at) {
            if (lines[at][ticketDocumentKind(kind).lineNumber] == number)
                return at;
        }
        return -1;
    }
};
KESTA_ON_BOTH_ENGINES(LongTicketDocuments);

/// A sale writes its prices on its tickets, and a collection takes them: the collection comes first.
constexpr TicketDocument everyKind[] = {TicketDocument::Collection, TicketDocument::TakeOut, TicketDocument::Sale};

TEST_P(LongTicketDocuments, EachLineStampsTheFirstTicketItStandsForAndAnEditOrADeleteReleasesOnlyItsOwnStamps)
{
    for (const TicketDocument kind : everyKind) {
        // Keyed by number alone, a line typed T2 still stamps the first ticket of number 3. Keyed
        // by number and kind, it stamps the second.
        for (const bool keyedByType : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(int(kind)).arg(keyedByType).toStdString());
            site.settings().set(setting::ticketKeyHasType, keyedByType);
            const TicketDocumentKind& lines = ticketDocumentKind(kind);
            // The run, with a number that no ticket has, and a line of the number issued twice typed as the second.
            Document document = make(kind, "D1", run(onTheDocument) + QStringList{"NONE1"});
            // Index 2 is the third line, number 3. Only its kind is changed; its price stays as
            // `make` set it.
            document[lines.lines][2][lines.lineType] = "T2";
            ASSERT_FALSE(save(kind, document).refused());
            const QStringList all = run(onTheDocument);
            EXPECT_EQ(stampedBy(kind, "D1"), asStamped(all, keyedByType));
            EXPECT_EQ(stored(kind, "D1")[lines.lines].size(), onTheDocument + 1) << "the unknown number is kept";
            if (kind == TicketDocument::Sale)
                EXPECT_EQ(db.count(from(tpubitem).where(tpubitem.saleprice == 80 && tpubitem.ctmno == "M1")),
                          onTheDocument);
            // 1 + 2 + … + 430 = 430 × 431 / 2 = 92665. The unknown number adds nothing, and the
            // retyped line counts with its 3, not with the second ticket's 7.
            if (kind == TicketDocument::Collection)
                EXPECT_EQ(stored(kind, "D1").header[tickback.totamo], Decimal(onTheDocument * (onTheDocument + 1) / 2))
                    << "each line at the price of its own ticket";

            // Another document stamps a ticket of the run meanwhile; the edit takes that line and the first off.
            {
                Transaction tx(db);
                // Number 425 was issued once, so the number alone finds it in both rounds. Its
                // stamp now says X9, while D1 still has a line for it.
                ASSERT_TRUE(stampTicket(tx, kind, {number(425)}, false, {site.today(), "X9"}));
                tx.commit();
            }
            Document edited = stored(kind, "D1");
            for (const QString& gone : {number(425), number(1)})
                edited[lines.lines].removeAt(lineOf(edited, kind, gone));
            ASSERT_FALSE(save(kind, edited).refused());
            QStringList kept = asStamped(all, keyedByType);
            kept.removeOne(number(1) + " T1");
            kept.removeOne(number(425) + " T1");
            // Number 1 is released by the edit. Number 425 is missing too, but because X9 holds
            // it: the edit must not clear a stamp that is no longer D1's.
            EXPECT_EQ(stampedBy(kind, "D1"), kept);
            EXPECT_EQ(stampedBy(kind, "X9"), QStringList{number(425) + " T1"});
            if (kind == TicketDocument::Sale)
                EXPECT_EQ((*findTicketByNumber(db, number(1)))[tpubitem.ctmno], "M1") << "an edit keeps the buyer";

            remove(kind, "D1");
            EXPECT_TRUE(stampedBy(kind, "D1").isEmpty());
            EXPECT_EQ(stampedBy(kind, "X9"), QStringList{number(425) + " T1"});
            // The two left are number 1, released by the edit, and number 425, taken over by X9.
            // D1 held neither when it was deleted.
            if (kind == TicketDocument::Sale)
                EXPECT_EQ(db.count(from(tpubitem).where(tpubitem.ctmno == "M1" || tpubitem.saleprice == 80)), 2)
                    << "a deleted sale forgets the buyers and prices of the tickets it held, not of those released";
            Transaction tx(db);
            // Releases 425 from X9, so that the next round finds the whole run free to be stamped
            // again.
            clearTicketStamp(tx, kind, {number(425)}, false, "X9", true);
            tx.commit();
        }
    }
}

TEST_P(LongTicketDocuments, ATicketHeldOnAnotherDocumentOrExpiredIsRefusedByItsFirstLine)
{
    site.settings().store(setting::collectExpiredTickets, "0");
    for (const TicketDocument kind : everyKind) {
        SCOPED_TRACE(int(kind));
        const QString verb = QString::fromUtf8(ticketDocumentKind(kind).verb);
        // D0 holds number 415, so the longer document meets its first conflict only after 414 good
        // lines.
        Document held = make(kind, "D0", {number(415)});
        ASSERT_FALSE(save(kind, held).refused());
        Document document = make(kind, "D1", run(onTheDocument));
        // The message names the ticket in the way and ends with the verb of the kind of document.
        EXPECT_EQ(save(kind, document).message(), "S 票卷號碼「" + number(415) + "」已重覆" + verb);
        EXPECT_FALSE(db.find(key(kind), "D1"));
        // The 414 tickets before the conflict must be free of D1's stamp as well.
        EXPECT_TRUE(stampedBy(kind, "D1").isEmpty());

        // Two expired tickets after the first read's worth of lines, and the number whose second ticket has expired.
        QStringList numbers = run(onTheDocument);
        // D0 still holds 415, which would be refused before the expired tickets could be.
        numbers.removeOne(number(415));
        document = make(kind, "D1", numbers + QStringList{"X0002", "X0001"});
        if (kind == TicketDocument::Collection) {
            // X0002 is named because its line comes first, although X0001 was issued earlier.
            // Number 3 is not refused, since its line stands for the first ticket, which has no
            // end date.
            EXPECT_EQ(checkCollection(db, site, document).refusal().message, "S票券:X0002已超過有效期限");
            site.settings().store(setting::collectExpiredTickets, "1");
            // Where expired tickets may be collected, the check succeeds and gives their numbers
            // in the order of the lines.
            EXPECT_EQ(*checkCollection(db, site, document), QStringList({"X0002", "X0001"}));
            site.settings().store(setting::collectExpiredTickets, "0");
        } else if (kind == TicketDocument::Sale) {
            // A sale tests validity in its save, so the refusal also has to leave no header
            // behind.
            EXPECT_EQ(save(kind, document).message(), "S票券:X0002已超過有效期限");
            EXPECT_FALSE(db.find(key(kind), "D1"));
        } else {
            ASSERT_FALSE(save(kind, document).refused()) << "a take-out tests no validity";
            // 430 lines less number 415, plus the two expired tickets, make 431.
            EXPECT_EQ(stampedBy(kind, "D1").size(), onTheDocument + 1);
        }
    }
}

} // namespace
} // namespace kesta
