#include "fees/charges/rules/edited_slips.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/rules/batch_settlement.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/tenders.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

using testing::HasSubstr;

class PaymentService : public SiteTest, public FeeBooks {
protected:
    struct Paying {
        int chargeLine; ///< its place among all charge lines
        Decimal amount;
        bool closes = false;
    };

    PaymentService() : FeeBooks(static_cast<Workstation&>(*this)) {}
    void TearDown() override { EXPECT_THAT(moneyFaults(db), testing::IsEmpty()); }

    Document draft(const QString& number, const std::vector<Paying>& payments)
    {
        Document slip = emptyPayment();
        startPayment(site, slip.header);
        slip.header[paycharge.cashino] = number;
        slip.header[paycharge.ctmno] = "M1";
        const Rows charged = db.rows(from(chargei));
        for (const auto& [index, amount, closes] : payments) {
            Row& line = addPaymentLine(slip[paychai], charged[index]);
            line[paychai.tpay] = amount;
            line[paychai.clsmark] = int(closes);
            slip.header[paycharge.cashpay] += amount;
        }
        return slip;
    }

    /// The refusal's message, or "".
    QString save(Document slip, const PaymentOptions& options = fullPaymentOptions)
    {
        Transaction tx(db);
        const Verdict verdict = savePayment(tx, site, slip, options);
        tx.commit();
        return verdict.message();
    }

    void remove(const Row& header)
    {
        Transaction tx(db);
        EXPECT_FALSE(deletePayment(tx, header).refused());
        tx.commit();
    }

    Document slip(const QString& number) { return findPayment(db, number).value(); }
};
KESTA_ON_BOTH_ENGINES(PaymentService);

TEST_P(PaymentService, ALineClosesAtExactlyItsAmountOrByItsTick)
{
    raiseCharge("C1", "M1", {{"A", 600}, {"B", 300}, {"C", 500}});
    save(draft("P1", {{0, 400}, {0, 200}, {1, 350}, {2, 100, true}}));
    EXPECT_EQ(paid(), "600* 350 100*");

    save(draft("P2", {{2, 50}, {1, 0, true}}));
    EXPECT_EQ(paid(), "600* 350* 150");

    Document moved = slip("P1");
    moved[paychai][1][paychai.itemno] = "C";
    moved[paychai].removeAt(2);
    save(moved);
    EXPECT_EQ(paid(), "400 0 350*");

    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0 50");
}

TEST_P(PaymentService, ALineThatNothingPaysAnyMoreIsOpenAsItWasMadeAndOwesWhatItIsLaterCharged)
{
    // Lines of nothing, one paid past what it charges and one paid nothing, which closes it.
    raiseCharge("C1", "M1", {{"A", 0}, {"B", 0}});
    save(draft("P1", {{0, 300}, {1, 0}}));
    EXPECT_EQ(paid(), "300 0*");
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0");

    // Charged later, as a registration saved again charges its fees, they are brought to be paid.
    Transaction tx(db);
    tx.update(chargei, {{chargei.amount, 500}}, chargei.tradeno == "C1");
    tx.commit();
    EXPECT_EQ(textOf(openChargesOfMember(db, "M1"), {chargei.itemno, openBalance}), "A 500 / B 500");
}

TEST_P(PaymentService, LinesThatShareAKeyFillInOrderAndEachPaymentTakesBackWhatItPut)
{
    raiseCharge("C1", "M1", {{"A", 600}, {"A", 400}});
    EXPECT_EQ(sumOfBalances(db, draft("P1", {{1, 0}})[paychai]), 400);
    save(draft("P1", {{0, 700}}));
    EXPECT_EQ(paid(), "600* 100");
    save(draft("P2", {{1, 450}}));
    EXPECT_EQ(paid(), "600* 550");
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 450");
    remove(slip("P2").header);

    save(draft("P3", {{0, 200}, {1, 300, true}}));
    EXPECT_EQ(paid(), "200 300*");
    save(slip("P3"));
    EXPECT_EQ(paid(), "200 300*");
    save(draft("P4", {{0, 400}}));
    EXPECT_EQ(paid(), "600* 300*");
    remove(slip("P4").header);
    EXPECT_EQ(paid(), "200 300*");
    remove(slip("P3").header);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentService, ALineClosedByATickThatPutNothingThereOpensAgainAsThePaymentIsTakenBack)
{
    // Made from the reduction and ticked, the line pays the other line of its key and closes its own.
    raiseCharge("C1", "M1", {{"B", -100}, {"B", 200}});
    save(draft("P1", {{0, 150, true}}));
    EXPECT_EQ(paid(), "0* 150");
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentService, ATakeBackThatAnotherPaymentsRecordsWouldLeavePastNothingIsRefusedUntilThatOneGoes)
{
    // The line's key full, 250 past its amount, and a later spread takes that back off it.
    raiseCharge("C1", "M1", {{"A", 300}, {"B", 100}});
    save(draft("P1", {{1, 100}}));
    Document raised = slip("P1");
    raised[paychai][0][paychai.tpay] = 350;
    save(raised);
    save(draft("P2", {{0, 300}, {1, -250}}));
    EXPECT_EQ(paid(), "300* 100*");

    const QString refusal = "S 繳費單 P2 已沖銷 C1 第 2 行 的金額，請先修改或刪除該單";
    const QStringList before = moneySnapshot(db);
    Document lowered = slip("P1");
    lowered[paychai][0][paychai.tpay] = 100;
    EXPECT_EQ(save(lowered), refusal);
    {
        Transaction tx(db);
        EXPECT_EQ(deletePayment(tx, slip("P1").header).message(), refusal);
        tx.commit();
    }
    EXPECT_EQ(moneySnapshot(db), before);

    // An edit that puts the money back on the line where it was is no take-back past nothing.
    Document more = slip("P1");
    more[paychai][0][paychai.tpay] = 400;
    EXPECT_EQ(save(more), "");
    EXPECT_EQ(paid(), "300* 150");
    more = slip("P1");
    more[paychai][0][paychai.tpay] = 250;
    EXPECT_EQ(save(more), "");
    EXPECT_EQ(paid(), "300* 0");

    // Once the payment that took the money off is changed, the first one goes.
    Document spread = slip("P2");
    spread[paychai][1][paychai.tpay] = 0;
    EXPECT_EQ(save(spread), "");
    EXPECT_EQ(paid(), "300* 250");
    remove(slip("P1").header);
    remove(slip("P2").header);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentService, AReductionTakenBackPastNothingIsRefusedWhereAnotherPaymentCreditsIt)
{
    // 593 paid on a reduction of 100, then 693 given back: the older goes first, leaving the line past its amount,
    // while the newer would leave it above nothing with the older's money.
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst);
        raiseCharge("C1", "M1", {{"B", -100}});
        save(draft("P1", {{0, 593}}));
        save(draft("P2", {{0, -693}}));
        EXPECT_EQ(paid(), "-100*");
        if (!olderFirst) {
            Transaction tx(db);
            EXPECT_EQ(deletePayment(tx, slip("P2").header).message(),
                      "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，請先修改或刪除該單");
            tx.commit();
            EXPECT_EQ(paid(), "-100*");
        }
        remove(slip("P1").header);
        EXPECT_EQ(paid(), "-693");
        remove(slip("P2").header);
        EXPECT_EQ(paid(), "0");

        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }
}

