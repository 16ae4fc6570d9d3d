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

Decimal storedAmount(const Row& row, const NumberColumn& column)
{
    return row.original(column).as<Decimal>();
}

/// The ways of reading the waiver that a slip carries as it is stored, the largest first and nothing last. A save
/// waived what the lines credit beyond that credit cut down to the decimals of its till, and a batch run the sum of
/// its lines' cuts; neither keeps the decimals it waived at. So each that an amount may have gives a reading, where
/// the total is what the lines credit and the discount holds the waiver, leaving of it a discount that could be typed
/// at those decimals.
std::vector<Decimal> storedWaivers(const Document& slip)
{
    const Row& header = slip.header;
    std::vector<Decimal> readings{Decimal()};
    if (header.isNew())
        return readings;
    const int finest = paychai.tpay.decimals();
    Decimal credited;
    std::vector<Decimal> cuts(finest + 1);
    const auto add = [&](const Row& line) {
        const Decimal applied = storedAmount(line, paychai.tpay);
        credited += applied;
        for (int decimals = 0; decimals <= finest; ++decimals)
            cuts[decimals] += applied - dueAtTill(applied, decimals);
    };
    std::ranges::for_each(slip[paychai], add);
    std::ranges::for_each(slip[paychai].removed(), add);
    if (storedAmount(header, paycharge.totpay) != credited)
        return readings;
    const Decimal discount = storedAmount(header, paycharge.dispay);
    const bool fromBatch = !header.original(paycharge.batchno).as<QString>().trimmed().isEmpty();
    for (int decimals = 0; decimals <= finest; ++decimals) {
        for (const Decimal waived :
             {credited - dueAtTill(credited, decimals), fromBatch ? cuts[decimals] : Decimal()}) {
            const Decimal typed = discount - waived;
            if (waived > 0 && typed >= 0 && typed.truncated(decimals) == typed)
                readings.push_back(waived);
        }
    }
    std::ranges::sort(readings, std::greater<>());
    const auto [last, end] = std::ranges::unique(readings);
    readings.erase(last, end);
    return readings;
}

/// Takes the waiver that the slip carries off its discount, which leaves there what the clerk gave. Where the stored
/// slip may be read more ways than one, it is the first under which the tenders, with what today's decimals waive,
/// settle `credited`: they all then store the same figures, and a slip saved again unchanged asks nothing. Where none
/// does, the largest, so that no part of an older waiver stays on as the clerk's.
void takeBackWaiver(const Site& site, Document& slip, Decimal credited)
{
    Row& header = slip.header;
    addUpTenders(header);
    Decimal waived;
    if (header.has(tillWaiver)) {
        waived = header[tillWaiver];
    } else {
        const std::vector<Decimal> readings = storedWaivers(slip);
        const auto settles = [&](Decimal reading) {
            const Decimal handed = header[paycharge.totpay] - reading;
            return handed + tillRounding(credited, handed, site.decimals().amount) == credited;
        };
        const auto settling = std::ranges::find_if(readings, settles);
        waived = settling != readings.end() ? *settling : readings.front();
    }
    header[paycharge.dispay] -= waived;
    header.addColumns({tillWaiver});
    header[tillWaiver] = 0;
    addUpTenders(header);
}

/// Waives what the tenders leave of that credit as the till's decimals cut it, and keeps what it waived.
void waiveAnew(const Site& site, Document& slip, Decimal credited)
{
    slip.header[tillWaiver] = waiveTillRounding(slip.header, credited, site.decimals().amount);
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
    line[paychai.tpay] = (line[paychai.tradeqty] * line[paychai.gprice]).rounded(site.decimals().amount);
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
    const Decimal owed = sumOfBalances(site.db(), slip[paychai]);
    takeBackWaiver(site, slip, owed);
    waiveAnew(site, slip, owed);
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
    takeBackWaiver(site, slip, creditedByLines(slip));
    if (site.settings()[setting::zeroPaidTakesLineSum] && header[paycharge.totpay].isZero()) {
        header[paycharge.cashpay] = dueAtTill(creditedByLines(slip), site.decimals().amount);
        addUpTenders(header);
    }
    waiveAnew(site, slip, creditedByLines(slip));
    for (Row& line : slip[paychai]) {
        if (!line[paychai.sclassno].isEmpty() && line[paychai.insource].isEmpty())
            line[paychai.insource] = tuitionSource;
    }
    if (header.isNew())
        noteDebt(site.db(), slip);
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
    slip.header.addColumns({tillWaiver});
    slip.header[tillWaiver] = 0;
}

Verdict saveCheckout(Transaction& tx, const Site& site, Document& slip)
{
    // Its form shows no discount, so that a waiver that it kept from before would pass unseen.
    takeBackWaiver(site, slip, creditedByLines(slip));
    waiveAnew(site, slip, creditedByLines(slip));
    addUpCheckout(site, slip);
    return savePayment(tx, site, slip, {.tax = taxRuleOf(slip)});
}

Verdict savePlainPayment(Transaction& tx, const Site& site, Document& slip)
{
    return savePayment(tx, site, slip, {.tax = TaxRule::WhereKept});
}

} // namespace kesta
