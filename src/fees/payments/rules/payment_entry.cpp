#include "fees/payments/rules/payment_entry.h"

#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/tenders.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

Decimal amountApplied(const Site& site, const Document& slip)
{
    return roundedSum(slip[paychai], paychai.tpay, site.decimals().amount);
}

/// What the lines credit, to the last of their decimals.
Decimal creditedByLines(const Document& slip)
{
    return roundedSum(slip[paychai], paychai.tpay, Decimal::places);
}

/// Waives anew, in place of what the slip waived before, what the tenders leave of that credit as the till's decimals
/// cut it. Where today's decimals waive nothing and the waiver that the slip stored still settles the credit, as for a
/// slip saved again unchanged once the decimals have changed, that waiver stands.
void waiveAnew(const Site& site, Document& slip, Decimal credited, Decimal before)
{
    Row& header = slip.header;
    takeBackWaiver(header);
    if (waiveTillRounding(header, credited, site.decimals().amount).isZero() && !before.isZero() &&
        header[paycharge.totpay] + before == credited) {
        header[paycharge.dispay] += before;
        header[paycharge.waived] = before;
        addUpTenders(header);
    }
}

void waiveAnew(const Site& site, Document& slip, Decimal credited)
{
    waiveAnew(site, slip, credited, slip.header[paycharge.waived]);
}

} // namespace

void startPayment(const Site& site, Row& header)
{
    header[paycharge.datadate] = site.today();
    header[paycharge.taxmark] = defaultTaxKind(site.settings());
    header[paycharge.taxrate] = defaultTaxRate(site.settings());
    header[paycharge.cashtype] = ReceiptManner::Cash;
    header[paycharge.schno] = site.session().shift;
}

void takeMemberParticulars(const Reader& db, Row& header)
{
    const auto member = db.find(ctm.ctmno, header[paycharge.ctmno]);
    if (!member)
        return;
    const auto fill = [&](const TextColumn& box, const TextColumn& source) {
        if (header[box].isEmpty())
            header[box] = (*member)[source];
    };
    fill(paycharge.payment, ctm.payment);
    fill(paycharge.bkaccno, ctm.bkaccno);
    fill(paycharge.bkname, ctm.bkname);
    fill(paycharge.crdno, ctm.creditno);
}

void offerStandardAmount(const Site& site, Document& slip, Row& line)
{
    if (!line[paychai.gprice].isZero())
        return;
    const Decimal standard = site.db().lookUp(costi.eamt, costi.itemno == line[paychai.itemno]);
    if (site.settings()[setting::paymentHasGoods]) {
        line[paychai.gprice] = standard;
    } else if (line[paychai.tpay].isZero()) {
        line[paychai.tpay] = standard;
        followLineAmount(site, slip, line);
    }
}

void priceLine(const Site& site, Document& slip, Row& line)
{
    line[paychai.tpay] = (line[paychai.tradeqty] * line[paychai.gprice]).rounded(paymentDecimals(site));
    followLineAmount(site, slip, line);
}

void followLineAmount(const Site& site, Document& slip, Row& line)
{
    readBalanceAgain(site.db(), slip[paychai], line);
    splitEditedLine(site, line, slip.header);
    addUpPayment(site, slip);
}

void spreadPayment(const Site& site, Document& slip)
{
    // A total of all the lines have open, as the boxes take it, pays them all: the rest is waived, in place of what
    // the slip waived before.
    waiveAnew(site, slip, sumOfBalances(site.db(), slip[paychai]));
    // Read before the spread: a balance that another desk lowers between the two is then paid at most as it was read.
    readBalancesAgain(site.db(), slip[paychai]);
    allocpay(site.db(), slip.header[paycharge.totpay], slip[paychai]);
    for (Row& line : slip[paychai])
        splittax(line, slip.header);
    addUpPayment(site, slip);
}

void followLines(const Site& site, Document& slip)
{
    completeTotals(site, slip, TaxRule::ByLine);
    slip.header[paycharge.tunpay] = sumOfBalances(site.db(), slip[paychai]);
    readMissingBalances(site.db(), slip[paychai]);
}

