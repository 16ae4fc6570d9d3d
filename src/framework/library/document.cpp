/*
 * Keeps a header row and the lines of its details together while they are read, tidied, merged
 * with what other users stored, saved and erased. Reading makes one list for each detail, in the
 * order of the details, and the functions that compare an edited document with the stored one pair
 * the lists by that place. Lists put off at reading are noted in `unread`; `readUnread` fetches
 * them, and `write` and `erase` throw while any remain. `tidyLines` drops, stamps and numbers the
 * lines of an edited document.
 */
#include "framework/library/document.h"

#include <set>

namespace kesta {

namespace {

const Column* columnNamed(const Shape& shape, QStringView name)
{
    const int index = shape.indexOf(name);
    return index < 0 ? nullptr : shape.columns()[index].get();
}

// "line_no" goes before "no", which is tried only if the first is absent. A column that holds no
// numbers gives null, and such lines are not numbered.
const Column* numberColumnOf(const Shape& shape)
{
    const Column* column = columnNamed(shape, u"line_no");
    if (!column)
        column = columnNamed(shape, u"no");
    return column && column->isNumber() ? column : nullptr;
}

/// The column that numbers lines of one shape, found by its name once for all the lines of that shape.
class NumberingColumn {
public:
    const Column* of(const Row& line)
    {
        // The test is on the shape and not on the column found, so a shape without a numbering
        // column is not searched again for each line.
        if (line.shape().get() != shape_) {
            shape_ = line.shape().get();
            column_ = numberColumnOf(*shape_);
        }
        return column_;
    }

private:
    // Borrowed from the lines asked about, so the object must not outlive them.
    const Shape* shape_ = nullptr;
    const Column* column_ = nullptr;
};

bool isDropped(const Row& line, const Detail& detail, NumberingColumn& numbers)
{
    // An extension row stays even when blank, since a single detail is given a row wherever none
    // is stored.
    if (detail.single)
        return false;
    if (isBlankLine(line))
        return true;
    // A line that the clerk filled in but never gave its number gets one at the save, so a test for lines without a
    // number must not take it for one that was left empty.
    if (const Column* number = numbers.of(line); number && line.value(*number).isEmpty()) {
        // Only the copy gets a number, and the 1 merely makes it not empty; the line itself is
        // numbered later by `tidyLines`.
        Row numbered = line;
        numbered.set(*number, 1);
        return detail.dropIf.matches(numbered);
    }
    return detail.dropIf.matches(line);
}

/// Gives the lines the header's key and the header's columns that the detail stamps on them, each found by its name
/// in the header once.
void stamp(Rows& lines, const Row& header, const Detail& detail)
{
    if (lines.empty())
        return;
    const View::Parameter& link = detail.view.parameter;
    // The key is the first pair; the detail's own stamped columns follow it.
    std::vector<std::pair<const Column*, const Column*>> stamped{{link.column.get(), link.master.get()}};
    for (const ColumnRef& column : detail.stamped) {
        const Column* source = columnNamed(*header.shape(), column->name());
        // Checked before any line is changed, so a header without the column leaves the lines as
        // they were.
        if (!source)
            throw std::logic_error("the header has no column " + column->name().toStdString());
        stamped.emplace_back(column.get(), source);
    }
    for (Row& line : lines) {
        for (const auto& [column, source] : stamped)
            line.set(*column, header.value(*source));
    }
}

} // namespace

Rows& Document::operator[](const Table& table)
{
    // The cast is sound because this overload runs only on a document that is not const; the
    // search is written once, in the const one.
    return const_cast<Rows&>(std::as_const(*this)[table]);
}

const Rows& Document::operator[](const Table& table) const
{
    // Tables are told apart by address, so the caller must pass the same Table object that the
    // shape refers to, not a copy.
    for (const Rows& rows : lines) {
        if (rows.shape()->table() == &table)
            return rows;
    }
    throw std::logic_error("the document has no lines of " + table.name().toStdString());
}

bool Document::has(const Table& table) const
{
    return std::ranges::any_of(lines, [&](const Rows& rows) { return rows.shape()->table() == &table; });
}

namespace {

/// The lines of a stored header still to be read: each detail's place among the document's lists, and its query.
struct LinesWanted {
    // Points into the document's lists, which must not move between `add` and `read`. The entry at
    // each index belongs to the query at the same index.
    std::vector<std::pair<Rows*, const Detail*>> places;
    std::vector<Query> queries;

