/*
 * Touches one item button of a two-level ordering screen and checks what the order then holds: its
 * lines, its boxes, the numbers taken from the header and the files and bytes sent to the
 * displays. The fixture stores an item row and points goods button 1 at it; touchItem() then runs
 * the step under test against a test host that records lines, forms and scale reads. Rows go to
 * the local tables or to their twins according to host.props.psqlquery, so a test sets that flag
 * before it adds rows and touches. Header counters run on through a test even when the order rows
 * are cleared, and the expected keys depend on that.
 */
#include "restaurant_fixture.h"

#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/tastes.h"
#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tile_tables.h"
#include "platform/db/typed_sql.h"
#include "platform/files/dbf.h"
#include "restaurant_host/test_menu_item_host.h"
#include "support/clerk/clerk.h"
#include "tickets/screens/tickets_screens.h"

#include <QTemporaryDir>

namespace kesta::restaurant {

namespace {

constexpr setting::Switch keypadForPictures{2, 392}, tasteSets{5, 373}, scaleInUse{0, 172};
constexpr setting::Number scaleAttempts{0, 177, 2}, scalePort{0, 174, 2};
constexpr setting::Mark customerPrice{2, 353}, classicPole{1, 387};
constexpr setting::Switch secondScreen{1, 199}, poleDisplay{1, 300};

const OrderLineTable& l = opitem_v;

} // namespace

/// An ordering screen of the two-level layout, whose goods grid shows items of menu T1 ("湯麵").
class TwoLevelItems : public RestaurantTest {
protected:
    TwoLevelItems()
    {
        // Starting above zero makes the numbers taken visible: the first line gets pkno 11 and the
        // first set meal bpkno 4.
        host.header[outp_v.imaxno] = 10;
        host.header[outp_v.bmaxno] = 3;
        // A weight such as 1.25 needs both decimals in the quantity.
        site.settings().set(setting::quantityDecimals, 2);
    }

    // The name given here is what an order line carries in mkdname, so a test that checks that
    // column adds the menu first.
    void addMenu(const QString& menu, const QString& name)
    {
        const auto& m = tables().vxmenu;
        addRow(m, {{m.vxmno, menu}, {m.vxmname, name}, {m.showmk, 1}});
    }
    /// Item `pkno` of menu T1 at `price`, on button 1.
    void addItem(int pkno, int price, std::vector<Assignment> more = {})
    {
        const auto& i = tables().vxmenui;
        more.push_back({i.vxmno, "T1"});
        more.push_back({i.pkno, pkno});
        more.push_back({i.goodname, "品" + QString::number(pkno)});
        more.push_back({i.goodno, "G" + QString::number(pkno)});
        more.push_back({i.saleprice, price});
        more.push_back({i.cost, 7});
        addRow(i, more);
        // The button's menu and item number lead the touch to the row just stored. Button 1 is
        // reused, so a second call points it at the newer item while the earlier row stays in the
        // table.
        GridButton& button = host.grid(Grid::Goods).button(1);
        button.pvxmenuno = "T1";
        button.pvxgno = pkno;
        button.pgoodname = "品" + QString::number(pkno);
    }
    // The result is true even when nothing was ordered, as after a weight of 0, so tests look at
    // orderRows as well.
    bool touchItem() { return touchTwoLevelItem(site, host, outside, 1); }
    // Order rows count from 0, unlike grid buttons, which count from 1.
    Decimal number(int i, const NumberColumn& column) const { return host.orderRows[i][column]; }
    QString text(int i, const TextColumn& column) const { return host.orderRows[i][column]; }

