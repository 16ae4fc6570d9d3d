#pragma once

// Choosing many members: by the criteria of a selection screen, then confirmed one by one in the tick list.

#include "framework/controls/field.h"

namespace kesta {

/// The birth month among the criteria; blank for every month.
inline const TextColumn birthMonth{"birthmonth", 2};

/// The members that the screen's range of codes, address, kind, birth month and custom-field conditions select, as
/// the clerk ticks them in `ctmcho`: by code, with those columns. An empty refusal when the clerk quit.
Outcome<Rows> tickedMembers(Screen& screen, const Columns& columns);

} // namespace kesta
