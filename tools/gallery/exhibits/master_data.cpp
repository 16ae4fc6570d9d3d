/*
 * Supplies the master data screens with sample rows and keys. The plabbrog2 screen and the
 * lplabelg2 layout use the same label rows, made anew at each call.
 */
#include "gallery/exhibits.h"

#include "masterdata/rules/goods_labels.h"

namespace kesta {

void addMasterDataExhibits(Exhibits& exhibits)
{
    Site& site = exhibits.site;
    const auto labels = [&site] { return *labelsFor(site, {{"", site.db().highest(goods.goodno)}, "", 3}); };
    exhibits.screens["phrase_old"].arguments = [] { return Arguments{.key = "共用片語"}; };
    exhibits.screens["goodspg"].arguments = [&site] { return Arguments{.row = site.db().first(from(goods))}; };
    exhibits.screens["plabbrog2"].arguments = [labels] { return Arguments{.rows = labels()}; };
    // Both labelsFor and finishLabels have to yield a result for the sample, since each is
    // dereferenced directly.
    exhibits.layouts["lplabelg2"] = [&site, labels] { return labelSheet(*finishLabels(site, labels())); };
}

const ExhibitRegistration registration(addMasterDataExhibits);

} // namespace kesta