    // Must stand before the host below, whose initialiser takes this folder's path; members are
    // built in the order declared and destroyed in reverse.
    QTemporaryDir folder;
    TestMenuItemHost outside{host, folder.path()};
};
KESTA_ON_BOTH_ENGINES(TwoLevelItems);

// Runs the touch with the real keypad dialog, once on the local tables and once on the twins. Each
// pass touches three times: with 3 keyed in, with the keypad cancelled and with its number erased.
TEST_P(TwoLevelItems, TheRealKeypadGivesASetMealAndItsPartsTheirQuantity)
{
    Clerk clerk{*this, {addQuantityKeypad}};
    // Opens the keypad in the clerk's workspace, where its buttons can be pressed by name.
    outside.screens = &clerk.workspace();
    site.settings().set(keypadForPictures, true);
    // This choice of tables is separate from the database engine, which is the parameter of the
    // whole suite.
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        // Only the rows are cleared. The header keeps its counters, so the second pass goes on
        // from the keys of the first.
        host.orderRows.clear();
        addMenu("T1", "湯麵");
        addMenu("T9", "小菜");
        addItem(5, 120, {{tables().vxmenui.goodtype, 2}});
        const auto& i = tables().vxmenui;
        addRow(i, {{i.vxmno, "T9"}, {i.pkno, 2}, {i.goodname, "滷蛋"}, {i.goodno, "EGG"}});
        const QString parts = tables().vxtstg.name();
        // These two columns link a part to a menu item of its own. Their defaults, an empty menu
        // and 0, leave a part unlinked.
        runSql(db, "ALTER TABLE " + parts + " ADD COLUMN gvxmno VARCHAR(10) DEFAULT ''");
        runSql(db, "ALTER TABLE " + parts + " ADD COLUMN igpkno NUMERIC(5, 0) DEFAULT 0");
        const auto& g = tables().vxtstg;
        addRow(g, {{g.vxmno, "T1"}, {g.pkno, 5}, {g.goodname, "白飯"}, {g.saleprice, 10}});
        const Row egg = addRow(g, {{g.vxmno, "T1"}, {g.pkno, 5}, {g.goodname, "滷蛋"}, {g.saleprice, 15}});
        // Links the egg alone to item 2 of T9. The rice stays unlinked, so its line shows the
        // meal's own menu and number, T1 and 5, with no code.
        runSql(db, "UPDATE " + parts + " SET gvxmno = 'T9', igpkno = 2 WHERE goodname = '滷蛋'");
        // Works together with keypadForPictures, switched on above, to have the touch ask for a
        // quantity.
        host.grid(Grid::Goods).button(1).pimgmk = true;

        clerk.run([&] { EXPECT_TRUE(touchItem()); });
        EXPECT_EQ(clerk.text("數量"), "1");
        // The keypad opens with 1 in it; without the backspace, key 3 would be added to that 1
        // instead of replacing it.
        clerk.press("backspace").press("key3").press("okbtn");
        ASSERT_EQ(host.orderRows.size(), 3);
        // The parts come in the quantity ordered, the one that is an item of its own with its menu and code.
        EXPECT_EQ(std::tuple(number(0, l.tradeqty), number(0, l.saleprice), text(0, l.mkdname), number(0, l.cost),
                             text(0, l.goodno)),
                  std::tuple(3, 120, "湯麵", 7, "G5"));
        // A part keeps its own price of 10 as listprice but sells at 0, so the order still amounts
        // to 3 x 120 = 360.
        EXPECT_EQ(std::tuple(text(1, l.okind), text(1, l.goodname2), number(1, l.tradeqty), number(1, l.listprice),
                             number(1, l.saleprice), text(1, l.vxmno), number(1, l.vxgno), text(1, l.goodno)),
                  std::tuple("附", "-白飯", 3, 10, 0, "T1", 5, ""));
        // The egg takes menu, number and code from its own item, yet mkdname remains the name of
        // the meal's menu, not that of T9.
        EXPECT_EQ(std::tuple(text(2, l.vxmno), number(2, l.vxgno), text(2, l.goodno), text(2, l.mkdname)),
                  std::tuple("T9", 2, "EGG", "湯麵"));
        // In the first pass two touches add three lines each, taking keys 11 to 16 and meal
        // numbers 4 and 5; the touch with no quantity takes none. The second pass therefore starts
        // at key 17 and meal number 6.
        const int key = overSql ? 16 : 10;
        EXPECT_EQ(std::tuple(number(0, l.pkno), number(1, l.pkno), number(2, l.pkno), number(2, l.bpkno),
                             number(2, l.line_no)),
                  std::tuple(key + 1, key + 2, key + 3, overSql ? 6 : 4, 3));
        // The boxes show the quantity ordered; parts do not count.
        EXPECT_EQ(std::tuple(host.box(Box::CurrentQuantity), host.box(Box::TotalQuantity), host.box(Box::Amount)),
                  std::tuple(Value(Decimal(3)), Value(Decimal(3)), Value(Decimal(360))));

        // Cancelling adds one; confirming nothing adds nothing.
        clerk.run([&] { touchItem(); }).press("quitbtn");
        // Row 3 is the meal of the cancelled touch: three lines were there before, and three more
        // came with quantity 1.
        EXPECT_EQ(std::tuple(host.orderRows.size(), number(3, l.tradeqty)), std::tuple(6, 1));
        const int refreshes = host.lines.refreshes;
        clerk.run([&] { touchItem(); }).press("backspace").press("okbtn");
        // Even with nothing added, the order grid is refreshed once and the focus goes to column
        // 1.
        EXPECT_EQ(std::tuple(host.orderRows.size(), host.lines.refreshes, host.lines.focusedColumn),
                  std::tuple(6, refreshes + 1, 1));
        runSql(db, "DELETE FROM " + parts);
    }
}