TEST_P(PaymentService, TwoPaymentsThatKeepEachOtherBackAreUntiedByChangingWhatEitherTookOff)
{
    // 600 paid on a reduction of 100 and on a line of 470, then the balances paid: 700 given back on the one, 130
    // taken off the other. Each payment's going alone would leave a line past nothing with the other's money.
    const QString keptByP2 =
        "S 繳費單 P2 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額";
    const QString keptByP1 =
        "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 1 行 的金額";
    // Once either pays nothing where it took off, the other can go, and then it.
    struct Untying {
        const char* changed;
        int line;
        const char* paidThen;
        const char* other;
    };
    for (const auto& [changed, line, paidThen, other] :
         {Untying{"P2", 1, "-100* 600", "P1"}, Untying{"P1", 0, "-700 470*", "P2"}}) {
        SCOPED_TRACE(changed);
        raiseCharge("C1", "M1", {{"B", -100}, {"A", 470}});
        save(draft("P1", {{0, 600}, {1, 600}}));
        save(draft("P2", {{0, -700}, {1, -130}}));
        EXPECT_EQ(paid(), "-100* 470*");

        // Deleting either, or changing what either gave, is refused and changes nothing.
        const QStringList before = moneySnapshot(db);
        for (const auto& [number, refusal] : {std::pair{"P1", keptByP2}, std::pair{"P2", keptByP1}}) {
            Transaction tx(db);
            EXPECT_EQ(deletePayment(tx, slip(number).header).message(), refusal);
            tx.commit();
        }
        Document gaveLess = slip("P2");
        gaveLess[paychai][0][paychai.tpay] = 0;
        EXPECT_EQ(save(gaveLess), keptByP1);
        gaveLess = slip("P1");
        gaveLess[paychai][1][paychai.tpay] = 0;
        EXPECT_EQ(save(gaveLess), keptByP2);
        EXPECT_EQ(moneySnapshot(db), before);

        Document untied = slip(changed);
        untied[paychai][line][paychai.tpay] = 0;
        EXPECT_EQ(save(untied), "");
        EXPECT_EQ(paid(), paidThen);
        remove(slip(other).header);
        remove(slip(changed).header);
        EXPECT_EQ(paid(), "0 0");

        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }
}

TEST_P(PaymentService, ThreePaymentsThatKeepEachOtherBackAreUntiedByChangingTheAmountTheRefusalNames)
{
    // On a reduction of 100 and a line of 50, which end 300 and 50 paid: P1 put 500 and 100 there, P2 took 600 and
    // 150 off, P3 put 400 and 100. Each payment's going alone would leave a line past nothing with another's money.
    // P1's 500 and P3's 400 both keep P2 back, so neither changed alone lets it go; what P2 took off line 2 keeps the
    // other two, and changing that frees all three.
    const QString keptByP2 =
        "S 繳費單 P2 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額";
    const QString keptByP1AndP3 =
        "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改本單在 C1 第 2 行 的金額";
    const auto onKeysOfTheirOwn = [&] {
        raiseCharge("C1", "M1", {{"A", -100}, {"B", 50}});
        save(draft("P1", {{0, 500}, {1, 100}}));
        save(draft("P2", {{0, -600}, {1, -150}}));
        save(draft("P3", {{0, 400}, {1, 100}}));
        // Where P2 sends the clerk: it gives nothing back on line 2.
        Document untied = slip("P2");
        untied[paychai][1][paychai.tpay] = 0;
        return untied;
    };
    const auto dealtOverOneKey = [&] {
        // Both lines of one item and date: P2's one line is dealt over the two, as each payment's is where the
        // charges changed between the payments.
        raiseCharge("C1", "M1", {{"A", 500}, {"A", 100}});
        save(draft("P1", {{0, 500}, {1, 100}}));
        const auto charge = [&](int lineNo, int amount) {
            Transaction tx(db);
            tx.update(chargei, {{chargei.amount, amount}}, chargei.line_no == lineNo);
            tx.commit();
        };
        charge(1, -100);
        charge(2, -50);
        save(draft("P2", {{0, -750}}));
        charge(2, 50);
        save(draft("P3", {{1, 500, true}}));
        // Where P2 sends the clerk: its line no longer takes off line 2 the 150 that it took there.
        Document untied = slip("P2");
        untied[paychai][0][paychai.tpay] = -600;
        return untied;
    };
    for (const auto& [shape, build] : {std::pair<const char*, std::function<Document()>>{"own keys", onKeysOfTheirOwn},
                                       std::pair<const char*, std::function<Document()>>{"one key", dealtOverOneKey}}) {
        SCOPED_TRACE(shape);
        const Document untied = build();
        QStringList placed;
        for (const QString number : {"P1", "P2", "P3"}) {
            for (const Row& line : db.rows(from(chargei)))
                placed +=
                    (db.sum(paychaic.amount, paychaic.cashino == number && paychaic.chargeline == line[chargei.lineid]))
                        .toString();
        }
        EXPECT_EQ(placed.join(' '), "500 100 -600 -150 400 100");
        EXPECT_EQ(paid().remove('*'), "300 50");
        const QStringList before = moneySnapshot(db);
        for (const auto& [number, refusal] :
             {std::pair{"P1", keptByP2}, std::pair{"P2", keptByP1AndP3}, std::pair{"P3", keptByP2}}) {
            Transaction tx(db);
            EXPECT_EQ(deletePayment(tx, slip(number).header).message(), refusal) << number;
            tx.commit();
        }
        EXPECT_EQ(moneySnapshot(db), before);

        EXPECT_EQ(save(untied), "");
        remove(slip("P1").header);
        remove(slip("P3").header);
        remove(slip("P2").header);
        EXPECT_EQ(paid(), "0 0");
        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }
}

