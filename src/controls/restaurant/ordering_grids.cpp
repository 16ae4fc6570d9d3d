/*
 * Answers touches on the menu, kind and goods buttons and on their paging control by emptying the
 * grids concerned, reading rows and writing them into the buttons. State passes through the host:
 * a touch copies the button's keys into the host's properties, and the kind and goods queries
 * filter by those properties, so they must be set before a query is built. First pages come from
 * firstPage, which also sets the page count; later ones come from movePage followed by pageWindow.
 * A grid is emptied before it is filled, since filling writes only as many buttons as there are
 * rows.
 */
#include "controls/restaurant/ordering_grids.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/paging.h"
#include "controls/tiles/tile_tables.h"
#include "framework/library/prompter.h"
#include "platform/core/text.h"

namespace kesta::restaurant {

namespace {

/// The looks that a row gives its button by the row colour rule.
struct RowLook {
    int fore = 0;
    QString font, fallbackFont;
    int background = 0;
};

// Gives a pointer to member, not a colour, so the caller reads the current value out of its own
// ChoiceState with c.*; goods take the default branch.
int ChoiceState::*defaultBackground(Grid grid)
{
    switch (grid) {
    case Grid::Menu:
        return &ChoiceState::lnTmbtn_default_color;
    case Grid::Kind:
        return &ChoiceState::lnTkbtn_default_color;
    default:
        return &ChoiceState::lnTgbtn_default_color;
    }
}

// applyLook relies on this reset: it leaves foreColour alone for a row without a colour, and with
// the font mark off it sets neither foreground nor background, so the values given here are the
// ones that show.
void clear(ButtonGrid& grid, Grid which, const ChoiceState& c)
{
    for (int k = 1; k <= grid.count(); ++k) {
        GridButton& button = grid.button(k);
        grid.point1.visible = false;
        button.visible = false;
        button.caption.clear();
        button.foreColour = 0;
        button.fontName = c.lcFont_Default_name;
        button.fontSize = c.lnFont_Default_size;
        button.background = c.*defaultBackground(which);
        button.pvxmenuno.clear();
        if (which == Grid::Menu)
            continue;
        button.pvxkno = 0;
        if (which == Grid::Goods) {
            button.pvxgno = 0;
            button.pgoodno.clear();
            button.pgoodname.clear();
            button.pprice = Decimal();
            button.noteColour = 0;
        }
    }
}

void applyLook(GridButton& button, Grid which, const RowLook& look, const ChoiceState& c)
{
    if (c.lcFont_Default_mark != "1") {
        button.fontName = c.lcFont_Default_name;
        button.fontSize = c.lnFont_Default_size;
        return;
    }
    if (look.fore != 0) {
        button.foreColour = look.fore;
        if (which == Grid::Goods)
            button.noteColour = look.fore;
    }
    // The first font text that is not blank wins: the row's own, then the fallback, then the
    // default string. If all are blank, the button keeps the font that clear gave it.
    QString font = look.font;
    for (const QString& next : {look.fallbackFont, c.lcFont_Default_String}) {
        if (trimBlanks(font).isEmpty())
            font = next;
    }
    applyFontText(button, font);
    button.background = look.background != 0 ? look.background : c.*defaultBackground(which);
}

// The reading and filling for one touch. p refers to the host's live properties, so a query built
// after pvxkno changes filters by the new kind; touchMenu depends on this to read kinds and then
// goods through one object.
class OrderingTouch {
public:
    OrderingTouch(const Site& site, RestaurantHost& host)
        : host(host), p(host.properties()), c(host.choices()), source(site, host)
    {
    }

    Query menus() const { return from(source.t.vxmenu).orderBy({source.t.vxmenu.vxmno}); }
    Query kinds() const
    {
        const auto& k = source.t.vxmmk;
        return from(k).where(k.vxmno == p.pvxmenuno).orderBy({k.line_no});
    }
    /// The kind's goods, each with the list price of its goods beside it: the columns that their buttons show and
    /// hold, and the line that orders them.
    Query goods() const
    {
        const auto& g = source.t.vxmmg;
        const tiles::LinkedGoodsTable& listed = goodsTable();
        // line_no has to stay among the selected columns: pageWindow continues from a row already
        // shown, and takes the order's value from that row.
        return from(g)
            .select({g.goodname2, g.goodno, g.vxmno, g.kpkno, g.pkno, g.vxgcolor, g.vxgfont, g.vxgbcolor, g.listprice,
                     g.line_no})
            .where(g.vxmno == p.pvxmenuno && g.kpkno == Decimal(p.pvxkno))
            .lookUp({listed.listprice}, listed.goodno == g.goodno)
            .orderBy({g.line_no});
    }

