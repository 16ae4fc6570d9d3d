/*
 * Describes the pages of a daily record and a target sheet as data, so that one set of functions
 * can fill, copy and number them whatever their tables. The two static lists name a view, a header
 * counter and the columns of each page; the filling functions walk such a list, replace the lines
 * in the document and finish each page with numberPage, which keeps the counters in step. A second
 * group of functions turns month keys into dates, weekend days and working days. These hold no
 * state, and a key that names no month gives an empty result or 0 in them.
 */
#include "crm/rules/development.h"

namespace kesta {

// The days off have no category columns to test, so the condition for dropping a line is set just
// for pages with a template code. A category line is dropped when its three categories are all
// empty; one filled category keeps it.
Detail DevelopmentPage::detail() const
{
    Detail detail{.view = view, .stamped = stamped, .counter = counter};
    if (!templateCode.isEmpty())
        detail.dropIf = isEmpty(*fname) && isEmpty(*mname) && isEmpty(*iname);
    return detail;
}

namespace {

// A template because the line tables are of different types that share these column names. The
// braces follow the order of the members of DevelopmentPage. The page keeps a reference to the
// view and the address of the counter, so both must outlive it.
template <class Lines>
DevelopmentPage page(const View& view, const char* code, const Lines& lines, const NumberColumn& counter,
                     Columns stamped)
{
    return {view, code, lines.fname, lines.mname, lines.iname, lines.line_no, lines.pkno, &counter, std::move(stamped)};
}

} // namespace

const std::vector<DevelopmentPage>& recordPages()
{
    // Built at the first call and the same object afterwards, so callers may hold a reference to
    // it, as the copy button's hook does.
    static const std::vector<DevelopmentPage> pages{
        page(apoitem_v, "A01", apoitem, apo.imaxno1, {apoitem.datadate, apoitem.salesno}),
        page(apoitem2_v, "A02", apoitem2, apo.imaxno2, {apoitem2.datadate, apoitem2.salesno}),
        page(apoitem3_v, "A03", apoitem3, apo.imaxno3, {apoitem3.datadate, apoitem3.salesno}),
        page(apoitem4_v, "A04", apoitem4, apo.imaxno4, {apoitem4.datadate, apoitem4.salesno}),
        page(apoitem5_v, "A05", apoitem5, apo.imaxno5, {apoitem5.datadate, apoitem5.salesno}),
    };
    return pages;
}

const std::vector<DevelopmentPage>& targetPages()
{
    // The days off must stay last: the target screen reaches them with back(), and its category
    // tabs take the first five entries by index.
    static const std::vector<DevelopmentPage> pages{
        page(apoitemg_v, "A01", apoitemg, apogo.imaxno1, {apoitemg.datadate, apoitemg.salesno, apoitemg.monthno}),
        page(apoitemg2_v, "A02", apoitemg2, apogo.imaxno2, {apoitemg2.datadate, apoitemg2.salesno, apoitemg2.monthno}),
        page(apoitemg3_v, "A03", apoitemg3, apogo.imaxno3, {apoitemg3.datadate, apoitemg3.salesno, apoitemg3.monthno}),
        page(apoitemg4_v, "A04", apoitemg4, apogo.imaxno4, {apoitemg4.datadate, apoitemg4.salesno, apoitemg4.monthno}),
        page(apoitemg5_v, "A05", apoitemg5, apogo.imaxno5, {apoitemg5.datadate, apoitemg5.salesno, apoitemg5.monthno}),
        DevelopmentPage{apogholi_v,
                        "",
                        {},
                        {},
                        {},
                        apogholi.line_no,
                        apogholi.pkno,
                        &apogo.imaxno6,
                        {apogholi.datadate, apogholi.salesno, apogholi.monthno}},
    };
    return pages;
}

void numberPage(Document& document, const DevelopmentPage& page)
{
    Rows& lines = document[page.table()];
    // Three lines get 1, 2 and 3 and the counter becomes 3; an emptied page sets the counter back
    // to 0.
    int number = 0;
    for (Row& line : lines) {
        ++number;
        line.set(*page.lineNo, number);
        line.set(*page.pkno, number);
    }
    document.header.set(*page.counter, number);
}

void fillFromTemplate(const Reader& db, Document& document, const std::vector<DevelopmentPage>& pages)
{
    for (const DevelopmentPage& page : pages) {
        // The days off have no template and are left as they stand, their numbers included.
        if (page.templateCode.isEmpty())
            continue;
        Rows& lines = document[page.table()];
        lines.clear();
        for (const Row& sample :
             db.rows(from(aposamp).where(aposamp.funno == page.templateCode).orderBy({aposamp.line_no}))) {
            Row& line = lines.add();
            line.set(*page.fname, sample[aposamp.fname]);
            line.set(*page.mname, sample[aposamp.mname]);
            line.set(*page.iname, sample[aposamp.iname]);
        }
        numberPage(document, page);
    }
}

void copyPages(const Reader& db, Document& document, const std::vector<DevelopmentPage>& pages, const QString& source)
{
    for (const DevelopmentPage& page : pages) {
        Rows& lines = document[page.table()];
        // Emptied before the source is read, so a page for which the source has no lines ends
        // empty with its counter at 0. The days off are copied too when the list holds them.
        lines.clear();
        for (const Row& stored : db.rows(page.view.query(source))) {
            // The column by which the view picks a record's lines is skipped, or the copies would
            // still name the source. The copied line numbers are then replaced by numberPage.
            Row& line = lines.add();
            for (const ColumnRef& column : page.table().columns())
                if (!column.is(*page.view.parameter.column))
                    line.set(*column, stored.value(*column));
        }
        numberPage(document, page);
    }
}

bool holdsCategories(Document& document, const std::vector<DevelopmentPage>& pages)
{
    // The list must not be empty and its first page must have category columns, as both lists here
    // do. A name of blanks counts as none.
    const Rows& first = document[pages.front().table()];
    return !first.empty() && !first[0].value(*pages.front().fname).toString().trimmed().isEmpty();
}

QString monthKeyOf(Date date, bool rocYears)
{
    if (date.isEmpty())
        return {};
    const int year = rocYears ? date.rocYear() : date.year();
    // May 2026 gives "202605", or "011505" in years of the Republic: year 115 is padded to four
    // digits so that the month stays at the fifth place.
    return QString("%1%2").arg(year, 4, 10, QChar('0')).arg(date.month(), 2, 10, QChar('0'));
}

std::optional<Date> monthOfKey(const QString& key, bool rocYears)
{
    bool yearOk = false, monthOk = false;
    int year = key.left(4).toInt(&yearOk);
    const int month = key.mid(4, 2).toInt(&monthOk);
    // The length is tested as well as the numbers, since "20265" would otherwise read as month 5
    // of 2026.
    if (!yearOk || !monthOk || key.trimmed().size() != 6 || month < 1 || month > 12)
        return std::nullopt;
    // A key in years of the Republic: 0115 is 2026.
    if (rocYears)
        year += 1911;
    // Tested after the conversion, so the limits hold for the common year in both ways of writing.
    if (year < 1 || year > 9999)
        return std::nullopt;
    return Date(year, month, 1);
}

int daysOfMonthKey(const QString& key, bool rocYears)
{
    const auto first = monthOfKey(key, rocYears);
    return first ? first->lastOfMonth().day() : 0;
}

Rows weekendDays(const QString& key, bool rocYears)
{
    Rows days(apogholi);
    const auto first = monthOfKey(key, rocYears);
    if (!first)
        return days;
    // In May 2026, which begins on a Friday, this gives the 2nd, 3rd, 9th and so on to the 31st,
    // ten rows.
    for (Date day = *first; day.month() == first->month(); day = day.addDays(1)) {
        const int weekday = day.dayOfWeek();
        if (weekday != 6 && weekday != 7)
            continue;
        Row& row = days.add();
        row[apogholi.holdate] = day;
        row[apogholi.holdnote] = weekday == 6 ? "星期六" : "星期日";
        // The size already counts the row just added, so the first row gets 1.
        row[apogholi.line_no] = days.size();
        row[apogholi.pkno] = days.size();
        if (day == first->lastOfMonth())
            break;
    }
    return days;
}

Decimal workingDays(Decimal calendarDays, const Rows& daysOff)
{
    if (calendarDays <= 0)
        return 0;
    // With 31 calendar days and ten days off, two of them with a dqty of 0.5, the result is 31 -
    // 10 + 1 = 22.
    Decimal worked = calendarDays - Decimal(int(daysOff.size()));
    for (const Row& day : daysOff)
        worked += day[apogholi.dqty];
    return worked < 0 ? Decimal(0) : worked;
}

} // namespace kesta
