#pragma once

// Member value records: one measuring of a member (`mrvalue`), a line for each item (`mritem`), beside the values of
// the member's latest record and of the latest one of the year before.

#include "framework/library/document.h"

namespace kesta {

/// The widest value that a line holds: N(10,2).
inline constexpr int valueDigits = 10;

/// The lines of a value record.
Details valueRecordDetails();

/// Replaces the lines of the record with one for each item, in code order, each with the value that the item has on
/// the member's latest stored record and on the latest stored one of the year before the record's date. With
/// `itemsRead`, the items as it read them, each with its name, for a screen to show them without reading them again.
Verdict loadValueTemplate(const Reader& db, Document& record, Rows* itemsRead = nullptr);

/// What the formula of the line's item makes of the record's lines as they stand: nothing when the item has no
/// formula, 0 when it cannot be worked out or does not fit a line.
std::optional<Decimal> formulaValue(const Reader& db, const QString& itemCode, const Rows& lines);

/// After the code of a line is entered: a line still at 0 takes its formula's value. The differences follow.
void calculateLine(const Reader& db, Row& line, const Rows& lines);

/// This time's value against the latest and last year's.
void setDifferences(Row& line);

} // namespace kesta
