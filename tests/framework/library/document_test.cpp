/*
 * Checks what happens when a slip is saved from a copy that has gone stale. Each test reads its
 * copies first, then changes the stored slip through one of them, and only then saves or compares
 * the other. Saving takes the stored values wherever the copy was not edited and raises a conflict
 * where a line or the header is gone.
 */
#include "framework/library/document.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

using testing::ElementsAre;

/// A slip of numbered lines, edited here while another workstation changes it.
class StaleDocuments : public SiteTest {
protected:
    StaleDocuments()
    {
        Document slip = read();
        slip.header[gmop.tradeno] = "P1";
        for (const int quantity : {1, 2})
            slip[gmopi].add()[gmopi.tradeqty] = quantity;
        save(slip);
    }
    static Details details() { return {{.view = gmopi_v, .counter = &gmop.imaxno}}; }
    Document read()
    {
        const auto header = db.find(gmop.tradeno, "P1");
        return readDocument(db, header ? *header : Row(gmop), details());
    }
    void save(Document& slip)
    {
        tidyLines(slip, details());
        givePermanentNumbers(slip, details());
        Transaction tx(db);
        // This stays empty for a new slip, but also when a stored header can no longer be found,
        // which takeStoredWhereUnchanged answers with ConflictError.
        std::optional<Document> current;
        if (!slip.header.isNew()) {
            if (const auto header = tx.reread(slip.header))
                current = readDocument(tx, *header, details());
        }
        // The merge must come before write, which would otherwise put back old values that nobody
        // edited here.
        takeStoredWhereUnchanged(slip, current, details());
        write(tx, slip);
        tx.commit();
    }
    QStringList lines()
    {
        QStringList all;
        for (const Row& line : db.rows(from(gmopi).orderBy({gmopi.pkno})))
            all << QString("%1:%2").arg(line[gmopi.pkno].toInt()).arg(line[gmopi.tradeqty].toString());
        return all;
    }
};
KESTA_ON_BOTH_ENGINES(StaleDocuments);

TEST_P(StaleDocuments, AnEditKeepsWhatAnotherDeskChangedOrAddedMeanwhileAndNumbersItsOwnLinesBeyond)
{
    // All three copies must be read before the first save, so that here and unedited still hold
    // 1:1 and 2:2.
    Document here = read();
    const Document unedited = read();
    Document there = read();
    there[gmopi][0][gmopi.tradeqty] = 5;
    there[gmopi].add()[gmopi.tradeqty] = 3;
    save(there);

    here[gmopi][1][gmopi.tradeqty] = 7;
    here[gmopi].add()[gmopi.tradeqty] = 4;
    save(here);
    // Before, its line 1 was read as 1 and written back unchanged, its line 3 took the number of the other's.
    EXPECT_THAT(lines(), ElementsAre("1:5", "2:7", "3:3", "4:4"));
    EXPECT_EQ(db.lookUp(gmop.imaxno, gmop.tradeno == "P1"), 4);
    Transaction tx(db);
    const Document current = readDocument(tx, *tx.find(gmop.tradeno, "P1"), details());
    EXPECT_NO_THROW(expectLinesAsRead(current, current));
    EXPECT_THROW(expectLinesAsRead(unedited, current), ConflictError) << "its lines were changed and added to";
}

TEST_P(StaleDocuments, AKeptLineOrHeaderThatIsGoneIsAConflict)
{
    Document here = read();
    Document there = read();
    there[gmopi].removeAt(0);
    save(there);
    EXPECT_THROW(save(here), ConflictError);
    EXPECT_THAT(lines(), ElementsAre("2:2"));

    here = read();
    {
        Transaction tx(db);
        erase(tx, read());
        tx.commit();
    }
    Transaction tx(db);
    EXPECT_THROW(takeStoredWhereUnchanged(here, std::nullopt, details()), ConflictError);
    EXPECT_THROW(expectLinesAsRead(here, std::nullopt), ConflictError);
}

} // namespace
} // namespace kesta
