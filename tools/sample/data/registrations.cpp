#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "framework/library/settings.h"
#include "sample/data/sample.h"

namespace kesta {

void addRegistrationFees(Sample& sample)
{
    Site& site = sample.site;
    site.settings().set(setting::registrationMakesCharges, true);
    const int decimals = site.settings()[setting::amountDecimals];
    const Rows registrations = site.db().rows(from(classreg).orderBy({classreg.regidno}).limit(12));
    for (int serial = 0; const Row& stored : registrations) {
        Document registration = readDocument(site.db(), stored, registrationDetails());
        (void)bringClassFees(site.db(), site.settings(), registration);
        for (Row& line : registration[critems])
            line[critems.exdate] = stored[classreg.datadate].addDays(7);
        // Every third pays its cleaning fee in two instalments, a month apart.
        if (serial++ % 3 == 0 && !registration[critemo].empty()) {
            Row& fee = registration[critemo][0];
            fee[critemo.exdate] = stored[classreg.datadate];
            const auto instalments = sundryInstalments(fee,
                                                       {.kind = DateSeries::Kind::Sundry,
                                                        .by = DateSeries::By::Count,
                                                        .months = true,
                                                        .interval = 1,
                                                        .count = 2,
                                                        .start = stored[classreg.datadate]},
                                                       fee[critemo.itemno], fee[critemo.amount] / 2);
            for (const Row& instalment : *instalments)
                registration[critemo2].add(instalment);
        }
        tidyLines(registration, registrationDetails());
        completeRegistration(registration, decimals);
        RegistrationSave how{.today = site.today(), .decimals = decimals, .transfers = true};
        how.chargeNumbers = *takeChargeNumbers(site, registration);
        Transaction tx(site.db());
        (void)storeRegistration(tx, registration, Document{stored}, how);
        tx.commit();
    }
}

} // namespace kesta
