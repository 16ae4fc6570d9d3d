/*
 * Opens the member group, member choice and address screens with a key, rows or a query from the
 * sample, and fills addredit by pressing its button.
 */
#include "gallery/exhibits.h"

#include "members/rules/address_tree.h"

namespace kesta {

void addMemberGroupExhibits(Exhibits& exhibits)
{
    const Site& site = exhibits.site;
    exhibits.screens["pctmgroup"].arguments = [&site] {
        return Arguments{.key = site.db().lowest(ctmgroup.groupno).toString()};
    };
    exhibits.screens["ctmcho"].arguments = [&site] {
        return Arguments{.rows = site.db().rows(ctm_v.query().limit(40))};
    };
    exhibits.screens["seekcity1"].arguments = [&site] {
        // The parent address is found by name, so the exhibit does not depend on how the address
        // table is numbered.
        return Arguments{.query = addressChildren(site.db().lookUp(addr.serno, addr.name == "大安區"))};
    };
    exhibits.screens["addredit"].prepare = [](Screen& screen) { screen.press("代入資料"); };
}

const ExhibitRegistration registration(addMemberGroupExhibits);

} // namespace kesta
