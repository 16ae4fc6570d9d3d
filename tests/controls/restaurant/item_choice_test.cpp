#include "restaurant_fixture.h"

#include "controls/restaurant/item_choice.h"
#include "framework/library/setting_catalogue.h"
#include "platform/db/typed_sql.h"

namespace kesta::restaurant {

class ItemChoice : public RestaurantTest {
protected:
    /// Shows the group's first page and touches its button n.
    bool choose(Grid items, int n) { return touchChoice(site, host, items, n); }
    void addSetMealGroup(const QString& group, int line, int addmark = 0, Decimal taddpri = {})
    {
        const auto& t = tables();
        addRow(t.vxmmgp, {{t.vxmmgp.vxmno, "M1"},
                          {t.vxmmgp.kpkno, 2},
                          {t.vxmmgp.gpkno, 7},
                          {t.vxmmgp.gtstno, group},
                          {t.vxmmgp.line_no, line}});
        addRow(t.vxtstg, {{t.vxtstg.gtstno, group}, {t.vxtstg.addmark, addmark}, {t.vxtstg.taddpri, taddpri}});
    }
    Value box(Box which) { return host.boxes[which]; }
};
KESTA_ON_BOTH_ENGINES(ItemChoice);

TEST_P(ItemChoice, OneSizeAtATimeNamesAndPricesTheChoice)
{
    const auto& s = localTables().vxmmgs;
    for (int k = 1; k <= 2; ++k) {
        addRow(s, {{s.vxmno, "M1"},
                   {s.kpkno, 2},
                   {s.gpkno, 7},
                   {s.pkno, k},
                   {s.sizename, k == 1 ? " 小 " : "大"},
                   {s.listprice, 100 + 20 * k},
                   {s.line_no, k}});
    }
    ButtonGrid& sizes = host.grid(Grid::Size);
    for (int k = 1; k <= 2; ++k) {
        sizes.button(k).ppkno = k;
        sizes.button(k).pprice = 100 + 20 * k;
    }
    ASSERT_TRUE(choose(Grid::Size, 1));
    EXPECT_EQ(host.state.lcSmemo, "         1");
    EXPECT_EQ(std::tuple(host.state.lcSmemon, host.state.lnSizeprice), std::tuple(QString("小"), Decimal(120)));
    EXPECT_EQ(box(Box::ChoiceName), Value("小"));
    EXPECT_EQ(box(Box::ChoicePrice), Value(Decimal(120)));
    EXPECT_EQ(sizes.button(1).priceText, "NT$120");

    choose(Grid::Size, 2);
    EXPECT_FALSE(sizes.button(1).pselect);
    EXPECT_TRUE(sizes.button(2).pselect);
    EXPECT_EQ(std::tuple(host.state.lcSmemon, host.state.lnSizeprice), std::tuple(QString("大"), Decimal(140)));

    site.settings().set(setting::priceDecimals, 1);
    choose(Grid::Size, 2);
    EXPECT_EQ(host.state.lcSmemo, "");
    EXPECT_FALSE(sizes.button(2).pselect);
    EXPECT_EQ(std::tuple(host.state.lcSmemon, host.state.lnSizeprice), std::tuple(QString(), Decimal()));
    EXPECT_EQ(box(Box::ChoiceName), Value(""));
    EXPECT_EQ(box(Box::ChoicePrice), Value(Decimal()));
    EXPECT_EQ(sizes.button(2).priceText, "NT$140.0");
}

TEST_P(ItemChoice, TastesKeepTheirGroupsLimitsOverEveryPage)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        const auto& t = tables();
        addRow(t.vxmmgt, {{t.vxmmgt.vxmno, "M1"}, {t.vxmmgt.kpkno, 2}, {t.vxmmgt.gpkno, 7}, {t.vxmmgt.gtstno, "ONE"}});
        addRow(t.vxmmgt, {{t.vxmmgt.vxmno, "M1"}, {t.vxmmgt.kpkno, 2}, {t.vxmmgt.gpkno, 7}, {t.vxmmgt.gtstno, "MAX"}});
        addItems(Options::Tastes, "ONE", 14, {{t.vxtstm.oneflag, 1}});
        addItems(Options::Tastes, "MAX", 14, {{t.vxtstm.maxflag, 2}});
        addRow(t.vxtstm, {{t.vxtstm.gtstno, "MAX"},
                          {t.vxtstm.pkno, 200},
                          {t.vxtstm.vxtname, "加辣"},
                          {t.vxtstm.addprice, Decimal::fromScaled(125, 1)},
                          {t.vxtstm.line_no, 20},
                          {t.vxtstm.maxflag, 2}});
        // Taste 13 of the one-only group is chosen, on its second page.
        host.state.lcOmemo = "," + selectionKey("ONE", 113);
        touch(Options::Tastes, "ONE");
        ASSERT_TRUE(choose(Grid::TasteItem, 2));
        EXPECT_EQ(host.state.lcOmemo, "," + selectionKey("ONE", 102));
        EXPECT_TRUE(host.grid(Grid::TasteItem).button(2).pselect);
        EXPECT_EQ(host.state.lcOmemon, "ONE2(+2)");
        EXPECT_EQ(host.state.lnOaddprice, 2);

