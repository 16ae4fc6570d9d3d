/*
 * Checks the menu trees against the table of functions that rights are granted on. A recursive
 * walk looks up the entries that open a screen by their cell, and a second test checks that
 * function numbers convert back to the same cell and that names and remarks fit the columns of the
 * rights table.
 */
#include "framework/library/menus.h"
#include "platform/core/text.h"
#include "schema/schema.h"
#include "support/main/printers.h"

namespace kesta {

namespace {

void expectGrantable(const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        expectGrantable(entry.entries);
        if (entry.screen.isEmpty())
            continue;
        const auto function = std::ranges::find(menuitem(), entry.cell, &MenuFunction::cell);
        // ASSERT_NE keeps the end iterator from being read below. It leaves only the current call,
        // so the callers' loops go on.
        ASSERT_NE(function, menuitem().end()) << entry.screen.toStdString();
        // The entry meb2 is governed by the function whose screen is meb, so it is compared with
        // that name.
        const bool memberEdition = entry.screen == "meb2";
        EXPECT_EQ(function->screen, memberEdition ? "meb" : entry.screen);
    }
}

} // namespace

TEST(Menus, EveryBarIsGovernedByItsOwnScreensRights)
{
    expectGrantable(mainMenu());
    expectGrantable(memberMenu());
    EXPECT_EQ(cellOfScreen("usermark").funno(), "10-03");
    EXPECT_EQ(cellOfScreen("paycharge3").funno(), "03-06");
    EXPECT_EQ(cellOfScreen("meb3").funno(), "01-01");
    EXPECT_EQ(cellOfScreen("checkinout").funno(), "08-13");
    EXPECT_TRUE(cellOfScreen("seekctm").isEmpty());
}

TEST(Menus, FunctionsFitTheRightsRows)
{
    for (const MenuFunction& function : menuitem()) {
        EXPECT_EQ(MenuCell::fromFunno(function.cell.funno()), function.cell);
        EXPECT_LE(big5Width(function.name), useritem.funname.width());
        EXPECT_LE(big5Width(function.remark), useritem.rem.width());
    }
    EXPECT_EQ(MenuCell::fromFunno(" 3, 6"), (MenuCell{3, 6}));
}

} // namespace kesta
