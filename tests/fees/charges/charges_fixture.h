/*
 * Gives charge tests a seeded site, a way to store slips through createChargeSlip, and a scripted
 * clerk that works the screens. A test adds its slips with addSlip, acts through clerk, then
 * compares whole tables as text through stored. Slips are committed before the clerk acts, so the
 * screens find them in the database.
 */
#pragma once

#include "fees/charges/rules/charge_slips.h"
#include "fees/charges/screens/charges_screens.h"
#include "framework/screens/lookups.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Two members and two fee items, on 16 March 2026, with dates written as 2026/03/16.
class ChargesTest : public SiteTest {
protected:
    struct Line {
        QString item;
        Decimal amount;
        // Applies only where a test leaves the due date out. An explicit {} in its place, as in
        // {"A", 70, {}, 70}, gives an empty-initialized Date, not 10 April.
        Date due = {2026, 4, 10};
        Decimal paid = 0;
        bool closed = false;
    };

    ChargesTest()
    {
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        addRow(ctm,
               {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.ckindno, "一般"}, {ctm.addressc, "台北市松仁路8號"}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "林美玲"}, {ctm.ckindno, "學生"}});
        addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "月費"}, {costi.eamt, 1500}});
        addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "置物櫃"}});
    }

    void addSlip(const QString& number, const QString& member, const std::vector<Line>& lines,
                 const QString& group = {})
    {
        Row header(charge);
        header[charge.tradeno] = number;
        header[charge.ctmno] = member;
        header[charge.datadate] = site.today();
        Rows rows(chargei);
        for (const Line& line : lines) {
            Row& row = rows.add();
            row[chargei.itemno] = line.item;
            row[chargei.amount] = line.amount;
            row[chargei.exdate] = line.due;
            // Paid amount and closed mark go straight into the line, so a test can start from a
            // part-paid or closed slip without adding payment rows.
            row[chargei.payamo] = line.paid;
            row[chargei.clsmark] = int(line.closed);
            row[chargei.groupno] = group;
        }
        Transaction tx(db);
        createChargeSlip(tx, header, rows);
        tx.commit();
    }

    /// Each row as those columns' values, with a blank between them.
    static QStringList texts(const Rows& rows, const Columns& columns)
    {
        QStringList all;
        for (const Row& row : rows) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            // Trimming drops blank values at either end, so an empty last column leaves no trace:
            // M1, 1500 and a blank become "M1 1500".
            all << values.join(' ').trimmed();
        }
        return all;
    }
    /// The same of a whole table, in stored order.
    QStringList stored(const Columns& columns) { return texts(db.rows(from(*columns[0]->table())), columns); }

    /// Plain lists in the place of other modules' screens.
    static void addNeighbours(Registry& registry)
    {
        for (const auto& [id, key] : {std::pair("ctmsfmt2", &ctm.ctmno), {"seekphra", &phrase.phrasename}}) {
            addLookups(registry, {.picker = id}, [key = key](const Opening&) {
                return Lookups{.key = *key, .columns = {Field{"", *key}}};
            });
        }
    }

    // Built before the constructor's body runs, so before the date order is set and the rows are
    // added.
    Clerk clerk{*this, {addChargeScreens, addNeighbours}};
};

} // namespace kesta
