/*
 * Sets up what the monthly runs work from: standing charges for every third member not stopped,
 * standing work for every fifth, and up to eight work orders already made out. The work items go
 * in first, as the settings and orders use their codes. Members are chosen by their position in
 * one query result, so the first of them gets all three.
 */
#include "sample/data/sample.h"

#include "framework/library/numbering.h"

namespace kesta {

namespace {

constexpr int dueDay = 10;

// Serves both payset and workset, as each has mset and dset columns. It changes the row it is
// given and returns that same row, so the ticks are still there when the caller uses the row
// again.
Row& tick(Row& setting, const std::vector<int>& months, const std::vector<int>& days, const auto& table)
{
    for (const int month : months)
        setting[table.mset(month)] = 1;
    for (const int day : days)
        setting[table.dset(day)] = 1;
    return setting;
}

void addMonthlyRuns(Sample& sample)
{
    Site& site = sample.site;
    Transaction tx(site.db());
    const std::vector<std::pair<const char*, const char*>> items{
        {"W01", "冷氣保養"}, {"W02", "泳池水質檢測"}, {"W03", "器材檢修"}, {"W04", "到府收款"}};
    for (int pkno = 1; const auto& [code, name] : items)
        addRow(tx, worki, {{worki.workno, code}, {worki.workname, name}, {worki.pkno, pkno++}});

    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).where(ctm.stopmk == 0));
    const std::vector<const char*> ways{"現金", "銀行轉帳", "信用卡"};
    const std::vector<int> everyMonth{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int index = 0; index < members.size(); ++index) {
        const QString member = members[index][ctm.ctmno];
        if (index % 3 == 0) {
            Row setting(payset);
            setting[payset.tradeno] = *takeNumber(site, numbering::monthlyCharge());
            setting[payset.datadate] = site.today().addMonths(-2);
            setting[payset.ctmno] = member;
            setting[payset.itemno] = "A01";
            setting[payset.amount] = 1500;
            setting[payset.mcycle] = 1;
            tx.insert(tick(setting, everyMonth, {dueDay}, payset));
            // The bill says how the member pays.
            tx.update(ctm, {{ctm.udfcap20, "收費方式"}, {ctm.udffld20, sample.oneOf(ways)}}, ctm.ctmno == member);
            // Reuses the row just inserted: member, date and the tick on day 10 carry over to the
            // second charge, and only what differs is set again.
            if (sample.chance(25)) {
                setting[payset.tradeno] = *takeNumber(site, numbering::monthlyCharge());
                setting[payset.itemno] = "C01";
                setting[payset.amount] = 600;
                setting[payset.mcycle] = 6;
                // Writes all twelve months, since tick has set each of them to 1. January and July
                // stay ticked, six months apart to match mcycle.
                for (const int month : everyMonth)
                    setting[payset.mset(month)] = int(month == 1 || month == 7);
                tx.insert(setting);
            }
        }
        if (index % 5 == 0) {
            Row setting(workset);
            setting[workset.tradeno] = *takeNumber(site, numbering::monthlyWork());
            setting[workset.datadate] = site.today().addMonths(-1);
            setting[workset.ctmno] = member;
            setting[workset.workno] = sample.oneOf(items).first;
            tx.insert(tick(setting, {3, 6, 9, 12}, {15}, workset));
        }
    }
    // The orders fall on today and the days after, one a day. With eight of them, index % 4 runs
    // through the work items twice, and the odd ones carry the remark.
    for (int index = 0; index < std::min(8, int(members.size())); ++index) {
        addRow(tx, work,
               {{work.tradeno, *takeNumber(site, numbering::workOrder())},
                {work.datadate, site.today()},
                {work.ctmno, members[index][ctm.ctmno]},
                {work.workno, items[index % items.size()].first},
                {work.tradedate, site.today().addDays(index)},
                {work.remark, index % 2 ? "請先電話聯絡" : ""},
                {work.batchno, "W" + site.today().toDigits().mid(2, 4)}});
    }
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"monthly runs", {"fee items", "members"}, addMonthlyRuns});

} // namespace kesta