    // Writes rows[n - 1] into button n. The rows must not outnumber the buttons, which the limits
    // in firstPage and pageWindow ensure.
    void fill(Grid which, const Rows& rows, bool firstPage)
    {
        ButtonGrid& grid = host.grid(which);
        const auto& m = source.t.vxmenu;
        const auto& k = source.t.vxmmk;
        const auto& g = source.t.vxmmg;
        RowLook kindLook;
        // The page's list prices came with its rows.
        const tiles::LinkedGoodsTable& listed = goodsTable();
        // Goods fall back on the colour and font of their kind, read once for the whole page. If
        // the kind is not found, kindLook stays at 0 and blank and the defaults apply.
        if (which == Grid::Goods) {
            if (const auto kind = source.first(from(k)
                                                   .select({k.vxkcolor, k.vxkfont})
                                                   .where(k.pkno == Decimal(p.pvxkno) && k.vxmno == p.pvxmenuno)))
                kindLook = {(*kind)[k.vxkcolor].toInt(), (*kind)[k.vxkfont]};
        }
        for (int n = 1; n <= rows.size(); ++n) {
            const Row& row = rows[n - 1];
            GridButton& button = grid.button(n);
            // A page reached by paging shows the control, a first page only when more pages
            // follow. The mode is set along with the first page; pageOrdering turns 2 back into
            // the kind grid and 3 into the goods grid.
            if (!firstPage || grid.pages > 1) {
                grid.point1.visible = true;
                if (firstPage)
                    grid.point1.ppmode = which == Grid::Kind ? 2 : 3;
            }
            button.visible = true;
            switch (which) {
            case Grid::Menu:
                button.caption = row[m.vxmname];
                button.pvxmenuno = row[m.vxmno];
                applyLook(button, which, {row[m.vxmcolor].toInt(), row[m.vxmfont], {}, row[m.vxmbcolor].toInt()}, c);
                break;
            case Grid::Kind:
                button.caption = row[k.mkdname];
                button.pvxmenuno = row[k.vxmno];
                button.pvxkno = row[k.pkno].toInt();
                applyLook(button, which, {row[k.vxkcolor].toInt(), row[k.vxkfont], {}, row[k.vxkbcolor].toInt()}, c);
                break;
            default: {
                button.caption = button.pgoodname = row[g.goodname2];
                button.pgoodno = row[g.goodno];
                button.pvxmenuno = row[g.vxmno];
                button.pvxkno = row[g.kpkno].toInt();
                button.pvxgno = row[g.pkno].toInt();
                // A colour of 0 counts as none: with vxgcolor 0 and a kind colour of 255, both the
                // caption and the note get 255.
                const int fore = row[g.vxgcolor].toInt();
                applyLook(button, which,
                          {fore != 0 ? fore : kindLook.fore, row[g.vxgfont], kindLook.font, row[g.vxgbcolor].toInt()},
                          c);
                // A list price of 0 gives way to the menu's own: 0 in the goods table and 120 in
                // the menu row make pprice 120.
                const Decimal price = row[listed.listprice];
                button.pprice = price.isZero() ? row[g.listprice] : price;
            }
            }
        }
    }

    /// Steps 2 on of a kind's touch, the goods of the current kind.
    void showGoods()
    {
        ButtonGrid& grid = host.grid(Grid::Goods);
        const Rows rows = firstPage(source, grid, goods());
        // The first goods row becomes the current one; when the kind has no goods, pvxgno keeps
        // its earlier value.
        if (!rows.empty())
            p.pvxgno = rows[0][source.t.vxmmg.pkno].toInt();
        fill(Grid::Goods, rows, true);
    }

    /// Where the goods are whose list price every page charges for what it shows, or the menu's own where the goods
    /// have none.
    const tiles::LinkedGoodsTable& goodsTable() const
    {
        return source.overSql ? tiles::twinTables().goods : tiles::localTables().goods;
    }

    RestaurantHost& host;
    HostProperties& p;
    ChoiceState& c;
    const Source source;
};

} // namespace

bool touchMenu(const Site& site, RestaurantHost& host, int n)
{
    return touching(site, [&] {
        HostProperties& p = host.properties();
        p.pvxmenuno = host.grid(Grid::Menu).button(n).pvxmenuno;
        clear(host.grid(Grid::Kind), Grid::Kind, host.choices());
        clear(host.grid(Grid::Goods), Grid::Goods, host.choices());
        OrderingTouch touch(site, host);
        const Rows kinds = firstPage(touch.source, host.grid(Grid::Kind), touch.kinds());
        // showGoods filters by pvxkno, so the first kind's number must be in place before it runs.
        if (!kinds.empty())
            p.pvxkno = kinds[0][touch.source.t.vxmmk.pkno].toInt();
        touch.fill(Grid::Kind, kinds, true);
        touch.showGoods();
        host.refreshOrderingGrids();
    });
}

bool touchKind(const Site& site, RestaurantHost& host, int n)
{
    return touching(site, [&] {
        HostProperties& p = host.properties();
        const GridButton& kind = host.grid(Grid::Kind).button(n);
        p.pvxmenuno = kind.pvxmenuno;
        p.pvxkno = kind.pvxkno;
        clear(host.grid(Grid::Goods), Grid::Goods, host.choices());
        OrderingTouch(site, host).showGoods();
        host.refreshOrderingGrids();
    });
}

bool pageOrdering(const Site& site, RestaurantHost& host, int ppmode, bool forward)
{
    if (ppmode < 1 || ppmode > 3) {
        host.refresh();
        return true;
    }
    const Grid which = ppmode == 1 ? Grid::Menu : ppmode == 2 ? Grid::Kind : Grid::Goods;
    ButtonGrid& grid = host.grid(which);
    clear(grid, which, host.choices());
    // pageWindow reads whichever page the grid stands at, so the move comes first. At either end
    // the page stays put and the same rows are read again.
    movePage(grid, forward);
    return touching(site, [&] {
        OrderingTouch touch(site, host);
        const Query rows = which == Grid::Menu ? touch.menus() : which == Grid::Kind ? touch.kinds() : touch.goods();
        const HostProperties& p = host.properties();
        // Goods of menu A1 and kind 3 read as "A1/3", which lets pageWindow continue from the page
        // shown. Menus and kinds pass no reading and are located by offset.
        const QString reading = which == Grid::Goods ? QString("%1/%2").arg(p.pvxmenuno).arg(p.pvxkno) : QString();
        touch.fill(which, pageWindow(touch.source, grid, rows, reading), false);
        host.refresh();
    });
}

} // namespace kesta::restaurant
