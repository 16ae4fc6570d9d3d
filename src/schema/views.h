#pragma once

// The usual shapes of a view. Each reads its table, so a view is defined after the table, in the same file. Only a
// master's column may come from another file: it is just pointed at.

#include "platform/db/catalogue.h"

namespace kesta {

/// The key's whole table in key order, written back.
View editView(const char* name, const Column& key);
View editView(const char* name, Query rows, Columns keys);

/// The record whose key is the parameter, written back.
View recordView(const char* name, const Column& key);

/// The lines whose `link` holds what the master's row holds, written back. `lineKeys` tell one master's lines apart.
View detailView(const char* name, const Column& link, ColumnRef master, Order order, Columns lineKeys);

/// For a picker: the rows from the parameter on, in key order unless `rows` has an order.
View seekView(const char* name, const Column& key);
View seekView(const char* name, const Column& key, Query rows);

/// Rows that are only read. With `owner`, those that hold the parameter there, which `master` may supply.
View listView(const char* name, Query rows, ColumnRef owner = {}, ColumnRef master = {});

/// No rows, only columns, for a screen to fill.
View emptyView(const char* name, const Query& columns);

} // namespace kesta
