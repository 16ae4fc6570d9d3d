/*
 * Checks how choosing tastes changes an order line, its price and the totals of the order, and how
 * the taste buttons page. A line keeps its tastes in `omemo` as codes, each after a comma and
 * padded to ten places; names and surcharge are worked out from those codes and the taste table.
 * Touching a button adds its code or takes it out, then prices the main line and the sums anew.
 * The taste screen does the same on properties of its own, without a line.
 */
#include "restaurant_fixture.h"

#include "controls/restaurant/paging.h"
#include "controls/restaurant/tastes.h"
#include "framework/library/setting_catalogue.h"
#include "platform/db/typed_sql.h"

namespace kesta::restaurant {

namespace {

const auto& l = opitem_v;

} // namespace

class Tastes : public RestaurantTest {
protected:
    Tastes()
    {
        // Both stores hold the same codes, but "T3" has another name in the twin, which shows
        // where a name was read. The blanks around the name of "T1" show where names are trimmed,
        // and "T2" has no price.
        for (const bool twin : {false, true}) {
            const auto& t = twin ? twinTables().taste : localTables().taste;
            addRow(t, {{t.tasteno, "T1"}, {t.taname, " 辣 "}, {t.taprice, 10}});
            addRow(t, {{t.tasteno, "T2"}, {t.taname, "蔥"}});
            addRow(t,
                   {{t.tasteno, "T3"}, {t.taname, twin ? "遠端蒜" : "蒜"}, {t.taprice, Decimal::fromScaled(125, 1)}});
        }
        ButtonGrid& buttons = host.grid(Grid::Menu);
        for (int n = 1; n <= 3; ++n)
            buttons.button(n).ptasteno = "T" + QString::number(n);
        // A main line of 100 with 5 for its set meal, two add-ons of the same batch, then a
        // service charge and a discount in batches of their own.
        addLine("主餐", {}, 1, 100, 5);
        addLine("加料", "附", 1, 20);
        addLine("-套餐湯", "附", 1, 0);
        addLine("服務費", {}, 2, 30);
        addLine("折扣", "折", 3, -10);
    }

