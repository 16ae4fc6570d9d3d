#include "platform/db/engine/dialect.h"

#include "platform/core/text.h"

#include <QRegularExpression>

namespace kesta {

namespace {

constexpr char16_t firstBeyondAscii = 0x80;

} // namespace

QString quotedName(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString keyColumnOf(const Column& column)
{
    return quotedName(column.name() + keyColumnSuffix.toString());
}

bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < firstBeyondAscii; });
}

char32_t keyCharacter(char16_t unit)
{
    // Big5's codes move down, out of the way of the surrogates, which are no characters.
    constexpr int big5Shift = 0x8000;
    const int rank = sortRank(unit);
    return rank < firstBeyondAscii || QChar::requiresSurrogates(rank) ? rank : rank - big5Shift;
}

QString storedSortKey(const QString& text)
{
    if (isAscii(text))
        return text;
    QString key;
    key.reserve(text.size());
    for (const QChar unit : text)
        key += QStringView(QChar::fromUcs4(keyCharacter(unit.unicode())));
    return key;
}

QString Dialect::nameOf(const Table& table) const
{
    return quotedName(schemaOf(table.container())) + u'.' + quotedName(table.name());
}

QString Dialect::emptyLiteral(const Column& column) const
{
    if (column.isText())
        return "''";
    if (column.isNumber())
        return "0";
    return column.type() == ColumnType::Date ? emptyDate() : "FALSE";
}

QString Dialect::sortKeyOf(const QString& prefix, const Column& column, bool hasKeyColumn) const
{
    const QString text = prefix + quotedName(column.name());
    if (!hasKeyColumn)
        return sortKeyOf(text);
    return "coalesce(" + prefix + keyColumnOf(column) + ", " + text + ")";
}

namespace {

/// Whether the lookup compares codes by their sort keys, as it does where the looked-up table's code is indexed.
bool comparesKeys(const KeptCopy& copy)
{
    return copy.sourceKey->isText() && copy.sourceKey->table()->isIndexed(*copy.sourceKey);
}

} // namespace

QString Dialect::codeKeyOf(const KeptCopy& copy, const QString& prefix, const Column& code) const
{
    if (!comparesKeys(copy))
        return prefix + quotedName(code.name());
    // In the words of the code's index, which then serves: the stored key where the row has one, as the lookup
    // reads it.
    return code.table()->isIndexed(code) ? sortKeyOf(prefix, code, hasKeyColumn(code))
                                         : sortKeyOf(prefix + quotedName(code.name()));
}

QString Dialect::copiedValue(const KeptCopy& copy, const QString& codeKey) const
{
    const QString row = "m.";
    return QString("coalesce((SELECT %1 FROM %2 AS m WHERE %3 = %4 ORDER BY m.%5 LIMIT 1), '')")
        .arg(sortKeyOf(row + quotedName(copy.source->name())), nameOf(*copy.source->table()),
             codeKeyOf(copy, row, *copy.sourceKey), codeKey, rowId());
}

QString Dialect::codeMatches(const KeptCopy& copy, const QString& prefix, const QString& codeKey) const
{
    return codeKeyOf(copy, prefix, *copy.key) + " = " + codeKey;
}

Sql Dialect::refillOf(const Table& table, const KeptCopy& copy) const
{
    const QString value = copiedValue(copy, codeKeyOf(copy, quotedName(table.name()) + u'.', *copy.key));
    const QString column = quotedName(copy.column());
    return {QString("UPDATE %1 SET %2 = %3 WHERE %2 <> %3").arg(nameOf(table), column, value)};
}

QString Dialect::columnDefinition(const Column& column, const QString& textCollation) const
{
    return QString("%1 %2%3 NOT NULL DEFAULT %4")
        .arg(quotedName(column.name()), declaredTypeOf(column), column.isText() ? textCollation : QString(),
             emptyLiteral(column));
}

QString Dialect::indexKeys(const Index& index, bool hasKeyColumns) const
{
    QStringList keys;
    for (const SortKey& key : index.keys) {
        const Column& column = *key.column;
        keys << (column.isText() ? sortKeyOf({}, column, hasKeyColumns) : quotedName(column.name())) +
                    (key.descending ? " DESC" : "");
    }
    return keys.join(", ");
}

QString storedIndexName(const Table& table, const Index& index)
{
    return table.name() + u'_' + index.name;
}

QString storedCopyName(const Table& table, const KeptCopy& copy)
{
    return table.name() + u'_' + copy.column();
}

QString storedKeepingName(const Table& looked)
{
    return looked.name() + "_copies";
}

DeclaredType parseDeclaredType(const QString& declared)
{
    static const QRegularExpression size(R"(\((\d+)(?:, *(\d+))?\))");
    const QRegularExpressionMatch match = size.match(declared);
    const int width = match.captured(1).toInt();
    const auto says = [&](const char* word) { return declared.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (says("char") && width > 0)
        return {ColumnType::Text, width};
    if (says("numeric") || says("decimal") || says("real") || says("double"))
        return {ColumnType::Number, width, width > 0 ? match.captured(2).toInt() : Decimal::places};
    if (says("int"))
        return {ColumnType::Integer};
    if (says("bool"))
        return {ColumnType::Flag};
    return {declared.compare("date", Qt::CaseInsensitive) == 0 ? ColumnType::Date : ColumnType::Memo};
}

QString declaredTypeOf(const Column& column)
{
    switch (column.type()) {
    case ColumnType::Text:
        return column.width() > 0 ? QString("VARCHAR(%1)").arg(column.width()) : "TEXT";
    case ColumnType::Memo:
        return "TEXT";
    case ColumnType::Number:
        return column.width() > 0 ? QString("NUMERIC(%1,%2)").arg(column.width()).arg(column.decimals()) : "NUMERIC";
    case ColumnType::Integer:
        return "INTEGER";
    case ColumnType::Date:
        return "DATE";
    case ColumnType::Flag:
        return "BOOLEAN";
    }
    return {};
}

} // namespace kesta
