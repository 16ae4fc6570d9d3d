#include "controls/tiles/sale_touch.h"

#include "controls/tiles/promotion_window.h"
#include "controls/tiles/tile_source.h"
#include "framework/library/formats.h"
#include "framework/library/prompter.h"
#include "framework/library/server_helpers.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

#include <QFileInfo>

namespace kesta::tiles {

namespace {

const QString threePartInvoice = "三聯";
const QString discountKind = "折扣";
const QString usedUp = "Y";

struct Terms {
    int dealerLevel = 0;
    Decimal customerFactor = 1;
};

struct Resolved {
    QString goodsCode;
    bool combined = false;
    Decimal combinedPrice;
    QString remark;
};

/// The process-option form was cancelled: the touch ends with nothing more done.
struct FormCancelled {};

/// The columns of the slip that a tile fills: the sales slip's, or the rental slip's, whose quantity is `rentqty`.
struct SlipColumns {
    const NumberColumn& imaxno;
    const NumberColumn* taxamount;
    const NumberColumn* taxamount0;
    const NumberColumn& line_no;
    const TextColumn& goodno;
    const NumberColumn& quantity;
    const NumberColumn& saleprice;
    const NumberColumn& pkno;

    static const SlipColumns& of(bool rental)
    {
        static const SlipColumns sale{outp_v.imaxno,   &outp_v.taxamount, &outp_v.taxamount0, opitem_v.line_no,
                                      opitem_v.goodno, opitem_v.tradeqty, opitem_v.saleprice, opitem_v.pkno};
        static const SlipColumns rent{rent_v.imaxno,        &rent_v.taxamount, nullptr,
                                      rentitem_v.line_no,   rentitem_v.goodno, rentitem_v.rentqty,
                                      rentitem_v.saleprice, rentitem_v.pkno};
        return rental ? rent : sale;
    }
};

/// One touch, step by step. The touched line is known by its key, which outlives any removal.
class Touch {
public:
    Touch(const Site& site, TileHost& host, const TileProfile& profile)
        : site(site), host(host), p(profile), s(site.settings()), d(site.decimals()),
          overSql(profile.overSql || (profile.followsHost && host.worksOverSql())), src(site, host, overSql)
    {
    }

    void run(const QString& itemCode);

private:
    Rows& lines() { return p.rentalSlip ? host.rentalLines() : host.slipLines(); }
    Row& header() { return p.rentalSlip ? host.rentalHeader() : host.slipHeader(); }
    const SlipLineTable& l = opitem_v;

    std::optional<int> indexOf(int key)
    {
        for (int i = 0; i < lines().size(); ++i) {
            if (lines()[i][c.pkno] == key)
                return i;
        }
        return std::nullopt;
    }
    Row* touched()
    {
        const auto index = touchedKey ? indexOf(*touchedKey) : std::nullopt;
        return index ? &lines()[*index] : nullptr;
    }
    int nextKey()
    {
        header()[c.imaxno] += 1;
        return header()[c.imaxno].toInt();
    }
    bool linesOnSecondScreen() const
    {
        return p.secondScreen && s[setting::secondScreen] == '1' && s[setting::secondScreenLines];
    }
    /// One value of an item; over SQL through the retrying look-up, which gives a blank when it gives up.
    Value single(const Column& column, const QString& code) const
    {
        if (overSql)
            return getsqlname(site, host.sqlConnection(), column, src.t.goods.goodno == code);
        return site.db().lookUpValue(column, src.t.goods.goodno == code);
    }
    QString nameOf(const QString& code) const { return trimRight(single(src.t.goods.goodname, code).toString()); }
    DisplayLine displayLine(std::optional<int> index)
    {
        return displayLine(index, [this](const QString& code) { return nameOf(code); });
    }
    DisplayLine displayLine(std::optional<int> index, const std::function<QString(QString)>& name)
    {
        if (!index || *index < 0 || *index >= lines().size())
            return {};
        const Row& line = lines()[*index];
        return {name(line[c.goodno]), line[c.quantity], line[c.saleprice], line[c.pkno].toInt(),
                line.has(l.okind) ? line[l.okind] : QString()};
    }
    void setAmount(Row& line)
    {
        if (!p.keepsLineAmounts)
            return;
        const Decimal amount = line[l.tradeqty] * line[l.saleprice];
        line[l.gamount] = p.roundsLineAmounts ? amount.rounded(d.amount) : amount;
    }
    Decimal amountOf(const Row& line) const
    {
        return p.keepsLineAmounts ? line[l.gamount].rounded(d.amount)
                                  : (line[c.quantity] * line[c.saleprice]).rounded(d.amount);
    }
    /// How many of the parent item one unit of this item holds.
    static Decimal unitsOf(Decimal pqty) { return pqty.isZero() ? Decimal(1) : pqty; }
    void setPrices(Row& line, Decimal price)
    {
        line[c.saleprice] = price;
        if (p.writesFirstPrice)
            line[l.saleprice2] = price;
        setAmount(line);
    }
    void message(const QString& text) const { site.prompter().msgbox(text); }
    Decimal lineCost(const Row& goods) const
    {
        return s[p.standardCost] ? goods[src.t.goods.scost] : goods[src.t.goods.cost];
    }

