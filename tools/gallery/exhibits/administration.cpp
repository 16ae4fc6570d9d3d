#include "gallery/exhibits.h"

#include <QTimer>

namespace kesta {

void addAdminExhibits(Exhibits& exhibits)
{
    exhibits.site.session().loginTime = exhibits.site.clock().now();
    const Database& db = exhibits.site.db();
    const auto bulletin = [&db] { return Arguments{.row = db.first(cr::pubmsg_v.query())}; };
    exhibits.screens["pubmsgm"] = exhibits.screens["fpubmsg"] = {bulletin};
    // With the first bulletin of the notice line in, once the screen is at rest.
    exhibits.screens["fmenu"].prepare = [](Screen& desktop) {
        if (auto* timer = desktop.findChild<QTimer*>("noticetimer"))
            for (int tick = 0; tick < 30; ++tick)
                QMetaObject::invokeMethod(timer, "timeout", Qt::QueuedConnection);
    };
    exhibits.screens["pusermark"] = {[&db] { return Arguments{.key = db.highest(usermark.logno).toString()}; }};
}

const ExhibitRegistration registration(addAdminExhibits);

} // namespace kesta
