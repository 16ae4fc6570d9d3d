/*
 * Tests the menu, kind and goods grids of the ordering screen and the way a touch on one fills the
 * next. Touching a menu draws its kinds and the goods of the first kind, touching a kind draws its
 * goods from page one, and pageOrdering steps one grid, chosen by mode: 1 for menus, 2 for kinds,
 * 3 for goods. The helpers fill the tables that psqlquery selects, so it is set before they are
 * called.
 */
#include "restaurant_fixture.h"

#include "controls/restaurant/ordering_grids.h"
#include "controls/tiles/tile_tables.h"
#include "platform/db/typed_sql.h"
#include "tile_host/test_tile_host.h"

namespace kesta::restaurant {

class OrderingGrids : public RestaurantTest {
protected:
    OrderingGrids()
    {
        tiles::prepareTileTables(db);
        // These defaults differ from those of the base fixture, so a check can tell which one a
        // button took.
        host.state.lnTmbtn_default_color = 10;
        host.state.lnTgbtn_default_color = 30;
        host.state.lcFont_Default_String = "新細明體,11";
    }

    void addKinds(const QString& menu, int count, std::vector<Assignment> more = {})
    {
        const auto& k = tables().vxmmk;
        for (int n = 1; n <= count; ++n) {
            std::vector<Assignment> values = more;
            values.insert(values.end(),
                          {{k.vxmno, menu}, {k.pkno, n}, {k.mkdname, "類" + QString::number(n)}, {k.line_no, n}});
            addRow(k, values);
        }
    }
    /// Items 1 to `count` of a kind, at 10 times their number, their goods "G" and their number.
    void addGoods(const QString& menu, int kind, int count, std::vector<Assignment> more = {})
    {
        // Item 1 of kind 2 has key 201; keys stay distinct between kinds up to 100 goods each. The
        // goods codes repeat from kind to kind.
        const auto& g = tables().vxmmg;
        for (int n = 1; n <= count; ++n) {
            std::vector<Assignment> values = more;
            values.insert(values.end(), {{g.vxmno, menu},
                                         {g.kpkno, kind},
                                         {g.pkno, kind * 100 + n},
                                         {g.goodno, "G" + QString::number(n)},
                                         {g.goodname2, QString("品%1-%2").arg(kind).arg(n)},
                                         {g.listprice, 10 * n},
                                         {g.line_no, n}});
            addRow(g, values);
        }
    }
    // Stores a price for a goods code apart from the menu's own listprice, so a test can set the
    // two against each other.
    void addMaster(const QString& code, Decimal price)
    {
        const auto& goods = host.props.psqlquery ? tiles::twinTables().goods : tiles::localTables().goods;
        addRow(goods, {{goods.goodno, code}, {goods.listprice, price}});
    }
    // Lets menu button 1 stand for the menu and touches it, so the menu grid need not be drawn
    // first.
    bool touchMenuOf(const QString& menu)
    {
        host.grid(Grid::Menu).button(1).pvxmenuno = menu;
        return touchMenu(site, host, 1);
    }
    // Reads up to the first hidden button, so a gap in the grid would cut the list short.
    QStringList prices()
    {
        QStringList shown;
        ButtonGrid& goods = host.grid(Grid::Goods);
        for (int n = 1; n <= goods.count() && goods.button(n).visible; ++n)
            shown << goods.button(n).pprice.toString(0);
        return shown;
    }
};
KESTA_ON_BOTH_ENGINES(OrderingGrids);

TEST_P(OrderingGrids, AMenuShowsItsKindsAndTheGoodsOfItsFirstKindPricedByTheGoods)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addKinds("M2", 9);
        addGoods("M2", 1, 16);
        // The price 99 replaces the 10 that the menu stores for G1, a price of 0 leaves G2 at 20,
        // and G3 has none and stays at 30. G16 falls on page two, where 77 replaces 160.
        addMaster("G1", 99);
        addMaster("G2", 0);
        addMaster("G16", 77);
        ASSERT_TRUE(touchMenuOf("M2"));
        const ButtonGrid& kinds = host.grid(Grid::Kind);
        EXPECT_EQ(std::tuple(host.props.pvxmenuno, host.props.pvxkno, host.props.pvxgno),
                  std::tuple(QString("M2"), 1, 101));
        // Nine kinds at 7 to a page make two pages, as do 16 goods at 15 to a page. The ppmode of
        // a paging control is the mode that steps its grid.
        EXPECT_EQ(std::tuple(kinds.pages, kinds.page, kinds.point1.visible, kinds.point1.ppmode),
                  std::tuple(2, 1, true, 2));
        EXPECT_EQ(kinds.button(7).caption, "類7");
        EXPECT_FALSE(kinds.button(8).visible);
        EXPECT_EQ(kinds.button(3).pvxkno, 3);
        const ButtonGrid& goods = host.grid(Grid::Goods);
        EXPECT_EQ(std::tuple(goods.pages, goods.point1.ppmode), std::tuple(2, 3));
        EXPECT_EQ(prices().mid(0, 3), (QStringList{"99", "20", "30"}));
        EXPECT_EQ(goods.button(2).pgoodno, "G2");
        EXPECT_EQ(goods.button(2).pvxgno, 102);

        // The last page prices as the first does.
        ASSERT_TRUE(pageOrdering(site, host, 3, true));
        EXPECT_EQ(prices(), QStringList{"77"});
        ASSERT_TRUE(pageOrdering(site, host, 2, true));
        EXPECT_EQ(kinds.button(1).caption, "類8");
        EXPECT_EQ(kinds.button(1).pvxkno, 8);
        // Not reset between the passes, so each adds one.
        EXPECT_EQ(host.gridRefreshes, overSql ? 2 : 1);
        runSql(db, "DELETE FROM " + tables().vxmmk.name());
        runSql(db, "DELETE FROM " + tables().vxmmg.name());
    }
}

