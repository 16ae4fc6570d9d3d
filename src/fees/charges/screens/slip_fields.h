#pragma once

// What the charge and refund screens have in common.

#include "framework/screens/fee_controls.h"
#include "framework/screens/screens.h"

namespace kesta {

Field memberNameOf(const TextColumn& code);
Field memberPhoneOf(const TextColumn& code);

/// Starts a new slip for the member that the screen was opened for.
Hook forGivenMember(const TextColumn& code);

} // namespace kesta
