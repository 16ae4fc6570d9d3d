/*
 * Furnishes the database for tests of monthly charges and monthly work orders. The constructor
 * completes the members taken from FeeBooks and sets the number prefixes; a test then adds
 * settings, which the monthly runs turn into slips. Each setting is inserted and committed on its
 * own, so it is visible to the run that follows and settings are stored in the order of the calls.
 */
#pragma once

#include "fees/payments/payment_fixture.h"

namespace kesta {

/// The members and fee items of the payment tests, the first two at one address and a third suspended; two work items;
/// and short ways to add settings.
class MonthlyBooks : public FeeBooks {
public:
    explicit MonthlyBooks(Workstation& desk) : FeeBooks(desk), desk_(desk)
    {
        // M1 and M2 get the same address so that printing once for each address can be checked.
        // The third user field of M1 is what the charge sheets show as the way of payment.
        Transaction tx(desk.db);
        tx.update(ctm,
                  {{ctm.addressc, "台北市中山路1號"},
                   {ctm.tel1, "02-1234"},
                   {ctm.clamtel, "0911-222"},
                   {ctm.udfcap(3), "收費方式"},
                   {ctm.udffld(3), "轉帳"}},
                  ctm.ctmno == "M1");
        tx.update(ctm, {{ctm.addressc, "台北市中山路1號"}}, ctm.ctmno == "M2");
        tx.commit();
        desk.addRow(ctm, {{ctm.ctmno, "M3"}, {ctm.ctmname, "林大同"}, {ctm.stopmk, 1}});
        desk.addRow(worki, {{worki.workno, "W1"}, {worki.workname, "保養"}, {worki.pkno, 1}});
        desk.addRow(worki, {{worki.workno, "W2"}, {worki.workname, "清潔"}, {worki.pkno, 2}});
        desk.site.settings().set(setting::chargeNumbers.prefix, "C");
        desk.site.settings().set(setting::workOrderNumbers.prefix, "W");
    }

    // A setting is due on each of these days in each of these months: {{3, 6}, {16}} means 16
    // March and 16 June.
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

    // Held by reference, so the workstation must outlive these books.
    Workstation& desk_;
};

} // namespace kesta
