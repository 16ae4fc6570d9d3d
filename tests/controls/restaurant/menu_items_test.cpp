#include "restaurant_fixture.h"

#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/promotions.h"
#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tile_tables.h"
#include "platform/db/typed_sql.h"
#include "platform/files/dbf.h"
#include "restaurant_host/test_menu_item_host.h"

#include <QTemporaryDir>

namespace kesta::restaurant {

namespace {

constexpr setting::Switch customerDiscount{8, 317}, itemsRefuseDiscount{3, 381}, headerTaxRate{4, 235, '!'};
constexpr setting::Switch salesOn{8, 362}, timedOn{8, 363}, quantityOn{8, 364}, amountOn{8, 365}, pairingOn{8, 366};
constexpr setting::Mark display{3, 91}, poleMode{8, 396}, poleLayout{7, 367};
constexpr setting::Number poleWidth{8, 397, 2};
constexpr setting::Switch secondScreenList{8, 390};

const OrderLineTable& l = opitem_v;

/// The rows of a second-screen file, as "name qty price key batch" or with the fields asked for.
QStringList fileRows(const QString& folder, const QString& file, const QStringList& fields)
{
    QStringList shown;
    const QString path = folder + "/" + file;
    if (!QFileInfo::exists(path))
        return shown;
    const DbfTable table = readDbf(path);
    for (const auto& record : table.records) {
        QStringList cells;
        for (const QString& field : fields) {
            const Value& value = record[table.indexOf(field)];
            cells << (value.is<Decimal>()
                          ? value.toNumber().toString(value.toNumber().truncated() == value.toNumber() ? 0 : 2)
                          : value.toString());
        }
        shown << cells.join(u' ');
    }
    return shown;
}

} // namespace

/// An ordering screen of the full layout, whose goods grid shows items of kind 2 of menu M1.
class MenuItems : public RestaurantTest {
protected:
    MenuItems()
    {
        host.header[outp_v.imaxno] = 40;
        host.header[outp_v.bmaxno] = 7;
    }

    const tiles::TileTables& goodsTables() const
    {
        return host.props.psqlquery ? tiles::twinTables() : tiles::localTables();
    }
    const PromotionTables& promotions() const
    {
        return host.props.psqlquery ? twinPromotionTables() : localPromotionTables();
    }

    /// Item `pkno` of kind 2 of menu M1, for goods `code` listed at `price`, on button 1.
    void addItem(int pkno, const QString& code, int price, std::vector<Assignment> more = {})
    {
        const auto& g = tables().vxmmg;
        more.push_back({g.vxmno, "M1"});
        more.push_back({g.kpkno, 2});
        more.push_back({g.pkno, pkno});
        more.push_back({g.goodno, code});
        more.push_back({g.goodname2, "菜" + code});
        more.push_back({g.line_no, pkno});
        addRow(g, more);
        const auto& goods = goodsTables().goods;
        addRow(goods, {{goods.goodno, code}, {goods.listprice, price}, {goods.cost, 11}, {goods.scost, 9}});
        setButton(pkno, code);
    }
    void setButton(int pkno, const QString& code, Decimal price = {})
    {
        GridButton& button = host.grid(Grid::Goods).button(1);
        button.pvxmenuno = "M1";
        button.pvxkno = 2;
        button.pvxgno = pkno;
        button.pgoodno = code;
        button.pgoodname = "菜" + code;
        button.pprice = price;
    }
    bool touchItem() { return touchMenuItem(site, host, outside, 1); }

    Decimal number(int i, const NumberColumn& column) const { return host.orderRows[i][column]; }
    QString text(int i, const TextColumn& column) const { return host.orderRows[i][column]; }
    /// Each line as "line_no key batch kind name qty price".
    QStringList orderLines() const
    {
        QStringList shown;
        for (const Row& row : host.orderRows)
            shown << QString("%1 %2 %3 %4%5 %6 %7")
                         .arg(row[l.line_no].toString(0), row[l.pkno].toString(0), row[l.bpkno].toString(0),
                              row[l.okind], row[l.goodname2], row[l.tradeqty].toString(0),
                              row[l.saleprice].toString(0));
        return shown;
    }

