#pragma once

#include "platform/core/value.h"
#include "platform/db/rows.h"

#include <QHash>
#include <QString>

namespace kesta {

/// What a layout may print besides its rows: criteria, captions, totals worked out by the caller.
using Variables = QHash<QString, Value>;

/// The most decimals that a figure prints of the cents on file where the site sets fewer, as a number box shows them.
inline constexpr int shownDecimals = 4;

/// One layout filled with one set of rows. docs/layouts.md says what a layout does with them.
struct ReportJob {
    QString layout; ///< The name of the file in rpt/, without ".yaml".
    Rows rows;      ///< In printing order; a layout names their columns as "name" or "table.name".
    Variables variables = {};
};

} // namespace kesta
