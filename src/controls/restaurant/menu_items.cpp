/*
 * Turns a touched goods button into order lines: read the item's terms, ask for choices, settle
 * the price, take keys from the order header, add the lines, then bring totals and customer
 * displays up to date. LineAdder holds the shared steps and the state of one touch; MenuItemTouch
 * and TwoLevelTouch derive from it, and their order() fixes the sequence. Questions come before
 * the keys, so an abandoned choice uses up no number. Set-meal parts are collected before the keys
 * as well, because taking them stamps the parts. The displays come last, since they read the
 * finished lines and totals.
 */
#include "controls/restaurant/menu_items.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/promotions.h"
#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tile_tables.h"
#include "framework/library/setting_catalogue.h"
#include "framework/screens/workspace.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"
#include "platform/devices/serial_port.h"

namespace kesta::restaurant {

TasteSetTable::TasteSetTable() : Table("kd", "vxfset")
{
    // The two leading columns are those that a two-level touch tests when it asks whether an item
    // has taste sets at all.
    index("vxfsetn", {vxmno, pkno, fsetno});
}
const TasteSetTable vxfset;

namespace {

namespace setting {
using namespace kesta::setting;
constexpr Switch ownCurrency{0, 95, '!'};
constexpr Text currencyName{0, 92, 3};
constexpr Switch standardCost{1, 328, '0'};
constexpr Mark display{3, 91}; // '1': the pole display; '2': the second screen
constexpr Switch itemsRefuseDiscount{3, 381};
constexpr Switch headerTaxRate{4, 235, '!'};
constexpr Mark poleLayout{7, 367};
constexpr Switch customerDiscount{8, 317};
constexpr Switch secondScreenList{8, 390};
constexpr Mark poleMode{8, 396};
constexpr Number poleWidth{8, 397, 2, 30};
constexpr Switch digitShowsUnitPrice{0, 171, '0'};

// The two-level layout.
constexpr Switch keypadForPictures{2, 392};
// Taste sets, the scale and the second screen of this layout each have a pair of switches. The
// code tests both, so one alone turns nothing on.
constexpr Switch tasteSets{5, 373}, tasteSetsKept{5, 376, '0'};
constexpr Switch scaleInUse{0, 172}, scaleKept{0, 173, '0'};
constexpr Number scalePort{0, 174, 2}, scaleAttempts{0, 177, 2, 1};
constexpr Mark customerPrice{2, 353}; // '1': the customer's rate; '2': the member price
constexpr Switch secondScreen{1, 199}, secondScreenKept{1, 200, '0'};
constexpr Switch poleDisplay{1, 300};
constexpr Mark classicPole{1, 387};
} // namespace setting

// Names the columns of order lines and of the set-meal work table alike, as both have this layout.
const OrderLineTable& l = opitem_v;
// Rates are held as percentages of what is paid, not of what is taken off: a price of 200 at a
// rate of 90 gives 200 * 90 * 0.01 = 180.
const Decimal percent = Decimal::fromScaled(1, 2);

QString priceText(const Site& site, const Decimal& price)
{
    // A price of zero shows as no text at all, not as a zero amount.
    if (price.isZero())
        return {};
    const Settings& s = site.settings();
    // Without a currency of its own the shop shows 120 as "NT$120" when prices have no decimals.
    const QString currency = s[setting::ownCurrency] ? trimBlanks(s[setting::currencyName]) : QString("NT");
    return currency + "$" + price.toString(s[kesta::setting::priceDecimals]);
}

/// The steps that both buttons take to add their lines and show them.
class LineAdder {
public:
    LineAdder(const Site& site, RestaurantHost& host, MenuItemHost& outside)
        : site(site), host(host), outside(outside), source(site, host), lines(host.orderLines()),
          header(host.orderHeader()), decimals(site.decimals()), components(opitem_v)
    {
    }

    /// The line key base and the touch's batch key, both taken from the header.
    void takeKeys()
    {
        // The header holds the last numbers given out. With 7 and 3 there, lineBase is 7, the
        // item's line will get key 8, the batch is 4, and the header moves on to 8 and 4. Parts
        // get only the batch here and their keys later, so components must be filled before this
        // call.
        lineBase = header[outp_v.imaxno].toInt();
        batch = header[outp_v.bmaxno].toInt() + 1;
        header[outp_v.imaxno] = Decimal(lineBase + 1);
        header[outp_v.bmaxno] = Decimal(batch);
        for (Row& part : components)
            part[l.bpkno] = Decimal(batch);
    }

