/*
 * Turns the visits in `mindata` into the rows of the entry reports. The reports all start from
 * `visitsIn`, which applies the criteria and fetches the member's name; two of them list single
 * visits through `pricedVisits`, the others count or add up while they read. The result is a job
 * made of a layout name, the rows and the criteria as variables. The database is only read here,
 * and nothing is kept from one call to the next.
 */
#include "attendance/reports/entry_reports.h"

#include "members/rules/member_edition.h"
#include "schema/kd/members.h"
#include "schema/mq/attendance.h"
#include "schema/mq/charges.h"
#include "schema/mq/groups.h"

#include <map>

namespace kesta {

const TextColumn stateName{"state", 4};
const NumberColumn visitFee{"fee", 14, 4};
const NumberColumn periodBalance{"balance", 14, 2};
const IntegerColumn visitCount{"visits"};
const TextColumn hourName{"hour", 11};
const DateColumn lastVisit{"lastdate"};
const TextColumn visitStatus{"status", 1};
const TextColumn corporateName{"ctmname2", 50};

namespace {

// The six reports pass the same five variables, so a name changed here changes for all their
// layouts.
Variables criteriaOf(const EntryCriteria& criteria)
{
    return {{"dBdate", criteria.dates.from},
            {"dEdate", criteria.dates.to},
            {"cBctmno", criteria.members.from},
            {"cEctmno", criteria.members.to},
            {"cGroupno", criteria.group}};
}

Query visitsIn(const EntryCriteria& criteria)
{
    Query query = from(mindata)
                      .where(within(mindata.tradedate, criteria.dates) && within(mindata.ctmno, criteria.members))
                      .lookUp({ctm.ctmname, ctm.ctmno2}, ctm.ctmno == mindata.ctmno);
    // A group of spaces counts as blank. Without this test a blank criterion would look for visits
    // whose group is blank, instead of taking all groups.
    if (!criteria.group.trimmed().isEmpty())
        query = query.where(mindata.groupno == criteria.group.trimmed());
    return query;
}

/// Each visit with its state and the price of its group.
Rows pricedVisits(const Reader& db, const EntryCriteria& criteria, Order order)
{
    // The worked-out columns are added in the query so that the rows have a place for them.
    // `periodBalance` stays unfilled here; `memberVisits` fills it.
    Rows rows = db.rows(visitsIn(criteria)
                            .lookUp({ctmgroup.groupname, ctmgroup.price}, ctmgroup.groupno == mindata.groupno)
                            .with({stateName, visitFee, periodBalance})
                            .orderBy(order));
    for (Row& row : rows) {
        row[stateName] = row[mindata.overtime] == 0 ? "正常" : "超時";
        row[visitFee] = row[ctmgroup.price];
    }
    return rows;
}

} // namespace

// The group leads the sort order, so the visits of one group stand together, then run by date and
// time.
ReportJob periodVisits(const Reader& db, const EntryCriteria& criteria)
{
    return {"rpdaymin", pricedVisits(db, criteria, {mindata.groupno, mindata.tradedate, mindata.mtime, mindata.ctmno}),
            criteriaOf(criteria)};
}

ReportJob memberVisits(const Reader& db, const EntryCriteria& criteria)
{
    Rows rows = pricedVisits(db, criteria, {mindata.ctmno, mindata.tradedate, mindata.mtime});
    // Balances already worked out, by member: a member with three visits costs one query of the
    // charge lines, not three.
    std::map<QString, Decimal> balances;
    for (Row& row : rows) {
        const QString member = row[mindata.ctmno];
        auto found = balances.find(member);
        if (found == balances.end()) {
            // Amounts less payments: lines of 1000 with 600 paid and 500 with 500 paid give 400.
            // The group criterion does not narrow this sum, only the member and the dates do.
            Decimal balance;
            for (const Row& line :
                 db.rows(from(chargei)
                             .select({chargei.amount, chargei.payamo})
                             .where(chargei.ctmno == member && within(chargei.datadate, criteria.dates))))
                balance += line[chargei.amount] - line[chargei.payamo];
            found = balances.emplace(member, balance).first;
        }
        // The same balance stands on all rows of the member, so adding up this column over the
        // rows would count it repeatedly.
        row[periodBalance] = found->second;
    }
    return {"rpdaymin2", std::move(rows), criteriaOf(criteria)};
}

// Adds up in one pass and relies on the order by member: a new row is begun when the member code
// changes. Unsorted visits would give a member several rows.
ReportJob visitTotals(const Reader& db, const EntryCriteria& criteria)
{
    Rows totals(Columns{mindata.ctmno, ctm.ctmname, visitCount, mindata.ttime});
    // Points into `totals`. It is replaced at the same moment as a row is added, so no pointer
    // from before the addition is used again.
    Row* current = nullptr;
    db.forEach(visitsIn(criteria).orderBy({mindata.ctmno}), [&](const Row& visit) {
        if (!current || (*current)[mindata.ctmno] != visit[mindata.ctmno]) {
            current = &totals.add();
            (*current)[mindata.ctmno] = visit[mindata.ctmno];
            (*current)[ctm.ctmname] = visit[ctm.ctmname];
        }
        (*current)[visitCount] += 1;
        (*current)[mindata.ttime] += visit[mindata.ttime];
    });
    return {"rptmin", std::move(totals), criteriaOf(criteria)};
}

ReportJob corporateVisits(const Reader& db, const EntryCriteria& criteria)
{
    // The map's key sorts the result by corporate group, then by day, so the query needs no order.
    // Visits of members without a corporate group are counted together under the blank one.
    std::map<std::pair<QString, Date>, int> counts;
    db.forEach(visitsIn(criteria), [&](const Row& visit) { ++counts[{visit[ctm.ctmno2], visit[mindata.tradedate]}]; });
    Rows rows(Columns{ctm.ctmno2, corporateName, mindata.tradedate, visitCount});
    for (const auto& [key, count] : counts) {
        Row& row = rows.add();
        row[ctm.ctmno2] = key.first;
        // A corporate group is named by the member record whose own code equals the group's code;
        // a blank group gets a blank name without a query.
        row[corporateName] = key.first.isEmpty() ? QString() : db.lookUp(ctm.ctmname, ctm.ctmno == key.first);
        row[mindata.tradedate] = key.second;
        row[visitCount] = count;
    }
    return {"rptdaymin", std::move(rows), criteriaOf(criteria)};
}

ReportJob entryHours(const Reader& db, const EntryCriteria& criteria)
{
    std::array<int, 24> counts{};
    db.forEach(visitsIn(criteria).select({mindata.mtime}), [&](const Row& visit) {
        // The first two characters are the hour: "08:15" counts in hour 8. The check below keeps
        // the index inside the array, so "24:10" is left out.
        const int hour = QString(visit[mindata.mtime]).left(2).toInt();
        if (hour >= 0 && hour < 24)
            ++counts[size_t(hour)];
    });
    Rows rows(Columns{hourName, visitCount});
    // Hours without visits get a row too, with 0, so the report has 24 rows whatever was found.
    for (int hour = 0; hour < 24; ++hour) {
        Row& row = rows.add();
        row[hourName] = QString("%1:00-%2:59").arg(hour, 2, 10, QChar('0')).arg(hour, 2, 10, QChar('0'));
        row[visitCount] = counts[size_t(hour)];
    }
    return {"rpmsf", std::move(rows), criteriaOf(criteria)};
}

// Gathers count and latest date by member first, then reads the member records. The status is that
// of `today`, not of the end of the period.
ReportJob visitRoster(const Reader& db, const EntryCriteria& criteria, bool byCorporateGroup, Date today)
{
    std::map<QString, std::pair<int, Date>> seen;
    db.forEach(visitsIn(criteria).select({mindata.ctmno, mindata.tradedate}), [&](const Row& visit) {
        auto& [count, last] = seen[visit[mindata.ctmno]];
        ++count;
        // Taking the later date makes the result independent of the order in which the visits are
        // read.
        last = std::max(last, Date(visit[mindata.tradedate]));
    });
    Rows rows(Columns{ctm.ctmno, ctm.ctmname, ctm.ctmno2, ctm.tel1, ctm.mobtel, visitCount, lastVisit, visitStatus});
    for (const auto& [member, visits] : seen) {
        // A visit may name a member who has no record; an empty record then stands in, so the
        // visits still show.
        const Row record = db.first(from(ctm).where(ctm.ctmno == member)).value_or(Row(ctm));
        Row& row = rows.add();
        row.copyFrom(record);
        // Written after the copy, which would otherwise leave the code blank for a member without
        // a record.
        row[ctm.ctmno] = member;
        row[visitCount] = visits.first;
        row[lastVisit] = visits.second;
        row[visitStatus] = getstatus(db, member, today);
    }
    // The map has already put the rows in order of member code, so sorting is needed just for the
    // other order.
    if (byCorporateGroup)
        rows.sort({ctm.ctmno2, ctm.ctmno});
    return {"rpmebinlist", std::move(rows), criteriaOf(criteria)};
}

} // namespace kesta