    /// A promotion of the item for this year, from 9:00 to 22:00, with the values given in place of those.
    void addPromotion(const MenuPromotionTable& t, const std::vector<Assignment>& given, int item = 7)
    {
        std::vector<Assignment> values{
            {t.vxmno, "M1"}, {t.gpkno, item}, {t.begdate, Date(2026, 1, 1)}, {t.enddate, Date(2026, 12, 31)},
            {t.beghour, 9},  {t.endhour, 22}};
        for (const Assignment& value : given) {
            const auto same = std::ranges::find_if(
                values, [&](const Assignment& other) { return other.column->name() == value.column->name(); });
            if (same != values.end())
                *same = value;
            else
                values.push_back(value);
        }
        addRow(t, values);
    }

    /// Runs the story on the local tables and again on their twins, each time on a new order.
    void eachSource(const std::function<void()>& story)
    {
        for (const bool overSql : {false, true}) {
            SCOPED_TRACE(overSql ? "twins" : "local");
            host.props.psqlquery = overSql;
            host.orderRows.clear();
            host.current.reset();
            host.header[outp_v.imaxno] = 40;
            host.header[outp_v.bmaxno] = 7;
            outside.offers.clear();
            outside.pairingLists.clear();
            outside.forms.clear();
            QDir(folder.path()).removeRecursively();
            QDir().mkpath(folder.path());
            setNow(Date(2026, 3, 16));
            story();
        }
    }

    QTemporaryDir folder;
    TestMenuItemHost outside{host, folder.path()};
};
KESTA_ON_BOTH_ENGINES(MenuItems);

TEST_P(MenuItems, AnItemIsOrderedAtItsPriceWithTheCustomersDiscountLocallyAndOverTheTwins)
{
    auto& s = site.settings();
    s.set(customerDiscount, true);
    s.set(itemsRefuseDiscount, true);
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        host.orderRows.clear();
        const auto& ctm = goodsTables().ctm;
        addRow(ctm, {{ctm.ctmno, "C1"}, {ctm.discrate, 90}});
        host.boxes[Box::Customer] = QString("C1 ");
        addItem(7, "A", 105, {{tables().vxmmg.cost, 42}, {tables().vxmmg.nosmark, 1}});
        addItem(8, "B", 200, {{tables().vxmmg.notdis, 1}});
        setButton(7, "A");
        ASSERT_TRUE(touchItem());
        ASSERT_TRUE(touchItem());
        setButton(8, "B");
        ASSERT_TRUE(touchItem());
        // The same item twice gives two lines; the undiscountable one keeps its price.
        const int base = overSql ? 43 : 40;
        EXPECT_EQ(orderLines(), (QStringList{QString("1 %1 %2 菜A 1 95").arg(base + 1).arg(base - 32),
                                             QString("2 %1 %2 菜A 1 95").arg(base + 2).arg(base - 31),
                                             QString("3 %1 %2 菜B 1 200").arg(base + 3).arg(base - 30)}));
        EXPECT_EQ(std::tuple(number(0, l.saleprice2), number(0, l.cost), number(0, l.nosmark), text(0, l.goodno),
                             text(0, l.vxmno), number(0, l.vxkno), number(0, l.vxgno), number(2, l.notdis)),
                  std::tuple(105, 42, 1, "A", "M1", 2, 7, 1));
        EXPECT_EQ(std::tuple(host.box(Box::Amount), host.box(Box::TotalQuantity), host.box(Box::LineCount),
                             host.box(Box::CurrentName), host.box(Box::CurrentQuantity)),
                  std::tuple(Value(Decimal(390)), Value(Decimal(3)), Value(Decimal(3)), Value(QString("菜B")),
                             Value(Decimal(1))));
        EXPECT_EQ(std::tuple(host.current, host.lines.pActiverow, host.lines.focusedColumn),
                  std::tuple(std::optional<int>(2), overSql ? 6 : 3, 2));
    }
}

