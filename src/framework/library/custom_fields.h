#pragma once

// The twenty pairs of caption and value that each member may fill as the site likes. One caption can stand in
// different places with different members, so conditions go by the caption.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

inline constexpr int customFieldCount = 20;

/// Whether the test holds for at least one of the pairs, which count from 1.
Condition inAnyPair(const std::function<Condition(int)>& test);

/// One row of the condition panel: 身高 > 170 and
struct CustomCondition {
    QString caption;
    QString comparison; ///< one of `customComparisons`
    QString value;
    QString join = {}; ///< one of `customJoins`; the rows after one without a join are not read
};

using CustomConditions = std::vector<CustomCondition>;

QStringList customComparisons();
QStringList customJoins();

/// The rows as one condition on `ctm`, "and" binding before "or". When they ask nothing it is the default Condition,
/// which lets every member pass and has no `node()`. Refuses a row that has a caption but lacks the rest.
Outcome<Condition> udfwhere(const Reader& db, const CustomConditions& rows);

/// Every caption that some member uses, once, in order, in the column `ctm.udfcap1`.
Rows customCaptions(const Reader& db);

} // namespace kesta
