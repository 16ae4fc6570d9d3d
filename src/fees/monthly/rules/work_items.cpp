#include "fees/monthly/rules/work_items.h"

#include "schema/mq/monthly.h"

#include <set>

namespace kesta {

void numberWorkItems(Transaction& tx, Rows& items)
{
    std::set<RowId> deleted;
    for (const Row& row : items.removed())
        deleted.insert(row.id());
    qint64 largest = 0;
    tx.forEach(from(worki).select({worki.pkno}), [&](const Row& stored) {
        if (!deleted.contains(stored.id()))
            largest = std::max(largest, stored[worki.pkno].toInt64());
    });
    for (const Row& item : items)
        largest = std::max(largest, item[worki.pkno].toInt64());
    // A new row with a number is a copy, which gets a number of its own.
    for (Row& item : items) {
        if (item.isNew() || item[worki.pkno] == 0)
            item[worki.pkno] = ++largest;
    }
}

} // namespace kesta
