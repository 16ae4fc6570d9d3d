/*
 * Registers the front desk's screens under one call. The three functions declared here are defined
 * beside their screens, so callers need just addFrontDeskScreens.
 */
#include "frontdesk/screens/frontdesk_screens.h"

#include "framework/screens/screens.h"
#include "schema/kd/members.h"

namespace kesta {

void addConsoles(Registry& registry);
void addConsoleShiftScreens(Registry& registry);
void addBalanceWindows(Registry& registry);

namespace {

/// lookctmc: the console's chooser among the members that a lookup found.
Lookups consoleMemberChooser()
{
    return {
        .key = ctm.ctmno,
        .columns =
            {
                Field{"會員代號", ctm.ctmno},
                Field{"會員名稱", ctm.ctmname},
                Field{"電      話", ctm.tel1},
                Field{"身份證號", ctm.idno},
                Field{"通訊地址", ctm.addressc},
            },
        .chooser = {.caption = "客戶會員資料瀏覽視窗", .rowButtons = true},
    };
}

} // namespace

void addFrontDeskScreens(Registry& registry)
{
    addConsoles(registry);
    addConsoleShiftScreens(registry);
    addBalanceWindows(registry);
    // Registers the chooser under the name "lookctmc"; its key is the member code, which is what
    // identifies the row picked.
    addLookups(registry, {.chooser = "lookctmc"}, consoleMemberChooser);
}

} // namespace kesta
