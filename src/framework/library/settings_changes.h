#pragma once

#include "framework/library/settings.h"

namespace kesta {

class Site;

/// Lists, position by position, how the numbered settings strings differ from a copy taken earlier:
/// "<參 >  31:0/1,". The list is also shown when `setting::showSettingChanges` is on.
QString chksysMark(const Site& site, const Settings& before);

} // namespace kesta
