/*
 * Look-ups that shape what they read into a text for display: a member's sex, the user-defined
 * fields in one line, and columns of the rows that share a key. The variants that take a member
 * code fetch from the member table and hand over to the plain ones. What is not found gives an
 * empty text, not an error.
 */
#include "framework/library/lookups.h"

#include "framework/library/custom_fields.h"
#include "platform/core/text.h"
#include "schema/schema.h"

#include <array>

namespace kesta {

QString sexName(Decimal code)
{
    return code == int(Sex::Male) ? "男" : code == int(Sex::Female) ? "女" : code == int(Sex::Company) ? "公司" : "";
}

QString getsex(const Reader& db, const QString& memberCode)
{
    return sexName(db.lookUp(ctm.sex, ctm.ctmno == memberCode));
}

QString getudf(const Row& row)
{
    constexpr int fieldCount = customFieldCount;
    constexpr int width = 100;
    // The columns are found in one pass, not by name for each field: a list that shows this asks it of every row
    // that it paints. As by name, the first column of a name counts.
    std::array<int, fieldCount> captions, fields;
    captions.fill(-1);
    fields.fill(-1);
    const Columns& columns = row.shape()->columns();
    for (int index = 0; index < int(columns.size()); ++index) {
        const QString& name = columns[index]->name();
        const bool caption = name.startsWith(u"udfcap", Qt::CaseInsensitive);
        if (!caption && !name.startsWith(u"udffld", Qt::CaseInsensitive))
            continue;
        // Both prefixes have six characters, so what is left is the pair's number.
        const QStringView digits = QStringView(name).sliced(6);
        bool isNumber = false;
        const int number = digits.toInt(&isNumber);
        // The comparison with the number written out again refuses other spellings, such as "01"
        // for 1.
        if (!isNumber || number < 1 || number > fieldCount || digits != QString::number(number))
            continue;
        int& found = (caption ? captions : fields)[number - 1];
        if (found < 0)
            found = index;
    }
    const auto field = [&](int index) { return index < 0 ? QString() : trimBlanks(row.value(index).toString()); };
    QStringList pairs;
    // The caption decides: a pair without one is left out even if its field has a value, while a
    // caption with an empty field still shows, as "血型=".
    for (int number = 0; number < fieldCount; ++number)
        if (const QString caption = field(captions[number]); !caption.isEmpty())
            pairs += caption + u'=' + field(fields[number]);
    return cutToWidth(pairs.join("／"), width);
}

QString getudf(const Reader& db, const QString& memberCode)
{
    const auto member = db.find(ctm.ctmno, memberCode);
    return member ? getudf(*member) : QString();
}

Columns udfColumns()
{
    Columns columns;
    // Caption and field of a pair stand side by side, both numbered from 1 as getudf expects.
    for (int pair = 1; pair <= customFieldCount; ++pair)
        columns.insert(columns.end(), {ctm.udfcap(pair), ctm.udffld(pair)});
    return columns;
}

QString getbfldname(const Reader& db, const Column& key, const Value& value, const Columns& columns, int count)
{
    // An empty key asks nothing of the database.
    if (value.isEmpty())
        return {};
    QString list;
    for (const Row& row : db.rows(from(*key.table()).select(columns).where(key == value).limit(count))) {
        if (columns.front()->isNumber()) {
            // Assigned, not added, so each row replaces the number of the one before.
            list = row.value(*columns.front()).toString();
            continue;
        }
        for (const ColumnRef& column : columns)
            list += row.value(*column).toString();
        // The comma stays after the last row too: two rows A and B with a count of 3 give "A,B,".
        if (count > 1)
            list += u',';
    }
    return list;
}

} // namespace kesta
