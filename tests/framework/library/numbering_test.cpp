/*
 * Exercises the serial numbers given to charges, payments, members and dated documents, on both
 * engines. Most tests set up a counter or numbers already in use, take the next numbers and then
 * read the counter back from its table. Numbers are taken either in a call of their own or inside
 * a caller's transaction, where they stand or fall with its commit. The later tests add moves of
 * the counter sent ahead of the take, and processes competing for one counter.
 */
#include "framework/library/numbering.h"
#include "platform/db/child_process.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {

class NumberingTest : public SiteTest {
protected:
    // Previews the number before taking it and expects both to agree, so each use also tests the
    // preview. A refusal comes back as an empty string, and the preview is then expected to be
    // empty too.
    QString take(const Numbering& kind, Date date = {})
    {
        const QString peeked = peekNumber(site, kind, date);
        const auto number = takeNumber(site, kind, date);
        const QString taken = number.refused() ? QString() : *number;
        EXPECT_EQ(peeked, taken);
        return taken;
    }

    // Puts the counter where another program or desk might have left it, past the checks that
    // taking a number makes. It commits at once, so it must not be called while a test holds a
    // transaction open.
    void setLast(const Numbering& kind, const QString& number)
    {
        Transaction tx(db);
        setCounter(tx, *kind.counter, number);
        tx.commit();
    }

    /// What desks doing the work at once, each in a process of its own, say until they end.
    std::set<std::string> heardFrom(int processes, const std::function<void(const ChildProcess::Say&)>& work)
    {
        // An open database connection must not be carried into another process, so the test's own
        // is closed before the desks start and opened again once they have all ended.
        site.closeDatabase();
        // A deque builds each desk in place and does not move the earlier ones as it grows.
        std::deque<ChildProcess> desks;
        for (int process = 0; process < processes; ++process)
            desks.emplace_back(work);
        // The set drops repeats: if two desks are given the same number, the set is smaller than
        // the count of numbers taken. It also sorts, so its first and last entries are the lowest
        // and highest number while all have one width.
        std::set<std::string> heard;
        for (ChildProcess& desk : desks)
            for (std::string said = desk.hear(); !said.empty(); said = desk.hear())
                heard.insert(said);
        site.reopenDatabase();
        return heard;
    }
};
KESTA_ON_BOTH_ENGINES(NumberingTest);

TEST_P(NumberingTest, TheCountRunsOnWhateverThePrefix)
{
    const Numbering kind = numbering::charge();
    EXPECT_EQ(take(kind), "C00001");
    EXPECT_EQ(take(numbering::refund()), "R00001");
    // The digits alone carry the count. The stored X00099 gives 100, written with the prefix of
    // the settings as C00100.
    setLast(kind, "X00099");
    EXPECT_EQ(take(kind), "C00100");
    // With no prefix set, C12344 is followed by 12345, and that bare number can be counted on from
    // in turn.
    site.settings().set(kind.style.prefix, "");
    setLast(kind, "C12344");
    EXPECT_EQ(take(kind), "12345");
    EXPECT_EQ(take(kind), "12346");
    // Charges and refunds keep their counters in different columns of the same single row.
    EXPECT_EQ(db.count(from(mqseqno)), 1);
}

TEST_P(NumberingTest, TypedKindsStillGiveSerialsToBatchRuns)
{
    const Numbering kind = numbering::charge();
    for (const char mode : {'1', '2', ' '}) {
        site.settings().set(kind.style.mode, mode);
        EXPECT_FALSE(isAutomatic(site, kind));
    }
    // The mode is still the blank set last in the loop, which is not automatic, yet a number asked
    // for outright is given.
    EXPECT_EQ(take(kind), "C00001");
}

TEST_P(NumberingTest, UsedNumbersAreSkippedAndTheEndIsRefused)
{
    const Numbering kind = numbering::charge();
    // From an empty counter the search passes 1, 2 and 4 and yields 3, 5 and 6. The doubled C00002
    // costs no extra number, and neither the longer C000031 nor the high C99999 pulls the count
    // upwards.
    for (const char* used : {"C00001", "C00002", "C00002", "C00004", "C000031", "C99999"})
        addRow(charge, {{charge.tradeno, used}});
    EXPECT_EQ(*takeNumbers(site, kind, {}, 3), (QStringList{"C00003", "C00005", "C00006"}));

    // Only C99998 is left between the counter and the used C99999. A request for two is refused
    // whole, and the request for one after it still gets that number.
    setLast(kind, "C99997");
    EXPECT_TRUE(takeNumbers(site, kind, {}, 2).refused());
    EXPECT_EQ(take(kind), "C99998");
    EXPECT_EQ(take(kind), "");
    EXPECT_TRUE(takeNumber(site, kind).message().startsWith("S 編號已用完"));
    // A refusal leaves the counter where the last number left it.
    EXPECT_EQ(db.first(from(mqseqno))->value(mqseqno.chaseqno), "C99998");
}