TEST_P(PaymentService, ARefusalSendsTheClerkToThisPaymentsOwnAmountsOnlyWhereChangingThemFreesTheOther)
{
    // As above, on a third line as well, of 50: P1 puts 100 there, P2 takes 150 off, P3 puts 100. P2 keeps P1 back on
    // lines 2 and 3, and the refusal names both, for changing only one leaves P1 kept back on the other. Each such
    // refusal names what frees enough of the payments that took off line 1 for P2 to go.
    raiseCharge("C1", "M1", {{"A", -100}, {"B", 50}, {"C", 50}});
    save(draft("P1", {{0, 500}, {1, 100}, {2, 100}}));
    save(draft("P2", {{0, -600}, {1, -150}, {2, -150}}));
    save(draft("P3", {{0, 400}, {1, 100}, {2, 100}}));
    const auto refusalOf = [&](const QString& number) {
        Transaction tx(db);
        const QString message = deletePayment(tx, slip(number).header).message();
        tx.commit();
        return message;
    };
    EXPECT_EQ(refusalOf("P2"), "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改本單在 C1 第 2 "
                               "行、C1 第 3 行 的金額");
    Document untied = slip("P2");
    untied[paychai][1][paychai.tpay] = 0;
    untied[paychai][2][paychai.tpay] = 0;
    EXPECT_EQ(save(untied), "");
    remove(slip("P1").header);
    remove(slip("P3").header);
    remove(slip("P2").header);
    EXPECT_EQ(paid().remove('*'), "0 0 0");
    {
        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }

    // Where P4 keeps P1 back on a line of its own, changing P2 frees P1 nowhere whole, and the clerk is sent to P1.
    raiseCharge("C1", "M1", {{"A", -100}, {"B", 50}, {"C", 0}});
    save(draft("P1", {{0, 500}, {1, 100}, {2, 100}}));
    save(draft("P2", {{0, -600}, {1, -150}}));
    save(draft("P3", {{0, 400}, {1, 100}}));
    save(draft("P4", {{2, -100}}));
    EXPECT_EQ(refusalOf("P2"), "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，請先修改或刪除該單");
    // Once P4 has gone, P2 alone keeps P1 back.
    remove(slip("P4").header);
    EXPECT_EQ(refusalOf("P2"),
              "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改本單在 C1 第 2 行 的金額");
    untied = slip("P2");
    untied[paychai][1][paychai.tpay] = 0;
    EXPECT_EQ(save(untied), "");
    for (const QString number : {"P1", "P3", "P2"})
        remove(slip(number).header);
    EXPECT_EQ(paid().remove('*'), "0 0 0");
    {
        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }

    // Where P2 keeps P1 back on line 2 and P3 on line 3, freeing P1 alone leaves P3's 400 on line 1, past nothing.
    raiseCharge("C1", "M1", {{"A", -100}, {"B", 50}, {"C", 50}});
    save(draft("P1", {{0, 500}, {1, 100}}));
    save(draft("P2", {{0, -600}, {1, -150}, {2, -150}}));
    save(draft("P3", {{0, 400}, {2, 100}}));
    EXPECT_EQ(refusalOf("P2"), "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改本單在 C1 第 2 "
                               "行、C1 第 3 行 的金額");
    untied = slip("P2");
    untied[paychai][1][paychai.tpay] = 0;
    untied[paychai][2][paychai.tpay] = 0;
    EXPECT_EQ(save(untied), "");
    for (const QString number : {"P1", "P3", "P2"})
        remove(slip(number).header);
    EXPECT_EQ(paid().remove('*'), "0 0 0");
}

