/*
 * Tests the grids that offer tastes and set-meal items, with the page count and font parsing they
 * build on. The grid tests store rows, touch a group button or step a page, then read buttons,
 * counters and refreshes back from the host. The psqlquery property decides which tables are
 * filled and read, so it is set before rows are added. Grid state stays in the host between steps,
 * and later checks rely on it.
 */
#include "restaurant_fixture.h"

#include "controls/restaurant/paging.h"

#include "platform/core/error.h"
#include "platform/db/typed_sql.h"

namespace kesta::restaurant {

namespace {

constexpr setting::Switch itemLooksFromRows{6, 55};

} // namespace

class OptionGrids : public RestaurantTest {};
KESTA_ON_BOTH_ENGINES(OptionGrids);

TEST(Paging, OneButtonGivesWayToThePagingControlOnceThereAreMorePages)
{
    // Rows, buttons, expected pages. One button is kept for paging as soon as the rows reach the
    // number of buttons: 12 rows on 12 buttons make pages of 11 and 1, and 23 make 11, 11 and 1.
    const std::tuple<int, int, int> cases[] = {{0, 12, 0},  {1, 12, 1}, {11, 12, 1}, {12, 12, 2},
                                               {23, 12, 3}, {15, 8, 3}, {3, 2, 3}};
    for (const auto& [rows, buttons, pages] : cases)
        EXPECT_EQ(pageCount(rows, buttons), pages) << rows << " " << buttons;
    // With its one button given to paging, such a grid could show no row.
    EXPECT_THROW(ButtonGrid("menuctnoi", "gbtnoi", 1), Error);
    ButtonGrid grid("menuctnoi", "gbtnoi", 3);
    EXPECT_EQ(grid.find("GBTNOI3"), &grid.button(3));
    EXPECT_EQ(grid.find("gbtnoi4"), nullptr);
}

TEST(Paging, AFontTextSetsNameAndSizeAndIgnoresTheRest)
{
    // Without a comma nothing changes, not even the name, and a blank name also keeps the 20 from
    // being taken. Once there is a name it is set, while a size of 0 or none leaves the button's
    // 9.
    const std::tuple<const char*, const char*, int> cases[] = {{"標楷體,14,B", "標楷體", 14},
                                                               {"標楷體", "細明體", 9},
                                                               {" ,20", "細明體", 9},
                                                               {"Arial,0", "Arial", 9},
                                                               {"Arial,", "Arial", 9}};
    for (const auto& [text, name, size] : cases) {
        GridButton button{.fontName = "細明體", .fontSize = 9};
        applyFontText(button, text);
        EXPECT_EQ(button.fontName, name) << text;
        EXPECT_EQ(button.fontSize, size) << text;
    }
}

TEST_P(OptionGrids, ATasteGroupShowsItsFirstPageAndPagesOnEitherSource)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        // Item n has key 100 + n and price n, so button 2 of the first page is key 102 at price 2.
        addItems(Options::Tastes, "G1", 23);
        // The same taste under another group, whose key differs only in the group, marks nothing.
        host.state.lcOmemo = "," + selectionKey("G2", 113) + "," + selectionKey("G1", 113);
        ASSERT_TRUE(touch(Options::Tastes, "G1"));
        ButtonGrid& tastes = grid(Grid::TasteItem);
        EXPECT_EQ(host.props.pvxgsno, "G1");
        EXPECT_EQ(host.props.pvxgxno, 101);
        EXPECT_EQ(std::pair(tastes.pages, tastes.page), std::pair(3, 1));
        EXPECT_EQ(shown(Grid::TasteItem).size(), 11);
        EXPECT_TRUE(tastes.point1.visible);
        EXPECT_EQ(tastes.point1.ppmode, 3);
        EXPECT_EQ(tastes.button(2).ppkno, 102);
        EXPECT_EQ(tastes.button(2).pprice, 2);
        EXPECT_EQ(tastes.button(2).pmode, 1);
        EXPECT_EQ(tastes.button(2).background, 222);
        // This count is not reset between the passes, unlike host.refreshes.
        EXPECT_EQ(grid(Grid::TasteGroup).button(1).refreshes, overSql ? 2 : 1);

