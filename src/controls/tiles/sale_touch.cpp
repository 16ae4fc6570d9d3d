/*
 * Runs one touch on an item tile, from the code to the customer displays, and works out a tile's
 * look. A touch resolves the code, turns away stopped items, prices the item and raises a matching
 * line or adds one; promotions follow and may take it back. Totals and displays come last so that
 * they see the final lines. The steps find their line again through `touchedKey`, and touch()
 * turns a failed channel into a message and a cancelled form into a silent end.
 */
#include "controls/tiles/sale_touch_steps.h"

#include <QFileInfo>

namespace kesta::tiles {

/// The steps of a touch in their order.
void Touch::run(const QString& itemCode)
{
    const QString customer = p.customerTerms ? trimBlanks(host.box(Box::Key).toString()) : QString();
    const auto& g = src.t.goods;

    // The stop-sale period is that of the item the code stands for, which may be given by its barcode.
    Resolved item = resolve(itemCode);
    // The unit chosen may be another item, so from here on the code can differ from the record
    // that resolve() found.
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

    // The record found as the code was resolved, unless the unit chosen is another item.
    const auto goods = item.goods && (*item.goods)[g.goodno] == code ? item.goods : src.goods(code);
    touchedGoods = goods;
    bool refused = false;
    if (!goods) {
        message(english ? "S The absence of such goods, please re-enter" : "S 無此貨品,請重新輸入");
    } else {
        bool scaleInUse = s[setting::scaleInUse] && s[setting::scaleSwitchedOff];
        if (p.scaleSwitches)
            scaleInUse = scaleInUse && s[setting::commission::scaleSwitchedOff] && !host.scaleOff();
        const bool weighed = p.weighs && scaleInUse && (*goods)[g.weightmk] == 1;
        // The tare is 0 unless the scale setting is on; the profile says which of the item's two
        // weights it is.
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
            // Lines of kind `attachment` are passed over, so a touch does not raise an item that
            // is on the slip only as part of another.
            merged = lines().find(l.goodno == code && l.okind != attachment);
        }
        if (merged) {
            touchedKey = (*merged)[l.pkno].toInt();
            merge(*merged, *goods, weighed, scale);
        } else {
            addLine(item, *goods, price, weighed, scale, lastLineNo);
        }

        // addLine() leaves the key unset when the scale reads 0 and when the host's form writes a
        // compound item; breaks, components, floor and promotions are then skipped, while totals
        // and displays still run.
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
            // Clearing `priority` has two effects below: the price floor is skipped, and the
            // quantity promotion may run.
            if ((p.promotes || p.priceFloor) && s[p.customerPriceNeverFirst])
                priority = false;
            // The floor applies only with both promotion settings off. With a `limitprice` of 90,
            // a `saleprice2` of 80 is raised to 90 and one of 95 stands.
            if (p.priceFloor && s.isOff(setting::timedPromotions) && s.isOff(setting::quantityPromotions) && priority) {
                if (Row* line = touched(); line && (*line)[l.saleprice2] < (*goods)[g.limitprice])
                    setPrices(*line, (*goods)[g.limitprice]);
            }
            if (p.promotes && s[p.timedPromotions])
                refused = timedPromotion(code, *goods);
            if (linesOnSecondScreen())
                secondScreen::updateLine(host.secondScreenFolder(), displayLine(indexOf(*touchedKey)));
            // Runs after the timed promotion, whose refusal rules it out.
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

    // The order matters: totals() fills the quantity box that a second screen's summary reads, and
    // showCurrentLine() gives the line that the displays show.
    const SlipTotals slip = totals();
    const auto current = showCurrentLine();
    showToCustomers(current, slip);
    // An item with process options already went through the host's form, so the line editor is not
    // opened on top of it.
    const bool madeToOrder = p.processOptions && goods && (*goods)[g.prmark] != 0;
    if (!madeToOrder && ((p.lineEditAfterTouch && s[*p.lineEditAfterTouch]) || (p.lineEditToo && s[*p.lineEditToo])))
        host.editCurrentLine();
}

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
    // The branches below set every flag again except `price`, which keeps this value when prices
    // are shown and the tile's price is 0: true for a tile with an item, false for an empty one.
    // Without `blankFirst` it keeps the value of `before`.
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
    // Comes last because the branches above turn frames on for an empty tile too; this hides them
    // and drops the picture's path.
    if (empty && !blankFirst)
        look = TileLook{};
    return look;
}

} // namespace kesta::tiles
