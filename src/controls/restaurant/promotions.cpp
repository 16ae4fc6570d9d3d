/*
 * Runs the promotions for one touched item against the order lines that the host holds. Stage
 * takes them in a fixed order: sale, timed, quantity, amount, pairing, each behind its own
 * setting. The first two can refuse the touch; the rest reprice the touched line or add further
 * lines. They affect one another through marks on the lines: a repriced or added line gets the
 * kind "促" and a used one gets "Y" in gnote15, and counted passes over both, so an earlier
 * promotion can take away what a later one would count. The touched line must already be in the
 * order under touch.lineKey.
 */
#include "controls/restaurant/promotions.h"

#include "controls/tiles/promotion_window.h"
#include "controls/tiles/tile_tables.h"
#include "framework/library/setting.h"
#include "platform/core/text.h"

#include <deque>

namespace kesta::restaurant {

MenuPromotionTable::MenuPromotionTable(const char* container, const char* name) : Table(container, name)
{
    // Covers the two columns by which ofItem looks up an item's promotion rows.
    index((std::string(name) + "n").c_str(), {vxmno, gpkno});
}

HolidayTable::HolidayTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {holdate});
}

std::vector<const Table*> PromotionTables::all() const
{
    return {&sale, &timed, &quantity, &amount, &pairing, &holidays};
}

namespace {

struct PromotionSet {
    // The braces bind by position, so this list must follow the member order of PromotionTables
    // and not the numbers in the table names: promotion3 comes first.
    PromotionSet(const char* container, const char* prefix, const char* holidayName)
        : p1(container, name(prefix, "promotion1")), p2(container, name(prefix, "promotion2")),
          p3(container, name(prefix, "promotion3")), p4(container, name(prefix, "promotion4")),
          p5(container, name(prefix, "promotion5")),
          holitem(container, holidayName), tables{p3, p1, p2, p4, p5, holitem}
    {
    }
    // Hands out a pointer into names. A deque does not move its elements when it grows at the end,
    // so earlier pointers stay valid while later names are added.
    const char* name(const char* prefix, const char* stem)
    {
        return names.emplace_back(std::string(prefix) + stem).c_str();
    }
    // Must be declared before the tables: members are initialised in order of declaration, and the
    // tables' initialisers already call name().
    std::deque<std::string> names;
    MenuPromotionTable p1, p2, p3, p4, p5;
    HolidayTable holitem;
    PromotionTables tables;
};

constexpr setting::Switch salesOn{8, 362}, timedOn{8, 363}, quantityOn{8, 364}, amountOn{8, 365}, pairingOn{8, 366};

const OrderLineTable& l = opitem_v;
const Decimal percent = Decimal::fromScaled(1, 2);

// One pass over the promotions for one touch. The clock is read once, in the constructor, so that
// all windows and day flags are judged at the same moment, even when the host's dialogs stay open
// past midnight.
class Stage {
public:
    Stage(const Site& site, RestaurantHost& host, MenuItemHost& outside, const Source& source, PromotionTouch& touch)
        : site(site), host(host), outside(outside), source(source), touch(touch),
          p(source.overSql ? twinPromotionTables() : localPromotionTables()), now(site.clock().now()),
          today(now.date()), decimals(site.decimals())
    {
    }

    // The order matters. A line repriced by the sale, timed or amount step no longer counts
    // towards a later quantity or pairing promotion, and an accepted add-on uses up the item's
    // lines before the pairing step looks at them.
    PromotionOutcome run()
    {
        const Settings& s = site.settings();
        if (s[salesOn] && !sale())
            return PromotionOutcome::RefusedSale;
        // A refusal here ends the stage as the sale's does: the line goes, and no gift or pairing is earned by it.
        if (s[timedOn] && !timed())
            return PromotionOutcome::RefusedPromotion;
        if (s[quantityOn])
            quantity();
        if (s[amountOn])
            amount();
        if (s[pairingOn])
            pairing();
        return PromotionOutcome::Sold;
    }

private:
    // The result of the search is dereferenced directly, so the touched line has to stay in the
    // order for the whole stage.
    Row& line() { return *host.orderLines().find(l.pkno == Decimal(touch.lineKey)); }

