#include "sample/data/sample.h"

namespace kesta {

namespace {

void addFrontDesk(Sample& sample)
{
    const struct {
        const char *code, *name, *start, *end;
    } shifts[]{{"A", "早班", "08:00", "14:00"}, {"B", "午班", "14:00", "20:00"}, {"C", "晚班", "20:00", "23:00"}};
    Transaction tx(sample.site.db());
    int line = 0;
    for (const auto& shift : shifts)
        addRow(tx, possch,
               {{possch.line_no, ++line},
                {possch.schno, shift.code},
                {possch.schname, shift.name},
                {possch.scbdate, shift.start},
                {possch.scedate, shift.end}});
    // The payments taken at the desk carry the shift of the clerk who took them.
    for (const Row& payment : tx.rows(from(paycharge).select({paycharge.cashino})))
        tx.update(paycharge, {{paycharge.schno, sample.oneOf(QStringList{"A", "B", "C"})}},
                  paycharge.cashino == payment[paycharge.cashino]);
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"front desk", {"payments", "bookings", "tickets"}, addFrontDesk});

} // namespace kesta
