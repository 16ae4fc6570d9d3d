#include "gallery/exhibits.h"

#include "framework/library/custom_fields.h"
#include "members/reports/member_edition_lists.h"
#include "members/reports/value_reports.h"

namespace kesta {

void addMemberExhibits(Exhibits& exhibits)
{
    exhibits.screens["lookudf"].arguments = [&site = exhibits.site] {
        return Arguments{.rows = customCaptions(site.db())};
    };
    // The member edition's lists over the year behind, where the sample's dates lie.
    const auto lastYearOf = [](const DateColumn& date) {
        return [&date](Screen& screen) {
            const auto [first, last] = screen.rangeEnds(date);
            screen.set(*first, screen.today().addMonths(-12));
            screen.set(*last, screen.today().addMonths(12));
        };
    };
    exhibits.screens["pctmend2"].prepare = lastYearOf(ctm.atvdate);
    exhibits.screens["pdayctms"].prepare = lastYearOf(ctm.chgdate);
    // Its start is the earliest end of a membership, after every join of the sample.
    exhibits.screens["pctmitem"].prepare = [](Screen& screen) {
        screen.set(*screen.rangeEnds(ctmitem.indate).first, Date());
    };
    // The rosters go through the tick list, and the year of values starts where the sample's records do.
    for (const char* layout : {"rpmeb", "rpmeb1", "rpmeb3", "rpmeb4"})
        exhibits.layouts[layout] = [&site = exhibits.site, layout] {
            return memberRoster(site.db().rows(from(ctm).select(rosterColumns()).limit(60)), layout, true);
        };
    exhibits.layouts["rptymrvalue"] = [&site = exhibits.site] {
        const Date start = site.today().addMonths(-11);
        const Range everyone{site.db().lowest(ctm.ctmno), site.db().highest(ctm.ctmno)};
        return *yearOfValues(site.db(),
                             {.month = QString::number(start.year() * 100 + start.month()), .codes = everyone});
    };
}

const ExhibitRegistration registration(addMemberExhibits);

} // namespace kesta