    Query ofItem(const MenuPromotionTable& t) const
    {
        return from(t).where(t.vxmno == touch.menu && t.gpkno == Decimal(touch.item));
    }

    /// The item's rows whose window holds now; the dates are narrowed by the query, the times compared here.
    Rows inWindow(const MenuPromotionTable& t) const
    {
        const Rows rows = source.rows(ofItem(t).where(t.begdate <= today && t.enddate >= today));
        return rows.filtered([&](const Row& row) { return holds(t, row); });
    }

    bool holds(const MenuPromotionTable& t, const Row& row) const
    {
        return tiles::windowHolds(row[t.begdate], row[t.enddate], row[t.beghour], row[t.begmin], row[t.endhour],
                                  row[t.endmin], today, now.time());
    }

    bool holiday() const
    {
        const HolidayTable& h = p.holidays;
        return source.read([&](const Reader& db) { return db.exists(from(h).where(h.holdate == today)); });
    }

    // The timed promotion passes 10 flags and the others 8, so for a timed row a set day10 alone
    // already counts as a limit.
    static bool noDayLimits(const MenuPromotionTable& t, const Row& row, int flags)
    {
        for (int n = 1; n <= flags; ++n) {
            if (row[t.day(n)] != 0)
                return false;
        }
        return true;
    }

    /// Today's weekday flag, made true by `day9` on a holiday where `withDay9`, and false by `day8` on one.
    bool onThisDay(const MenuPromotionTable& t, const Row& row, bool withDay9) const
    {
        bool on = row[t.day(today.dayOfWeek())] == 1;
        if (withDay9 && row[t.day9] == 1 && holiday())
            on = true;
        // Tested last, so day8 wins: on a holiday a row with both day8 and day9 at 1 does not
        // hold.
        if (row[t.day8] == 1 && holiday())
            on = false;
        return on;
    }

    bool applies(const MenuPromotionTable& t, const Row& row) const
    {
        return noDayLimits(t, row, 8) || onThisDay(t, row, false);
    }

    /// The row of the chosen size, the first without a size; none where no row prices that size.
    std::optional<Row> sizeRow(const MenuPromotionTable& t, const Rows& rows) const
    {
        const QString size = trimBlanks(host.choices().lcSmemon);
        for (const Row& row : rows) {
            if (size.isEmpty() || trimBlanks(row[t.gsize]) == size)
                return row;
        }
        return std::nullopt;
    }

    /// A promotion price replaces the price before surcharges, and any customer discount with it.
    void reprice(const MenuPromotionTable& t, const std::optional<Row>& row)
    {
        // No row means that no row prices the chosen size; the line then keeps its price and the
        // touch is not refused.
        if (!row)
            return;
        const Decimal price = (*row)[t.promprice], rate = (*row)[t.promdis];
        if (price.isZero() && rate.isZero())
            return;
        Row& item = line();
        // A fixed price wins over a rate, and a rate is a percentage of the current saleprice2, so
        // it builds on what an earlier promotion left. With saleprice2 250, no promprice and
        // promdis 80 the result is 200; surcharges of 10 and 5 then make saleprice 215.
        item[l.saleprice2] = !price.isZero() ? price : (item[l.saleprice2] * rate * percent).rounded(decimals.price);
        const ChoiceState& c = host.choices();
        item[l.saleprice] = item[l.saleprice2] + c.lnOaddprice + c.lnPaddprice;
        // Besides marking the line, this keeps counted from including it in later promotions.
        item[l.okind] = QString("促");
    }