TEST_P(MenuItems, TheTaxOfAThreePartInvoiceAndTheLinesCounted)
{
    addItem(7, "A", 100);
    host.boxes[Box::InvoiceKind] = QString("三聯");
    host.header[outp_v.taxrate] = 10;
    for (const auto& [kind, name, quantity] : {std::tuple("折", "折扣", -1), {"", "服務費", 1}, {"", "-小菜", 2}}) {
        Row& row = host.orderRows.add();
        row[l.okind] = QString(kind);
        row[l.goodname2] = QString(name);
        row[l.tradeqty] = quantity;
        row[l.saleprice] = 10;
        row[l.pkno] = 1;
    }
    ASSERT_TRUE(touchItem());
    // 5 per cent unless the header's rate is asked for; the discount line's amount is shown on its own.
    EXPECT_EQ(std::tuple(host.box(Box::Amount), host.box(Box::Tax), host.box(Box::TotalWithTax), host.box(Box::KindSum),
                         host.box(Box::TotalQuantity), host.box(Box::LineCount)),
              std::tuple(Value(Decimal(120)), Value(Decimal()), Value(Decimal(126)), Value(Decimal(-10)),
                         Value(Decimal(1)), Value(Decimal(4))));
    site.settings().set(headerTaxRate, true);
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(242)));
    // A tax that the order already shows stays for any other invoice.
    host.boxes[Box::InvoiceKind] = QString("二聯");
    host.boxes[Box::Tax] = Decimal(3);
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(323)));
}

TEST_P(MenuItems, AStoppedItemOrACancelledChoiceAddsNothing)
{
    addItem(7, "A", 100, {{tables().vxmmg.stopmark, 1}});
    expectMessage("此商品已停售");
    ASSERT_TRUE(touchItem());
    addItem(8, "B", 100, {{tables().vxmmg.sizeqty, 2}});
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(outside.forms, QStringList{"vxbomadd1 M1 2 8 0"});
    EXPECT_EQ(std::tuple(host.orderRows.size(), host.header[outp_v.imaxno].toInt(), host.lines.focusedColumn),
              std::tuple(0, 40, 1));
    // A set meal without parts to choose cannot be ordered here, and says nothing.
    addItem(9, "C", 100, {{tables().vxmmg.pakmark, 1}});
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(host.orderRows.size(), outside.forms.size()), std::tuple(0, qsizetype(1)));
}

TEST_P(MenuItems, SizesAndTastesPriceTheLineAndNameIt)
{
    site.settings().set(customerDiscount, true);
    const auto& ctm = goodsTables().ctm;
    addRow(ctm, {{ctm.ctmno, "C1"}, {ctm.discrate, 50}});
    host.boxes[Box::Customer] = QString("C1");
    const auto& k = tables().vxmmk;
    addRow(k, {{k.vxmno, "M1"}, {k.pkno, 2}, {k.vxtqty, 3}});
    addItem(7, "A", 100);
    setButton(7, "A", 120);
    outside.sizesAndTastes = ScriptedChoice{.sizePrice = 150,
                                            .smemo = "         3",
                                            .smemon = "大碗",
                                            .omemo = ",辣",
                                            .omemon = "辣(+10)",
                                            .oaddprice = 10};
    ASSERT_TRUE(touchItem());
    // The tastes come from the kind; a size's price replaces the button's, and the discount takes the surcharges.
    EXPECT_EQ(outside.forms, QStringList{"vxbomadd1 M1 2 7 1"});
    EXPECT_EQ(std::tuple(number(0, l.saleprice2), number(0, l.saleprice), text(0, l.rem), text(0, l.smemo),
                         text(0, l.sizerem), text(0, l.orem), number(0, l.oaddpri)),
              std::tuple(150, 80, "大碗/辣(+10)", "         3", "大碗", "辣(+10)", 10));
    // Tastes alone; the button's price stands without a size's; mobile ordering opens the mobile form.
    outside.sizesAndTastes = ScriptedChoice{.omemo = ",甜", .omemon = "甜"};
    host.props.xMobilemark = 1;
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(outside.forms.last(), "mvxbomadd1 M1 2 7 1");
    EXPECT_EQ(std::tuple(number(1, l.saleprice2), text(1, l.rem)), std::tuple(120, "/甜"));
    // A form that answers false leaves no choice, and the item is not added.
    outside.sizesAndTastes = ScriptedChoice{.lRet = false, .smemo = "1", .oaddprice = 10};
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(host.orderRows.size(), 2);
}

