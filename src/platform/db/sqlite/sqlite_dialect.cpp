/*
 * Builds the SQL text that SQLite is given: expressions, table and index definitions, queries of
 * the stored structure, and the triggers that keep copied values in step. It runs none of it
 * itself. The two callbacks taken at construction say what is stored and what is linked, and so
 * decide whether hidden key columns and kept copies are used. `definitionOf` creates those hidden
 * columns, and `hasKeyColumn` and `keepsCopy` later ask whether a stored table has them. Answers
 * about key columns are shared between threads behind a mutex until `forgetStructure` drops them.
 */
#include "platform/db/sqlite/sqlite_dialect.h"

#include <algorithm>
#include <bit>

namespace kesta {

namespace {

// Expects the schema table under the alias `t`. The name test leaves out SQLite's own tables, such
// as the `sqlite_sequence` that AUTOINCREMENT brings with it.
constexpr auto isOurTable = "t.type = 'table' AND substr(t.name, 1, 7) <> 'sqlite_'";

/// The same stored table, whichever declaration of it names it.
bool sameTable(const Table& one, const Table& other)
{
    return &one == &other || (one.container() == other.container() && one.name() == other.name());
}

bool needsKeyColumn(const Column& column)
{
    // A column that belongs to no table yields false here, which is what lets `hasKeyColumn`
    // dereference the table afterwards.
    return column.isText() && column.table() && column.table()->isIndexed(column);
}

} // namespace

SqliteDialect::SqliteDialect(std::function<bool(const Table&, const QString&)> isStored,
                             std::function<bool(const QString&)> isLinked)
    : isStored_(std::move(isStored)), isLinked_(std::move(isLinked))
{
}

QString SqliteDialect::schemaOf(const QString& container) const
{
    return container.isEmpty() ? "main" : container;
}

QString SqliteDialect::sortKeyOf(const QString& expression) const
{
    // Where `sort_key` gives null, the expression itself becomes the key. The function is not one
    // of SQLite's own, so the connection must have registered it.
    return QString("coalesce(sort_key(%1), %1)").arg(expression);
}

bool SqliteDialect::hasKeyColumn(const Column& column) const
{
    if (!needsKeyColumn(column))
        return false;
    const Table& table = *column.table();
    // The lock stays held while `isStored_` runs, so that callback must not come back into
    // `hasKeyColumn` or `forgetStructure`: the mutex is not recursive.
    const std::scoped_lock held(keyColumnsHeld_);
    // Entries of columns that are gone are not removed one by one, so the whole map is dropped
    // when a new column arrives at 4097 entries. A column already in it does not trigger that.
    if (keyColumns_.size() > 4096 && !keyColumns_.contains(&column))
        keyColumns_.clear();
    KnownKeyColumn& known = keyColumns_[&column];
    // A new entry has a null table and so fails the first test, which makes it ask. If `isStored_`
    // throws, the entry stays as it was and the next call asks again.
    if (known.table != &table || known.column != column.name() || known.tableName != table.name())
        known = {&table, table.name(), column.name(), isStored_(table, column.name() + keyColumnSuffix.toString())};
    return known.stored;
}

bool SqliteDialect::storesKeptCopy(const Table& table, const KeptCopy& copy) const
{
    // Looks only for the hidden column on this table's side; `keepsCopy` adds the looked-up
    // table's columns.
    return !isLinked_(table.container()) && !isLinked_(copy.source->table()->container()) &&
           isStored_(table, copy.column());
}

bool SqliteDialect::keepsCopy(const Table& table, const KeptCopy& copy) const
{
    const Table& looked = *copy.source->table();
    return isStored_(looked, copy.sourceKey->name()) && storesKeptCopy(table, copy) &&
           isStored_(looked, copy.source->name());
}

QString SqliteDialect::copyOfWrittenCode(const Table& table, const KeptCopy& copy, const QString& code) const
{
    // An empty result means that the written statement cannot supply the copy. `keeping` relies on
    // this when it decides which triggers it can do without.
    if (sameTable(table, *copy.source->table()) || !keepsCopy(table, copy))
        return {};
    return copiedValueOf(copy, code);
}

QStringList SqliteDialect::keepingOf(const Table& looked, const std::vector<Keeping>& copies) const
{
    return keeping(looked, copies, nullptr);
}

QStringList SqliteDialect::keepingOn(const Table& written, Writes writes, const Table& looked,
                                     const std::vector<Keeping>& copies) const
{
    return keeping(looked, copies, &written, writes);
}

// With no `written` table, every trigger is dropped and made anew; with one, only those that fire
// on such writes to that table are made, and only where absent.
QStringList SqliteDialect::keeping(const Table& looked, const std::vector<Keeping>& copies, const Table* written,
                                   Writes writes) const
{
    // A trigger that lives in one file cannot name another, so these live in the connection's temporary schema, made
    // anew each time. A statement of a trigger names the table that it changes without its file.
    QStringList statements;
    const auto trigger = [&](const QString& name, const QString& event, const Table& on, const QStringList& body) {
        if (written) {
            // Only INSERT is told apart, since update events carry a column list. `Updated` and
            // `Changed` therefore both bring the DELETE trigger as well as the UPDATE ones.
            const bool adding = writes == Writes::Inserted || writes == Writes::Added;
            if (sameTable(on, *written) && (event == "INSERT") == adding)
                statements << QString("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN %4; END")
                                  .arg(quotedName(name), event, nameOf(on), body.join("; "));
            return;
        }
        // Dropped first because the copies may differ from those that an earlier trigger was made
        // for, and IF NOT EXISTS would leave the old body in place.
        statements << "DROP TRIGGER IF EXISTS temp." + quotedName(name)
                   << QString("CREATE TEMP TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                          .arg(quotedName(name), event, nameOf(on), body.join("; "));
    };
    const auto update = [&](const Keeping& kept, const QString& codeKey, const QString& where) {
        return QString("UPDATE %1 SET %2 = %3 WHERE %4")
            .arg(quotedName(kept.table->name()), quotedName(kept.copy->column()), copiedValue(*kept.copy, codeKey),
                 where);
    };
    QStringList codes, changed, added, removed, recoded;
    for (const Keeping& kept : copies) {
        const QString name = storedCopyName(*kept.table, *kept.copy);
        // A code's stored key counts as the code itself: the lookup compares those.
        const auto withKey = [&](const Column& column) {
            return hasKeyColumn(column) ? quotedName(column.name()) + ", " + keyColumnOf(column)
                                        : quotedName(column.name());
        };
        const QString code = withKey(*kept.copy->key);
        const QStringList ownRow{update(kept, codeKeyOf(*kept.copy, "NEW.", *kept.copy->key), "rowid = NEW.rowid")};
        // The code passed here is only a probe: what counts is whether any text comes back. If so,
        // `Inserted` needs no "_added" trigger and `Updated` no "_moved" one, while `Added` and
        // `Changed` still get theirs.
        const bool keptByOurWrites = !copyOfWrittenCode(*kept.table, *kept.copy, "''").isEmpty();
        if (!written || writes != Writes::Inserted || !keptByOurWrites)
            trigger(name + "_added", "INSERT", *kept.table, ownRow);
        if (!written || writes != Writes::Updated || !keptByOurWrites)
            trigger(name + "_moved", "UPDATE OF " + code, *kept.table, ownRow);

        const QString lookedCode = quotedName(kept.copy->sourceKey->name());
        // Refreshes each row whose code matches the looked-up row's, taken from its new or old
        // state as `row` says.
        const auto rowsOf = [&](const QString& row) {
            const QString codeKey = codeKeyOf(*kept.copy, row, *kept.copy->sourceKey);
            return update(kept, codeKey, codeMatches(*kept.copy, {}, codeKey));
        };
        codes << withKey(*kept.copy->sourceKey);
        changed << withKey(*kept.copy->sourceKey) << quotedName(kept.copy->source->name());
        added << rowsOf("NEW.");
        removed << rowsOf("OLD.");
        // When a code changes from A1 to B2, the "_changed" trigger refreshes the rows that hold
        // B2, and this one those that still hold A1. IS NOT also notices a change to or from null,
        // which <> would miss.
        recoded << rowsOf("OLD.") + QString(" AND OLD.%1 IS NOT NEW.%1").arg(lookedCode);
    }
    // Several copies may look up the same table by the same code, and each has added that code to
    // the lists.
    codes.removeDuplicates();
    changed.removeDuplicates();
    const QString name = storedKeepingName(looked);
    if (copies.empty() && written)
        return statements;
    // With no copies left, the triggers of earlier ones must still go. Going on would build
    // triggers with empty bodies and column lists, which SQLite refuses. The suffixes must match
    // those used below.
    if (copies.empty()) {
        for (const char* event : {"_added", "_removed", "_changed", "_recoded"})
            statements << "DROP TRIGGER IF EXISTS temp." + quotedName(name + event);
        return statements;
    }
    trigger(name + "_added", "INSERT", looked, added);
    trigger(name + "_removed", "DELETE", looked, removed);
    trigger(name + "_changed", "UPDATE OF " + changed.join(", "), looked, added);
    trigger(name + "_recoded", "UPDATE OF " + codes.join(", "), looked, recoded);
    return statements;
}

QString SqliteDialect::monthOf(const QString& expression) const
{
    // Takes the sixth and seventh characters, so 2024-03-15 gives 3. A text too short for that
    // gives 0, and null stays null.
    return QString("CAST(substr(%1, 6, 2) AS INTEGER)").arg(expression);
}

QString SqliteDialect::positionOf(const QString& text, const QString& part) const
{
    // Positions count from 1, and 0 means that the part does not occur.
    return QString("instr(%1, %2)").arg(text, part);
}

QString SqliteDialect::patternOf(const QString& pattern) const
{
    // Turns LIKE's wildcards into GLOB's and puts GLOB's own special characters in brackets, so
    // that they match themselves: a%_* becomes a*?[*].
    QString glob;
    for (const QChar letter : pattern) {
        if (QStringView(u"*?[").contains(letter))
            glob += QString("[%1]").arg(letter);
        else
            glob += letter == u'%' ? u'*' : letter == u'_' ? u'?' : letter;
    }
    return glob;
}

QString SqliteDialect::isLike(const QString& text, const QString& pattern) const
{
    // The pattern must have been through `patternOf`, or its % and _ match only themselves. GLOB
    // tells upper from lower case, which SQLite's LIKE by default does not for ASCII letters.
    return text + " GLOB " + pattern;
}

QString SqliteDialect::leadingNumberOf(const QString& text) const
{
    // A longer run of digits than a Decimal holds must not fail the whole query.
    constexpr int mostDigits = 26;
    // Leading spaces are removed before the cut, so they use up none of the 26 characters; a sign
    // or a decimal point does.
    return QString("exact_round(substr(ltrim(%1), 1, %2), %3)").arg(text).arg(mostDigits).arg(Decimal::places);
}

QString SqliteDialect::cutToWidthOf(const QString& expression, int width) const
{
    return QString("cut_to_width(%1, %2)").arg(expression).arg(width);
}

QString SqliteDialect::exactSumOf(const QString& expression) const
{
    return QString("exact_sum(%1)").arg(expression);
}

QString SqliteDialect::packed(const std::vector<Value>& values) const
{
    // A JSON array of texts, written directly: Qt's JSON classes cost many times as much for a list of codes.
    // A code or a figure seldom holds a character that JSON escapes, and then goes in whole.
    const auto escaped = [](QChar c) { return c == u'"' || c == u'\\' || c.unicode() < 0x20; };
    QString list;
    list.reserve(2 + qsizetype(values.size()) * 12);
    list += u'[';
    for (const Value& value : values) {
        // Anything beyond the opening bracket means that a value came before, so the comma goes in
        // front of each value but the first.
        if (list.size() > 1)
            list += u',';
        list += u'"';
        const QString text = value.is<bool>() ? value.toNumber().toString() : value.toString();
        if (std::ranges::none_of(text, escaped)) {
            list += text;
        } else {
            for (const QChar c : text) {
                if (c == u'"' || c == u'\\')
                    list += u'\\';
                if (c.unicode() < 0x20)
                    list += QString("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                else
                    list += c;
            }
        }
        list += u'"';
    }
    return list + u']';
}

QString SqliteDialect::isAmong(const QString& placeholder, const Column& column) const
{
    const bool storedAsText = column.isText() || column.type() == ColumnType::Date;
    // `packed` writes figures as texts too, so for a number column each item goes through
    // `exact_round` before it is compared.
    const QString item = storedAsText ? "value" : QString("exact_round(value, %1)").arg(Decimal::places);
    return QString(" IN (SELECT %1 FROM json_each(%2))").arg(item, placeholder);
}

std::size_t SqliteDialect::placesAmong(std::size_t values, const Column& column) const
{
    // A table-valued function belongs to the main file, whose lock each statement that reads one then takes and lets
    // go, beside those of the files it reads. A short list of texts is bound instead, its length rounded up to a power
    // of two so that a few statements serve every length.
    constexpr std::size_t mostPlaces = 512;
    const bool storedAsText = column.isText() || column.type() == ColumnType::Date;
    // Five values get 8 places, 512 get 512, and 513 get 0, as does an empty list. The spare
    // places must be bound as well, since a statement runs only with as many values as it has
    // parameters.
    return storedAsText && values > 0 && values <= mostPlaces ? std::bit_ceil(values) : 0;
}

// The subquery picks one row id, so a row gains at most one match and is kept when there is none.
// Sorting by the row id last settles ties between equal keys in favour of the lowest.
QString SqliteDialect::joinFirstMatch(const Table& table, const QString& on, const QString& keys,
                                      const QString& /*columns*/) const
{
    // The row id is the subquery's first column.
    return QString(" LEFT JOIN %1 ON %2.rowid = (SELECT %2.rowid FROM %1 WHERE %3 ORDER BY %4 LIMIT 1)")
        .arg(nameOf(table), quotedName(table.name()), on, keys.isEmpty() ? QStringLiteral("1") : keys + ", 1");
}

QStringList SqliteDialect::definitionOf(const Table& table) const
{
    QStringList columns;
    // An INTEGER PRIMARY KEY is the row id itself under another name, so the `rowid` used in joins
    // and triggers means this column. AUTOINCREMENT keeps the ids of deleted rows from being given
    // out again.
    QStringList hidden{rowIdColumn.toString() + " INTEGER PRIMARY KEY AUTOINCREMENT"};
    for (const ColumnRef column : table.columns()) {
        columns << definitionOf(*column);
        if (needsKeyColumn(*column))
            hidden << keyColumnOf(*column) + " TEXT";
    }
    for (const KeptCopy& copy : table.keptCopies())
        hidden << quotedName(copy.column()) + " TEXT NOT NULL DEFAULT ''";
    QStringList statements{QString("CREATE TABLE %1 (\n  %2)").arg(nameOf(table), (columns + hidden).join(",\n  "))};
    for (const Index& index : table.indexes()) {
        // SQLite takes the file's name before the index, not after ON, where the table is sought
        // in that same file.
        statements << QString("CREATE %1INDEX %2.%3 ON %4 (%5)")
                          .arg(index.unique ? "UNIQUE " : "", quotedName(schemaOf(table.container())),
                               quotedName(storedIndexName(table, index)), quotedName(table.name()),
                               indexKeys(index, true));
    }
    for (const KeptCopy& copy : table.keptCopies()) {
        statements << QString("CREATE INDEX %1.%2 ON %3 (%4)")
                          .arg(quotedName(schemaOf(table.container())), quotedName(storedCopyName(table, copy)),
                               quotedName(table.name()), quotedName(copy.column()));
    }
    return statements;
}

Sql SqliteDialect::anyTable(const QString& container) const
{
    return {
        QString("SELECT 1 FROM %1.sqlite_schema t WHERE %2 LIMIT 1").arg(quotedName(schemaOf(container)), isOurTable)};
}

Sql SqliteDialect::storedColumns(const QString& container) const
{
    return {QString("SELECT t.name, c.name, c.type FROM %1.sqlite_schema t, pragma_table_info(t.name, ?1) c "
                    "WHERE %2 ORDER BY t.rowid, c.cid")
                .arg(quotedName(schemaOf(container)), isOurTable),
            {schemaOf(container)}};
}

Sql SqliteDialect::storedIndexes(const QString& container) const
{
    // The filter tests only the table's name, so indexes that SQLite made for itself are listed
    // too.
    return {QString("SELECT t.name, i.name, i.\"unique\" FROM %1.sqlite_schema t, pragma_index_list(t.name, ?1) i "
                    "WHERE %2")
                .arg(quotedName(schemaOf(container)), isOurTable),
            {schemaOf(container)}};
}

std::optional<Sql> SqliteDialect::keptDefinitions(const QString& container) const
{
    // Without the indexes that SQLite makes for itself, which keep no statement.
    return Sql{QString("SELECT sql FROM %1.sqlite_schema WHERE substr(name, 1, 7) <> 'sqlite_' AND sql IS NOT NULL")
                   .arg(quotedName(schemaOf(container)))};
}

QStringList SqliteDialect::keptDefinitionOf(const Table& table) const
{
    // SQLite keeps each statement without the name of the file that it went to.
    const QString file = quotedName(schemaOf(table.container())) + u'.';
    QStringList kept = definitionOf(table);
    for (QString& statement : kept) {
        // Only the first occurrence is cut, which is the one in front of the created table's or
        // index's name; a statement without it stays whole.
        if (const qsizetype at = statement.indexOf(file); at >= 0)
            statement.remove(at, file.size());
    }
    return kept;
}

} // namespace kesta
