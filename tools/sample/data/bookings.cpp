/*
 * Makes bookings around today and turns most of the past ones into attendances with fees, many of
 * them paid. Each booking goes through up to three separate stages: the booking is committed, then
 * its attendance with a charge slip number, then the payment. A stage builds on what the one
 * before has stored, so their order matters, and a booking may stop after any of them. The
 * equipment is committed before the first booking is made.
 */
#include "bookings/rules/attendances.h"
#include "framework/library/numbering.h"
#include "sample.h"

namespace kesta {

namespace {

const QStringList slots{"AM1", "AM2", "PM1", "EV1"};
const QStringList courses{"SW01", "SW02", "FT01", "YG01", "YG02"};
const QStringList teachers{"S01", "S02", "S03"};
// The first two codes are those that addEquipment stores, so the two places must change together.
const QStringList equipment{"E01", "E02", ""};

void addEquipment(Transaction& tx)
{
    for (const auto& [code, name] : {std::pair{"E01", "跑步機一號"}, std::pair{"E02", "飛輪車一號"}})
        addRow(tx, goods, {{goods.goodno, code}, {goods.goodname, name}, {goods.unit, "台"}, {goods.equipment, 1}});
}

/// A booking of that day, checked in and charged when the day has passed.
void book(Sample& sample, const QString& member, Date day)
{
    Site& site = sample.site;
    Row booking(boclass);
    booking[boclass.tradeno] = *takeNumber(site, numbering::booking());
    booking[boclass.ctmno] = member;
    booking[boclass.bodate] = day;
    booking[boclass.tsecno] = sample.oneOf(slots);
    booking[boclass.schjno] = sample.oneOf(courses);
    booking[boclass.tsalesno] = sample.oneOf(teachers);
    booking[boclass.goodno] = sample.oneOf(equipment);
    booking[boclass.psalesno] = "S01";
    booking[boclass.datadate] = day.addDays(-sample.between(1, 10));
    booking[boclass.dtime] = QString("%1:%2").arg(sample.between(9, 20)).arg(sample.chance(50) ? "00" : "30");
    booking[boclass.borem] = sample.chance(30) ? QString("第一次上課，請提早十分鐘報到") : QString();
    {
        Transaction tx(site.db());
        tx.save(booking);
        tx.commit();
    }
    // Bookings for today or later stay open, and so do about one in five of the past ones. The
    // test on the date comes first, so no chance is drawn for an open day.
    if (day >= site.today() || !sample.chance(80))
        return;

    // The lines take the shape of the view's query, not of the bare table.
    Document attendance{Row(inclass), {Rows(initem_v.query().shape())}};
    Row& header = attendance.header;
    // Numbered by the day of the booking, as the attendance is dated in the past.
    header[inclass.tradeno] = *takeNumber(site, numbering::bookedAttendance(), day);
    header[inclass.ctmno] = booking[boclass.ctmno];
    header[inclass.bodate] = booking[boclass.bodate];
    header[inclass.tsecno] = booking[boclass.tsecno];
    header[inclass.schjno] = booking[boclass.schjno];
    header[inclass.tsalesno] = booking[boclass.tsalesno];
    header[inclass.goodno] = booking[boclass.goodno];
    header[inclass.btradeno] = booking[boclass.tradeno];
    header[inclass.psalesno] = "S01";
    header[inclass.datadate] = day;
    header[inclass.indate] = day;
    header[inclass.itsecno] = booking[boclass.tsecno];
    header[inclass.totqty] = 1;
    header[inclass.rtqty] = sample.between(0, 2);
    header[inclass.tqty] = sample.chance(70) ? header[inclass.rtqty] : Decimal();
    const QString course = booking[boclass.schjno];
    Row& fee = attendance[initem].add();
    // The prefix of the course picks the fee: SW01 is charged as B02 at 400, YG01 as B03 at 350,
    // and FT01 as B01 at 350.
    fee[initem.itemno] = course.startsWith("SW") ? "B02" : course.startsWith("YG") ? "B03" : "B01";
    fee[initem.amount] = course.startsWith("SW") ? 400 : 350;
    fee[initem.exdate] = day;
    fee[initem.rem] = "單堂費用";
    if (sample.chance(25)) {
        Row& towel = attendance[initem].add();
        towel[initem.itemno] = "C02";
        towel[initem.amount] = 50;
        towel[initem.exdate] = day;
    }
    // Summed from the lines, so the optional towel is included: a swimming course with a towel
    // comes to 400 + 50 = 450.
    Decimal total;
    for (const Row& line : attendance[initem])
        total += line[initem.amount];
    header[inclass.tamount] = total;
    tidyLines(attendance, attendanceDetails());
    {
        Transaction tx(site.db());
        // The slip is numbered first, and when that is refused nothing is stored. Either refusal
        // returns before the commit, which leaves the booking without an attendance.
        if (numberChargeSlip(tx, site, attendance).refused() || storeAttendance(tx, attendance).refused())
            return;
        tx.commit();
    }
    // Runs after the commit above, because the payment is given only the site and the attendance's
    // number and so has to find the stored attendance.
    if (sample.chance(70)) {
        Row tenders(paycharge);
        // About one payment in five falls 100 short, for example 250 on a fee of 350, so that some
        // attendances are left partly paid.
        tenders[paycharge.cashpay] = sample.chance(80) ? total : total - 100;
        (void)payAttendance(site, header[inclass.tradeno], tenders);
    }
}

void addBookings(Sample& sample)
{
    {
        Transaction tx(sample.site.db());
        addEquipment(tx);
        tx.commit();
    }
    // Only members whose status is Joined get bookings.
    const Rows members = sample.site.db().rows(
        from(ctm).select({ctm.ctmno}).where(ctm.chgmode == MemberStatus::Joined).orderBy({ctm.ctmno}));
    if (members.empty())
        return;
    // A quarter of the sample's size, held between 10 and 60: 100 members give 25 bookings, 1000
    // give 60.
    const int count = std::clamp(sample.members / 4, 10, 60);
    // The days run from 20 back to 5 ahead, so there are both finished and coming bookings.
    for (int n = 0; n < count; ++n)
        book(sample, members[sample.between(0, members.size() - 1)][ctm.ctmno],
             sample.site.today().addDays(sample.between(-20, 5)));
    // The board opens on today's bookings.
    for (int n = 0; n < 6; ++n)
        book(sample, members[n % members.size()][ctm.ctmno], sample.site.today());
}

} // namespace

// Its charge slips are numbered after those of the registrations.
const SampleStepRegistration
    registration({"bookings", {"fee items", "members", "courses", "registrations"}, addBookings});

} // namespace kesta
