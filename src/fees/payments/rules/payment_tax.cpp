/*
 * Splits what a payment's lines pay into net and tax, and fills the header's totals from them. A
 * save enters through completeTotals, which picks a way of adding up by rule; the other entry
 * points redo a line or the header after an edit. Whether a tax was typed is stored nowhere: it is
 * inferred by comparing it with a computed or earlier sum, so those comparisons must run before
 * the old values are overwritten.
 */
#include "fees/payments/rules/payment_tax.h"

#include "fees/payments/rules/tenders.h"

namespace kesta {

namespace {

constexpr int percent = 100;

bool mayTypeTax(const Site& site)
{
    return site.settings()[setting::taxEditable];
}

void setTotals(Row& header, const TaxSplit& totals)
{
    header[paycharge.amount] = totals.net;
    header[paycharge.tax] = totals.tax;
    header[paycharge.totamo] = totals.net + totals.tax;
}

void completeByLine(const Site& site, Document& slip)
{
    for (Row& line : slip[paychai]) {
        // A tax whose parts no longer add up to the amount paid survives only where the site lets
        // taxes be typed.
        const bool stale = line[paychai.saleprice] + line[paychai.taxprice] != line[paychai.tpay];
        if (line[paychai.taxprice].isZero() || (stale && !mayTypeTax(site)))
            splittax(line, slip.header);
    }
    addUpPayment(site, slip, TypedTax::Keep);
}

void completeOnTop(const Site& site, Document& slip)
{
    Row& header = slip.header;
    for (Row& line : slip[paychai]) {
        line[paychai.saleprice] = line[paychai.tpay];
        line[paychai.taxprice] = 0;
    }
    // The proposed tax follows the amount; a typed one stays.
    const bool proposed =
        header[paycharge.taxmark] == TaxKind::Apart && header[paycharge.tax] == taxOnTop(site, header);
    // Only now may the amount change: the test above needs the old one, or a proposed tax would
    // pass for a typed one.
    header[paycharge.amo1] = roundedSum(slip[paychai], paychai.tpay, paymentDecimals(site));
    header[paycharge.amount] = header[paycharge.amo1] + header[paycharge.amo2];
    setTotals(header, {header[paycharge.amount], proposed ? taxOnTop(site, header) : header[paycharge.tax]});
}

void completeFromTotal(const Site& site, Document& slip)
{
    Row& header = slip.header;
    const int decimals = paymentDecimals(site);
    for (Row& line : slip[paychai])
        splittax(line, header, decimals);
    const Decimal total = roundedSum(slip[paychai], paychai.tpay, decimals);
    // Splits the total itself, not the sum of the lines' splits, so the two can differ: two lines
    // of 10 at rate 5 without decimals each give 10 and 0, but the total of 20 gives 19 and 1.
    setTotals(header, splitAmount(total, header[paycharge.taxmark], header[paycharge.taxrate], decimals));
    header[paycharge.amo1] = header[paycharge.amount];
    header[paycharge.tax1] = header[paycharge.tax];
    header[paycharge.tamo1] = total;
}

bool keepsTotals(const Document& slip)
{
    return !slip.header[paycharge.totamo].isZero() ||
           slip[paychai].find(paychai.saleprice != 0 || paychai.taxprice != 0) != nullptr;
}

} // namespace

int paymentDecimals(const Site& site)
{
    // No finer than the column, so that storing a total does not round it again.
    return std::min(site.decimals().amount, paycharge.amount.decimals());
}

TaxKind::Code defaultTaxKind(const Settings& settings)
{
    return TaxKind::Code(TaxKind::Apart + int(settings[setting::defaultTax]));
}

Decimal defaultTaxRate(const Settings& settings)
{
    const Decimal custom = settings[setting::useCustomTaxRate] ? settings[setting::customTaxRate] : Decimal();
    return custom.isZero() ? standardTaxRate : custom;
}

TaxSplit splitAmount(Decimal amount, Decimal kind, Decimal rate, int decimals)
{
    if (kind != TaxKind::Apart)
        return {amount, 0};
    // A zero rate counts as the standard one. Tax is the remainder, so both parts always add up to
    // the amount: 100 at rate 5 without decimals gives 95 and 5.
    const Decimal net = (amount * percent / (percent + (rate.isZero() ? standardTaxRate : rate))).rounded(decimals);
    return {net, amount - net};
}

void splittax(Row& line, const Row& header, int decimals)
{
    const auto split = splitAmount(line[paychai.tpay], header[paycharge.taxmark], header[paycharge.taxrate], decimals);
    line[paychai.saleprice] = split.net;
    line[paychai.taxprice] = split.tax;
}

void splitInWholeUnits(Document& slip, Decimal rate, int decimals)
{
    Row& header = slip.header;
    // Here a zero rate means no tax, so it must not reach splitAmount, which would apply the
    // standard rate.
    const bool apart = header[paycharge.taxmark] == TaxKind::Apart && !rate.isZero();
    for (Row& line : slip[paychai]) {
        const Decimal paid = line[paychai.tpay];
        const TaxSplit split = apart ? splitAmount(paid, TaxKind::Apart, rate) : TaxSplit{paid, Decimal()};
        line[paychai.saleprice] = split.net;
        line[paychai.taxprice] = split.tax;
    }
    setTotals(header, {roundedSum(slip[paychai], paychai.saleprice, decimals),
                       roundedSum(slip[paychai], paychai.taxprice, decimals)});
}

void splitEditedLine(const Site& site, Row& line, const Row& header)
{
    if (header[paycharge.taxmark] != TaxKind::Apart || line[paychai.taxprice].isZero() || !mayTypeTax(site))
        splittax(line, header);
}

void followTaxKind(const Site& site, Document& slip)
{
    for (Row& line : slip[paychai]) {
        // Computed as if the kind were Apart, whatever it is now, to recognise a tax that an
        // earlier split made. Of 105 at rate 5, a tax of 5 is split again under the new kind,
        // while a 7 stays where typing is allowed.
        const Decimal computed = splitAmount(line[paychai.tpay], TaxKind::Apart, slip.header[paycharge.taxrate]).tax;
        const bool typed = mayTypeTax(site) && !line[paychai.taxprice].isZero() && line[paychai.taxprice] != computed;
        if (!typed)
            splittax(line, slip.header);
    }
    addUpPayment(site, slip, TypedTax::Keep);
}

void followTypedTax(Row& header)
{
    setTotals(header, {header[paycharge.amount], header[paycharge.tax]});
}

void addUpPayment(const Site& site, Document& slip, TypedTax typedTax)
{
    Row& header = slip.header;
    const Decimal tax = header[paycharge.tax];
    // Compared before tax1 is overwritten below: a header tax that differs from the last sum of
    // the lines was typed. With tax1 at 5, a tax of 6 stays and a 5 follows the new sum.
    const bool keepsTax =
        typedTax == TypedTax::Keep && mayTypeTax(site) && !tax.isZero() && tax != header[paycharge.tax1];
    const int decimals = paymentDecimals(site);
    header[paycharge.tamo1] = roundedSum(slip[paychai], paychai.tpay, decimals);
    header[paycharge.tax1] = roundedSum(slip[paychai], paychai.taxprice, decimals);
    header[paycharge.amo1] = roundedSum(slip[paychai], paychai.saleprice, decimals);
    setTotals(header, {header[paycharge.amo1], keepsTax ? tax : header[paycharge.tax1]});
}

Decimal taxOnTop(const Site& site, const Row& header)
{
    // Takes the amount as net and uses the standard rate, not the header's own.
    return (header[paycharge.amount] * standardTaxRate / percent).rounded(paymentDecimals(site));
}

void completeTotals(const Site& site, Document& slip, TaxRule rule)
{
    switch (rule) {
    case TaxRule::ByLine:
        return completeByLine(site, slip);
    case TaxRule::OnTop:
        return completeOnTop(site, slip);
    case TaxRule::FromTotal:
        return completeFromTotal(site, slip);
    case TaxRule::AsGiven:
        return;
    case TaxRule::WhereKept:
        if (keepsTotals(slip))
            completeTotals(site, slip, taxRuleOf(slip));
        return;
    }
}

TaxRule taxRuleOf(const Document& slip)
{
    // Only the quick checkout puts tax on top, and it notes no rate, no source and no sums of split lines.
    const bool mayBeOnTop =
        (isEmpty(paycharge.taxrate) && isEmpty(paycharge.tamo1) && isEmpty(paycharge.insource)).matches(slip.header);
    // One taxed line is enough for ByLine, because completeOnTop sets every line's tax to zero.
    return mayBeOnTop && !slip[paychai].find(paychai.taxprice != 0) ? TaxRule::OnTop : TaxRule::ByLine;
}

} // namespace kesta
