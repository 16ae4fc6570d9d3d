/*
 * Supplies the master data and row helpers of the requisition tests, and the consistency check
 * they run after changes. The helpers write and read table rows directly, without the rules for
 * saving slips, so a test can set up any state and see what a screen or rule really stored.
 * `requisitionFaults` recomputes the picked quantities from the picking lines instead of relying
 * on the stored ones.
 */
#include "requisition_site.h"

#include <map>

namespace kesta {

QStringList requisitionFaults(const Reader& db)
{
    QStringList faults;
    std::map<std::pair<QString, int>, Decimal> picked;
    // Lines without a requisition add up under a blank number and 0; a sum that belongs to no
    // requisition line is not looked at again and is no fault.
    for (const Row& line : db.rows(from(gmopi)))
        picked[{line[gmopi.ptradeno], line[gmopi.ppkno].toInt()}] += line[gmopi.tradeqty];
    for (const Row& line : db.rows(from(gpreqi))) {
        // A line that nothing draws on gets a new entry of zero here, so its `shipqty` must be
        // zero too.
        const Decimal held = picked[{line[gpreqi.tradeno], line[gpreqi.pkno].toInt()}];
        if (held != line[gpreqi.shipqty])
            faults << QString("%1/%2 picked %3, its picking lines hold %4")
                          .arg(line[gpreqi.tradeno], line[gpreqi.pkno].toString(), line[gpreqi.shipqty].toString(),
                               held.toString());
    }
    // Requisitions and picking slips get the same two checks through pointers to their number
    // columns, whose tables are read from the columns. A header without lines passes.
    for (const auto& [header, lines] : {std::pair{&gpreq.tradeno, &gpreqi.tradeno}, {&gmop.tradeno, &gmopi.tradeno}}) {
        std::map<QString, int> headers;
        for (const Row& row : db.rows(from(*header->table())))
            ++headers[row.value(*header).toString()];
        for (const auto& [number, count] : headers) {
            if (count > 1)
                faults << number + " is given twice";
        }
        for (const Row& line : db.rows(from(*lines->table()))) {
            if (!headers.contains(line.value(*lines).toString()))
                faults << line.value(*lines).toString() + " has lines but no header";
        }
    }
    return faults;
}

RequisitionSite::RequisitionSite()
{
    for (const auto& [code, name] : {std::pair{"A01", "王小明"}, {"A02", "李大華"}, {"B01", "林美玲"}})
        addRow(ctm, {{ctm.ctmno, code}, {ctm.ctmname, name}});
    for (const auto& [code, name] : {std::pair{"P01", "背包"}, {"P02", "水壺"}, {"P03", "帽子"}})
        addRow(goods, {{goods.goodno, code}, {goods.goodname, name}, {goods.unit, "個"}});
    // The group starts without members; a test that needs a check-in adds its own `ctmgpitem` row.
    addRow(ctmgroup, {{ctmgroup.groupno, "G1"}, {ctmgroup.groupname, "夏令營"}});
}

Row RequisitionSite::addRequested(const QString& number, int pkno, const QString& goods, int quantity, int picked,
                                  int day)
{
    // The first line of a number brings the header with it. A later line with another `day` dates
    // only itself, not the header.
    if (!db.find(gpreq.tradeno, number))
        addRow(gpreq, {{gpreq.tradeno, number}, {gpreq.ctmno, "A01"}, {gpreq.datadate, Date(2026, 3, day)}});
    return addRow(gpreqi, {{gpreqi.tradeno, number},
                           {gpreqi.pkno, pkno},
                           {gpreqi.line_no, pkno},
                           {gpreqi.ctmno, "A01"},
                           {gpreqi.groupno, "G1"},
                           {gpreqi.goodno, goods},
                           {gpreqi.datadate, Date(2026, 3, day)},
                           {gpreqi.tradeqty, quantity},
                           {gpreqi.saleprice, 10},
                           {gpreqi.shipqty, picked}});
}

Row RequisitionSite::requested(const QString& number, int pkno) const
{
    // The line must exist, as the result is taken without a check.
    return db.first(from(gpreqi).where(gpreqi.tradeno == number && gpreqi.pkno == pkno)).value();
}

QStringList RequisitionSite::stored(const Columns& columns, const Condition& where) const
{
    QStringList all;
    // The first column decides the table, so the list must not be empty and its columns must
    // belong to one table.
    for (const Row& row : db.rows(from(*columns[0]->table()).where(where))) {
        QStringList values;
        for (const ColumnRef& column : columns)
            values << row.value(*column).toString();
        // Trimming drops blank values at either end; one in the middle stays visible as two
        // blanks, as in "1 1 A01  0 1".
        all << values.join(' ').trimmed();
    }
    return all;
}

} // namespace kesta
