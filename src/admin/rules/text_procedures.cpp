/*
 * Converts texts between traditional and simplified Chinese characters, singly or through a whole
 * table, and cuts separated texts into pieces.
 */
#include "admin/rules/text_procedures.h"

#include "admin/rules/safety_copy.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

QString big2gb(const QString& text, bool simplify)
{
    return simplify ? toSimplified(text) : text;
}

QString gb2big(const QString& text)
{
    return toTraditional(text);
}

void setdb_code(const Site& site, const QString& name, const QString& kind)
{
    constexpr int rowsAtOnce = 2000;
    const Table* table = findTable(name.trimmed());
    if (!table)
        throw Error("沒有這個資料表: " + name);
    const QString wanted = kind.trimmed().toUpper();
    // Any other kind ends here quietly, before a lock or a safety copy is made.
    if (wanted != "BIG" && wanted != "GB")
        return;

    // Declared before the transaction, so it is released only after that has ended.
    const Lock lock = Lock::onTable(site.db(), *table);
    makeSafetyCopy(site);
    Transaction tx(site.db());
    const Query page = from(*table).limit(rowsAtOnce);
    // Each page starts after the last row of the one before. All pages share one transaction, so a
    // failure midway leaves the table unconverted.
    for (Rows rows = tx.rows(page); !rows.empty(); rows = tx.rows(page.after(rows[rows.size() - 1]))) {
        for (Row& row : rows) {
            for (const ColumnRef column : table->columns()) {
                if (const QString text = column->isText() ? row.value(*column).toString() : QString(); !text.isEmpty())
                    row.set(*column, wanted == "BIG" ? gb2big(text) : big2gb(text, true));
            }
        }
        tx.save(rows);
    }
    tx.commit();
}

QString getMarkStr(const QString& text, const QString& separator, int number)
{
    // For "a;b;c" number 2 gives "b", while 0 and 4 are out of range and give "".
    return separator.isEmpty() ? QString() : text.split(separator).value(number - 1);
}

QStringList M_Carray(const QString& text, const QString& separator, int count)
{
    QStringList pieces = text.split(isBlank(separator) ? QString(" ") : trimBlanks(separator));
    // Cuts or fills as needed: "a,b,c" gives two pieces for 2 and two empty ones at the end for 5.
    // A negative count gives an empty list.
    pieces.resize(std::max(count, 0));
    return pieces;
}

} // namespace kesta