TEST_P(PaymentService, ALineLoweredWhereTheRefusalSaysGivesBackOnlyWhatItPutThere)
{
    // Three lines of one item and date, whose charges changed between the payments: P1 put 100, 500 and 600 there, P2
    // took 500 and 200 off the last two with one line, P3 500 off the last. They end 500, 0 and a reduction of 100.
    raiseCharge("C1", "M1", {{"A", 100}, {"A", 500}, {"A", 600}});
    const auto charge = [&](int lineNo, int amount) {
        Transaction tx(db);
        tx.update(chargei, {{chargei.amount, amount}}, chargei.line_no == lineNo);
        tx.commit();
    };
    save(draft("P1", {{0, 600}, {2, 600}}));
    charge(2, 0);
    charge(3, 400);
    save(draft("P2", {{1, -700}}));
    charge(3, -100);
    save(draft("P3", {{2, -500}}));
    charge(1, 500);
    EXPECT_EQ(paid().remove('*'), "100 0 -100");
    Transaction tx(db);
    EXPECT_EQ(deletePayment(tx, slip("P1").header).message(),
              "S 繳費單 P2 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額");
    tx.commit();

    // Lowered by less, P2 gives back first what it took off line 3, where the reduction would else be past nothing with
    // P1's money; lowered by what it took off line 2, it keeps what it took off line 3.
    for (const auto& [tpay, paidThen] : {std::pair{-300, "100 400 -100"}, std::pair{-200, "100 500 -100"}}) {
        Document lowered = slip("P2");
        lowered[paychai][0][paychai.tpay] = tpay;
        EXPECT_EQ(save(lowered), "") << tpay;
        EXPECT_EQ(paid().remove('*'), paidThen) << tpay;
    }
    remove(slip("P1").header);
    remove(slip("P2").header);
    remove(slip("P3").header);
    EXPECT_EQ(paid(), "0 0 0");

    // P1 put 800 on what is now a reduction of 100, and 700 on a line of 7, with one line; P2 took 900 off the
    // reduction. Lowered by its 800 there, P1 keeps its 700 on the other line, though the reduction has room for it.
    raiseCharge("C2", "M1", {{"B", 800}, {"B", 700}});
    const auto chargeC2 = [&](int lineNo, int amount) {
        Transaction tx(db);
        tx.update(chargei, {{chargei.amount, amount}}, chargei.tradeno == "C2" && chargei.line_no == lineNo);
        tx.commit();
    };
    save(draft("Q1", {{3, 1500}}));
    chargeC2(1, -100);
    save(draft("Q2", {{3, -900}}));
    chargeC2(2, 7);
    Document lowered = slip("Q1");
    lowered[paychai][0][paychai.tpay] = 700;
    EXPECT_EQ(save(lowered), "");
    EXPECT_EQ(paid().remove('*'), "0 0 0 -900 700");
    remove(slip("Q2").header);
    remove(slip("Q1").header);
    EXPECT_EQ(paid(), "0 0 0 0 0");

    // R1 put 200 on each of two lines, the second now a reduction of 100, which R2 took 300 off; R1's second line, if
    // any, put 300 more on it. Lowered by 200, R1's first line gives back what it put on the line that the refusal
    // names, where R2's record takes the other way, and not the same amount on the first line, though R1's own records
    // there make up for what R2 took.
    for (const bool more : {false, true}) {
        SCOPED_TRACE(more ? "with a second line" : "with one line");
        raiseCharge("C3", "M1", {{"D", 200}, {"D", 200}});
        save(draft("R1", more ? std::vector<Paying>{{5, 400}, {5, 300}} : std::vector<Paying>{{5, 400}}));
        {
            Transaction charging(db);
            charging.update(chargei, {{chargei.amount, -100}}, chargei.tradeno == "C3" && chargei.line_no == 2);
            charging.commit();
        }
        save(draft("R2", {{6, -300}}));
        EXPECT_EQ(paid().remove('*'), more ? "0 0 0 0 0 200 200" : "0 0 0 0 0 200 -100");
        {
            Transaction refused(db);
            EXPECT_THAT(deletePayment(refused, slip("R2").header).message().toStdString(),
                        testing::StartsWith("S 繳費單 R1 已沖銷 C3 第 2 行 的金額"));
        }
        // As the clerk types it, a line at a time.
        for (int line = 0; line < (more ? 2 : 1); ++line) {
            lowered = slip("R1");
            lowered[paychai][line][paychai.tpay] = line == 0 ? 200 : 0;
            EXPECT_EQ(save(lowered), "");
            EXPECT_EQ(paid().remove('*'), more && line == 0 ? "0 0 0 0 0 200 0" : "0 0 0 0 0 200 -300");
        }
        remove(slip("R2").header);
        remove(slip("R1").header);
        EXPECT_EQ(paid(), "0 0 0 0 0 0 0");
        Transaction tx(db);
        deleteChargeSlip(tx, "C3");
        tx.commit();
    }
}

TEST_P(PaymentService, ALineLoweredWhereTheRefusalSaysGivesBackOffTheLineItNamesWhereItPutAsMuchOnAnother)
{
    // P1 put 100 on each of two lines of one item and date with one line. The first is made to charge nothing since,
    // the second a reduction of 100, and P2 takes 100 off the first and gives 100 on the second. Where P2 is kept
    // back, on the reduction, P1's 100 is the money taken the other way; lowered by 100, P1 gives that back, not the
    // 100 on the first line, which would leave it past nothing.
    raiseCharge("C1", "M1", {{"A", 100}, {"A", 100}});
    save(draft("P1", {{0, 200}}));
    const auto charge = [&](int lineNo, int amount) {
        Transaction tx(db);
        tx.update(chargei, {{chargei.amount, amount}}, chargei.line_no == lineNo);
        tx.commit();
    };
    charge(1, 0);
    charge(2, -100);
    save(draft("P2", {{0, -100}, {1, -100}}));
    QStringList placed;
    for (const QString number : {"P1", "P2"}) {
        for (const Row& line : db.rows(from(chargei)))
            placed += db.sum(paychaic.amount, paychaic.cashino == number && paychaic.chargeline == line[chargei.lineid])
                          .toString();
    }
    EXPECT_EQ(placed.join(' '), "100 100 -100 -100");
    {
        Transaction refused(db);
        EXPECT_EQ(deletePayment(refused, slip("P2").header).message(),
                  "S 繳費單 P1 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額");
    }
    Document lowered = slip("P1");
    lowered[paychai][0][paychai.tpay] = 100;
    EXPECT_EQ(save(lowered), "");
    EXPECT_EQ(paid().remove('*'), "0 -100");
    remove(slip("P2").header);
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentService, ALineLoweredWhereTheRefusalSaysKeepsWhatWentWithADeletedChargeLineThereAndPutsNoneBack)
{
    // P1 put 100 and 300 on two lines of one item and date with one line. The first line is deleted since, and the
    // second made a reduction of 100, which P2 took 400 off. Lowered by its 300 there, as the refusal asks, P1's 100
    // stays with the deleted line and none of it comes back on the reduction, so that P2 goes.
    raiseCharge("C1", "M1", {{"D", 100}, {"D", 300}});
    save(draft("P1", {{0, 400}}));
    {
        Transaction tx(db);
        Document charged = readDocument(tx, *tx.find(charge.tradeno, "C1"), chargeDetails());
        charged[chargei].removeAt(0);
        saveChargeSlip(tx, charged);
        tx.update(chargei, {{chargei.amount, -100}}, chargei.tradeno == "C1");
        tx.commit();
    }
    save(draft("P2", {{0, -400}}));
    EXPECT_EQ(paid().remove('*'), "-100");
    {
        Transaction refused(db);
        EXPECT_EQ(deletePayment(refused, slip("P2").header).message(),
                  "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，請先修改或刪除該單");
    }
    Document lowered = slip("P1");
    lowered[paychai][0][paychai.tpay] = 100;
    EXPECT_EQ(save(lowered), "");
    EXPECT_EQ(paid().remove('*'), "-400");
    remove(slip("P2").header);
    EXPECT_EQ(paid(), "0");
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0");
}