TEST_P(NumberingTest, APreviewSeesWhatWasUsedOrTakenSinceTheLastNumber)
{
    const Numbering kind = numbering::charge();
    EXPECT_EQ(take(kind), "C00001");
    // Typed by hand right after the counter, and taken by another workstation: neither is shown again.
    addRow(charge, {{charge.tradeno, "C00002"}});
    EXPECT_EQ(take(kind), "C00003");
    setLast(kind, "C00007");
    EXPECT_EQ(take(kind), "C00008");
    // Where nothing has moved since, the counter and the next number are read in one statement.
    const EngineCounts before = engineCounts();
    EXPECT_EQ(peekNumber(site, kind), "C00009");
    EXPECT_EQ((engineCounts() - before).statements, 1);
}

TEST_P(NumberingTest, NumbersTakenTogetherInASaveSkipOneTypedAmongThem)
{
    const Numbering kind = numbering::charge();
    EXPECT_EQ(take(kind), "C00001");
    addRow(charge, {{charge.tradeno, "C00003"}});
    Transaction tx(db);
    EXPECT_EQ(*takeNumbers(tx, site, kind, {}, 3), (QStringList{"C00002", "C00004", "C00005"}));
    // The second take goes on from C00005, which the first left in the still uncommitted counter,
    // not from the committed C00001.
    EXPECT_EQ(*takeNumbers(tx, site, kind, {}, 2), (QStringList{"C00006", "C00007"}));
    tx.commit();
    EXPECT_EQ(db.first(from(mqseqno))->value(mqseqno.chaseqno), "C00007");
}

TEST_P(NumberingTest, ASaveTakesTheNextNumbersInOneStatementWhileTheCounterStandsWhereItWasLeft)
{
    const Numbering kind = numbering::charge();
    EXPECT_EQ(peekNumber(site, kind), "C00001");
    // Counts the statements of the take alone: the figure is read before the commit, so the
    // commit's own work does not enter it.
    const auto statementsOf = [&](int count) {
        Transaction tx(db);
        const EngineCounts before = engineCounts();
        const QStringList numbers = *takeNumbers(tx, site, kind, {}, count);
        const qint64 statements = (engineCounts() - before).statements;
        tx.commit();
        return std::pair(numbers, statements);
    };
    // The first reads the counter, which no row holds yet; the next moves it on as it checks the numbers free.
    EXPECT_EQ(statementsOf(1).first, QStringList{"C00001"});
    EXPECT_EQ(statementsOf(2), std::pair(QStringList{"C00002", "C00003"}, qint64(1)));
    // A number typed among the next ones, and the counter moved elsewhere, each send the save back to reading it.
    addRow(charge, {{charge.tradeno, "C00005"}});
    EXPECT_EQ(statementsOf(2).first, (QStringList{"C00004", "C00006"}));
    setLast(kind, "C00020");
    EXPECT_EQ(statementsOf(1).first, QStringList{"C00021"});
    // The take before left the counter where this one expects it, so one statement is enough
    // again.
    EXPECT_EQ(statementsOf(1), std::pair(QStringList{"C00022"}, qint64(1)));
    EXPECT_EQ(db.first(from(mqseqno))->value(mqseqno.chaseqno), "C00022");
}