    // Takes the highest number, not the count of lines, because removed lines leave gaps. An empty
    // order gives 0, so its first line becomes number 1.
    int highestLine() const
    {
        int highest = 0;
        for (const Row& line : lines)
            highest = std::max(highest, line[l.line_no].toInt());
        return highest;
    }

    // Needs takeKeys() first. The key is the number that takeKeys() already stored in the header,
    // and a refused promotion finds the line by it again. Both callers finish with the returned
    // reference before further lines are added.
    Row& addItemLine(const QString& name, int lineNumber)
    {
        Row& line = lines.add();
        line[l.goodname2] = name;
        line[l.line_no] = Decimal(lineNumber);
        line[l.pkno] = Decimal(lineBase + 1);
        line[l.bpkno] = Decimal(batch);
        line[l.tradeqty] = Decimal(1);
        return line;
    }

    // Moves the header's counter on before answering: with 8 there, the call returns 9 and leaves
    // 9 as the last key used.
    int nextKey()
    {
        const int key = header[outp_v.imaxno].toInt() + 1;
        header[outp_v.imaxno] = Decimal(key);
        return key;
    }

    void addListRow(const Row& line) { tiles::secondScreen::addListRow(outside.secondScreenFolder(), listRowOf(line)); }

    /// Every line still without a key takes the next, and a second-screen row when `listed`.
    void keyTheRest(bool listed)
    {
        // A key of 0 marks a line that has none yet, so a pass over the whole order touches only
        // the new lines.
        for (Row& line : lines) {
            if (line[l.pkno] != 0)
                continue;
            line[l.pkno] = Decimal(nextKey());
            if (listed) {
                tiles::secondScreen::ListRow row = listRowOf(line);
                row.batch = batch;
                tiles::secondScreen::addListRow(outside.secondScreenFolder(), row);
            }
        }
    }

    /// The amount, its discount lines and the tax, into the host's boxes.
    tiles::SlipTotals totals(const QString& discountName, const Decimal& taxRate, const QString& taxedKind)
    {
        Decimal amount, discounts;
        for (const Row& line : lines) {
            // Each line is rounded before it is added, so the total agrees with the rounded line
            // amounts: without decimals, two lines of 10.4 make 20, not 21.
            const Decimal lineAmount = (line[l.tradeqty] * line[l.saleprice]).rounded(decimals.amount);
            amount += lineAmount;
            // Discount lines count in the amount too; this sum only reports them separately.
            if (trimBlanks(line[l.okind]) == discountName)
                discounts += lineAmount;
        }
        host.setBox(Box::Amount, amount);
        host.setBox(Box::KindSum, discounts);
        // Tax is worked out only for the invoice kind the caller names: 200 at a rate of 5 gives
        // 10 and a total of 210. For other kinds the figure already in the tax box is used. The
        // box itself is not written here; the caller gets the tax in the result.
        const Decimal tax = host.box(Box::InvoiceKind).toString() == taxedKind
                                ? (amount * taxRate * percent).rounded(decimals.amount)
                                : host.box(Box::Tax).toNumber();
        host.setBox(Box::TotalWithTax, amount + tax);
        return {amount, tax};
    }

    void toLastLine()
    {
        // Line indexes start at 0, and an empty order has no current line rather than index -1.
        host.setCurrentLine(lines.empty() ? std::nullopt : std::optional<int>(lines.size() - 1));
        ++host.orderGrid().refreshes;
        host.orderGrid().focusedColumn = 1;
    }

    void moveGridOn()
    {
        // Runs last in both layouts, so its column 2 replaces the column 1 set by toLastLine().
        // The active cell is worked out before the row is counted up: from row 4, both end at row
        // 5.
        OrderGrid& grid = host.orderGrid();
        grid.focusedColumn = 2;
        grid.activeCell = {grid.pActiverow + 1, grid.pActivecol};
        ++grid.pActiverow;
    }

    // The host's index may be absent, so it is tested against the present lines before use.
    // Callers treat nullptr as an order with nothing to show.
    const Row* currentLine() const
    {
        const auto at = host.currentLine();
        return at && *at >= 0 && *at < lines.size() ? &lines[*at] : nullptr;
    }

