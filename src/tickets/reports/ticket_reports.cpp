#include "tickets/reports/ticket_reports.h"

#include "schema/schema.h"

namespace kesta {

const TextColumn useType{"usetype", 20};
const TextColumn shiftOfCollection{"schno", 10};

Condition withinTyped(const Column& column, const Range& range)
{
    Condition condition = range.from.isEmpty() ? Condition() : column >= range.from;
    if (!range.to.isEmpty()) {
        const QString to = range.to.toString().trimmed();
        condition = condition && (column <= range.to || startsWith(column, to));
    }
    return condition;
}

Condition beginsWithIfGiven(const TextColumn& column, const QString& typed)
{
    return typed.trimmed().isEmpty() ? Condition() : startsWith(column, typed.trimmed());
}

ReportJob issueReport(const Reader& db, const IssueReportCriteria& criteria)
{
    Rows tickets =
        db.rows(from(tpubitem)
                    .lookUp({tickpub.datadate, tickpub.caseno, tickpub.lnumber}, tickpub.pubno == tpubitem.pubno)
                    .where(oneOf(tpubitem.pubno, from(tickpub).select({tickpub.pubno})))
                    .lookUp({ticket.tickname, ticket.tkindno, ticket.listprice}, ticket.ticketno == tpubitem.ticketno)
                    .with({useType})
                    .where(within(tickpub.datadate, criteria.dates))
                    .where(withinTyped(tpubitem.ticketno, criteria.types))
                    .where(beginsWithIfGiven(tickpub.caseno, criteria.project))
                    .where(beginsWithIfGiven(tickpub.lnumber, criteria.batch))
                    .orderBy({tpubitem.pubno}));
    if (criteria.soldNotCollected)
        tickets.removeIf(isEmpty(tpubitem.stradeno) || !isEmpty(tpubitem.btradeno));
    for (Row& row : tickets) {
        row[useType] = criteria.soldNotCollected           ? "未回收"
                       : !row[tpubitem.btradeno].isEmpty() ? "已回收"
                       : !row[tpubitem.stradeno].isEmpty() ? "已銷售"
                       : !row[tpubitem.ctradeno].isEmpty() ? "已領用"
                                                           : "未領用";
    }
    return {"rpdtickpub",
            std::move(tickets),
            {{"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cBticketno", criteria.types.from},
             {"cEticketno", criteria.types.to},
             {"cCaseno", criteria.project},
             {"cLnumber", criteria.batch}}};
}

ReportJob useReport(const Reader& db, const UseReportCriteria& criteria)
{
    Rows lines = db.rows(from(tbitem)
                             .lookUp({ticket.tickname, ticket.unit}, ticket.ticketno == tbitem.ticketno)
                             .lookUp({ctm.ctmname}, ctm.ctmno == tbitem.ctmno)
                             .lookUp({tickback.schno}, tickback.tbackno == tbitem.tbackno)
                             .where(within(tbitem.datadate, criteria.dates))
                             .where(withinTyped(tbitem.ctmno, criteria.members))
                             .where(withinTyped(tbitem.ticketno, criteria.types))
                             .where(beginsWithIfGiven(tbitem.caseno, criteria.project))
                             .where(beginsWithIfGiven(tbitem.salesno, criteria.staff))
                             .orderBy({tbitem.datadate}));
    if (!criteria.shift.trimmed().isEmpty())
        lines.removeIf(tickback.schno != criteria.shift.trimmed());
    if (criteria.byShift)
        lines.sort({tickback.schno, tbitem.datadate});
    return {criteria.byShift ? "rpdtback1" : "rpdtback",
            std::move(lines),
            {{"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cBctmno", criteria.members.from},
             {"cEctmno", criteria.members.to},
             {"cBticketno", criteria.types.from},
             {"cEticketno", criteria.types.to},
             {"cSchno", criteria.shift},
             {"cSalesno", criteria.staff},
             {"cCaseno", criteria.project}}};
}

} // namespace kesta