        ASSERT_TRUE(pageNext(site, host, Options::Tastes, 3));
        EXPECT_EQ(tastes.page, 2);
        // Page two opens with item 12, captioned "G1" plus "12". The chosen key 113 is item 13,
        // hence its second button.
        EXPECT_EQ(shown(Grid::TasteItem).first(), "G112");
        EXPECT_TRUE(tastes.button(2).pselect);
        EXPECT_FALSE(tastes.button(1).pselect);
        pageNext(site, host, Options::Tastes, 3);
        // Page 3 is the last, so this step moves nothing, like the third step back below.
        pageNext(site, host, Options::Tastes, 3);
        EXPECT_EQ(tastes.page, 3);
        EXPECT_EQ(shown(Grid::TasteItem), QStringList{"G123"});
        EXPECT_TRUE(tastes.point1.visible);
        pageBack(site, host, Options::Tastes, 3);
        pageBack(site, host, Options::Tastes, 3);
        pageBack(site, host, Options::Tastes, 3);
        EXPECT_EQ(tastes.page, 1);
        EXPECT_EQ(shown(Grid::TasteItem).size(), 11);
        // Three steps forward and three back, the two that could not move included. The touch adds
        // nothing here.
        EXPECT_EQ(host.refreshes, 6);
        host.refreshes = 0;
    }
}

TEST_P(OptionGrids, AGroupOfOnePageOrNoneShowsNoPagingControl)
{
    const std::tuple<int, int, int> cases[] = {{11, 1, 11}, {12, 2, 11}, {0, 0, 0}};
    for (const auto& [count, pages, first] : cases) {
        const QString group = "N" + QString::number(count);
        addItems(Options::Tastes, group, count);
        // No item here has key 5, so an empty group shows that it leaves the current item alone.
        host.props.pvxgxno = 5;
        ASSERT_TRUE(touch(Options::Tastes, group));
        EXPECT_EQ(grid(Grid::TasteItem).pages, pages);
        EXPECT_EQ(shown(Grid::TasteItem).size(), first);
        EXPECT_EQ(grid(Grid::TasteItem).point1.visible, pages > 1);
        EXPECT_EQ(host.props.pvxgxno, count ? 101 : 5);
    }
    // A group that lost its rows since it was counted shows nothing on its later page.
    touch(Options::Tastes, "N12");
    runSql(db, "DELETE FROM " + localTables().vxtstm.name() + " WHERE gtstno = 'N12'");
    // The two pages counted at the touch still let the step reach page 2; finding no rows there,
    // it hides the paging control too.
    pageNext(site, host, Options::Tastes, 3);
    EXPECT_EQ(grid(Grid::TasteItem).page, 2);
    EXPECT_TRUE(shown(Grid::TasteItem).isEmpty());
    EXPECT_FALSE(grid(Grid::TasteItem).point1.visible);
}

TEST_P(OptionGrids, SetMealItemsShowTheirChosenQuantities)
{
    addItems(Options::SetMeals, "P1", 15);
    // A choice is the item's key followed by its quantity, here padded to five places. Key 109 is
    // item 9, which is second on page two at 7 items a page.
    host.state.lcPmemo = "," + selectionKey("P1", 109) + "    3";
    ASSERT_TRUE(touch(Options::SetMeals, "P1"));
    ButtonGrid& items = grid(Grid::SetMealItem);
    EXPECT_EQ(std::pair(items.pages, shown(Grid::SetMealItem).size()), std::pair(3, qsizetype(7)));
    EXPECT_EQ(items.button(1).pmode, 2);
    pageNext(site, host, Options::SetMeals, 3);
    EXPECT_TRUE(items.button(2).pselect);
    EXPECT_EQ(items.button(2).pqty, 3);
    EXPECT_EQ(items.button(1).pqty, 0);
    pageNext(site, host, Options::SetMeals, 3);
    EXPECT_EQ(shown(Grid::SetMealItem), QStringList{"P115"});
    // A second group starts again at its first page.
    addItems(Options::SetMeals, "P2", 9);
    ASSERT_TRUE(touch(Options::SetMeals, "P2"));
    EXPECT_EQ(std::pair(items.pages, items.page), std::pair(2, 1));
    // The 3 this button showed for P1 must not stay behind.
    EXPECT_EQ(items.button(2).pqty, 0);
}