    /// The current line on the pole display, after a test of its port unless it is the digit display.
    void showOnPole(const std::optional<tiles::PoleSetup>& setup, bool testPort, tiles::SlipTotals slip)
    {
        if (!setup)
            return;
        if (testPort) {
            // Opening the port serves as a test. When it fails, the display is skipped without a
            // message and the touch goes on, because the lines are already in the order.
            try {
                site.desktop().openSerialPort(outside.poleDisplayPort(), usualBaudRate);
            } catch (const Error&) {
                return;
            }
        }
        const Row* line = currentLine();
        tiles::DisplayLine shown;
        // The variable is a pointer, so line[0] is the current line itself, not the first line of
        // the order. Without a current line an empty display line goes out with the totals.
        if (line)
            shown = {line[0][l.goodname2], line[0][l.tradeqty], line[0][l.saleprice], line[0][l.pkno].toInt(),
                     line[0][l.okind]};
        tiles::showToCustomer(site, outside.poleDisplayPort(), outside.digitDisplay(), *setup, shown, slip);
    }

    /// The second screen's summary of the current line, named with its remark.
    void showSummary(const Value& itemCount, tiles::SlipTotals slip)
    {
        tiles::DisplayLine shown;
        if (const Row* line = currentLine())
            shown = {trimBlanks((*line)[l.goodname2]) + trimBlanks((*line)[l.rem]), (*line)[l.tradeqty],
                     (*line)[l.saleprice], (*line)[l.pkno].toInt(), (*line)[l.okind]};
        tiles::secondScreen::showSummary(outside.secondScreenFolder(), shown, itemCount, slip, decimals);
    }

    // Both sources share one table type, so a query is written once and runs against either.
    const tiles::LinkedGoodsTable& goods() const
    {
        return source.overSql ? tiles::twinTables().goods : tiles::localTables().goods;
    }
    const tiles::LinkedCustomerTable& customers() const
    {
        return source.overSql ? tiles::twinTables().ctm : tiles::localTables().ctm;
    }
    /// A customer's discount rate; over SQL a failed look-up gives 0, as the server look-ups do.
    Decimal discountRate(const QString& customer) const
    {
        const auto& c = customers();
        try {
            const auto row = source.first(from(c).select({c.discrate}).where(c.ctmno == customer));
            // An unknown customer also gives 0. Callers take 0 as no discount, never as a price of
            // nothing.
            return row ? (*row)[c.discrate] : Decimal();
        } catch (const tiles::ChannelFailure&) {
            return {};
        }
    }

    const Site& site;
    RestaurantHost& host;
    MenuItemHost& outside;
    const Source source;
    // Lines and header refer to the host's own rows, so a change here is at once a change of the
    // open order. The components below belong to this touch and reach the order only when order()
    // adds them.
    Rows& lines;
    Row& header;
    const Decimals decimals;
    /// The work table of the set-meal parts.
    Rows components;
    // Meaningful only after takeKeys(): the last key before this touch, and the number that the
    // lines of this touch share.
    int lineBase = 0, batch = 0;
};

/// The touch of a menu item of the full layout.
class MenuItemTouch : public LineAdder {
public:
    using LineAdder::LineAdder;

