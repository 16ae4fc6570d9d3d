#include "fees/payments/payment_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "frontdesk/reports/handover_report.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {
namespace {

using testing::IsEmpty;

/// How the clerk pays a member's five open lines.
enum class Way {
    TickAll,        ///< counter2: every line ticked, then "確定" with what the console put in its boxes
    CashThenSpread, ///< counter2: cash typed and "確定"; where refused, spread over the lines and "確定" again
    PaymentSlip,    ///< counter's payment slip: cash typed, "沖繳費單", "存檔"
};

struct Case {
    Way way;
    int decimals; ///< the console's; the payment slip's own (the totals') where it pays
    DefaultTax tax;
    std::vector<Decimal> lines;
    QString typed = "332";
};

/// The two figures: 157 + 75.4 + 3 x 33.33 = 332.39, and 157 + 75.4 + 3 x 33.4 = 332.6.
std::vector<Decimal> figure(const char* third)
{
    const Decimal part = Decimal::parse(QString(third)).value();
    return {157, Decimal::fromScaled(754, 1), part, part, part};
}

/// The till: what the lines credit is paid in full at the console's decimals or cut down to them, the part cut off
/// waived as the discount; a slip's amounts are its net and tax, each line rounded, which may differ from what it
/// settled.
class TillRounding : public SiteTest, public FeeBooks {
protected:
    TillRounding() : FeeBooks(static_cast<Workstation&>(*this))
    {
        site.settings().set(setting::amountDecimals, 2);
        site.session().shift = "早班";
    }

    /// A member of their own for each case, owing the five lines.
    QString owing(const std::vector<Decimal>& amounts)
    {
        const QString member = QString("T%1").arg(++members_);
        addRow(ctm, {{ctm.ctmno, member}, {ctm.ctmname, "陳" + member}});
        std::vector<Due> dues;
        for (std::size_t at = 0; at < amounts.size(); ++at)
            dues.push_back({"A", amounts[at], Date(2026, 3, 1 + int(at))});
        raiseCharge("C" + member, member, dues);
        return member;
    }

    void pay(const Case& c, const QString& member)
    {
        site.settings().set(setting::cashDecimals, c.decimals);
        site.settings().set(setting::defaultTax, c.tax);
        if (c.way == Way::PaymentSlip) {
            site.settings().set(setting::amountDecimals, c.decimals);
            site.settings().set(setting::standardConsole, true);
            // Opened for the member, the slip is a new one of the member's, into which the clerk brings what is owed.
            clerk.open("counter").type("輸入", member).press("paycharge2");
            clerk.press("代未繳單").type("預計收款日 從", "2026/03/01").type("～", "2026/03/31").press("確定");
            clerk.type("本次收現", c.typed).press("沖繳費單");
            clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
            clerk.run([&] { clerk.screen().quit(); });
            clerk.run([&] { clerk.screen().quit(); });
            site.settings().set(setting::amountDecimals, 2);
            return;
        }
        site.settings().set(setting::standardConsole, false);
        clerk.open("counter2").type("輸入", member).press("payment").press("selectall");
        if (c.way == Way::CashThenSpread && asked(c) != handed(c))
            clerk.type("現　　金", c.typed).press("ok").acknowledge("沖帳金額不等於應收金額").press("spread");
        else if (c.way == Way::CashThenSpread)
            clerk.type("現　　金", c.typed);
        clerk.press("ok").acknowledge("繳費作業完成");
        clerk.run([&] { clerk.screen().quit(); });
    }

    static Decimal owedOn(const Case& c)
    {
        Decimal owed;
        for (const Decimal amount : c.lines)
            owed += amount;
        return owed;
    }
    /// All the lines have open, cut down to the till's decimals.
    static Decimal asked(const Case& c) { return owedOn(c).truncated(c.decimals); }
    /// What the clerk hands over: what the console put in its boxes, or what was typed, cut down to the decimals.
    static Decimal handed(const Case& c)
    {
        return c.way == Way::TickAll ? asked(c) : Decimal::parse(c.typed).value().truncated(c.decimals);
    }

