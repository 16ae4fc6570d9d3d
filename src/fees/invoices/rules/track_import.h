#pragma once

// The track letters of a year, from a table file prepared elsewhere.

#include "platform/db/database.h"

namespace kesta {

/// The file's records as new rows of `rphitem`; a file of more than 10,000 is refused. A file that is no table throws
/// an Error.
Outcome<Rows> loadTracks(const QString& path);
/// The year that importing these rows replaces: that of the first.
Outcome<int> importedYear(const Rows& tracks);
/// Replaces that year, and any other month that the rows hold, in `rphitem` and `rphead`.
Verdict importTracks(Database& db, const Rows& tracks);

} // namespace kesta
