/*
 * Fills and pages the two button grids of the two-level layout: menus in the `Kind` grid, and the
 * items of the menu touched last in the `Goods` grid. A touch on a menu stores its number in the
 * host's `pvxmenuno`, and paging the goods reads it from there. Both paths clear a grid, read rows
 * through `Source` and copy one row into each button, passing the row's colours and font through
 * `applyRowStyle`. The refresh functions make up the price text and the English look from what the
 * buttons then hold.
 */
#include "controls/restaurant/two_level.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/paging.h"
#include "framework/library/prompter.h"
#include "framework/library/setting_catalogue.h"
#include "platform/core/text.h"

namespace kesta::restaurant {

namespace {

// `noRowStyles` drops all of a row's own look, `noRowBackgrounds` only its background, and
// `noRowFonts` its font together with its fore colour.
constexpr setting::Switch noRowStyles{8, 136, '0'}, noRowBackgrounds{8, 137, '0'}, noRowFonts{8, 138, '0'};
constexpr setting::Switch ownCurrency{0, 95, '!'};
constexpr setting::Text currencyName{0, 92, 3};

void clearMenu(GridButton& button, const ChoiceState& c)
{
    button.visible = false;
    button.caption.clear();
    button.pvxmenuno.clear();
    button.foreColour = 0;
    button.fontName = c.lcFont_Default_name;
    button.fontSize = c.lnFont_Default_size;
    button.background = c.lnTkbtn_default_color;
}

// Besides the look, this resets the item's key and price, so that a button left unfilled does not
// keep those of an earlier item.
void clearItem(GridButton& button, const ChoiceState& c)
{
    button.visible = false;
    button.caption.clear();
    button.pvxmenuno.clear();
    button.pgoodname.clear();
    button.pvxgno = 0;
    button.pprice = Decimal();
    button.noteColour = 0;
    button.foreColour = 0;
    button.fontName = c.lcFont_Default_name;
    button.fontSize = c.lnFont_Default_size;
    button.background = c.lnTgbtn_default_color;
}

// Also hides the paging control `point1`; whoever fills the grid has to show it again.
void clearGrid(ButtonGrid& grid, bool items, const ChoiceState& c)
{
    grid.point1.visible = false;
    for (int k = 1; k <= grid.count(); ++k) {
        if (items)
            clearItem(grid.button(k), c);
        else
            clearMenu(grid.button(k), c);
    }
}

// The count, the first page and the later pages all use this query, so they agree on which items
// there are and in what order. Over SQL the items are sorted by name alone; the local table puts
// `tiindex` first.
Query itemsOf(const Source& source, const StoredSource& items, const QString& menu)
{
    const Query query = from(items.table()).where(items[u"vxmno"] == Value(menu.left(10)));
    if (source.overSql)
        return query.orderBy({items[u"goodname"]});
    return query.orderBy({items[u"tiindex"], items[u"goodname"]});
}

void fillItem(const Site& site, GridButton& button, const Row& row, const StoredSource& items, const ChoiceState& c)
{
    RowStyle style;
    if (items.styled()) {
        style = {row.value(items[u"vxgcolor"]).as<Decimal>().toInt(), row.value(items[u"vxgfont"]).as<QString>(),
                 row.value(items[u"vxgbcolor"]).as<Decimal>().toInt()};
    }
    applyRowStyle(site, button, style, true, c.lnTgbtn_default_color, c);
    button.visible = true;
    button.caption = button.pgoodname = row.value(items[u"goodname"]).as<QString>();
    button.pvxmenuno = row.value(items[u"vxmno"]).as<QString>();
    button.pvxgno = row.value(items[u"pkno"]).as<Decimal>().toInt();
    button.pprice = row.value(items[u"saleprice"]).as<Decimal>();
}

} // namespace

// In a style, 0 and a blank font mean that the row has no look of its own. A fore colour of 0
// leaves the button's colour untouched, so the button must be cleared beforehand or it keeps the
// colour of the row it showed last. With a fore colour of 255, a background of 100 and
// `noRowBackgrounds` on, the button gets 255 on the default background.
void applyRowStyle(const Site& site, GridButton& button, RowStyle style, bool noteToo, int defaultBackground,
                   const ChoiceState& choices)
{
    const Settings& settings = site.settings();
    if (settings[noRowStyles] || settings[noRowFonts]) {
        style.fore = 0;
        style.font.clear();
    }
    if (settings[noRowStyles] || settings[noRowBackgrounds])
        style.background = 0;
    if (style.fore != 0) {
        button.foreColour = style.fore;
        if (noteToo)
            button.noteColour = style.fore;
    }
    applyFontText(button, trimBlanks(style.font).isEmpty() ? choices.lcFont_Default_String : trimBlanks(style.font));
    button.background = style.background != 0 ? style.background : defaultBackground;
}

// The English font replaces the one from the row's style, so this has to run after
// `applyRowStyle`.
void refreshTwoLevelMenu(const Site& site, GridButton& button)
{
    if (site.settings()[setting::english])
        button.fontName = "Arial";
    if (button.pimgmk)
        button.pictureShown = true;
    ++button.refreshes;
}

void refreshTwoLevelItem(const Site& site, GridButton& button)
{
    // A price of 60 without decimals reads "NT$60", or has the name from the settings before the
    // "$" when `ownCurrency` is on; a price of zero shows nothing.
    const QString currency = site.settings()[ownCurrency] ? trimBlanks(site.settings()[currencyName]) : QString("NT");
    button.priceText = button.pprice.isZero()
                           ? QString()
                           : currency + "$" + button.pprice.toString(site.settings()[setting::priceDecimals]);
    refreshTwoLevelMenu(site, button);
}

void refreshTwoLevelPaging(const Site& site, PagingControl& control)
{
    if (!site.settings()[setting::english])
        return;
    control.backCaption = "PgUp";
    control.nextCaption = "PgDn";
    control.fontName = "Arial";
    control.bold = true;
}

// The menu number is stored and the goods are cleared before the read, so a read that fails at
// once leaves an empty goods grid under the new menu.
bool touchTwoLevelMenu(const Site& site, RestaurantHost& host, int n)
{
    HostProperties& p = host.properties();
    const ChoiceState& c = host.choices();
    p.pvxmenuno = host.grid(Grid::Kind).button(n).pvxmenuno;
    ButtonGrid& goods = host.grid(Grid::Goods);
    clearGrid(goods, true, c);
    return touching(site, [&] {
        const Source source(site, host);
        const StoredSource items(source, source.t.vxmenui, u"vxgfont");
        const Query query = itemsOf(source, items, p.pvxmenuno);
        const qint64 total = source.read([&](const Reader& db) { return db.count(query); });
        goods.pages = pageCount(total, goods.count());
        // With more than one page, one button fewer is filled while the paging control shows: a
        // grid of 20 buttons gets 19 items.
        const Rows rows = source.rows(query.limit(goods.pages > 1 ? goods.count() - 1 : goods.count()));
        // The first item becomes the chosen one; a menu without items leaves the earlier `pvxgno`
        // in place.
        if (!rows.empty())
            p.pvxgno = rows[0].value(items[u"pkno"]).as<Decimal>().toInt();
        for (int k = 1; k <= rows.size(); ++k) {
            if (goods.pages > 1) {
                goods.point1.visible = true;
                // The mode 2 is what makes `pageTwoLevel` page the goods and not the menus.
                goods.point1.ppmode = 2;
            }
            fillItem(site, goods.button(k), rows[k - 1], items, c);
        }
        ButtonGrid& menus = host.grid(Grid::Kind);
        for (int k = 1; k <= menus.count(); ++k)
            refreshTwoLevelMenu(site, menus.button(k));
        goods.page = 1;
        // Runs over the whole grid after filling, because the price text is made from the `pprice`
        // that `fillItem` set.
        for (int k = 1; k <= goods.count(); ++k)
            refreshTwoLevelItem(site, goods.button(k));
    });
}

// Mode 1 pages the menus and mode 2 the goods. Another mode leaves both grids alone but still
// counts as success, so the host is refreshed and the order grid's active row moves on.
bool pageTwoLevel(const Site& site, RestaurantHost& host, int ppmode, bool forward)
{
    const ChoiceState& c = host.choices();
    const HostProperties& p = host.properties();
    const bool ok = touching(site, [&] {
        if (ppmode != 1 && ppmode != 2)
            return;
        ButtonGrid& grid = host.grid(ppmode == 1 ? Grid::Kind : Grid::Goods);
        clearGrid(grid, ppmode == 2, c);
        // `pageWindow` reads the page that the grid stands on, so the move comes first.
        movePage(grid, forward);
        const Source source(site, host);
        if (ppmode == 2) {
            const StoredSource items(source, source.t.vxmenui, u"vxgfont");
            const Rows rows = pageWindow(source, grid, itemsOf(source, items, p.pvxmenuno), p.pvxmenuno);
            for (int k = 1; k <= rows.size(); ++k) {
                grid.point1.visible = true;
                fillItem(site, grid.button(k), rows[k - 1], items, c);
            }
            return;
        }
        const auto& m = source.t.vxmenu;
        // Only menus with `showmk` 1 are paged. Over SQL they are sorted by number alone, in the
        // local table by `tindex` first.
        Query menus = from(m).where(m.showmk == Decimal(1));
        menus = source.overSql ? menus.orderBy({m.vxmno}) : menus.orderBy({m.tindex, m.vxmno});
        const Rows rows = pageWindow(source, grid, menus);
        for (int k = 1; k <= rows.size(); ++k) {
            const Row& row = rows[k - 1];
            GridButton& button = grid.button(k);
            // The menus leave the note colour alone, unlike the items, and fall back to their own
            // default background.
            applyRowStyle(site, button, {row[m.vxmcolor].toInt(), row[m.vxmfont], row[m.vxmbcolor].toInt()}, false,
                          c.lnTkbtn_default_color, c);
            grid.point1.visible = true;
            button.visible = true;
            button.caption = row[m.vxmname];
            button.pvxmenuno = row[m.vxmno];
        }
    });
    if (!ok)
        return false;
    host.refresh();
    OrderGrid& lines = host.orderGrid();
    ++lines.refreshes;
    lines.focusedColumn = 1;
    lines.focusedColumn = 2;
    // The cell is set from the old row number before that is raised, so both end on the same row:
    // from 3, the cell is in row 4 and `pActiverow` becomes 4.
    lines.activeCell = {lines.pActiverow + 1, lines.pActivecol};
    ++lines.pActiverow;
    return true;
}

} // namespace kesta::restaurant
