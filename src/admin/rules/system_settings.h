#pragma once

#include "framework/library/settings.h"
#include "platform/db/database.h"

namespace kesta {

/// Completes the system settings as they were edited, and refuses those with which the site could not go on.
Verdict completeSystemSettings(const Database& db, Settings& edited);

} // namespace kesta