TEST_P(PaymentService, ALineGivenAnotherKeyKeepsWhatWentWithADeletedChargeLineThereAndDealsOnlyTheRest)
{
    // P1 put 100 and 300 on two lines of item D, and the first is deleted since. Moved to item E and back, raised and
    // lowered, the line keeps the 100 with the deleted line as part of its amount, lowered below it keeps less there,
    // and deals only the rest over the key it names.
    raiseCharge("C1", "M1", {{"D", 100}, {"D", 300}, {"E", 500}});
    save(draft("P1", {{0, 400}}));
    {
        Transaction tx(db);
        Document charged = readDocument(tx, *tx.find(charge.tradeno, "C1"), chargeDetails());
        charged[chargei].removeAt(0);
        saveChargeSlip(tx, charged);
        tx.commit();
    }
    EXPECT_EQ(paid(), "300* 0");
    const struct {
        const char* item;
        Decimal amount;
        const char* paid;
    } steps[]{
        {"E", 400, "0 300"}, {"D", 400, "300* 0"}, {"E", 600, "0 500*"}, {"D", 50, "0 0"}, {"E", 450, "0 400"},
    };
    for (const auto& [item, amount, expected] : steps) {
        SCOPED_TRACE(QString("%1 %2").arg(item, amount.toString()).toStdString());
        Document moved = slip("P1");
        moved[paychai][0][paychai.itemno] = item;
        moved[paychai][0][paychai.tpay] = amount;
        EXPECT_EQ(save(moved), "");
        EXPECT_EQ(paid(), expected);
        EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
    }
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentService, ARefusalNamesThisPaymentsOwnAmountOnlyWhereChangingItFreesTheOther)
{
    // On a reduction of 100 and a line of nothing: P1 put 600 and 739 there, P2 took 682 off the second, P3 put 68 on
    // the first, P4 took 768 and 57 off them. P1's 600 keeps P4 back, and P4's 57 helps keep P1 back on the second
    // line, but P2's 682 keeps it back there without P4's: changing P4's 57 would free nothing.
    raiseCharge("C1", "M1", {{"B", -100}, {"A", 0}});
    save(draft("P1", {{0, 600}, {1, 739}}));
    save(draft("P2", {{1, -682}}));
    save(draft("P3", {{0, 68}}));
    save(draft("P4", {{0, -768}, {1, -57}}));
    EXPECT_EQ(paid().remove('*'), "-100 0");
    Transaction tx(db);
    EXPECT_EQ(deletePayment(tx, slip("P4").header).message(),
              "S 繳費單 P1 已沖銷 C1 第 1 行 的金額，請先修改或刪除該單");
}

TEST_P(PaymentService, ALinePaidPastAnAmountLoweredSinceIsNotTakenForOneClosedShort)
{
    raiseCharge("C1", "M1", {{"B", 300}, {"B", 300}});
    save(draft("P1", {{0, 300}}));
    save(draft("P2", {{1, 300}}));
    Transaction tx(db);
    tx.update(chargei, {{chargei.amount, 200}}, chargei.line_no == 2);
    tx.commit();
    remove(slip("P2").header);
    EXPECT_EQ(paid(), "300* 0");
    remove(slip("P1").header);
    EXPECT_EQ(paid(), "0 0");
}

/// What a payment would leave paid on a charge line, or on its slip in all, past what the column holds is refused
/// before anything is written: by a new slip, and by the deletion of one that had taken money off the line.
TEST_P(PaymentService, APaidTotalPastItsColumnIsRefusedBeforeAnythingIsWritten)
{
    const Decimal fifty(50'000'000'000), forty(40'000'000'000);
    raiseCharge("C1", "M1", {{"A", fifty}, {"B", forty}});
    EXPECT_EQ(save(draft("P1", {{0, fifty + forty}})), "");
    EXPECT_EQ(save(draft("P2", {{1, forty}})), "W收費單 C1 的已繳總計的數值太大");
    // Slips that note no debt, which an overpaid line leaves further below nothing than its column holds.
    const Decimal nine(9'000'000'000);
    EXPECT_EQ(save(draft("P2", {{0, -nine}}), {}), "");
    EXPECT_EQ(save(draft("P3", {{0, nine + nine}}), {}), "");
    const QStringList before = moneySnapshot(db);
    {
        Transaction tx(db);
        EXPECT_EQ(deletePayment(tx, slip("P2").header).message(), "W收費單 C1 第 1 行的已繳金額的數值太大");
    }
    EXPECT_EQ(moneySnapshot(db), before);
    EXPECT_EQ(paid(), "99000000000 0");
}

TEST_P(PaymentService, ALineMayPayTheChargeLineThatItWasMadeFromFirst)
{
    raiseCharge("C1", "M1", {{"A", 600}, {"A", 400}});
    Document slip = draft("P1", {{1, 500}});
    EXPECT_EQ(save(slip, {.marks = {.closing = SettlementMarks::Closing::WhenPaid, .ownLineFirst = true}}), "");
    EXPECT_EQ(paid(), "100 400*");
}

TEST_P(PaymentService, TheChargeLineGetsWhatIsStoredToTheCent)
{
    raiseCharge("C1", "M1", {{"A", 600}});
    save(draft("P1", {{0, 0.125_d}, {0, 0.125_d}}));
    EXPECT_EQ(paid(), "0.26");
    EXPECT_EQ(stored({paychai.tpay}), "0.13 / 0.13");
}

TEST_P(PaymentService, StaleSlipsOfTwoWorkstationsLoseNothing)
{
    postToCashBook();
    raiseCharge("C1", "M1", {{"A", 600}, {"B", 300}});
    const Document first = draft("P1", {{0, 100}, {1, 100}}), second = draft("P2", {{0, 500}});
    save(first);
    save(second);
    EXPECT_EQ(paid(), "600* 100");

    Document here = slip("P1"), there = slip("P1");
    there[paychai][1][paychai.tpay] = 300;
    there.header[paycharge.crdpay] = 200;
    save(there);
    here[paychai][0][paychai.tpay] = 50;
    here.header[paycharge.cashpay] = 150;
    save(here);
    EXPECT_EQ(paid(), "550 300*");
    EXPECT_EQ(stored({paycharge.totpay, paycharge.totamo}), "350 350 / 500 500");

    remove(here.header);
    remove(there.header);
    EXPECT_THAT(save(here).toStdString(), HasSubstr("已被其他使用者刪除"));
    EXPECT_THAT(save(draft("P2", {{1, 1}})).toStdString(), HasSubstr("此編號已存在檔內"));
    EXPECT_THAT(save(draft("", {{1, 1}})).toStdString(), HasSubstr("編號不可空白"));
    EXPECT_EQ(paid(), "500 0");
}

TEST_P(PaymentService, APaymentOfWhatAnotherDeskPaidSinceItWasReadIsRefused)
{
    const struct {
        Decimal charged, meanwhile, paid;
        bool refused;
    } cases[]{
        {600, 600, 600, true},    // paid twice
        {600, 200, 400, false},   // the rest
        {600, 0, 900, false},     // typed beyond the balance, which nobody changed
        {600, 200, 900, true},    // typed beyond it, and further by what was paid since
        {-100, -100, -100, true}, // a reduction granted twice
    };
    int index = 0;
    for (const auto& [charged, meanwhile, paid, refused] : cases) {
        const QString number = QString("C%1").arg(index + 1);
        raiseCharge(number, "M1", {{"A", charged}});
        const Document slip = draft(QString("P%1").arg(index + 1), {{index, paid}});
        if (!meanwhile.isZero())
            ASSERT_EQ(save(draft(QString("Q%1").arg(index + 1), {{index, meanwhile}})), "");
        EXPECT_EQ(save(slip), refused ? QString("S 收費單 %1 的科目 A 已於其他工作站繳款,請重新查詢").arg(number) : "")
            << index;
        EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == number), refused ? meanwhile : meanwhile + paid);
        ++index;
    }

    // A batch run, read before another desk paid the line, stores none of its slips.
    raiseCharge("C9", "M1", {{"A", 600}});
    raiseCharge("C10", "M2", {{"B", 300}});
    std::vector<Document> run;
    for (const Row& line :
         loadBatch(db, {.members = {"M1", "M2"}, .items = {"A", "B"}, .dueDates = {Date(), Date(2026, 12, 31)}})) {
        if (line[chargei.tradeno] == "C9" || line[chargei.tradeno] == "C10") {
            Document& slip = run.emplace_back(emptyPayment());
            slip.header[paycharge.ctmno] = line[chargei.ctmno];
            slip.header[paycharge.cashpay] = line[chargei.amount];
            addPaymentLine(slip[paychai], line)[paychai.tpay] = line[chargei.amount];
        }
    }
    ASSERT_EQ(run.size(), 2u);
    ASSERT_EQ(save(draft("Q9", {{index, 600}})), "");
    EXPECT_EQ(saveBatchOfPayments(site, run, {}, {}).message(), "S 收費單 C9 的科目 A 已於其他工作站繳款,請重新查詢");
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == "C10"), Decimal());

    // The line read is given another fee item since: the payment would go to the paid line of its old key.
    raiseCharge("C20", "M1", {{"A", 300}, {"A", 300}});
    ASSERT_EQ(save(draft("Q20", {{index + 2, 300}})), "");
    const Document late = draft("P20", {{index + 3, 300}});
    Row moved = db.rows(from(chargei).where(chargei.tradeno == "C20"))[1];
    moved[chargei.itemno] = "B";
    Transaction tx(db);
    tx.save(moved);
    tx.commit();
    EXPECT_EQ(save(late), "S 收費單 C20 的科目 A 已於其他工作站繳款,請重新查詢");
    EXPECT_EQ(textOf(db.rows(from(chargei).where(chargei.tradeno == "C20")), {chargei.itemno, chargei.payamo}),
              "A 300 / B 0");
}

