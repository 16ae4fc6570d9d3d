/*
 * Words in PostgreSQL's SQL what the engine asks of a server: pieces of expressions, the
 * statements that create tables, indexes and triggers, and queries on the system catalog. Nothing
 * here talks to the server; the methods return text, or text with the values to bind to it. Some
 * of the expressions call functions in the schema kesta, so those listed by ownFunctions() must
 * exist before such a statement runs; missingFunctions() and findFunction() ask the server about
 * them. Lists travel as one array text built by packed(), so a statement's text does not change
 * with the number of values.
 */
#include "platform/db/postgres/postgres_dialect.h"

#include "platform/db/engine/connection.h"

#include <QRegularExpression>

namespace kesta {

namespace {

// A piece for after FROM that ends inside a join condition, so a caller can append further joins;
// they rely on the alias t. The kind 'r' is an ordinary table, which leaves out views, sequences
// and indexes.
constexpr auto tablesOfSchema = "pg_class t JOIN pg_namespace s ON s.oid = t.relnamespace AND s.nspname = $1 "
                                "AND t.relkind = 'r'";
/// The tables of the schemas given in an array, each with its schema's place among them, counted from 0.
constexpr auto tablesOfSchemas =
    "unnest($1::text[]) WITH ORDINALITY AS listed(name, place) JOIN pg_namespace s ON "
    "s.nspname = listed.name JOIN pg_class t ON t.relnamespace = s.oid AND t.relkind = 'r'";
/// The same, each table with its size as `t.size`.
constexpr auto sizedTablesOfSchemas =
    "unnest($1::text[]) WITH ORDINALITY AS listed(name, place) JOIN pg_namespace s ON s.nspname = listed.name "
    "JOIN LATERAL (SELECT t.oid, t.relname, pg_table_size(t.oid) AS size FROM pg_class t WHERE t.relnamespace = s.oid "
    "AND t.relkind = 'r') t ON true";

} // namespace

QString serverText(const Value& value)
{
    // PostgreSQL sorts -infinity before every real day, so an empty date comes first in an
    // ascending order and is smaller than any day it is compared with.
    if (value.is<Date>() && value.isEmpty())
        return "-infinity";
    return value.toString();
}

QString PostgresDialect::schemaOf(const QString& container) const
{
    // The unnamed container shares the schema kesta with the server functions.
    return container.isEmpty() ? "kesta" : container;
}

// The order is kept, because storedColumnsOf() and storedIndexesOf() name a container by its place
// in this list. The containers "" and "a" become {"kesta","a"}.
QString PostgresDialect::schemasOf(const QStringList& containers) const
{
    std::vector<Value> schemas;
    schemas.reserve(containers.size());
    for (const QString& container : containers)
        schemas.emplace_back(schemaOf(container));
    return packed(schemas);
}

QString PostgresDialect::castFor(const Value& value) const
{
    // A text goes without a cast, which leaves the server to take the parameter's type from its
    // surroundings.
    if (value.is<QString>())
        return {};
    if (!value.is<Decimal>())
        return value.is<Date>() ? "::date" : "::boolean";
    // An index over integers does not serve a comparison with a numeric.
    const Decimal number = value.as<Decimal>();
    // A number that survives the trip through an integer is whole: 7 gives ::bigint, while 7.5
    // comes back changed and gives ::numeric.
    return number == Decimal(number.toInt64()) ? "::bigint" : "::numeric";
}

// In a UTF8 database the byte and character lengths agree only for pure ASCII, which is taken as
// its own key and spares the call: "AB" has 2 and 2, "é" has 2 and 1. The expression is pasted in
// four times. An index over this key serves a query only while both write the same expression, so
// a change here calls for the indexes to be rebuilt.
QString PostgresDialect::sortKeyOf(const QString& expression) const
{
    return QString("(CASE WHEN octet_length(%1) = length(%1) THEN %1::text ELSE kesta.sort_key(%1) END)")
        .arg(expression);
}

QString PostgresDialect::monthOf(const QString& expression) const
{
    // The month of -infinity is NULL in PostgreSQL, so the empty date, like a NULL, gives month 0.
    return QString("coalesce(extract(month FROM %1), 0)").arg(expression);
}

QString PostgresDialect::positionOf(const QString& text, const QString& part) const
{
    // strpos counts characters from 1 and gives 0 where the part is not found: 'st' in 'kesta' is
    // at 3.
    return QString("strpos(%1, %2)").arg(text, part);
}

QString PostgresDialect::patternOf(const QString& pattern) const
{
    return pattern;
}

QString PostgresDialect::isLike(const QString& text, const QString& pattern) const
{
    // PostgreSQL takes a backslash as the escape character unless told otherwise. The empty ESCAPE
    // turns that off, so a backslash in the pattern matches itself; this is why patternOf() can
    // pass the pattern on unchanged.
    return text + " LIKE " + pattern + " ESCAPE ''";
}

QString PostgresDialect::leadingNumberOf(const QString& text) const
{
    // substring returns what the first capturing group matched, so the inner group must stay
    // non-capturing. ' -12.5kg' gives -12.5 and '.5x' gives 0.5; 'abc' matches nothing, which is
    // NULL and becomes 0. Only spaces are skipped before the number, not tabs.
    return QString(R"(coalesce(substring(%1 FROM '^ *([-+]?(?:[0-9]+[.]?[0-9]*|[.][0-9]+))')::numeric, 0))").arg(text);
}

QString PostgresDialect::cutToWidthOf(const QString& expression, int width) const
{
    return QString("kesta.cut_to_width(%1, %2)").arg(expression).arg(width);
}

QString PostgresDialect::exactSumOf(const QString& expression) const
{
    // PostgreSQL adds numeric and integer values exactly, so no cast is needed. Over no rows the
    // sum is NULL, not 0.
    return QString("sum(%1)").arg(expression);
}

// Builds a PostgreSQL array literal. The quotes around each element matter: without them a comma
// would split it, an empty text would be an error and the word NULL would be read as a null. The
// texts a"b and "" give {"a\"b",""}, and no values give {}.
QString PostgresDialect::packed(const std::vector<Value>& values) const
{
    // Each element quoted, with its backslashes and quotes escaped, into one text built in place.
    constexpr qsizetype usualLength = 12;
    QString array;
    // Only an estimate that saves regrowing: ten values reserve 2 + 10 * 12 = 122 characters, and
    // longer ones still fit by growing.
    array.reserve(2 + qsizetype(values.size()) * usualLength);
    array += u'{';
    for (const Value& value : values) {
        // Before the first element the text holds just the brace, so a longer one needs a comma.
        if (array.size() > 1)
            array += u',';
        array += u'"';
        const QString text = serverText(value);
        if (text.contains(u'\\') || text.contains(u'"')) {
            for (const QChar character : text) {
                if (character == u'\\' || character == u'"')
                    array += u'\\';
                array += character;
            }
        } else {
            array += text;
        }
        array += u'"';
    }
    array += u'}';
    return array;
}

// One array parameter stands for the whole list, so lists of any length share one statement text
// and one prepared statement. An empty array matches no row. Numbers are compared as numeric,
// whatever the column's declared type.
QString PostgresDialect::isAmong(const QString& placeholder, const Column& column) const
{
    const QString type = column.isText() ? "text" : column.isNumber() ? "numeric" : declaredTypeOf(column);
    return QString(" = ANY(%1::%2[])").arg(placeholder, type);
}

// LATERAL lets the condition refer to the row being joined, and LEFT with ON TRUE keeps that row,
// with nulls, where nothing matches. The row id ends the order, so among rows with equal keys the
// one with the lowest id is taken each time. The subquery goes by the table's own name, so the
// caller can write its columns as if the table were joined directly.
QString PostgresDialect::joinFirstMatch(const Table& table, const QString& on, const QString& keys,
                                        const QString& columns) const
{
    // Only the columns named: the server would otherwise form the whole of a wide row for each row joined.
    return QString(" LEFT JOIN LATERAL (SELECT %1 FROM %2 WHERE %3 ORDER BY %6%4.%5 LIMIT 1) AS %4 ON TRUE")
        .arg(columns, nameOf(table), on, quotedName(table.name()), rowId(), keys.isEmpty() ? keys : keys + ", ");
}

// The table's statement comes first and its indexes follow, so the list has to be run in order.
QStringList PostgresDialect::definitionOf(const Table& table) const
{
    QStringList columns;
    for (const ColumnRef column : table.columns())
        columns << definitionOf(*column);
    // With GENERATED ALWAYS the server refuses an ordinary insert that gives a row id of its own.
    columns << rowId() + " BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    for (const KeptCopy& copy : table.keptCopies())
        columns << quotedName(copy.column()) + " TEXT COLLATE \"C\" NOT NULL DEFAULT ''";
    QStringList statements{QString("CREATE TABLE %1 (%2)").arg(nameOf(table), columns.join(", "))};
    for (const Index& index : table.indexes()) {
        // A text is indexed by its sort key, an expression. Only an index that also carries the text itself can
        // count the rows before a key (as a list does to find its place) without visiting the table.
        QStringList carried;
        for (const SortKey& key : index.keys) {
            if (key.column->isText())
                carried << quotedName(key.column->name());
        }
        // A column that appears in two keys is carried once.
        carried.removeDuplicates();
        // A unique index must not hold the row id, since with it no two entries would be equal and
        // duplicates would pass. The others end with it, which gives rows under equal keys a fixed
        // order.
        statements << QString("CREATE %1INDEX %2 ON %3 (%4%5)%6")
                          .arg(index.unique ? "UNIQUE " : "", quotedName(storedIndexName(table, index)), nameOf(table),
                               indexKeys(index, false), index.unique ? "" : ", " + rowId(),
                               carried.isEmpty() ? "" : " INCLUDE (" + carried.join(", ") + ")");
    }
    for (const KeptCopy& copy : table.keptCopies()) {
        statements << QString("CREATE INDEX %1 ON %2 (%3, %4)")
                          .arg(quotedName(storedCopyName(table, copy)), nameOf(table), quotedName(copy.column()),
                               rowId());
    }
    return statements;
}

// Keeps the copies current from both sides. A trigger on each keeping table fills the copy when
// its own key is written, and one trigger on the looked-up table rewrites the copies when a code
// or a source value changes there. Each function is added before the trigger that names it, so the
// statements must be run in order.
QStringList PostgresDialect::keepingOf(const Table& looked, const std::vector<Keeping>& copies) const
{
    QStringList statements;
    const auto function = [&](const QString& name, const QString& body) {
        statements << QString(
                          "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n%2\nEND $$")
                          .arg(name, body);
    };
    const auto schemaOfTable = [&](const Table& table) { return quotedName(schemaOf(table.container())) + u'.'; };
    QStringList changed, ofOld, ofNew, named;
    for (const Keeping& kept : copies) {
        const KeptCopy& copy = *kept.copy;
        const QString name = storedCopyName(*kept.table, copy);
        const QString own = schemaOfTable(*kept.table) + quotedName(name + "_own");
        // Run before the row is stored, so the assignment to NEW is saved with it and needs no
        // second update.
        function(own, QString("    NEW.%1 := %2;\n    RETURN NEW;")
                          .arg(quotedName(copy.column()), copiedValue(copy, codeKeyOf(copy, "NEW.", *copy.key))));
        // UPDATE OF limits it to statements that set the key; the looked-up table's trigger sets
        // only the copy and so does not fire this one.
        statements << QString("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE OF %2 ON %3 FOR EACH ROW "
                              "EXECUTE FUNCTION %4()")
                          .arg(quotedName(name), quotedName(copy.key->name()), nameOf(*kept.table), own);

        const QString lookedCode = quotedName(copy.sourceKey->name());
        const auto rowsOf = [&](const QString& row) {
            const QString codeKey = codeKeyOf(copy, row, *copy.sourceKey);
            return QString("UPDATE %1 SET %2 = %3 WHERE %4;")
                .arg(nameOf(*kept.table), quotedName(copy.column()), copiedValue(copy, codeKey),
                     codeMatches(copy, {}, codeKey));
        };
        changed << lookedCode << quotedName(copy.source->name());
        // When a code changes from A1 to B2, the rows under A1 are rewritten by way of OLD and
        // those under B2 by way of NEW. IS DISTINCT FROM also notices a change to or from NULL,
        // where a plain comparison would yield NULL.
        ofOld << QString("    IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND OLD.%1 IS DISTINCT FROM NEW.%1) THEN\n"
                         "        %2\n    END IF;")
                     .arg(lookedCode, rowsOf("OLD."));
        ofNew << "        " + rowsOf("NEW.");
        named << QString("EXISTS (SELECT 1 FROM %1 WHERE %2)")
                     .arg(nameOf(*kept.table), codeMatches(copy, {}, codeKeyOf(copy, "NEW.", *copy.sourceKey)));
    }
    // Two copies can go through the same code column, and PostgreSQL refuses a column named twice
    // in UPDATE OF.
    changed.removeDuplicates();
    const QString name = storedKeepingName(looked);
    // Must return before the function is written: with no copies its condition would be an empty
    // pair of brackets.
    if (copies.empty())
        return {QString("DROP TRIGGER IF EXISTS %1 ON %2").arg(quotedName(name), nameOf(looked))};
    const QString keeps = schemaOfTable(looked) + quotedName(name);
    // A member added under a code that no row names yet, as an import adds them, asks one question, not a statement
    // for each table.
    function(keeps, ofOld.join(u'\n') + "\n    IF TG_OP = 'INSERT' AND NOT (" + named.join(" OR ") +
                        ") THEN\n        RETURN NULL;\n    END IF;\n    IF TG_OP <> 'DELETE' THEN\n" +
                        ofNew.join(u'\n') + "\n    END IF;\n    RETURN NULL;");
    // Fires after the change, so that its updates see the looked-up table as it now is. The server
    // ignores what such a row trigger returns, hence the RETURN NULL in the function.
    statements << QString("CREATE OR REPLACE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3 FOR EACH ROW "
                          "EXECUTE FUNCTION %4()")
                      .arg(quotedName(name), changed.join(", "), nameOf(looked), keeps);
    return statements;
}

std::optional<Sql> PostgresDialect::storedTriggers(const QString& container) const
{
    // Internal triggers are those the server makes itself, for foreign keys for example.
    return Sql{QString("SELECT t.relname, g.tgname FROM %1 JOIN pg_trigger g ON g.tgrelid = t.oid "
                       "WHERE NOT g.tgisinternal")
                   .arg(tablesOfSchema),
               {schemaOf(container)}};
}

Sql PostgresDialect::anyTable(const QString& container) const
{
    // A schema that does not exist gives no row, just as an empty one does.
    return {QString("SELECT 1 FROM %1 LIMIT 1").arg(tablesOfSchema), {schemaOf(container)}};
}

Sql PostgresDialect::storedColumns(const QString& container) const
{
    // Numbers up to 0 are the server's system columns, and a dropped column stays in the catalog
    // with a mark. The order keeps each table's columns together and as they were declared;
    // format_type writes a type with its length or precision.
    return {QString("SELECT t.relname, c.attname, format_type(c.atttypid, c.atttypmod) FROM %1 "
                    "JOIN pg_attribute c ON c.attrelid = t.oid WHERE c.attnum > 0 AND NOT c.attisdropped "
                    "ORDER BY t.oid, c.attnum")
                .arg(tablesOfSchema),
            {schemaOf(container)}};
}

Sql PostgresDialect::storedIndexes(const QString& container) const
{
    // The primary key's index comes from the row id's own clause in the table, not from a
    // statement for an index, so it is left out.
    return {QString("SELECT t.relname, n.relname, i.indisunique FROM %1 JOIN pg_index i ON i.indrelid = t.oid "
                    "JOIN pg_class n ON n.oid = i.indexrelid WHERE NOT i.indisprimary")
                .arg(tablesOfSchema),
            {schemaOf(container)}};
}

// WITH ORDINALITY counts from 1, so one is taken off to give the container's index in the list. A
// container without tables gives no rows, so the places in the answer can have gaps. The size,
// where asked for, is the last field and leaves out the indexes.
std::optional<Sql> PostgresDialect::storedColumnsOf(const QStringList& containers, bool sized) const
{
    // A table's size is worked out once for the table, not for each of its columns.
    return Sql{QString("SELECT listed.place - 1, t.relname, c.attname, format_type(c.atttypid, c.atttypmod)%1 FROM %2 "
                       "JOIN pg_attribute c ON c.attrelid = t.oid WHERE c.attnum > 0 AND NOT c.attisdropped "
                       "ORDER BY listed.place, t.oid, c.attnum")
                   .arg(sized ? ", t.size" : "", sized ? sizedTablesOfSchemas : tablesOfSchemas),
               {schemasOf(containers)}};
}

std::optional<Sql> PostgresDialect::storedIndexesOf(const QStringList& containers) const
{
    // No order is asked for, so the place in each row is what tells whose index it is.
    return Sql{QString("SELECT listed.place - 1, t.relname, n.relname, i.indisunique FROM %1 JOIN pg_index i ON "
                       "i.indrelid = t.oid JOIN pg_class n ON n.oid = i.indexrelid WHERE NOT i.indisprimary")
                   .arg(tablesOfSchemas),
               {schemasOf(containers)}};
}

namespace {

// The server's twin of storedSortKey. Its table has the two bytes of each unit's key character, or zeros where that
// is 65536 above the unit. A character beyond 65535 counts as its two surrogates.
QString sortKeyFunction()
{
    QByteArray table;
    // The counter is an int because a char16_t would wrap from 65535 to 0 and the loop would not
    // end.
    for (int unit = 0; unit <= std::numeric_limits<char16_t>::max(); ++unit) {
        const char32_t key = keyCharacter(char16_t(unit));
        const QChar entry(QChar::requiresSurrogates(key) ? u'\0' : char16_t(key));
        // The high byte goes first, as the function reads it back: 65536 entries of two bytes make
        // 131072 bytes.
        table.append(char(entry.row())).append(char(entry.cell()));
    }
    // IMMUTABLE is what lets an index use the function, so its result for a text must not change
    // while indexes hold it. For 'A', point 65, it reads the two bytes from position 131. A
    // character such as 128512 becomes two: 65536 + 55357 and 65536 + 56832, moved up because a
    // bare surrogate is not a character that chr accepts.
    return QString(R"(CREATE FUNCTION kesta.sort_key(source text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE COST 5 AS $$
DECLARE
    result text := '';
    letter text;
    point integer;
    entry bytea;
BEGIN
    FOREACH letter IN ARRAY string_to_array(source, NULL) LOOP
        point := ascii(letter);
        IF point > 65535 THEN
            result := result || chr(65536 + 55232 + (point >> 10)) || chr(65536 + 56320 + (point & 1023));
        ELSE
            entry := substr(decode('%1', 'base64'), 2 * point + 1, 2);
            result := result || chr(coalesce(nullif(get_byte(entry, 0) * 256 + get_byte(entry, 1), 0), 65536 + point));
        END IF;
    END LOOP;
    RETURN result;
END $$)")
        .arg(QString::fromLatin1(table.toBase64()));
}

// The server's twin of a text column's cut: every character outside ASCII is two bytes wide, one beyond 65535 too.
// The width is a bigint, which every integer that a statement writes or binds becomes without a cast.
QString cutToWidthFunction()
{
    // A text of at most half the width in characters fits even if each is two wide, so the loop is
    // skipped. For width 5, 'ab中中' uses 1, 2, 4 and then 6, so three characters are kept. Trailing
    // spaces go in either case.
    return R"(CREATE FUNCTION kesta.cut_to_width(source text, width bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE COST 5 AS $$
DECLARE
    used integer := 0;
    kept integer := 0;
    letter text;
BEGIN
    IF length(source) * 2 > width THEN
        FOREACH letter IN ARRAY string_to_array(source, NULL) LOOP
            used := used + CASE WHEN ascii(letter) < 128 THEN 1 ELSE 2 END;
            EXIT WHEN used > width;
            kept := kept + 1;
        END LOOP;
        source := left(source, kept);
    END IF;
    RETURN rtrim(source, ' ');
END $$)";
}

} // namespace