    void refreshListRow()
    {
        if (!touch.secondScreenList)
            return;
        tiles::secondScreen::ListRow row = listRowOf(line());
        // The second screen shows the name given with the touch in place of the line's own
        // goodname2.
        row.line.goodsName = touch.name;
        tiles::secondScreen::updateListRow(outside.secondScreenFolder(), row);
    }

    bool sale()
    {
        const auto& t = p.sale;
        // Read without the date filter of inWindow, because two cases must be told apart: an item
        // with no sale rows sells freely, while one whose first row is outside its window is
        // refused.
        const Rows rows = source.rows(ofItem(t));
        if (rows.empty())
            return true;
        if (!holds(t, rows[0]))
            return false;
        reprice(t, sizeRow(t, rows));
        refreshListRow();
        return true;
    }

    bool timed()
    {
        const auto& t = p.timed;
        const Rows rows = inWindow(t);
        if (!rows.empty()) {
            // The first row decides about the day, and the row of the chosen size gives the price.
            // On a day that does not hold, day10 at 1 refuses the touch; otherwise the line sells
            // at the price it has. Rows outside their window are filtered out beforehand and so
            // never refuse.
            if (noDayLimits(t, rows[0], 10) || onThisDay(t, rows[0], true))
                reprice(t, sizeRow(t, rows));
            else if (rows[0][t.day10] == 1)
                return false;
        }
        refreshListRow();
        return true;
    }

    /// What the order holds of the item that no promotion has priced or used.
    Decimal counted() const
    {
        Decimal sum;
        for (const Row& row : host.orderLines()) {
            const QString kind = trimBlanks(row[l.okind]);
            if (row[l.vxmno] != touch.menu || row[l.vxgno] != touch.item)
                continue;
            // "促" is written by reprice and addLine, "Y" by markUsed and by addLine for gifts.
            // Leaving both out means that added lines cannot earn further ones, and that a
            // quantity already used is not used again.
            if (kind == "附" || kind == "刪" || kind == "折" || kind == "促" || trimBlanks(row[l.gnote15]) == "Y")
                continue;
            sum += row[l.tradeqty].rounded(decimals.quantity);
        }
        return sum;
    }

    // Marks all lines of the item, not just enough to reach the threshold: with 5 ordered and a
    // threshold of 2, all 5 are used.
    void markUsed()
    {
        for (Row& row : host.orderLines()) {
            if (row[l.vxmno] == touch.menu && row[l.vxgno] == touch.item)
                row[l.gnote15] = QString("Y");
        }
    }

    /// An add-on or paired item as the lookups find it; empty where they find nothing.
    struct Added {
        QString menu;
        int item = 0, kind = 0;
        QString name, code, kindName;
        Decimal listPrice, cost;
    };

    // The cost is looked up by the code that the first lookup found, so the order of the two
    // matters. If the second one fails, the fields already filled stay and the cost remains 0.
    Added lookUp(const QString& menu, int item) const
    {
        Added added{menu, item};
        const auto& g = source.t.vxmmg;
        const auto& goods = source.overSql ? tiles::twinTables().goods : tiles::localTables().goods;
        // These lookups give empty values when the connection fails, as the touch's other reads do not.
        try {
            if (const auto row = source.first(from(g).where(g.vxmno == menu && g.pkno == Decimal(item)))) {
                added.kind = (*row)[g.kpkno].toInt();
                added.name = (*row)[g.goodname2];
                added.code = (*row)[g.goodno];
                added.kindName = (*row)[g.mkdname];
                added.listPrice = (*row)[g.listprice];
            }
            if (const auto row = source.first(from(goods).select({goods.cost}).where(goods.goodno == added.code)))
                added.cost = (*row)[goods.cost];
        } catch (const tiles::ChannelFailure&) {
        }
        return added;
    }

    QString touchedName() const { return lookUp(touch.menu, touch.item).name; }

