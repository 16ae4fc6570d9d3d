#include "framework/library/lookups.h"

#include "platform/core/text.h"
#include "schema/schema.h"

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
    constexpr int fieldCount = 20;
    constexpr int width = 100;
    const auto field = [&](const char* stem, int number) {
        const int index = row.shape()->indexOf(QString(stem) + QString::number(number));
        return index < 0 ? QString() : trimBlanks(row.value(index).toString());
    };
    QStringList pairs;
    for (int number = 1; number <= fieldCount; ++number)
        if (const QString caption = field("udfcap", number); !caption.isEmpty())
            pairs += caption + u'=' + field("udffld", number);
    return cutToWidth(pairs.join("／"), width);
}

QString getudf(const Reader& db, const QString& memberCode)
{
    const auto member = db.find(ctm.ctmno, memberCode);
    return member ? getudf(*member) : QString();
}

QString getbfldname(const Reader& db, const Column& key, const Value& value, const Columns& columns, int count)
{
    if (value.isEmpty())
        return {};
    QString list;
    for (const Row& row : db.rows(from(*key.table()).select(columns).where(key == value).limit(count))) {
        if (columns.front()->isNumber()) {
            list = row.value(*columns.front()).toString();
            continue;
        }
        for (const ColumnRef& column : columns)
            list += row.value(*column).toString();
        if (count > 1)
            list += u',';
    }
    return list;
}

} // namespace kesta
