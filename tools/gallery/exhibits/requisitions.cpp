/*
 * Opens two requisition printouts on their lowest numbers and builds the check-in slip directly
 * from a group entry, by way of its barcode.
 */
#include "gallery/exhibits.h"

#include "requisition/reports/check_in_slip.h"
#include "requisition/rules/requisition_barcode.h"

namespace kesta {

void addRequisitionExhibits(Exhibits& exhibits)
{
    const Site& site = exhibits.site;
    // The pointer to the column is copied into the lambda, because the list of pairs is gone once
    // the loop ends.
    for (const auto& [id, key] : {std::pair{"pgpreq", &gpreq.tradeno}, {"pgmop", &gmop.tradeno}}) {
        exhibits.screens[id].arguments = [&site, key = key] {
            return Arguments{.key = site.db().lowest(*key).toString()};
        };
    }
    exhibits.layouts["rpgpcheckin"] = [&site] {
        // Without an entry whose inorder is above zero, a blank row is used.
        const Row listed = site.db().first(from(ctmgpitem).where(ctmgpitem.inorder > 0)).value_or(Row(ctmgpitem));
        const GroupStanding standing(site.db(), {listed[ctmgpitem.ctmno]});
        const RequisitionBarcode barcode = standing.barcode(listed[ctmgpitem.ctmno], listed[ctmgpitem.groupno]);
        return checkInSlip(site.db(), barcode.member, barcodeText(site.settings(), barcode, BarcodeOn::CheckInSlip),
                           listed[ctmgpitem.ctmno2]);
    };
}

const ExhibitRegistration registration(addRequisitionExhibits);

} // namespace kesta
