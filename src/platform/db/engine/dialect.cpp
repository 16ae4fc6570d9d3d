#include "platform/db/engine/dialect.h"

#include "platform/core/text.h"

#include <QStringBuilder>

namespace kesta {

namespace {

constexpr char16_t firstBeyondAscii = 0x80;

/// The width and the decimals of a declared type, as in "NUMERIC(12, 2)" or "VARCHAR(20)": the first brackets that
/// hold a number, or a number, a comma and a number; zeros without. Read by hand, since each start reads the type of
/// every stored column.
std::pair<int, int> sizeIn(QStringView declared)
{
    for (qsizetype open = declared.indexOf(u'('); open >= 0; open = declared.indexOf(u'(', open + 1)) {
        qsizetype at = open + 1;
        const auto number = [&] {
            const qsizetype first = at;
            while (at < declared.size() && declared[at] >= u'0' && declared[at] <= u'9')
                ++at;
            return declared.sliced(first, at - first);
        };
        const QStringView width = number();
        if (width.isEmpty())
            continue;
        if (at < declared.size() && declared[at] == u')')
            return {width.toInt(), 0};
        if (at >= declared.size() || declared[at] != u',')
            continue;
        ++at;
        while (at < declared.size() && declared[at] == u' ')
            ++at;
        const QStringView decimals = number();
        if (!decimals.isEmpty() && at < declared.size() && declared[at] == u')')
            return {width.toInt(), decimals.toInt()};
    }
    return {0, 0};
}

} // namespace

QString quotedName(QString name)
{
    if (name.contains(u'"'))
        name.replace(u'"', QStringLiteral("\"\""));
    return u'"' % name % u'"';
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
        return QStringLiteral("''");
    if (column.isNumber())
        return QStringLiteral("0");
    return column.type() == ColumnType::Date ? emptyDate() : QStringLiteral("FALSE");
}

QString Dialect::sortKeyOf(const QString& prefix, const Column& column, bool hasKeyColumn) const
{
    const QString text = prefix + quotedName(column.name());
    if (!hasKeyColumn)
        return sortKeyOf(text);
    return "coalesce(" + prefix + keyColumnOf(column) + ", " + text + ")";
}

QString Dialect::columnDefinition(const Column& column, const QString& textCollation) const
{
    // In one piece: the start-up writes this for every column of the catalogue, to compare.
    return quotedName(column.name()) % u' ' % declaredTypeOf(column) % (column.isText() ? textCollation : QString()) %
           u" NOT NULL DEFAULT " % emptyLiteral(column);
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

DeclaredType parseDeclaredType(const QString& declared)
{
    const auto [width, decimals] = sizeIn(declared);
    const auto says = [&](const char* word) { return declared.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (says("char") && width > 0)
        return {ColumnType::Text, width};
    if (says("numeric") || says("decimal") || says("real") || says("double"))
        return {ColumnType::Number, width, width > 0 ? decimals : Decimal::places};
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
        return column.width() > 0 ? QStringLiteral("VARCHAR(") + QString::number(column.width()) + u')'
                                  : QStringLiteral("TEXT");
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::Number:
        return column.width() > 0 ? QStringLiteral("NUMERIC(") + QString::number(column.width()) + u',' +
                                        QString::number(column.decimals()) + u')'
                                  : QStringLiteral("NUMERIC");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::Flag:
        return QStringLiteral("BOOLEAN");
    }
    return {};
}

} // namespace kesta