TEST_P(MenuItems, ASetMealBringsItsChosenPartsAfterItsLine)
{
    const auto& t = tables();
    addItem(7, "S", 300, {{t.vxmmg.pakmark, 1}, {t.vxmmg.pakqty, 2}});
    for (const auto& [group, line] : {std::pair("G1", 1), {"G2", 2}})
        addRow(t.vxmmgp, {{t.vxmmgp.vxmno, "M1"},
                          {t.vxmmgp.kpkno, 2},
                          {t.vxmmgp.gpkno, 7},
                          {t.vxmmgp.gtstno, group},
                          {t.vxmmgp.line_no, line}});
    for (const auto& [group, pkno, name] :
         {std::tuple("G1", 1, "湯"), {"G1", 2, "飯"}, {"G2", 1, "茶"}, {"G3", 1, "別組"}})
        addRow(t.vxtstgi, {{t.vxtstgi.gtstno, group},
                           {t.vxtstgi.pkno, pkno},
                           {t.vxtstgi.pkgoodname, name},
                           {t.vxtstgi.goodno, QString("P") + name},
                           {t.vxtstgi.line_no, pkno}});
    const QString memo =
        "," + selectionKey("G2", 1) + "    3," + selectionKey("G1", 2) + "     ," + selectionKey("G3", 1) + "    1";
    outside.setMeal = ScriptedChoice{.lRet = std::nullopt, .pmemo = memo, .pmemon = "茶,飯", .paddprice = 20};
    for (const bool listed : {false, true}) {
        host.orderRows.clear();
        host.header[outp_v.bmaxno] = 7;
        site.settings().set(display, listed ? '2' : '0');
        site.settings().set(secondScreenList, listed);
        ASSERT_TRUE(touchItem());
        // In the groups' order; a blank quantity is 1, and a part of a group that the meal lacks is no line.
        const int key = listed ? 44 : 41;
        EXPECT_EQ(orderLines(),
                  (QStringList{QString("1 %1 8 菜S 1 320").arg(key), QString("2 %1 8 附-飯 1 0").arg(key + 1),
                               QString("3 %1 8 附-茶 3 0").arg(key + 2)}));
        EXPECT_EQ(std::tuple(text(1, l.pmemo), text(1, l.goodno), number(2, l.tradeqty2), text(2, l.vxmno),
                             number(2, l.vxgno), number(0, l.paddpri), host.box(Box::TotalQuantity)),
                  std::tuple(selectionKey("G1", 2), "P飯", 3, "M1", 7, 20, Value(Decimal(1))));
    }
    EXPECT_EQ(fileRows(folder.path(), tiles::secondScreen::linesFile, {"goodname2", "tradeqty", "pkno", "bpkno"}),
              (QStringList{"菜S 1 44 8", "-飯 1 45 8", "-茶 3 46 8"}));
    // The summary names the line with its remark and counts the lines.
    EXPECT_EQ(fileRows(folder.path(), tiles::secondScreen::summaryFile, {"scr_line1", "itemcount", "tamount"}),
              QStringList{"-茶 3 320"});
}

TEST_P(MenuItems, TheKeypadFlagOpensTheHostsKeypadOnTheDesktopOnly)
{
    addItem(7, "A", 100, {{tables().vxmmg.kbmark, 1}});
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(outside.lineKeypads, host.current), std::tuple(1, std::optional<int>(0)));
    host.props.xMobilemark = 1;
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(outside.lineKeypads, host.current), std::tuple(1, std::optional<int>(1)));
    // A mark of neither mode is not mobile ordering, but not the desktop either.
    host.props.xMobilemark = 2;
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(outside.lineKeypads, 1);
}

TEST_P(MenuItems, ThePoleDisplayShowsTheLineAndItsOrdersTotal)
{
    auto& s = site.settings();
    s.set(display, '1');
    s.set(poleMode, '1');
    s.set(poleLayout, '0');
    s.set(poleWidth, 20);
    addItem(7, "A", 1000);
    ASSERT_TRUE(touchItem());
    // The port is tried once before the line is written.
    EXPECT_THAT(desktop.serialPorts, testing::ElementsAre(3, 3));
    EXPECT_EQ(desktop.serialBytes, QByteArray("\x0C") + "PRICE:          1000" + "TOTAL:          1000");
    desktop.serialBytes.clear();
    // A port that cannot be opened shows nothing, and the order stands.
    desktop.equipped = false;
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(desktop.serialBytes, host.orderRows.size()), std::tuple(QByteArray(), 2));
}

