/*
 * Writes the slip's lines for a touch: it raises a line, adds one, adds a group with process
 * options or the components of an assembly, and undoes a refused touch. Lines are remembered by
 * key in `touchedKey` and `addedKeys`, since an index shifts when lines are removed. `newLine` and
 * `addedToMerged` tell takeBack() whether to delete lines or to lower a quantity. Keys come from
 * the header's counter `imaxno`, and `bmaxno` numbers the line groups.
 */
#include "controls/tiles/sale_touch_steps.h"
#include "framework/library/formats.h"

namespace kesta::tiles {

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
        // A zero weight adds nothing, but the line still counts as touched and the steps after the
        // merge run for it.
        if (added.isZero())
            message("S 讀取重量為0,請重試!");
    }
    line[l.tradeqty] += added;
    // `wtradeqty` counts in the units the item stands for: one touch of an item of 12 adds 12 here
    // and 1 to `tradeqty`.
    if (p.unitChoice)
        line[l.wtradeqty] += added * unitsOf(goods[g.pqty]);
    setAmount(line);
    // Kept so that takeBack() can subtract exactly this amount.
    addedToMerged = added;
    if (p.warnsOfStock && s[setting::safetyStockWarning]) {
        // Compares what is left after the whole line, not just this touch. With 10 in stock and 3
        // on the line, 7 are left: a safety stock of 8 warns, one of 7 does not. The warning does
        // not stop the sale.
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
    // All lines are sent because the loop above may have changed others besides the touched one.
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
        // Returns before a key or group number is taken, so the slip and its counters are
        // unchanged. The flag tells showCurrentLine() which line to fall back on.
        if (quantity.isZero()) {
            message("S 讀取重量為0,請重試!");
            zeroWeightOfNewLine = true;
            return false;
        }
    }
    // Must come before the counters below, as addProcessLines() draws its own group number and key
    // once the form is confirmed.
    if (p.processOptions && goods[g.prmark] != 0)
        return addProcessLines(item, goods, lastLineNo);
    // A plain item on the process tile is a group of one line and takes a number too, written to
    // `bpkno` below.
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
    // Three blanks stand for a missing weight text, so a remark "A" without one is stored as "A"
    // and four blanks.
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
        // Read from the local goods, also when the tile works over SQL.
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
    // A rental line has only these two extras; the return keeps the sales slip's fields from being
    // written to it.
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
            // An exchange rate of 0 counts as 1, which avoids a division by zero. A price of 3000
            // at rate 30 is stored as 100; with conversion off, 3000 stands.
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
    // Points taken are stored as negative, so the slip's total is a balance: two items giving 5
    // and one taking 8 make 2. Any kind other than 1 and 3, also 0, counts as given.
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
    // The specification is blanked before the form opens; what it holds afterwards becomes the
    // remark of the option's line.
    for (Row& option : form.options)
        option[o.mkspec] = QString();
    const auto choice = host.chooseProcess(form);
    // Thrown before any line or counter is changed, so touch() can drop the cancelled form without
    // undoing anything.
    if (!choice)
        throw FormCancelled{};

    // The keys of all chosen options, such as "12,15,", are gathered first because every line of
    // the group carries the full list. `chosen` points into `form.options`, which must not change
    // until the lines are written.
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
    // An option line has no item code or price: it carries the option's name, the main line's
    // quantity and the group number that ties it to the main line.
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
    // Only the main line's key came from nextKey(); the options counted on from it. With a main
    // key of 7 and two options the counter must become 9, or later lines could get 8 and 9 again.
    header()[outp_v.imaxno] = Decimal(key);
    lines().renumber(l.line_no);
    return true;
}

void Touch::addComponents(const QString& code)
{
    const auto& b = src.t.bitem;
    const auto& bom = src.t.bom;
    // An item without a record in `bom` adds no components, even if `bitem` has rows for it.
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
        // A part that is not among the goods is still added, at cost 0.
        line[l.cost] = goods ? lineCost(*goods) : Decimal();
        line[l.okind] = lineKind::component;
        if (p.marksComponents) {
            line[l.prodno] = code;
            // The quantity per unit is kept as text, so that takeBack() can work out the line's
            // quantity afresh from it.
            line[l.gnote15] = padLeft(figure(component[b.bomqty], 13, d.quantity), 13);
        }
        setAmount(line);
        // A refused touch must remove the components together with their main line.
        addedKeys.push_back(key);
        if (linesOnSecondScreen())
            secondScreen::addLine(host.secondScreenFolder(), displayLine(indexOf(key)));
    }
}

// Undoes a touch that a timed promotion refused. New lines are deleted by key; a merged line stays
// and only loses what was added, so 4 goes back to 3. It must run before totals(), which would
// otherwise count the refused item.
void Touch::takeBack()
{
    if (newLine) {
        std::vector<int> keys = addedKeys;
        lines().removeIf([&](const Row& line) { return std::ranges::find(keys, line[l.pkno].toInt()) != keys.end(); });
        if (linesOnSecondScreen()) {
            for (const int key : keys)
                secondScreen::removeLine(host.secondScreenFolder(), key);
        }
        // With no touched line left, showCurrentLine() falls back as after a touch that added
        // none.
        touchedKey.reset();
        return;
    }
    if (Row* line = touched()) {
        (*line)[l.tradeqty] -= addedToMerged;
        setAmount(*line);
        const QString code = (*line)[l.goodno];
        const Decimal quantity = (*line)[l.tradeqty];
        // The components follow the lowered quantity: a `gnote15` of 2 with a main line back at 3
        // gives 6. Multiplying afresh, instead of subtracting, keeps rounding errors from adding
        // up.
        for (Row& component : lines()) {
            if (component[l.okind] == lineKind::component && component[l.prodno] == code)
                component[l.tradeqty] =
                    (Decimal::parseLeading(trimBlanks(component[l.gnote15])) * quantity).rounded(d.quantity);
        }
        if (linesOnSecondScreen())
            secondScreen::updateLine(host.secondScreenFolder(), displayLine(indexOf(*touchedKey)));
    }
}

} // namespace kesta::tiles
