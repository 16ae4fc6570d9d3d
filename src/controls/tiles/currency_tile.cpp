/*
 * Adds the touched item to the slip as a line of quantity 1, then works out the whole slip anew
 * from its lines: amounts, tax, the boxes on the screen and the customer's display. An unknown
 * item brings a message and no line, but the totals and the display are still refreshed. A channel
 * failure anywhere on the way ends the touch with its message.
 */
#include "controls/tiles/currency_tile.h"

#include "controls/tiles/tile_source.h"
#include "framework/library/formats.h"
#include "framework/library/prompter.h"
#include "platform/core/text.h"

namespace kesta::tiles {

namespace {

void run(const Site& site, TileHost& host, const QString& itemCode)
{
    const Settings& s = site.settings();
    const Decimals d = site.decimals();
    const auto [foreignPrice, foreignAmount] = host.foreignDecimals();
    const Source src(site, host, host.worksOverSql());
    const auto& g = src.t.goods;
    const auto& l = opitem_v;
    Rows& lines = host.slipLines();
    Row& header = host.slipHeader();
    const bool foreign = s[setting::currency::foreignSlip];

    int lastLineNo = 0;
    for (const Row& line : lines)
        lastLineNo = std::max(lastLineNo, line[l.line_no].toInt());

    std::optional<int> touched;
    const QString code = src.resolve(itemCode);
    if (const auto goods = src.goods(code)) {
        const Decimal listPrice = (*goods)[g.listprice];
        // The rate is a divisor below, so a header without one counts as 1.
        const Decimal rate = header[outp_v.exrate].isZero() ? Decimal(1) : header[outp_v.exrate];
        // The counter goes up before the line takes it as its pkno: 7 in the header makes this
        // line's key 8.
        header[outp_v.imaxno] += 1;
        Row& line = lines.add();
        line[l.line_no] = Decimal(lastLineNo + 1);
        line[l.goodno] = code;
        line[l.tradeqty] = Decimal(1);
        line[l.pkno] = header[outp_v.imaxno];
        line[l.stax] = (*goods)[g.stax];
        line[l.amount] = listPrice;
        line[l.saleprice] = listPrice;
        if (foreign) {
            // A list price of 100 at a rate of 30 gives 3.33 with two decimals. The quantity is 1,
            // so the price is the line's amount as well.
            const Decimal price =
                s[setting::currency::convertListPrice] ? (listPrice / rate).rounded(foreignPrice) : listPrice;
            line[l.oprice] = price;
            line[l.oamount] = price;
        }
        touched = lines.size() - 1;
    } else {
        site.prompter().msgbox("S 無此貨品,請重新輸入");
    }

    // Each line is rounded before it is added: with no decimals, two lines of 0.4 make 0, not 1.
    Decimal amount;
    for (const Row& line : lines)
        amount += (line[l.tradeqty] * line[l.saleprice]).rounded(d.amount);
    host.setBox(Box::Amount, amount);
    if (foreign) {
        Decimal inCurrency;
        for (const Row& line : lines)
            inCurrency += (line[l.tradeqty] * line[l.oprice]).rounded(foreignAmount);
        host.setBox(Box::ForeignAmount, inCurrency);
        const QString currency = trimBlanks(header[outp_v.curtype]);
        host.setBox(Box::CurrentLine, (currency.isEmpty() ? QString("NTD") : currency) + "$ " +
                                          trimBlanks(getcomma(inCurrency, 14, foreignAmount)));
    }

    // The figure already in the tax box stands unless the invoice kind below is the taxed one.
    Decimal tax = host.box(Box::Tax).toNumber();
    Decimal taxable = amount, zeroRated;
    const bool byFlags = s[setting::currency::taxByGoodsFlags];
    if (byFlags) {
        // Over SQL the flags come from the twin as well, so that tax-free goods are not taxed.
        const TaxBase base = taxBase(
            src, lines, [&](const Row& line) { return (line[l.tradeqty] * line[l.saleprice]).rounded(d.amount); }, d);
        taxable = base.taxable;
        zeroRated = base.zeroRated;
    }
    header[outp_v.taxamount] = taxable;
    header[outp_v.taxamount0] = zeroRated;
    if (host.box(Box::InvoiceKind).toString() == "應稅") {
        // The rate is a percentage, so a base of 1000 at rate 5 is taxed 50. With the setting off,
        // a taxed slip gets a tax of 0.
        tax = s[setting::currency::taxOfTaxedSlips]
                  ? ((byFlags ? taxable - zeroRated : amount) * header[outp_v.taxrate] * Decimal::fromScaled(1, 2))
                        .rounded(d.amount)
                  : Decimal();
    }
    showTotals(host, amount, tax);

    const std::optional<int> current = touchedOrLast(touched, lines);
    host.setCurrentLine(current);
    if (!s[setting::currency::poleDisplay])
        return;
    // The second argument is passed even when it is false, so classic offers the digit display
    // here and gives nothing for an unknown selector.
    const auto setup =
        PoleSetup::classic(s[setting::currency::poleSelector], bool(s[setting::currency::digitShowsUnitPrice]));
    if (!setup)
        return;
    DisplayLine shown;
    if (current) {
        const Row& line = lines[*current];
        // The goods are looked up by the line's own code, since the current line need not be the
        // touched one.
        const auto goods = src.goods(line[l.goodno]);
        shown = {goods ? (*goods)[g.goodname] : QString(), line[l.tradeqty], line[l.saleprice], line[l.pkno].toInt(),
                 line[l.okind]};
    }
    showToCustomer(site, host, *setup, shown, {amount, tax});
}

} // namespace

void touchCurrencyTile(const Site& site, TileHost& host, const Tile& tile)
{
    const QString itemCode = trimBlanks(tile.goodsCode);
    if (itemCode.isEmpty())
        return;
    try {
        run(site, host, itemCode);
    } catch (const ChannelFailure& failure) {
        site.prompter().msgbox(failure.message);
    }
}

} // namespace kesta::tiles
