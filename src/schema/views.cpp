/*
 * Builds the usual view shapes from a query and a key. The short overloads take the rows from the
 * key column's own table, and the detail, record and empty views are made through listView.
 */
#include "schema/views.h"

namespace kesta {

View editView(const char* name, const Column& key)
{
    return editView(name, from(*key.table()).orderBy({key}), {key});
}

View editView(const char* name, Query rows, Columns keys)
{
    return {.name = name, .base = std::move(rows), .keys = std::move(keys)};
}

View recordView(const char* name, const Column& key)
{
    // With no master, order or line keys, the key column serves as both the parameter and the
    // whole key.
    return detailView(name, key, {}, {}, {});
}

View detailView(const char* name, const Column& link, ColumnRef master, Order order, Columns lineKeys)
{
    // Line numbers repeat under different masters, so the link must be part of the key: {line_no}
    // becomes {monthno, line_no}.
    lineKeys.insert(lineKeys.begin(), link);
    View view = listView(name, from(*link.table()).orderBy(std::move(order)), link, master);
    view.keys = std::move(lineKeys);
    return view;
}

View seekView(const char* name, const Column& key)
{
    return seekView(name, key, from(*key.table()));
}

View seekView(const char* name, const Column& key, Query rows)
{
    if (rows.order().empty())
        rows = rows.orderBy({key});
    return {.name = name, .base = std::move(rows), .parameter = {key, View::Match::AtOrAfter}};
}

View listView(const char* name, Query rows, ColumnRef owner, ColumnRef master)
{
    return {.name = name, .base = std::move(rows), .parameter = {owner, View::Match::Equal, master}};
}

View emptyView(const char* name, const Query& columns)
{
    return listView(name, columns.where(Condition::never()));
}

} // namespace kesta
