#pragma once

// What the fee reports share: whose lines they take, and adding up more lines than fit in memory.

#include "framework/library/site.h"
#include "platform/db/query.h"
#include "platform/db/ranged_read.h"
#include "platform/report/report_job.h"

namespace kesta {

inline Refusal nothingToPrint()
{
    return {"W沒有資料"};
}

/// Beside the range, a blank criterion takes everybody.
struct PayerSelection {
    Range codes;
    QString kind = {};
    /// Those whom the group lists.
    QString group = {};
    QString paymentMethod = {};
};

/// As `within`, but no test at all where the range takes in every stored value. The range boxes start that wide, and
/// such a test would lure the engine into walking its whole index instead of the one that narrows the report.
Condition narrowedTo(const Reader& db, const Column& column, const Range& range);
/// The same for several ranges at once, in their order, with the ends of all read in one statement.
std::vector<Condition> narrowedTo(const Reader& db, const Ranges& ranges);
/// The same for the query of a `forEach`, which an engine that plans it for the values bound to it needs no ends for:
/// it sees that such a range takes in every row.
std::vector<Condition> narrowedForStream(const Reader& db, const Ranges& ranges);

/// Holds of the rows whose `member` is selected, in a query that looks `ctm` up. A member who is not on file has no
/// kind or payment method to be judged by, and stays, so that the money does not vanish from every list.
Condition belongsTo(const Reader& db, const TextColumn& member, const PayerSelection& selection);
/// With the condition on the members' codes given, as `narrowedTo` makes it of the selection's range.
Condition belongsTo(const TextColumn& member, const PayerSelection& selection, Condition codes);

/// For looking up the charge line that a row of `paychai` settles.
Condition isSettledLine();

/// `cAmodec`, and the selection under the names that all these layouts know it by.
Variables selectionVariables(const Site& site, const PayerSelection& selection);
Variables itemVariables(const Range& items);
Variables dueDateVariables(const Range& dueDates);

/// Hands over the rows one by one, showing progress.
void scanForReport(const Site& site, const Query& query, const std::function<void(const Row&)>& visit);
/// The same for the rows within the ranges, as `forEachWithin` reads them.
void scanForReport(const Site& site, const Query& query, const Ranges& ranges,
                   const std::function<void(const Row&)>& visit);

/// `Rows::totalledBy` for rows that come one by one and in no particular order.
class RunningTotals {
public:
    /// A total's other columns are those of its row with the lowest `firstBy`, the earliest among equals.
    RunningTotals(std::shared_ptr<const Shape> shape, Columns keys, Columns sums, ColumnRef firstBy = {});

    void add(const Row& row);
    /// In key order.
    Rows rows() const;

private:
    Columns keys_, sums_;
    ColumnRef firstBy_;
    Rows totals_;
    QHash<QString, int> places_;
};

} // namespace kesta
