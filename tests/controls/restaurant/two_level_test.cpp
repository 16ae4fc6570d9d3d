/*
 * Fills and pages the two grids of the two-level screen, menus above and items below, and checks
 * captions, order, looks and the state left on the host. A touched menu loads its items into the
 * goods grid; paging refills one grid, chosen by mode 1 for menus or 2 for items, and then moves
 * the order grid down a row. The same steps run on local tables and on their twins, which sort
 * differently, as host.props.psqlquery decides. Looks come from the host's defaults unless
 * settings and table columns let a row's own through.
 */
#include "restaurant_fixture.h"

#include "controls/restaurant/two_level.h"
#include "framework/library/setting_catalogue.h"
#include "platform/db/typed_sql.h"

namespace kesta::restaurant {

namespace {

// Named for what they hold back: a row's own look appears once the switch is set to false.
constexpr setting::Switch noRowStyles{8, 136, '0'}, noRowBackgrounds{8, 137, '0'}, noRowFonts{8, 138, '0'};

} // namespace

class TwoLevel : public RestaurantTest {
protected:
    TwoLevel()
    {
        // Menus and items get different default colours, so a check on 20 or 30 also shows which
        // default was used. The font text holds a name and a size, split at the comma.
        host.state.lnTkbtn_default_color = 20;
        host.state.lnTgbtn_default_color = 30;
        host.state.lcFont_Default_String = "新細明體,11";
    }

    /// Items named by `names`, their display index counting down, priced 10 times their place.
    void addItems(const QString& menu, const QStringList& names)
    {
        const auto& i = tables().vxmenui;
        for (int n = 1; n <= names.size(); ++n) {
            // Numbers and prices rise while tiindex falls. Three names get prices 10, 20, 30 and
            // indexes 2, 1, 0, so ordering by index shows the last name first.
            addRow(i, {{i.vxmno, menu},
                       {i.pkno, n},
                       {i.goodname, names[n - 1]},
                       {i.saleprice, 10 * n},
                       {i.tiindex, names.size() - n}});
        }
    }
    // Points the first menu button at the given menu and touches it. The result is false when the
    // items cannot be read.
    bool touchMenuOf(const QString& menu)
    {
        host.grid(Grid::Kind).button(1).pvxmenuno = menu;
        return touchTwoLevelMenu(site, host, 1);
    }
    // Collects captions in button order and leaves out hidden buttons, whose old captions would
    // otherwise look like rows still on the page.
    QStringList shown(Grid which)
    {
        QStringList captions;
        ButtonGrid& g = host.grid(which);
        for (int n = 1; n <= g.count(); ++n) {
            if (g.button(n).visible)
                captions << g.button(n).caption;
        }
        return captions;
    }
};
KESTA_ON_BOTH_ENGINES(TwoLevel);

TEST_P(TwoLevel, AMenuShowsItsItemsByIndexLocallyAndByNameOverSql)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addItems("T1", {"甲", "乙", "丙"});
        ASSERT_TRUE(touchMenuOf("T1"));
        // The twins order by the names, as the engine sorts them.
        const QStringList byName = {"乙", "丙", "甲"};
        // Locally 丙 leads with index 0.
        EXPECT_EQ(shown(Grid::Goods), overSql ? byName : (QStringList{"丙", "乙", "甲"}));
        // The first item shown becomes the current one: 丙 is number 3 and 乙 number 2. Their
        // prices, 30 and 20, follow from the same numbers.
        EXPECT_EQ(host.props.pvxgno, overSql ? 2 : 3);
        const ButtonGrid& goods = host.grid(Grid::Goods);
        EXPECT_EQ(std::tuple(goods.pages, goods.page, goods.point1.visible), std::tuple(1, 1, false));
        EXPECT_EQ(goods.button(1).priceText, overSql ? "NT$20" : "NT$30");
        EXPECT_EQ(goods.button(1).pgoodname, overSql ? "乙" : "丙");
        EXPECT_EQ(goods.button(1).background, 30);
        EXPECT_EQ(goods.button(1).fontSize, 11);
    }
    // The index orders the local items, whatever their names; names alone order the twins.
    const auto& i = localTables().vxmenui;
    addRow(i, {{i.vxmno, "T2"}, {i.pkno, 1}, {i.goodname, "B"}, {i.tiindex, 1}});
    addRow(i, {{i.vxmno, "T2"}, {i.pkno, 2}, {i.goodname, "A"}, {i.tiindex, 2}});
    // The loop above ends with the flag on, so it has to be turned off for the local rows.
    host.props.psqlquery = false;
    touchMenuOf("T2");
    EXPECT_EQ(shown(Grid::Goods), (QStringList{"B", "A"}));
    const auto& ti = twinTables().vxmenui;
    addRow(ti, {{ti.vxmno, "T2"}, {ti.pkno, 1}, {ti.goodname, "B"}, {ti.tiindex, 1}});
    addRow(ti, {{ti.vxmno, "T2"}, {ti.pkno, 2}, {ti.goodname, "A"}, {ti.tiindex, 2}});
    host.props.psqlquery = true;
    touchMenuOf("T2");
    EXPECT_EQ(shown(Grid::Goods), (QStringList{"A", "B"}));
}