    void add(Rows& lines, const Detail& detail, Query query)
    {
        places.emplace_back(&lines, &detail);
        queries.push_back(std::move(query));
    }

    /// Reads them, through `read` all at once where one is given.
    void read(const Reader& db, const LinesRead& read)
    {
        if (queries.empty())
            return;
        std::vector<Rows> found;
        if (read) {
            // The results are handed out by index, so `read` must give one for each query, in the
            // order of the queries.
            found = read(queries);
        } else {
            found.reserve(queries.size());
            for (const Query& query : queries)
                found.push_back(db.rows(query));
        }
        for (std::size_t at = 0; at < places.size(); ++at) {
            auto& [lines, detail] = places[at];
            *lines = std::move(found[at]);
            // A single detail with nothing stored still gets one new row to fill in.
            if (detail->single && lines->empty())
                lines->add();
        }
    }
};

/// `singles` holds the extension rows already read, in the order of the details.
Document documentOf(const Reader& db, Row header, const Details& details, Deferred deferred, std::vector<Row> singles,
                    const LinesRead& read)
{
    Document document{std::move(header)};
    // Needed for more than speed: `wanted` keeps pointers to the lists, and a vector that grew in
    // the loop would leave them dangling.
    document.lines.reserve(details.size());
    LinesWanted wanted;
    auto single = singles.begin();
    for (const Detail& detail : details) {
        // Built even where it is never run, because its shape gives the empty list its columns.
        Query query = detail.view.queryFor(document.header);
        Rows& lines = document.lines.emplace_back(query.shape());
        // The rows are used up in turn, the second one going to the second single detail. When
        // `readDocument` passes none, single details take the branches below.
        if (detail.single && single != singles.end()) {
            lines.add(std::move(*single++));
        } else if (document.header.isNew()) {
            // A new header has no stored lines, so nothing is asked of the database.
            if (detail.single)
                lines.add();
        } else if (detail.deferred && deferred == Deferred::Left) {
            document.unread.push_back(&detail.view.table());
        } else {
            wanted.add(lines, detail, std::move(query));
        }
    }
    wanted.read(db, read);
    return document;
}

} // namespace

Document readDocument(const Reader& db, Row header, const Details& details, Deferred deferred, const LinesRead& read)
{
    return documentOf(db, std::move(header), details, deferred, {}, read);
}

std::optional<Document> readFirstDocument(const Reader& db, const Query& query, const Details& details,
                                          Deferred deferred, const LinesRead& read, Reader::Alongside* alongside)
{
    // Gathered in the order of the details, which is how `documentOf` hands the rows out again.
    std::vector<const View*> singles;
    for (const Detail& detail : details) {
        if (detail.single)
            singles.push_back(&detail.view);
    }
    auto found = db.firstBeside(query, singles, alongside);
    if (!found)
        return std::nullopt;
    return documentOf(db, std::move(found->row), details, deferred, std::move(found->singles), read);
}

// Without a table it takes every detail still unread, otherwise only that table's, and returns the
// tables taken. The queries are gathered first and run together at the end.
std::vector<const Table*> readUnread(const Reader& db, Document& document, const Details& details, const Table* table,
                                     const LinesRead& read)
{
    std::vector<const Table*> taken;
    LinesWanted wanted;
    for (const Detail& detail : details) {
        const Table* own = &detail.view.table();
        if ((table && own != table) || std::ranges::count(document.unread, own) == 0)
            continue;
        Query query = detail.view.queryFor(document.header);
        if (document.header.isNew()) {
            document[*own] = Rows(query.shape());
            if (detail.single)
                document[*own].add();
        } else {
            wanted.add(document[*own], detail, std::move(query));
        }
        std::erase(document.unread, own);
        taken.push_back(own);
    }
    wanted.read(db, read);
    return taken;
}

void tidyLines(Document& document, const Details& details)
{
    givePermanentNumbers(document, details);
    for (const Detail& detail : details) {
        Rows& lines = document[detail.view.table()];
        NumberingColumn numbers;
        // Blank lines must go before the stamp, since a key set on them would make them count as
        // filled in, and before the numbering, so that they use up no numbers.
        lines.removeIf([&](const Row& line) { return isDropped(line, detail, numbers); });
        stamp(lines, document.header, detail);
        detail.renumbered ? renumberLines(lines) : fillLineNumbers(lines);
    }
}

namespace {

const Column* columnTooNarrow(const Row& row)
{
    // By place, as the row holds its columns: only a number can outgrow its column.
    const Columns& columns = row.columns();
    const Table* table = row.shape()->table();
    for (std::size_t at = 0; at < columns.size(); ++at) {
        const Column& column = *columns[at];
        // Columns that the row holds from other tables are passed over.
        if (column.table() == table && column.isNumber() && !column.fits(row.value(int(at))))
            return &column;
    }
    return nullptr;
}

} // namespace

// Looks through the lines first and the header last, and returns the first column whose number
// does not fit, or null if all fit.
const Column* columnTooNarrow(const Document& document)
{
    for (const Rows& lines : document.lines) {
        for (const Row& line : lines) {
            if (const Column* column = columnTooNarrow(line))
                return column;
        }
    }
    return columnTooNarrow(document.header);
}

// Sets the key alone. Unlike `tidyLines`, it drops and numbers nothing and leaves the other
// stamped columns as they are.
void stampKey(Document& document, const Details& details)
{
    for (const Detail& detail : details) {
        const View::Parameter& link = detail.view.parameter;
        for (Row& line : document[detail.view.table()])
            line.set(*link.column, document.header.value(*link.master));
    }
}

void givePermanentNumbers(Document& document, const Details& details)
{
    for (const Detail& detail : details) {
        if (!detail.counter)
            continue;
        // A detail with a counter must have a column "pkno", as the pointer is used unchecked.
        const Column& pkno = *detail.view.table().column(u"pkno");
        NumberingColumn numbers;
        for (Row& line : document[detail.view.table()]) {
            if (line.value(pkno).isEmpty() && !isDropped(line, detail, numbers))
                line.set(pkno, document.header[*detail.counter] += 1);
        }
    }
}

namespace {

[[noreturn]] void throwGone(const Row& row)
{
    const Table& table = *row.shape()->table();
    throw ConflictError(QString("資料表 %1 的這筆資料已被其他使用者刪除").arg(table.name()), &table);
}

/// A column taken as stored counts as unchanged from then on: a rule that sets it back to the value first read writes
/// that value, over what the other desk stored.
void takeStoredWhereUnchanged(Row& edited, const Row& stored)
{
    const Columns& columns = edited.columns();
    for (int index = 0; index < std::ssize(columns); ++index) {
        // A column changed in the edit keeps its new value, so changes that two users made to
        // different columns of one row both survive.
        if (!edited.isChanged(index) && stored.has(*columns[index]))
            edited.takeStored(*columns[index], stored.value(*columns[index]));
    }
}

} // namespace

// Brings an edited document up to what is stored now. It throws if the header or a line that was
// read has since been deleted, and does nothing for a new header.
void takeStoredWhereUnchanged(Document& edited, const std::optional<Document>& current, const Details& details)
{
    if (edited.header.isNew())
        return;
    if (!current)
        throwGone(edited.header);
    Row& header = edited.header;
    takeStoredWhereUnchanged(header, current->header);
    // Lists are paired by place, so both documents must have been read with the same details in
    // the same order.
    for (std::size_t table = 0; table < edited.lines.size() && table < current->lines.size(); ++table) {
        Rows& lines = edited.lines[table];
        const Rows& stored = current->lines[table];
        for (Row& line : lines) {
            if (line.isNew())
                continue;
            const auto was = std::ranges::find(stored, line.id(), &Row::id);
            if (was == stored.end())
                throwGone(line);
            takeStoredWhereUnchanged(line, *was);
        }
        // Lines stored since it was read stay as they are, and count as lines of it.
        for (const Row& line : stored) {
            const auto known = [&](const auto& rows) {
                return std::ranges::find(rows, line.id(), &Row::id) != std::ranges::end(rows);
            };
            // A line that the user removed is missing from `lines` too, and without the second
            // test it would come back as if another user had added it.
            if (!known(lines) && !known(lines.removed()))
                lines.add(line);
        }
        const Detail* detail = table < details.size() ? &details[table] : nullptr;
        if (!detail || !detail->counter)
            continue;
        // New lines take numbers beyond those that another workstation gave meanwhile.
        const Column& pkno = *detail->view.table().column(u"pkno");
        // Holds the numbers of all stored lines, also of those removed in this edit.
        std::set<Decimal> taken;
        for (const Row& line : stored)
            taken.insert(line.value(pkno).toNumber());
        Decimal& counter = header[*detail->counter];
        counter = std::max(counter, current->header[*detail->counter]);
        for (Row& line : lines) {
            if (line.isNew() && taken.contains(line.value(pkno).toNumber()))
                line.set(pkno, counter += 1);
        }
    }
}

// Stricter than `takeStoredWhereUnchanged`: a line that was added, deleted or changed in the
// stored lists since the reading throws, even if the edit did not touch it.
void expectLinesAsRead(const Document& edited, const std::optional<Document>& current)
{
    if (edited.header.isNew())
        return;
    if (!current)
        throwGone(edited.header);
    for (std::size_t table = 0; table < edited.lines.size() && table < current->lines.size(); ++table) {
        const Rows& lines = edited.lines[table];
        std::vector<const Row*> read;
        for (const Row& line : lines) {
            if (!line.isNew())
                read.push_back(&line);
        }
        // Removed lines were read too, so they must still be stored unchanged.
        for (const Row& line : lines.removed())
            read.push_back(&line);
        const Rows& stored = current->lines[table];
        // With equal counts, finding each line read among the stored ones also shows that no line
        // was added.
        bool same = std::ssize(read) == std::ssize(stored);
        for (const Row* line : read) {
            const auto now = std::ranges::find(stored, line->id(), &Row::id);
            same = same && now != stored.end() && std::ranges::all_of(now->columns(), [&](const ColumnRef column) {
                       // Compares the value first read, not the edited one, so the user's own
                       // changes do not count as a conflict. Columns of other tables, and those
                       // that the line does not hold, are left out.
                       return column->table() != now->shape()->table() || !line->has(*column) ||
                              line->original(*column) == now->value(*column);
                   });
        }
        if (!same) {
            const Table& changed = *stored.shape()->table();
            throw ConflictError(QString("資料表 %1 的資料已被其他使用者修改").arg(changed.name()), &changed);
        }
    }
}

namespace {

// A list not yet read looks empty, and `erase`, which removes only the lines it holds, would leave
// the stored ones behind.
void expectWhole(const Document& document)
{
    if (!document.unread.empty())
        throw std::logic_error("the lines of " + document.unread.front()->name().toStdString() + " were not read");
}

} // namespace

void write(Transaction& tx, Document& document, OnConflict mode)
{
    expectWhole(document);
    tx.save(document.header, mode);
    for (Rows& lines : document.lines)
        tx.save(lines, mode);
}

void erase(Transaction& tx, const Document& document)
{
    expectWhole(document);
    tx.remove(document.header);
    for (const Rows& lines : document.lines) {
        for (const Row& line : lines) {
            // A new line has no stored row to remove.
            if (!line.isNew())
                tx.remove(line);
        }
    }
}

const Column* lineNumberColumn(const Rows& lines)
{
    return numberColumnOf(*lines.shape());
}

// Numbers already there are kept and each gap counts on from the line before: 5, empty, empty, 9,
// empty becomes 5, 6, 7, 9, 10.
void fillLineNumbers(Rows& lines)
{
    const Column* column = lineNumberColumn(lines);
    if (!column)
        return;
    int previous = 0;
    for (Row& line : lines) {
        if (line.value(*column).isEmpty())
            line.set(*column, previous + 1);
        previous = line.value(*column).toNumber().toInt();
    }
}

// Overwrites the numbers there are: 5, empty, 9 becomes 1, 2, 3.
void renumberLines(Rows& lines)
{
    const Column* column = lineNumberColumn(lines);
    if (!column)
        return;
    int number = 0;
    for (Row& line : lines)
        line.set(*column, ++number);
}

// A stored line never counts as blank, even with all its columns emptied. The two numbers are
// ignored because the program fills them in itself, so they do not show that the user entered
// something.
bool isBlankLine(const Row& line)
{
    return line.isNew() && std::ranges::all_of(line.columns(), [&](const ColumnRef& column) {
               return line.value(*column).isEmpty() || column->name() == "line_no" || column->name() == "pkno";
           });
}

} // namespace kesta
