#include "support/money/invoice_checks.h"

#include "schema/kd/codes.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// A number as it is compared: the case of its letters makes no other number.
QString compared(const QString& number)
{
    return number.toUpper();
}

/// The slips by the numbers they carry.
std::map<QString, std::set<QString>> carriersByNumber(const Reader& db)
{
    std::map<QString, std::set<QString>> carriers;
    for (const Row& slip : db.rows(from(paycharge).where(!isEmpty(paycharge.recpno))))
        carriers[compared(slip[paycharge.recpno])].insert(slip[paycharge.cashino]);
    return carriers;
}

} // namespace

QStringList invoiceFaults(const Reader& db)
{
    QStringList faults;
    std::set<QString> voided;
    for (const Row& voiding : db.rows(from(badrecp)))
        voided.insert(compared(voiding[badrecp.recpno]));
    // By slip, and by number.
    std::map<QString, QString> carried, carrier;
    for (const Row& slip : db.rows(from(paycharge).where(!isEmpty(paycharge.recpno)))) {
        const QString number = compared(slip[paycharge.recpno]), cashino = slip[paycharge.cashino];
        carried[cashino] = number;
        if (const auto [other, added] = carrier.emplace(number, cashino); !added)
            faults += QString("invoice %1 is on slips %2 and %3").arg(number, other->second, cashino);
    }
    for (const Row& entry : db.rows(from(id_recp))) {
        const QString number = compared(entry[id_recp.recpno]), slip = entry[id_recp.tradeno];
        if (voided.contains(number))
            continue;
        const auto last = carried.find(slip);
        // The pages of a roll invoice follow one another, and the slip carries the last.
        if (last == carried.end() || number.left(2) != last->second.left(2) || number > last->second)
            faults += QString("invoice %1 is given to slip %2, which carries %3, and is not voided")
                          .arg(number, slip, last == carried.end() ? QString("none") : last->second);
    }
    return faults;
}

QStringList InvoiceWatch::faults(const Reader& db)
{
    QStringList faults = invoiceFaults(db);
    const auto carriers = carriersByNumber(db);
    std::set<QString> voided;
    for (const Row& voiding : db.rows(from(badrecp)))
        voided.insert(compared(voiding[badrecp.recpno]));
    // A voiding deleted gives the number back to its slips, and one made again is seen anew.
    std::erase_if(carriers_, [&](const auto& seen) { return !voided.contains(seen.first); });
    for (const QString& number : voided) {
        const auto now = carriers.find(number);
        const std::set<QString> carrying = now == carriers.end() ? std::set<QString>() : now->second;
        const auto [seen, first] = carriers_.emplace(number, carrying);
        for (const QString& slip : carrying) {
            if (!first && !seen->second.contains(slip))
                faults += QString("voided invoice %1 is on slip %2, which did not carry it when it was voided")
                              .arg(number, slip);
        }
    }
    return faults;
}

} // namespace kesta
