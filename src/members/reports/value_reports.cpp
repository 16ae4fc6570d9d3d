/*
 * Turns stored measurements into three reports: a list of values, monthly record counts set
 * against the membership, and a year of values in monthly columns. `valueLines` joins each value
 * with its record, member and item for the first and the last. Where values must stand side by
 * side, the lines are pivoted in memory: a map leads from a key to a row index, and numbered
 * columns take the values. Both reports that start from a month refuse a bad one before they
 * query.
 */
#include "members/reports/value_reports.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int namedColumns = 12;

const TextColumn itemName{"mname", 40};
const TextColumn monthText{"monthno", 6};
const DateColumn lastMeasured{"rdate"};

/// Columns named `prefix` and a number, from `first` to `last`; their names live as long as they do.
std::deque<NumberColumn> numberedColumns(const char* prefix, int first, int last)
{
    // The columns are given bare character pointers, so the names must not move. A deque leaves
    // its elements in place when it grows at the end, and being static it keeps them after the
    // call.
    static std::deque<QByteArray> names;
    std::deque<NumberColumn> made;
    for (int n = first; n <= last; ++n)
        made.emplace_back(names.emplace_back(prefix + QByteArray::number(n)).constData(), 10, 2);
    return made;
}

const NumberColumn& valueColumn(int number)
{
    // Built on the first call. Numbers 0 to 13 are valid; `at` throws for any other.
    static const std::deque<NumberColumn> columns = numberedColumns("iv", 0, namedColumns + 1);
    return columns.at(number);
}

const NumberColumn& monthColumn(int month)
{
    static const std::deque<NumberColumn> columns = numberedColumns("tvalue", 1, 12);
    return columns.at(month - 1);
}

QString monthOf(Date date)
{
    return date.isEmpty() ? QString()
                          : QString("%1%2").arg(date.year(), 4, 10, QChar(u'0')).arg(date.month(), 2, 10, QChar(u'0'));
}

Query valueLines(const Range& codes, const QString& kind)
{
    return from(mritem)
        .lookUp({mrvalue.ctmno, mrvalue.datadate}, mrvalue.tradeno == mritem.tradeno)
        .lookUp({ctm.ctmname, ctm.ckindno}, ctm.ctmno == mrvalue.ctmno)
        .lookUp({mebvalue.mname}, mebvalue.mitemno == mritem.mitemno)
        .where(within(mrvalue.ctmno, codes))
        .where(equalsIfGiven(ctm.ckindno, trimBlanks(kind)));
}

// Makes one row of each record, keyed by `tradeno`, with its values spread over the item columns,
// and puts the column headings into `variables`.
Rows acrossRecords(const Rows& lines, Variables& variables)
{
    std::vector<QString> items;
    for (const Row& line : lines)
        items.push_back(line[mritem.mitemno]);
    // `std::unique` removes only neighbouring duplicates, so the codes must be sorted first.
    std::ranges::sort(items);
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::map<QString, int> columnOf;
    // The first 12 items get a column each and the rest share number 13: with 15 items, the last
    // three all go there.
    for (int n = 0; n < int(items.size()); ++n)
        columnOf[items[n]] = std::min(n + 1, namedColumns + 1);
    for (int n = 1; n <= namedColumns; ++n) {
        const Row* line = n <= int(items.size()) ? lines.find(mritem.mitemno == items[n - 1]) : nullptr;
        variables[QString("cName%1").arg(n)] = line ? QString((*line)[mebvalue.mname]) : QString();
    }

    Columns columns{ctm.ctmno, ctm.ctmname};
    for (int n = 0; n <= namedColumns; ++n)
        columns.push_back(valueColumn(n));
    columns.insert(columns.end(), {mritem.tvalue, mritem.mitemno, itemName, valueColumn(namedColumns + 1),
                                   mritem.tradeno, mrvalue.datadate});
    Rows records(columns);
    std::map<QString, int> recordRow;
    for (const Row& line : lines) {
        const auto [place, isNew] = recordRow.try_emplace(line[mritem.tradeno], records.size());
        if (isNew) {
            Row& record = records.add();
            record[ctm.ctmno] = line[mrvalue.ctmno];
            record[ctm.ctmname] = line[ctm.ctmname];
            record[mritem.tvalue] = line[mritem.tvalue];
            record[mritem.mitemno] = line[mritem.mitemno];
            record[itemName] = line[mebvalue.mname];
            record[mritem.tradeno] = line[mritem.tradeno];
            record[mrvalue.datadate] = line[mrvalue.datadate];
        }
        Row& record = records[place->second];
        const NumberColumn& column = valueColumn(columnOf[line[mritem.mitemno]]);
        // Added up rather than set, because several items can share the last column: 2, 3 and 4
        // there give 9. An item repeated in one record adds up too.
        record[column] = record[column] + line[mritem.tvalue];
    }
    return records;
}

} // namespace

