#pragma once

#include "platform/db/rows.h"

#include <QStringList>

namespace kesta {

/// Each row as those columns' values, with a blank between them.
inline QStringList texts(const Rows& rows, const Columns& columns)
{
    QStringList all;
    for (const Row& row : rows) {
        QStringList values;
        for (const ColumnRef& column : columns)
            values << row.value(*column).toString();
        all << values.join(' ').trimmed();
    }
    return all;
}

} // namespace kesta
