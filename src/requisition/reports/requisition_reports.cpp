/*
 * Builds report jobs from requisition and picking lines, each made of a report name, rows and
 * variables. The period lists share one route: `requisitionLines` or `pickingLines` picks the
 * source, `linesWithin` adds names, filters and order, and `criteriaOf` passes the criteria on to
 * the report. The two slips are queried by number alone and take their header from the first row
 * through `slipHeader`. Where a column gets a new meaning, as in `requisitionsOfPeriod` and
 * `memberTotals`, only the fetched rows change, not the database.
 */
#include "requisition/reports/requisition_reports.h"

#include "schema/kd/goods.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"
#include "schema/mq/requisitions.h"

#include <map>

namespace kesta {

namespace {

const Columns memberColumns{ctm.chgmode, ctm.ctmname, ctm.addressc, ctm.tel1, ctm.ckindno};

// Only reports the criteria and filters nothing; that is done in `linesWithin`. A new criterion
// has to be added in both places, or the printed criteria and the listed lines disagree.
Variables criteriaOf(const LineCriteria& criteria)
{
    return {{"cBgoodno", criteria.goods.from}, {"cEgoodno", criteria.goods.to}, {"cBctmno", criteria.members.from},
            {"cEctmno", criteria.members.to},  {"dBdate", criteria.dates.from}, {"dEdate", criteria.dates.to},
            {"cCkindno", criteria.memberKind}};
}

/// The lines of either kind within the criteria, with their header, member and goods, by date and number.
Query linesWithin(Query lines, const LineCriteria& criteria, const Column& date, const Column& number,
                  const TextColumn& member, const TextColumn& item)
{
    // The caller's `date` column serves both as filter and as first sort key, which lets one query
    // body list by line date or by planned date.
    return lines.lookUp(memberColumns, ctm.ctmno == member)
        .lookUp({goods.goodname, goods.unit}, goods.goodno == item)
        .where(within(date, criteria.dates) && within(member, criteria.members) && within(item, criteria.goods))
        .where(equalsIfGiven(ctm.ckindno, criteria.memberKind))
        .orderBy({date, number});
}

Query requisitionLines(const LineCriteria& criteria, const Column& date)
{
    const Query lines = from(gpreqi)
                            .lookUp({gpreq.remark, gpreq.amount}, gpreq.tradeno == gpreqi.tradeno)
                            .lookUp({ctmgroup.groupname}, ctmgroup.groupno == gpreqi.groupno);
    return linesWithin(lines, criteria, date, gpreqi.tradeno, gpreqi.ctmno, gpreqi.goodno);
}

Query pickingLines(const LineCriteria& criteria)
{
    const Query lines = from(gmopi).lookUp({gmop.remark, gmop.amount}, gmop.tradeno == gmopi.tradeno);
    return linesWithin(lines, criteria, gmopi.datadate, gmopi.tradeno, gmopi.ctmno, gmopi.goodno);
}

// A line of 5 with 3 shipped is Open; with 5 or more shipped it is Picked. The two tests are exact
// opposites, so a line of quantity 0 with nothing shipped counts as Picked.
Condition inState(PickedState state)
{
    switch (state) {
    case PickedState::Picked:
        return gpreqi.shipqty >= gpreqi.tradeqty;
    case PickedState::Open:
        return gpreqi.tradeqty > gpreqi.shipqty;
    case PickedState::Any:
        break;
    }
    // An empty condition restricts nothing, so Any keeps the lines of both states.
    return {};
}

/// The header of a slip, from its first line.
Variables slipHeader(const Row& first, const TextColumn& number, const DateColumn& date, const TextColumn& member,
                     const MemoColumn& remark, const NumberColumn& amount)
{
    // The query behind `first` must have looked up `memberColumns` and the slip's remark and
    // amount. Callers check for an empty result before they take the first row.
    return {{"cCtmno", first[member]},  {"dDatadate", first[date]},       {"cTradeno", first[number]},
            {"cRemark", first[remark]}, {"cCtmname", first[ctm.ctmname]}, {"cAddresss", first[ctm.addressc]},
            {"cTel", first[ctm.tel1]},  {"cChgmode", first[ctm.chgmode]}, {"nAmount", first[amount]}};
}

} // namespace

ReportJob requisitionsOfPeriod(const Reader& db, const LineCriteria& criteria, PickedState state)
{
    const Query lines = requisitionLines(criteria, gpreqi.datadate).where(inState(state));
    Rows rows = db.rows(lines);
    // The last picking date of every line, in one pass over the picking lines that draw on these requisitions.
    std::map<std::pair<QString, int>, Date> lastPicked;
    // Narrowed by dates, members and goods but not by member kind or picked state, so it may name
    // more requisitions than are listed. The surplus does no harm: those map entries are simply
    // not looked up.
    const Query listed = from(gpreqi)
                             .select({gpreqi.tradeno})
                             .where(within(gpreqi.datadate, criteria.dates) && within(gpreqi.ctmno, criteria.members) &&
                                    within(gpreqi.goodno, criteria.goods));
    const Query picked =
        from(gmopi).select({gmopi.ptradeno, gmopi.ppkno, gmopi.datadate}).where(oneOf(gmopi.ptradeno, listed));
    db.forEach(picked, [&](const Row& line) {
        // A key seen for the first time starts with a default `Date`, which the first picking date
        // then replaces. Pickings on the 3rd and the 10th of a month leave the 10th, in whatever
        // order they arrive.
        Date& last = lastPicked[{line[gmopi.ptradeno], line[gmopi.ppkno].toInt()}];
        last = std::max(last, line[gmopi.datadate]);
    });
    // Overwrites the planned date that was fetched in `pshipdate`. A line without any picking gets
    // an empty date, so that its planned date is not taken for a real one.
    for (Row& row : rows) {
        const auto found = lastPicked.find({row[gpreqi.tradeno], row[gpreqi.pkno].toInt()});
        row[gpreqi.pshipdate] = found == lastPicked.end() ? Date() : found->second;
    }
    return {"rppgpreqday", rows, criteriaOf(criteria)};
}

ReportJob plannedPickings(const Reader& db, const LineCriteria& criteria, PickedState state)
{
    // Here `pshipdate` keeps its stored value, and it is also the column that the date range and
    // the order apply to.
    return {"rpdaygpreq2", db.rows(requisitionLines(criteria, gpreqi.pshipdate).where(inState(state))),
            criteriaOf(criteria)};
}

ReportJob pickingsOfPeriod(const Reader& db, const LineCriteria& criteria, PickingOrder order)
{
    Rows rows = db.rows(pickingLines(criteria));
    // The query already orders by date and slip number, so BySlip needs no work. ByMember sorts
    // again, by member within each date.
    if (order == PickingOrder::ByMember)
        rows.sort({gmopi.datadate, gmopi.ctmno});
    // A set, since a member may have many lines: lines of members A, A and B count as 2. Lines
    // with a blank member are left out of the count.
    QSet<QString> members;
    for (const Row& row : rows) {
        if (!row[gmopi.ctmno].isEmpty())
            members.insert(row[gmopi.ctmno]);
    }
    Variables variables = criteriaOf(criteria);
    variables.insert("nPeocnt", qint64(members.size()));
    return {"rpdaygmop", rows, variables};
}

ReportJob memberTotals(const Reader& db, const LineCriteria& criteria, const QString& group, int amountDecimals)
{
    // A blank group must give an empty condition; comparing with it would keep only members listed
    // under a blank group number.
    const Condition inGroup =
        group.isEmpty()
            ? Condition()
            : oneOf(gmopi.ctmno, from(ctmgpitem).select({ctmgpitem.ctmno}).where(ctmgpitem.groupno == group));
    Rows lines = db.rows(pickingLines(criteria).where(inGroup));
    // Turns the unit price into the line's amount before the rows are totalled, as adding up unit
    // prices would mean nothing. Rounding comes first, line by line: with 0 decimals, two lines of
    // 1.4 at quantity 1 give 1 + 1 = 2, not 2.8 rounded to 3.
    for (Row& line : lines)
        line[gmopi.saleprice] = (line[gmopi.saleprice] * line[gmopi.tradeqty]).rounded(amountDecimals);
    Variables variables = criteriaOf(criteria);
    variables.insert("cGroupno", group);
    return {"rpctmtotg", lines.totalledBy({gmopi.ctmno, gmopi.goodno}, {gmopi.tradeqty, gmopi.saleprice}), variables};
}

ReportJob requisitionSlip(const Reader& db, const QString& number)
{
    const Query lines = from(gpreqi)
                            .lookUp({gpreq.remark, gpreq.amount}, gpreq.tradeno == gpreqi.tradeno)
                            .lookUp(memberColumns, ctm.ctmno == gpreqi.ctmno)
                            .lookUp({ctmgroup.groupname}, ctmgroup.groupno == gpreqi.groupno)
                            .lookUp({goods.goodname, goods.unit}, goods.goodno == gpreqi.goodno)
                            .where(gpreqi.tradeno == number)
                            .orderBy({gpreqi.goodno});
    const Rows rows = db.rows(lines);
    // An unknown number is not refused: it gives a report without rows or header variables, and
    // `rows[0]` is not touched.
    return {"rpgpreqfmt", rows,
            rows.empty()
                ? Variables()
                : slipHeader(rows[0], gpreqi.tradeno, gpreqi.datadate, gpreqi.ctmno, gpreq.remark, gpreq.amount)};
}

ReportJob pickingSlip(const Reader& db, const QString& number)
{
    // The planned date comes from the requisition line that was picked from. Finding it takes both
    // `ptradeno` and `ppkno`, because `pkno` only numbers lines within one requisition.
    const Query lines = from(gmopi)
                            .lookUp({gmop.remark, gmop.psname, gmop.mptype, gmop.amount}, gmop.tradeno == gmopi.tradeno)
                            .lookUp(memberColumns, ctm.ctmno == gmopi.ctmno)
                            .lookUp({ctmgroup.groupname}, ctmgroup.groupno == gmopi.groupno)
                            .lookUp({goods.goodname, goods.unit}, goods.goodno == gmopi.goodno)
                            .lookUp({gpreqi.pshipdate}, gpreqi.tradeno == gmopi.ptradeno && gpreqi.pkno == gmopi.ppkno)
                            .where(gmopi.tradeno == number)
                            .orderBy({gmopi.goodno});
    const Rows rows = db.rows(lines);
    Variables header;
    if (!rows.empty()) {
        header = slipHeader(rows[0], gmopi.tradeno, gmopi.datadate, gmopi.ctmno, gmop.remark, gmop.amount);
        header.insert("cPsname", rows[0][gmop.psname]);
        header.insert("cMptype", rows[0][gmop.mptype]);
    }
    return {"rpgmopfmt", rows, header};
}

} // namespace kesta
