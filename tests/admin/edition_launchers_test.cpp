#include "admin/screens/admin_screens.h"
#include "framework/library/menus.h"
#include "framework/screens/dialog.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class EditionLaunchers : public SiteTest {
protected:
    void addStandIns(Registry& registry)
    {
        for (const char* id : {"meb3", "mrvalue", "checkinout", "ptmrvalue"}) {
            registry.add(id, [this](const Opening& opening) {
                opened << opening.id + u' ' + opening.arguments.cell.funno();
                return Dialog{.opened = [](Screen& screen) { screen.quit(); }};
            });
        }
    }

    QStringList opened;
    Clerk clerk{*this, {addAdminScreens, [this](Registry& registry) { addStandIns(registry); }}};
};
KESTA_ON_BOTH_ENGINES(EditionLaunchers);

TEST_P(EditionLaunchers, TheChainOpensScreensUnderTheirCellsSwitchesAndEnds)
{
    site.settings().set(setting::loginRequired, true);
    // Withheld for this one cell, so mrvalue is refused and must be missing from the list below.
    site.session().rights.set(cellOfScreen("mrvalue"), Rights().withhold(Right::Open));
    int exits = 0;
    clerk.workspace().onExitRequested = [&] { ++exits; };

    clerk.open("funiomeb2_main").press("checkinout").press("功能");
    EXPECT_EQ(clerk.screenId(), "funiomeb2_fun");
    clerk.press("mrvalue").acknowledge("使用權限不足").press("meb3").press("報表");
    EXPECT_EQ(clerk.screenId(), "funiomeb2_prt");
    clerk.press("ptmrvalue").press("功能").press("櫃檯");
    EXPECT_EQ(clerk.screenId(), "funiomeb2_main");
    EXPECT_EQ(opened, (QStringList{"checkinout " + cellOfScreen("checkinout").funno(), "meb3 01-01",
                                   "ptmrvalue " + cellOfScreen("ptmrvalue").funno()}));
    clerk.press("結束");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(clerk.screenId(), "");

    clerk.open("funiomeb2").press("結束");
    EXPECT_EQ(exits, 2);
}

} // namespace
} // namespace kesta
