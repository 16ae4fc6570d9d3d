/*
 * Works out the slip's totals and tax, picks the current line and feeds the pole display or the
 * second screen. The three steps build on each other: totals() returns the amount and tax and
 * fills the host's boxes, showCurrentLine() returns an index into the lines, and showToCustomers()
 * takes both. The profile decides what is counted, how tax is found and which display is fed, and
 * settings can still switch a display off.
 */
#include "controls/tiles/sale_touch_steps.h"
#include "framework/library/formats.h"

namespace kesta::tiles {

namespace {

const QString threePartInvoice = "三聯";

} // namespace

// Each line is rounded before it is added, so the total matches the figures shown by line: with
// two decimals, 0.124 and 0.124 make 0.24, not the 0.25 of the rounded sum.
SlipTotals Touch::totals()
{
    Decimal quantity, amount;
    for (const Row& line : lines()) {
        switch (p.counts) {
        case Counts::Quantities:
        case Counts::Nothing:
            quantity += line[c.quantity].rounded(d.quantity);
            break;
        case Counts::MainLines:
            if (line[l.okind] != lineKind::component)
                quantity += line[c.quantity].rounded(d.quantity);
            break;
        case Counts::Time:
            quantity += (line[c.quantity] * line[l.tunitqty]).rounded(d.quantity);
            break;
        case Counts::Points:
            quantity += (line[c.quantity] * line[l.pointqty]).rounded(d.quantity);
            break;
        }
        amount += amountOf(line);
    }
    if (p.counts != Counts::Nothing) {
        host.setBox(Box::LineCount, Decimal(lines().size()));
        host.setBox(Box::TotalQuantity, quantity.rounded(d.quantity));
    }
    // The sum is quantity times time per unit in minutes, so 150 becomes 2.5 hours.
    if (p.counts == Counts::Time)
        host.setBox(Box::TotalInHours, "(" + figure((quantity / 60).rounded(2), 10, 2) + ")");
    host.setBox(Box::Amount, amount);
    if (p.extra == Extra::Currency && s[setting::currency::foreignSlip])
        showForeignTotal();

    // Starts from the tax in the box, which stands unless the invoice is of the taxed kind below.
    Decimal tax = host.box(Box::Tax).toNumber();
    Decimal taxable = amount, zeroRated;
    const bool byFlags = p.taxByGoodsFlags && s[*p.taxByGoodsFlags];
    // Only the goods' flags split the base; without them the whole amount is taxable and nothing
    // is zero-rated.
    if (byFlags) {
        const QString failed = p.overSql ? QString("S 通道無法建立，請重新進入系統。") : noChannel;
        const TaxBase base = taxBase(
            src, lines(), [this](const Row& line) { return amountOf(line); }, d, failed);
        taxable = base.taxable;
        zeroRated = base.zeroRated;
    }
    // `taxamount` must exist in the slip's header for any profile that sets `writesTaxBase`, as it
    // is dereferenced unchecked; `taxamount0` is written only where the header has it.
    if (p.writesTaxBase) {
        header()[*c.taxamount] = taxable;
        if (c.taxamount0)
            header()[*c.taxamount0] = zeroRated;
    }
    // The kind is matched by the text in the host's box, so an English site needs the English
    // word. Profiles with another taxed kind keep their own text.
    const QString taxed = english && p.taxedKind == threePartInvoice ? QString("Plus_tax") : p.taxedKind;
    if (host.box(Box::InvoiceKind).toString() == taxed) {
        const bool atHeadersRate = p.taxRate == TaxRate::Headers || (p.taxRate == TaxRate::FiveOrHeaders && byFlags);
        const Decimal rate = atHeadersRate ? header()[outp_v.taxrate] : Decimal(5);
        if (p.taxOfTaxedSlips && !s[*p.taxOfTaxedSlips])
            tax = Decimal();
        else
            tax = ((taxable - zeroRated) * rate * Decimal::fromScaled(1, 2)).rounded(d.amount);
    }
    showTotals(host, amount, tax);
    return {amount, tax};
}

// Writes the total into the current line's box. showCurrentLine() runs later and writes the same
// box, so the text lasts only for a profile with `showsCurrentLine` off. A header without a
// currency shows as NTD.
void Touch::showForeignTotal()
{
    const int decimals = host.foreignDecimals().second;
    Decimal inCurrency;
    for (const Row& line : lines())
        inCurrency += (line[c.quantity] * line[l.oprice]).rounded(decimals);
    host.setBox(Box::ForeignAmount, inCurrency);
    const QString currency = trimBlanks(header()[outp_v.curtype]);
    host.setBox(Box::CurrentLine, (currency.isEmpty() ? QString("NTD") : currency) + "$ " +
                                      trimBlanks(getcomma(inCurrency, 14, decimals)));
}

// Takes the touched line, else the last one. After a zero weight the line with the newest key,
// `imaxno`, comes first; if that line is gone, the last one serves. An empty slip has no current
// line.
std::optional<int> Touch::showCurrentLine()
{
    std::optional<int> current = touchedKey ? indexOf(*touchedKey) : std::nullopt;
    if (!current && !p.clearsWithoutLine) {
        if (zeroWeightOfNewLine)
            current = indexOf(header()[c.imaxno].toInt());
        if (!current && !lines().empty())
            current = lines().size() - 1;
    }
    // The host is told even when the profile shows no current line, so this must stay ahead of the
    // return.
    host.setCurrentLine(current);
    if (!p.showsCurrentLine)
        return current;
    if (!current) {
        host.setBox(Box::CurrentName, QString());
        host.setBox(Box::CurrentLine, Decimal());
        host.setBox(Box::CurrentQuantity, Decimal());
        return current;
    }
    const Row& line = lines()[*current];
    const QString name = nameOf(line[c.goodno]);
    host.setBox(Box::CurrentName, p.nameByCharacters ? name.left(12) : cutToWidth(name, 12));
    host.setBox(Box::CurrentLine, line[c.line_no]);
    host.setBox(Box::CurrentQuantity, line[c.quantity]);
    return current;
}

void Touch::showToCustomers(std::optional<int> current, SlipTotals slip)
{
    // A profile with displays of its own ends here even when their settings are off; the sale
    // tile's settings below are not consulted for it.
    if (p.classicPole || p.secondScreenBeside) {
        if (const auto& pole = p.classicPole; pole && s[pole->on]) {
            // No value means that the selector has no digit set-up, which differs from a choice
            // that is off.
            const auto digits =
                pole->digitShowsUnitPrice ? std::optional(bool(s[*pole->digitShowsUnitPrice])) : std::nullopt;
            if (const auto setup = PoleSetup::classic(s[pole->selector], digits))
                showToCustomer(site, host, *setup, displayLine(current), slip);
        }
        if (const auto& feed = p.secondScreenBeside; feed && s[feed->on] && s[feed->off])
            feedSecondScreen(*feed, current, slip);
        return;
    }
    const bool unitPrice = s[setting::digitShowsUnitPrice];
    // The twins over SQL have their own pole settings and do not reach the second screen below.
    if (p.overSql) {
        if (!s[setting::sql::poleDisplay])
            return;
        if (const auto setup = PoleSetup::of(s[setting::sql::poleMode], s[setting::sql::poleLayout],
                                             s[setting::sql::poleWidth], unitPrice))
            showToCustomer(site, host, *setup, displayLine(current), slip);
        return;
    }
    // '0' selects the pole display, which then needs its own setting at '1' or above; any other
    // value selects the second screen.
    if (s[setting::secondScreen] == '0') {
        if (s[setting::poleDisplay] < '1')
            return;
        if (const auto setup =
                PoleSetup::of(s[setting::poleMode], s[setting::poleLayout], s[setting::poleWidth], unitPrice))
            showToCustomer(site, host, *setup, displayLine(current), slip);
    } else if (p.secondScreen) {
        secondScreen::showSummary(host.secondScreenFolder(), displayLine(current), host.box(Box::TotalQuantity), slip,
                                  d);
    }
}

void Touch::feedSecondScreen(const SecondScreenFeed& feed, std::optional<int> current, SlipTotals slip)
{
    // The unit tile names them from the local goods, also over SQL.
    const auto& local = localTables().goods;
    const std::function<QString(QString)> name = [&](const QString& code) {
        return p.unitChoice ? site.db().lookUp(local.goodname, local.goodno == code) : nameOf(code);
    };
    std::optional<secondScreen::SummaryCustomer> customer;
    if (feed.timed) {
        // The customer comes from the local table, also over SQL.
        const auto& m = localTables().ctm;
        // The customer's code comes from the key box, but the record is looked up by the header's
        // customer. Without a record only the code is filled.
        customer = secondScreen::SummaryCustomer{.ctmno = host.box(Box::Key).toString()};
        if (const auto found = site.db().first(from(m).where(m.ctmno == header()[outp_v.ctmno]))) {
            customer->vipno = (*found)[m.vipno];
            customer->mobtel = (*found)[m.mobtel];
            customer->enddate = (*found)[m.enddate];
            customer->ctmname = (*found)[m.ctmname];
            customer->attention = (*found)[m.attention];
            customer->prepay = (*found)[m.prepay];
            customer->photopath = (*found)[m.photo01];
        }
    }
    const QString folder = host.secondScreenFolder();
    secondScreen::showSummary(folder, displayLine(current, name), host.box(feed.itemCount), slip, d, customer);
    // Sends the slip's full list of lines, so changes made outside this touch reach the screen as
    // well.
    secondScreen::resync(folder, lines(), name, feed.timed);
}

} // namespace kesta::tiles
