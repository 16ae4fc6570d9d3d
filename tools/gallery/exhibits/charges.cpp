/*
 * Sets up the charge and refund screens with keys looked up in the sample data, and builds one
 * report layout directly, without its dialog. Where a screen needs input first, the preparation
 * sets the field and then presses the buttons.
 */
#include "gallery/exhibits.h"

#include "fees/charges/reports/unpaid_by_group.h"

namespace kesta {

void addChargeExhibits(Exhibits& exhibits)
{
    const Site& site = exhibits.site;
    const auto firstOf = [&site](const Column& column) { return site.db().lookUpValue(column, {}).toString(); };
    const auto refundedMember = [firstOf] { return Arguments{.member = firstOf(chargeb.ctmno)}; };
    for (const char* id : {"chargeadd", "chargebadd", "chargeblist", "getchargeadd", "getchargebadd", "seekchargei"})
        exhibits.screens[id].arguments = refundedMember;

    exhibits.screens["pcharge"].arguments = [firstOf] { return Arguments{.key = firstOf(charge.tradeno)}; };
    exhibits.screens["chargeall"].prepare = [](Screen& screen) {
        screen[chargei.exdate] = screen.today();
        screen.press("帶入資料");
        screen.press("全選");
    };
    exhibits.screens["chargebadd"].prepare = [firstOf](Screen& screen) {
        // The charge number has to stand in its field before bringin is pressed, and the refund
        // button comes after both.
        screen[chargeb.otradeno] = firstOf(charge.tradeno);
        screen.press("bringin");
        screen.press("全部退費");
    };
    exhibits.layouts[unpaidByGroupLayout] = [&site, firstOf] {
        // On 15 May the due dates run from 15 March to 15 May.
        const auto job = unpaidByGroup(site, {.dueDates = {site.today().addMonths(-2), site.today()},
                                              .status = UnpaidByGroupCriteria::Status::NotClosed,
                                              .group = firstOf(ctmgpitem.groupno),
                                              .withEarlier = true});
        // A refused result is not dereferenced; a default job goes back in its place.
        return job.refused() ? ReportJob() : *job;
    };
}

const ExhibitRegistration registration(addChargeExhibits);

} // namespace kesta
