/*
 * Builds and recalculates the lines of a member value record. A template load replaces the
 * record's lines with one per item, beside the values of two earlier stored records; after that, a
 * line still at 0 can be worked out from its item's formula and the other lines. Two maps of item
 * values pass between the steps: one by code as stored for earlier records, one by normalized code
 * for formulas. Nothing here saves; the caller's document and rows are changed in memory.
 */
#include "members/rules/member_values.h"

#include "members/rules/value_formula.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

/// Item by item, the first stored line of each item on the member's stored record with the latest date within those
/// dates, of several on one day the last stored; the record and its lines are read in one statement.
ItemValues latestValues(const Reader& db, const QString& member, const Condition& dated = {})
{
    const Query latest = from(mrvalue)
                             .select({mrvalue.tradeno})
                             .where(mrvalue.ctmno == member)
                             .where(dated)
                             .orderBy({mrvalue.datadate})
                             .reversed()
                             .limit(1);
    ItemValues values;
    for (const Row& line : db.rows(from(mritem)
                                       .select({mritem.mitemno, mritem.tvalue})
                                       .where(oneOf(mritem.tradeno, latest))
                                       .orderBy({mritem.line_no})))
        values.try_emplace(line[mritem.mitemno], line[mritem.tvalue]);
    return values;
}

Decimal valueOf(const ItemValues& values, const QString& item)
{
    const auto found = values.find(item);
    return found == values.end() ? Decimal() : found->second;
}

bool fitsALine(Decimal value)
{
    // Both limits are ten characters long; the minus sign takes the place of one digit.
    return value >= Decimal::parse(u"-999999.99") && value <= Decimal::parse(u"9999999.99");
}

} // namespace

Details valueRecordDetails()
{
    return {{.view = mritem_v, .dropIf = isEmpty(mritem.mitemno), .renumbered = true}};
}

Verdict loadValueTemplate(const Reader& db, Document& record, Rows* itemsRead)
{
    const Row& header = record.header;
    const QString member = header[mrvalue.ctmno];
    // Checked before the lines are cleared, so a refusal leaves the record as it was.
    if (isBlank(member))
        return Refusal{"S 會員代號未輸入,請檢查!"};
    const Date date = header[mrvalue.datadate];
    // A record dated 2024-03-05 compares with 2023-01-01 to 2023-12-31.
    const int lastYear = (date.isEmpty() ? 0 : date.year()) - 1;
    const ItemValues latest = latestValues(db, member);
    const ItemValues yearBefore =
        latestValues(db, member, between(mrvalue.datadate, Date(lastYear, 1, 1), Date(lastYear, 12, 31)));

    Rows& lines = record[mritem];
    lines.clear();
    int number = 0;
    const Rows items = db.rows(from(mebvalue).select({mebvalue.mitemno, mebvalue.mname}).orderBy({mebvalue.mitemno}));
    for (const Row& item : items) {
        Row& line = lines.add();
        line[mritem.tradeno] = header[mrvalue.tradeno];
        line[mritem.line_no] = ++number;
        line[mritem.mitemno] = item[mebvalue.mitemno];
        line[mritem.dtvalue] = valueOf(latest, item[mebvalue.mitemno]);
        line[mritem.ytvalue] = valueOf(yearBefore, item[mebvalue.mitemno]);
    }
    if (itemsRead)
        *itemsRead = items;
    return {};
}

std::optional<Decimal> formulaValue(const Reader& db, const QString& itemCode, const Rows& lines)
{
    const auto formula = db.first(
        from(mebvalue).select({mebvalue.mfun}).where(mebvalue.mitemno == itemCode).orderBy({mebvalue.mitemno}));
    if (!formula || isBlank((*formula)[mebvalue.mfun]))
        return {};
    ItemValues values;
    // Items missing from the record count as 0, while a code that no item has still makes the
    // formula fail.
    for (const Row& item : db.rows(from(mebvalue).select({mebvalue.mitemno})))
        values[itemKey(item[mebvalue.mitemno])] = 0;
    for (const Row& line : lines)
        values[itemKey(line[mritem.mitemno])] = line[mritem.tvalue];
    const auto result = evaluateFormula((*formula)[mebvalue.mfun], values);
    // Tested after rounding: 9999999.994 becomes 9999999.99 and fits, 9999999.996 becomes
    // 10000000.00 and gives 0.
    if (!result || !fitsALine(result->rounded(2)))
        return Decimal();
    return result->rounded(2);
}

void calculateLine(const Reader& db, Row& line, const Rows& lines)
{
    if (isBlank(line[mritem.mitemno]))
        return;
    // A value other than 0 is kept, so a measured figure is not replaced by the formula.
    if (line[mritem.tvalue].isZero())
        if (const auto value = formulaValue(db, line[mritem.mitemno], lines))
            line[mritem.tvalue] = *value;
    setDifferences(line);
}

void setDifferences(Row& line)
{
    // With 68.5 now, 70 latest and 72 last year, the differences are -1.5 and -3.5.
    line[mritem.dstvalue] = line[mritem.tvalue] - line[mritem.dtvalue];
    line[mritem.ystvalue] = line[mritem.tvalue] - line[mritem.ytvalue];
}

} // namespace kesta
