#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The columns of a label row. It also has `sgoodno`, `supno`, `udcname1`, `udcname2`, `note1` and `lotno`, empty, for
/// a site's own layout.
namespace label {
inline const TextColumn goodno{"goodno", 20};
inline const TextColumn goodname{"goodname", 40};
inline const TextColumn gbarcode{"gbarcode", 25};
inline const NumberColumn listprice{"listprice", 14, 4};
inline const NumberColumn nw{"nw", 4}; ///< how many copies
inline const TextColumn pnw{"pnw", 4}; ///< the same as four digits
inline const TextColumn spec_{"spec", 40};
inline const TextColumn size1{"size1", 10};
} // namespace label

struct LabelOrder {
    Range codes;
    QString kind;
    Decimal copies;
};

/// One row for each item, for the user to adjust.
Outcome<Rows> labelsFor(const Site& site, const LabelOrder& order);

/// The adjusted rows as they are printed: those with a code, cut to the site's widths, free of control characters.
/// A price that is too wide, or a count that is no count, is refused.
Outcome<Rows> finishLabels(const Site& site, Rows labels);

/// For the layout `lplabelg2`: each row as often as it has copies.
ReportJob labelSheet(const Rows& labels);

} // namespace kesta