TEST_P(TwoLevel, ItemsPageAndTheOrderGridMovesOnARow)
{
    QStringList names;
    // Sixteen items are one more than a page of fifteen holds. Two-digit numbers keep names of
    // equal length.
    for (int n = 1; n <= 16; ++n)
        names << QString("品%1").arg(n, 2, 10, QChar('0'));
    addItems("T1", names);
    ASSERT_TRUE(touchMenuOf("T1"));
    ButtonGrid& goods = host.grid(Grid::Goods);
    EXPECT_EQ(std::tuple(goods.pages, goods.point1.visible, goods.point1.ppmode, shown(Grid::Goods).size()),
              std::tuple(2, true, 2, qsizetype(15)));
    // Each paging call below adds one to this row and keeps the column: 4 becomes 5, then 6, then
    // 7.
    host.lines.pActiverow = 4;
    host.lines.pActivecol = 2;
    ASSERT_TRUE(pageTwoLevel(site, host, 2, true));
    // The falling index puts 品16 first, which leaves 品01 alone on the second page.
    EXPECT_EQ(shown(Grid::Goods), QStringList{"品01"});
    // Already on the last page: the page stays at 2, yet the order grid moves on.
    pageTwoLevel(site, host, 2, true);
    EXPECT_EQ(goods.page, 2);
    EXPECT_EQ(std::tuple(host.lines.pActiverow, host.lines.activeCell, host.lines.focusedColumn),
              std::tuple(6, std::pair(6, 2), 2));
    // Other modes page nothing, but the order grid still moves on.
    EXPECT_TRUE(pageTwoLevel(site, host, 0, true));
    EXPECT_EQ(std::tuple(goods.page, shown(Grid::Goods).size(), host.lines.pActiverow), std::tuple(2, qsizetype(1), 7));

    // A menu without items.
    host.props.pvxgno = 9;
    ASSERT_TRUE(touchMenuOf("NONE"));
    // An empty menu gives 0 pages but page 1, hides the paging control and leaves the current item
    // number at 9.
    EXPECT_EQ(std::tuple(goods.pages, goods.page, host.props.pvxgno, goods.point1.visible), std::tuple(0, 1, 9, false));
}

TEST_P(TwoLevel, MenusPageAmongThoseOfferedInTheirOrder)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        const auto& m = tables().vxmenu;
        // Code, whether offered, and index. M2 is not offered and must not appear; the other three
        // have an index order, M3, M4, M1, that differs from their order by name.
        const std::tuple<const char*, int, int> menus[] = {{"M3", 1, 1}, {"M1", 1, 3}, {"M2", 0, 2}, {"M4", 1, 2}};
        for (const auto& [code, offered, index] : menus) {
            addRow(m, {{m.vxmno, code},
                       {m.vxmname, QString("名") + code},
                       {m.showmk, offered},
                       {m.tindex, index},
                       {m.vxmcolor, 5},
                       {m.vxmfont, "標楷體,14"},
                       {m.vxmbcolor, 6}});
        }
        ButtonGrid& kinds = host.grid(Grid::Kind);
        // No menu touch fills this grid, so its paging state is set by hand, and again for the
        // second pass.
        kinds.pages = 1;
        kinds.page = 1;
        // Going back from the first page stays there but still loads the buttons.
        ASSERT_TRUE(pageTwoLevel(site, host, 1, false));
        EXPECT_EQ(shown(Grid::Kind),
                  overSql ? (QStringList{"名M1", "名M3", "名M4"}) : (QStringList{"名M3", "名M4", "名M1"}));
        // Three menus fit on one page, and the control is shown all the same, unlike that of a
        // goods grid with a single page.
        EXPECT_TRUE(kinds.point1.visible);
        // Until the settings let them through, the rows' own looks are not shown.
        EXPECT_EQ(std::tuple(kinds.button(1).foreColour, kinds.button(1).background, kinds.button(1).fontName),
                  std::tuple(0, 20, QString("新細明體")));
        site.settings().set(noRowStyles, false);
        site.settings().set(noRowFonts, false);
        site.settings().set(noRowBackgrounds, true);
        pageTwoLevel(site, host, 1, true);
        // Colour 5 and the row's font come through, while the background stays at the default 20
        // because its own switch is still on.
        EXPECT_EQ(std::tuple(kinds.button(1).foreColour, kinds.button(1).background, kinds.button(1).fontName),
                  std::tuple(5, 20, QString("標楷體")));
        site.settings().set(noRowBackgrounds, false);
        pageTwoLevel(site, host, 1, true);
        EXPECT_EQ(kinds.button(1).background, 6);
        // Restores the start for the next pass. The other two switches stay off, so that pass also
        // shows that noRowStyles alone holds back colour, background and font.
        site.settings().set(noRowStyles, true);
        runSql(db, "DELETE FROM " + m.name());
    }
}