    std::optional<Row> stopSale(const QString& code);
    Resolved resolve(const QString& itemCode);
    QString chooseUnit(const QString& code);
    Terms customerTerms(const QString& customer);
    Decimal unitPrice(const Resolved& item, const Row& goods, const Terms& terms, const QString& customer);
    void warnOfStock(Decimal left);
    void merge(Row& line, const Row& goods, bool weighed, const ScaleSetup& scale);
    bool addLine(const Resolved& item, const Row& goods, Decimal price, bool weighed, const ScaleSetup& scale,
                 int lastLineNo);
    void writeExtras(Row& line, const Row& goods, Decimal price);
    void priceBreaks(const Row& goods);
    bool addProcessLines(const Resolved& item, const Row& goods, int lastLineNo);
    void addComponents(const QString& code);
    bool timedPromotion(const QString& code, const Row& goods);
    void applyPromotionPrice(Row& line, const Row& promotion, const Row& goods);
    void quantityPromotion(const QString& code, const Row& goods);
    void takeBack();
    SlipTotals totals();
    void showForeignTotal();
    std::optional<int> showCurrentLine();
    void showToCustomers(std::optional<int> current, SlipTotals slip);
    void feedSecondScreen(const SecondScreenFeed& feed, std::optional<int> current, SlipTotals slip);

    const Site& site;
    TileHost& host;
    const TileProfile& p;
    const SlipColumns& c = SlipColumns::of(p.rentalSlip);
    const Settings& s;
    const Decimals d;
    const bool overSql;
    const Source src;
    /// The tile speaks English where the site does; then its attachment lines are "Attach".
    const bool english = p.speaksEnglish && site.english();
    const QString attachment = english ? QString("Attach") : lineKind::component;

    bool priority = false;
    Decimal basePrice; ///< the price before promotions: of step 7, or of the price breaks
    std::optional<int> touchedKey;
    bool newLine = false;
    Decimal addedToMerged;
    std::vector<int> addedKeys; ///< the new line and its components
    bool zeroWeightOfNewLine = false;
};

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
    const auto seek = [&](const QString& code) -> std::optional<QString> {
        if (code.isEmpty())
            return std::nullopt;
        auto found = src.first(from(g).select({g.goodno}).where(g.goodno == code));
        if (!found)
            found = src.first(from(g).select({g.goodno}).where(g.gbarcode == code));
        return found ? std::optional((*found)[g.goodno]) : std::nullopt;
    };

