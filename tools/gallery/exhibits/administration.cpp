#include "gallery/exhibits.h"

namespace kesta {

void addAdminExhibits(Exhibits& exhibits)
{
    exhibits.site.session().loginTime = exhibits.site.clock().now();
    const Database& db = exhibits.site.db();
    const auto bulletin = [&db] { return Arguments{.row = db.first(cr::pubmsg_v.query())}; };
    exhibits.screens["pubmsgm"] = exhibits.screens["fpubmsg"] = {bulletin};
    exhibits.screens["pusermark"] = {[&db] { return Arguments{.key = db.highest(usermark.logno).toString()}; }};
}

} // namespace kesta
