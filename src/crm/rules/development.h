#pragma once

// Member development: a salesperson's daily record of results and monthly sheet of targets, each on five pages of
// category lines that begin from the template `aposamp`, and the sheet's days off.

#include "framework/library/document.h"
#include "framework/library/site.h"
#include "schema/schema.h"

namespace kesta {

/// One page of lines of a record or sheet.
struct DevelopmentPage {
    const View& view;
    /// The template's code of the page, "A01" to "A05"; empty for the days off.
    QString templateCode;
    ColumnRef fname, mname, iname;
    ColumnRef lineNo, pkno;
    /// The header's last given `pkno` of the page.
    const NumberColumn* counter;
    /// The header's columns that every line repeats, besides its number.
    Columns stamped;

    const Table& table() const { return view.table(); }
    Detail detail() const;
};

/// The five pages of a daily record, `apo`.
const std::vector<DevelopmentPage>& recordPages();
/// The five pages of a target sheet, `apogo`, and its days off.
const std::vector<DevelopmentPage>& targetPages();

/// Numbers the page's lines 1 to n, `line_no` and `pkno` alike, and sets its counter to n.
void numberPage(Document& document, const DevelopmentPage& page);
/// Gives each page the template's lines for it, in line order, with zero counts.
void fillFromTemplate(const Reader& db, Document& document, const std::vector<DevelopmentPage>& pages);
/// Replaces every page's lines with the stored lines of the same page of another record, in line order.
void copyPages(const Reader& db, Document& document, const std::vector<DevelopmentPage>& pages, const QString& source);
/// Whether the first line of the first page has a major category, so that a copy would replace something.
bool holdsCategories(Document& document, const std::vector<DevelopmentPage>& pages);

/// A target sheet's month key: four digits of year and two of month, the year of the Republic where the site writes
/// such years.
QString monthKeyOf(Date date, bool rocYears);
/// The first day of the month that a key names; nothing when it names none.
std::optional<Date> monthOfKey(const QString& key, bool rocYears);
/// The number of days of the month that a key names; 0 when it names none.
int daysOfMonthKey(const QString& key, bool rocYears);
/// Every Saturday and Sunday of the month, as days off numbered 1 to n; none when the key names no month.
Rows weekendDays(const QString& key, bool rocYears);
/// The calendar days less the days off, each of which still counts for its part that is worked; never below 0.
Decimal workingDays(Decimal calendarDays, const Rows& daysOff);

} // namespace kesta