const std::vector<PostgresDialect::ServerFunction>& PostgresDialect::ownFunctions()
{
    // The definitions are held as functions, so the long text of sort_key is built only when it is
    // asked for.
    static const std::vector<ServerFunction> functions{
        {"kesta.sort_key(text)", sortKeyFunction},
        // Older sites made it for an integer width only, which a bound width is not; two would leave a smallint
        // width undecided between them.
        {"kesta.cut_to_width(text, bigint)", cutToWidthFunction, "kesta.cut_to_width(text, integer)"}};
    return functions;
}

// Each row names a missing function by its signature exactly as ownFunctions() spells it, so the
// two can be matched. to_regprocedure gives NULL for an unknown function where a cast would raise
// an error.
std::optional<Sql> PostgresDialect::missingFunctions() const
{
    QStringList names;
    std::vector<Value> signatures;
    for (const ServerFunction& function : ownFunctions()) {
        names << "(?)";
        signatures.emplace_back(QString(function.signature));
    }
    return withPlaceholders(
        {QString("SELECT own.name FROM (VALUES %1) AS own(name) WHERE to_regprocedure(own.name) IS NULL")
             .arg(names.join(", ")),
         signatures});
}

Sql PostgresDialect::findFunction(const ServerFunction& function)
{
    return {QString("SELECT 1 WHERE to_regprocedure('%1') IS NOT NULL").arg(function.signature)};
}

Sql PostgresDialect::withPlaceholders(const Sql& typed) const
{
    // Quoted texts, quoted names and comments are matched whole, so a question mark inside them is
    // not taken for a parameter. A doubled quote, as in 'it''s', reads as two quoted texts side by
    // side, which comes to the same.
    static const QRegularExpression token(R"('[^']*'|"[^"]*"|--[^\n]*|/\*[\s\S]*?\*/|\?)");
    QString text;
    qsizetype copied = 0;
    std::size_t marks = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(typed.text)) {
        // A mark beyond the last value is still counted, so that the check after the loop sees it.
        // With the value 5, "a = ? AND b = '?'" becomes "a = $1::bigint AND b = '?'".
        if (match.capturedView() != u"?" || ++marks > typed.values.size())
            continue;
        text += typed.text.sliced(copied, match.capturedStart() - copied) + placeholder(int(marks)) +
                castFor(typed.values[marks - 1]);
        copied = match.capturedEnd();
    }
    if (marks != typed.values.size())
        throw Error(cause::wrongParameterCount);
    return {text + typed.text.sliced(copied), typed.values};
}

} // namespace kesta
