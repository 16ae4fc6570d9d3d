/*
 * Pages and fills the button grids from which tastes and set-meal parts are picked: one grid of
 * groups and one of the items in the touched group. The same code serves both families, with
 * family() choosing the grids, table and memo. The host keeps the state between calls:
 * touchGroup() stores the group that paging the items later reads, so a group must be touched
 * first. Choices live as text in a memo, not in the buttons, and are read back whenever an item
 * comes into view.
 */
#include "controls/restaurant/option_grids.h"

#include "controls/restaurant/item_choice.h"
#include "controls/restaurant/paging.h"
#include "framework/library/prompter.h"
#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/database.h"

namespace kesta::restaurant {

namespace {

/// '1': taste and set-meal item buttons take their looks from their rows.
constexpr setting::Switch itemLooksFromRows{6, 55};

/// What each family pages and shows.
struct Family {
    Grid groups, items;
    // A function rather than a reference, because the tables come with the Source that each call
    // creates.
    const OptionItemTable& (*table)(const RestaurantTables&);
    // A pointer to a member, so one record can pick its memo out of whichever ChoiceState the host
    // hands over.
    QString ChoiceState::*memo;
    int itemMode; ///< the item buttons' `pmode`
    bool quantities;
};

const Family& family(Options options)
{
    static const Family tastes{Grid::TasteGroup,
                               Grid::TasteItem,
                               [](const RestaurantTables& t) -> const OptionItemTable& { return t.vxtstm; },
                               &ChoiceState::lcOmemo,
                               1,
                               false};
    static const Family setMeals{Grid::SetMealGroup,
                                 Grid::SetMealItem,
                                 [](const RestaurantTables& t) -> const OptionItemTable& { return t.vxtstgi; },
                                 &ChoiceState::lcPmemo,
                                 2,
                                 true};
    return options == Options::Tastes ? tastes : setMeals;
}

void captionByDefault(GridButton& button, const ChoiceState& choices)
{
    button.fontName = choices.lcFont_Default_name;
    button.fontSize = choices.lnFont_Default_size;
    button.foreColour = 0;
}

void clearItem(GridButton& button, const ChoiceState& choices, bool quantities)
{
    button.visible = false;
    button.caption.clear();
    button.ppkno = 0;
    button.pprice = Decimal();
    button.pselect = false;
    if (quantities)
        button.pqty = 0;
    captionByDefault(button, choices);
    button.background = choices.lnTsmbtn_default_color;
}

void clearGroup(GridButton& button, const ChoiceState& choices, bool resetLooks)
{
    button.visible = false;
    button.caption.clear();
    button.pvxmenuno.clear();
    button.pvxkno = 0;
    // The looks are reset only when the caller asks; page() does so when it moves forward.
    if (resetLooks) {
        captionByDefault(button, choices);
        button.background = choices.lnTkbtn_default_color;
    }
}

void lookFromRow(const Site& site, GridButton& button, const Row& row, const OptionItemTable& table,
                 const ChoiceState& choices)
{
    if (!site.settings()[itemLooksFromRows]) {
        captionByDefault(button, choices);
        button.background = choices.lnTsmbtn_default_color;
        return;
    }
    // A colour of 0 means that the row sets none, so the default background is used.
    const int background = row[table.bbackcolor].toInt();
    button.background = background != 0 ? background : choices.lnTsmbtn_default_color;
    applyFontText(button, row[table.gfontname]);
    // Font and text colour change only where the row gives them. The button must therefore arrive
    // with default looks, which clearItem() has given it, or it would keep those of the item shown
    // before.
    if (const int fore = row[table.gfontcolor].toInt(); fore != 0)
        button.foreColour = fore;
}

/// Fills an item button from its row, its choice read from the memo.
void fillItem(const Site& site, GridButton& button, const Row& row, const Family& family, const OptionItemTable& table,
              const QString& group, const ChoiceState& choices)
{
    button.ppkno = row[table.pkno].toInt();
    lookFromRow(site, button, row, table, choices);
    button.visible = true;
    button.caption = row[table.caption()];
    button.pprice = row[table.addprice];
    button.pmode = family.itemMode;
    const QString& memo = choices.*family.memo;
    // The key is built from the item number just stored in the button, so that assignment must
    // come first.
    const QString key = selectionKey(group, button.ppkno);
    // Nothing here turns a selection off. Buttons come in cleared, so an item missing from the
    // memo stays unselected with a quantity of 0.
    if (memo.contains(key)) {
        button.pselect = true;
        if (family.quantities)
            button.pqty = memoQuantity(memo, key);
    }
    refreshItem(site, button);
}

Query itemsOf(const OptionItemTable& table, const QString& group)
{
    return from(table).where(table.gtstno == group).orderBy({table.line_no});
}

/// The caption and group of each group row of the page window.
std::vector<std::pair<QString, QString>> groupPage(const Source& source, const ButtonGrid& grid,
                                                   const HostProperties& p, Options options)
{
    std::vector<std::pair<QString, QString>> page;
    const RestaurantTables& t = source.t;
    // Set-meal groups carry their names in their own rows; taste groups need the look-up further
    // down.
    if (options == Options::SetMeals) {
        const auto& g = t.vxmmgp;
        const Query query =
            from(g)
                .where(g.vxmno == p.pvxmenuno && g.kpkno == Decimal(p.pvxkno) && g.gpkno == Decimal(p.pvxgno))
                .orderBy({g.line_no});
        for (const Row& row : pageWindow(source, grid, query))
            page.emplace_back(row[g.pkname], row[g.gtstno]);
        return page;
    }
    // With "0" the groups are the item's own and its number is part of the condition. Otherwise
    // they belong to the kind and hold for its items in common.
    const bool ownGroups = p.podatatype == "0";
    const OfferedGroupTable& g = ownGroups ? t.vxmmgt : t.vxmmkt;
    Condition which = g.vxmno == p.pvxmenuno && g.kpkno == Decimal(p.pvxkno);
    if (ownGroups)
        which = which && g.gpkno == Decimal(p.pvxgno);
    const Rows rows = pageWindow(source, grid, from(g).where(which).orderBy({g.line_no}));
    for (const Row& row : rows) {
        const QString group = row[g.gtstno];
        // A name that cannot be read shows blank, as a look-up that gives up does.
        QString name;
        try {
            name = source.db.lookUp(t.vxtst.gtstname, t.vxtst.gtstno == group);
        } catch (const Error&) {
            // Only over SQL is the failure passed over; with local tables the error goes on to the
            // caller.
            if (!source.overSql)
                throw;
        }
        page.emplace_back(name, group);
    }
    return page;
}

bool page(const Site& site, RestaurantHost& host, Options options, int ppmode, bool forward)
{
    // Mode 2 pages the groups and mode 3 the items. Any other value only refreshes the host and
    // counts as success.
    if (ppmode != 2 && ppmode != 3) {
        host.refresh();
        return true;
    }
    const Family& f = family(options);
    ButtonGrid& grid = host.grid(ppmode == 2 ? f.groups : f.items);
    ChoiceState& choices = host.choices();
    const HostProperties& p = host.properties();
    const int n = grid.count();
    // All buttons are blanked before the read, so a short last page shows nothing of the page
    // before. If the read fails they stay blank.
    for (int k = 1; k <= n; ++k) {
        grid.point1.visible = false;
        if (ppmode == 2)
            clearGroup(grid.button(k), choices, forward);
        else
            clearItem(grid.button(k), choices, f.quantities);
    }
    // Must precede the read, because pageWindow() is given its position through the grid.
    movePage(grid, forward);
    const bool read = touching(site, [&] {
        const Source source(site, host);
        if (ppmode == 2) {
            const auto rows = groupPage(source, grid, p, options);
            for (int k = 1; k <= int(rows.size()); ++k) {
                GridButton& button = grid.button(k);
                // Set inside the loop, so the point shows only when the page has at least one row.
                grid.point1.visible = true;
                button.visible = true;
                button.caption = rows[k - 1].first;
                // touchGroup() takes the group from here when the button is touched.
                button.pvxgsno = rows[k - 1].second;
                button.pprice = Decimal();
            }
        } else {
            const OptionItemTable& table = f.table(source.t);
            const Rows rows = pageWindow(source, grid, itemsOf(table, p.pvxgsno));
            for (int k = 1; k <= rows.size(); ++k) {
                grid.point1.visible = true;
                fillItem(site, grid.button(k), rows[k - 1], f, table, p.pvxgsno, choices);
            }
        }
    });
    if (!read)
        return false;
    host.refresh();
    return true;
}

} // namespace

QString selectionKey(const QString& group, int pkno)
{
    // A group of up to 20 characters is padded to that width and the number is set right in 10
    // more, so a key has 30. The fixed width keeps item 1 from being found inside the key of item
    // 12, where a "1" stands in the place of a blank.
    return padRight(group, 20) + QString::number(pkno).rightJustified(10);
}

int memoQuantity(const QString& memo, const QString& key)
{
    const qsizetype at = memo.indexOf(key);
    if (at < 0)
        return 0;
    // The quantity is the five characters after the key: "    2" gives 2. A key that is not in the
    // memo gives 0 above.
    return Decimal::parseLeading(trimBlanks(memo.mid(at + key.size(), 5))).toInt();
}

void applyFontText(GridButton& button, const QString& fontText)
{
    // Expects a name and a size, as in "Serif,12". Text without a comma or with a blank name
    // changes nothing, and a size that is not above 0 leaves the button's size as it was.
    if (!fontText.contains(u','))
        return;
    const QString name = trimBlanks(fontText.section(u',', 0, 0));
    if (name.isEmpty())
        return;
    button.fontName = name;
    if (const int size = Decimal::parseLeading(trimBlanks(fontText.section(u',', 1, 1))).toInt(); size > 0)
        button.fontSize = size;
}

bool pageBack(const Site& site, RestaurantHost& host, Options family, int ppmode)
{
    return page(site, host, family, ppmode, false);
}

bool pageNext(const Site& site, RestaurantHost& host, Options family, int ppmode)
{
    return page(site, host, family, ppmode, true);
}

bool touchGroup(const Site& site, RestaurantHost& host, Options options, int n)
{
    const Family& f = family(options);
    GridButton& touched = host.grid(f.groups).button(n);
    HostProperties& p = host.properties();
    ChoiceState& choices = host.choices();
    ButtonGrid& grid = host.grid(f.items);
    p.pvxgsno = touched.pvxgsno;
    for (int k = 1; k <= grid.count(); ++k) {
        grid.point1.visible = false;
        clearItem(grid.button(k), choices, f.quantities);
    }
    const bool read = touching(site, [&] {
        const Source source(site, host);
        const OptionItemTable& table = f.table(source.t);
        const Rows rows = firstPage(source, grid, itemsOf(table, p.pvxgsno));
        // The first item becomes the host's current one; an empty group leaves the former number
        // in place.
        if (!rows.empty())
            p.pvxgxno = rows[0][table.pkno].toInt();
        for (int k = 1; k <= rows.size(); ++k) {
            GridButton& button = grid.button(k);
            button.pselect = false;
            // The paging point appears only when there is more than one page, and carries mode 3,
            // the value by which page() turns the items.
            if (grid.pages > 1) {
                grid.point1.visible = true;
                grid.point1.ppmode = 3;
            }
            fillItem(site, button, rows[k - 1], f, table, p.pvxgsno, choices);
        }
    });
    if (!read)
        return false;
    // Reached only after a good read, so a failed one does not redraw the touched button.
    ++touched.refreshes;
    return true;
}

} // namespace kesta::restaurant
