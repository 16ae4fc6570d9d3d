/*
 * Turns touches on taste buttons into a list of chosen taste codes, and that list into names and a
 * surcharge. The marks on the buttons, the names and the price are all worked out from the list.
 * It is kept in the `omemo` of the current order line for the two-level layout and in the host's
 * `pmemo` for the taste screen, with `lcGnow_omemo` as the working copy that paging reads to mark
 * a new page. A touch for an order line also reprices the main line of its batch and then totals
 * the order.
 */
#include "controls/restaurant/tastes.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/paging.h"
#include "controls/restaurant/two_level.h"
#include "framework/library/prompter.h"
#include "framework/library/setting_catalogue.h"
#include "platform/core/text.h"

namespace kesta::restaurant {

namespace {

/// A taste code as the lists hold it.
QString code(const QString& tasteno)
{
    // The fixed width lets a plain substring search find a code: "A1" is padded to ten characters,
    // so it is not found inside "A12".
    return padRight(tasteno, 10).left(10);
}

/// The words that the kinds and the service charge are known by, in the language of the settings.
struct Words {
    Words(const Site& site, const HostProperties& p)
    {
        // Without the English setting the defaults below stand. Lines and boxes are sorted by
        // comparing their stored text with these words, so a word that differs from the stored one
        // matches nothing.
        if (site.settings()[setting::english])
            *this = {p.xattachname, p.xservice, p.xdiscountname, "Plus_tax"};
    }
    Words(QString attach, QString service, QString discount, QString taxed)
        : attach(std::move(attach)), service(std::move(service)), discount(std::move(discount)), taxed(std::move(taxed))
    {
    }
    QString attach = "附", service = "服務費", discount = "折", taxed = "三聯";
};

/// Switches the code in the list and marks every button of the grid by it.
void switchTaste(const Site& site, ButtonGrid& grid, int n, QString& list, bool tamenubtn)
{
    GridButton& touched = grid.button(n);
    const QString own = code(touched.ptasteno);
    // The button's state, not the list, decides whether the code goes in or out, so the two must
    // agree before the touch.
    touched.pselect = !touched.pselect;
    refreshTaste(site, touched, tamenubtn);
    if (touched.pselect) {
        if (!list.contains(own))
            list += "," + own;
    } else {
        // The comma goes with its code, so the remaining entries keep their form of a comma and
        // ten characters.
        list.remove("," + own);
    }
    // A cleared button has an empty code, which pads to blanks and would be found in a list of
    // blanks; a blank list therefore marks nothing.
    const bool blank = trimBlanks(list).isEmpty();
    for (int k = 1; k <= grid.count(); ++k) {
        GridButton& button = grid.button(k);
        button.pselect = !blank && list.contains(code(button.ptasteno));
        refreshTaste(site, button, tamenubtn);
    }
}

/// The names of the listed tastes in the order of their codes, and their surcharge.
std::pair<QString, Decimal> namesOf(const Rows& tastes, const TasteListTable& t, const QString& list)
{
    QString names;
    Decimal surcharge;
    for (const Row& row : tastes) {
        // A listed code without a row adds no name and no price, but it stays in the list.
        if (!list.contains(code(row[t.tasteno])))
            continue;
        names += "," + trimBlanks(row[t.taname]);
        surcharge += row[t.taprice];
    }
    // Each name brought a comma in front, so the first one goes: ",X,Y" becomes "X,Y".
    if (names.size() > 1)
        names.remove(0, 1);
    return {names, surcharge};
}

// Sorting by code keeps the names in one order, whatever the order of the touches.
Rows allTastes(const Source& source)
{
    return source.rows(from(source.t.taste).orderBy({source.t.taste.tasteno}));
}

bool isKind(const Row& line, const QString& kind)
{
    return trimBlanks(line[opitem_v.okind]) == kind;
}

/// The line's price: its base, its tastes and its set-meal parts.
void reprice(Row& line)
{
    // Starting from the base `saleprice2` keeps repeated touches from piling up: 50 with 10 for
    // tastes and 5 for parts gives 65 each time.
    line[opitem_v.saleprice] = line[opitem_v.saleprice2] + line[opitem_v.oaddpri] + line[opitem_v.paddpri];
}

/// The surcharge of a line's own tastes.
Decimal ownSurcharge(const Rows& tastes, const TasteListTable& t, const Row& line)
{
    // Taken from the line's list and not from its `oaddpri`, which on a main line may already
    // include the add-on lines' surcharges and would count them twice.
    return namesOf(tastes, t, line[opitem_v.omemo]).second;
}

// Sums all order lines into the host's boxes, so it has to run after the lines are repriced.
void total(const Site& site, RestaurantHost& host, const Words& words)
{
    const int amountPlaces = site.settings()[setting::amountDecimals];
    const auto& l = opitem_v;
    Decimal amount, addOns, quantity;
    for (const Row& line : host.orderLines()) {
        // Each line is rounded before it is added: with no decimals, two lines of 10.4 make 20,
        // not 21.
        const Decimal lineAmount = (line[l.tradeqty] * line[l.saleprice]).rounded(amountPlaces);
        amount += lineAmount;
        if (isKind(line, words.attach))
            addOns += lineAmount;
        const QString name = trimBlanks(line[l.goodname2]);
        // Discounts, the service charge and names that begin with a minus count in the amount but
        // not in the quantity; add-on lines count in both.
        if (!isKind(line, words.discount) && name != words.service && !name.startsWith(u'-'))
            quantity += line[l.tradeqty].rounded(0);
    }
    host.setBox(Box::Amount, amount);
    host.setBox(Box::KindSum, addOns);
    host.setBox(Box::TotalQuantity, quantity.rounded(site.settings()[setting::quantityDecimals]));
    // The tax already in the box stands unless the invoice is of the taxed kind. Then it is a
    // percentage of the amount: 1100 at a rate of 5 gives 55, and a total of 1155. The tax box
    // itself is not written.
    Decimal tax = host.box(Box::Tax).as<Decimal>();
    if (host.box(Box::InvoiceKind).toString() == words.taxed)
        tax = (amount * host.orderHeader()[outp_v.taxrate] * Decimal::fromScaled(1, 2)).rounded(amountPlaces);
    host.setBox(Box::TotalWithTax, tax + amount);
}

} // namespace

void refreshTaste(const Site& site, GridButton& button, bool tamenubtn)
{
    button.priceText =
        button.pprice.isZero() ? QString() : "+" + button.pprice.toString(site.settings()[setting::priceDecimals]);
    button.caption = button.pshowname;
    button.sunken = button.pselect;
    if (site.settings()[setting::english])
        button.fontName = "Arial";
    // On the menu grid the mark follows the choice only where `pselmk` is set; on the taste screen
    // it does so for every button.
    if (!tamenubtn || button.pselmk)
        button.markShown = button.pselect;
    if (tamenubtn && button.pimgmk)
        button.pictureShown = true;
    ++button.refreshes;
}

// Without a current line there is nothing to switch, and that counts as success. The line is
// written only after the tastes have been read, so a failed read leaves its list and price as they
// were.
bool touchLineTaste(const Site& site, RestaurantHost& host, int n)
{
    const auto current = host.currentLine();
    if (!current)
        return true;
    Rows& lines = host.orderLines();
    const auto& l = opitem_v;
    ChoiceState& c = host.choices();
    c.lcGnow_omemo = lines[*current][l.omemo];
    switchTaste(site, host.grid(Grid::Menu), n, c.lcGnow_omemo, true);
    Rows tastes;
    if (!touching(site, [&] { tastes = allTastes(Source(site, host)); }))
        return false;
    // The columns must belong to the table that the rows were read from, so this choice has to
    // agree with the one `Source` makes.
    const TasteListTable& t = host.properties().psqlquery ? twinTables().taste : localTables().taste;
    const auto [names, surcharge] = namesOf(tastes, t, c.lcGnow_omemo);
    Row& line = lines[*current];
    line[l.rem] = names;
    line[l.oaddpri] = surcharge;
    line[l.omemo] = c.lcGnow_omemo;

    // A main line's taste surcharge is its own tastes' and those of its add-on lines together.
    const Words words(site, host.properties());
    // Lines that belong together share `bpkno`; the first of them that is not an add-on is taken
    // as the main line.
    const Decimal batch = line[l.bpkno];
    std::optional<int> main;
    for (int i = 0; i < lines.size() && !main; ++i) {
        if (lines[i][l.bpkno] == batch && !isKind(lines[i], words.attach))
            main = i;
    }
    // After a touch for an add-on line the main line becomes the current one.
    std::optional<int> shown = isKind(line, words.attach) ? main : current;
    if (main) {
        Row& mainLine = lines[*main];
        Decimal addOns;
        for (const Row& other : lines) {
            if (other[l.bpkno] == batch && isKind(other, words.attach))
                addOns += other[l.oaddpri];
        }
        // The touched line's `omemo` and `oaddpri` are already written, so the new choice is in
        // this sum: own tastes of 10 and two add-on lines of 5 each give 20. An add-on line is not
        // repriced itself, because its surcharge is charged here.
        mainLine[l.oaddpri] = ownSurcharge(tastes, t, mainLine) + addOns;
        reprice(mainLine);
    } else if (!isKind(line, words.attach)) {
        reprice(line);
    }
    total(site, host, words);
    // `shown` is unset only for an add-on line without a main line; the last line is then made
    // current.
    host.setCurrentLine(shown ? shown : (lines.empty() ? std::nullopt : std::optional<int>(lines.size() - 1)));
    host.refresh();
    OrderGrid& grid = host.orderGrid();
    ++grid.refreshes;
    grid.focusedColumn = 2;
    return true;
}

// Changes no order line: the list, names and surcharge are left in the host's properties.
void touchScreenTaste(const Site& site, RestaurantHost& host, int n)
{
    HostProperties& p = host.properties();
    ChoiceState& c = host.choices();
    c.lcGnow_omemo = p.pmemo;
    switchTaste(site, host.grid(Grid::Flavours), n, c.lcGnow_omemo, false);
    // The taste screen always reads the local tastes.
    const auto& t = localTables().taste;
    const auto [names, surcharge] = namesOf(site.db().rows(from(t).orderBy({t.tasteno})), t, c.lcGnow_omemo);
    host.setBox(Box::TasteNames, names);
    p.pmemo = c.lcGnow_omemo;
    p.prem = names;
    p.paddprice = surcharge;
}

bool pageTastes(const Site& site, RestaurantHost& host, bool forward)
{
    ButtonGrid& grid = host.grid(Grid::Menu);
    const ChoiceState& c = host.choices();
    grid.point1.visible = false;
    for (int k = 1; k <= grid.count(); ++k) {
        GridButton& button = grid.button(k);
        button.visible = false;
        button.caption.clear();
        button.pshowname.clear();
        button.ptasteno.clear();
        button.pprice = Decimal();
        button.pselect = false;
        button.fontName = c.lcFont_Default_name;
        button.fontSize = c.lnFont_Default_size;
        button.foreColour = button.noteColour = 0;
        button.background = c.lnTmbtn_default_color;
    }
    // The page has to move before `pageWindow` reads the rows for it.
    movePage(grid, forward);
    const bool read = touching(site, [&] {
        const Source source(site, host);
        const StoredSource tastes(source, source.t.taste, u"vxtfont");
        const Rows rows = pageWindow(source, grid, from(tastes.table()).orderBy({tastes[u"tasteno"]}));
        const bool blank = trimBlanks(c.lcGnow_omemo).isEmpty();
        for (int k = 1; k <= rows.size(); ++k) {
            const Row& row = rows[k - 1];
            GridButton& button = grid.button(k);
            button.visible = grid.point1.visible = true;
            RowStyle style;
            // The style columns are read only where the table has them; otherwise the empty style
            // gives the default look.
            if (tastes.styled()) {
                style = {row.value(tastes[u"vxtcolor"]).as<Decimal>().toInt(),
                         row.value(tastes[u"vxtfont"]).as<QString>(),
                         row.value(tastes[u"vxtbcolor"]).as<Decimal>().toInt()};
            }
            applyRowStyle(site, button, style, true, c.lnTmbtn_default_color, c);
            button.pshowname = row.value(tastes[u"taname"]).as<QString>();
            button.ptasteno = row.value(tastes[u"tasteno"]).as<QString>();
            button.pprice = row.value(tastes[u"taprice"]).as<Decimal>();
            if (forward)
                button.caption = button.pshowname;
            // The working list spans all pages, so a taste chosen on another page is marked again
            // when its page returns.
            button.pselect = !blank && c.lcGnow_omemo.contains(code(button.ptasteno));
            refreshTaste(site, button, true);
        }
    });
    if (!read)
        return false;
    if (!forward)
        host.refresh();
    return true;
}

} // namespace kesta::restaurant
