#pragma once

#include "fees/charges/rules/charge_lines.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {

/// Three members, two of them at one address and one suspended; two fee items and two work items; and short ways to
/// add settings and to read what the runs stored.
class MonthlyBooks {
public:
    explicit MonthlyBooks(Workstation& desk) : desk_(desk)
    {
        desk.addRow(ctm, {{ctm.ctmno, "M1"},
                          {ctm.ctmname, "王小明"},
                          {ctm.addressc, "台北市中山路1號"},
                          {ctm.tel1, "02-1234"},
                          {ctm.clamtel, "0911-222"},
                          {ctm.udfcap(3), "收費方式"},
                          {ctm.udffld(3), "轉帳"}});
        desk.addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李美玲"}, {ctm.addressc, "台北市中山路1號"}});
        desk.addRow(ctm, {{ctm.ctmno, "M3"}, {ctm.ctmname, "林大同"}, {ctm.stopmk, 1}});
        desk.addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "月費"}});
        desk.addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "置物櫃"}});
        desk.addRow(worki, {{worki.workno, "W1"}, {worki.workname, "保養"}, {worki.pkno, 1}});
        desk.addRow(worki, {{worki.workno, "W2"}, {worki.workname, "清潔"}, {worki.pkno, 2}});
        desk.site.settings().set(setting::chargeNumbers.prefix, "C");
        desk.site.settings().set(setting::paymentNumbers.prefix, "P");
        desk.site.settings().set(setting::workOrderNumbers.prefix, "W");
    }

    struct Due {
        std::vector<int> months;
        std::vector<int> days;
    };

    void chargeSetting(const QString& number, const QString& member, const QString& item, Decimal amount, int cycle,
                       const Due& due)
    {
        Row setting(payset);
        setting[payset.tradeno] = number;
        setting[payset.ctmno] = member;
        setting[payset.itemno] = item;
        setting[payset.amount] = amount;
        setting[payset.mcycle] = cycle;
        tick(setting, payset, due);
        add(setting);
    }

    void workSetting(const QString& number, const QString& member, const QString& item, const Due& due)
    {
        Row setting(workset);
        setting[workset.tradeno] = number;
        setting[workset.ctmno] = member;
        setting[workset.workno] = item;
        tick(setting, workset, due);
        add(setting);
    }

    /// The values of each row with blanks between them, and " / " between the rows. An empty text reads "-".
    static QString textOf(const Rows& rows, const Columns& columns)
    {
        QStringList texts;
        for (const Row& row : rows) {
            QStringList values;
            for (const ColumnRef column : columns)
                values += row.value(*column).toString().isEmpty() ? "-" : row.value(*column).toString();
            texts += values.join(' ');
        }
        return texts.join(" / ");
    }
    QString stored(const Columns& columns) const { return textOf(desk_.db.rows(from(*columns[0]->table())), columns); }

    /// What is paid on each charge line; a star marks the closed ones.
    QString paid() const
    {
        QStringList texts;
        for (const Row& line : desk_.db.rows(from(chargei)))
            texts += line[chargei.payamo].toString() + (line[chargei.clsmark] == 1 ? "*" : "");
        return texts.join(' ');
    }

private:
    template <class Settings>
    static void tick(Row& setting, const Settings& table, const Due& due)
    {
        for (const int month : due.months)
            setting[table.mset(month)] = 1;
        for (const int day : due.days)
            setting[table.dset(day)] = 1;
    }

    void add(Row& setting)
    {
        Transaction tx(desk_.db);
        tx.insert(setting);
        tx.commit();
    }

    Workstation& desk_;
};

} // namespace kesta
