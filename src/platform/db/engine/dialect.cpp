/*
 * Builds the pieces of SQL that the engines have in common, and turns declared types into column
 * types and back. Names go through quotedName and text is compared by sort key, so that
 * conditions, look-ups and index keys come out in matching words; what differs by engine comes
 * from Dialect's virtual methods. For kept copies, codeKeyOf settles the form of a code,
 * copiedValue builds the look-up on it, and refillOf sets that into an update.
 */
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
        // Moves `at` past the digits, so that the code after each call can test the character that
        // stopped it. Without a digit the view is empty, and digits too many for an int later read
        // as 0.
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
        // Blanks are skipped only here: "(12, 2)" gives 12 and 2, while "( 12)" or "(12 ,2)" does
        // not count as a size.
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
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the name early.
    if (name.contains(u'"'))
        name.replace(u'"', QStringLiteral("\"\""));
    return u'"' % name % u'"';
}

QString keyColumnOf(const Column& column)
{
    return quotedName(column.name() + keyColumnSuffix.toString());
}

void Binding::value(const Value& value)
{
    // Whatever is none of the first three kinds is read as a bool, so a further kind of value
    // needs its branch before the last.
    if (value.is<QString>())
        text(value.as<QString>());
    else if (value.is<Decimal>())
        number(value.as<Decimal>());
    else if (value.is<Date>())
        date(value.as<Date>());
    else
        flag(value.as<bool>());
}

Sql BoundSql::listed() const
{
    class Listing final : public Binding {
    public:
        explicit Listing(std::vector<Value>& values) : values_(values) {}
        void text(const QString& text) override { values_.emplace_back(text); }
        void number(Decimal number) override { values_.emplace_back(number); }
        void date(Date date) override { values_.emplace_back(date); }
        void flag(bool flag) override { values_.emplace_back(flag); }

    private:
        std::vector<Value>& values_;
    };
    Sql sql{text, {}};
    // The count only sizes the allocation; the list gets as many values as `write` hands over, in
    // its order. A negative count would turn into a huge size here.
    sql.values.reserve(std::size_t(count));
    Listing listing(sql.values);
    bindTo(listing);
    return sql;
}

bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < firstBeyondAscii; });
}

char32_t keyCharacter(char16_t unit)
{
    // Big5's codes move down, out of the way of the surrogates, which are no characters.
    constexpr int big5Shift = 0x8000;
    // A rank of 0xA440 becomes 0x2440, while ASCII and ranks above 0xFFFF stay, so the order
    // holds. This relies on sortRank giving nothing from 0x80 to 0x807F, which would land among
    // the ASCII codes or below zero.
    const int rank = sortRank(unit);
    return rank < firstBeyondAscii || QChar::requiresSurrogates(rank) ? rank : rank - big5Shift;
}

QString storedSortKey(const QString& text)
{
    // Agrees with the loop below only as long as sortRank gives an ASCII unit its own code, since
    // mixed texts send their ASCII through it.
    if (isAscii(text))
        return text;
    QString key;
    key.reserve(text.size());
    // Each UTF-16 unit is mapped by itself, the halves of a surrogate pair too. A rank above
    // 0xFFFF takes two units, so the key can outgrow the reserved size.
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
    // The key column is empty where the text is its own key, so coalesce falls back to the text:
    // coalesce(m."name__key", m."name") for the prefix "m.".
    return "coalesce(" + prefix + keyColumnOf(column) + ", " + text + ")";
}

const QString& Dialect::termOf(const Column& column, bool byKey) const
{
    // Whether a column has its key column beside it can change as the connection learns its stored structure.
    const int form = !byKey ? 0 : hasKeyColumn(column) ? 2 : 1;
    // A new entry starts with a null text, which the test below takes as not yet made. The method
    // is const but writes to terms_ without a lock, and a later call may move or remake the entry,
    // so the returned reference is for use before that.
    KeptTerm& kept = terms_[{&column, form}];
    if (kept.text.isNull() || kept.column != column.name() || kept.table != column.table()->name()) {
        const QString prefix = quotedName(column.table()->name()) + u'.';
        kept = {column.table()->name(), column.name(),
                byKey ? sortKeyOf(prefix, column, form == 2) : prefix + quotedName(column.name())};
    }
    return kept.text;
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
    // Both sides of a comparison must come through here with the same copy, or a plain code would
    // be compared with a sort key.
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
    // Where several rows share the code, the row id decides which one counts; where none has it,
    // coalesce gives '' instead of NULL. All arguments go in with one call, so a "%1" inside a
    // name is not taken for a place to fill.
    return QString("coalesce((SELECT %1 FROM %2 AS m WHERE %3 = %4 ORDER BY m.%5 LIMIT 1), '')")
        .arg(sortKeyOf(row + quotedName(copy.source->name())), nameOf(*copy.source->table()),
             codeKeyOf(copy, row, *copy.sourceKey), codeKey, rowId());
}

QString Dialect::copiedValueOf(const KeptCopy& copy, const QString& code) const
{
    // A bare value has no key column beside it, so its key is computed from the expression.
    return copiedValue(copy, comparesKeys(copy) ? sortKeyOf(code) : code);
}

QString Dialect::codeMatches(const KeptCopy& copy, const QString& prefix, const QString& codeKey) const
{
    return codeKeyOf(copy, prefix, *copy.key) + " = " + codeKey;
}

Sql Dialect::refillOf(const Table& table, const KeptCopy& copy) const
{
    // The code is prefixed with the updated table's name, which ties the subquery to the row being
    // updated.
    const QString value = copiedValue(copy, codeKeyOf(copy, quotedName(table.name()) + u'.', *copy.key));
    const QString column = quotedName(copy.column());
    // The look-up stands both in SET and in WHERE, so rows that are already right are not written
    // again.
    return {QString("UPDATE %1 SET %2 = %3 WHERE %2 <> %3").arg(nameOf(table), column, value)};
}

// The collation follows the type directly and must bring its own leading blank. The default is
// needed beside NOT NULL for rows that are inserted without the column.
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
        // The empty prefix gives the same words as a query's sort key, less the table name, as in
        // coalesce("name__key", "name") DESC. `hasKeyColumns` holds for every text column of the
        // index alike.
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
    const auto [width, decimals] = sizeIn(declared);
    const auto says = [&](const char* word) { return declared.contains(QLatin1String(word), Qt::CaseInsensitive); };
    // The words are sought anywhere in the type and in any case, and the first match decides. A
    // "VARCHAR" without a width passes on and ends as a Memo.
    if (says("char") && width > 0)
        return {ColumnType::Text, width};
    // "NUMERIC(12)" has 0 decimals, but a bare "NUMERIC" has no width and takes Decimal::places.
    if (says("numeric") || says("decimal") || says("real") || says("double"))
        return {ColumnType::Number, width, width > 0 ? decimals : Decimal::places};
    if (says("int"))
        return {ColumnType::Integer};
    if (says("bool"))
        return {ColumnType::Flag};
    // The whole type must be "date", so "DATETIME" becomes a Memo.
    return {declared.compare("date", Qt::CaseInsensitive) == 0 ? ColumnType::Date : ColumnType::Memo};
}

QString declaredTypeOf(const Column& column)
{
    // parseDeclaredType reads these words back, except that a Text column without a width returns
    // as a Memo, both being written TEXT.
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
