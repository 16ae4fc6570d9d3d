/*
 * Pays one charge line in two steps through the clerk's screens, first on the payment slip and
 * then at the counter2 console, and compares the stored slip, its line and the charge line. The
 * second step pays the rest that the first one leaves, so their order matters.
 */
#include "fees/payments/payment_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

using testing::IsEmpty;

/// Totals in cents, the console's amounts whole, and the tax shown apart.
class ConsoleTax : public SiteTest, public FeeBooks {
protected:
    ConsoleTax() : FeeBooks(static_cast<Workstation&>(*this))
    {
        site.settings().set(setting::amountDecimals, 2);
        site.settings().set(setting::cashDecimals, 0);
        site.settings().set(setting::standardConsole, false);
    }

    Clerk clerk{*this, {addFrontDeskScreens, addPaymentSlipScreen, addPaymentDialogs}};
};
KESTA_ON_BOTH_ENGINES(ConsoleTax);

TEST_P(ConsoleTax, ALineLeftWithCentsIsPaidWithATotalOfItsNetAndTax)
{
    raiseCharge("C1", "M1", {{"A", 300}});
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    clerk.type("本次收現", "135.05").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    clerk.run([&] { clerk.screen().quit(); });
    ASSERT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == "C1"), Decimal::fromScaled(13505, 2));

    clerk.open("counter2").type("輸入", "M1").press("payment").typeCell(0, "選", "V").press("ok");
    clerk.acknowledge("繳費作業完成");
    // The earlier payment of 135.05 is stored in the same table, so the filter on insource picks
    // out the console's slip.
    const Row slip = db.first(from(paycharge).where(paycharge.insource == "前檯繳費")).value();
    // The rest is 300 - 135.05 = 164.95. The slip's line keeps the cents, 157 + 7.95 = 164.95,
    // while the slip itself carries whole amounts, 157 + 8 = 165.
    EXPECT_EQ(slip[paycharge.amount], Decimal(157));
    EXPECT_EQ(slip[paycharge.tax], Decimal(8));
    EXPECT_EQ(slip[paycharge.totamo], Decimal(165));
    const Row line = db.first(from(paychai).where(paychai.cashino == slip[paycharge.cashino])).value();
    EXPECT_EQ(line[paychai.saleprice], Decimal(157));
    EXPECT_EQ(line[paychai.taxprice], Decimal::fromScaled(795, 2));
    EXPECT_EQ(line[paychai.tpay], Decimal::fromScaled(16495, 2));
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == "C1"), Decimal(300));
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

} // namespace
} // namespace kesta
