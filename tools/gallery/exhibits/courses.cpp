/*
 * Opens the course screens on the first records of the sample by number, and lookctmcreg on the
 * students of its first class. The queries run when a screen is opened, not while the exhibits are
 * being added.
 */
#include "courses/rules/class_opening.h"
#include "gallery/exhibits.h"

namespace kesta {

void addCourseExhibits(Exhibits& exhibits)
{
    const Database& db = exhibits.site.db();
    exhibits.screens["pschjob"] = {[&db] { return Arguments{.key = db.lowest(schjob.schjno).toString()}; }};
    exhibits.screens["psclass"] = {[&db] { return Arguments{.key = db.lowest(sclass.sclassno).toString()}; }};
    exhibits.screens["schspg"] = {[&db] { return Arguments{.row = db.first(from(schjob).orderBy({schjob.schjno}))}; }};
    const auto students = [&db] {
        // The sample must hold at least one class, because the first one is dereferenced at once.
        const Row opened = *db.first(from(sclass).orderBy({sclass.sclassno}));
        return Arguments{.rows = classStudents(db, opened[sclass.sclassno], opened[sclass.schjno])};
    };
    exhibits.screens["lookctmcreg"] = {students};
    exhibits.screens["ccacount"] = {[&db] { return Arguments{.member = db.lowest(classreg.ctmno).toString()}; }};
    exhibits.screens["pccall"] = {[&db] { return Arguments{.key = db.lowest(ccall.tradeno).toString()}; }};
}

const ExhibitRegistration registration(addCourseExhibits);

} // namespace kesta