// Takes exactly six characters after trimming. `202601` gives 1 January 2026; `202613` and
// `2026-1` give an empty date, the latter because its month reads as -1.
Date firstOfMonthText(const QString& month)
{
    const QString text = trimBlanks(month);
    if (text.size() != 6)
        return {};
    bool yearRead = false, monthRead = false;
    const int year = text.left(4).toInt(&yearRead);
    const int number = text.mid(4).toInt(&monthRead);
    if (!yearRead || !monthRead || year < 1 || number < 1 || number > 12)
        return {};
    return Date(year, number, 1);
}

ReportJob valueList(const Reader& db, const ValueListCriteria& criteria, int amountDecimals)
{
    const bool byDate = criteria.order == ValueListCriteria::Order::ByDate;
    Rows lines = db.rows(valueLines(criteria.codes, criteria.kind)
                             .where(within(mrvalue.datadate, criteria.dates))
                             .orderBy(byDate ? Order{mrvalue.datadate, mrvalue.ctmno, mritem.tradeno, mritem.line_no}
                                             : Order{mrvalue.ctmno, mritem.tradeno, mritem.line_no}));
    Variables variables{{"cAmodec", amountDecimals},    {"cBctmno", criteria.codes.from},
                        {"cEctmno", criteria.codes.to}, {"dBdate", criteria.dates.from},
                        {"dEdate", criteria.dates.to},  {"cCkindno", criteria.kind}};
    if (!criteria.across)
        return {"rpmrvlist1", std::move(lines), std::move(variables)};
    // Runs before `variables` is moved into the job, since it adds the headings.
    Rows records = acrossRecords(lines, variables);
    return {"rpmrvlist2", std::move(records), std::move(variables)};
}

Outcome<ReportJob> measuringTotals(const Reader& db, const MeasuringCriteria& criteria)
{
    const Date first = firstOfMonthText(criteria.month);
    // A blank month also gives an empty date, so this test comes first to choose the right
    // message.
    if (isBlank(criteria.month))
        return Refusal{"S 查詢月份未輸入,請檢查"};
    if (first.isEmpty())
        return Refusal{"S 查詢月份請以西元年月六碼輸入,例如 202601"};
    Variables variables{{"lnMqty", criteria.months}};
    std::vector<Date> months;
    // Newest first: `202601` gives January 2026 back to July 2025. Six months are reported; the
    // seventh is there because each month is compared with the members at the end of the month
    // before it.
    for (int k = 1; k <= 7; ++k) {
        months.push_back(first.addMonths(1 - k));
        variables[QString("lcMname%1").arg(k)] = monthOf(months.back());
    }
    for (int k = 1; k <= 6; ++k) {
        const Date start = months[k - 1];
        // Neither count is narrowed by the codes or the kind, which apply only to the member list
        // below.
        const qint64 records = db.count(from(mrvalue).where(between(mrvalue.datadate, start, start.lastOfMonth())));
        const qint64 members = db.count(from(ctm).where(ctm.indate <= months[k].lastOfMonth()));
        variables[QString("lnTqty%1").arg(k)] = records;
        variables[QString("lnMebqty%1").arg(k)] = members;
        // Numbered the other way round, so `lnT1` is the oldest month and `lnT6` the newest. 30
        // records against 400 members give 7.5; without members the division is left out.
        variables[QString("lnT%1").arg(7 - k)] =
            members == 0 ? Decimal() : (Decimal(records) * 100 / Decimal(members)).rounded(2);
    }

    Rows members = db.rows(from(ctm)
                               .with({lastMeasured})
                               .where(within(ctm.ctmno, criteria.codes))
                               .where(equalsIfGiven(ctm.ckindno, trimBlanks(criteria.kind)))
                               .orderBy({ctm.ctmno}));
    std::map<QString, Date> latest;
    for (const Row& record : db.rows(
             from(mrvalue).select({mrvalue.ctmno, mrvalue.datadate}).where(within(mrvalue.ctmno, criteria.codes)))) {
        Date& date = latest[record[mrvalue.ctmno]];
        date = std::max<Date>(date, record[mrvalue.datadate]);
    }
    // With 3 months and `202601` the window runs from 1 November 2025 to 31 January 2026. Clamping
    // keeps the index within the months built above.
    const Date recentFrom = months[std::clamp(criteria.months, 1, 6) - 1];
    const Date recentTo = first.lastOfMonth();
    // A member without any record has no entry in `latest` and so stays on the list.
    members.removeIf([&](const Row& member) {
        const auto found = latest.find(member[ctm.ctmno]);
        return found != latest.end() && found->second >= recentFrom && found->second <= recentTo;
    });
    for (Row& member : members)
        if (const auto found = latest.find(member[ctm.ctmno]); found != latest.end())
            member[lastMeasured] = found->second;
    return ReportJob{"rptmrvalue", std::move(members), std::move(variables)};
}

