/*
 * Handles a touch on an item button of the size, taste or set-meal grid and rebuilds what depends
 * on it. `touchChoice` makes a `ChoiceTouch` for the one touch, whose `run` goes by the button's
 * `pmode`. The chosen keys are kept in memo strings of the host's `ChoiceState`; once a memo is
 * changed, the buttons' marks, the names and the surcharges are derived again from it and the
 * stored rows. A memo can thus hold choices that no button on the current page shows.
 */
#include "controls/restaurant/item_choice.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/restaurant_source.h"
#include "controls/restaurant/restaurant_tables.h"
#include "framework/library/prompter.h"
#include "framework/library/setting_catalogue.h"
#include "framework/library/site.h"
#include "platform/core/text.h"

namespace kesta::restaurant {

namespace {

constexpr setting::Switch ownCurrency{0, 95, '!'};
constexpr setting::Text currencyName{0, 92, 3};

/// The currency that shown prices begin with.
QString currencyPrefix(const Site& site)
{
    // With the switch off the prefix is `NT$`. The stored name is trimmed so that no padding
    // stands before the sign.
    return (site.settings()[ownCurrency] ? trimBlanks(site.settings()[currencyName]) : QString("NT")) + "$";
}

/// The names of a choice, without the leading comma once there is more than it.
QString withoutLeadingComma(const QString& names)
{
    // A text of one character, such as a lone comma, is returned as it is, while ",大,冰" becomes
    // "大,冰".
    return trimBlanks(names).size() > 1 ? names.mid(1) : names;
}

/// ",name" and "(+n)" when the surcharge shown is not 0.
QString named(const QString& name, const Decimal& addprice, const Decimal& shown)
{
    QString text = "," + trimBlanks(name);
    // The test is on the unit surcharge, but the figure printed is the amount charged, in whole
    // units: a surcharge of 10 charged for a quantity of 3 gives "(+30)".
    if (!addprice.isZero())
        text += "(+" + shown.rounded(0).toString(0) + ")";
    return text;
}

/// The entries of a memo: a comma and a key, and in a set-meal memo the quantity in 5.
class Memo {
public:
    // The memo is held by reference, so each edit goes straight into the choice state. With a key
    // of 30 characters an entry takes 31 in a taste memo and 36 in a set-meal memo.
    Memo(QString& memo, bool quantities) : memo_(memo), width_(quantities ? 5 : 0) {}

    bool holds(const QString& key) const { return memo_.contains(key); }
    void remove(const QString& key)
    {
        // The comma ties the match to the start of an entry. The quantity must go with the key, or
        // its five characters would be left between the entries.
        for (qsizetype at; (at = memo_.indexOf("," + key)) >= 0;)
            memo_.remove(at, 1 + key.size() + width_);
    }
    /// The keys of the group's entries.
    QStringList keysOf(const QString& group) const
    {
        QStringList keys;
        // Padding the group to 20 keeps group "A1" from matching the entries of "A10". The 30
        // characters after the comma are the whole key, of which the last 10 tell the item.
        const QString prefix = "," + padRight(group, 20);
        for (qsizetype at = memo_.indexOf(prefix); at >= 0; at = memo_.indexOf(prefix, at + 1))
            keys << memo_.mid(at + 1, 30);
        keys.removeDuplicates();
        return keys;
    }
    void add(const QString& key, int quantity)
    {
        // A quantity of 2 is stored as four blanks and "2". A key already in the memo keeps its
        // place and has only its quantity overwritten; in a taste memo the width is 0, so nothing
        // changes.
        const QString number = width_ ? QString::number(quantity).rightJustified(width_) : QString();
        const qsizetype at = memo_.indexOf(key);
        if (at < 0)
            memo_ += "," + key + number;
        else
            memo_.replace(at + key.size(), width_, number);
    }

private:
    QString& memo_;
    int width_;
};

class ChoiceTouch {
public:
    ChoiceTouch(const Site& site, RestaurantHost& host, Grid grid, int n)
        : site(site), host(host), p(host.properties()), c(host.choices()), source(site, host), grid(host.grid(grid)),
          touched(this->grid.button(n))
    {
    }

    bool run()
    {
        // An unknown `pmode` changes nothing and still counts as allowed.
        switch (touched.pmode) {
        case 0:
            size();
            return true;
        case 1:
            return options(Options::Tastes);
        case 2:
            return options(Options::SetMeals);
        default:
            return true;
        }
    }

private:
    QString key(const GridButton& button) const { return selectionKey(p.pvxgsno, button.ppkno); }

