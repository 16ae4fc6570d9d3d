/*
 * Turns a touched code into an item record and works out the price its line starts from. The
 * result of resolve goes into unitPrice, together with the dealer level and factor that
 * customerTerms reads, while priceBreaks works on a line already in the slip and picks its price
 * by quantity. Two members carry the outcome on to the promotions: unitPrice sets priority when a
 * special condition made the price, and priceBreaks sets basePrice. Under the price policies, a
 * zero price or rate counts as not given.
 */
#include "controls/tiles/sale_touch_steps.h"

namespace kesta::tiles {

namespace {

// An item whose kindno starts with this text may keep a negative list price, ahead of the price
// policies.
const QString discountKind = "折扣";

} // namespace

// Judges only the first row found for the code, and returns it when gmark is 0 and today lies
// between besdate and eesdate, both days included.
std::optional<Row> Touch::stopSale(const QString& code)
{
    const auto& e = src.t.endsales;
    const auto stop = src.first(from(e).where(e.goodno == code));
    const Date today = site.today();
    if (stop && (*stop)[e.gmark] == 0 && (*stop)[e.besdate] <= today && today <= (*stop)[e.eesdate])
        return stop;
    return std::nullopt;
}

Resolved Touch::resolve(const QString& itemCode)
{
    const auto& g = src.t.goods;
    // The whole record is read as the item is sought, so that the touch needs no read of it again.
    const auto seek = [&](const QString& code) -> std::optional<Row> {
        // An empty part of a combined barcode stops here instead of being compared with blank
        // barcodes.
        if (code.isEmpty())
            return std::nullopt;
        // The item number is tried first, so it wins over another item's identical barcode.
        auto found = src.first(from(g).where(g.goodno == code));
        if (!found)
            found = src.first(from(g).where(g.gbarcode == code));
        return found;
    };

    Resolved item;
    if (!p.resolves) {
        item.goodsCode = itemCode;
        return item;
    }
    const bool combined = p.combinedBarcodes && s[setting::combinedBarcodes];
    if (combined) {
        const auto part = [&](setting::Number start, setting::Number length) {
            // The settings count characters from 1: start 3 with length 5 takes characters 3 to 7.
            // A start of 0 is treated as 1, and a length of 0 or less gives an empty text.
            return trimBlanks(itemCode.mid(std::max(s[start] - 1, 0), std::max(s[length], 0)));
        };
        item.remark = part(setting::combinedRemarkStart, setting::combinedRemarkLength);
        // When the goods part finds no item, the whole code is sought below as an ordinary one.
        if (auto found = seek(part(setting::combinedGoodsStart, setting::combinedGoodsLength))) {
            // Must come before the move, after which the record can no longer be read from here.
            item.goodsCode = (*found)[g.goodno];
            item.goods = std::move(found);
            item.combined = true;
            item.combinedPrice = Decimal::parseLeading(part(setting::combinedPriceStart, setting::combinedPriceLength));
            return item;
        }
    }
    item.goods = seek(itemCode);
    // A barcode gives way to the item's own number; a code that found nothing is kept as touched,
    // with goods left empty.
    item.goodsCode = item.goods ? QString((*item.goods)[g.goodno]) : itemCode;
    return item;
}

QString Touch::chooseUnit(const QString& code)
{
    // The units are the stock program's own, in the local goods also over SQL.
    const auto& g = localTables().goods;
    Rows units = site.db().rows(
        from(g).select({g.goodno, g.goodname, g.unit, g.pgoodno, g.pqty}).where(g.pgoodno == code || g.goodno == code));
    units.sort({g.goodno});
    // With no unit besides the item itself there is nothing to ask, and the host is not called.
    if (units.size() <= 1)
        return code;
    for (Row& unit : units)
        unit[g.pqty] = unitsOf(unit[g.pqty]);
    return host.chooseUnit(units);
}

Terms Touch::customerTerms(const QString& customer)
{
    const auto& c = src.t.ctm;
    Terms terms;
    // An unknown customer keeps level 0 and factor 1. A discrate of 90 gives the factor 0.9, while
    // 0 leaves it at 1, as otherwise the price would become zero.
    if (const auto found = src.first(from(c).where(c.ctmno == customer))) {
        terms.dealerLevel = (*found)[c.outside].toInt();
        if (const Decimal rate = (*found)[c.discrate]; !rate.isZero())
            terms.customerFactor = rate * Decimal::fromScaled(1, 2);
    }
    if (p.dealerSwitch && s[setting::dealerPricesOff])
        terms.dealerLevel = 0;
    return terms;
}

Decimal Touch::unitPrice(const Resolved& item, const Row& goods, const Terms& terms, const QString& customer)
{
    const auto& g = src.t.goods;
    const Decimal listPrice = goods[g.listprice];
    const int level = terms.dealerLevel;
    // Level 0 stands for the list price. A level beyond the tile's dealer levels gives zero, which
    // under ByPolicy ends as the list price.
    const Decimal dealerPrice = level == 0                ? listPrice
                                : level <= p.dealerLevels ? goods[g.dealerPrice(level)]
                                                          : Decimal();
    switch (p.pricing) {
    case Pricing::ListPrice:
        return listPrice;
    case Pricing::DealerUnlessListOnly:
        // A dealer price of 0 stands.
        return s[p.listPriceOnly] || level < 1 || level > p.dealerLevels ? listPrice : dealerPrice;
    case Pricing::ByPolicy:
        break;
    }
    const auto price = [&]() -> Decimal {
        // The barcode's own price goes before every policy and leaves priority unset, so a
        // promotion may replace it outright.
        if (item.combined)
            return item.combinedPrice;
        if (p.discountItems && listPrice < 0 && goods[g.kindno].startsWith(discountKind))
            return listPrice;
        switch (s[p.pricePolicy]) {
        case '1':
            priority = level != 0 && !dealerPrice.isZero();
            return dealerPrice;
        case '2': {
            const Decimal rate = goods[g.discrate];
            priority = !rate.isZero() && rate != 100;
            // A dealer price of 50 with a discrate of 80 gives 40. A rate of 100 changes nothing
            // and so earns no priority.
            return rate.isZero() ? dealerPrice : (dealerPrice * rate * Decimal::fromScaled(1, 2)).rounded(d.price);
        }
        case '3':
            priority = terms.customerFactor != 1;
            return (dealerPrice * terms.customerFactor).rounded(d.price);
        case '4': {
            if (!p.customerPriceLists)
                return listPrice;
            const auto& c = src.t.cgitem;
            // Only the first row counts, even when a later one is still valid.
            const auto row = src.first(from(c).where(c.goodno == item.goodsCode && c.ctmno == customer));
            if (!row)
                return {};
            const Date until = (*row)[c.edate];
            // The end date itself is still valid, and an empty one never expires. Returning zero
            // here, before priority is set, leads to the plain list price.
            if (!until.isEmpty() && until < site.clock().today())
                return {};
            priority = true;
            return (*row)[c.saleprice];
        }
        case '5': {
            if (!p.customerPriceLists)
                return listPrice;
            const auto& o = src.t.opitem;
            const auto row = src.first(from(o)
                                           .select({o.saleprice})
                                           .where(o.goodno == item.goodsCode && o.ctmno == customer)
                                           .orderBy({SortKey(o.tradedate, true)})
                                           .limit(1));
            priority = row.has_value();
            return row ? (*row)[o.saleprice] : Decimal();
        }
        default:
            return listPrice;
        }
    }();
    // The policies report "no price" as zero, and it is replaced here in one place.
    return price.isZero() ? listPrice : price;
}

void Touch::priceBreaks(const Row& goods)
{
    Row* line = touched();
    if (!line)
        return;
    const Decimal q = (*line)[l.tradeqty];
    const auto choose = [&](const Row& tiers, const auto& maxqty, const auto& mprice, Decimal price) {
        std::optional<Decimal> chosen;
        // Takes the first tier whose limit holds the quantity, so the limits have to rise with n.
        // With limits 10 and 20, a quantity of 15 gets the second price; tiers with limit 0 are
        // skipped.
        for (int n = 1; n <= 10 && !chosen; ++n) {
            if (const Decimal limit = tiers[maxqty(n)]; !limit.isZero() && q <= limit)
                chosen = tiers[mprice(n)];
        }
        // Reached when the quantity exceeds every limit in use: the highest-numbered such tier
        // then applies, so 25 also gets the second price. With no limits at all, the list price
        // remains.
        for (int n = 10; n >= 1 && !chosen; --n) {
            if (const Decimal limit = tiers[maxqty(n)]; !limit.isZero() && q > limit)
                chosen = tiers[mprice(n)];
        }
        return chosen.value_or(price);
    };
    const auto& g = src.t.goods;
    Decimal price;
    if (p.breaksFromOwnTable) {
        const auto& b = src.t.goods2;
        const auto tiers = src.first(from(b).where(b.goodno == (*line)[l.goodno]));
        if (!tiers)
            return;
        price = choose(
            *tiers, [&](int n) -> const NumberColumn& { return b.maxqty(n); },
            [&](int n) -> const NumberColumn& { return b.mprice(n); }, goods[g.listprice]);
    } else {
        price = choose(
            goods, [&](int n) -> const NumberColumn& { return g.maxqty(n); },
            [&](int n) -> const NumberColumn& { return g.mprice(n); }, goods[g.listprice]);
    }
    setPrices(*line, price);
    (*line)[l.discrate] = Decimal(100);
    // applyPromotionPrice starts from this when a further touch raises an existing line.
    basePrice = price;
}

} // namespace kesta::tiles
