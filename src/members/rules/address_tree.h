#pragma once

// The postal address tree in `addr`: counties, their districts, and the districts' roads.

#include "platform/core/progress.h"
#include "platform/db/database.h"

namespace kesta {

/// The children of a node by serial; those of the blank serial are the counties.
Query addressChildren(const QString& parent);

/// Gives each node that is in the tree the row's name, postal code and remark, and adds the others under `parent`.
void saveAddressNodes(Database& db, const QString& parent, const Rows& nodes);

/// Folds the national address table, one row for each stretch of a road, into an exchange table of numbered nodes.
Verdict buildAddressTree(const QString& nationalTable, const QString& exchangeTable);

/// Replaces the whole tree with the rows of an exchange table.
Verdict importAddressTree(Database& db, const QString& exchangeTable, const Progress& progress = {});

} // namespace kesta
