/*
 * Builds the print jobs for rental and return slips and for the lists of rentals, returns and
 * gifts over a period. Each function queries the site's database, joins in the columns that the
 * layout shows beside its lines, and returns a layout name, the rows and the named variables. The
 * two slips take their heading from the first row and are padded to whole pages; the period lists
 * are not padded and carry decimal places and labels instead. Nothing is kept between calls.
 */
#include "rentals/reports/rental_reports.h"

#include "schema/schema.h"

namespace kesta {

namespace {

// Both slip queries look these up, and memberVariables() reads its fields from the result, so a
// column it reads must stay in this list.
const Columns memberColumns{ctm.ctmname, ctm.addressc, ctm.tel1, ctm.areano, ctm.attention, ctm.fax1};

/// Pages of ten lines: a marker after the last line, then empty places.
void fillPages(Rows& rows, const TextColumn& item)
{
    // Rows that already end on a page boundary get no marker, since it would open a page of its
    // own: 10 lines stay 10.
    if (rows.size() % slipLinesPerPage == 0)
        return;
    // The marker takes one place itself: 7 lines become 8 with it and then 10, and 13 become 14
    // and then 20.
    rows.add()[item] = "***以下空白***";
    while (rows.size() % slipLinesPerPage != 0)
        rows.add();
}

// Reads the first row without a check, so callers must return early when there are no rows. The
// number comes from `member`, the slip table's own column, and the rest from the looked-up
// columns.
Variables memberVariables(const Rows& rows, const Column& member)
{
    const Row& first = rows[0];
    return {
        {"cCtmno", first.value(member)}, {"cCtmname", first[ctm.ctmname]}, {"cAddresss", first[ctm.addressc]},
        {"cTel", first[ctm.tel1]},       {"cFax", first[ctm.fax1]},        {"cAttention", first[ctm.attention]},
    };
}

// All three are plain ints, so a swapped pair would compile unnoticed: the order is quantity,
// price, amount.
Variables decimals(int quantity, int price, int amount)
{
    return {{"cQtydec", QString::number(quantity)},
            {"cPridec", QString::number(price)},
            {"cAmodec", QString::number(amount)}};
}

} // namespace

ReportJob rentalSlipPrint(const Site& site, const QString& number)
{
    Rows rows = site.db().rows(from(britem)
                                   .lookUp(memberColumns, ctm.ctmno == britem.ctmno)
                                   .lookUp({borrow.rem}, borrow.tradeno == britem.tradeno)
                                   .lookUp({goods.goodname, goods.unit}, goods.goodno == britem.goodno)
                                   .where(britem.tradeno == number)
                                   .orderBy({britem.goodno}));
    // A number that matches no lines gives a job without variables, and this return also guards
    // the rows[0] reads below.
    if (rows.empty())
        return {"rpborwfmt", rows};
    Variables variables = memberVariables(rows, britem.ctmno);
    variables.insert({{"cQtydec", QString::number(site.decimals().quantity)},
                      {"dPretdate", rows[0][britem.pretdate]},
                      {"dTradedate", rows[0][britem.tradedate]},
                      {"cRemark", rows[0][borrow.rem]}});
    fillPages(rows, britem.goodno);
    return {"rpborwfmt", rows, variables};
}

ReportJob returnSlipPrint(const Site& site, const QString& number)
{
    Rows rows = site.db().rows(from(retitem)
                                   .lookUp(memberColumns, ctm.ctmno == retitem.ctmno)
                                   .lookUp({retbor.rem, retbor.stno}, retbor.tradeno == retitem.tradeno)
                                   .lookUp({goods.goodname}, goods.goodno == retitem.goodno)
                                   .where(retitem.tradeno == number)
                                   .orderBy({retitem.goodno}));
    if (rows.empty())
        return {"rpretbor", rows};
    Variables variables = memberVariables(rows, retitem.ctmno);
    // The return date stands for both dates.
    variables.insert({{"cQtydec", QString::number(site.decimals().quantity)},
                      {"dPretdate", rows[0][retitem.pretdate]},
                      {"dTradedate", rows[0][retitem.pretdate]},
                      {"lrem", rows[0][retbor.rem]},
                      {"cStno", rows[0][retbor.stno]}});
    fillPages(rows, retitem.goodno);
    return {"rpretbor", rows, variables};
}

ReportJob rentalsOfPeriod(const Site& site, const RentalPeriod& period)
{
    using enum RentalPeriod::Lines;
    Query query = from(britem)
                      .lookUp({ctm.ctmname}, ctm.ctmno == britem.ctmno)
                      .lookUp({goods.goodname}, goods.goodno == britem.goodno)
                      .where(within(britem.goodno, period.items) && within(britem.ctmno, period.members) &&
                             within(britem.tradedate, period.dates))
                      .orderBy({britem.tradedate});
    // A line with 5 rented and 3 returned is open; at 5 returned it counts as returned. Any other
    // choice adds no condition.
    if (period.lines == Open)
        query = query.where(britem.tradeqty > britem.retqty);
    else if (period.lines == Returned)
        query = query.where(britem.tradeqty <= britem.retqty);
    const Decimals figures = site.decimals();
    Variables variables = decimals(figures.quantity, figures.price, figures.amount);
    // The labels are picked by the enumerator's number less one, so their order must follow the
    // enumeration: 1 prints 未還.
    variables.insert("lcDatatype", QStringList{"未還", "已還", "全部"}.value(int(period.lines) - 1));
    return {"rpborday", site.db().rows(query), variables};
}

// Unlike the rental list, the decimal places here come from individual settings rather than
// site.decimals().
ReportJob returnsOfPeriod(const Site& site, const ReturnPeriod& period)
{
    const Settings& settings = site.settings();
    return {"rpretday",
            site.db().rows(from(retitem)
                               .lookUp({ctm.ctmname}, ctm.ctmno == retitem.ctmno)
                               .lookUp({goods.goodname}, goods.goodno == retitem.goodno)
                               .lookUp({retbor.otradeno}, retbor.tradeno == retitem.tradeno)
                               .where(within(retitem.goodno, period.items) && within(retitem.ctmno, period.members) &&
                                      within(retitem.pretdate, period.dates))
                               .orderBy({retitem.pretdate})),
            decimals(settings[setting::olderQuantityDecimals], settings[setting::olderPriceDecimals],
                     settings[setting::cashDecimals])};
}

ReportJob giftsOfPeriod(const Site& site, const GiftPeriod& period)
{
    // The chosen date both limits the period and leads the sorting, and cDatetype below must name
    // the same choice.
    const DateColumn& date = period.dateKind == GiftPeriod::DateKind::Entry ? mpack.datadate : mpack.obsdate;
    Query query = from(mpack)
                      .lookUp({ctm.ctmname}, ctm.ctmno == mpack.ctmno)
                      .where(within(date, period.dates) && within(mpack.ctmno, period.parties))
                      .orderBy({date, mpack.tradeno});
    // Type 2 keeps only that type and prints 白禮; type 4 is not filtered and prints 全部.
    if (period.type >= 1 && period.type <= 3)
        query = query.where(mpack.mpacktype == period.type);
    Rows rows = site.db().rows(query);
    // Compared after the query so that both sides can be trimmed; a blank nature keeps every row.
    if (const QString nature = period.nature.trimmed(); !nature.isEmpty())
        rows.removeIf([&](const Row& row) { return row[mpack.mpackacy].trimmed() != nature; });
    return {"rpdaympack",
            rows,
            {{"cMpacktype", QStringList{"紅禮", "白禮", "其他", "全部"}.value(period.type - 1)},
             {"cDatetype", period.dateKind == GiftPeriod::DateKind::Entry ? "依單據日期" : "依舉行日期"},
             {"cAmodec", QString::number(site.settings()[setting::cashDecimals])}}};
}

} // namespace kesta
