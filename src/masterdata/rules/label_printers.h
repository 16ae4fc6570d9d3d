#pragma once

// What is handed to the label printers' libraries and programs.

#include "masterdata/rules/goods_labels.h"

namespace kesta {

class DriverLibrary;

/// The library of the site's label printer with the names of its functions; null for an output that has none.
/// Throws an Error when it is not installed.
struct LabelDriver {
    std::shared_ptr<DriverLibrary> library;
    QStringList functions;
};
LabelDriver loadLabelDriver(const Site& site);

/// Sends finished rows to the output that the site has set, which must not be the layout. Gives the message for the
/// user, if there is one.
Outcome<QString> sendLabels(const Site& site, const Rows& labels);

} // namespace kesta
