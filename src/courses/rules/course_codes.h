#pragma once

#include "platform/db/rows.h"

namespace kesta {

/// Gives every row of a code list without a sequence number the next one after the highest on the list, from the
/// top in list order; rows that have one keep it. A blank row that the save then drops uses up its number too.
void giveSequenceNumbers(Rows& rows, const NumberColumn& number);

} // namespace kesta