TEST_P(MenuItems, AFailedTwinEndsTheTouchWithItsMessage)
{
    host.props.psqlquery = true;
    addItem(7, "A", 100);
    runSql(db, "DROP TABLE " + twinTables().vxmmg.name());
    expectMessage("通道無法建立,請重新進入系統");
    EXPECT_FALSE(touchItem());
    EXPECT_EQ(std::tuple(host.orderRows.size(), host.header[outp_v.imaxno].toInt()), std::tuple(0, 40));
}

TEST_P(MenuItems, AFailedPromotionReadLeavesTheLineButTotalsNothing)
{
    host.props.psqlquery = true;
    site.settings().set(salesOn, true);
    addItem(7, "A", 100);
    runSql(db, "DROP TABLE " + twinPromotionTables().sale.name());
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(touchItem());
    EXPECT_EQ(std::tuple(host.orderRows.size(), host.boxes.contains(Box::Amount), host.lines.pActiverow),
              std::tuple(1, false, 0));
}

TEST_P(MenuItems, TheButtonShowsItsPriceInTheSitesCurrency)
{
    GridButton button{.pprice = 12};
    refreshMenuItem(site, button);
    EXPECT_EQ(button.priceText, "NT$12");
    site.settings().set(setting::Switch{0, 95, '!'}, true);
    site.settings().set(setting::Text{0, 92, 3}, QString("US "));
    refreshMenuItem(site, button);
    EXPECT_EQ(button.priceText, "US$12");
    button.pprice = Decimal();
    refreshMenuItem(site, button);
    EXPECT_EQ(button.priceText, "");
}

// --- promotions

TEST_P(MenuItems, ATimeLimitedSaleRefusesOutsideItsWindowAndTheRowGoesWithTheLine)
{
    eachSource([&] {
        auto& s = site.settings();
        s.set(salesOn, true);
        s.set(display, '2');
        s.set(secondScreenList, true);
        addItem(7, "A", 100);
        addPromotion(promotions().sale, {{promotions().sale.promdis, 80}, {promotions().sale.beghour, 11}});
        expectMessage("此商品為限時銷售");
        ASSERT_TRUE(touchItem());
        // The keys stay taken; the order and the second screen have no trace of it.
        EXPECT_EQ(std::tuple(host.orderRows.size(), host.header[outp_v.imaxno].toInt()), std::tuple(0, 41));
        EXPECT_EQ(fileRows(folder.path(), tiles::secondScreen::linesFile, {"pkno"}), QStringList{});
        setNow(Date(2026, 3, 16), QTime(11, 0));
        ASSERT_TRUE(touchItem());
        EXPECT_EQ(orderLines(), QStringList{"1 42 9 促菜A 1 80"});
        EXPECT_EQ(fileRows(folder.path(), tiles::secondScreen::linesFile, {"okind", "saleprice", "pkno"}),
                  QStringList{"促 80 42"});
    });
}

