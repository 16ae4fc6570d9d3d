#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

/// The rows the query finds, each as its values in those columns joined by '|'.
inline QStringList storedRows(const Reader& db, const Query& query, const Columns& columns)
{
    QStringList rows;
    for (const Row& row : db.rows(query)) {
        QStringList values;
        for (const ColumnRef& column : columns)
            values << row.value(*column).toString();
        rows << values.join('|');
    }
    return rows;
}

} // namespace kesta