TEST_P(OrderingGrids, AKindStartsItsGoodsAtTheirFirstPage)
{
    addKinds("M1", 3);
    addGoods("M1", 1, 40);
    addGoods("M1", 2, 16);
    ASSERT_TRUE(touchMenuOf("M1"));
    // Forty goods make pages of 15, 15 and 10. Two steps reach page 3, which kind 2 does not have.
    pageOrdering(site, host, 3, true);
    pageOrdering(site, host, 3, true);
    EXPECT_EQ(host.grid(Grid::Goods).page, 3);
    ASSERT_TRUE(touchKind(site, host, 2));
    const ButtonGrid& goods = host.grid(Grid::Goods);
    EXPECT_EQ(std::tuple(host.props.pvxkno, host.props.pvxgno, goods.pages, goods.page), std::tuple(2, 201, 2, 1));
    pageOrdering(site, host, 3, true);
    EXPECT_EQ(std::tuple(goods.page, goods.button(1).caption), std::tuple(2, QString("品2-16")));
    // A step past the end stays on the last page, and the second step back below stays on the
    // first.
    pageOrdering(site, host, 3, true);
    EXPECT_EQ(goods.page, 2);
    pageOrdering(site, host, 3, false);
    pageOrdering(site, host, 3, false);
    EXPECT_EQ(std::tuple(goods.page, prices().size()), std::tuple(1, qsizetype(15)));

    // A kind without goods empties the grid and keeps the item.
    ASSERT_TRUE(touchKind(site, host, 3));
    EXPECT_EQ(std::tuple(goods.pages, host.props.pvxgno, prices().size()), std::tuple(0, 201, qsizetype(0)));
    EXPECT_FALSE(goods.point1.visible);
}

TEST_P(OrderingGrids, GoodsTakeTheirKindsLooksWhereTheirOwnAreMissing)
{
    const auto& k = localTables().vxmmk;
    const auto& g = localTables().vxmmg;
    addKinds("M1", 1, {{k.vxkcolor, 4}, {k.vxkbcolor, 5}});
    addGoods("M1", 1, 1);
    addGoods("M1", 1, 1, {{g.vxgcolor, 6}, {g.vxgfont, "標楷體,16,B"}, {g.vxgbcolor, 7}});
    host.state.lcFont_Default_mark = "1";
    ASSERT_TRUE(touchMenuOf("M1"));
    const GridButton& kind = host.grid(Grid::Kind).button(1);
    EXPECT_EQ(std::tuple(kind.foreColour, kind.background, kind.fontName), std::tuple(4, 5, QString("新細明體")));
    const GridButton& plain = host.grid(Grid::Goods).button(1);
    const GridButton& own = host.grid(Grid::Goods).button(2);
    // The plain goods take colour 4 from their kind for text and note, but not its background 5:
    // they get the goods default 30. Their font comes from lcFont_Default_String.
    EXPECT_EQ(std::tuple(plain.foreColour, plain.noteColour, plain.background, plain.fontName, plain.fontSize),
              std::tuple(4, 4, 30, QString("新細明體"), 11));
    EXPECT_EQ(std::tuple(own.foreColour, own.noteColour, own.background, own.fontName, own.fontSize),
              std::tuple(6, 6, 7, QString("標楷體"), 16));

    // With this mark even stored looks are passed over, and the font is the base fixture's name
    // and size, not the font string.
    host.state.lcFont_Default_mark = "0";
    ASSERT_TRUE(touchMenuOf("M1"));
    EXPECT_EQ(std::tuple(own.foreColour, own.background, own.fontName, own.fontSize),
              std::tuple(0, 30, QString("細明體"), 12));
}

TEST_P(OrderingGrids, TheMenuGridPagesOverAllMenusAndAFailedTwinStopsTheStep)
{
    const auto& m = localTables().vxmenu;
    for (int n = 1; n <= 7; ++n)
        addRow(m, {{m.vxmno, "M" + QString::number(n)}, {m.vxmname, "菜單" + QString::number(n)}});
    ButtonGrid& menus = host.grid(Grid::Menu);
    // Nothing has drawn the menus, so the counters are set by hand. Seven menus at five to a page
    // leave M6 and M7 for page two.
    menus.pages = 2;
    menus.page = 1;
    ASSERT_TRUE(pageOrdering(site, host, 1, true));
    EXPECT_EQ(std::tuple(menus.page, menus.button(1).caption, menus.button(1).pvxmenuno, menus.button(2).caption,
                         menus.button(2).visible),
              std::tuple(2, QString("菜單6"), QString("M6"), QString("菜單7"), true));
    EXPECT_EQ(menus.button(1).background, 10);
    const int before = host.refreshes;
    for (const int mode : {0, 4})
        EXPECT_TRUE(pageOrdering(site, host, mode, true));
    EXPECT_EQ(host.refreshes, before + 2);
    EXPECT_EQ(menus.page, 2);

    host.props.psqlquery = true;
    runSql(db, "DROP TABLE " + twinTables().vxmenu.name());
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(pageOrdering(site, host, 1, false));
    // The page has stepped back although the read failed; the grid is cleared and the host is not
    // refreshed.
    EXPECT_EQ(menus.page, 1);
    EXPECT_FALSE(menus.button(1).visible);
    EXPECT_EQ(host.refreshes, before + 2);
}

} // namespace kesta::restaurant