    Resolved item;
    if (!p.resolves) {
        item.goodsCode = itemCode;
        return item;
    }
    const bool combined = p.combinedBarcodes && s[setting::combinedBarcodes];
    if (combined) {
        const auto part = [&](setting::Number start, setting::Number length) {
            return trimBlanks(itemCode.mid(std::max(s[start] - 1, 0), std::max(s[length], 0)));
        };
        item.remark = part(setting::combinedRemarkStart, setting::combinedRemarkLength);
        if (const auto code = seek(part(setting::combinedGoodsStart, setting::combinedGoodsLength))) {
            item.goodsCode = *code;
            item.combined = true;
            item.combinedPrice = Decimal::parseLeading(part(setting::combinedPriceStart, setting::combinedPriceLength));
            return item;
        }
    }
    item.goodsCode = seek(itemCode).value_or(itemCode);
    return item;
}

QString Touch::chooseUnit(const QString& code)
{
    // The units are the stock program's own, in the local goods also over SQL.
    const auto& g = localTables().goods;
    Rows units = site.db().rows(
        from(g).select({g.goodno, g.goodname, g.unit, g.pgoodno, g.pqty}).where(g.pgoodno == code || g.goodno == code));
    units.sort({g.goodno});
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
    return price.isZero() ? listPrice : price;
}

void Touch::warnOfStock(Decimal left)
{
    message("S注意!銷售後庫存量: " + figure(left, 13, d.quantity) + " 將小於安全庫存");
}

void Touch::merge(Row& line, const Row& goods, bool weighed, const ScaleSetup& scale)
{
    const auto& g = src.t.goods;
    Decimal added = 1;
    if (weighed) {
        added = readScale(host, scale).net;
        if (added.isZero())
            message("S 讀取重量為0,請重試!");
    }
    line[l.tradeqty] += added;
    if (p.unitChoice)
        line[l.wtradeqty] += added * unitsOf(goods[g.pqty]);
    setAmount(line);
    addedToMerged = added;
    if (p.warnsOfStock && s[setting::safetyStockWarning]) {
        if (const Decimal left = goods[g.quantity] - line[l.tradeqty]; left < goods[g.safeqty])
            warnOfStock(left);
    }
    const QString code = line[l.goodno];
    const Decimal quantity = line[l.tradeqty];
    for (Row& component : lines()) {
        if (component[l.okind] == attachment && component[l.prodno] == code)
            component[l.tradeqty] =
                (Decimal::parseLeading(trimBlanks(component[l.gnote15])) * quantity).rounded(d.quantity);
    }
    if (linesOnSecondScreen()) {
        for (int i = 0; i < lines().size(); ++i)
            secondScreen::updateLine(host.secondScreenFolder(), displayLine(i));
    }
}

bool Touch::addLine(const Resolved& item, const Row& goods, Decimal price, bool weighed, const ScaleSetup& scale,
                    int lastLineNo)
{
    const auto& g = src.t.goods;
    Decimal quantity = 1;
    Weighing weighing;
    if (weighed) {
        weighing = readScale(host, scale);
        quantity = weighing.net;
        if (quantity.isZero()) {
            message("S 讀取重量為0,請重試!");
            zeroWeightOfNewLine = true;
            return false;
        }
    }
    if (p.processOptions && goods[g.prmark] != 0)
        return addProcessLines(item, goods, lastLineNo);
    if (p.processOptions)
        header()[outp_v.bmaxno] += 1;
    const int key = nextKey();
    if (p.compoundForm && !overSql && s[setting::commission::compoundForm] && goods[g.bommark] == 1) {
        // The host's form writes the lines of a compound item.
        host.addCompoundItem();
        newLine = true;
        return true;
    }
    Row& line = lines().add();
    line[c.line_no] = Decimal(lastLineNo + 1);
    line[c.goodno] = item.goodsCode;
    line[c.quantity] = quantity;
    setPrices(line, price);
    line[c.pkno] = Decimal(key);
    if (p.writesCost)
        line[l.cost] = lineCost(goods);
    if (p.writesDuty)
        line[l.stax] = goods[g.stax];
    writeExtras(line, goods, price);
    const QString weightText = weighing.textRead ? weighing.text : QString("   ");
    if (p.combinedBarcodes)
        line[l.rem] = item.remark + " " + weightText;
    else if (p.weighs)
        line[l.rem] = weightText;
    if (p.processOptions)
        line[l.bpkno] = header()[outp_v.bmaxno];
    if (p.commissions && s[setting::commission::commissionsOn] && s[setting::commission::commissionsToo]) {
        for (int n = 1; n <= 5; ++n)
            line[l.rate(n)] = goods[g.gdrate(n)];
    }
    if (p.unitChoice) {
        const auto& local = localTables().goods;
        line[l.goodno2] = site.db().lookUp(local.pgoodno, local.goodno == item.goodsCode);
        line[l.wtradeqty] = quantity * unitsOf(goods[g.pqty]);
    }
    touchedKey = key;
    newLine = true;
    addedKeys.push_back(key);
    if (linesOnSecondScreen())
        secondScreen::addLine(host.secondScreenFolder(), displayLine(indexOf(key)));
    if (p.warnsOfStock && s[setting::safetyStockWarning]) {
        // The warning counts one unit, whatever the line holds.
        if (const Decimal left = goods[g.quantity] - 1; left < goods[g.safeqty])
            warnOfStock(left);
    }
    return true;
}

void Touch::writeExtras(Row& line, const Row& goods, Decimal price)
{
    const auto& g = src.t.goods;
    if (p.rentalSlip) {
        line[rentitem_v.tradeqty] = line[c.quantity];
        line[rentitem_v.unitp] = goods[g.unitp];
        return;
    }
    switch (p.extra) {
    case Extra::None:
        break;
    case Extra::Currency:
        line[l.amount] = price;
        if (s[setting::currency::foreignSlip]) {
            const Decimal rate = header()[outp_v.exrate].isZero() ? Decimal(1) : header()[outp_v.exrate];
            const Decimal foreign =
                s[setting::currency::convertListPrice] ? (price / rate).rounded(host.foreignDecimals().first) : price;
            line[l.oprice] = foreign;
            line[l.oamount] = foreign;
        }
        break;
    case Extra::Time:
        line[l.tunitqty] = goods[g.tunitqty];
        break;
    case Extra::Points: {
        const Decimal each = goods[g.pointqty];
        switch (PointKind(goods[g.pointtype].toInt())) {
        case PointKind::None:
            line[l.pointqty] = Decimal();
            break;
        case PointKind::Taken:
            line[l.pointqty] = -each;
            break;
        default:
            line[l.pointqty] = each;
            break;
        }
        line[l.goodno2] = goods[g.pgoodno];
        break;
    }
    }
}

bool Touch::addProcessLines(const Resolved& item, const Row& goods, int lastLineNo)
{
    const auto& o = src.t.prbitem;
    const auto& m = src.t.makei;
    namespace f = processForm;
    ProcessOptions form{s[setting::process::keypadForm] ? "prbom1" : "prbom1k", {}};
    form.options = src.read([&](const Reader& db) {
        return db.rows(from(o).lookUp({m.mkname}, m.mkno == o.mkno).where(o.goodno == item.goodsCode));
    });
    form.options.addColumns({f::chomk, f::saleprice, f::mkspec2, f::pklist2, f::pklist3});
    for (Row& option : form.options)
        option[o.mkspec] = QString();
    const auto choice = host.chooseProcess(form);
    if (!choice)
        throw FormCancelled{};

    QString keys;
    std::vector<const Row*> chosen;
    for (const Row& option : form.options) {
        if (option[f::chomk] == 1) {
            chosen.push_back(&option);
            keys += QString::number(option[o.pkno].toInt64()) + ",";
        }
    }
    header()[outp_v.bmaxno] += 1;
    const Decimal group = header()[outp_v.bmaxno];
    int key = nextKey();
    Row& main = lines().add();
    main[l.line_no] = Decimal(lastLineNo + 1);
    main[l.goodno] = item.goodsCode;
    main[l.tradeqty] = choice->quantity;
    setPrices(main, choice->price);
    main[l.pkno] = Decimal(key);
    main[l.cost] = lineCost(goods);
    main[l.stax] = goods[src.t.goods.stax];
    main[l.pklist1] = keys;
    main[l.pklist2] = choice->pklist2;
    main[l.pklist3] = choice->pklist3;
    main[l.bpkno] = group;
    touchedKey = key;
    newLine = true;
    int lineNo = lastLineNo + 1;
    for (const Row* option : chosen) {
        Row& line = lines().add();
        line[l.line_no] = Decimal(++lineNo);
        line[l.pkno] = Decimal(++key);
        line[l.goodname2] = "-" + trimBlanks((*option)[m.mkname]);
        line[l.tradeqty] = choice->quantity;
        line[l.rem] = trimBlanks((*option)[o.mkspec]);
        line[l.pklist1] = keys;
        line[l.okind] = lineKind::component;
        line[l.bpkno] = group;
    }
    header()[outp_v.imaxno] = Decimal(key);
    lines().renumber(l.line_no);
    return true;
}

void Touch::priceBreaks(const Row& goods)
{
    Row* line = touched();
    if (!line)
        return;
    const Decimal q = (*line)[l.tradeqty];
    const auto choose = [&](const Row& tiers, const auto& maxqty, const auto& mprice, Decimal price) {
        std::optional<Decimal> chosen;
        for (int n = 1; n <= 10 && !chosen; ++n) {
            if (const Decimal limit = tiers[maxqty(n)]; !limit.isZero() && q <= limit)
                chosen = tiers[mprice(n)];
        }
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
    basePrice = price;
}

void Touch::addComponents(const QString& code)
{
    const auto& b = src.t.bitem;
    const auto& bom = src.t.bom;
    if (!src.first(from(bom).where(bom.prodno == code)))
        return;
    const Rows components =
        src.read([&](const Reader& db) { return db.rows(from(b).where(b.prodno == code).orderBy({b.line_no})); });
    for (const Row& component : components) {
        const QString part = component[b.goodno];
        const auto goods = src.goods(part);
        const int key = nextKey();
        Row& line = lines().add();
        line[l.line_no] = Decimal(key);
        line[l.pkno] = Decimal(key);
        line[l.goodno] = part;
        line[l.tradeqty] = component[b.bomqty];
        line[l.saleprice] = Decimal();
        line[l.cost] = goods ? lineCost(*goods) : Decimal();
        line[l.okind] = lineKind::component;
        if (p.marksComponents) {
            line[l.prodno] = code;
            line[l.gnote15] = padLeft(figure(component[b.bomqty], 13, d.quantity), 13);
        }
        setAmount(line);
        addedKeys.push_back(key);
        if (linesOnSecondScreen())
            secondScreen::addLine(host.secondScreenFolder(), displayLine(indexOf(key)));
    }
}

void Touch::applyPromotionPrice(Row& line, const Row& promotion, const Row& goods)
{
    const auto& pr = src.t.promotion1;
    const Decimal price = promotion[pr.promprice], rate = promotion[pr.promdis];
    if (price.isZero() && rate.isZero())
        return;
    // A line raised by a further touch is priced again from the price before promotion, not from its reduced one.
    const Decimal first = newLine ? line[l.saleprice2] : basePrice;
    const Decimal x = !price.isZero() ? price : (first * rate * Decimal::fromScaled(1, 2)).rounded(d.price);
    const Decimal floor = goods[src.t.goods.limitprice];
    if (!priority) {
        setPrices(line, x);
        line[l.okind] = lineKind::promotion;
    } else if (!p.priceFloor) {
        if (first > x) {
            setPrices(line, x);
            line[l.okind] = lineKind::promotion;
        } else {
            setPrices(line, first);
        }
    } else if (first > x) {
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

bool Touch::timedPromotion(const QString& code, const Row& goods)
{
    const auto& pr = src.t.promotion1;
    const QDateTime now = site.clock().now();
    const Date day = p.promotionsBySlipDate ? Date(header()[outp_v.tradedate]) : Date(now.date());
    const auto promotion = src.read([&](const Reader& db) { return promotionAt(db, pr, code, day, now.time()); },
                                    p.overSql ? noChannel + "prom1" : noChannel);
    Row* line = touched();
    if (!promotion) {
        if (priority && p.priceFloor && line && (*line)[l.saleprice2] < goods[src.t.goods.limitprice])
            setPrices(*line, goods[src.t.goods.limitprice]);
        return false;
    }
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
        if (line[l.goodno] == code && kind != lineKind::component && kind != lineKind::discount &&
            kind != lineKind::promotion && line[l.gnote15] != usedUp)
            counted += line[l.tradeqty].rounded(d.quantity);
    }
    const QString addOnCode = (*promotion)[pr.goodno2];
    AddOnOffer offer;
    offer.touchedName = goods[g.goodname];
    offer.goodsCode = addOnCode;
    offer.goodsName = nameOf(addOnCode);
    offer.cost = single(s[p.standardCost] ? g.scost : g.cost, addOnCode).toNumber();
    offer.listPrice = single(g.listprice, addOnCode).toNumber();
    offer.threshold = (*promotion)[pr.tradeqty];
    offer.factor = (*promotion)[pr.tradeqty2];
    offer.mostQuantity = counted.isZero() ? Decimal() : (offer.threshold / counted).truncated() * offer.factor;
    offer.price = (*promotion)[pr.promprice];
    offer.rate = (*promotion)[pr.promdis];
    if (!(offer.threshold > 0 && offer.threshold <= counted))
        return;

    const int lastLineNo = lines().empty() ? 0 : lines()[lines().size() - 1][l.line_no].toInt();
    const auto taken = host.offerAddOn(offer);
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
    line[l.tradeqty] = *taken;
    setPrices(line, offer.price > 0 ? offer.price
                                    : (offer.rate * Decimal::fromScaled(1, 2) * offer.listPrice).rounded(d.price));
    line[l.cost] = offer.cost;
    line[l.okind] = lineKind::promotion;
    line[l.gnote15] = usedUp;
    line[l.pkno] = Decimal(key);
    if (linesOnSecondScreen())
        secondScreen::addLine(host.secondScreenFolder(), displayLine(indexOf(key)));
}

void Touch::takeBack()
{
    if (newLine) {
        std::vector<int> keys = addedKeys;
        lines().removeIf([&](const Row& line) { return std::ranges::find(keys, line[l.pkno].toInt()) != keys.end(); });
        if (linesOnSecondScreen()) {
            for (const int key : keys)
                secondScreen::removeLine(host.secondScreenFolder(), key);
        }
        touchedKey.reset();
        return;
    }
    if (Row* line = touched()) {
        (*line)[l.tradeqty] -= addedToMerged;
        setAmount(*line);
        const QString code = (*line)[l.goodno];
        const Decimal quantity = (*line)[l.tradeqty];
        for (Row& component : lines()) {
            if (component[l.okind] == lineKind::component && component[l.prodno] == code)
                component[l.tradeqty] =
                    (Decimal::parseLeading(trimBlanks(component[l.gnote15])) * quantity).rounded(d.quantity);
        }
        if (linesOnSecondScreen())
            secondScreen::updateLine(host.secondScreenFolder(), displayLine(indexOf(*touchedKey)));
    }
}

SlipTotals Touch::totals()
{
    Decimal quantity, amount;
    for (const Row& line : lines()) {
        switch (p.counts) {
        case Counts::Quantities:
        case Counts::Nothing:
            quantity += line[c.quantity].rounded(d.quantity);
            break;
        case Counts::MainLines:
            if (line[l.okind] != lineKind::component)
                quantity += line[c.quantity].rounded(d.quantity);
            break;
        case Counts::Time:
            quantity += (line[c.quantity] * line[l.tunitqty]).rounded(d.quantity);
            break;
        case Counts::Points:
            quantity += (line[c.quantity] * line[l.pointqty]).rounded(d.quantity);
            break;
        }
        amount += amountOf(line);
    }
    if (p.counts != Counts::Nothing) {
        host.setBox(Box::LineCount, Decimal(lines().size()));
        host.setBox(Box::TotalQuantity, quantity.rounded(d.quantity));
    }
    if (p.counts == Counts::Time)
        host.setBox(Box::TotalInHours, "(" + figure((quantity / 60).rounded(2), 10, 2) + ")");
    host.setBox(Box::Amount, amount);
    if (p.extra == Extra::Currency && s[setting::currency::foreignSlip])
        showForeignTotal();

    Decimal tax = host.box(Box::Tax).toNumber();
    Decimal taxable = amount, zeroRated;
    const bool byFlags = p.taxByGoodsFlags && s[*p.taxByGoodsFlags];
    if (byFlags) {
        const QString failed = p.overSql ? QString("S 通道無法建立，請重新進入系統。") : noChannel;
        const TaxBase base = taxBase(
            src, lines(), [this](const Row& line) { return amountOf(line); }, d, failed);
        taxable = base.taxable;
        zeroRated = base.zeroRated;
    }
    if (p.writesTaxBase) {
        header()[*c.taxamount] = taxable;
        if (c.taxamount0)
            header()[*c.taxamount0] = zeroRated;
    }
    const QString taxed = english && p.taxedKind == threePartInvoice ? QString("Plus_tax") : p.taxedKind;
    if (host.box(Box::InvoiceKind).toString() == taxed) {
        const bool atHeadersRate = p.taxRate == TaxRate::Headers || (p.taxRate == TaxRate::FiveOrHeaders && byFlags);
        const Decimal rate = atHeadersRate ? header()[outp_v.taxrate] : Decimal(5);
        if (p.taxOfTaxedSlips && !s[*p.taxOfTaxedSlips])
            tax = Decimal();
        else
            tax = ((taxable - zeroRated) * rate * Decimal::fromScaled(1, 2)).rounded(d.amount);
    }
    showTotals(host, amount, tax);
    return {amount, tax};
}

void Touch::showForeignTotal()
{
    const int decimals = host.foreignDecimals().second;
    Decimal inCurrency;
    for (const Row& line : lines())
        inCurrency += (line[c.quantity] * line[l.oprice]).rounded(decimals);
    host.setBox(Box::ForeignAmount, inCurrency);
    const QString currency = trimBlanks(header()[outp_v.curtype]);
    host.setBox(Box::CurrentLine, (currency.isEmpty() ? QString("NTD") : currency) + "$ " +
                                      trimBlanks(getcomma(inCurrency, 14, decimals)));
}

std::optional<int> Touch::showCurrentLine()
{
    std::optional<int> current = touchedKey ? indexOf(*touchedKey) : std::nullopt;
    if (!current && !p.clearsWithoutLine) {
        if (zeroWeightOfNewLine)
            current = indexOf(header()[c.imaxno].toInt());
        if (!current && !lines().empty())
            current = lines().size() - 1;
    }
    host.setCurrentLine(current);
    if (!p.showsCurrentLine)
        return current;
    if (!current) {
        host.setBox(Box::CurrentName, QString());
        host.setBox(Box::CurrentLine, Decimal());
        host.setBox(Box::CurrentQuantity, Decimal());
        return current;
    }
    const Row& line = lines()[*current];
    const QString name = nameOf(line[c.goodno]);
    host.setBox(Box::CurrentName, p.nameByCharacters ? name.left(12) : cutToWidth(name, 12));
    host.setBox(Box::CurrentLine, line[c.line_no]);
    host.setBox(Box::CurrentQuantity, line[c.quantity]);
    return current;
}

void Touch::showToCustomers(std::optional<int> current, SlipTotals slip)
{
    if (p.classicPole || p.secondScreenBeside) {
        if (const auto& pole = p.classicPole; pole && s[pole->on]) {
            const auto digits =
                pole->digitShowsUnitPrice ? std::optional(bool(s[*pole->digitShowsUnitPrice])) : std::nullopt;
            if (const auto setup = PoleSetup::classic(s[pole->selector], digits))
                showToCustomer(site, host, *setup, displayLine(current), slip);
        }
        if (const auto& feed = p.secondScreenBeside; feed && s[feed->on] && s[feed->off])
            feedSecondScreen(*feed, current, slip);
        return;
    }
    const bool unitPrice = s[setting::digitShowsUnitPrice];
    if (p.overSql) {
        if (!s[setting::sql::poleDisplay])
            return;
        if (const auto setup = PoleSetup::of(s[setting::sql::poleMode], s[setting::sql::poleLayout],
                                             s[setting::sql::poleWidth], unitPrice))
            showToCustomer(site, host, *setup, displayLine(current), slip);
        return;
    }
    if (s[setting::secondScreen] == '0') {
        if (s[setting::poleDisplay] < '1')
            return;
        if (const auto setup =
                PoleSetup::of(s[setting::poleMode], s[setting::poleLayout], s[setting::poleWidth], unitPrice))
            showToCustomer(site, host, *setup, displayLine(current), slip);
    } else if (p.secondScreen) {
        secondScreen::showSummary(host.secondScreenFolder(), displayLine(current), host.box(Box::TotalQuantity), slip,
                                  d);
    }
}

void Touch::feedSecondScreen(const SecondScreenFeed& feed, std::optional<int> current, SlipTotals slip)
{
    // The unit tile names them from the local goods, also over SQL.
    const auto& local = localTables().goods;
    const std::function<QString(QString)> name = [&](const QString& code) {
        return p.unitChoice ? site.db().lookUp(local.goodname, local.goodno == code) : nameOf(code);
    };
    std::optional<secondScreen::SummaryCustomer> customer;
    if (feed.timed) {
        // The customer comes from the local table, also over SQL.
        const auto& m = localTables().ctm;
        customer = secondScreen::SummaryCustomer{.ctmno = host.box(Box::Key).toString()};
        if (const auto found = site.db().first(from(m).where(m.ctmno == header()[outp_v.ctmno]))) {
            customer->vipno = (*found)[m.vipno];
            customer->mobtel = (*found)[m.mobtel];
            customer->enddate = (*found)[m.enddate];
            customer->ctmname = (*found)[m.ctmname];
            customer->attention = (*found)[m.attention];
            customer->prepay = (*found)[m.prepay];
            customer->photopath = (*found)[m.photo01];
        }
    }
    const QString folder = host.secondScreenFolder();
    secondScreen::showSummary(folder, displayLine(current, name), host.box(feed.itemCount), slip, d, customer);
    secondScreen::resync(folder, lines(), name, feed.timed);
}

void Touch::run(const QString& itemCode)
{
    const QString customer = p.customerTerms ? trimBlanks(host.box(Box::Key).toString()) : QString();
    const auto& g = src.t.goods;

    // The stop-sale period is that of the item the code stands for, which may be given by its barcode.
    Resolved item = resolve(itemCode);
    if (p.unitChoice && s[setting::commission::unitChoice])
        item.goodsCode = chooseUnit(item.goodsCode);
    const QString code = item.goodsCode;
    if (const auto stop = p.stopSale ? stopSale(code) : std::nullopt) {
        const DateStyle style = site.dateStyle();
        message("S 此商品目前於" + (*stop)[src.t.endsales.besdate].toString(style) + "~" +
                (*stop)[src.t.endsales.eesdate].toString(style) + "停賣狀態,請選擇其它商品");
        return;
    }
    if (p.stopUse && single(g.stopmark, code).toNumber() == 1) {
        // A code without an item is not stopped; it is refused below.
        message("S 此品項目前停用狀態,請選擇其它品項");
        return;
    }
    int lastLineNo = 0;
    for (const Row& line : lines())
        lastLineNo = std::max(lastLineNo, line[c.line_no].toInt());
    const Terms terms = p.customerTerms ? customerTerms(customer) : Terms{};

    const auto goods = src.goods(code);
    bool refused = false;
    if (!goods) {
        message(english ? "S The absence of such goods, please re-enter" : "S 無此貨品,請重新輸入");
    } else {
        bool scaleInUse = s[setting::scaleInUse] && s[setting::scaleSwitchedOff];
        if (p.scaleSwitches)
            scaleInUse = scaleInUse && s[setting::commission::scaleSwitchedOff] && !host.scaleOff();
        const bool weighed = p.weighs && scaleInUse && (*goods)[g.weightmk] == 1;
        const ScaleSetup scale{s[setting::scalePort], s[setting::scaleAttempts],
                               p.textScale || s[setting::scaleTextReply],
                               s[setting::scaleInUse] ? (p.tareFromGw ? (*goods)[g.gw] : (*goods)[g.wgw]) : Decimal()};
        const Decimal price = unitPrice(item, *goods, terms, customer);
        basePrice = price;

        if (p.showsPicture && host.pictureSwitch() == 1) {
            const QString photo = trimBlanks((*goods)[g.photopath]);
            host.showItemPicture(!photo.isEmpty() && QFileInfo::exists(photo) ? photo : QString("emplogo.bmp"));
        }

        // An item made to order is never merged: each touch is a group of its own.
        Row* merged = nullptr;
        if (p.merges && s[p.merge] && !(p.processOptions && (*goods)[g.prmark] != 0)) {
            merged = lines().find(l.goodno == code && l.okind != attachment);
        }
        if (merged) {
            touchedKey = (*merged)[l.pkno].toInt();
            merge(*merged, *goods, weighed, scale);
        } else {
            addLine(item, *goods, price, weighed, scale, lastLineNo);
        }

        if (touchedKey) {
            if (p.priceBreaks && s[*p.priceBreaks])
                priceBreaks(*goods);
            if (p.handsOverFlagged && (*goods)[g.pgmark] == 1) {
                host.setCurrentLine(indexOf(*touchedKey));
                host.takeOverFlaggedLine();
            }
            const bool assemblyOn = !p.assemblyNeedsSetting || s[setting::assemblyLines];
            if (p.assembles && newLine && assemblyOn && (*goods)[g.cobmk] == 1)
                addComponents(code);
            if ((p.promotes || p.priceFloor) && s[p.customerPriceNeverFirst])
                priority = false;
            if (p.priceFloor && s.isOff(setting::timedPromotions) && s.isOff(setting::quantityPromotions) && priority) {
                if (Row* line = touched(); line && (*line)[l.saleprice2] < (*goods)[g.limitprice])
                    setPrices(*line, (*goods)[g.limitprice]);
            }
            if (p.promotes && s[p.timedPromotions])
                refused = timedPromotion(code, *goods);
            if (linesOnSecondScreen())
                secondScreen::updateLine(host.secondScreenFolder(), displayLine(indexOf(*touchedKey)));
            if (p.promotes && s[p.quantityPromotions] && !refused && !priority)
                quantityPromotion(code, *goods);
            if (refused) {
                message("S 此商品為限時促銷");
                takeBack();
            }
        }
    }

    if (p.peopleCount && overSql && s[setting::commission::peopleCount] && single(g.peoplemk, code).toNumber() == 1) {
        // The count goes to the line this touch wrote or raised.
        const Decimal people = host.askNumberOfPeople();
        if (Row* line = touched())
            (*line)[l.peopleqty] = people;
    }

    const SlipTotals slip = totals();
    const auto current = showCurrentLine();
    showToCustomers(current, slip);
    const bool madeToOrder = p.processOptions && goods && (*goods)[g.prmark] != 0;
    if (!madeToOrder && ((p.lineEditAfterTouch && s[*p.lineEditAfterTouch]) || (p.lineEditToo && s[*p.lineEditToo])))
        host.editCurrentLine();
}

} // namespace

void touch(const Site& site, TileHost& host, const Tile& tile, const TileProfile& profile)
{
    const QString itemCode = trimBlanks(tile.goodsCode);
    if (itemCode.isEmpty())
        return;
    try {
        Touch(site, host, profile).run(itemCode);
    } catch (const ChannelFailure& failure) {
        site.prompter().msgbox(failure.message);
    } catch (const FormCancelled&) {
        // The slip and its counters stay as they were.
    }
}

TileLook refreshTile(const Tile& tile, const TileHost& host, const TileLook& before, bool blankFirst)
{
    const bool empty = trimBlanks(tile.goodsCode).isEmpty();
    TileLook look = before;
    if (blankFirst)
        look.picture = look.label = look.priceFrame = look.price = look.nameBox = !empty;
    if (host.showsPictures()) {
        look.label = false;
        const QString path = trimBlanks(tile.picture);
        look.picture = !path.isEmpty() && QFileInfo::exists(path);
        look.shownPicture = look.picture ? path : QString();
    } else {
        look.label = true;
        look.picture = false;
        look.shownPicture.clear();
    }
    if (host.showsPrices()) {
        look.priceFrame = true;
        if (!tile.price.isZero())
            look.price = true;
    } else {
        look.priceFrame = look.price = false;
    }
    look.nameBox = host.showsPictures();
    if (empty && !blankFirst)
        look = TileLook{};
    return look;
}

} // namespace kesta::tiles
