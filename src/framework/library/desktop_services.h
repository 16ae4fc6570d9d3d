#pragma once

#include "platform/devices/desktop.h"

namespace kesta {

class Site;

/// Plays a wave file from the search path without waiting; a missing one rings the bell.
void bellbox(const Site& site, const QString& waveFile);
/// Opens a new message in the user's own mail program, or warns that there is none.
bool qxmail(const Site& site, const MailDraft& draft = {});

} // namespace kesta
