#pragma once

// The steps of a touch on an item tile, which the touch's files share: the item and its price
// (sale_touch_pricing.cpp), the lines (sale_touch_lines.cpp), the promotions (sale_touch_promotions.cpp) and the
// totals and displays (sale_touch_displays.cpp); sale_touch.cpp runs them in order. Nothing else includes it.

#include "controls/tiles/sale_touch.h"
#include "controls/tiles/tile_source.h"
#include "framework/library/prompter.h"
#include "framework/library/server_helpers.h"
#include "platform/core/text.h"

namespace kesta::tiles {

/// What the customer's record does to a price: the dealer level and the discount rate as a factor.
struct Terms {
    int dealerLevel = 0;
    Decimal customerFactor = 1;
};

/// The item that a touched code stands for, and what a combined barcode carried besides.
struct Resolved {
    QString goodsCode;
    /// The item's record as the code or barcode found it; empty when neither did or the code was not sought.
    std::optional<Row> goods;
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
    QString nameOf(const QString& code) const
    {
        // The item touched was read whole already, and is the row that a look-up of its code finds.
        if (!overSql && touchedGoods && (*touchedGoods)[src.t.goods.goodno] == code)
            return trimRight((*touchedGoods)[src.t.goods.goodname]);
        return trimRight(single(src.t.goods.goodname, code).toString());
    }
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

    // The item and its price.
    std::optional<Row> stopSale(const QString& code);
    Resolved resolve(const QString& itemCode);
    QString chooseUnit(const QString& code);
    Terms customerTerms(const QString& customer);
    Decimal unitPrice(const Resolved& item, const Row& goods, const Terms& terms, const QString& customer);
    void priceBreaks(const Row& goods);

    // The lines that it adds, raises or takes back.
    void warnOfStock(Decimal left);
    void merge(Row& line, const Row& goods, bool weighed, const ScaleSetup& scale);
    bool addLine(const Resolved& item, const Row& goods, Decimal price, bool weighed, const ScaleSetup& scale,
                 int lastLineNo);
    void writeExtras(Row& line, const Row& goods, Decimal price);
    bool addProcessLines(const Resolved& item, const Row& goods, int lastLineNo);
    void addComponents(const QString& code);
    void takeBack();

    // The promotions.
    bool timedPromotion(const QString& code, const Row& goods);
    void applyPromotionPrice(Row& line, const Row& promotion, const Row& goods);
    void quantityPromotion(const QString& code, const Row& goods);

    // The totals and what the clerk and the customer see.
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
    /// The row of the item that the touch is for, as it was read for it.
    std::optional<Row> touchedGoods;
    bool newLine = false;
    Decimal addedToMerged;
    std::vector<int> addedKeys; ///< the new line and its components
    bool zeroWeightOfNewLine = false;
};

} // namespace kesta::tiles
