#include "controls/tiles/timed_tiles.h"

#include "controls/tiles/tile_source.h"
#include "framework/library/formats.h"
#include "framework/library/prompter.h"
#include "framework/library/server_helpers.h"
#include "platform/core/text.h"

namespace kesta::tiles {

namespace {

void run(const Site& site, TileHost& host, const QString& code, bool points)
{
    const Settings& s = site.settings();
    const Decimals d = site.decimals();
    const bool overSql = !points && host.worksOverSql();
    const Source src(site, host, overSql);
    const auto& g = src.t.goods;
    const auto& l = opitem_v;
    Rows& lines = host.slipLines();
    Row& header = host.slipHeader();
    const auto single = [&](const Column& column, const QString& goods) {
        return overSql ? getsqlname(site, host.sqlConnection(), column, g.goodno == goods)
                       : site.db().lookUpValue(column, g.goodno == goods);
    };

    if (single(g.stopmark, code).toNumber() == 1) {
        site.prompter().msgbox("S 此品項目前停用狀態,請選擇其它品項");
        return;
    }
    int lastLineNo = 0;
    for (const Row& line : lines)
        lastLineNo = std::max(lastLineNo, line[l.line_no].toInt());

    std::optional<int> touched;
    if (const auto goods = src.goods(code)) {
        header[outp_v.imaxno] += 1;
        Row& line = lines.add();
        line[l.line_no] = Decimal(lastLineNo + 1);
        line[l.goodno] = code;
        line[l.tradeqty] = Decimal(1);
        line[l.saleprice] = (*goods)[g.listprice];
        line[l.saleprice2] = (*goods)[g.listprice];
        line[l.pkno] = header[outp_v.imaxno];
        line[l.cost] = s[setting::timed::standardCost] ? (*goods)[g.scost] : (*goods)[g.cost];
        if (points) {
            const Decimal each = (*goods)[g.pointqty];
            switch (PointKind((*goods)[g.pointtype].toInt())) {
            case PointKind::None:
                line[l.pointqty] = Decimal();
                break;
            case PointKind::Taken:
                line[l.pointqty] = -each;
                break;
            default:
                line[l.pointqty] = each;
                break;
            }
            line[l.goodno2] = (*goods)[g.pgoodno];
        } else {
            line[l.tunitqty] = (*goods)[g.tunitqty];
        }
        touched = lines.size() - 1;
    } else {
        site.prompter().msgbox("S 無此貨品,請重新輸入");
    }

    Decimal total, amount;
    for (const Row& line : lines) {
        total += (line[l.tradeqty] * (points ? line[l.pointqty] : line[l.tunitqty])).rounded(d.quantity);
        amount += (line[l.tradeqty] * line[l.saleprice]).rounded(d.amount);
    }
    host.setBox(Box::LineCount, Decimal(lines.size()));
    host.setBox(Box::TotalQuantity, total.rounded(d.quantity));
    if (!points)
        host.setBox(Box::TotalInHours, "(" + figure((total / 60).rounded(2), 10, 2) + ")");
    host.setBox(Box::Amount, amount);
    Decimal tax = host.box(Box::Tax).toNumber();
    if (host.box(Box::InvoiceKind).toString() == "三聯")
        tax = (amount * header[outp_v.taxrate] * Decimal::fromScaled(1, 2)).rounded(d.amount);
    showTotals(host, amount, tax);

    const std::optional<int> current = touchedOrLast(touched, lines);
    host.setCurrentLine(current);
    const auto nameOf = [&](const QString& goods) { return trimRight(single(g.goodname, goods).toString()); };
    DisplayLine shown = DisplayLine::of(lines, current, nameOf);
    if (current) {
        host.setBox(Box::CurrentName, cutToWidth(shown.goodsName, 12));
        host.setBox(Box::CurrentLine, lines[*current][l.line_no]);
        host.setBox(Box::CurrentQuantity, lines[*current][l.tradeqty]);
    }
    if (s[setting::timed::poleDisplay]) {
        if (const auto setup = PoleSetup::classic(s[setting::timed::poleSelector], std::nullopt))
            showToCustomer(site, host, *setup, shown, {amount, tax});
    }
    if (points || !s[setting::timed::secondScreen] || !s[setting::timed::secondScreenOff])
        return;
    // The customer comes from the local table, also over SQL.
    const auto& c = localTables().ctm;
    secondScreen::SummaryCustomer customer{.ctmno = host.box(Box::Key).toString()};
    if (const auto found = site.db().first(from(c).where(c.ctmno == header[outp_v.ctmno]))) {
        customer.vipno = (*found)[c.vipno];
        customer.mobtel = (*found)[c.mobtel];
        customer.enddate = (*found)[c.enddate];
        customer.ctmname = (*found)[c.ctmname];
        customer.attention = (*found)[c.attention];
        customer.prepay = (*found)[c.prepay];
        customer.photopath = (*found)[c.photo01];
    }
    const QString folder = host.secondScreenFolder();
    secondScreen::showSummary(folder, shown, host.box(Box::LineCount), {amount, tax}, d, customer);
    secondScreen::resync(folder, lines, nameOf, true);
}

void touchTextTile(const Site& site, TileHost& host, const Tile& tile, bool points)
{
    const QString code = trimBlanks(tile.goodsCode);
    if (code.isEmpty())
        return;
    try {
        run(site, host, code, points);
    } catch (const ChannelFailure& failure) {
        site.prompter().msgbox(failure.message);
    }
}

} // namespace

void touchTimedTile(const Site& site, TileHost& host, const Tile& tile)
{
    touchTextTile(site, host, tile, false);
}

void touchPointTile(const Site& site, TileHost& host, const Tile& tile)
{
    touchTextTile(site, host, tile, true);
}

TextTileLook refreshTextTile(const Site& site, const Tile& tile, Decimal figure, bool points)
{
    const Decimals d = site.decimals();
    const auto text = [](Decimal number, int room, int decimals) {
        return number.isZero() ? QString() : kesta::figure(number, room, decimals);
    };
    return {!trimBlanks(tile.goodsCode).isEmpty(), points ? text(figure, 13, d.quantity) : text(figure, 10, 0),
            text(tile.price, 14, d.price), site.settings()[setting::timed::labelFontSize]};
}

} // namespace kesta::tiles
