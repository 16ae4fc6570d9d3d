#pragma once

#include "controls/restaurant/table_tiles.h"
#include "framework/library/setting_catalogue.h"
#include "platform/db/typed_sql.h"
#include "restaurant_host/test_table_host.h"
#include "schema/kd/codes.h"
#include "support/site/site_test.h"

#include <QTemporaryDir>

namespace kesta::restaurant {

constexpr setting::Switch staffCodeAtTable{8, 369, '1'}; // anything but '0' takes the logged-in user's staff code

/// A site with the dining tables and their twins, and a table map of area "A" whose operator is the logged-in user
/// with staff code "S01".
class TableTest : public SiteTest {
protected:
    TableTest()
    {
        prepareDiningTables(db);
        site.settings().set(staffCodeAtTable, true);
        site.session().user = "U1";
        for (const DiningTables* t : {&localDiningTables(), &twinDiningTables()})
            addRow(t->hnusermark, {{t->hnusermark.logno, "U1"}, {t->hnusermark.salesno, "S01"}});
        host.props.xusecolor = 1, host.props.xemptycolor = 2, host.props.xpaycolor = 3, host.props.xsavecolor = 4;
    }

    const DiningTables& tables() const { return host.props.psqlquery ? twinDiningTables() : localDiningTables(); }
    const DiningTable& v() const { return tables().vxtable; }

    /// Table `number` of area "A" under that key, at a place of its own.
    void addTable(int key, const QString& number, std::vector<Assignment> more = {})
    {
        const DiningTable& t = v();
        more.insert(more.begin(), {{t.areano, "A"},
                                   {t.pkno, key},
                                   {t.line_no, key},
                                   {t.tableno, number},
                                   {t.tablename, "桌" + number},
                                   {t.tbleft, 100 * key},
                                   {t.tbtop, 20},
                                   {t.tbwidth, 90},
                                   {t.tbheight, 60},
                                   {t.usetime, 120}});
        addRow(t, more);
    }
    std::vector<Assignment> dining(int guests, int amount, const QString& intime = "10:00")
    {
        return {{v().nowcond, tableState::dining}, {v().intime, intime}, {v().inpeople, guests}, {v().tamount, amount}};
    }
    /// The area's row of `vxarea` with its last key.
    void addArea(int imaxno)
    {
        const AreaTable& a = tables().vxarea;
        addRow(a, {{a.areano, "A"}, {a.imaxno, imaxno}});
    }
    void addOrder(const QString& tradeno, const QString& desk)
    {
        const OpenOrderTable& o = tables().toutp;
        addRow(o, {{o.tradeno, tradeno}, {o.deskno, desk}});
    }

    /// The stored rows of area "A", by key: number, state, guests, amount and the marks of a split.
    QStringList stored()
    {
        QStringList rows;
        const DiningTable& t = v();
        for (const Row& row : db.rows(from(t).where(t.areano == "A").orderBy({t.pkno})))
            rows << QString("%1 %2 %3 %4 %5 %6 %7 %8")
                        .arg(row[t.pkno].toInt())
                        .arg(row[t.tableno], row[t.nowcond].isEmpty() ? "-" : row[t.nowcond])
                        .arg(row[t.inpeople].toInt())
                        .arg(row[t.tamount].toInt())
                        .arg(row[t.tablebind].toInt())
                        .arg(row[t.mpkno].toInt())
                        .arg(row[t.opmark].toInt());
        return rows;
    }

    bool touch(int key, int command, TileClass kind = TileClass::Table)
    {
        host.props.pcmdtype = command;
        return touchTable(site, host, key, kind);
    }
    void draw() { host.drawArea(site, "A"); }

    /// Makes every write of that kind to the table fail where the condition holds, so that a command stops there.
    /// The condition speaks of the row as NEW (inserts and updates) or OLD (deletes).
    void failWrites(const Table& table, const QString& kind, const QString& condition)
    {
        const bool pg = GetParam() == Engine::Postgres;
        const QString schema = table.container().isEmpty() ? (pg ? "kesta" : "main") : table.container();
        const QString name = "fail_" + table.name() + "_" + kind.toLower();
        healing_.push_back(pg ? QString("DROP TRIGGER %1 ON %2.%3").arg(name, schema, table.name())
                              : QString("DROP TRIGGER %1.%2").arg(schema, name));
        if (!pg) {
            runSql(db,
                   QString("CREATE TRIGGER %1.%2 BEFORE %3 ON %4 WHEN %5 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                       .arg(schema, name, kind, table.name(), condition));
            return;
        }
        runSql(db, QString("CREATE OR REPLACE FUNCTION %1.fail_write() RETURNS trigger LANGUAGE plpgsql AS "
                           "'BEGIN RAISE EXCEPTION ''injected''; END'")
                       .arg(schema));
        runSql(db,
               QString("CREATE TRIGGER %1 BEFORE %2 ON %3.%4 FOR EACH ROW WHEN (%5) EXECUTE FUNCTION %3.fail_write()")
                   .arg(name, kind, schema, table.name(), condition));
    }

    /// Lets the writes that `failWrites` stopped go through again.
    void healWrites()
    {
        for (const QString& drop : healing_)
            runSql(db, drop);
        healing_.clear();
    }

    QTemporaryDir folder;
    TestTableHost host{&db, folder.path()};

private:
    QStringList healing_;
};

} // namespace kesta::restaurant
