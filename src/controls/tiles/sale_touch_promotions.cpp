/*
 * Applies promotions to the slip after a line has its price: a timed one reprices the touched
 * line, and a quantity one offers an add-on item as a line of its own. Both look up the promotion
 * by code, day and time, then test it against today's date. The timed part relies on priority,
 * basePrice and newLine as set earlier in the touch. The line kind links the two, since a line
 * marked as promotion no longer counts towards a quantity threshold.
 */
#include "controls/tiles/promotion_window.h"
#include "controls/tiles/sale_touch_steps.h"

namespace kesta::tiles {

namespace {

/// A line that a quantity promotion has counted, or the add-on it gave.
const QString usedUp = "Y";

} // namespace

void Touch::applyPromotionPrice(Row& line, const Row& promotion, const Row& goods)
{
    const auto& pr = src.t.promotion1;
    const Decimal price = promotion[pr.promprice], rate = promotion[pr.promdis];
    if (price.isZero() && rate.isZero())
        return;
    // A line raised by a further touch is priced again from the price before promotion, not from its reduced one.
    const Decimal first = newLine ? line[l.saleprice2] : basePrice;
    // A fixed price wins over a rate; otherwise a rate of 90 on a first price of 50 gives 45.
    const Decimal x = !price.isZero() ? price : (first * rate * Decimal::fromScaled(1, 2)).rounded(d.price);
    const Decimal floor = goods[src.t.goods.limitprice];
    // Without priority the promotion price replaces the line's price even when it is higher.
    if (!priority) {
        setPrices(line, x);
        line[l.okind] = lineKind::promotion;
    } else if (!p.priceFloor) {
        if (first > x) {
            setPrices(line, x);
            line[l.okind] = lineKind::promotion;
        } else {
            // The earlier price was better and is written back, without marking the line as a
            // promotion.
            setPrices(line, first);
        }
    } else if (first > x) {
        // With a first price of 100, a promotion price of 70 and a floor of 80, the line gets 80
        // and keeps its kind.
        if (x < floor) {
            setPrices(line, floor);
        } else {
            setPrices(line, x);
            line[l.okind] = lineKind::promotion;
        }
    } else if (first < floor) {
        setPrices(line, floor);
    }
}

// Returns true only when the promotion refuses the item, in which case the line is left as it is.
bool Touch::timedPromotion(const QString& code, const Row& goods)
{
    const auto& pr = src.t.promotion1;
    const QDateTime now = site.clock().now();
    const Date day = p.promotionsBySlipDate ? Date(header()[outp_v.tradedate]) : Date(now.date());
    const auto promotion = src.read([&](const Reader& db) { return promotionAt(db, pr, code, day, now.time()); },
                                    p.overSql ? noChannel + "prom1" : noChannel);
    Row* line = touched();
    if (!promotion) {
        // The floor also binds a priority price that no promotion touches.
        if (priority && p.priceFloor && line && (*line)[l.saleprice2] < goods[src.t.goods.limitprice])
            setPrices(*line, goods[src.t.goods.limitprice]);
        return false;
    }
    // The qualifier is needed, because the member of the same name hides the free function.
    switch (tiles::timedPromotion(*promotion, pr, Date(now.date()))) {
    case TimedPromotion::None:
        return false;
    case TimedPromotion::Refuses:
        return true;
    case TimedPromotion::Applies:
        if (line)
            applyPromotionPrice(*line, *promotion, goods);
        return false;
    }
    return false;
}

void Touch::quantityPromotion(const QString& code, const Row& goods)
{
    const auto& pr = src.t.promotion2;
    const auto& g = src.t.goods;
    const QDateTime now = site.clock().now();
    const Date day = p.promotionsBySlipDate ? Date(header()[outp_v.tradedate]) : Date(now.date());
    const auto promotion = src.read([&](const Reader& db) { return promotionAt(db, pr, code, day, now.time()); },
                                    p.overSql ? noChannel + "prom2" : noChannel);
    if (!promotion || !holdsOnWeekday(*promotion, pr, Date(now.date())))
        return;

    Decimal counted;
    for (const Row& line : lines()) {
        const QString kind = line[l.okind];
        // Lines that are themselves extras or already earned an add-on are left out, so the same
        // quantity is not rewarded twice.
        if (line[l.goodno] == code && kind != lineKind::component && kind != lineKind::discount &&
            kind != lineKind::promotion && line[l.gnote15] != usedUp)
            counted += line[l.tradeqty].rounded(d.quantity);
    }
    const Decimal threshold = (*promotion)[pr.tradeqty];
    // The add-on is read only once the threshold is reached and it is offered.
    if (!(threshold > 0 && threshold <= counted))
        return;
    const QString addOnCode = (*promotion)[pr.goodno2];
    AddOnOffer offer;
    offer.touchedName = goods[g.goodname];
    offer.goodsCode = addOnCode;
    offer.goodsName = nameOf(addOnCode);
    offer.cost = single(s[p.standardCost] ? g.scost : g.cost, addOnCode).toNumber();
    offer.listPrice = single(g.listprice, addOnCode).toNumber();
    offer.threshold = threshold;
    offer.factor = (*promotion)[pr.tradeqty2];
    offer.mostQuantity = (offer.threshold / counted).truncated() * offer.factor;
    offer.price = (*promotion)[pr.promprice];
    offer.rate = (*promotion)[pr.promdis];

    const int lastLineNo = lines().empty() ? 0 : lines()[lines().size() - 1][l.line_no].toInt();
    const auto taken = host.offerAddOn(offer);
    // Declining leaves the lines unmarked and uses up no key, so they still count at the next
    // touch.
    if (!taken || *taken <= 0)
        return;
    const int key = nextKey();
    for (Row& line : lines()) {
        if (line[l.goodno] == code)
            line[l.gnote15] = usedUp;
    }
    Row& line = lines().add();
    line[l.line_no] = Decimal(lastLineNo + 1);
    line[l.goodno] = addOnCode;
    // The quantity has to be set before setPrices, which multiplies it into the line amount.
    line[l.tradeqty] = *taken;
    // Without a fixed price, a rate of 50 on a list price of 30 gives 15.
    setPrices(line, offer.price > 0 ? offer.price
                                    : (offer.rate * Decimal::fromScaled(1, 2) * offer.listPrice).rounded(d.price));
    line[l.cost] = offer.cost;
    line[l.okind] = lineKind::promotion;
    line[l.gnote15] = usedUp;
    // The display call below finds the line by this key.
    line[l.pkno] = Decimal(key);
    if (linesOnSecondScreen())
        secondScreen::addLine(host.secondScreenFolder(), displayLine(indexOf(key)));
}

} // namespace kesta::tiles