    void addLine(const QString& name, const QString& kind, int batch, Decimal price, Decimal setMeal = {})
    {
        Row line(l);
        line[l.goodname2] = name;
        line[l.okind] = kind;
        line[l.bpkno] = batch;
        line[l.tradeqty] = 1;
        line[l.saleprice2] = price;
        line[l.paddpri] = setMeal;
        // Starts as the price with the set meal and without tastes: 105 for the main line. Tastes
        // are added on top of it later.
        line[l.saleprice] = price + setMeal;
        host.orderRows.add(line);
    }
    Row& line(int i) { return host.orderRows[i]; }
    /// Makes the line current, its tastes marked as the host marks them, and touches taste button n.
    bool touchOn(int index, int n)
    {
        host.current = index;
        ButtonGrid& buttons = host.grid(Grid::Menu);
        for (int k = 1; k <= buttons.count(); ++k) {
            // The padding keeps a short code from matching the start of a longer one, as "T1"
            // would in "T10".
            buttons.button(k).pselect = !buttons.button(k).ptasteno.isEmpty() &&
                                        line(index)[l.omemo].contains(buttons.button(k).ptasteno.leftJustified(10));
        }
        return touchLineTaste(site, host, n);
    }
};
KESTA_ON_BOTH_ENGINES(Tastes);

TEST_P(Tastes, ALinesTastesAndThoseOfItsAddOnsPriceTheMainLine)
{
    host.boxes[Box::InvoiceKind] = QString("三聯");
    site.settings().set(setting::amountDecimals, 2);
    ASSERT_TRUE(touchOn(0, 3));
    ASSERT_TRUE(touchOn(0, 1));
    // The codes stay in the order of touching, while the names below come in the order of the
    // taste table.
    EXPECT_EQ(line(0)[l.omemo], ",T3        ,T1        ");
    EXPECT_EQ(line(0)[l.rem], "辣,蒜");
    EXPECT_EQ(line(0)[l.oaddpri], Decimal::fromScaled(225, 1));
    // 100 + 5 for the set meal + 12.5 + 10 for the two tastes = 127.5.
    EXPECT_EQ(line(0)[l.saleprice], Decimal::fromScaled(1275, 1));
    EXPECT_EQ(host.state.lcGnow_omemo, ",T3        ,T1        ");
    const ButtonGrid& buttons = host.grid(Grid::Menu);
    EXPECT_EQ(std::tuple(buttons.button(1).pselect, buttons.button(2).pselect, buttons.button(3).pselect),
              std::tuple(true, false, true));
    EXPECT_TRUE(buttons.button(1).sunken);

    // A taste on the add-on line keeps its price, and adds to the main line's own tastes.
    ASSERT_TRUE(touchOn(1, 1));
    // The add-on records the 10 but still costs 20. The money goes to the main line of its batch,
    // whose surcharge grows from 22.5 to 32.5, so it is charged once.
    EXPECT_EQ(std::tuple(line(1)[l.oaddpri], line(1)[l.saleprice], line(1)[l.rem]),
              std::tuple(Decimal(10), Decimal(20), QString("辣")));
    EXPECT_EQ(line(0)[l.oaddpri], Decimal::fromScaled(325, 1));
    EXPECT_EQ(line(0)[l.saleprice], Decimal::fromScaled(1375, 1));
    // The touch leaves the main line current, although it was made on the add-on.
    EXPECT_EQ(host.current, 0);
    // Touching a chosen taste takes its 12.5 off again. The remaining 20 are the main line's own
    // 10 and the 10 of its add-on.
    ASSERT_TRUE(touchOn(0, 3));
    EXPECT_EQ(std::tuple(line(0)[l.oaddpri], line(0)[l.saleprice]), std::tuple(Decimal(20), Decimal(125)));

    // 125 + 20 + 0 + 30 - 10; the tax of the three-part invoice at 5 percent.
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(165)));
    // The sum over the add-ons of the batch, 20 + 0.
    EXPECT_EQ(host.box(Box::KindSum), Value(Decimal(20)));
    // Five lines of quantity one give 2, which is the number of lines without a kind.
    EXPECT_EQ(host.box(Box::TotalQuantity), Value(Decimal(2)));
    // 165 * 1.05 = 173.25, kept to the cent because the amounts were set to two decimals.
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal::fromScaled(17325, 2)));
    EXPECT_EQ(host.lines.focusedColumn, 2);
}

TEST_P(Tastes, TouchingAChosenTasteRemovesEveryRepeatOfIt)
{
    // The same code twice: removal has to take out both, or the taste would still be charged after
    // its button is released.
    line(0)[l.omemo] = ",T2        ,T2        ";
    host.grid(Grid::Menu).button(2).pselect = true;
    touchOn(0, 2);
    EXPECT_EQ(line(0)[l.omemo], "");
    EXPECT_EQ(line(0)[l.rem], "");
    EXPECT_FALSE(host.grid(Grid::Menu).button(2).pselect);
    touchOn(0, 2);
    EXPECT_EQ(line(0)[l.omemo], ",T2        ");
    // A taste without a price shows no text instead of a zero.
    EXPECT_EQ(host.grid(Grid::Menu).button(2).priceText, "");
}

TEST_P(Tastes, InEnglishTheKindsAndTheTaxedInvoiceGoByTheirEnglishNames)
{
    site.settings().set(setting::english, true);
    line(1)[l.okind] = "Attach";
    host.boxes[Box::InvoiceKind] = QString("Plus_tax");
    // An old tax left in its box must not enter the new total: 155 * 1.05 = 162.75.
    host.boxes[Box::Tax] = Decimal(99);
    site.settings().set(setting::amountDecimals, 2);
    touchOn(1, 1);
    EXPECT_EQ(std::tuple(line(0)[l.oaddpri], line(1)[l.saleprice]), std::tuple(Decimal(10), Decimal(20)));
    EXPECT_EQ(host.box(Box::KindSum), Value(Decimal(20)));
    // 115 + 20 + 0 + 30 - 10, taxed; the sum of the add-ons takes only the lines of the English kind.
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal::fromScaled(16275, 2)));
    EXPECT_EQ(host.grid(Grid::Menu).button(1).fontName, "Arial");
}

