#pragma once

#include "platform/core/value.h"

#include <QList>

#include <vector>

namespace kesta {

class Rows;

struct DbfField {
    QString name;    ///< In lower case.
    char type = 'C'; ///< The file's letter: C text; N, F and I numbers; D date; L flag. Others read as blank text.
    int width = 0;
    int decimals = 0;
};

struct DbfTable {
    std::vector<DbfField> fields;
    /// Without those marked deleted; texts without trailing blanks.
    std::vector<QList<Value>> records;

    /// The place of the field of that name, in any case; -1 if there is none.
    int indexOf(QStringView name) const;
};

/// Text is UTF-8 when all of it is valid as that, else Big5. A damaged file throws an Error that names it.
DbfTable readDbf(const QString& path);
/// Replaces the file in one step, with Big5 text and a field for each column. The format cuts names to 10 characters
/// and texts to 254 bytes.
void writeDbf(const QString& path, const Rows& rows);

} // namespace kesta
