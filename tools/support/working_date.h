#pragma once

#include <QString>

namespace kesta {

class Site;

/// The help of the option that sets a tool's working date.
inline constexpr const char* workingDateHelp = "The working date, as 2026-12-15; by default the computer's.";

/// Stops the site's clock on the given day, as 2026-12-15, and makes it the working date; an empty text leaves both.
void setWorkingDate(Site& site, const QString& day);

} // namespace kesta
