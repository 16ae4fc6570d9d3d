#pragma once

// The prints of class registrations.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

class Settings;

/// One registration: its member, class, course and classroom as variables, and its tuition lines ("學") followed by
/// its sundry fees ("雜"), numbered 1, 2, 3 ... down the list (rpclassreg).
ReportJob registrationPrint(const Reader& db, const Settings& settings, const QString& regidno);

/// Free columns of that print.
extern const TextColumn feeKind;

} // namespace kesta
