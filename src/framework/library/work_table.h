#pragma once

#include "platform/db/rows.h"

#include <QStringList>

namespace kesta {

/// Rows in memory whose columns are known only at run time. The rows must not outlive it.
struct MemoryTable {
    std::deque<Column> columns;
    Rows rows;
};

/// From definitions such as "itemno C(10)", "jan N(14,2)" and "datadate D". Throws an Error for one it cannot read.
std::unique_ptr<MemoryTable> createdbf(const QStringList& definitions);

} // namespace kesta
