/*
 * Gives the attendance screens the sample data they need to open with something to show. The
 * lambdas stored here run later, when the gallery shows a screen: the arguments first, then the
 * preparation on the open screen. A simulated card reader stands in for the door hardware, and its
 * swipes come from members who have a card number.
 */
#include "attendance/rules/door_controllers.h"
#include "gallery/exhibits.h"

namespace kesta {

void addAttendanceExhibits(Exhibits& exhibits)
{
    Site& site = exhibits.site;
    // The sample site's readers, each with the swipes of the morning.
    auto readers = std::make_shared<std::map<QString, SimulatedReader>>();
    // The inmonitor preparation below holds the same map and adds swipes to it after this function
    // has returned.
    installControllerDriver(simulatedDriver(readers));
    const auto visitor = [&site] {
        return Arguments{.cell = {2, 1}, .member = site.db().lookUp(mindata.ctmno, mindata.tradedate == site.today())};
    };
    exhibits.screens["checkin"].arguments = visitor;
    exhibits.screens["checkout"].arguments = visitor;
    exhibits.screens["mebmsg"].arguments = [&site] {
        return Arguments{.key = site.db().lowest(svevent.tradeno).toString()};
    };
    exhibits.screens["msgclose"].arguments = [&site] {
        return Arguments{.member = site.db().lookUp(svevent.ctmno, svevent.clsmark == 0)};
    };
    // The desk after a code of nobody's that followed a member's: nobody on show, and the band says so.
    exhibits.screens["bchkinout"].prepare = [&site](Screen& screen) {
        scanInto(screen, "typed", site.db().lowest(ctm.ctmno).toString());
        scanInto(screen, "typed", "NOBODY");
    };
    exhibits.screens["ascon"].prepare = [](Screen& screen) { screen.press("expired"); };
    exhibits.screens["inmonitor"].prepare = [readers](Screen& screen) {
        const Rows cards = screen.db().rows(from(ctm).where(!isEmpty(ctm.cardno)).orderBy({ctm.ctmno}).limit(3));
        int minute = 0;
        // With three cards the swipes fall at 07:10, 07:11 and 07:12. They must be in the reader
        // before refresh is pressed.
        for (const Row& card : cards)
            (*readers)["01"].swipes.push_back({controllerCard(screen.settings(), card[ctm.cardno]), screen.today(),
                                               QString("07:%1").arg(10 + minute++)});
        screen.press("refresh");
    };
}

const ExhibitRegistration registration(addAttendanceExhibits);

} // namespace kesta
