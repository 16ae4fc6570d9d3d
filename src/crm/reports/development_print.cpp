/*
 * Turns one development record into a flat set of rows, page after page, with all pages sharing
 * the same columns. For each page it first sums the month's lines by category, then writes the
 * record's own lines with their category's sums beside them. The member figures are counted
 * separately from the member table and passed as variables.
 */
#include "crm/reports/development_print.h"

#include "crm/rules/development.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

// The print's own columns.
const TextColumn page{"no", 2};
const TextColumn major{"fname", 30}, middle{"mname", 30}, detail{"iname", 30};
const NumberColumn rqty{"rqty", 10}, sqty{"sqty", 10}, pqty{"pqty", 10}, gnqty{"gnqty", 10}, mqty{"mqty", 10},
    miqty{"miqty", 10}, qty{"qty", 10};
const NumberColumn nowqty1{"nowqty1", 10}, nowqty2{"nowqty2", 10}, nmqty1{"nmqty1", 10}, nmqty2{"nmqty2", 10};
const TextColumn title1{"title1", 30}, title2{"title2", 30}, title3{"title3", 30}, title4{"title4", 30};

/// What one page counts, and how the print names it.
struct PageCounts {
    // A page with a single count leaves second empty and printedSecond null; the two go together,
    // as the row loop tests only printedSecond before using it.
    ColumnRef first, second;
    const NumberColumn* printedFirst;
    const NumberColumn* printedSecond;
    QString titles[4];
};

const PageCounts& countsOf(int index)
{
    // The order must match recordPages(), because both are read with the same index. That index is
    // not checked here, so it has to stay within 0 to 4.
    static const PageCounts pages[] = {
        {apoitem.rqty, apoitem.sqty, &rqty, &sqty, {"詢問", "APO", "本月詢問", "本月APO"}},
        {apoitem2.rqty, {}, &rqty, nullptr, {"詢問", "", "本月詢問", ""}},
        {apoitem3.pqty, apoitem3.gnqty, &pqty, &gnqty, {"打針數", "取得姓名", "本月打針數", "本月取得姓名"}},
        {apoitem4.mqty, apoitem4.miqty, &mqty, &miqty, {"人數", "即時入會", "本月人數", "本月即時入會"}},
        {apoitem5.qty, {}, &qty, nullptr, {"數量", "", "本月數量", ""}},
    };
    return pages[index];
}

QString categoryKey(const Row& line, const DevelopmentPage& page)
{
    // Uses the same width of 30 as the printed names, so categories that look alike on paper share
    // one total. The tab keeps the three parts apart.
    return cutToWidth(line.value(*page.fname).toString(), 30) + '\t' +
           cutToWidth(line.value(*page.mname).toString(), 30) + '\t' +
           cutToWidth(line.value(*page.iname).toString(), 30);
}

Decimal countOf(const Row& line, const ColumnRef& column)
{
    // An empty reference counts as zero, which lets pages with one count run through the same sums
    // as the others.
    return column ? line.value(*column).toNumber() : Decimal(0);
}

qint64 members(const Reader& db, const Condition& entered, bool withdrawn)
{
    return db.count(from(ctm).where(entered).where(withdrawn ? ctm.chgmode == MemberStatus::Withdrawn
                                                             : ctm.chgmode != MemberStatus::Withdrawn));
}

} // namespace

std::optional<ReportJob> developmentPrint(const Site& site, const QString& number)
{
    const Database& db = site.db();
    const auto record = db.find(apo.tradeno, number);
    if (!record)
        return std::nullopt;
    const Date date = (*record)[apo.datadate];
    const Date first = date.firstOfMonth();

    Rows rows(Columns{page, major, middle, detail, rqty, sqty, pqty, gnqty, mqty, miqty, qty, nowqty1, nowqty2, nmqty1,
                      nmqty2, title1, title2, title3, title4});
    for (int index = 0; index < 5; ++index) {
        const DevelopmentPage& sheet = recordPages()[index];
        const PageCounts& counts = countsOf(index);
        // Covers the whole calendar month, so a record dated 15 March also takes in lines dated
        // later in March.
        const auto dated = [&](const Column& column) { return between(column, first, date.lastOfMonth()); };
        QHash<QString, std::pair<Decimal, Decimal>> month;
        // There is no filter on the record number here, so lines of other records in the month add
        // to the sums.
        for (const Row& line : db.rows(from(sheet.table()).where(dated(*sheet.stamped[0])))) {
            auto& sums = month[categoryKey(line, sheet)];
            sums.first += countOf(line, counts.first);
            sums.second += countOf(line, counts.second);
        }
        for (const Row& line : db.rows(sheet.view.query(number))) {
            Row& row = rows.add();
            // Pages are numbered from one with two digits: index 0 gives "01" and index 4 gives
            // "05".
            row[page] = QString("%1").arg(index + 1, 2, 10, QChar('0'));
            row[major] = cutToWidth(line.value(*sheet.fname).toString(), 30);
            row[middle] = cutToWidth(line.value(*sheet.mname).toString(), 30);
            row[detail] = cutToWidth(line.value(*sheet.iname).toString(), 30);
            row[*counts.printedFirst] = countOf(line, counts.first);
            if (counts.printedSecond)
                row[*counts.printedSecond] = countOf(line, counts.second);
            row[nowqty1] = countOf(line, counts.first);
            row[nowqty2] = countOf(line, counts.second);
            // value() leaves the hash unchanged and gives a default pair when the category has no
            // line in the month.
            const auto sums = month.value(categoryKey(line, sheet));
            row[nmqty1] = sums.first;
            row[nmqty2] = sums.second;
            row[title1] = counts.titles[0];
            row[title2] = counts.titles[1];
            row[title3] = counts.titles[2];
            row[title4] = counts.titles[3];
        }
    }

    // Only the month of this date is used, so the day it lands on does not matter.
    const Date before = date.addMonths(-1);
    const auto inMonth = [](Date day) { return between(ctm.datadate, day.firstOfMonth(), day.lastOfMonth()); };
    const QString salesperson = (*record)[apo.salesno];
    // The member figures go by ctm.datadate. For a record dated 15 March, nBefqty covers February,
    // nNowqty March, nBdqty 14 March and nNowdqty 15 March, all without withdrawn members.
    // nNowbqty and nNowdbqty count the withdrawn ones, and nTqty has no date limit.
    return ReportJob{"rpapo",
                     std::move(rows),
                     {{"lcTradeno", number},
                      {"dDatadate", date},
                      {"cSalesno", salesperson},
                      {"cSalesname", db.lookUp(sales.salesname, sales.salesno == salesperson)},
                      {"cQtydec", int(site.settings()[setting::quantityDecimals])},
                      {"nBefqty", members(db, inMonth(before), false)},
                      {"nNowqty", members(db, inMonth(date), false)},
                      {"nNowbqty", members(db, inMonth(date), true)},
                      {"nBdqty", members(db, ctm.datadate == date.addDays(-1), false)},
                      {"nNowdqty", members(db, ctm.datadate == date, false)},
                      {"nNowdbqty", members(db, ctm.datadate == date, true)},
                      {"nTqty", members(db, Condition(), false)}}};
}

} // namespace kesta
