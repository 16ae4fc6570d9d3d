#pragma once

// Reading the rows of a table that lie within ranges of its columns, as a report's range boxes give them.

#include "platform/db/database.h"

#include <utility>
#include <vector>

namespace kesta {

/// Ranges of columns of one table, each column with its ends.
using Ranges = std::vector<std::pair<const Column*, Range>>;

/// As `Reader::forEach` of the query with the rows within every range, in one statement, ordered by the row id. The
/// rows are sought on the index of the first range, in their order, that leaves out any stored value of its column, or
/// read from the whole table where none does: a range that takes in every value, as a report's range boxes do at
/// first, leads no engine to walk an index, whether or not it plans its statement for the values bound to it. The
/// query may look other tables up, but neither order, group nor limit its rows.
void forEachWithin(const Reader& db, const Query& query, const Ranges& ranges,
                   const std::function<void(const Row&)>& visit);

} // namespace kesta