    // At most one size is held: the memo is either empty or a single key set right in 10
    // characters. A new choice therefore replaces the old one, and a touch on the chosen size
    // clears it.
    void size()
    {
        if (touched.pselect) {
            touched.pselect = false;
            c.lcSmemo.clear();
            host.setBox(Box::ChoicePrice, Decimal());
            c.lnSizeprice = Decimal();
        } else {
            touched.pselect = true;
            c.lcSmemo = QString::number(touched.ppkno).rightJustified(10);
        }
        const bool blank = trimBlanks(c.lcSmemo).isEmpty();
        for (int k = 1; k <= grid.count(); ++k) {
            GridButton& button = grid.button(k);
            // The blank test is needed because an empty text converts to 0, which would mark a
            // button whose `ppkno` is 0.
            button.pselect = !blank && button.ppkno == trimBlanks(c.lcSmemo).toInt();
            refreshItem(site, button);
        }
        const auto& s = source.t.vxmmgs;
        const Rows sizes = source.rows(
            from(s)
                .where(s.kpkno == Decimal(p.pvxkno) && s.vxmno == p.pvxmenuno && s.gpkno == Decimal(p.pvxgno))
                .orderBy({s.line_no}));
        c.lcSmemon.clear();
        for (const Row& row : sizes) {
            // Both sides are 10 wide, so size 3 does not match a memo that holds 13.
            if (!c.lcSmemo.contains(QString::number(row[s.pkno].toInt()).rightJustified(10)))
                continue;
            c.lcSmemon += "," + trimBlanks(row[s.sizename]);
            c.lnSizeprice = row[s.listprice];
            host.setBox(Box::ChoicePrice, c.lnSizeprice);
        }
        c.lcSmemon = withoutLeadingComma(c.lcSmemon);
        host.setBox(Box::ChoiceName, c.lcSmemon);
    }

    bool options(Options family)
    {
        const bool setMeal = family == Options::SetMeals;
        // The cast gives both branches the base type, so the result refers to the table itself.
        const OptionItemTable& table =
            setMeal ? static_cast<const OptionItemTable&>(source.t.vxtstgi) : source.t.vxtstm;
        Memo memo(setMeal ? c.lcPmemo : c.lcOmemo, setMeal);
        const auto row =
            source.first(from(table).where(table.gtstno == p.pvxgsno && table.pkno == Decimal(touched.ppkno)));
        // An item without a stored row gets 0 for all three flags: no limit holds and no quantity
        // is asked.
        const int oneflag = row ? (*row)[table.oneflag].toInt() : 0;
        const int maxflag = row ? (*row)[table.maxflag].toInt() : 0;
        const int qtyflag = row && setMeal ? (*row)[source.t.vxtstgi.qtyflag].toInt() : 0;
        const QString own = key(touched);
        // The limits hold over the whole group as the memo has it, on whatever page its items were chosen.
        if (oneflag > 0) {
            // In a group that allows one item the others are dropped first, so the choice moves
            // over without a message. `own` is left to the toggle below, which can still unchoose
            // it. `keysOf` returns copies, so the memo may be cut during the walk.
            for (const QString& other : memo.keysOf(p.pvxgsno)) {
                if (other != own)
                    memo.remove(other);
            }
        } else if (maxflag > 0 && memo.keysOf(p.pvxgsno).size() - int(memo.holds(own)) >= maxflag) {
            // The touched item is left out of the count. With a limit of 2 and two others chosen,
            // a third is refused; a touch on one of those two counts only 1 and may unchoose it.
            // The return comes before the memo or a button has changed.
            site.prompter().msgbox(QString("S 最多只能選%1項").arg(maxflag));
            return false;
        }
        if (touched.pselect) {
            touched.pselect = false;
            if (setMeal)
                touched.pqty = 0;
            memo.remove(own);
        } else {
            touched.pselect = true;
            int quantity = 1;
            // Tastes never get here with 1, since `qtyflag` is read only for set meals. Without
            // the flag a set-meal item is taken once.
            if (qtyflag == 1) {
                quantity = p.xMobilemark == 0 ? host.askQuantity("tqtyadd", 113, 447, touched.pqty)
                                              : host.askQuantity("mtqtyadd", 0, 0, touched.pqty);
            }
            memo.add(own, quantity);
        }
        const QString& text = setMeal ? c.lcPmemo : c.lcOmemo;
        const bool blank = trimBlanks(text).isEmpty();
        // Each button is set again from the memo, because the one-item rule may have removed the
        // entry of a button other than the touched one. The touched button is left out of the
        // refresh here and gets its single refresh after the loop.
        for (int k = 1; k <= grid.count(); ++k) {
            GridButton& button = grid.button(k);
            button.pselect = !blank && text.contains(key(button));
            if (setMeal)
                button.pqty = button.pselect ? memoQuantity(text, key(button)) : 0;
            if (&button != &touched)
                refreshItem(site, button);
        }
        refreshItem(site, touched);
        if (setMeal)
            setMealResults();
        else
            tasteResults();
        return true;
    }

    void tasteResults()
    {
        c.lcOmemon.clear();
        c.lnOaddprice = Decimal();
        const auto& m = source.t.vxtstm;
        // All groups offered for the item are walked, not only the one just touched, so tastes
        // chosen in other groups stay in the text and the sum. The names follow the groups and
        // `line_no`, not the order of touching.
        for (const QString& group : tasteGroups()) {
            for (const Row& row : source.rows(from(m).where(m.gtstno == group).orderBy({m.line_no}))) {
                if (!c.lcOmemo.contains(selectionKey(group, row[m.pkno].toInt())))
                    continue;
                c.lcOmemon += named(row[m.vxtname], row[m.addprice], row[m.addprice]);
                c.lnOaddprice += row[m.addprice];
            }
        }
        c.lcOmemon = withoutLeadingComma(c.lcOmemon);
        host.setBox(Box::TasteNames, c.lcOmemon);
        host.setBox(Box::TastePrice, c.lnOaddprice);
    }