        // Two of the limited group are chosen, one of them on its second page.
        host.state.lcOmemo += "," + selectionKey("MAX", 200) + "," + selectionKey("MAX", 101);
        touch(Options::Tastes, "MAX");
        const QString before = host.state.lcOmemo;
        expectMessage("最多只能選2項");
        EXPECT_FALSE(choose(Grid::TasteItem, 3));
        EXPECT_EQ(host.state.lcOmemo, before);
        EXPECT_FALSE(host.grid(Grid::TasteItem).button(3).pselect);
        ASSERT_TRUE(choose(Grid::TasteItem, 1));
        EXPECT_EQ(host.state.lcOmemon, "ONE2(+2),加辣(+13)");
        EXPECT_EQ(host.state.lnOaddprice, Decimal::fromScaled(145, 1));
        EXPECT_EQ(box(Box::TasteNames), Value("ONE2(+2),加辣(+13)"));
        EXPECT_EQ(host.grid(Grid::TasteItem).button(1).priceText, "+1");
        host.state.lcOmemo.clear();
    }
}

TEST_P(ItemChoice, SetMealItemsAskTheirQuantityAndEachGroupPricesByItsHeader)
{
    const auto& i = localTables().vxtstgi;
    addSetMealGroup("A", 1, 1);
    addSetMealGroup("B", 2, 0, 50);
    addItems(Options::SetMeals, "A", 2, {{i.qtyflag, 1}});
    addItems(Options::SetMeals, "B", 2);
    host.quantityAnswer = 3;
    touch(Options::SetMeals, "A");
    ButtonGrid& items = host.grid(Grid::SetMealItem);
    ASSERT_TRUE(choose(Grid::SetMealItem, 2));
    EXPECT_EQ(host.quantityForms, QStringList{"tqtyadd 113 447 0"});
    EXPECT_EQ(host.state.lcPmemo, "," + selectionKey("A", 102) + "    3");
    EXPECT_EQ(items.button(2).pqty, 3);
    EXPECT_EQ(items.button(2).noteText, "X3");
    EXPECT_EQ(host.state.lcPmemon, "A2(+6)");
    EXPECT_EQ(host.state.lnPaddprice, 6);

    touch(Options::SetMeals, "B");
    choose(Grid::SetMealItem, 1);
    EXPECT_EQ(host.quantityForms.size(), 1);
    EXPECT_EQ(host.state.lcPmemon, "A2(+6),B1(+1)");
    EXPECT_EQ(host.state.lnPaddprice, 56);
    EXPECT_EQ(box(Box::ChoicePrice), Value(Decimal(56)));

    touch(Options::SetMeals, "A");
    EXPECT_EQ(items.button(2).pqty, 3);
    choose(Grid::SetMealItem, 2);
    EXPECT_EQ(std::tuple(items.button(2).pselect, items.button(2).pqty), std::tuple(false, 0));
    EXPECT_EQ(host.state.lnPaddprice, 50);
    host.quantityAnswer = 0;
    host.props.xMobilemark = 1;
    choose(Grid::SetMealItem, 2);
    EXPECT_EQ(host.quantityForms.last(), "mtqtyadd 0 0 0");
    EXPECT_EQ(host.state.lcPmemo, "," + selectionKey("B", 101) + "    1," + selectionKey("A", 102) + "    0");
    EXPECT_TRUE(items.button(2).pselect);
    EXPECT_EQ(items.button(2).noteText, "");
}

TEST_P(ItemChoice, AFailedTwinEndsTheTouch)
{
    host.props.psqlquery = true;
    addItems(Options::Tastes, "G1", 2);
    touch(Options::Tastes, "G1");
    runSql(db, "DROP TABLE " + twinTables().vxtstm.name());
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(choose(Grid::TasteItem, 1));
}

} // namespace kesta::restaurant
