#pragma once

// importmap: fills a table from another system's file, by a map that names the table's column for each of the file's.

#include "platform/core/progress.h"
#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

namespace ImportFile {
enum Kind { FixedWidth = 1, Csv, Workbook };
}

enum class OnExisting { Skip = 1, Replace };

/// A column as the map shows it; the length is also its width in a fixed-width file.
struct MappedColumn {
    QString type;
    int length = 0;
    int decimals = 0;
};

MappedColumn describeForImport(const Column& column);

struct ImportOrder {
    /// The file's first column, by which a line finds its record.
    const TextColumn& key;
    /// The further columns, in any case; blank ones are passed over.
    QStringList names;
    QString path;
    ImportFile::Kind kind = ImportFile::Csv;
    OnExisting onExisting = OnExisting::Replace;
    bool skipsBlankKeys = false;
    /// For dates that are not written with a four-digit year first.
    DateStyle dateStyle = DateStyle::Roc;
};

struct ImportCounts {
    int added = 0;
    int replaced = 0;
    int withoutKey = 0;
};

/// All lines or none, in one transaction, each written as it is read: the import holds a few lines, not the file. A
/// file that cannot be read, or a value that does not suit its column, is refused with the file's name and the line.
Outcome<ImportCounts> importmap(Database& db, const ImportOrder& order, const Progress& progress = {});

} // namespace kesta
