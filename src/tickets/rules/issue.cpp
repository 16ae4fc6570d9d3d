/*
 * Builds the lines of a ticket issue in memory, tests their numbers against one another and
 * against the stored tickets, and writes the issue. Scanned numbers and batch runs append through
 * one helper, which draws a line's key from a counter in the header, so header and lines change
 * together. The save tidies the lines, tests what is left, adds up the totals and then writes,
 * inside the caller's transaction. A refusal returns before the write, but the document in memory
 * has been tidied by then.
 */
#include "tickets/rules/issue.h"

#include "schema/schema.h"
#include "tickets/rules/ticket_rules.h"

#include <set>

namespace kesta {

namespace {

void dropBlankNumbers(Rows& lines)
{
    lines.removeIf([](const Row& line) { return line[tpubitem.tnum].trimmed().isEmpty(); });
}

Row& appendLine(Document& issue, const QString& number, Date validUntil, const QString& package)
{
    Rows& lines = issue[tpubitem];
    const Decimal last = lines.empty() ? Decimal() : lines[lines.size() - 1][tpubitem.line_no];
    Row& line = lines.add();
    line[tpubitem.line_no] = last + 1;
    line[tpubitem.tnum] = number;
    line[tpubitem.usedate] = validUntil;
    line[tpubitem.tradeqty] = 1;
    line[tpubitem.packnum] = package.trimmed().left(15);
    issue.header[tickpub.imaxno] += 1;
    line[tpubitem.pkno] = issue.header[tickpub.imaxno];
    return line;
}

QString lineNumberText(const Decimal& number)
{
    return number.toString();
}

} // namespace

const Details& issueDetails()
{
    static const Details details{Detail{
        .view = tpubitem_v,
        .dropIf = isEmpty(tpubitem.tnum) || tpubitem.tradeqty == Decimal(),
        .stamped = {tpubitem.ticketno, tpubitem.salesno},
        .counter = &tickpub.imaxno,
    }};
    return details;
}

Verdict checkScannedIssueNumber(const Reader& db, const Settings& settings, const Document& issue,
                                const QString& number)
{
    // A stored issue's own lines are rows of the ticket table, so this lookup would find them too;
    // its numbers are tested in `checkIssue`, which leaves out the issue's own.
    if (!issue.header.isNew())
        return {};
    const TicketRef ticket{number, issue.header[tickpub.ticketno]};
    if (const std::optional<Row> held = findTicket(db, ticket, ticketsKeyedByType(settings)))
        return Refusal{"S此票券號碼已在發行單號:" + (*held)[tpubitem.pubno] + "中存在"};
    return {};
}

void addIssuedNumber(Document& issue, const QString& typed, Date validUntil, const QString& package)
{
    // Cut before the search, so that an overlong entry is compared in the form in which it would
    // be stored.
    const QString number = typed.trimmed().left(20);
    Rows& lines = issue[tpubitem];
    const Decimal last = lines.empty() ? Decimal() : lines[lines.size() - 1][tpubitem.line_no];
    dropBlankNumbers(lines);
    if (Row* held = lines.find(tpubitem.tnum == number)) {
        (*held)[tpubitem.tradeqty] += 1;
        return;
    }
    appendLine(issue, number, validUntil, package)[tpubitem.line_no] = last + 1;
}

// Numbers are taken as they come, without a look for a line that holds them already; a repeat
// becomes a second line, which `checkIssue` refuses at the save.
void addIssuedRun(Document& issue, const QStringList& numbers, Date validUntil, const QString& package)
{
    dropBlankNumbers(issue[tpubitem]);
    for (const QString& number : numbers)
        appendLine(issue, number, validUntil, package);
    issue[tpubitem].renumber(tpubitem.line_no);
}

void addUpIssue(const Reader& db, Document& issue, int amountDecimals)
{
    const Decimal quantity = issue[tpubitem].sum(tpubitem.tradeqty);
    const Decimal face = db.lookUp(ticket.tprice, ticket.ticketno == issue.header[tickpub.ticketno].trimmed());
    issue.header[tickpub.tqty] = quantity;
    issue.header[tickpub.totamo] = (quantity * face).rounded(amountDecimals);
}

bool numberRepeatedOnIssue(const Document& issue, const Row& line)
{
    const QString number = line[tpubitem.tnum].trimmed();
    if (number.isEmpty())
        return false;
    // The line is itself one of the issue's lines and counts once, so a repeat shows as two or
    // more.
    return std::ranges::count_if(issue[tpubitem],
                                 [&](const Row& other) { return other[tpubitem.tnum].trimmed() == number; }) > 1;
}

Verdict checkIssue(const Reader& db, const Settings& settings, const Document& issue)
{
    const Rows& lines = issue[tpubitem];
    QStringList repeated;
    std::set<QString> seen;
    for (const Row& line : lines) {
        const QString number = line[tpubitem.tnum].trimmed();
        // `insert` reports false from the second occurrence on; the `contains` test keeps a number
        // that stands on three lines from being named twice.
        if (!number.isEmpty() && !seen.insert(number).second && !repeated.contains(number))
            repeated += number;
    }
    if (!repeated.isEmpty())
        return Refusal{"S票券號碼" + quotedNumbers(repeated) + "重複"};

    const bool byType = ticketsKeyedByType(settings);
    const QString pubno = issue.header[tickpub.pubno].trimmed();
    const QString type = issue.header[tickpub.ticketno].trimmed();
    QStringList numbers;
    for (const Row& line : lines) {
        if (!line[tpubitem.tnum].trimmed().isEmpty())
            numbers += line[tpubitem.tnum].trimmed();
    }
    std::set<QString> elsewhere;
    // Asked in groups of 400 to bound the list in one query: 900 numbers take three, of 400, 400
    // and 100.
    for (qsizetype at = 0; at < numbers.size(); at += 400) {
        std::vector<Value> chunk;
        for (const QString& number : numbers.mid(at, 400))
            chunk.emplace_back(number);
        // The issue's own number is left out, or saving a stored issue again would clash with its
        // own tickets.
        Condition where = oneOf(tpubitem.tnum, chunk) && tpubitem.pubno != pubno;
        if (byType)
            where = where && tpubitem.ticketno == type;
        for (const Row& other : db.rows(from(tpubitem).select({tpubitem.tnum}).where(where)))
            elsewhere.insert(other[tpubitem.tnum]);
    }
    QString list;
    for (const Row& line : lines) {
        if (elsewhere.contains(line[tpubitem.tnum].trimmed()))
            list += lineNumberText(line[tpubitem.line_no]) + ",";
    }
    if (!list.isEmpty())
        return Refusal{"S項次" + list + "票券代號已存在，請確認"};
    return {};
}

Verdict saveIssue(Transaction& tx, const Site& site, Document& issue)
{
    if (issue.header[tickpub.pubno].trimmed().isEmpty())
        return Refusal{"S請輸入發行單號"};
    // Must come before the tests and the totals, so that lines without a number or quantity count
    // in neither.
    tidyLines(issue, issueDetails());
    if (const Verdict tested = checkIssue(tx, site.settings(), issue); tested.refused())
        return tested;
    addUpIssue(tx, issue, site.decimals().amount);
    write(tx, issue);
    return {};
}

} // namespace kesta
