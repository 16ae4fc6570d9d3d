/*
 * Spreads visits by arithmetic on the member's position, not at random, so the same members and
 * day give the same rows.
 */
#include "bench/site/bench_attendance.h"

#include "platform/core/text.h"
#include "sample/data/sample.h"

namespace kesta {

void addBenchVisits(Sample& sample, Transaction& tx)
{
    const Date today = sample.site.today();
    const auto time = [](int minutes) {
        return QString("%1:%2:00").arg(zeroFilled(minutes / 60, 2), zeroFilled(minutes % 60, 2));
    };
    for (int index = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}))) {
        for (int visit = 0; visit < 20; ++visit) {
            // Starts run from 06:00 to 19:59, so the end stays before midnight: index 1, visit 2
            // gives 360 + 143, 08:23.
            const int entry = 6 * 60 + (index * 37 + visit * 53) % (14 * 60);
            // Steps of three modulo 60 give a member twenty different past days.
            addRow(tx, mindata,
                   {{mindata.ctmno, member[ctm.ctmno]},
                    {mindata.tradedate, today.addDays(-1 - (index + visit * 3) % 60)},
                    {mindata.mtime, time(entry)},
                    {mindata.mltime, time(entry + 90)},
                    {mindata.ttime, Decimal::parse(u"1.5").value()}});
        }
        // Without mltime this visit stays open.
        if (index % 200 == 0)
            addRow(tx, mindata,
                   {{mindata.ctmno, member[ctm.ctmno]}, {mindata.tradedate, today}, {mindata.mtime, time(8 * 60)}});
        ++index;
    }
}

} // namespace kesta