// A second series' move sent with a save's first statement that waits: the take then waits for nothing, and a move that
// no take comes for, or that one undone takes, uses up no number. On a file nothing is sent, and each take is as ever.
TEST_P(NumberingTest, AMoveSentAheadIsTakenWithoutAWaitAndOneNotTakenUsesUpNoNumber)
{
    const Numbering kind = numbering::charge();
    // Reads the stored counter outside the transactions under test, to show what they left behind.
    const auto counter = [&] { return db.lookUp(mqseqno.chaseqno, {}); };
    EXPECT_EQ(take(kind), "C00001");
    {
        Transaction tx(db, "sent ahead");
        sendNumbersAhead(tx, site, kind, {}, 2);
        // Any statement whose answer is waited for would do here. This one carries the waiting
        // move along to the server.
        EXPECT_EQ(tx.count(from(ctm)), 0);
        const EngineCounts before = engineCounts();
        EXPECT_EQ(*takeNumbers(tx, site, kind, {}, 2), (QStringList{"C00002", "C00003"}));
        // A database file answers without a wire, so the count of statements is held to zero only
        // where a server is used.
        if (db.answersOverTheWire())
            EXPECT_EQ((engineCounts() - before).statements, 0) << "answered with the read";
        const EngineCounts committing = engineCounts();
        tx.commit();
        EXPECT_LE((engineCounts() - committing).roundTrips, 1);
    }
    EXPECT_EQ(counter(), "C00003");

    // The cases run in order on one counter, each starting where the last one ended: it stays at
    // C00003 through the first three, goes to C00004 and C00006, and is then set to C00030 and
    // taken to C00031. Moving or adding a case changes the numbers that the later ones expect.
    const struct {
        const char* what;
        std::function<void(Transaction&)> then;
        bool commits;
        QString counterAfter;
    } cases[] = {
        {"committed untaken", [](Transaction&) {}, true, "C00003"},
        {"rolled back", [&](Transaction& tx) { EXPECT_EQ(*takeNumber(tx, site, kind), "C00004"); }, false, "C00003"},
        {"taken inside a transaction undone",
         [&](Transaction&) {
             // The inner transaction leaves its scope uncommitted, so its number is given back
             // although the outer one commits.
             Transaction inner(db);
             EXPECT_EQ(*takeNumber(inner, site, kind), "C00004");
         },
         true, "C00003"},
        {"taken inside a transaction committed",
         [&](Transaction&) {
             Transaction inner(db);
             EXPECT_EQ(*takeNumber(inner, site, kind), "C00004");
             inner.commit();
         },
         true, "C00004"},
        {"taken two where one was sent",
         [&](Transaction& tx) {
             EXPECT_EQ(*takeNumbers(tx, site, kind, {}, 2), (QStringList{"C00005", "C00006"}));
         },
         true, "C00006"},
        {"taken after the counter was set elsewhere",
         [&](Transaction& tx) { EXPECT_EQ(*takeNumber(tx, site, kind), "C00031"); }, true, "C00031"},
    };
    for (const auto& [what, then, commits, counterAfter] : cases) {
        // The counter is set before the transaction opens, because setLast commits in a
        // transaction of its own.
        if (counterAfter == "C00031")
            setLast(kind, "C00030");
        const EngineCounts before = engineCounts();
        {
            Transaction tx(db, "sent ahead");
            sendNumbersAhead(tx, site, kind, {}, 1);
            EXPECT_EQ(tx.count(from(ctm)), 0);
            then(tx);
            if (commits)
                tx.commit();
        }
        // The sent move and the take of it must add no round trip to those two.
        if (db.answersOverTheWire() && !commits)
            EXPECT_EQ((engineCounts() - before).roundTrips, 2) << what << ": the beginning and the rollback";
        EXPECT_EQ(counter(), counterAfter) << what;
    }
    EXPECT_EQ(take(kind), "C00032");
}

TEST_P(NumberingTest, MemberCodesContinueAfterTheHighest)
{
    const Numbering kind = numbering::member();
    // Only M00057 has the form of a member code, a prefix and five digits. The longer, shorter,
    // lettered and differently prefixed codes do not count towards the highest, so the next code
    // is M00058 although the counter stood at M00020.
    for (const char* code : {"M00057", "M123456789", "M9999X", "M999", "N00900"})
        addRow(ctm, {{ctm.ctmno, code}});
    setLast(kind, "M00020");
    // Only taking looks at the codes in use: a preview is the counter's next.
    EXPECT_EQ(peekNumber(site, kind), "M00021");
    EXPECT_EQ(*takeNumber(site, kind), "M00058");
    EXPECT_EQ(db.lookUp(baseqno.ctmseqno, {}), "M00058");

    // Nothing of five digits follows M99999, so that code does not lift the count, and the
    // counter's M00058 leads to M00059.
    addRow(ctm, {{ctm.ctmno, "M99999"}});
    EXPECT_EQ(take(kind), "M00059");
}

