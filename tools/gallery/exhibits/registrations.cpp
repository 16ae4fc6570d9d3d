/*
 * Opens the registration and instalment screens on the sample's lowest registration numbers, and
 * builds two report layouts without their dialogs. Each screen is assigned as a whole exhibit,
 * which replaces whatever stood under its id, a preparation included. The lambdas query the
 * database when they are called, while the ranges for the layouts are fixed here and copied into
 * them.
 */
#include "courses/reports/course_reports.h"
#include "courses/rules/registration.h"
#include "courses/screens/registration_screens.h"
#include "gallery/exhibits.h"

namespace kesta {

void addRegistrationExhibits(Exhibits& exhibits)
{
    const Database& db = exhibits.site.db();
    const auto first = [&db] { return db.lowest(classreg.regidno).toString(); };
    exhibits.screens["classreg"] = {[first] { return Arguments{.key = first()}; }};
    exhibits.screens["pclassreg"] = {[first] { return Arguments{.key = first()}; }};
    exhibits.screens["looksclassin"] = {[&db] {
        // Finds the member of the registration with the lowest number, the same registration that
        // classreg opens on.
        return Arguments{.member = db.lookUp(classreg.ctmno, classreg.regidno == db.lowest(classreg.regidno))};
    }};
    exhibits.screens["debtments"] = {
        [&db] { return Arguments{.row = db.first(from(critems).orderBy({critems.regidno}))}; }};
    // The preview of a tuition spread over instalments: a registration's tuition lines stand in for a series.
    exhibits.screens["lookdebts"] = {[&db] {
        return Arguments{
            .more = InstalmentRows{db.rows(from(critems).where(critems.regidno == db.lowest(critems.regidno)))}};
    }};
    exhibits.screens["critemo2"] = {[&db] {
        const auto fee = db.first(from(critemo).orderBy({critemo.regidno}));
        // Instalments are matched on both the registration and the number of the fee line, so
        // those of another line in the same registration stay out. Without a fee line the list is
        // empty but still has the shape of critemo2.
        Rows instalments = fee ? db.rows(from(critemo2).where(critemo2.regidno == (*fee)[critemo.regidno] &&
                                                              critemo2.opkno == (*fee)[critemo.pkno]))
                               : Rows(critemo2);
        return Arguments{.row = fee, .mode = Mode::Edit, .more = InstalmentRows{instalments}};
    }};
    exhibits.screens["pctmsign"] = {
        .prepare = [&db](Screen& screen) { screen[sclass.sclassno] = db.lowest(sclass.sclassno).toString(); }};
    // In character order the tilde comes after the ASCII letters and digits, so codes made of
    // these lie below the upper end.
    const Range codes{QString(), QString("~")};
    const Range days{Date(), Date(2999, 12, 31)};
    exhibits.layouts["rpreglist2"] = [&exhibits, codes, days] {
        return classRoster(exhibits.site.db(), exhibits.site.settings(),
                           {.classes = codes, .courses = codes, .entered = days, .ended = days, .byClass = true});
    };
    exhibits.layouts["rpctmatt2"] = [&exhibits, codes, days] {
        return periodAttendance(
            exhibits.site.db(), exhibits.site.settings(),
            {.dates = days, .classes = codes, .courses = codes, .members = codes, .byEntries = true});
    };
    exhibits.screens["critemo2pay"] = {
        [&db] { return Arguments{.row = db.first(from(critemo).orderBy({critemo.regidno}))}; }};
}

const ExhibitRegistration registration(addRegistrationExhibits);

} // namespace kesta