    Clerk clerk{*this, {addFrontDeskScreens, addPaymentSlipScreen, addPaymentDialogs, addTicketScreens}};

private:
    int members_ = 0;
};
KESTA_ON_BOTH_ENGINES(TillRounding);

TEST_P(TillRounding, EveryPaymentSettlesWhatItsLinesCreditAndTheTillTakesNoMoreThanThat)
{
    std::vector<Case> cases;
    for (const Way way : {Way::TickAll, Way::CashThenSpread, Way::PaymentSlip})
        for (const int decimals : {0, 1, 2})
            for (const DefaultTax tax : {DefaultTax::Added, DefaultTax::Included})
                for (const char* third : {"33.33", "33.4"})
                    cases.push_back({way, decimals, tax, figure(third)});
    // The due typed as it stands where the boxes take a decimal less.
    for (const Way way : {Way::CashThenSpread, Way::PaymentSlip})
        cases.push_back({way, 1, DefaultTax::Added, figure("33.33"), "332.39"});

    for (const Case& c : cases) {
        const Decimal owed = owedOn(c);
        SCOPED_TRACE(QString("way %1, %2 decimals, tax %3, owing %4")
                         .arg(int(c.way))
                         .arg(c.decimals)
                         .arg(int(c.tax))
                         .arg(owed.toString())
                         .toStdString());
        const QString member = owing(c.lines);
        pay(c, member);

        // What the till asks: all of it, cut down to its decimals; or what was typed where that is what it asks,
        // and otherwise what was typed spread over the lines in their order.
        const Decimal handed = TillRounding::handed(c);
        const Decimal waived = handed == asked(c) ? owed - handed : Decimal();
        const std::optional<Row> stored = db.first(from(paycharge).where(paycharge.ctmno == member));
        ASSERT_TRUE(stored);
        const Row& slip = *stored;
        const Decimal credited = db.sum(paychai.tpay, paychai.cashino == slip[paycharge.cashino]);
        EXPECT_EQ(slip[paycharge.cashpay], handed);
        EXPECT_EQ(slip[paycharge.dispay], waived);
        EXPECT_EQ(slip[paycharge.totpay], handed + waived);
        EXPECT_EQ(credited, handed + waived);
        EXPECT_EQ(slip[paycharge.totamo], slip[paycharge.amount] + slip[paycharge.tax]);
        EXPECT_EQ(getunpaid(db, member), owed - handed - waived);
    }
    EXPECT_THAT(moneyFaults(db), IsEmpty());

    // The shift's handover shows what was waived among the discounts.
    Decimal discounts;
    const Date day = db.first(from(paycharge)).value()[paycharge.datadate];
    for (const Row& row : handoverRows(site, {.day = day, .shifts = {"早班", "早班"}}))
        discounts += row.value(row.shape()->indexOf(QString("discount"))).toNumber();
    EXPECT_EQ(discounts, db.sum(paycharge.dispay, paycharge.schno == "早班"));
    EXPECT_GT(discounts, Decimal());
}

TEST_P(TillRounding, CashOverTheDueAsTheTillAsksItIsChangeAndRefused)
{
    site.settings().set(setting::cashDecimals, 1);
    site.settings().set(setting::standardConsole, false);
    const QString member = owing(figure("33.33"));
    clerk.open("counter2").type("輸入", member).press("payment").press("selectall");
    EXPECT_EQ(clerk.text("應收金額") + ' ' + clerk.text("現　　金"), "332.3 332.3");
    clerk.type("現　　金", "332.4");
    EXPECT_EQ(clerk.text("找零金額"), "0.1");
    clerk.press("ok").acknowledge("沖帳金額不等於應收金額");
    EXPECT_EQ(db.count(from(paycharge)), 0);
}

TEST_P(TillRounding, ATotalTooLargeForTheSlipIsRefusedInTheConsolesWordsAndKeepsThePanel)
{
    site.settings().set(setting::cashDecimals, 0);
    site.settings().set(setting::standardConsole, false);
    // Each line fits its column, but not what the two owe together.
    addRow(ctm, {{ctm.ctmno, "T9"}, {ctm.ctmname, "陳T9"}});
    raiseCharge("CT1", "T9", {{"A", Decimal(60'000'000'000)}});
    raiseCharge("CT2", "T9", {{"A", Decimal(60'000'000'000), Date(2026, 3, 2)}});
    clerk.open("counter2").type("輸入", "T9").press("payment").press("selectall");
    const QString typed = clerk.text("應收金額") + ' ' + clerk.text("現　　金");
    clerk.press("ok");
    EXPECT_EQ(clerk.message(), "應收金額的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(db.count(from(paycharge)), 0);
    EXPECT_EQ(db.sum(chargei.payamo), Decimal());
    EXPECT_EQ(clerk.text("應收金額") + ' ' + clerk.text("現　　金"), typed);
}

TEST_P(TillRounding, LinesThatAddUpBelowNothingArePaidOutOfTheDrawer)
{
    site.settings().set(setting::cashDecimals, 0);
    site.settings().set(setting::standardConsole, false);
    const QString member = owing({Decimal(50), Decimal(-150)});
    clerk.open("counter2").type("輸入", member).press("payment").press("selectall").press("cashpay");
    clerk.acknowledge("繳費作業完成");

    const Row slip = db.first(from(paycharge)).value();
    EXPECT_EQ(slip[paycharge.cashpay], Decimal(-100));
    EXPECT_EQ(slip[paycharge.totpay], Decimal(-100));
    EXPECT_EQ(db.sum(paychai.tpay, paychai.cashino == slip[paycharge.cashino]), Decimal(-100));
    EXPECT_EQ(getunpaid(db, member), Decimal());
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

TEST_P(TillRounding, ThePaymentSlipAsksBeforeItTakesMoreThanItsLinesCredit)
{
    // Each line of 33.35 counts 33.4 in the slip's total due at one decimal: 332.6 against 332.45 that they credit.
    site.settings().set(setting::amountDecimals, 1);
    site.settings().set(setting::standardConsole, true);
    const QString member = owing(figure("33.35"));
    clerk.open("counter").type("輸入", member).press("paycharge2");
    clerk.press("代未繳單").type("預計收款日 從", "2026/03/01").type("～", "2026/03/31").press("確定");
    clerk.type("本次收現", "332.6").press("沖繳費單").press("存檔");
    EXPECT_EQ(clerk.text("沖帳總計") + ' ' + clerk.text("應沖總計"), "332.6 332.6");
    clerk.answer("沖帳總計不等於應收總計", Answer::No).acknowledge("放棄存檔");
    EXPECT_EQ(db.count(from(paycharge)), 0);
}

TEST_P(TillRounding, AConsolesPaymentEditedOnThePaymentSlipWaivesOnlyWhatItsLinesNowLeave)
{
    site.settings().set(setting::amountDecimals, 0);
    site.settings().set(setting::standardConsole, false);
    const Columns tenders{paycharge.cashpay, paycharge.dispay, paycharge.totpay};
    // Also once the till takes a decimal more than it did: what it waived then comes back whole.
    for (const int tillDecimalsLater : {0, 1}) {
        SCOPED_TRACE(tillDecimalsLater);
        site.settings().set(setting::cashDecimals, 0);
        const QString member = owing(figure("33.33"));
        clerk.open("counter2").type("輸入", member).press("payment").press("selectall").press("ok");
        clerk.acknowledge("繳費作業完成").run([&] { clerk.screen().quit(); });
        EXPECT_EQ(stored(tenders), "332 0.39 332.39");

        site.settings().set(setting::cashDecimals, tillDecimalsLater);
        const QString number = db.first(from(paycharge)).value()[paycharge.cashino];
        clerk.open("paycharge2", {.key = number}).press("修改").typeCell(4, "本次沖帳", "0");
        clerk.type("本次收現", "299").press("存檔");
        EXPECT_EQ(stored(tenders), "299 0.06 299.06");
        EXPECT_EQ(getunpaid(db, member), Decimal::fromScaled(3333, 2));
        EXPECT_THAT(moneyFaults(db), IsEmpty());
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes).press("closebtn");
        EXPECT_EQ(getunpaid(db, member), Decimal::fromScaled(33239, 2));
    }
}

TEST_P(TillRounding, TheTicketDeskAConsoleOpensSellsInTheSitesDecimalsAndItsTillSettlesWhatTheSaleHolds)
{
    site.settings().set(setting::cashDecimals, 0);
    site.settings().set(setting::priceDecimals, 2);
    site.settings().set(setting::standardConsole, true);
    site.settings().set(setting::ticketModule, true);
    addRow(ticket,
           {{ticket.ticketno, "T1"}, {ticket.tickname, "團體票"}, {ticket.listprice, Decimal::fromScaled(3333, 2)}});
    for (const char* number : {"N1", "N2", "N3"})
        addRow(tpubitem, {{tpubitem.tnum, number}, {tpubitem.ticketno, "T1"}, {tpubitem.tradeqty, 1}});
    const QString member = owing({});
    clerk.open("counter").type("輸入", member).press("tsalecount");
    for (const char* number : {"N1", "N2", "N3"})
        clerk.type("票卷號碼", number);
    EXPECT_EQ(clerk.text("應　收"), "99.99");
    clerk.press("存   檔").type("現金", "100");
    EXPECT_EQ(clerk.text("找零金額"), "0.01");
    clerk.press("確定").acknowledge("存檔完成");

    const Row slip = db.first(from(paycharge)).value();
    EXPECT_EQ(slip[paycharge.cashpay], Decimal::fromScaled(9999, 2));
    EXPECT_EQ(slip[paycharge.totpay], Decimal::fromScaled(9999, 2));
    EXPECT_EQ(db.sum(paychai.tpay, paychai.cashino == slip[paycharge.cashino]), Decimal::fromScaled(9999, 2));
    EXPECT_EQ(db.lookUp(tsale.moneypay, Condition()), Decimal::fromScaled(9999, 2));
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

} // namespace
} // namespace kesta
