#pragma once

// What the charge and refund screens have in common.

#include "framework/screens/screens.h"

namespace kesta {

/// An amount with the decimals of fees.
Field feeAmount(const Site& site, Field field);

/// The member's code with the button that searches for it.
Element searchableMember(const TextColumn& code);
Field memberNameOf(const TextColumn& code);
Field memberPhoneOf(const TextColumn& code);

/// Starts a new slip for the member that the screen was opened for.
Hook forGivenMember(const TextColumn& code);
/// Drops what is not saved and closes a desk's screen.
Button endButton();
/// The bar's Save, as a desk's main button.
Button confirmButton(QString caption);

} // namespace kesta