    // Runs in three phases: questions, which may end the touch; the item's line with its price;
    // then the promotions, which decide whether that line stays. A return before takeKeys() leaves
    // the order's lines and numbers as they were.
    void order(const GridButton& button)
    {
        const Settings& s = site.settings();
        const QString name = trimBlanks(button.pgoodname);
        if (name.isEmpty())
            return;
        const QString code = trimBlanks(button.pgoodno);
        const QString customer = trimBlanks(host.box(Box::Customer).toString());
        const ItemRef item{button.pvxmenuno.left(10), button.pvxkno, button.pvxgno};
        ChoiceState& c = host.choices();
        bool lRet = false;
        // The dialogs answer through this shared state, and the code below tests it to see whether
        // anything was chosen. Choices left from an earlier touch would pass for new ones.
        c.lcSmemo.clear(), c.lcSmemon.clear(), c.lcOmemo.clear(), c.lcOmemon.clear(), c.lcPmemo.clear();
        c.lcPmemon.clear();
        c.lnSizeprice = c.lnOaddprice = c.lnPaddprice = Decimal();

        // The item's flags and where its tastes come from; these two reads fail with a message of their own.
        const auto& g = source.t.vxmmg;
        const auto& k = source.t.vxmmk;
        std::optional<Row> flags;
        // "0" means that the tastes are the item's own, "1" that they come from its kind. The
        // item's count wins if it is not 0: an item with 0 and a kind with 3 gives 3 tastes and
        // source "1". An item without a record also falls back to its kind.
        QString tasteSource = "0";
        int tastes = 0;
        try {
            flags = source.first(
                from(g).where(g.vxmno == item.menu && g.kpkno == Decimal(item.kind) && g.pkno == Decimal(item.item)));
            tastes = flags ? (*flags)[g.vxtqty].toInt() : 0;
            if (tastes == 0) {
                if (const auto kind =
                        source.first(from(k).where(k.vxmno == item.menu && k.pkno == Decimal(item.kind)))) {
                    tastes = (*kind)[k.vxtqty].toInt();
                    tasteSource = "1";
                }
            }
        } catch (const tiles::ChannelFailure&) {
            throw tiles::ChannelFailure{"S 通道無法建立,請重新進入系統"};
        }
        // Without a record each flag reads as 0, so the item is not stopped and is no set meal.
        const auto flag = [&](const NumberColumn& column) { return flags ? (*flags)[column].toInt() : 0; };
        if (flag(g.stopmark) == 1) {
            site.prompter().msgbox("S 此商品已停售");
            return;
        }
        const bool setMeal = flag(g.pakmark) == 1;

        // Its price and cost.
        const auto& gd = goods();
        Decimal listPrice, cost;
        if (const auto found = source.first(from(gd).where(gd.goodno == code))) {
            listPrice = (*found)[gd.listprice];
            cost = s[setting::standardCost] ? (*found)[gd.scost] : (*found)[gd.cost];
        }
        // Later sources replace earlier ones: the goods record, then a price above zero on the
        // button, then a size price from the dialog. With 100, 90 and 110 the item sells from 110;
        // without a chosen size, from 90.
        if (button.pprice > Decimal())
            listPrice = button.pprice;

        const bool mobile = host.properties().xMobilemark == 1;
        // A set meal skips this dialog even when it has sizes or tastes, and asks for its parts
        // below instead.
        if ((flag(g.sizeqty) > 0 || tastes > 0) && !setMeal) {
            lRet = outside.chooseSizeAndTastes(mobile ? "mvxbomadd1" : "vxbomadd1", item, tasteSource);
            if (lRet && !c.lnSizeprice.isZero())
                listPrice = c.lnSizeprice;
            // Whatever the dialog wrote before it was given up is dropped, so no half-made choice
            // reaches the line or passes the test below.
            if (!lRet) {
                c.lnOaddprice = c.lnPaddprice = Decimal();
                c.lcSmemo.clear(), c.lcSmemon.clear(), c.lcOmemo.clear(), c.lcOmemon.clear();
            }
        }
        if (setMeal && flag(g.pakqty) > 0) {
            c.lnPaddprice = Decimal();
            // An empty answer leaves lRet false. Whether parts are expanded depends on the memo,
            // not on this answer.
            if (const auto set = outside.chooseSetMeal(mobile ? "mvxbomadd2" : "vxbomadd2", item))
                lRet = *set;
            if (!c.lcPmemo.isEmpty())
                expandParts(item);
        }
        // An item that offers choices goes on only if its dialog was accepted or a memo is filled.
        // An item without choices passes too, although lRet is still false for it.
        if ((flag(g.sizeqty) != 0 || tastes != 0 || setMeal) && c.lcSmemo.isEmpty() && c.lcOmemo.isEmpty() &&
            c.lcPmemo.isEmpty() && !lRet) {
            host.orderGrid().focusedColumn = 1;
            return;
        }
        if (flags)
            cost = (*flags)[g.cost];
        // With the setting off the item's mark is ignored, so the customer's discount below
        // applies to it as well.
        const int notdis = s[setting::itemsRefuseDiscount] ? flag(g.notdis) : 0;

        takeKeys();
        for (Row& part : components) {
            // The parts carry the menu, kind and number of the meal they belong to, not their own.
            part[l.vxmno] = item.menu;
            part[l.vxkno] = Decimal(item.kind);
            part[l.vxgno] = Decimal(item.item);
        }
        Row& line = addItemLine(name, highestLine() + 1);
        line[l.goodno] = code;
        // The first price stays free of additions and discount, the second is the one charged: a
        // list price of 100 with additions of 10 and 5 gives 100 and 115.
        line[l.saleprice2] = listPrice;
        line[l.saleprice] = listPrice + c.lnOaddprice + c.lnPaddprice;
        line[l.cost] = cost;
        line[l.smemo] = c.lcSmemo;
        line[l.sizerem] = c.lcSmemon;
        line[l.omemo] = c.lcOmemo;
        line[l.orem] = c.lcOmemon;
        line[l.oaddpri] = c.lnOaddprice;
        line[l.pmemo] = c.lcPmemo;
        line[l.pgrem] = c.lcPmemon;
        line[l.paddpri] = c.lnPaddprice;
        // Size and tastes are joined with a slash, as in "Large/No ice"; without tastes there is
        // no slash.
        line[l.rem] = trimBlanks(c.lcSmemon) + (c.lcOmemon.isEmpty() ? QString() : "/" + trimBlanks(c.lcOmemon));
        line[l.vxmno] = item.menu;
        line[l.vxkno] = Decimal(item.kind);
        line[l.vxgno] = Decimal(item.item);
        line[l.notdis] = Decimal(notdis);
        line[l.nosmark] = Decimal(flag(g.nosmark));
        if (s[setting::customerDiscount] && notdis == 0) {
            const Decimal rate = discountRate(customer);
            // The additions are discounted too: 115 at a rate of 90 gives 103.5, which is then
            // rounded to the price decimals.
            if (!rate.isZero())
                line[l.saleprice] = (line[l.saleprice] * rate * percent).rounded(decimals.price);
        }
        const bool listed = s[setting::display] == '2' && s[setting::secondScreenList];
        // The row is built from the line as it stands, so this must follow the discount.
        if (listed)
            addListRow(line);

        PromotionTouch touch{item.menu, item.item, name, batch, line[l.line_no].toInt(), lineBase + 1, listed};
        const PromotionOutcome outcome = runPromotions(site, host, outside, source, touch);
        // Numbering goes on from the last line as it stands after the promotions have run: with 5
        // there, the parts become 6 and 7.
        for (Row& part : components)
            part[l.line_no] = Decimal(++touch.lastLine);

        if (outcome != PromotionOutcome::Sold) {
            site.prompter().msgbox(outcome == PromotionOutcome::RefusedSale ? "S 此商品為限時銷售"
                                                                            : "S 此商品為限時促銷");
            // The parts need no removal, as they are still in the work table. The header's numbers
            // are not wound back, so this key is not given out again.
            lines.removeIf(l.pkno == Decimal(lineBase + 1));
            // Its second-screen row goes with it.
            if (listed)
                tiles::secondScreen::removeLine(outside.secondScreenFolder(), lineBase + 1);
            host.setCurrentLine(lines.empty() ? std::nullopt : std::optional<int>(lines.size() - 1));
        } else {
            for (Row& part : components) {
                // A second-screen row carries its line's key, so a listed part needs one now.
                // Otherwise keyTheRest() supplies it below.
                if (listed) {
                    part[l.pkno] = Decimal(nextKey());
                    addListRow(part);
                }
                lines.add(part);
            }
            // Asks for no rows, because the loop above has already listed the parts where a list
            // is shown.
            keyTheRest(false);
            showCounts(name);
        }
        // Unless the setting takes the rate from the header, tax is a flat 5 percent.
        const tiles::SlipTotals slip =
            totals("折", s[setting::headerTaxRate] ? header[outp_v.taxrate] : Decimal(5), "三聯");

        const Row* batchLine = lines.find(l.bpkno == Decimal(batch));
        if (flag(g.kbmark) == 1 && batchLine) {
            // Subtracting the address of the first row gives the line's index. This relies on the
            // rows lying in one contiguous block.
            host.setCurrentLine(int(batchLine - &lines[0]));
            if (host.properties().xMobilemark == 0)
                outside.editLineQuantity();
        } else {
            toLastLine();
        }

        if (s[setting::display] == '1') {
            // A mode other than '0' or '1' is passed on as '2'.
            const char mode = s[setting::poleMode];
            const auto setup = tiles::PoleSetup::of(mode == '0' || mode == '1' ? mode : '2', s[setting::poleLayout],
                                                    s[setting::poleWidth], s[setting::digitShowsUnitPrice]);
            showOnPole(setup, mode != '2', slip);
        } else if (s[setting::display] == '2') {
            // The count shown here is the number of lines; the two-level layout passes the total
            // quantity instead.
            showSummary(host.box(Box::LineCount), slip);
        }
        moveGridOn();
    }

private:
    /// The chosen parts of the set meal, as component lines of the work table.
    void expandParts(const ItemRef& item)
    {
        // Walks the groups and then their items in menu order, so parts appear in that order
        // however they were picked. An item counts as chosen when its selection key occurs in the
        // memo.
        const ChoiceState& c = host.choices();
        const auto& gp = source.t.vxmmgp;
        const auto& gi = source.t.vxtstgi;
        const Rows groups = source.rows(
            from(gp)
                .where(gp.vxmno == item.menu && gp.kpkno == Decimal(item.kind) && gp.gpkno == Decimal(item.item))
                .orderBy({gp.line_no}));
        for (const Row& group : groups) {
            for (const Row& part : source.rows(from(gi).where(gi.gtstno == group[gp.gtstno]).orderBy({gi.line_no}))) {
                const QString key = selectionKey(part[gi.gtstno], part[gi.pkno].toInt());
                if (!c.lcPmemo.contains(key))
                    continue;
                // A quantity of 0 is taken as one, since the key in the memo already shows that
                // the part was chosen.
                const int quantity = memoQuantity(c.lcPmemo, key);
                Row& line = components.add();
                line[l.okind] = QString("附");
                // The leading dash has an effect: showCounts() leaves out lines whose names begin
                // with it, so parts do not raise the number of goods. No price is set, as the
                // meal's own line carries the addition for its parts.
                line[l.goodname2] = "-" + trimBlanks(part[gi.pkgoodname]);
                line[l.tradeqty] = line[l.tradeqty2] = Decimal(quantity == 0 ? 1 : quantity);
                line[l.pmemo] = key;
                line[l.goodno] = part[gi.goodno];
            }
        }
    }

