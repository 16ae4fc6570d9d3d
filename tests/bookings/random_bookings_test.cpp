#include "bookings/rules/attendances.h"
#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/money/random_cashier.h"
#include "support/site/site_test.h"

#include <map>

namespace kesta {
namespace {

using testing::IsEmpty;
using Result = RandomCashier::Result;

/// Saves, edits and pays attendances at random beside the cashier's own work, which pays and refunds their charge lines
/// by every other path. It drops no charged line: the cashier's payments begun earlier may name it, and the payment
/// service does not yet refuse a line that has gone since.
class AttendanceClerk {
public:
    explicit AttendanceClerk(Site& site) : site_(site) {}

    Result add(QRandomGenerator& random)
    {
        Document attendance{Row(inclass), {Rows(initem_v.query().shape())}};
        attendance.header[inclass.ctmno] = QString("R%1").arg(random.bounded(4));
        attendance.header[inclass.datadate] = site_.today();
        addLines(random, attendance);
        const Outcome<QString> number = takeNumber(site_, numbering::bookedAttendance());
        if (number.refused())
            return Result::Refused;
        attendance.header[inclass.tradeno] = *number;
        return store(attendance);
    }

    Result edit(QRandomGenerator& random)
    {
        std::optional<Document> attendance = any(random);
        if (!attendance)
            return Result::Idle;
        Rows& lines = (*attendance)[initem];
        if (!lines.empty() && random.bounded(2) == 0)
            lines[random.bounded(lines.size())][initem.amount] = 10 * random.bounded(1, 80);
        addLines(random, *attendance);
        return store(*attendance);
    }

    Result pay(QRandomGenerator& random)
    {
        std::optional<Document> attendance = any(random);
        if (!attendance)
            return Result::Idle;
        Row tenders(paycharge);
        tenders[paycharge.cashpay] = 10 * random.bounded(60);
        tenders[paycharge.checkpay] = random.bounded(4) == 0 ? 10 * random.bounded(20) : 0;
        tenders[paycharge.dispay] = random.bounded(5) == 0 ? 10 * random.bounded(3) : 0;
        return payAttendance(site_, attendance->header[inclass.tradeno], tenders).refused() ? Result::Refused
                                                                                            : Result::Stored;
    }

private:
    void addLines(QRandomGenerator& random, Document& attendance)
    {
        for (int count = random.bounded(0, 3); count > 0; --count) {
            Row& line = attendance[initem].add();
            line[initem.itemno] = random.bounded(5) == 0 ? QString() : QString("F%1").arg(random.bounded(2));
            line[initem.amount] = 10 * random.bounded(1, 80);
            line[initem.exdate] = site_.today().addDays(random.bounded(2));
        }
    }

    std::optional<Document> any(QRandomGenerator& random)
    {
        const Rows headers = site_.db().rows(from(inclass));
        if (headers.empty())
            return std::nullopt;
        return readDocument(site_.db(), headers[random.bounded(headers.size())], attendanceDetails());
    }

    Result store(Document& attendance)
    {
        tidyLines(attendance, attendanceDetails());
        if (numberChargeSlip(site_, attendance).refused())
            return Result::Refused;
        Transaction tx(site_.db());
        if (storeAttendance(tx, attendance).refused())
            return Result::Refused;
        tx.commit();
        return Result::Stored;
    }

    Site& site_;
};

/// Each charged fee line has its charge line, of its item and amount, and no other line is on the slip. (What the fee
/// lines show as paid follows the charge lines at the attendance's own saves and checkouts only.)
QStringList attendanceFaults(const Reader& db)
{
    QStringList faults;
    for (const Row& header : db.rows(from(inclass))) {
        const QString slip = header[inclass.gtradeno];
        std::map<qint64, Row> charged;
        for (const Row& line : db.rows(from(chargei).where(chargei.tradeno == slip && !isEmpty(chargei.tradeno))))
            charged.emplace(line[chargei.pkno].toInt(), line);
        int lines = 0;
        for (const Row& fee : db.rows(from(initem).where(initem.tradeno == header[inclass.tradeno]))) {
            if (fee[initem.itemno].isEmpty()) {
                if (!fee[initem.payamo].isZero())
                    faults += header[inclass.tradeno] + " has an uncharged line that is paid";
                continue;
            }
            ++lines;
            const auto found = charged.find(fee[initem.pkno].toInt());
            if (found == charged.end())
                faults += header[inclass.tradeno] + " lacks a charge line for its line " + fee[initem.pkno].toString();
            else if (found->second[chargei.amount] != fee[initem.amount] ||
                     found->second[chargei.itemno] != fee[initem.itemno])
                faults += header[inclass.tradeno] + " and its slip disagree on line " + fee[initem.pkno].toString();
        }
        if (lines != int(charged.size()))
            faults += header[inclass.tradeno] + " has charge lines that are not its lines";
    }
    return faults;
}

class RandomBookings : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomBookings);

TEST_P(RandomBookings, AttendancesKeepTheirSlipsInLineWhilePaidAtTheCheckoutAndByEveryOtherPath)
{
    RandomCashier::furnish(db);
    RandomCashier cashier(site, 2031);
    AttendanceClerk clerk(site);
    const auto as = [&clerk](Result (AttendanceClerk::*run)(QRandomGenerator&)) {
        return [&clerk, run](QRandomGenerator& random) { return (clerk.*run)(random); };
    };
    cashier.foreignSources = {"上課報到"};
    cashier.foreignChargeLines = oneOf(chargei.tradeno, from(inclass).select({inclass.gtradeno}));
    cashier.extras = {{"add attendance", 4, as(&AttendanceClerk::add)},
                      {"edit attendance", 3, as(&AttendanceClerk::edit)},
                      {"check out attendance", 4, as(&AttendanceClerk::pay)}};
    std::set<std::pair<QString, Result>> met;
    for (int number = 1; number <= 300; ++number) {
        const auto [name, result] = cashier.step();
        met.emplace(name, result);
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        ASSERT_THAT(moneyFaults(db), IsEmpty());
        ASSERT_THAT(attendanceFaults(db), IsEmpty());
    }
    for (const auto& wanted :
         std::initializer_list<std::pair<QString, Result>>{{"add attendance", Result::Stored},
                                                           {"edit attendance", Result::Stored},
                                                           {"check out attendance", Result::Stored},
                                                           {"check out attendance", Result::Refused}})
        EXPECT_TRUE(met.contains(wanted)) << wanted.first.toStdString() << int(wanted.second);
}

} // namespace
} // namespace kesta