TEST_P(PaymentService, ARefundIsOffsetByOneSlipOnly)
{
    raiseRefund("B1", "M1", 200);
    const auto offsetting = [&](const QString& number) {
        Document slip = draft(number, {});
        for (int twice = 0; twice < 2; ++twice) {
            Row& link = slip[paychaib].add();
            link[paychaib.tradeno] = "B1";
            link[paychaib.cashmark] = refundOffset;
        }
        return slip;
    };
    EXPECT_EQ(save(offsetting("P1")), "");
    EXPECT_THAT(save(offsetting("P2")).toStdString(), HasSubstr("已由繳款單 P1 沖帳"));

    Document unticked = slip("P1");
    unticked[paychaib][0][paychaib.cashmark] = 0;
    save(unticked);
    EXPECT_EQ(stored({chargeb.paymark}), "1");
    EXPECT_EQ(save(offsetting("P2")), "");
    EXPECT_EQ(stored({paychaib.cashino, paychaib.tradeno}), "P2 B1");
}

TEST_P(PaymentService, TheVoucherFollowsItsSlip)
{
    raiseCharge("C1", "M1", {{"A", 600}, {"B", 400000}});
    Document mixed = draft("P1", {{0, 600}, {1, 400000}});
    mixed.header[paycharge.cashpay] = 600;
    mixed.header[paycharge.checkpay] = 400000;
    mixed.header[paycharge.checkno] = "AB123";
    save(mixed);
    postToCashBook();
    save(slip("P1"), {.posting = Posting::KeepUp});
    EXPECT_EQ(stored({cash.tradeno}), "");

    site.settings().set(setting::cashVoucherNumbers.mode, '1');
    EXPECT_EQ(save(slip("P1")), "S 欲拋轉收支單，請先設定為流水號");
    site.settings().set(setting::cashVoucherNumbers.mode, '0');
    save(slip("P1"));
    EXPECT_EQ(stored({cash.tradeno, cash.datadate, cash.tpricea}), "V00001 2026-03-16 400600");
    EXPECT_EQ(stored({cashi.line_no, cashi.itemno, cashi.tpricea, cashi.ctmno, cashi.checkno, cashi.amount}),
              "1 A 600 M1 - 0 / 2 B 400000 M1 AB123 400000");

    Document cashOnly = slip("P1");
    cashOnly[paychai].removeAt(1);
    cashOnly.header[paycharge.checkpay] = 0;
    save(cashOnly, {.posting = Posting::KeepUp});
    EXPECT_EQ(stored({cashi.tradeno, cashi.tpricea}), "V00001 600");

    site.settings().set(setting::paymentWritesVoucher, false);
    remove(slip("P1").header);
    EXPECT_EQ(stored({cash.tradeno}), "");
}

