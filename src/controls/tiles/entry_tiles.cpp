#include "controls/tiles/entry_tiles.h"

#include "controls/tiles/tile_source.h"

#include "framework/library/prompter.h"
#include "platform/core/text.h"

namespace kesta::tiles {

namespace {

const LinkedGoodsTable& g = localTables().goods;

/// The item of that code, else of that barcode.
std::optional<Row> itemOf(const Reader& db, const QString& code)
{
    if (auto found = db.first(from(g).where(g.goodno == code)))
        return found;
    return db.first(from(g).where(g.gbarcode == code));
}

} // namespace

void touchRentalTile(const Site& site, TileHost& host, const Tile& tile)
{
    const QString code = trimBlanks(tile.goodsCode);
    if (code.isEmpty())
        return;
    const Settings& s = site.settings();
    const Decimals d = site.decimals();
    const auto& r = rentitem_v;
    Rows& lines = host.rentalLines();
    Row& header = host.rentalHeader();

    int lastLineNo = 0;
    for (const Row& line : lines)
        lastLineNo = std::max(lastLineNo, line[r.line_no].toInt());
    const auto& c = localTables().ctm;
    const auto customer = site.db().first(from(c).where(c.ctmno == trimBlanks(host.box(Box::Key).toString())));
    const int level = customer ? (*customer)[c.outside].toInt() : 0;

    std::optional<int> touched;
    if (const auto goods = itemOf(site.db(), code)) {
        // A dealer price of 0 stands.
        const Decimal price = s[setting::rental::listPriceOnly] || level < 1 || level > 5
                                  ? (*goods)[g.listprice]
                                  : (*goods)[g.dealerPrice(level)];
        header[rent_v.imaxno] += 1;
        Row& line = lines.add();
        line[r.line_no] = Decimal(lastLineNo + 1);
        line[r.goodno] = (*goods)[g.goodno];
        line[r.rentqty] = Decimal(1);
        line[r.tradeqty] = Decimal(1);
        line[r.saleprice] = price;
        line[r.pkno] = header[rent_v.imaxno];
        line[r.unitp] = (*goods)[g.unitp];
        touched = lines.size() - 1;
    } else {
        site.prompter().msgbox("S 無此貨品,請重新輸入");
    }

    Decimal quantity, amount;
    for (const Row& line : lines) {
        quantity += line[r.rentqty];
        amount += (line[r.rentqty] * line[r.saleprice]).rounded(d.amount);
    }
    host.setBox(Box::LineCount, Decimal(lines.size()));
    host.setBox(Box::TotalQuantity, quantity.rounded(d.quantity));
    host.setBox(Box::Amount, amount);
    Decimal tax = host.box(Box::Tax).toNumber();
    header[rent_v.taxamount] = amount;
    if (host.box(Box::InvoiceKind).toString() == "三聯")
        tax = (amount * Decimal::fromScaled(5, 2)).rounded(d.amount);
    const std::optional<int> current = touchedOrLast(touched, lines);
    host.setCurrentLine(current);
    showTotals(host, amount, tax);

    DisplayLine shown;
    if (current) {
        const Row& line = lines[*current];
        shown = {site.db().lookUp(g.goodname, g.goodno == line[r.goodno]),
                 line[r.rentqty],
                 line[r.saleprice],
                 line[r.pkno].toInt(),
                 {}};
        host.setBox(Box::CurrentName, shown.goodsName.left(12));
        host.setBox(Box::CurrentLine, line[r.line_no]);
        host.setBox(Box::CurrentQuantity, line[r.rentqty]);
    }
    if (s[setting::rental::poleDisplay]) {
        if (const auto setup =
                PoleSetup::classic(s[setting::rental::poleSelector], bool(s[setting::digitShowsUnitPrice])))
            showToCustomer(site, host, *setup, shown, {amount, tax});
    }
    if (s[setting::rental::lineEditAfterTouch])
        host.editCurrentLine();
}

void touchWeighingTile(const Site& site, TileHost& host, const Tile& tile)
{
    const QString code = trimBlanks(tile.goodsCode);
    if (code.isEmpty())
        return;
    const Settings& s = site.settings();
    if (const auto goods = itemOf(site.db(), code)) {
        host.setBox(Box::Key, (*goods)[g.goodno]);
        host.setBox(Box::Name, (*goods)[g.goodname]);
        host.setBox(Box::ItemSize, (*goods)[g.spec_]);
        host.setBox(Box::Unit, (*goods)[g.unit]);
        host.setBox(Box::WeightUnit, (*goods)[g.wunit]);
        host.setBox(Box::PricePerWeight, (*goods)[g.wgprice]);
        host.setBox(Box::Tax, Decimal(1));
        Decimal weight = 1;
        if (s[setting::weighing::scale]) {
            weight =
                readScale(host, {s[setting::weighing::scalePort], s[setting::weighing::scaleAttempts], false, {}}).net;
            if (weight.isZero())
                site.prompter().msgbox("S 讀取重量為0,請重試!");
        }
        host.setBox(Box::Amount, weight);
    }
    host.setBox(Box::Input, QString());
    host.focus(Box::Input);
    host.setBox(Box::InputMode, "商品");
}

} // namespace kesta::tiles