bool differsOnlyByRounding(const Site& site, const Document& slip)
{
    const int decimals = site.decimals().amount;
    bool finer = false;
    for (const Row& line : slip[paychai])
        finer = finer || line[paychai.tpay].rounded(decimals) != line[paychai.tpay];
    return finer && slip.header[paycharge.totpay] == creditedByLines(slip);
}

bool asksOverTotals(const Site& site, const Document& slip)
{
    const Decimal paid = slip.header[paycharge.totpay];
    // A total due rounded up from finer lines is more than they credit: paid as it shows, the slip would take what
    // no line accounts for.
    if (paid == slip.header[paycharge.totamo] && paid == creditedByLines(slip))
        return false;
    return !differsOnlyByRounding(site, slip);
}

void noteDebt(const Reader& db, Document& slip)
{
    slip.header[paycharge.totdebt] = sumOfBalances(db, slip[paychai]);
}

Condition idlePaymentLine(const Settings& settings)
{
    const Condition nameless = isEmpty(paychai.itemno) && isEmpty(paychai.goodno);
    return settings[setting::dropZeroPaymentLines] ? nameless || paychai.tpay == 0 : nameless;
}

void preparePayment(const Site& site, Document& slip)
{
    Row& header = slip.header;
    const Decimal waivedBefore = header[paycharge.waived];
    takeBackWaiver(header);
    if (site.settings()[setting::zeroPaidTakesLineSum] && header[paycharge.totpay].isZero()) {
        header[paycharge.cashpay] = dueAtTill(creditedByLines(slip), site.decimals().amount);
        addUpTenders(header);
    }
    waiveAnew(site, slip, creditedByLines(slip), waivedBefore);
    for (Row& line : slip[paychai]) {
        if (!line[paychai.sclassno].isEmpty() && line[paychai.insource].isEmpty())
            line[paychai.insource] = tuitionSource;
    }
    completeTotals(site, slip, TaxRule::ByLine);
}

Condition linePayingNothing()
{
    return isEmpty(paychai.itemno) || paychai.tpay == 0;
}

void bringLinesByDueDate(const Site& site, Document& slip)
{
    slip[paychai].clear();
    for (const Row& line : openChargesOfMember(site.db(), slip.header[paycharge.ctmno], chargeLineNotClosed()))
        addPaymentLine(slip[paychai], line);
    noteAmountDue(site, slip);
}

void noteAmountDue(const Site& site, Document& slip)
{
    ChargeLedger ledger(site.db());
    ledger.readAhead(slip[paychai]);
    Decimal due;
    for (const Row& line : slip[paychai].filtered(paychai.exdate <= slip.header[paycharge.datadate].lastOfMonth()))
        due += ledger.balanceOf(line).rounded(site.decimals().amount);
    slip.header[paycharge.rtunpay] = due;
    addUpCheckout(site, slip);
}

void addUpCheckout(const Site& site, Document& slip)
{
    Row& header = slip.header;
    addUpTenders(header);
    completeTotals(site, slip, taxRuleOf(slip));
    header[paycharge.retpay] =
        header[paycharge.totpay] - std::max(header[paycharge.rtunpay], amountApplied(site, slip));
}

void chooseInvoiceKind(const Site& site, Document& slip)
{
    Row& header = slip.header;
    if (taxRuleOf(slip) == TaxRule::ByLine)
        followTaxKind(site, slip);
    else if (header[paycharge.taxmark] == TaxKind::Apart && header[paycharge.tax].isZero())
        header[paycharge.tax] = taxOnTop(site, header);
    addUpCheckout(site, slip);
}

void keepDiscountAsTyped(const Site&, Document& slip)
{
    slip.header[paycharge.waived] = 0;
}

Verdict saveCheckout(Transaction& tx, const Site& site, Document& slip, bool inRecordSave)
{
    // Its form shows no discount, so that a waiver that it kept from before would pass unseen.
    waiveAnew(site, slip, creditedByLines(slip));
    addUpCheckout(site, slip);
    return savePayment(tx, site, slip, {.tax = taxRuleOf(slip), .inRecordSave = inRecordSave});
}

Verdict savePlainPayment(Transaction& tx, const Site& site, Document& slip, bool inRecordSave)
{
    return savePayment(tx, site, slip, {.tax = TaxRule::WhereKept, .inRecordSave = inRecordSave});
}

} // namespace kesta