TEST_P(MenuItems, TheTimedPromotionKeepsToItsDaysHolidaysAndSizes)
{
    eachSource([&] {
        site.settings().set(timedOn, true);
        const MenuPromotionTable& t = promotions().timed;
        const HolidayTable& h = promotions().holidays;
        const Date monday(2026, 3, 16), holiday(2026, 3, 23);
        addRow(h, {{h.holdate, holiday}});
        struct Case {
            const char* what;
            std::vector<Assignment> row;
            Date day;
            QTime time;
            QString size;
            QString expected; // the line's price, or "refused"
        };
        const Case cases[] = {
            {"no day limits", {}, monday, QTime(10, 30), "", "70"},
            {"Monday", {{t.day1, 1}}, monday, QTime(10, 30), "", "70"},
            {"Tuesday only", {{t.day2, 1}}, monday, QTime(10, 30), "", "100"},
            {"not sold on other days", {{t.day10, 1}}, monday, QTime(10, 30), "", "refused"},
            {"not on holidays only", {{t.day8, 1}}, holiday, QTime(10, 30), "", "100"},
            {"on holidays too", {{t.day2, 1}, {t.day9, 1}}, holiday, QTime(10, 30), "", "70"},
            {"but not on holidays", {{t.day1, 1}, {t.day9, 1}, {t.day8, 1}}, holiday, QTime(10, 30), "", "100"},
            {"past midnight", {{t.beghour, 22}, {t.endhour, 2}}, monday, QTime(23, 0), "", "100"},
            {"its size", {{t.gsize, "大"}}, monday, QTime(10, 30), "大", "70"},
            {"another size", {{t.gsize, "小"}}, monday, QTime(10, 30), "大", "100"},
        };
        int item = 20;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ++item;
            addItem(item, "A" + QString::number(item), 100, {{tables().vxmmg.sizeqty, 1}});
            std::vector<Assignment> row = c.row;
            row.push_back({t.promprice, 70});
            addPromotion(t, row, item);
            outside.sizesAndTastes = ScriptedChoice{.smemo = c.size.isEmpty() ? QString() : "1", .smemon = c.size};
            setNow(c.day, c.time);
            host.orderRows.clear();
            if (c.expected == "refused")
                expectMessage("此商品為限時促銷");
            ASSERT_TRUE(touchItem());
            EXPECT_EQ(host.orderRows.empty() ? QString("refused") : number(0, l.saleprice).toString(0), c.expected);
        }
    });
}

TEST_P(MenuItems, AQuantityPromotionGivesItsGiftOnceForTheLinesThatEarnedIt)
{
    eachSource([&] {
        site.settings().set(quantityOn, true);
        addItem(7, "A", 100);
        addItem(9, "G", 80, {{tables().vxmmg.listprice, 60}});
        setButton(7, "A");
        const MenuPromotionTable& t = promotions().quantity;
        addPromotion(t, {{t.vxmno2, "M1"}, {t.gpkno2, 9}, {t.tradeqty, 2}, {t.tradeqty2, 1}, {t.promdis, 50}});
        outside.addOn = Decimal(1);
        ASSERT_TRUE(touchItem());
        EXPECT_TRUE(outside.offers.empty());
        ASSERT_TRUE(touchItem());
        ASSERT_EQ(outside.offers.size(), size_t(1));
        const AddOnOffer& offer = outside.offers[0];
        EXPECT_EQ(std::tuple(offer.touchedName, offer.goodsCode, offer.goodsName, offer.listPrice, offer.kind,
                             offer.cost, offer.counted, offer.mostQuantity),
                  std::tuple("菜A", "G", "菜G", 60, 2, 11, 2, 1));
        // The gift has a line key and a batch of its own, at half the add-on's list price.
        EXPECT_EQ(orderLines(), (QStringList{"1 41 8 菜A 1 100", "2 42 9 菜A 1 100", "3 43 10 促菜G 1 30"}));
        EXPECT_EQ(std::tuple(text(0, l.gnote15), text(1, l.gnote15), text(2, l.gnote15), text(2, l.goodno)),
                  std::tuple("Y", "Y", "Y", "G"));
        // The lines that earned it count no more.
        ASSERT_TRUE(touchItem());
        EXPECT_EQ(outside.offers.size(), size_t(1));
    });
}

