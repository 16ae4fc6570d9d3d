#pragma once

#include "framework/screens/dialog.h"

namespace kesta {

/// `qxtool`, for whoever services an installation. It needs neither a login nor readable data, being the way back in.
Dialog supportConsole(const Opening& opening);

} // namespace kesta
