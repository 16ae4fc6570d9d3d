#pragma once

#include "framework/screens/registry.h"

namespace kesta {

/// The screens of every module.
Registry allScreens();

} // namespace kesta
