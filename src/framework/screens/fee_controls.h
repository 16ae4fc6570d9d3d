#pragma once

// Controls that the screens for charges, refunds and payments have in common.

#include "framework/controls/button.h"
#include "framework/controls/field.h"

namespace kesta {

class Site;

/// An amount with the decimals of fees.
Field feeAmount(const Site& site, Field field);

/// The member's code with the button that searches for it. `left` runs on leaving the code.
Element searchableMember(const TextColumn& code, Hook left = {});

/// Drops what is not saved and closes a desk's screen.
Button endButton();
/// The bar's Save, as a desk's main button.
Button confirmButton(QString caption);

// For the foot of a batch screen.
Button batchSaveButton(Hook save);
Button batchQuitButton();

} // namespace kesta