TEST_P(TwoLevelItems, AWeighedItemTakesItsWeightLocallyOnly)
{
    auto& s = site.settings();
    s.set(scaleInUse, true);
    s.set(scaleAttempts, 2);
    s.set(scalePort, 4);
    addItem(5, 300, {{tables().vxmenui.weightmk, 1}});
    // Readings are handed out in order. The first is empty, so the second of the two attempts gets
    // 1.25, and port 4 is recorded twice. The amount is 1.25 x 300 = 375, while the current
    // quantity box shows 1.
    outside.weights = {Decimal(), Decimal::fromScaled(125, 2)};
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(number(0, l.tradeqty), host.box(Box::CurrentQuantity), host.box(Box::TotalQuantity),
                         host.box(Box::Amount), outside.scalePorts),
              std::tuple(Decimal::fromScaled(125, 2), Value(Decimal(1)), Value(Decimal::fromScaled(125, 2)),
                         Value(Decimal(375)), QList<int>{4, 4}));
    // Nothing read: nothing added, but the keys are taken and the boxes emptied.
    expectMessage("讀取重量為0,請重試!");
    // No readings are left, so both attempts come back empty. Key 12 is used up although the order
    // still has one line.
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(host.orderRows.size(), host.header[outp_v.imaxno].toInt(), host.box(Box::CurrentName),
                         host.box(Box::CurrentQuantity)),
              std::tuple(1, 12, Value(QString()), Value(Decimal())));
    // The twins are never weighed.
    host.props.psqlquery = true;
    addItem(5, 300);
    ASSERT_TRUE(touchItem());
    // The count of scale reads stays at 4, two for each local touch.
    EXPECT_EQ(std::tuple(host.orderRows.size(), number(1, l.tradeqty), outside.scalePorts.size()),
              std::tuple(2, 1, qsizetype(4)));
}

TEST_P(TwoLevelItems, ATasteSetAndTheTasteButtonsPriceTheLine)
{
    site.settings().set(tasteSets, true);
    addItem(5, 100, {{tables().vxmenui.goodtype, 1}});
    // Gives item 5 of T1 a taste set to go with its goodtype of 1.
    addRow(vxfset, {{vxfset.vxmno, "T1"}, {vxfset.pkno, 5}, {vxfset.fsetno, "F1"}});
    const auto& t = localTables().taste;
    addRow(t, {{t.tasteno, "T01"}, {t.taname, "辣"}, {t.taprice, 10}});
    addRow(t, {{t.tasteno, "T02"}, {t.taname, "蔥"}, {t.taprice, 5}});
    // The test host's answer for the form: codes, names and the extra price. Each code follows a
    // comma and is padded to ten characters, the shape in which omemo stores it.
    outside.tasteSet = TasteSet{",T01       ", "辣", 10};
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(outside.forms, QStringList{"flavorform T1 5 品5"});
    // saleprice2 keeps the price before tastes, 100; saleprice is that plus oaddpri, 100 + 10 =
    // 110.
    EXPECT_EQ(std::tuple(number(0, l.saleprice2), number(0, l.saleprice), text(0, l.omemo), text(0, l.rem),
                         number(0, l.oaddpri)),
              std::tuple(100, 110, ",T01       ", "辣", 10));
    // A taste button adds its taste to the line just ordered.
    host.grid(Grid::Menu).button(1).ptasteno = "T02";
    ASSERT_TRUE(touchLineTaste(site, host, 1));
    // The second taste joins the first: 10 + 5 = 15 extra on the base of 100, not on the 110
    // already reached.
    EXPECT_EQ(std::tuple(number(0, l.oaddpri), number(0, l.saleprice), text(0, l.omemo)),
              std::tuple(15, 115, ",T01       ,T02       "));
    // Over the twins the form never opens.
    host.props.psqlquery = true;
    addItem(5, 100, {{twinTables().vxmenui.goodtype, 1}});
    ASSERT_TRUE(touchItem());
    EXPECT_EQ(std::tuple(outside.forms.size(), number(1, l.saleprice)), std::tuple(qsizetype(1), 100));
}