TEST_P(NumberingTest, PeriodNumbersHaveEachKindsForm)
{
    // The date is 5 January 2022, year 111 in the ROC calendar (2022 - 1911). Mode 2 puts the day
    // into the number, as in 111 0105 001. Mode 3 puts a prefix before year and month, as in H 11
    // 01 0001, and so leaves more digits for the serial.
    const struct {
        Numbering kind;
        char mode;
        DateOrder years;
        const char *first, *second;
    } cases[] = {
        {numbering::cashVoucher(), '2', DateOrder::Roc, "1110105001", "1110105002"},
        {numbering::cashVoucher(), '2', DateOrder::YearMonthDay, "0220105001", "0220105002"},
        {numbering::cashVoucher(), '3', DateOrder::Roc, "H11010001", "H11010002"},
        {numbering::registration(), '2', DateOrder::Roc, "0111010501", "0111010502"},
        {numbering::registration(), '3', DateOrder::YearMonthDay, "J022010001", "J022010002"},
        {numbering::todo(), '3', DateOrder::YearMonthDay, "T22010001", "T22010002"},
        {numbering::memberMessage(), '2', DateOrder::YearMonthDay, "2022010501", "2022010502"},
    };
    for (const auto& [kind, mode, years, first, second] : cases) {
        site.settings().set(kind.style.mode, mode);
        site.settings().set(setting::dateOrder, years);
        EXPECT_EQ(take(kind, Date(2022, 1, 5)), first);
        EXPECT_EQ(take(kind, Date(2022, 1, 5)), second);
    }
    // The three cash voucher cases each leave one row for their period. The second take of a case
    // moves that row on and adds none.
    EXPECT_EQ(db.count(from(cashseqno)), 3);

    // The day 111.01.05 begins like the month 11/10.
    site.settings().set(setting::dateOrder, DateOrder::Roc);
    // The stored 1110105002 also starts with 1110, the period of October 2022, but must not be
    // taken for a number of that month: the count starts at 0001.
    EXPECT_EQ(take(numbering::cashVoucher(), Date(2022, 10, 1)), "H11100001");
}

TEST_P(NumberingTest, ADayRunsOutWithoutSpillingIntoTheNext)
{
    const Numbering kind = numbering::registration();
    site.settings().set(kind.style.mode, '2');
    // The last two digits are the serial within the day, so 98 leaves room for 99 alone. Adding
    // one more would give 0114011600, which belongs to the 16th, hence the refusal. The 16th
    // itself starts at 01.
    addRow(regseqno, {{regseqno.seqno, "0114011598"}});
    EXPECT_EQ(take(kind, Date(2025, 1, 15)), "0114011599");
    EXPECT_EQ(take(kind, Date(2025, 1, 15)), "");
    EXPECT_EQ(take(kind, Date(2025, 1, 16)), "0114011601");
}

TEST_P(NumberingTest, ANumberTakenInsideATransactionIsUndoneWithIt)
{
    {
        // The scope ends without a commit, which puts the counter back, so the take after it gets
        // P00001 again.
        Transaction tx(db);
        EXPECT_EQ(*takeNumber(tx, site, numbering::payment()), "P00001");
        EXPECT_EQ(*takeNumber(tx, site, numbering::payment()), "P00002");
    }
    EXPECT_EQ(take(numbering::payment()), "P00001");
}

TEST_P(NumberingTest, EightProcessesNeverGetTheSameNumber)
{
    constexpr int processes = 8;
    constexpr int each = 200;
    const std::set<std::string> numbers = heardFrom(processes, [&](const ChildProcess::Say& say) {
        for (int i = 0; i < each; ++i)
            say(takeNumber(site, numbering::payment())->toStdString());
    });
    // 8 x 200 = 1600 different numbers ending at P01600 prove both halves: a number given twice
    // would make the set smaller, and one skipped would make the last higher.
    EXPECT_EQ(numbers.size(), processes * each);
    EXPECT_EQ(*numbers.begin(), "P00001");
    EXPECT_EQ(*numbers.rbegin(), "P01600");
}

// As many processes, each moving the counter ahead in its saves and taking the number in two saves of three: those
// sent while another held the writer lock are sent again, and those not taken are put back with their commits.
TEST_P(NumberingTest, EightProcessesSendingMovesAheadNeitherShareNorLoseANumber)
{
    constexpr int processes = 8;
    constexpr int each = 60;
    const std::set<std::string> numbers = heardFrom(processes, [&](const ChildProcess::Say& say) {
        for (int save = 0; save < each; ++save) {
            Transaction tx(site.db(), "sent ahead");
            sendNumbersAhead(tx, site, numbering::payment(), {}, 1);
            static_cast<void>(tx.count(from(ctm)));
            // The saves with index 2, 5, 8 and so on commit without taking the number they had
            // moved the counter for.
            const QString number = save % 3 == 2 ? QString() : *takeNumber(tx, site, numbering::payment());
            tx.commit();
            // The number is told only after the commit, when it is final. An empty text would end
            // the hearing of this desk too early.
            if (!number.isEmpty())
                say(number.toStdString());
        }
    });
    // Each process takes 60 - 20 = 40 numbers, 320 in all, so the last is P00320. A move that was
    // kept though untaken would push the last number beyond that.
    constexpr int taken = processes * (each - each / 3);
    EXPECT_EQ(numbers.size(), taken);
    EXPECT_EQ(*numbers.begin(), "P00001");
    EXPECT_EQ(*numbers.rbegin(), "P00" + std::to_string(taken));
    EXPECT_EQ(db.lookUp(mqseqno.paychaseq, {}), QString::fromStdString(*numbers.rbegin()));
}

} // namespace kesta