    void addLine(const Added& added, const Decimal& quantity, const Decimal& price, bool gift)
    {
        Row& header = host.orderHeader();
        const int key = header[outp_v.imaxno].toInt() + 1, batch = header[outp_v.bmaxno].toInt() + 1;
        header[outp_v.imaxno] = Decimal(key);
        header[outp_v.bmaxno] = Decimal(batch);
        Row& row = host.orderLines().add();
        row[l.line_no] = Decimal(++touch.lastLine);
        row[l.pkno] = Decimal(key);
        row[l.bpkno] = Decimal(batch);
        row[l.vxmno] = added.menu;
        row[l.vxgno] = Decimal(added.item);
        row[l.vxkno] = Decimal(added.kind);
        row[l.goodname2] = added.name;
        row[l.goodno] = added.code;
        row[l.cost] = added.cost;
        row[l.tradeqty] = quantity;
        row[l.saleprice] = price;
        row[l.saleprice2] = price;
        row[l.okind] = QString("促");
        if (gift)
            row[l.gnote15] = QString("Y");
        if (touch.secondScreenList) {
            tiles::secondScreen::ListRow shown = listRowOf(row);
            // The list row leaves out the kind and gnote2, although the order line itself carries
            // "促".
            shown.line.kind.clear();
            shown.gnote2.clear();
            tiles::secondScreen::addListRow(outside.secondScreenFolder(), shown);
        }
    }

    void quantity()
    {
        const auto& t = p.quantity;
        const Rows rows = inWindow(t);
        if (rows.empty() || !applies(t, rows[0]))
            return;
        const Row& row = rows[0];
        const Added addOn = lookUp(row[t.vxmno2], row[t.gpkno2].toInt());
        const Decimal have = counted();
        const AddOnOffer offer{.touchedName = touchedName(),
                               .goodsCode = addOn.code,
                               .goodsName = addOn.name,
                               .listPrice = addOn.listPrice,
                               .kind = addOn.kind,
                               .cost = addOn.cost,
                               .counted = have,
                               .mostQuantity =
                                   have.isZero() ? Decimal() : (row[t.tradeqty] / have).truncated() * row[t.tradeqty2],
                               .threshold = row[t.tradeqty],
                               .factor = row[t.tradeqty2],
                               .price = row[t.promprice],
                               .rate = row[t.promdis]};
        // A threshold of 0 or less never earns an add-on, and neither does one above the count: 3
        // needed with 2 counted ends here without asking the host.
        if (row[t.tradeqty] <= Decimal() || row[t.tradeqty] > have)
            return;
        const std::optional<Decimal> taken = outside.offerAddOn(offer);
        // No answer, or a quantity that is not positive, counts as declined. The lines stay
        // unmarked, so the pairing step can still count them.
        if (!taken || *taken <= Decimal())
            return;
        markUsed();
        // Without a fixed price the add-on costs promdis percent of its list price: 60 at 50 gives
        // 30. If both are 0 the add-on is free, whereas reprice takes two zeros as no promotion.
        const Decimal price = row[t.promprice] > Decimal()
                                  ? row[t.promprice]
                                  : (row[t.promdis] * percent * addOn.listPrice).rounded(decimals.price);
        addLine(addOn, *taken, price, true);
    }

    void amount()
    {
        const auto& t = p.amount;
        const Rows rows = inWindow(t).filtered([&](const Row& row) { return row[t.dstype] == 2; });
        if (!rows.empty() && applies(t, rows[0])) {
            // The order without this touch's own lines; the gifts of this touch have batches of their own.
            Decimal sum;
            for (const Row& row : host.orderLines()) {
                if (trimBlanks(row[l.okind]) != "刪" && row[l.bpkno] != touch.batch)
                    sum += (row[l.tradeqty] * row[l.saleprice]).rounded(decimals.amount);
            }
            // Reaching the threshold reprices the touched line and no other. With lines of 2 x 150
            // and 1 x 250 already ordered, the sum of 550 meets a threshold of 500. A threshold of
            // 0 never applies.
            const Decimal threshold = rows[0][t.setamo];
            if (!threshold.isZero() && !sum.isZero() && sum >= threshold)
                reprice(t, rows[0]);
        }
        refreshListRow();
    }