TEST_P(PaymentService, ATillMayLeaveTheMarksAlone)
{
    using enum SettlementMarks::Closing;
    raiseCharge("C1", "M1", {{"A", 600}, {"B", 300}, {"C", 100}});
    Document waiving = draft("P1", {{0, 100, true}});
    waiving[paychai][0][paychai.clsnote] = "優待";
    save(waiving);
    save(draft("P2", {{0, 100}, {1, 300}}), {.marks = {.closing = WhenPaid, .note = false}});
    save(draft("P3", {{2, 100, true}}), {.marks = {.closing = Never, .date = false}});
    EXPECT_EQ(paid(), "200* 300* 100");
    EXPECT_EQ(stored({chargei.clsnote, chargei.actdate}), "優待 2026-03-16 / - 2026-03-16 / - -");
}

class PaymentArithmetic : public SqliteSiteTest {
protected:
    static Document slipOf(const std::vector<Decimal>& amounts)
    {
        Document slip = emptyPayment();
        slip.header[paycharge.taxmark] = TaxKind::Apart;
        for (const Decimal amount : amounts)
            slip[paychai].add()[paychai.tpay] = amount;
        return slip;
    }
    static QString totals(const Document& slip)
    {
        Rows header(paycharge);
        header.add(slip.header);
        return FeeBooks::textOf(header, {paycharge.amount, paycharge.tax, paycharge.totamo});
    }
};

TEST_F(PaymentArithmetic, TaxIsBackedOutInWholeUnits)
{
    const std::tuple<Decimal, int, Decimal, Decimal> cases[]{
        {1050, 1, 5, 50},   {100, 1, 0, 5},        {21, 1, 5, 1},   {10, 1, 5, 0},
        {-1050, 1, 5, -50}, {900, 1, 12.5_d, 100}, {1050, 2, 5, 0}, {1050, 3, 5, 0},
    };
    for (const auto& [amount, kind, rate, tax] : cases) {
        EXPECT_EQ(splitAmount(amount, kind, rate).tax, tax) << amount.toInt();
        EXPECT_EQ(splitAmount(amount, kind, rate).net, amount - tax);
    }
    site.settings().set(setting::customTaxRate, 12.5_d);
    EXPECT_EQ(defaultTaxRate(site.settings()), 5);
    site.settings().set(setting::useCustomTaxRate, true);
    EXPECT_EQ(defaultTaxRate(site.settings()), 12.5_d);
}

TEST_F(PaymentArithmetic, EachRuleHasItsOwnTotals)
{
    const std::tuple<TaxRule, int, const char*> cases[]{
        {TaxRule::ByLine, 0, "1904 96 2000"},
        {TaxRule::ByLine, 2, "1904 96 2000"},
        {TaxRule::FromTotal, 0, "1905 95 2000"},
        {TaxRule::FromTotal, 2, "1904.76 95.24 2000"},
        // Set finer than the columns keep, the split is at theirs, so that what is stored adds up.
        {TaxRule::FromTotal, 3, "1904.76 95.24 2000"},
        {TaxRule::FromTotal, 4, "1904.76 95.24 2000"},
        {TaxRule::OnTop, 0, "2000 100 2100"},
    };
    for (const auto& [rule, decimals, expected] : cases) {
        site.settings().set(setting::amountDecimals, decimals);
        Document slip = slipOf({1000, 1000});
        completeTotals(site, slip, rule);
        EXPECT_EQ(totals(slip), expected);
        EXPECT_EQ(taxRuleOf(slip) == TaxRule::OnTop, rule == TaxRule::OnTop);
    }
}

TEST_F(PaymentArithmetic, AGoodsLineIsPricedToTheCentsThatItsAmountKeepsWhereTheSiteSetsFiner)
{
    site.settings().set(setting::amountDecimals, 4);
    Document slip = slipOf({0});
    Row& line = slip[paychai][0];
    line[paychai.tradeqty] = 3;
    line[paychai.gprice] = Decimal::fromScaled(33335, 4);
    priceLine(site, slip, line);
    EXPECT_EQ(line[paychai.tpay], Decimal(10));
    EXPECT_EQ(totals(slip), "10 0 10");
}

TEST_F(PaymentArithmetic, OnlyATypedTaxOutlivesItsLines)
{
    site.settings().set(setting::taxEditable, true);
    Document slip = slipOf({1050, 2100, 210});
    followLines(site, slip);
    slip[paychai].removeAt(2);
    followLines(site, slip);
    EXPECT_EQ(totals(slip), "3000 150 3150");

    slip.header[paycharge.tax] = 149;
    completeTotals(site, slip, TaxRule::ByLine);
    EXPECT_EQ(totals(slip), "3000 149 3149");

    slip[paychai][0][paychai.taxprice] = 45;
    followLineAmount(site, slip, slip[paychai][0]);
    EXPECT_EQ(totals(slip), "3000 145 3145");
    slip.header[paycharge.taxmark] = TaxKind::Included;
    followTaxKind(site, slip);
    EXPECT_EQ(totals(slip), "3100 45 3145");
}

TEST_F(PaymentArithmetic, ATotalIsSpreadFirstComeFirstServed)
{
    const std::tuple<int, std::vector<Decimal>, const char*, int> cases[]{
        {1000, {600, 300, 500}, "600 / 300 / 100", 0},
        {900, {600, 300, 500}, "600 / 300 / 500", 0},
        {0, {600, 300}, "0 / 300", 0},
        {2000, {600, 0, 300}, "600 / 0 / 300", 1100},
        {500, {-100, 800}, "-100 / 600", 0},
        // Below nothing, each line at most its balance, as above.
        {-50, {100, -150}, "100 / -150", 0},
        {-50, {-150, 30}, "-50 / 30", 0},
        {-200, {-150, 100, -100}, "-150 / 100 / -100", -50},
    };
    for (const auto& [total, balances, expected, rest] : cases) {
        Rows lines = slipOf(balances)[paychai];
        EXPECT_EQ(spreadTotal(total, lines, paychai.tpay, [](const Row& line) { return line[paychai.tpay]; }), rest);
        EXPECT_EQ(FeeBooks::textOf(lines, {paychai.tpay}), expected);
    }
}