TEST_P(TwoLevel, ItemsShowTheirStyleOnlyWhereTheTableKeepsIt)
{
    addItems("T1", {"甲"});
    site.settings().set(noRowStyles, false);
    site.settings().set(noRowFonts, false);
    site.settings().set(noRowBackgrounds, false);
    ASSERT_TRUE(touchMenuOf("T1"));
    // A reference, so the checks after the second touch read the refilled button.
    const GridButton& item = host.grid(Grid::Goods).button(1);
    // All three switches are off, yet the defaults show, since the table has no style columns so
    // far.
    EXPECT_EQ(std::tuple(item.foreColour, item.background, item.fontName), std::tuple(0, 30, QString("新細明體")));

    const QString table = localTables().vxmenui.name();
    // The defaults of the added columns give the stored item its style without an update.
    runSql(db, "ALTER TABLE " + table + " ADD COLUMN vxgcolor NUMERIC(10, 0) DEFAULT 7");
    runSql(db, "ALTER TABLE " + table + " ADD COLUMN vxgfont VARCHAR(40) DEFAULT '標楷體,,B'");
    runSql(db, "ALTER TABLE " + table + " ADD COLUMN vxgbcolor NUMERIC(10, 0) DEFAULT 8");
    ASSERT_TRUE(touchMenuOf("T1"));
    // The note takes the same colour as the caption. A font text with an empty size gives 12, not
    // the screen's default of 11.
    EXPECT_EQ(std::tuple(item.foreColour, item.noteColour, item.background, item.fontName, item.fontSize),
              std::tuple(7, 7, 8, QString("標楷體"), 12));
}

TEST_P(TwoLevel, ThePagingControlsSpeakEnglishInBoldArial)
{
    PagingControl control;
    refreshTwoLevelPaging(site, control);
    EXPECT_EQ(std::tuple(control.backCaption, control.nextCaption, control.bold), std::tuple("上頁", "下頁", false));
    site.settings().set(setting::english, true);
    refreshTwoLevelPaging(site, control);
    EXPECT_EQ(std::tuple(control.backCaption, control.nextCaption, control.fontName, control.bold),
              std::tuple("PgUp", "PgDn", "Arial", true));
    // A bare button is enough here, as the refresh reads its fields and no table. The price keeps
    // its NT$ in English.
    GridButton item{.pimgmk = true, .pprice = 12};
    refreshTwoLevelItem(site, item);
    EXPECT_EQ(std::tuple(item.fontName, item.pictureShown, item.priceText), std::tuple("Arial", true, "NT$12"));
}

TEST_P(TwoLevel, AFailedTwinStopsTheStepBeforeTheOrderGridMoves)
{
    host.props.psqlquery = true;
    addItems("T1", {"甲", "乙"});
    // The rows were stored before the table goes, so the failure comes from the missing table and
    // not from an empty menu.
    runSql(db, "DROP TABLE " + twinTables().vxmenui.name());
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(touchMenuOf("T1"));
    // Each failing call reports once, so the message is expected again before the second.
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(pageTwoLevel(site, host, 2, true));
    // A paging call that succeeds moves the row by one even when the page stays; here it must
    // remain 0.
    EXPECT_EQ(host.lines.pActiverow, 0);
    EXPECT_EQ(host.refreshes, 0);
}

} // namespace kesta::restaurant