    void showCounts(const QString& name)
    {
        Decimal quantity;
        for (const Row& line : lines) {
            const QString kind = trimBlanks(line[l.okind]), shown = trimBlanks(line[l.goodname2]);
            // Leaves out discounts, deleted lines, the service charge and set-meal parts. Each
            // quantity is rounded to a whole number before it is added, so 1.6 counts as 2.
            if (kind != "折" && kind != "刪" && shown != "服務費" && !line[l.goodname2].startsWith(u'-'))
                quantity += line[l.tradeqty].rounded(0);
        }
        host.setBox(Box::CurrentName, name);
        host.setBox(Box::CurrentQuantity, Decimal(1));
        host.setBox(Box::LineCount, Decimal(lines.size()));
        host.setBox(Box::TotalQuantity, quantity);
    }
};

/// The touch of an item of the two-level layout.
class TwoLevelTouch : public LineAdder {
public:
    using LineAdder::LineAdder;

    // Differs from the full layout in its sources: price, cost and marks come from the one vxmenui
    // record, and a dated offer price in that record takes the place of the promotions run.
    void order(const GridButton& button)
    {
        const Settings& s = site.settings();
        const HostProperties& p = host.properties();
        const QString name = trimBlanks(button.pgoodname);
        if (name.isEmpty())
            return;
        // Ten characters is the width that vxfset gives this column.
        const QString menu = button.pvxmenuno.left(10);
        const int item = button.pvxgno;
        const QString customer = header[outp_v.ctmno];
        const bool english = s[kesta::setting::english];
        // The counts and totals below find lines by these words, so they must match the words
        // written on the lines. The parts get theirs from the same variable.
        const QString attach = english ? p.xattachname : "附", service = english ? p.xservice : "服務費",
                      discount = english ? p.xdiscountname : "折";

        Decimal quantity = 1;
        if (s[setting::keypadForPictures] && button.pimgmk) {
            const auto typed = outside.workspace().open("qtyadd", {.more = Decimal(1)});
            // An empty answer, or one that holds no Decimal, counts as 1. Zero or less ends the
            // touch before any key is taken.
            const auto* given = typed ? std::any_cast<Decimal>(&typed->more) : nullptr;
            quantity = given ? *given : Decimal(1);
            if (quantity <= Decimal()) {
                ++host.orderGrid().refreshes;
                host.orderGrid().focusedColumn = 1;
                return;
            }
        }

        const auto& i = source.t.vxmenui;
        const QString menuName = menuNameOf(menu);
        const auto terms = source.first(from(i).where(i.vxmno == menu && i.pkno == Decimal(item)));
        // Without a record each field reads as 0, so the item is neither weighed nor asked for
        // tastes and has no parts.
        const auto field = [&](const NumberColumn& column) { return terms ? (*terms)[column] : Decimal(); };
        Decimal price = field(i.saleprice);

        TasteSet tastes;
        // The local-tables test must hold because vxfset exists only there. The query stands last,
        // so it runs only when the other conditions are met.
        if (!source.overSql && s[setting::tasteSets] && field(i.goodtype) == 1 && s[setting::tasteSetsKept] &&
            site.db().exists(from(vxfset).where(vxfset.vxmno == menu && vxfset.pkno == Decimal(item)))) {
            // No answer leaves the tastes empty and the item is sold plain, whereas the full
            // layout ends the touch when no choice is made.
            if (const auto chosen = outside.chooseTasteSet(menu, item, name))
                tastes = *chosen;
        }

        bool weighed = false;
        Decimal weight;
        if (s[setting::scaleInUse] && s[setting::scaleKept] && !source.overSql && field(i.weightmk) == 1) {
            weighed = true;
            // Reads until a weight other than 0 arrives or the attempts are used up. The lower
            // bound of 1 gives one reading even when the setting is 0.
            for (int attempt = 0; attempt < std::max(int(s[setting::scaleAttempts]), 1) && weight.isZero(); ++attempt)
                weight = outside.readWeight(s[setting::scalePort]);
        }
        // The weight is also 0 for an item that was never put on the scale, hence the test of
        // both.
        const bool weighingFailed = weighed && weight.isZero();

        // The normal price stands when the customer has no rate or the item has no member price.
        if (source.overSql && s[setting::customerPrice] != '0') {
            if (s[setting::customerPrice] == '1') {
                const Decimal rate = discountRate(customer);
                if (!rate.isZero())
                    price = (price * rate * percent).rounded(decimals.price);
            } else if (s[setting::customerPrice] == '2' && !field(i.mebprice).isZero()) {
                price = field(i.mebprice);
            }
        }

        // Must come before takeKeys(), which stamps the batch on the parts collected so far.
        if (field(i.goodtype) == 2)
            addParts(menu, item, attach, quantity);
        takeKeys();
        const int highest = highestLine();
        const bool listed = s[setting::secondScreen] && s[setting::secondScreenKept];
        if (!weighingFailed) {
            Row& line = addItemLine(name, highest + 1);
            // A weighed item sells by its weight: 0.35 at a price of 200 makes 70. A typed
            // quantity does not enter such a line.
            line[l.tradeqty] = weighed ? weight : quantity;
            line[l.saleprice2] = price;
            line[l.saleprice] = price + tastes.surcharge;
            const Date today = site.clock().today();
            const Date from = terms ? Date((*terms)[i.probdate]) : Date(),
                       to = terms ? Date((*terms)[i.proedate]) : Date();
            // The offer needs both dates and includes both end days. Coming after the customer's
            // price, it replaces that price.
            if (from != Date() && to != Date() && from <= today && today <= to)
                line[l.saleprice] = line[l.saleprice2] = field(i.proprice);
            line[l.cost] = field(i.cost);
            line[l.vxmno] = menu;
            line[l.vxgno] = Decimal(item);
            line[l.notdis] = field(i.nodismk);
            line[l.mkdname] = menuName;
            line[l.goodno] = terms ? QString((*terms)[i.goodno]) : QString();
            line[l.oaddpri] = tastes.surcharge;
            line[l.omemo] = tastes.memo;
            line[l.rem] = tastes.names;
            if (listed)
                addListRow(line);
            // The parts follow the item directly: with 4 as the highest number, the item is 5 and
            // its parts are 6 and 7. They are added only here, so a failed weighing leaves them
            // out of the order.
            int number = highest + 1;
            for (Row& part : components) {
                part[l.line_no] = Decimal(++number);
                lines.add(part);
            }
        } else {
            site.prompter().msgbox("S 讀取重量為0,請重試!");
        }
        // Gives the parts their keys and, when listed, their rows. The item's line already has
        // both and is passed over.
        keyTheRest(listed);

        Decimal total;
        for (const Row& line : lines) {
            const QString kind = trimBlanks(line[l.okind]);
            // Rounds to the quantity decimals, so weights can keep their fractions, unlike the
            // whole numbers of the full layout.
            if (kind != discount && trimBlanks(line[l.goodname2]) != service && kind != attach)
                total += line[l.tradeqty].rounded(decimals.quantity);
        }
        host.setBox(Box::CurrentName, weighingFailed ? QString() : name);
        host.setBox(Box::CurrentQuantity, weighingFailed ? Decimal() : quantity);
        host.setBox(Box::TotalQuantity, total.rounded(decimals.quantity));
        const tiles::SlipTotals slip = totals(discount, header[outp_v.taxrate], english ? "Plus_tax" : "三聯");

        // Both displays below read the current line, so the new last line must be set before they
        // run.
        host.setCurrentLine(lines.empty() ? std::nullopt : std::optional<int>(lines.size() - 1));
        if (s[setting::poleDisplay]) {
            const char selector = s[setting::classicPole];
            showOnPole(tiles::PoleSetup::classic(selector, bool(s[setting::digitShowsUnitPrice])), selector != '2',
                       slip);
        }
        if (listed)
            showSummary(host.box(Box::TotalQuantity), slip);
        toLastLine();
        moveGridOn();
    }

private:
    QString menuNameOf(const QString& menu) const
    {
        const auto& m = source.t.vxmenu;
        const auto row = source.first(from(m).select({m.vxmname}).where(m.vxmno == menu));
        return row ? QString((*row)[m.vxmname]) : QString();
    }

