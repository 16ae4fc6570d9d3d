#pragma once

#include "platform/db/database.h"

#include <functional>

namespace kesta {

/// How one kind of line hangs on its header.
struct Detail {
    /// Bound to the header's key, which every line is stamped with.
    const View& view;
    /// The lines that a save drops, besides new ones that hold nothing at all.
    Condition dropIf = Condition::never();
    /// Further columns that take the value of the header's column of the same name.
    Columns stamped = {};
    /// A save numbers `line_no` 1, 2, 3 ...; otherwise only lines without a number get one.
    bool renumbered = false;
    /// The header's last given `pkno`; lines without one take the next.
    const NumberColumn* counter = nullptr;
    /// Not a list but the header's one extension row, whose columns a form shows like the header's own.
    bool single = false;
    /// Lines that a screen shows out of sight at first, on a page of their own: a screen may leave them unread
    /// until they are wanted (`readUnread`).
    bool deferred = false;
};

using Details = std::vector<Detail>;

/// A header with its lines: a slip, or a master record with its lists.
struct Document {
    Row header;
    std::vector<Rows> lines = {};
    /// The tables of deferred lines left unread, which stand empty meanwhile. Such a document is not whole, and
    /// cannot be written or erased until they are read.
    std::vector<const Table*> unread = {};

    /// The lines of that table, which must be among them.
    Rows& operator[](const Table& table);
    const Rows& operator[](const Table& table) const;
    bool has(const Table& table) const;
};

/// Whether `readDocument` reads the deferred details' lines too.
enum class Deferred { Read, Left };

/// Reads the rows of the details' queries for their header, each the rows of its query's shape, in the queries'
/// order: a screen reads them together, on a server in one message, with the names that its grids show beside the
/// lines' codes. Without one the lines are read as they are, one list after the other.
using LinesRead = std::function<std::vector<Rows>(const std::vector<Query>&)>;

/// The stored lines that belong to the header; a new header has none.
Document readDocument(const Reader& db, Row header, const Details& details, Deferred deferred = Deferred::Read,
                      const LinesRead& read = {});
/// The first header of the query as a document, its extension rows read in the same statement where the engine can,
/// and the reads `alongside` in its message on a server.
std::optional<Document> readFirstDocument(const Reader& db, const Query& query, const Details& details,
                                          Deferred deferred = Deferred::Read, const LinesRead& read = {},
                                          Reader::Alongside* alongside = nullptr);
/// Reads the deferred lines left unread: those of that table, or without one all of them. The tables read.
std::vector<const Table*> readUnread(const Reader& db, Document& document, const Details& details,
                                     const Table* table = nullptr, const LinesRead& read = {});

/// Makes the lines ready to be stored: drops the empty ones, stamps and numbers the rest.
void tidyLines(Document& document, const Details& details);
/// The first column of its own table, in the lines and then the header, whose number has outgrown it, as a total may
/// that a save adds up; null where every number fits.
const Column* columnTooNarrow(const Document& document);
/// Gives every line the header's key again, once the header has taken its number.
void stampKey(Document& document, const Details& details);
/// Gives a `pkno` to each line that has none and would be kept.
void givePermanentNumbers(Document& document, const Details& details);

/// Another workstation may have changed the document since `edited` was read, from `current`, the document as it
/// stands now, read inside the save's transaction with the same `details`. What the edit left as it was takes the
/// value stored now, lines stored meanwhile join it as they are, and its new lines take numbers beyond those given
/// meanwhile: so what a save counts or posts from it is what the save leaves stored. A header or kept line that is
/// gone is a conflict.
void takeStoredWhereUnchanged(Document& edited, const std::optional<Document>& current, const Details& details);

/// Throws a conflict unless `current`, the document as it stands now, has the lines that `edited` was read with, as
/// they were read: none added, removed or changed elsewhere since. A header that is gone is a conflict too.
void expectLinesAsRead(const Document& edited, const std::optional<Document>& current);

/// Writes what changed in the header and the lines.
void write(Transaction& tx, Document& document, OnConflict mode = OnConflict::Overwrite);
/// Deletes the header and these lines.
void erase(Transaction& tx, const Document& document);

/// The column that gives lines their display order (`line_no`, else `no`), or null.
const Column* lineNumberColumn(const Rows& lines);
/// Gives each line without a number the one after its predecessor's.
void fillLineNumbers(Rows& lines);
void renumberLines(Rows& lines);
/// A new line with nothing in it but its numbers.
bool isBlankLine(const Row& line);

} // namespace kesta
