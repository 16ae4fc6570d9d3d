#pragma once

#include "platform/db/rows.h"

namespace kesta {

class Site;

/// The columns of the rows that `Gengraph` gives, besides the series.
namespace chart_data {
inline const NumberColumn kind{"kind"};
inline const TextColumn caption{"caption"};
inline const TextColumn category{"category"};
inline constexpr int kindCount = 11;
} // namespace chart_data

/// The rows of a chart report: for the chosen kind of chart (1 to 11; 0 for all of them), one row for each row of
/// `data`, with its category as text and the `series`, under their own names, as whole numbers. The layout says `each:
/// kind` and `chart: "{kind}"`.
Rows Gengraph(const Site& site, const Rows& data, const QString& caption, const Column& category, const Columns& series,
              int kind);

} // namespace kesta
