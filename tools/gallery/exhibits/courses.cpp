#include "gallery/exhibits.h"

namespace kesta {

void addCourseExhibits(Exhibits& exhibits)
{
    const Database& db = exhibits.site.db();
    exhibits.screens["pschjob"] = {[&db] { return Arguments{.key = db.lowest(schjob.schjno).toString()}; }};
    exhibits.screens["psclass"] = {[&db] { return Arguments{.key = db.lowest(sclass.sclassno).toString()}; }};
    exhibits.screens["schspg"] = {[&db] { return Arguments{.row = db.first(from(schjob).orderBy({schjob.schjno}))}; }};
    const auto students = [&db] {
        const Row opened = *db.first(from(sclass).orderBy({sclass.sclassno}));
        return Arguments{
            .rows = db.rows(from(classreg)
                                .lookUp({ctm.ctmname, ctm.tel1, ctm.motel2, ctm.addressc}, ctm.ctmno == classreg.ctmno)
                                .where(classreg.sclassno == opened[sclass.sclassno]))};
    };
    exhibits.screens["lookctmcreg"] = {students};
}

} // namespace kesta
