/*
 * Builds the ticket reports. Each public report function reads its rows, fills computed columns in
 * memory and returns a job made of a layout name, the rows and the criteria as variables.
 * statusReport can count in two ways: countIssued follows the tickets issued in the period through
 * their stamps, while countMovements adds up the documents dated in the period. The reports share
 * withinTyped and beginsWithIfGiven for typed criteria; both set no limit when nothing was typed.
 * A computed column must be added to the query through with() before a row can be given a value
 * for it.
 */
#include "tickets/reports/ticket_reports.h"

#include "fees/payments/rules/payment_tax.h"
#include "platform/core/text.h"
#include "schema/schema.h"
#include "tickets/rules/sale.h"

namespace kesta {

// Holds the state text that issueReport and unusedReport write on each ticket; no table stores it.
const TextColumn useType{"usetype", 20};
const TextColumn shiftOfCollection{"schno", 10};

// The figures of statusReport: six quantities, then three amounts. The counting functions mostly
// add to them with +=, so they rely on a fresh row for each ticket type.
const NumberColumn pubqty{"pubqty", 14, 4}, catchqty{"catchqty", 14, 4}, saleqty{"saleqty", 14, 4},
    backqty{"backqty", 14, 4}, expiredqty{"expiredqty", 14, 4}, unuseqty{"unuseqty", 14, 4}, samount{"samount", 14, 4},
    bamount{"bamount", 14, 4}, unuseamo{"unuseamo", 14, 4};

// Figures of a sales line, worked out in salesReport and summed when lines are grouped.
const NumberColumn gamount{"gamount", 14, 4}, lineTax{"tax", 14, 4}, lineTotal{"tamount", 14, 4};
// The ticket numbers of a group, joined by commas; its width is the limit used when salesReport
// cuts the list.
const TextColumn ticknum{"ticknum", 240};

namespace {

/// The issued tickets of the period, with their issue's date, project and batch.
Query issuedIn(const Range& dates)
{
    // The oneOf condition keeps only tickets whose pubno exists in tickpub, so a ticket without
    // its issue is left out whatever the date range allows.
    return from(tpubitem)
        .lookUp({tickpub.datadate, tickpub.caseno, tickpub.lnumber}, tickpub.pubno == tpubitem.pubno)
        .where(oneOf(tpubitem.pubno, from(tickpub).select({tickpub.pubno})))
        .where(within(tickpub.datadate, dates));
}

/// The unit price on the lines of a kind of document, by document, number and, where tickets are keyed by type, type.
QHash<QString, Decimal> linePrices(const Reader& db, const Table& lines, const TextColumn& document,
                                   const TextColumn& number, const TextColumn& type, const NumberColumn& price,
                                   const Condition& where, bool byType)
{
    QHash<QString, Decimal> prices;
    for (const Row& line : db.rows(from(lines).select({document, number, type, price}).where(where))) {
        // The line break keeps the parts apart: document "A1" with number "23" must not give the
        // same key as document "A12" with number "3". stampKey builds its key in the same form, so
        // a change here must be made there too.
        const QString key = line[document] + '\n' + line[number] + (byType ? '\n' + line[type] : QString());
        // If a document holds the same number twice, the price read first stays.
        if (!prices.contains(key))
            prices[key] = line[price];
    }
    return prices;
}

QString stampKey(const Row& ticketRow, const TextColumn& stamp, bool byType)
{
    // The stamp is the sale or collection number written on the ticket. Together with the ticket
    // number it leads to the line of that very document, so a line for the same number in another
    // document is not taken.
    return ticketRow[stamp] + '\n' + ticketRow[tpubitem.tnum] +
           (byType ? '\n' + ticketRow[tpubitem.ticketno] : QString());
}

// Follows the tickets issued in the period, whenever they moved on: one issued in the period and
// sold after its end still counts as sold. Each ticket can add to several columns, as a sold and
// collected one does to saleqty and backqty.
void countIssued(const Reader& db, const StatusCriteria& criteria, Row& row)
{
    const QString type = row[ticket.ticketno];
    const Rows tickets = db.rows(issuedIn(criteria.dates).where(tpubitem.ticketno == type));
    // Reads the prices for the whole type at once instead of querying for each ticket. There is no
    // date limit, because the sale may lie outside the issue period.
    const auto sold = linePrices(
        db, tsitem, tsitem.tradeno, tsitem.tnum, tsitem.ticketno, tsitem.saleprice,
        oneOf(tsitem.tnum, from(tpubitem).select({tpubitem.tnum}).where(tpubitem.ticketno == type)), criteria.byType);
    const auto collected = linePrices(
        db, tbitem, tbitem.tbackno, tbitem.tnum, tbitem.ticketno, tbitem.saleprice,
        oneOf(tbitem.tnum, from(tpubitem).select({tpubitem.tnum}).where(tpubitem.ticketno == type)), criteria.byType);
    for (const Row& one : tickets) {
        const Decimal quantity = one[tpubitem.tradeqty];
        const bool isSold = !one[tpubitem.salesdate].isEmpty();
        const bool isCollected = !one[tpubitem.backdate].isEmpty();
        // A key without a matching line gives a default Decimal, so a ticket with no sale line is
        // no error.
        const Decimal salePrice = sold.value(stampKey(one, tpubitem.stradeno, criteria.byType));
        row[pubqty] += quantity;
        if (!one[tpubitem.catchdate].isEmpty())
            row[catchqty] += quantity;
        if (isSold) {
            row[saleqty] += quantity;
            row[samount] += salePrice;
        }
        if (isCollected) {
            row[backqty] += quantity;
            // The value of a used ticket is either what it was sold for or the price on its
            // collection line, as the criteria choose.
            row[bamount] += criteria.collectedAtSalePrice
                                ? salePrice
                                : collected.value(stampKey(one, tpubitem.btradeno, criteria.byType));
        } else {
            // Unused means not collected, so tickets never sold are counted here as well. Their
            // value is added to unuseamo only if they were sold.
            row[unuseqty] += quantity;
            // The reference day itself counts as expired: a ticket whose last valid day equals it
            // is included. An empty last day means no limit and never expires.
            if (!one[tpubitem.usedate].isEmpty() && one[tpubitem.usedate] <= criteria.reference)
                row[expiredqty] += quantity;
            if (isSold)
                row[unuseamo] += salePrice;
        }
    }
}

// Counts each kind of document by its own date, so the columns of a row may speak of different
// tickets. One sold before the period and collected within it adds to backqty but not to saleqty.
void countMovements(const Reader& db, const StatusCriteria& criteria, Row& row)
{
    const QString type = row[ticket.ticketno];
    const int decimals = criteria.amountDecimals;
    // Issued tickets carry no issue date of their own, so the period is applied to tickpub and
    // carried over by pubno.
    row[pubqty] = db.sum(
        tpubitem.tradeqty,
        oneOf(tpubitem.pubno, from(tickpub).select({tickpub.pubno}).where(within(tickpub.datadate, criteria.dates))) &&
            tpubitem.ticketno == type);
    // A line of tritem stands for one ticket, so counting lines gives the quantity.
    row[catchqty] = db.count(from(tritem).where(tritem.ticketno == type && within(tritem.datadate, criteria.dates)));
    const Rows saleSet =
        db.rows(from(tsitem).where(tsitem.ticketno == type && within(tsitem.datadate, criteria.dates)));
    // A sale line meets its ticket and its collection by the ticket number check, as the stamps do.
    const auto sameTicket = [&](const TextColumn& number, const TextColumn& typeOf, const QString& wanted) {
        // With byType a ticket number is matched only within the current type; otherwise the
        // number alone identifies the ticket.
        return criteria.byType ? number == wanted && typeOf == type : number == wanted;
    };
    // No period is set here on purpose of the test below: a ticket sold in the period counts as
    // used even if it was collected after it.
    Condition collectedWhere = !isEmpty(tbitem.tnum);
    if (criteria.byType)
        collectedWhere = collectedWhere && tbitem.ticketno == type;
    // Gathered once as a set, so the loop over the sale lines needs no query to see whether a
    // ticket was collected.
    QSet<QString> collectedNumbers;
    for (const Row& line : db.rows(from(tbitem).select({tbitem.tnum}).where(collectedWhere)))
        collectedNumbers.insert(line[tbitem.tnum]);
    // Remembers the price of each numbered ticket sold in the period, for valuing collections
    // further down. The first line of a number wins, and lines without a number are not entered.
    QHash<QString, Decimal> salePrices;
    for (const Row& line : saleSet) {
        // Each line is rounded before it is added. With no decimals, two lines of 2 at 50.2 are
        // 100.4 each and add up to 200, while rounding their sum of 200.8 would give 201.
        const Decimal amount = (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(decimals);
        row[saleqty] += line[tsitem.tradeqty];
        row[samount] += amount;
        if (!line[tsitem.tnum].isEmpty() && !salePrices.contains(line[tsitem.tnum]))
            salePrices[line[tsitem.tnum]] = line[tsitem.saleprice];
        // A numbered ticket that has been collected is used, so it adds nothing to the unused and
        // expired columns.
        if (!line[tsitem.tnum].isEmpty() && collectedNumbers.contains(line[tsitem.tnum]))
            continue;
        row[unuseqty] += line[tsitem.tradeqty];
        row[unuseamo] += amount;
        // Without a number there is no single ticket to look up, so such a line counts as unused
        // but is never tested for expiry.
        if (line[tsitem.tnum].isEmpty())
            continue;
        // The last valid day is taken from the issued ticket, not from the atvdate of the sale
        // line.
        const Date validUntil =
            db.lookUp(tpubitem.usedate, sameTicket(tpubitem.tnum, tpubitem.ticketno, line[tsitem.tnum]));
        if (!validUntil.isEmpty() && validUntil <= criteria.reference)
            row[expiredqty] += line[tsitem.tradeqty];
    }
    for (const Row& line :
         db.rows(from(tbitem).where(tbitem.ticketno == type && within(tbitem.datadate, criteria.dates)))) {
        row[backqty] += line[tbitem.tradeqty];
        if (!criteria.collectedAtSalePrice) {
            row[bamount] += (line[tbitem.tradeqty] * line[tbitem.saleprice]).rounded(decimals);
        } else {
            // Prefers the price from the sales already read and queries only for a ticket sold
            // outside the period. The test for an empty tsitem.tnum keeps a collection line
            // without a number from picking up the price of some unnumbered sale.
            const Decimal price =
                salePrices.contains(line[tbitem.tnum])
                    ? salePrices[line[tbitem.tnum]]
                    : db.lookUp(tsitem.saleprice,
                                sameTicket(tsitem.tnum, tsitem.ticketno, line[tbitem.tnum]) && !isEmpty(tsitem.tnum));
            row[bamount] += (line[tbitem.tradeqty] * price).rounded(decimals);
        }
    }
}

} // namespace

// Builds the condition for a typed range; an empty end leaves that side open. The upper end also
// takes in whatever begins with it: for a range from "A" to "B", the code "B12" sorts after "B"
// and fails the comparison, but startsWith lets it in.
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
    // Input of blanks alone counts as not given. Otherwise the text matches as a beginning, so
    // "P1" finds both "P1" and "P10".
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
    // Keeps the tickets that have a sale number and no collection number.
    if (criteria.soldNotCollected)
        tickets.removeIf(isEmpty(tpubitem.stradeno) || !isEmpty(tpubitem.btradeno));
    for (Row& row : tickets) {
        // The stages are tested from last to first, because a collected ticket can still carry its
        // sale and take-out numbers; testing the take-out first would hide the later stages. With
        // soldNotCollected the filter above has left one state, so the text is fixed: 未回收, not
        // collected. The others mean collected, sold, taken out and not taken out.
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
    // The shift belongs to the collection's header, so it is tested on the looked-up column after
    // reading. It must match exactly, while project and staff match by their beginning.
    if (!criteria.shift.trimmed().isEmpty())
        lines.removeIf(tickback.schno != criteria.shift.trimmed());
    // Replaces the date order of the query by shift first and date within it, for the layout by
    // shift.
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

ReportJob statusReport(const Reader& db, const StatusCriteria& criteria)
{
    Condition types = withinTyped(ticket.ticketno, criteria.types);
    // The category must match in full, unlike the type range, whose upper end also works as a
    // beginning.
    if (!criteria.kind.trimmed().isEmpty())
        types = types && ticket.tkindno == criteria.kind.trimmed();
    // The rows come from the ticket types themselves, so a type with no tickets or documents in
    // the period still gets its line.
    Rows rows =
        db.rows(from(ticket)
                    .select({ticket.ticketno, ticket.tickname, ticket.tkindno})
                    .with({pubqty, catchqty, saleqty, backqty, expiredqty, unuseqty, samount, bamount, unuseamo})
                    .where(types)
                    .orderBy({ticket.ticketno}));
    // Both functions fill the row in place and run their own queries for it, so the work grows
    // with the number of types chosen.
    for (Row& row : rows)
        criteria.basis == StatusBasis::Issued ? countIssued(db, criteria, row) : countMovements(db, criteria, row);
    return {"rpdtktot",
            std::move(rows),
            {{"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cBticketno", criteria.types.from},
             {"cEticketno", criteria.types.to},
             {"cTkindno", criteria.kind},
             {"dUsedate", criteria.reference},
             {"cBasis", criteria.basis == StatusBasis::Issued ? "發行統計" : "異動統計"}}};
}

ReportJob unusedReport(const Reader& db, const UnusedCriteria& criteria)
{
    // The only state asked for is the lack of a collection number, so tickets not yet sold are
    // listed along with sold ones.
    Rows tickets =
        db.rows(issuedIn(criteria.dates)
                    .lookUp({ticket.tickname, ticket.tkindno, ticket.tprice}, ticket.ticketno == tpubitem.ticketno)
                    .lookUp({ctm.ctmname}, ctm.ctmno == tpubitem.ctmno)
                    .with({useType})
                    .where(withinTyped(tpubitem.ticketno, criteria.types))
                    .where(withinTyped(tpubitem.ctmno, criteria.members))
                    .where(beginsWithIfGiven(tickpub.caseno, criteria.project))
                    .where(beginsWithIfGiven(tickpub.lnumber, criteria.batch))
                    .where(isEmpty(tpubitem.btradeno))
                    .orderBy({tpubitem.pubno}));
    for (Row& row : tickets) {
        const Date validUntil = row[tpubitem.usedate];
        // A ticket is still 未使用 (unused) on its last valid day and becomes 到期 (expired) when the
        // reference date is later. One without a last day never expires.
        row[useType] = !validUntil.isEmpty() && validUntil < criteria.reference ? "到期" : "未使用";
    }
    return {"rptickrec",
            std::move(tickets),
            {{"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cBticketno", criteria.types.from},
             {"cEticketno", criteria.types.to},
             {"cBctmno", criteria.members.from},
             {"cEctmno", criteria.members.to},
             {"cCaseno", criteria.project},
             {"cLnumber", criteria.batch},
             {"dUsedate", criteria.reference}}};
}

ReportJob salesReport(const Reader& db, const Settings& settings, const SalesReportCriteria& criteria)
{
    // The period, department, project and staff are tested on the sale's header, while member and
    // ticket type are tested on the line.
    Rows lines = db.rows(from(tsitem)
                             .join(tsale, tsale.tradeno == tsitem.tradeno)
                             .lookUp({sales.salesname}, sales.salesno == tsale.salesno)
                             .with({gamount, lineTax, lineTotal, ticknum})
                             .where(within(tsale.datadate, criteria.dates))
                             .where(withinTyped(tsitem.ctmno, criteria.members))
                             .where(withinTyped(tsale.deptno, criteria.departments))
                             .where(beginsWithIfGiven(tsale.caseno, criteria.project))
                             .where(beginsWithIfGiven(tsale.salesno, criteria.staff))
                             .where(beginsWithIfGiven(tsitem.ticketno, criteria.type))
                             .orderBy({tsitem.tradeno, tsitem.line_no}));
    // The prices include the tax, which is taken out at the sale's rate.
    QHash<QString, std::pair<Decimal, Decimal>> taxOf;
    // Works out the rate once for each sale rather than for each line. The date range is the same
    // as for the lines, so their sales are covered.
    for (const Row& sale : db.rows(from(tsale)
                                       .select({tsale.tradeno, tsale.taxmark, tsale.taxrate})
                                       .where(within(tsale.datadate, criteria.dates))))
        taxOf[sale[tsale.tradeno]] = {sale[tsale.taxmark], saleTaxRate(settings, sale)};
    for (Row& line : lines) {
        line[gamount] = (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(criteria.amountDecimals);
        const auto [kind, rate] = taxOf.value(line[tsitem.tradeno]);
        // A zero rate skips the split and leaves the tax empty. The total in the next step equals
        // gamount because the tax is already inside it and must not be added again.
        line[lineTax] = rate.isZero() ? Decimal() : splitAmount(line[gamount], kind, rate).tax;
        line[lineTotal] = line[gamount];
    }
    // Asking for one ticket type also gives the summary, even if it was not chosen.
    const bool summary = criteria.summary || !criteria.type.trimmed().isEmpty();
    if (summary) {
        // Sorting by number within type and price puts the ticket numbers in order before they are
        // joined.
        lines.sort({tsitem.ticketno, tsitem.saleprice, tsitem.tnum});
        Rows groups(lines.shape());
        for (const Rows& group : lines.groupedBy({tsitem.ticketno, tsitem.saleprice})) {
            // Starts as a copy of the group's first line. Fields not overwritten below, such as
            // the sale number, therefore describe that line alone.
            Row& row = groups.add(group[0]);
            row[tsitem.tradeqty] = group.sum(tsitem.tradeqty);
            row[gamount] = group.sum(gamount);
            row[lineTax] = group.sum(lineTax);
            row[lineTotal] = group.sum(lineTotal);
            QStringList numbers;
            for (const Row& line : group) {
                if (!line[tsitem.tnum].trimmed().isEmpty())
                    numbers += line[tsitem.tnum].trimmed();
            }
            // A long list is cut to the width of ticknum and loses its last numbers; the quantity
            // still counts those tickets.
            row[ticknum] = cutToWidth(numbers.join(','), 240);
        }
        lines = std::move(groups);
    }
    // Shows the price that follows from the rounded amount: 3 tickets at 33.3333 make 99.9999,
    // rounded to 100 with no decimals, and 100 / 3 gives 33.33 with two. It must come after the
    // grouping, which compares the stored prices. A zero quantity is caught first to avoid
    // dividing by zero.
    for (Row& line : lines)
        line[tsitem.saleprice] = line[tsitem.tradeqty].isZero()
                                     ? Decimal()
                                     : (line[gamount] / line[tsitem.tradeqty]).rounded(criteria.priceDecimals);
    return {summary ? "rpdtsales1" : "rpdtsales",
            std::move(lines),
            {{"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cBctmno", criteria.members.from},
             {"cEctmno", criteria.members.to},
             {"cBdeptno", criteria.departments.from},
             {"cEdeptno", criteria.departments.to},
             {"cCaseno", criteria.project},
             {"cSalesno", criteria.staff},
             {"cTicketno", criteria.type}}};
}

} // namespace kesta
