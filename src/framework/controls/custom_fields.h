#pragma once

#include "framework/controls/element.h"

namespace kesta {

/// The twenty numbered pairs of a caption and a value (`udfcap1`, `udffld1` ...) that members, goods and their
/// templates have.
Element customFields(const Table& table, bool withPhrases = false);

} // namespace kesta