TEST_P(TwoLevelItems, TheCustomersAndTheDatedPricesOverTheTwins)
{
    const auto& ctm = tiles::twinTables().ctm;
    addRow(ctm, {{ctm.ctmno, "C1"}, {ctm.discrate, 80}});
    host.header[outp_v.ctmno] = QString("C1");
    // Cases are written with the twins' columns; the loop looks each one up by name in the tables
    // in use.
    const auto& i = twinTables().vxmenui;
    struct Case {
        const char* what;
        bool overSql;
        char mode;
        std::vector<Assignment> item;
        int price;
    };
    // Equal to the last day of the dated price below, which shows that the last day still counts.
    const Date today(2026, 3, 16);
    // Rate 80 turns 100 into 80 even with nodismk set. A missing member price leaves 100 rather
    // than 0, and a dated price without a last day is not applied.
    const Case cases[] = {
        {"the customer's rate", true, '1', {{i.nodismk, 1}}, 80},
        {"the member price", true, '2', {{i.mebprice, 90}}, 90},
        {"a member price of 0", true, '2', {}, 100},
        {"none on local tables", false, '1', {}, 100},
        {"dated, to its last day",
         true,
         '0',
         {{i.probdate, Date(2026, 3, 1)}, {i.proedate, today}, {i.proprice, 60}},
         60},
        {"dated from a day only", true, '0', {{i.probdate, Date(2026, 3, 1)}, {i.proprice, 60}}, 100},
    };
    int item = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.props.psqlquery = c.overSql;
        site.settings().set(customerPrice, c.mode);
        std::vector<Assignment> more;
        for (const Assignment& given : c.item)
            more.push_back({*tables().vxmenui.column(given.column->name()), given.value});
        // A new number for each case keeps rows of earlier cases from matching the touch.
        addItem(++item, 100, more);
        host.orderRows.clear();
        ASSERT_TRUE(touchItem());
        EXPECT_EQ(number(0, l.saleprice), c.price);
    }
}

TEST_P(TwoLevelItems, EnglishNamesTheSecondScreenAndThePoleDisplay)
{
    auto& s = site.settings();
    s.set(setting::english, true);
    s.set(secondScreen, true);
    s.set(poleDisplay, true);
    s.set(classicPole, '1');
    // Ten percent of 200 is 20, so the total with tax must be 220 while the tax box itself stays
    // empty.
    host.header[outp_v.taxrate] = 10;
    host.boxes[Box::InvoiceKind] = QString("Plus_tax");
    addItem(5, 200, {{tables().vxmenui.goodtype, 2}});
    const auto& g = tables().vxtstg;
    addRow(g, {{g.vxmno, "T1"}, {g.pkno, 5}, {g.goodname, "Rice"}});
    ASSERT_TRUE(touchItem());
    // The tax is added at the order's rate; the box of the tax is the host's.
    EXPECT_EQ(std::tuple(text(1, l.okind), host.box(Box::Tax), host.box(Box::TotalWithTax)),
              std::tuple("Attach", Value(Decimal()), Value(Decimal(220))));
    const DbfTable list = readDbf(folder.path() + "/" + tiles::secondScreen::linesFile);
    ASSERT_EQ(list.records.size(), size_t(2));
    const auto field = [&](int record, const char* name) { return list.records[record][list.indexOf(QString(name))]; };
    // The file carries the same numbers as the order: keys 11 and 12, with the part under meal
    // number 4.
    EXPECT_EQ(std::tuple(field(0, "goodname2").toString(), field(0, "pkno").toNumber(),
                         field(1, "goodname2").toString(), field(1, "pkno").toNumber(), field(1, "bpkno").toNumber()),
              std::tuple("品5", 11, "-Rice", 12, 4));
    // The summary shows the last line and counts the quantity ordered; the pole display its price and the total.
    const DbfTable summary = readDbf(folder.path() + "/" + tiles::secondScreen::summaryFile);
    EXPECT_EQ(std::tuple(summary.records[0][summary.indexOf(u"scr_line1")].toString(),
                         summary.records[0][summary.indexOf(u"itemcount")].toNumber()),
              std::tuple("-Rice", 1));
    // After the leading byte come two texts of 20 characters, label left and number right. The
    // price is 0 because the last line is a part; the total includes the tax.
    EXPECT_EQ(desktop.serialBytes, QByteArray("\x0C") + "PRICE:             0" + "TOTAL:           220");
}

} // namespace kesta::restaurant
