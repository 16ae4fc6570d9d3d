// The records written once for payments stored before the ledger kept them, from what the stored rows tell.

#include "fees/payments/rules/older_payments.h"
#include "schema/schema.h"
#include "support/money/rewrite_checks.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class OlderPayments : public SiteTest {
protected:
    struct Line {
        const char* item;
        Decimal paid;
        Decimal carried = {};
    };
    struct Paying {
        QString payment;
        const char* item;
        Decimal amount;
    };

    /// A slip as an older version left it: its lines' present fee items, what they are paid and carried, all due on
    /// one day.
    void slip(const QString& number, const std::vector<Line>& lines)
    {
        int lineNo = 0;
        for (const auto& [item, paid, carried] : lines) {
            addRow(chargei, {{chargei.tradeno, number},
                             {chargei.line_no, ++lineNo},
                             {chargei.itemno, item},
                             {chargei.amount, paid},
                             {chargei.exdate, due},
                             {chargei.payamo, paid},
                             {chargei.carried, carried}});
        }
    }

    /// Payment lines naming the slip by fee item, each payment's lines numbered in the order given.
    void payments(const QString& slip, const std::vector<Paying>& lines)
    {
        std::map<QString, int> lineNos;
        for (const auto& [payment, item, amount] : lines) {
            if (!lineNos.contains(payment))
                addRow(paycharge, {{paycharge.cashino, payment}, {paycharge.ctmno, "M1"}});
            addRow(paychai, {{paychai.cashino, payment},
                             {paychai.line_no, ++lineNos[payment]},
                             {paychai.tradeno, slip},
                             {paychai.itemno, item},
                             {paychai.exdate, due},
                             {paychai.tpay, amount}});
        }
    }

    /// The records that the replay writes.
    QStringList replayed()
    {
        Transaction tx(db);
        recordOlderPayments(tx, 0);
        tx.commit();
        return recordsByLineNumbers(db);
    }

    const Date due = Date(2026, 3, 16);
};
KESTA_ON_BOTH_ENGINES(OlderPayments);

TEST_P(OlderPayments, TheLinesThatSwappedKeysHoldEachThePaymentOfTheKeyItHadAsItWasPaid)
{
    // P3 paid line 1 as A; the lines swapped keys, and P4 paid line 2, now A.
    slip("C3", {{"C", 300, 300}, {"A", 300}});
    payments("C3", {{"P3", "A", 300}, {"P4", "A", 300}});
    EXPECT_THAT(replayed(), ElementsAre("P3/1 > C3/1 300", "P4/1 > C3/2 300"));
}

TEST_P(OlderPayments, ALinePaidUnderAKeyItLeftHoldsWhatItCarriedFromEveryPaymentThatPutItThere)
{
    // P1 paid both lines, line 2 took A, P2 paid what was left on it, and line 2 took B again.
    slip("C1", {{"A", 300}, {"B", 300, 300}});
    payments("C1", {{"P1", "A", 300}, {"P1", "B", 200}, {"P2", "A", 100}});
    EXPECT_THAT(replayed(), ElementsAre("P1/1 > C1/1 300", "P1/2 > C1/2 200", "P2/1 > C1/2 100"));
}

TEST_P(OlderPayments, WhereNoPlacingAddsUpTheMostIsPlacedAndTheRestStaysOnItsLine)
{
    // Line 1 carried 400 of which no stored payment tells 200; the payment goes to its own key first.
    slip("C1", {{"B", 400, 400}, {"A", 100}});
    payments("C1", {{"P1", "A", 300}, {"P2", "C", 50}});
    EXPECT_THAT(replayed(), ElementsAre("P1/1 > C1/1 200", "P1/1 > C1/2 100", "P2/1 > C1/1 50"));
}

TEST_P(OlderPayments, ASlipThatCarriedNothingIsReplayedByKeyInStoredOrder)
{
    // The fewest records would put P1 on line 2 alone; the rules of the time filled line 1 first.
    slip("C1", {{"A", 50}, {"A", 100}});
    payments("C1", {{"P1", "A", 100}, {"P2", "A", 50}});
    EXPECT_THAT(replayed(), ElementsAre("P1/1 > C1/1 50", "P1/1 > C1/2 50", "P2/1 > C1/2 50"));
}

TEST_P(OlderPayments, PastTheWholeSearchEachPaymentLineFillsItsKeysMoneyBeyondWhatTheyCarriedFirst)
{
    // Each slip as the swapped one, and its other payments pay B by a hundred each: the slip of one more payment line
    // than is searched whole puts its first on the line that its key holds now.
    QStringList expected;
    for (const size_t count : {mostPaymentLinesPlacedWhole, mostPaymentLinesPlacedWhole + 1}) {
        const QString number = QString("C%1").arg(count);
        const auto payment = [&](size_t n) { return QString("P%1%2").arg(count).arg(n); };
        slip(number, {{"C", 300, 300}, {"A", 300}, {"B", Decimal(100) * int(count - 2)}});
        std::vector<Paying> lines{{payment(1), "A", 300}, {payment(2), "A", 300}};
        for (size_t n = 3; n <= count; ++n) {
            lines.push_back({payment(n), "B", 100});
            expected += payment(n) + "/1 > " + number + "/3 100";
        }
        payments(number, lines);
        const bool whole = count <= mostPaymentLinesPlacedWhole;
        expected += payment(1) + "/1 > " + number + (whole ? "/1 300" : "/2 300");
        expected += payment(2) + "/1 > " + number + (whole ? "/2 300" : "/1 300");
    }
    expected.sort();
    EXPECT_THAT(replayed(), ElementsAreArray(expected));
}

TEST_P(OlderPayments, ASlipTooWideToSearchWholeWithinItsStepsIsPlacedByTheGreedyRule)
{
    // Thirty lines that each carried 100 from a fee item it left, and six payments of one no line has now.
    std::vector<Line> lines;
    for (int n = 0; n < 30; ++n)
        lines.push_back({"A", 100, 100});
    slip("C1", lines);
    std::vector<Paying> paying;
    QStringList expected;
    for (int n = 1; n <= int(mostPaymentLinesPlacedWhole); ++n) {
        paying.push_back({QString("P%1").arg(n), "X", 100});
        expected += QString("P%1/1 > C1/%1 100").arg(n);
    }
    payments("C1", paying);
    EXPECT_THAT(replayed(), ElementsAreArray(expected));
}

} // namespace
} // namespace kesta