    /// Every part of the set meal, in the quantity ordered.
    void addParts(const QString& menu, int item, const QString& attach, const Decimal& quantity)
    {
        const StoredSource parts(source, source.t.vxtstg, u"gvxmno");
        const auto& i = source.t.vxmenui;
        for (const Row& part : source.rows(
                 from(parts.table()).where(parts[u"vxmno"] == Value(menu) && parts[u"pkno"] == Value(Decimal(item))))) {
            // Each part takes the meal's quantity, so three meals give three of each part.
            Row& line = components.add();
            line[l.goodname2] = "-" + trimBlanks(part.value(parts[u"goodname"]).as<QString>());
            // The part's price is kept in the list price, which totals() does not read.
            line[l.listprice] = part.value(parts[u"saleprice"]).as<Decimal>();
            line[l.okind] = attach;
            line[l.tradeqty] = quantity;
            line[l.mkdname] = menuNameOf(part.value(parts[u"vxmno"]).as<QString>());
            // The part's own menu column is read only when the table is styled, and its item
            // number only when that menu is filled.
            const QString ownMenu = parts.styled() ? part.value(parts[u"gvxmno"]).as<QString>() : QString();
            if (!trimBlanks(ownMenu).isEmpty()) {
                const Decimal ownItem = part.value(parts[u"igpkno"]).as<Decimal>();
                line[l.vxmno] = ownMenu;
                line[l.vxgno] = ownItem;
                // The code is looked up as the server look-ups do: a failure leaves it empty.
                try {
                    if (const auto row =
                            source.first(from(i).select({i.goodno}).where(i.vxmno == ownMenu && i.pkno == ownItem)))
                        line[l.goodno] = (*row)[i.goodno];
                } catch (const tiles::ChannelFailure&) {
                }
            } else {
                // A part without a menu of its own is recorded under the meal's menu and number.
                line[l.vxmno] = menu;
                line[l.vxgno] = Decimal(item);
            }
        }
    }
};

} // namespace

void refreshMenuItem(const Site& site, GridButton& button)
{
    button.priceText = priceText(site, button.pprice);
    ++button.refreshes;
}

bool touchMenuItem(const Site& site, RestaurantHost& host, MenuItemHost& outside, int n)
{
    // Works on a copy, so changes to the grid while a dialog is open cannot switch the item
    // halfway through.
    const GridButton button = host.grid(Grid::Goods).button(n);
    // Each touch gets a new object, so no keys, batch or parts carry over from the one before.
    return touching(site, [&] { MenuItemTouch(site, host, outside).order(button); });
}

bool touchTwoLevelItem(const Site& site, RestaurantHost& host, MenuItemHost& outside, int n)
{
    const GridButton button = host.grid(Grid::Goods).button(n);
    return touching(site, [&] { TwoLevelTouch(site, host, outside).order(button); });
}

} // namespace kesta::restaurant
