#include "support/money/invoice_checks.h"

#include "schema/kd/codes.h"
#include "schema/mq/payments.h"

#include <set>

namespace kesta {

QStringList invoiceFaults(const Reader& db)
{
    QStringList faults;
    std::set<QString> voided;
    for (const Row& voiding : db.rows(from(badrecp)))
        voided.insert(voiding[badrecp.recpno]);
    // By slip, and by number.
    std::map<QString, QString> carried, carrier;
    for (const Row& slip : db.rows(from(paycharge).where(!isEmpty(paycharge.recpno)))) {
        const QString number = slip[paycharge.recpno], cashino = slip[paycharge.cashino];
        carried[cashino] = number;
        if (const auto [other, added] = carrier.emplace(number, cashino); !added)
            faults += QString("invoice %1 is on slips %2 and %3").arg(number, other->second, cashino);
    }
    for (const Row& entry : db.rows(from(id_recp))) {
        const QString number = entry[id_recp.recpno], slip = entry[id_recp.tradeno];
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

} // namespace kesta
