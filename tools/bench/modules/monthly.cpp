#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "fees/monthly/rules/monthly_runs.h"

namespace kesta {

namespace {

/// A charge setting for every copied member, of which those that the batch charge takes fall due on 10 April.
void addMonthlySettings(Database& db)
{
    Transaction tx(db);
    Row setting(payset);
    setting[payset.itemno] = "A01";
    setting[payset.amount] = 1500;
    setting[payset.mcycle] = 1;
    setting[payset.mset(4)] = 1;
    for (int member = 0; member < amounts.copied; ++member) {
        const bool due = member < amounts.batchMembers;
        setting[payset.tradeno] = "S" + zeroFilled(member + 1, 7);
        setting[payset.ctmno] = memberCode(amounts.firstCopied + member);
        setting[payset.dset(10)] = int(due);
        setting[payset.dset(20)] = int(!due);
        tx.insert(setting);
    }
    tx.commit();
}

double monthlyCharge(const SitePlace& place, int)
{
    Workstation desk(place.folder);
    addMonthlySettings(desk.db);
    const MonthlyCriteria criteria{.members = {"", memberCode(9'999'999)}, .items = {"", "~"}, .month = 4, .day = 10};
    Outcome<QStringList> numbers = Refusal{};
    const double ms = timed([&] { numbers = chargeMonthly(desk.site, criteria); });
    if (numbers.refused() || numbers->size() != amounts.batchMembers)
        throw Error("The monthly run made the wrong slips: " + numbers.message());
    return ms;
}

/// A slip with a line that nothing is paid on, scanned into the batch barcode payment.
double scanSlip(Desk& desk, int repetition)
{
    const Rows open = desk.workstation.db.rows(
        from(chargei).select({chargei.tradeno}).where(chargei.clsmark == 0 && chargei.payamo == 0).limit(20));
    const QString slip = open[repetition % open.size()][chargei.tradeno];
    Clerk& clerk = desk.clerk;
    clerk.open("payall2");
    const double ms = timed([&] {
        clerk.type("收費單號", slip);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

} // namespace

/// The monthly runs, and payment by scanning slips.
BenchModule monthlyBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"monthly-charge", 3, [](Context& c) { return onFreshCopies(c, monthlyCharge); },
                 [](Context& c) { return onFreshCopies(c, bareBatchCharge); }},
                {"scan-slip", 7, [](Context& c) { return atDesk(c.large, scanSlip); },
                 [](Context& c) { return atDesk(c.small, scanSlip); }},
            },
    };
}

} // namespace kesta