TEST_P(MenuItems, ARefusedItemEarnsNoGiftPairingOrMark)
{
    eachSource([&] {
        auto& s = site.settings();
        s.set(timedOn, true);
        s.set(quantityOn, true);
        s.set(pairingOn, true);
        addItem(7, "A", 100);
        const PromotionTables& p = promotions();
        addPromotion(p.timed, {{p.timed.promprice, 70}, {p.timed.day2, 1}, {p.timed.day10, 1}});
        addPromotion(p.quantity, {{p.quantity.vxmno2, "M1"}, {p.quantity.gpkno2, 7}, {p.quantity.tradeqty, 1}});
        addPromotion(
            p.pairing,
            {{p.pairing.promno, "P1"}, {p.pairing.tradeqty, 1}, {p.pairing.vxmno2, "M1"}, {p.pairing.gpkno2, 7}});
        outside.pairWith = [](Rows& list) { list[0][pairing::chkmark] = 1; };
        Row& earlier = host.orderRows.add();
        earlier[l.vxmno] = QString("M1");
        earlier[l.vxgno] = 7;
        earlier[l.tradeqty] = 1;
        earlier[l.pkno] = 1;
        // Monday is not one of its days.
        expectMessage("此商品為限時促銷");
        ASSERT_TRUE(touchItem());
        EXPECT_EQ(
            std::tuple(host.orderRows.size(), text(0, l.gnote15), outside.offers.size(), outside.pairingLists.size()),
            std::tuple(1, "", size_t(0), size_t(0)));
        // On Tuesday it is priced, counts no more itself, and the earlier line earns the offer and the pairing.
        setNow(Date(2026, 3, 17));
        ASSERT_TRUE(touchItem());
        EXPECT_EQ(std::tuple(outside.offers.size(), outside.pairingLists.size()), std::tuple(size_t(1), size_t(1)));
        EXPECT_EQ(orderLines().mid(1), (QStringList{"1 42 9 促菜A 1 70", "2 43 10 促菜A 0 0"}));
        EXPECT_EQ(text(0, l.gnote15), "Y");
    });
}

TEST_P(MenuItems, TheAmountPromotionWeighsTheOrderWithoutTheTouchedItem)
{
    eachSource([&] {
        site.settings().set(amountOn, true);
        addItem(7, "A", 100);
        const MenuPromotionTable& t = promotions().amount;
        addPromotion(t, {{t.dstype, 2}, {t.setamo, 200}, {t.promprice, 50}});
        addPromotion(t, {{t.dstype, 1}, {t.setamo, 1}, {t.promprice, 1}});
        for (const int expected : {100, 100, 50, 50})
            ASSERT_TRUE(touchItem()) << expected;
        // The third touch finds exactly 200 before it.
        EXPECT_EQ(orderLines(),
                  (QStringList{"1 41 8 菜A 1 100", "2 42 9 菜A 1 100", "3 43 10 促菜A 1 50", "4 44 11 促菜A 1 50"}));
    });
}

TEST_P(MenuItems, ACombinationPairsTheChosenItemsAtTheirPrices)
{
    eachSource([&] {
        site.settings().set(pairingOn, true);
        addItem(7, "A", 100);
        addItem(8, "B", 40, {{tables().vxmmg.listprice, 40}, {tables().vxmmg.mkdname, "飲料"}});
        addItem(9, "C", 30, {{tables().vxmmg.listprice, 30}});
        setButton(7, "A");
        const MenuPromotionTable& t = promotions().pairing;
        addPromotion(t, {{t.promno, "P1"},
                         {t.line_no, 1},
                         {t.tradeqty, 1},
                         {t.vxmno2, "M1"},
                         {t.gpkno2, 8},
                         {t.tradeqty2, 2},
                         {t.promdis, 50}});
        addPromotion(t, {{t.promno, "P1"}, {t.line_no, 2}, {t.vxmno2, "M1"}, {t.gpkno2, 9}, {t.promprice, 5}}, 8);
        outside.pairWith = [](Rows& list) {
            for (Row& row : list)
                row[pairing::chkmark] = 1;
        };
        ASSERT_TRUE(touchItem());
        ASSERT_EQ(outside.pairingLists.size(), size_t(1));
        const Rows& list = outside.pairingLists[0];
        EXPECT_EQ(std::tuple(list.size(), list[0][pairing::goodname2], list[0][pairing::mkdname],
                             list[0][pairing::saleprice], list[0][pairing::selqty], list[0][t.promprice]),
                  std::tuple(2, "菜B", "飲料", 40, 2, 20));
        EXPECT_EQ(outside.forms, QStringList{"getvxmenui2 菜A 1"});
        EXPECT_EQ(orderLines(), (QStringList{"1 41 8 菜A 1 100", "2 42 9 促菜B 2 20", "3 43 10 促菜C 0 5"}));
        EXPECT_EQ(std::tuple(text(0, l.gnote15), text(1, l.gnote15), number(1, l.vxkno)), std::tuple("Y", "", 2));
    });
}

} // namespace kesta::restaurant