TEST_P(Tastes, TheTasteScreenChoosesOnItsOwnFromTheLocalTastes)
{
    // Set on purpose although the local tastes are expected: the twin would give "遠端蒜" for "T3".
    host.props.psqlquery = true;
    ButtonGrid& flavours = host.grid(Grid::Flavours);
    flavours.button(7).ptasteno = "T3";
    flavours.button(8).ptasteno = "T1";
    touchScreenTaste(site, host, 7);
    touchScreenTaste(site, host, 8);
    EXPECT_EQ(std::tuple(host.props.pmemo, host.props.prem, host.props.paddprice),
              std::tuple(QString(",T3        ,T1        "), QString("辣,蒜"), Decimal::fromScaled(225, 1)));
    EXPECT_EQ(host.box(Box::TasteNames), Value("辣,蒜"));
    EXPECT_TRUE(flavours.button(7).markShown);
    // The choice stays in the host's properties, and the order line is not touched.
    EXPECT_TRUE(line(0)[l.omemo].isEmpty());
}

TEST_P(Tastes, TheTasteGridPagesAndMarksWhatTheLineCarries)
{
    const auto& t = localTables().taste;
    for (int n = 10; n <= 19; ++n)
        addRow(t, {{t.tasteno, "U" + QString::number(n)}, {t.taname, "味" + QString::number(n)}, {t.taprice, n}});
    ButtonGrid& buttons = host.grid(Grid::Menu);
    // Thirteen tastes, the three of the fixture and ten more. Page two opens with "U12", the sixth
    // by code, so a page holds five.
    buttons.pages = pageCount(13, buttons.count());
    buttons.page = 1;
    // The buttons are marked from this copy of the current line's codes, not from the line itself,
    // so setting it is enough.
    host.state.lcGnow_omemo = ",U14       ";
    ASSERT_TRUE(pageTastes(site, host, true));
    EXPECT_EQ(buttons.page, 2);
    EXPECT_EQ(std::tuple(buttons.button(1).caption, buttons.button(1).ptasteno, buttons.button(1).priceText),
              std::tuple(QString("味12"), QString("U12"), QString("+12")));
    EXPECT_TRUE(buttons.button(3).pselect);
    EXPECT_FALSE(buttons.button(1).pselect);
    EXPECT_EQ(host.refreshes, 0);
    host.state.lcGnow_omemo.clear();
    ASSERT_TRUE(pageTastes(site, host, false));
    // The caption keeps the leading blank and loses the trailing one, whereas the names on an
    // order line are trimmed at both ends.
    EXPECT_EQ(std::tuple(buttons.page, buttons.button(1).caption, host.refreshes), std::tuple(1, QString(" 辣"), 1));
    EXPECT_FALSE(buttons.button(1).pselect);

    host.props.psqlquery = true;
    // Drops the twin alone; with `psqlquery` set, paging and touching both depend on it.
    runSql(db, "DROP TABLE " + twinTables().taste.name());
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(pageTastes(site, host, false));
    EXPECT_FALSE(buttons.point1.visible);
    // The failed paging stops before the refresh, so the count stays at one.
    EXPECT_EQ(host.refreshes, 1);
    expectMessage("無法建立通道,請重新進入系統");
    const QString before = line(0)[l.rem];
    EXPECT_FALSE(touchOn(0, 1));
    // The tastes could not be read, so the line keeps its old names.
    EXPECT_EQ(line(0)[l.rem], before);
}

} // namespace kesta::restaurant
