/*
 * Fills the site with traffic at the front desk: past visits, members who are inside now, customer
 * messages, the desk's shifts and the card reader settings. The members are read once, in order of
 * their number, and handed to the visits and the messages, which copy their names and groups from
 * those rows. Visits of earlier days have a leaving time and today's have none, which is how the
 * two kinds differ. All rows go through the one transaction that addAttendance opens and commits.
 */
#include "sample/data/sample.h"

#include "platform/core/text.h"

namespace kesta {

namespace {

// Turns minutes since midnight into a time with zero seconds: 545 gives "09:05:00". Nothing wraps
// at midnight, so callers keep the value between 0 and 1439.
QString clockTime(int minutes)
{
    return QString("%1:%2:%3").arg(zeroFilled(minutes / 60, 2), zeroFilled(minutes % 60, 2), "00");
}

/// A month of visits: most members come a few times, some stay long, and a handful are inside now.
void addVisits(Sample& sample, Transaction& tx, const Rows& members)
{
    const Date today = sample.site.today();
    for (const Row& member : members) {
        const QString code = member[ctm.ctmno];
        // The number of visits is drawn once, before the loop, and may be zero, which leaves the
        // member without any.
        for (int visit = 0, visits = sample.between(0, 6); visit < visits; ++visit) {
            const int entry = sample.between(6 * 60, 21 * 60);
            const int stay = sample.between(30, 180);
            // Hours as a decimal to four places: a stay of 100 minutes gives 1.6667.
            const Decimal hours = (Decimal(stay) / Decimal(60)).rounded(4);
            // The date lies at least one day back, so these rows never mix with today's below. A
            // visit from 21:00 that lasts 180 minutes would end at 24:00, hence the cap at 23:59.
            addRow(tx, mindata,
                   {{mindata.ctmno, code},
                    {mindata.tradedate, today.addDays(-sample.between(1, 30))},
                    {mindata.mtime, clockTime(entry)},
                    {mindata.mltime, clockTime(std::min(entry + stay, 23 * 60 + 59))},
                    {mindata.ttime, hours},
                    {mindata.overtime, sample.chance(10) ? sample.between(5, 40) : 0},
                    {mindata.groupno, member[ctm.groupno]}});
        }
    }
    // Those inside came in during the last two hours, never later than the clock.
    const QTime now = sample.site.clock().now().time();
    // Without members this is zero, so the loop below never takes a remainder by zero.
    const int inside = std::min<int>(12, int(members.size()));
    // Steps of seven spread the picks over the list: of 100 members it takes those at 0, 7, 14 and
    // so on. With twelve inside, the first came 5 + 11 * 9 = 104 minutes ago and the last 5
    // minutes ago. Just after midnight the time is held at 00:00, as the row is dated today.
    for (int index = 0; index < inside; ++index)
        addRow(tx, mindata,
               {{mindata.ctmno, members[size_t(index * 7 % members.size())][ctm.ctmno]},
                {mindata.tradedate, today},
                {mindata.mtime, clockTime(std::max(0, now.hour() * 60 + now.minute() - 5 - (inside - 1 - index) * 9))},
                {mindata.groupno, members[size_t(index * 7 % members.size())][ctm.groupno]}});
}

void addMessages(Sample& sample, Transaction& tx, const Rows& members)
{
    const QStringList texts{"置物櫃鑰匙遺失,請協助補發", "詢問下期課程開課時間", "會員卡磁條損壞,需重新製卡",
                            "建議增加假日晨泳時段",      "停車證已過期,請更新",  "更衣室吹風機故障"};
    for (int number = 1; number <= std::min<int>(18, int(members.size())); ++number) {
        const Row& member = members[size_t(number * 5 % members.size())];
        // Drawn once per message, so that its mark, closing date and time spent agree with each
        // other.
        const bool closed = sample.chance(40);
        addRow(tx, svevent,
               {{svevent.tradeno, "M" + zeroFilled(number, 5)},
                {svevent.tradedate, sample.site.today().addDays(-sample.between(0, 20))},
                {svevent.ctmno, member[ctm.ctmno]},
                {svevent.ctmname, member[ctm.ctmname]},
                {svevent.tel, member[ctm.tel1]},
                {svevent.address, member[ctm.addressc]},
                {svevent.askmemo, sample.oneOf(texts)},
                {svevent.clsmark, closed ? 1 : 0},
                {svevent.clsdate, closed ? sample.site.today() : Date()},
                {svevent.wkhour, closed ? sample.between(5, 60) : 0},
                {svevent.dbsource, "會員客服留言"}});
    }
}

/// The shifts of the desk, which the ticket collections and the desk's payments name.
void addShifts(Transaction& tx)
{
    int line = 0;
    for (const auto& [code, name, from, to] :
         {std::tuple{"A", "早班", "08:00", "14:00"}, {"B", "午班", "14:00", "20:00"}, {"C", "晚班", "20:00", "23:00"}})
        addRow(tx, possch,
               {{possch.line_no, ++line},
                {possch.schno, code},
                {possch.schname, name},
                {possch.scbdate, from},
                {possch.scedate, to}});
}

void addAttendance(Sample& sample)
{
    Transaction tx(sample.site.db());
    // The order matters because members are picked by index further on. Only the columns that the
    // visits and messages read are selected.
    const Rows members =
        tx.rows(from(ctm).select({ctm.ctmno, ctm.ctmname, ctm.groupno, ctm.tel1, ctm.addressc}).orderBy({ctm.ctmno}));
    addVisits(sample, tx, members);
    addMessages(sample, tx, members);
    addShifts(tx);
    for (int reader = 0; reader < 2; ++reader) {
        // The array counts from 0, the ports and controllers from 1.
        sample.site.settings().set(setting::cardReaders[size_t(reader)].port, reader + 1);
        sample.site.settings().set(setting::cardReaders[size_t(reader)].controller, reader + 1);
    }
    sample.site.settings().set(setting::readerPollSeconds, 30);
    sample.site.settings().set(setting::expiryColourDays, 7);
    sample.site.settings().set(setting::expiryNoticeDays, 7);
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"attendance", {"members", "member groups"}, addAttendance});

} // namespace kesta