Outcome<ReportJob> yearOfValues(const Reader& db, const YearOfValuesCriteria& criteria)
{
    if (isBlank(criteria.month))
        return Refusal{"S 起始月份未輸入,請檢查"};
    const Date first = firstOfMonthText(criteria.month);
    if (first.isEmpty())
        return Refusal{"S 起始月份請以西元年月六碼輸入,例如 202601"};
    Variables variables;
    for (int k = 1; k <= 12; ++k)
        variables[QString("lcMname%1").arg(k)] = monthOf(first.addMonths(k - 1));
    const Date last = first.addMonths(11).lastOfMonth();

    // The latest record of each member in each month; of two on one day, the later stored.
    std::map<std::pair<QString, QString>, QString> latestOfMonth;
    std::map<QString, Date> dateOf;
    for (const Row& record :
         db.rows(from(mrvalue)
                     .lookUp({ctm.ckindno}, ctm.ctmno == mrvalue.ctmno)
                     .where(within(mrvalue.ctmno, criteria.codes) && between(mrvalue.datadate, first, last))
                     .where(equalsIfGiven(ctm.ckindno, trimBlanks(criteria.kind)))
                     .orderBy({mrvalue.datadate}))) {
        // Rows come by ascending date, so each assignment replaces an older record of the same
        // member and month.
        latestOfMonth[{record[mrvalue.ctmno], monthOf(record[mrvalue.datadate])}] = record[mrvalue.tradeno];
        dateOf[record[mrvalue.tradeno]] = record[mrvalue.datadate];
    }
    std::set<QString> kept;
    for (const auto& [memberAndMonth, number] : latestOfMonth)
        kept.insert(number);

    Columns columns{mritem.tradeno, mritem.line_no,  mritem.mitemno, mritem.tvalue,   mritem.note1,
                    mritem.dtvalue, mritem.dstvalue, mritem.ytvalue, mritem.ystvalue, itemName};
    for (int k = 1; k <= 12; ++k)
        columns.push_back(monthColumn(k));
    columns.insert(columns.end(), {monthText, ctm.ctmno, mrvalue.datadate, ctm.ctmname});
    Rows rows(columns);
    // One row for each member, line number and item; the same item on another line number gets its
    // own row.
    std::map<std::tuple<QString, Decimal, QString>, int> rowOf;
    const Rows lines = db.rows(valueLines(criteria.codes, criteria.kind)
                                   .where(between(mrvalue.datadate, first, last))
                                   .orderBy({mrvalue.ctmno, mritem.line_no, mritem.mitemno}));
    for (const Row& line : lines) {
        if (!kept.contains(line[mritem.tradeno]))
            continue;
        const auto key =
            std::make_tuple(QString(line[mrvalue.ctmno]), Decimal(line[mritem.line_no]), QString(line[mritem.mitemno]));
        const auto [place, isNew] = rowOf.try_emplace(key, rows.size());
        // The descriptive fields are filled once, from the line that opens the row; later lines
        // add only their month's value.
        if (isNew) {
            Row& row = rows.add();
            for (const Column* column : std::vector<const Column*>{
                     &mritem.tradeno, &mritem.line_no, &mritem.mitemno, &mritem.tvalue, &mritem.note1, &mritem.dtvalue,
                     &mritem.dstvalue, &mritem.ytvalue, &mritem.ystvalue, &mrvalue.datadate})
                row.set(*column, line.value(*column));
            row[ctm.ctmno] = line[mrvalue.ctmno];
            row[ctm.ctmname] = line[ctm.ctmname];
            row[itemName] = cutToWidth(line[mebvalue.mname], 30);
            row[monthText] = monthOf(line[mrvalue.datadate]);
        }
        const Date date = line[mrvalue.datadate];
        // Counts from 1 at the first month: from November 2025, February 2026 is 12 + 2 - 11 + 1 =
        // 4. The query's date limits keep the result within 1 to 12.
        const int month = (date.year() - first.year()) * 12 + date.month() - first.month() + 1;
        rows[place->second][monthColumn(month)] = line[mritem.tvalue];
    }
    return ReportJob{"rptymrvalue", std::move(rows), std::move(variables)};
}

} // namespace kesta