    QStringList tasteGroups() const
    {
        // With "0" the groups are those of the item and its key narrows the search; otherwise they
        // are those of its kind, found without an item key.
        const bool ownGroups = p.podatatype == "0";
        const OfferedGroupTable& g = ownGroups ? source.t.vxmmgt : source.t.vxmmkt;
        Condition which = g.vxmno == p.pvxmenuno && g.kpkno == Decimal(p.pvxkno);
        if (ownGroups)
            which = which && g.gpkno == Decimal(p.pvxgno);
        QStringList groups;
        for (const Row& row : source.rows(from(g).select({g.gtstno}).where(which)))
            groups << row[g.gtstno];
        return groups;
    }

    /// Each group of the set meal is priced by its own header: its items' surcharges, once or for each of their
    /// quantity, or its fixed surcharge in their place once one of them is chosen.
    void setMealResults()
    {
        c.lcPmemon.clear();
        c.lnPaddprice = Decimal();
        const int amountPlaces = site.settings()[setting::amountDecimals];
        const auto& g = source.t.vxmmgp;
        const auto& i = source.t.vxtstgi;
        const auto& h = source.t.vxtstg;
        const Rows groups = source.rows(
            from(g)
                .select({g.gtstno})
                .where(g.vxmno == p.pvxmenuno && g.kpkno == Decimal(p.pvxkno) && g.gpkno == Decimal(p.pvxgno)));
        for (const Row& groupRow : groups) {
            const QString group = groupRow[g.gtstno];
            const auto header = source.first(from(h).where(h.gtstno == group));
            // A group without a header row is charged once for each chosen item and has no fixed
            // surcharge.
            const bool perQuantity = header && !(*header)[h.addmark].isZero();
            const Decimal fixed = header ? (*header)[h.taddpri] : Decimal();
            Decimal sum;
            bool chosen = false;
            for (const Row& row : source.rows(from(i).where(i.gtstno == group).orderBy({i.line_no}))) {
                const QString itemKey = selectionKey(group, row[i.pkno].toInt());
                if (!c.lcPmemo.contains(itemKey))
                    continue;
                chosen = true;
                const Decimal addprice = row[i.addprice];
                const Decimal charged = perQuantity ? addprice * memoQuantity(c.lcPmemo, itemKey) : addprice;
                c.lcPmemon += named(row[i.pkgoodname], addprice, charged);
                // Amounts per quantity are rounded one by one before they are added, so the total
                // is the sum of rounded amounts.
                sum += perQuantity ? charged.rounded(amountPlaces) : charged;
            }
            // Say an item of 10 is taken twice and one of 5 once. Charged by quantity the sum is
            // 20 + 5 = 25, otherwise 10 + 5 = 15, and a `taddpri` of 30 replaces either with 30. A
            // group with nothing chosen adds 0. The names keep the items' own surcharges even when
            // the fixed one is charged.
            c.lnPaddprice += chosen && fixed > Decimal() ? fixed : sum;
        }
        c.lcPmemon = withoutLeadingComma(c.lcPmemon);
        host.setBox(Box::ChoiceName, c.lcPmemon);
        host.setBox(Box::ChoicePrice, c.lnPaddprice);
    }

    const Site& site;
    RestaurantHost& host;
    HostProperties& p;
    ChoiceState& c;
    const Source source;
    // Members are initialised in the order declared, and `touched` is taken from `grid`, so `grid`
    // must stay above it.
    ButtonGrid& grid;
    GridButton& touched;
};

} // namespace

void refreshItem(const Site& site, GridButton& button)
{
    const int pricePlaces = site.settings()[setting::priceDecimals];
    // A price of 0 shows as an empty text, and a button of any other mode keeps the price text it
    // had.
    if (button.pmode == 0)
        button.priceText =
            button.pprice.isZero() ? QString() : currencyPrefix(site) + button.pprice.toString(pricePlaces);
    else if (button.pmode == 1 || button.pmode == 2)
        button.priceText = button.pprice.isZero() ? QString() : "+" + button.pprice.toString(pricePlaces);
    button.noteText =
        button.pqty == 0 ? QString() : "X" + Decimal(button.pqty).toString(site.settings()[setting::quantityDecimals]);
    ++button.refreshes;
}

bool touchChoice(const Site& site, RestaurantHost& host, Grid grid, int n)
{
    bool allowed = true;
    // `touching` has to stand on the left: the lambda sets `allowed` while it runs, and `&&` reads
    // it only afterwards. A limit's refusal comes back through `allowed`, a failed statement
    // through the result of `touching`.
    return touching(site, [&] { allowed = ChoiceTouch(site, host, grid, n).run(); }) && allowed;
}

} // namespace kesta::restaurant
