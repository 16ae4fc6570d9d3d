#include "sample/data/sample.h"

namespace kesta {

namespace {

void addFrontDesk(Sample& sample)
{
    Transaction tx(sample.site.db());
    // The payments taken at the desk carry the shift of the clerk who took them.
    for (const Row& payment : tx.rows(from(paycharge).select({paycharge.cashino})))
        tx.update(paycharge, {{paycharge.schno, sample.oneOf(QStringList{"A", "B", "C"})}},
                  paycharge.cashino == payment[paycharge.cashino]);
    tx.commit();
}

} // namespace

const SampleStepRegistration
    registration({"front desk", {"payments", "bookings", "tickets", "attendance"}, addFrontDesk});

} // namespace kesta