TEST_P(OptionGrids, ItemsTakeTheirLooksFromTheirRowsOnlyWhenTheSettingSaysSo)
{
    addItems(Options::Tastes, "G1", 1,
             {{localTables().vxtstm.bbackcolor, 555},
              {localTables().vxtstm.gfontname, "標楷體,14,B"},
              {localTables().vxtstm.gfontcolor, 255}});
    addItems(Options::Tastes, "G2", 1);
    site.settings().set(itemLooksFromRows, true);
    touch(Options::Tastes, "G1");
    // Later touches redraw this same button, so the checks also prove that the previous group's
    // looks are gone.
    const GridButton& button = grid(Grid::TasteItem).button(1);
    EXPECT_EQ(std::tuple(button.background, button.fontName, button.fontSize, button.foreColour),
              std::tuple(555, QString("標楷體"), 14, 255));
    touch(Options::Tastes, "G2");
    EXPECT_EQ(std::tuple(button.background, button.fontName, button.fontSize, button.foreColour),
              std::tuple(222, QString("細明體"), 12, 0));
    // The row of G1 still holds its looks; the next touch passes over them, so a change of the
    // setting takes effect at once.
    site.settings().set(itemLooksFromRows, false);
    touch(Options::Tastes, "G1");
    EXPECT_EQ(std::tuple(button.background, button.fontName, button.foreColour), std::tuple(222, QString("細明體"), 0));
}

TEST_P(OptionGrids, GroupPagesComeFromTheItemOrItsKindAndNextResetsTheirLooks)
{
    const RestaurantTables& t = localTables();
    for (int k = 1; k <= 7; ++k)
        addGroup(t.vxmmgt, "T" + QString::number(k), k);
    addGroup(t.vxmmkt, "K1", 1, 0);
    ButtonGrid& groups = grid(Grid::TasteGroup);
    // No touch has drawn the groups, so the counters are set by hand: seven groups at five to a
    // page.
    groups.pages = 2;
    groups.page = 1;
    groups.button(1).background = 999;
    groups.button(1).pvxkno = 4;
    pageNext(site, host, Options::Tastes, 2);
    EXPECT_EQ(shown(Grid::TasteGroup), (QStringList{"名T6", "名T7"}));
    EXPECT_EQ(groups.button(1).pvxgsno, "T6");
    EXPECT_EQ(groups.button(1).pvxkno, 0);
    EXPECT_EQ(groups.button(1).background, 111);
    // A step back keeps this colour, where the step forward put the default 111 in place of it.
    groups.button(1).background = 999;
    pageBack(site, host, Options::Tastes, 2);
    EXPECT_EQ(shown(Grid::TasteGroup).size(), 5);
    EXPECT_EQ(groups.button(1).background, 999);

    // Now the groups come from vxmmkt, whose row was stored for item 0. The grid is on page 1
    // already, and the step back reads that page again.
    host.props.podatatype = "1";
    pageBack(site, host, Options::Tastes, 2);
    EXPECT_EQ(shown(Grid::TasteGroup), QStringList{"名K1"});

    const auto& p = t.vxmmgp;
    // The caption is in the row's own pkname, so no vxtst row is needed. The group of item 7 is
    // found although podatatype is still "1".
    addRow(p, {{p.vxmno, "M1"}, {p.kpkno, 2}, {p.gpkno, 7}, {p.gtstno, "P1"}, {p.pkname, "主餐"}, {p.line_no, 1}});
    pageBack(site, host, Options::SetMeals, 2);
    EXPECT_EQ(shown(Grid::SetMealGroup), QStringList{"主餐"});
    EXPECT_EQ(grid(Grid::SetMealGroup).button(1).pvxgsno, "P1");

    // Other modes only refresh.
    const int before = host.refreshes;
    for (const int mode : {0, 1, 4})
        EXPECT_TRUE(pageNext(site, host, Options::SetMeals, mode));
    EXPECT_EQ(host.refreshes, before + 3);
    EXPECT_EQ(shown(Grid::SetMealGroup), QStringList{"主餐"});
}

TEST_P(OptionGrids, AFailedTwinEndsTheTouchWithTheGridCleared)
{
    host.props.psqlquery = true;
    addItems(Options::Tastes, "G1", 15);
    ASSERT_TRUE(touch(Options::Tastes, "G1"));
    // With psqlquery set there is no falling back to the local table, so losing the twin is enough
    // to fail the read.
    runSql(db, "DROP TABLE " + twinTables().vxtstm.name());
    const int before = host.refreshes;
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(pageNext(site, host, Options::Tastes, 3));
    // The page has moved on although its rows could not be read.
    EXPECT_EQ(grid(Grid::TasteItem).page, 2);
    EXPECT_TRUE(shown(Grid::TasteItem).isEmpty());
    EXPECT_EQ(host.refreshes, before);
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(touch(Options::Tastes, "G1"));
    EXPECT_EQ(host.props.pvxgsno, "G1");
}

} // namespace kesta::restaurant
