#pragma once

#include "platform/core/value.h"

#include <QList>

#include <functional>
#include <memory>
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

/// A table read a record at a time, so that it costs a record, not the table. Text is UTF-8 when all of it is valid as
/// that, else Big5. A damaged file, or one past sheetBounds::mostCells values, throws an Error that names it.
class DbfReader {
public:
    /// Reads the fields, and looks through the records once for their texts and their number.
    explicit DbfReader(const QString& path);
    ~DbfReader();

    const std::vector<DbfField>& fields() const;
    /// The place of the field of that name, in any case; -1 if there is none.
    int indexOf(QStringView name) const;
    /// Of those not marked deleted.
    qsizetype records() const;
    /// Hands on each record not marked deleted in turn, its texts without trailing blanks.
    void forEach(const std::function<void(const QList<Value>& record)>& take) const;

private:
    struct Open;
    std::unique_ptr<Open> open_;
};

/// Holds every record at once, so it is for files known to be small.
DbfTable readDbf(const QString& path);
/// Replaces the file in one step, with Big5 text and a field for each column. The format cuts names to 10 characters
/// and texts to 254 bytes.
void writeDbf(const QString& path, const Rows& rows);

} // namespace kesta
