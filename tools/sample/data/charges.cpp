/*
 * Makes the charge slips of the members: half a year of monthly fees for everyone, a course in
 * instalments for some, and for a few of those a credit or a write-off. ChargeMaker builds and
 * stores the slips, while addCharges decides who gets what. The number that addCourse returns ties
 * the later refunds to their course slip. Everything runs in one transaction, so the refunds find
 * charges that are written but not yet committed.
 */
#include "sample/data/sample.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/charges/rules/instalments.h"
#include "fees/charges/rules/refunds.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

/// Leaves serial numbers over for whoever tries the program; further slips get typed ones.
constexpr int mostSerialNumbers = 90000;
/// The monthly fees run from this many months ago to next month.
constexpr int monthsBack = 4;
constexpr int dueDay = 10;

// Reads the fee items and ways of payment once, when it is made, and reuses them for every member.
// It keeps references to the sample and the transaction, so both must outlive it.
class ChargeMaker {
public:
    ChargeMaker(Sample& sample, Transaction& tx)
        : sample_(sample), tx_(tx), items_(tx.rows(from(costi))), ways_(tx.rows(from(payway))),
          firstMonth_(sample.site.today().firstOfMonth().addMonths(-monthsBack))
    {
    }

    void addMonthlyFees(const Row& member)
    {
        Rows lines(chargei);
        // Six lines, from monthsBack months ago to next month: in June they fall due from 10
        // February to 10 July.
        for (int month = 0; month < monthsBack + 2; ++month) {
            const Date due = firstMonth_.addMonths(month).addDays(dueDay - 1);
            addLine(lines, "A01", due, QString("%1月份").arg(due.month()));
            // A locker can only be charged in the first month, so a slip has at most one such
            // line.
            if (month == 0 && sample_.chance(40))
                addLine(lines, "C01", due, QString("%1號櫃，半年").arg(sample_.between(1, 240)));
            if (month == 2 && sample_.chance(30))
                addLine(lines, "C02", due, "一季");
        }
        store(member, firstMonth_, "半年月費", "", lines);
    }

    /// Gives the slip's number.
    QString addCourse(const Row& member)
    {
        const Row way = sample_.oneOf(ways_);
        // Between 3 and 110 days after the first month begins, so the instalments of different
        // courses are at different stages.
        const Date start = firstMonth_.addDays(sample_.between(3, 110));
        // The way of payment drawn above sets both the number of instalments and the amount.
        // Billing months are asked for only when the member has a bcrddate.
        Rows lines = *layOutInstalments(sample_.site, {.paymentWay = way[payway.pwayno],
                                                       .count = way[payway.devqty].toInt(),
                                                       .start = start,
                                                       .amount = way[payway.eamt],
                                                       .withBillingMonths = !member[ctm.bcrddate].isEmpty()});
        return store(member, start, way[payway.pwname], way[payway.pwayno], lines);
    }

    /// The member gives the course up, and its last instalment is written off.
    void writeOff(const Row& member, const QString& chargeSlip)
    {
        Document slip = newRefund(member, chargeSlip, RefundState::PaidOut, "課程提前結束");
        bringInOpenCharges(tx_, slip);
        // Drops lines from the front until one is left, so the last of the open charges remains.
        // This has to happen before the balances are refunded, or the whole course would be
        // written off.
        while (slip[chargebi].size() > 1)
            slip[chargebi].removeAt(0);
        refundAllBalances(tx_, slip);
        slip[chargebi][0][chargebi.rem1] = "最後一期未上課";
        closeUpRefunds(slip);
        tidyLines(slip, refundDetails());
        saveCheckoutRefund(tx_, slip);
    }

    void addCredit(const Row& member, const QString& chargeSlip)
    {
        Document slip = newRefund(member, chargeSlip, RefundState::Unpaid, "因傷請假，退還部分課程費");
        // One line of 300, 600, 900 or 1200 under its own item, with no open charges brought in as
        // writeOff does. The slip is Unpaid, and its remark says that the credit is set against
        // the next payment.
        refundInOneLine(slip, "R01", 300 * sample_.between(1, 4));
        slip[chargebi][0][chargebi.rem1] = "於下次繳費時折抵";
        tidyLines(slip, refundDetails());
        saveRefund(tx_, slip);
    }

private:
    void addLine(Rows& lines, const char* item, Date due, const QString& summary) const
    {
        Row& line = lines.add();
        line[chargei.itemno] = item;
        // The item must be among the fee items read by the constructor, as the result of the
        // search is used directly.
        line[chargei.amount] = (*items_.find(costi.itemno == item))[costi.eamt];
        line[chargei.exdate] = due;
        line[chargei.rem] = summary;
    }

    QString store(const Row& member, Date date, const QString& summary, const QString& way, Rows& lines)
    {
        Row header(charge);
        // The counter is raised before the test, so slip 90000 still takes a serial number and the
        // next one becomes "Z0090001". It counts monthly fees and courses together.
        header[charge.tradeno] = ++slips_ <= mostSerialNumbers ? *takeNumber(tx_, sample_.site, numbering::charge())
                                                               : "Z" + zeroFilled(slips_, 7);
        header[charge.datadate] = date;
        header[charge.ctmno] = member[ctm.ctmno];
        header[charge.score] = summary;
        header[charge.pwayno] = way;
        // Each line carries the member's group, which addLine does not know.
        for (Row& line : lines)
            line[chargei.groupno] = member[ctm.groupno];
        return createChargeSlip(tx_, header, lines)[charge.tradeno];
    }

    Document newRefund(const Row& member, const QString& chargeSlip, RefundState::Code state, const char* summary)
    {
        // Reading with an empty header row gives a blank document with its detail lists in place.
        // The caller adds the lines, tidies and saves it.
        Document slip = readDocument(tx_, Row(chargeb), refundDetails());
        slip.header[chargeb.tradeno] = *takeNumber(tx_, sample_.site, numbering::refund());
        slip.header[chargeb.datadate] = sample_.site.today().addDays(-sample_.between(0, 9));
        slip.header[chargeb.ctmno] = member[ctm.ctmno];
        slip.header[chargeb.otradeno] = chargeSlip;
        slip.header[chargeb.paymark] = state;
        slip.header[chargeb.score] = summary;
        return slip;
    }

    Sample& sample_;
    Transaction& tx_;
    const Rows items_, ways_;
    const Date firstMonth_;
    int slips_ = 0;
};

void addCharges(Sample& sample)
{
    Transaction tx(sample.site.db());
    ChargeMaker maker(sample, tx);
    for (int index = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.groupno, ctm.bcrddate}))) {
        // The first member has one of everything.
        const bool first = index++ == 0;
        maker.addMonthlyFees(member);
        // The first member is tested before the chance, so this never skips it. The others go on
        // to a course in fewer than half the cases.
        if (!first && !sample.chance(45))
            continue;
        const QString course = maker.addCourse(member);
        if (first || sample.chance(6))
            maker.addCredit(member, course);
        // Drawn separately from the credit, so one course may have both. The credit is made first.
        if (first || sample.chance(6))
            maker.writeOff(member, course);
    }
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"charges", {"fee items", "members", "member groups"}, addCharges});

} // namespace kesta