TEST_F(PaymentArithmetic, ChangeIsWhatAllTendersPassTheDueByAndCashMustCoverIt)
{
    Row header(paycharge);
    header[paycharge.cashpay] = 1000;
    header[paycharge.crdpay] = 300;
    EXPECT_EQ(*giveChangeFromCash(header, 1300), 0);
    EXPECT_EQ(*giveChangeFromCash(header, 1100), 200);
    EXPECT_EQ(header[paycharge.cashpay], 800);
    EXPECT_EQ(header[paycharge.totpay], 1100);

    header[paycharge.cashpay] = 50;
    header[paycharge.crdpay] = 100;
    EXPECT_EQ(*giveChangeFromCash(header, 100), 50);
    EXPECT_EQ(header[paycharge.cashpay], 0);
    header[paycharge.cashpay] = 50;
    header[paycharge.crdpay] = 150;
    EXPECT_EQ(giveChangeFromCash(header, 100).message(), "S 找零金額不可大於現金,請檢查收款金額");
}

TEST_P(PaymentService, ABatchRunsItsCallersCheckInsideItsTransaction)
{
    raiseCharge("C1", "M1", {{"A", 600}});
    const auto batch = [&] {
        Document slip = emptyPayment();
        slip.header[paycharge.ctmno] = "M1";
        slip.header[paycharge.cashpay] = 600;
        addPaymentLine(slip[paychai], db.rows(from(chargei))[0])[paychai.tpay] = 600;
        return std::vector{slip};
    };
    // What the check writes goes, or stays, with the batch, and so do the numbers that the batch takes.
    const auto markSlip = [](const char* mark, Verdict verdict) {
        return [=](Transaction& tx) {
            tx.update(charge, {{charge.batchno, mark}}, charge.tradeno == "C1");
            return verdict;
        };
    };
    const auto refused = saveBatchOfPayments(site, batch(), {}, {}, markSlip("A", Refusal{"S 已變動"}));
    EXPECT_EQ(refused.message(), "S 已變動");
    EXPECT_EQ(stored({charge.batchno}) + ' ' + paid(), "- 0");
    EXPECT_FALSE(db.exists(from(paycharge)));

    const auto numbers = saveBatchOfPayments(site, batch(), {}, {}, markSlip("B", {}));
    EXPECT_EQ(*numbers, QStringList{"P00001"});
    EXPECT_EQ(stored({charge.batchno}) + ' ' + paid(), "B 600*");
}

TEST_P(PaymentService, ABatchTakesEachLineCutDownToTheDecimalsAndWaivesTheRest)
{
    // Instalments and discounts leave lines finer than the totals: 157 + 75.4 + 3 x 33.33 = 332.39.
    raiseCharge("C1", "M1", {{"A", 157}, {"A", Decimal::fromScaled(754, 1), Date(2026, 4, 16)}});
    raiseCharge("C2", "M1", {{"B", Decimal::fromScaled(3333, 2)}, {"C", Decimal::fromScaled(3333, 2)}});
    raiseCharge("C3", "M1", {{"B", Decimal::fromScaled(3333, 2)}});
    const struct {
        int decimals;
        const char *taken, *stored;
    } cases[]{
        {0, "331", "265 33 33 1.39 332.39 331"},
        {1, "332.3", "265.7 33.3 33.3 0.09 332.39 332.3"},
        {2, "332.39", "265.73 33.33 33.33 0 332.39 332.39"},
    };
    for (const auto& [decimals, taken, stored] : cases) {
        site.settings().set(setting::amountDecimals, decimals);
        Rows lines =
            loadBatch(db, {.members = {"M1", "M1"}, .items = {"", "Z"}, .dueDates = {Date(), Date(2026, 12, 31)}});
        ASSERT_EQ(lines.size(), 5);
        // In cash, by cheque, by card, and in cash when the clerk took the way's tick off again.
        selectBatchLine(lines[0], &batch::inCash);
        selectBatchLine(lines[1], &batch::byCheque);
        selectBatchLine(lines[2], &batch::inCash);
        selectBatchLine(lines[3], &batch::byCard);
        selectBatchLine(lines[4], &batch::inCash);
        lines[4][batch::inCash] = 0;
        followBatchWay(lines[4], batch::inCash);
        EXPECT_EQ(addUpBatch(site, lines).selected.toString(), taken) << decimals;
        const auto numbers = settleBatch(site, lines, TaxKind::Apart, "B1");
        ASSERT_FALSE(numbers.refused()) << numbers.message().toStdString();
        EXPECT_EQ(this->stored({paycharge.cashpay, paycharge.checkpay, paycharge.crdpay, paycharge.dispay,
                                paycharge.totpay, paycharge.totamo}),
                  QString(stored))
            << decimals;
        const std::set<QString> noneTypedApart;
        EXPECT_THAT(moneyFaults(db, &noneTypedApart), testing::IsEmpty()) << decimals;
        EXPECT_EQ(paid(), "157* 75.4* 33.33* 33.33* 33.33*");

        Transaction tx(db);
        EXPECT_FALSE(deletePayment(tx, db.find(paycharge.cashino, numbers->first()).value()).refused());
        tx.commit();
    }
}

TEST_P(PaymentService, ABatchRefusesALineWhoseChargeLineWentSinceItWasRead)
{
    // What another workstation did to line B between the run's reading and its saving.
    const std::pair<const char*, std::function<void(Transaction&, const Condition&)>> meanwhile[]{
        {"C1",
         [](Transaction& tx, const Condition& lineB) {
             tx.update(chargei, {{chargei.itemno, "C"}}, lineB);
         }},
        {"C2", [](Transaction& tx, const Condition& lineB) { tx.remove(chargei, lineB); }},
    };
    for (const auto& [number, change] : meanwhile) {
        raiseCharge(number, "M1", {{"A", 600}, {"B", 300}});
        Document slip = emptyPayment();
        slip.header[paycharge.ctmno] = "M1";
        slip.header[paycharge.cashpay] = 900;
        for (const Row& line : db.rows(from(chargei).where(chargei.tradeno == number)))
            addPaymentLine(slip[paychai], line)[paychai.tpay] = line[chargei.amount];
        Transaction tx(db);
        change(tx, chargei.tradeno == number && chargei.itemno == "B");
        tx.commit();
        EXPECT_EQ(saveBatchOfPayments(site, {slip}, {}, {}).message(),
                  QString("S 收費單 %1 的科目 B 已被其他使用者刪除或更改,無法存檔").arg(number));
    }
    EXPECT_FALSE(db.exists(from(paycharge)));
    EXPECT_FALSE(db.exists(from(chargei).where(chargei.payamo != 0)));
}

} // namespace
} // namespace kesta
