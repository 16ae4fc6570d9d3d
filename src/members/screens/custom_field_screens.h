#pragma once

#include "framework/controls/element.h"

namespace kesta {

/// The member's twenty pairs, with the button that fills them from a template.
Element customFieldsPage();

} // namespace kesta