    void pairing()
    {
        const auto& t = p.pairing;
        const Rows rows = inWindow(t);
        if (rows.empty() || !applies(t, rows[0]))
            return;
        const QString name = touchedName();
        const Decimal have = counted();
        const Decimal needed = rows[0][t.tradeqty];
        if (needed <= Decimal() || have <= Decimal() || needed > have)
            return;
        // The item's first valid row only identifies the promotion; the choices offered are all
        // rows that share its promno, in line_no order.
        Rows list = source.rows(from(t).where(t.promno == rows[0][t.promno]).orderBy({t.line_no}));
        // Before :: the compiler looks only for namespaces and types, so pairing:: names the
        // columns' scope here and not this method.
        list.addColumns({pairing::goodname2, pairing::mkdname, pairing::saleprice, pairing::chkmark, pairing::selqty});
        for (Row& row : list) {
            const Added paired = lookUp(row[t.vxmno2], row[t.gpkno2].toInt());
            row[pairing::goodname2] = paired.name;
            row[pairing::mkdname] = paired.kindName;
            row[pairing::saleprice] = paired.listPrice;
            row[pairing::selqty] = row[t.tradeqty2];
            // The derived price is stored in the row before the host sees the list, so the price
            // offered is also the one charged below. A list price of 80 at promdis 50 becomes 40.
            if (row[t.promprice].isZero())
                row[t.promprice] = (paired.listPrice * percent * row[t.promdis]).rounded(decimals.price);
        }
        outside.choosePairings(name, have, list);
        // Only rows with chkmark 1 after the host's choice become lines. With none marked, nothing
        // is added and the item's lines stay unused.
        for (const Row& row : list) {
            if (row[pairing::chkmark] != 1)
                continue;
            markUsed();
            // Looked up again for the code, kind and cost, which the list does not carry as an
            // Added; name, quantity and price come from the list row.
            Added paired = lookUp(row[t.vxmno2], row[t.gpkno2].toInt());
            paired.name = row[pairing::goodname2];
            addLine(paired, row[pairing::selqty], row[t.promprice], false);
        }
    }

    const Site& site;
    RestaurantHost& host;
    MenuItemHost& outside;
    const Source& source;
    PromotionTouch& touch;
    const PromotionTables& p;
    // Must stay declared before today, whose initialiser reads it.
    const QDateTime now;
    const Date today;
    const Decimals decimals;
};

} // namespace

// Built on the first call and kept until the program ends, so the returned reference can be held.
const PromotionTables& localPromotionTables()
{
    static const PromotionSet set("kd", "", "holitem");
    return set.tables;
}

const PromotionTables& twinPromotionTables()
{
    // The prefix is put before the five promotion names, giving vx_promotion1 to vx_promotion5;
    // the holiday table's name is passed whole and gets no prefix.
    static const PromotionSet set("", "vx_", "jw_holitem");
    return set.tables;
}

tiles::secondScreen::ListRow listRowOf(const Row& line)
{
    // The values are matched by position, with the inner braces filling the row's line part, so
    // their order has to follow the fields of ListRow.
    return {{line[l.goodname2], line[l.tradeqty], line[l.saleprice], line[l.pkno].toInt(), line[l.okind]},
            line[l.rem],
            line[l.gnote2],
            line[l.prtmark].toInt(),
            line[l.bpkno].toInt()};
}

// Builds a new Stage for each call, so the time, the decimals and the choice between local and
// twin tables are taken afresh every time.
PromotionOutcome runPromotions(const Site& site, RestaurantHost& host, MenuItemHost& outside, const Source& source,
                               PromotionTouch& touch)
{
    return Stage(site, host, outside, source, touch).run();
}

} // namespace kesta::restaurant
