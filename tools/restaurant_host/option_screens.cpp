#include "controls/restaurant/item_choice.h"
#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/restaurant/tastes.h"
#include "framework/screens/screens.h"
#include "restaurant_host/demo_menus.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

/// The host of an item-option screen for the pork chop rice, with the first page of each grid that the host fills
/// itself: the sizes and the groups.
struct ItemOptions {
    explicit ItemOptions(Site& site)
        : site(site), host(nullptr, {.sizes = 4, .tasteGroups = 4, .tastes = 6, .setMealGroups = 4, .setMealItems = 4})
    {
        stockDemoOptions(site.db());
        host.props.pvxmenuno = "D1";
        host.props.pvxkno = 1;
        host.props.pvxgno = 4;
        host.state.lnTkbtn_default_color = 0xE0ECF8;
        host.state.lnTsmbtn_default_color = 0xFFF8E1;
        const RestaurantTables& t = localTables();
        const auto ofTheItem = [&](const auto& table) {
            return from(table)
                .where(table.vxmno == QString("D1") && table.kpkno == Decimal(1) && table.gpkno == Decimal(4))
                .orderBy({table.line_no});
        };
        ButtonGrid& sizes = host.grid(Grid::Size);
        for (int n = 1; const Row& row : site.db().rows(ofTheItem(t.vxmmgs))) {
            GridButton& button = sizes.button(n++);
            button.visible = true;
            button.caption = row[t.vxmmgs.sizename];
            button.ppkno = row[t.vxmmgs.pkno].toInt();
            button.pprice = row[t.vxmmgs.listprice];
            button.background = host.state.lnTsmbtn_default_color;
            refreshItem(site, button);
        }
        ButtonGrid& tastes = host.grid(Grid::TasteGroup);
        for (int n = 1; const Row& row : site.db().rows(ofTheItem(t.vxmmgt)))
            group(tastes.button(n++), row[t.vxmmgt.gtstno],
                  site.db().lookUp(t.vxtst.gtstname, t.vxtst.gtstno == row[t.vxmmgt.gtstno]));
        ButtonGrid& setMeals = host.grid(Grid::SetMealGroup);
        for (int n = 1; const Row& row : site.db().rows(ofTheItem(t.vxmmgp)))
            group(setMeals.button(n++), row[t.vxmmgp.gtstno], row[t.vxmmgp.pkname]);
    }

    void group(GridButton& button, const QString& code, const QString& name)
    {
        button.visible = true;
        button.caption = name;
        button.pvxgsno = code;
        button.background = host.state.lnTkbtn_default_color;
    }

    /// A touch on group button n, which then shows as touched.
    void touchGroupButton(Options family, int n)
    {
        touchGroup(site, host, family, n);
        touchCaption(host.grid(family == Options::Tastes ? Grid::TasteGroup : Grid::SetMealGroup).button(n));
    }

    Site& site;
    TestRestaurantHost host;
};

/// What an item-option screen shows: its grids, with their titles and columns, and its boxes.
struct OptionForm {
    QString title;
    std::vector<std::tuple<QString, Grid, int>> grids;
    std::vector<std::pair<QString, Box>> boxes;
};

const OptionForm sizesAndTastes{
    "排骨飯",
    {{"份量", Grid::Size, 4}, {"口味類別", Grid::TasteGroup, 4}, {"口味", Grid::TasteItem, 6}},
    {{"份量", Box::ChoiceName}, {"價格", Box::ChoicePrice}, {"口味", Box::TasteNames}, {"加價", Box::TastePrice}}};
const OptionForm setMeal{"排骨飯 套餐",
                         {{"套餐類別", Grid::SetMealGroup, 4}, {"套餐內容", Grid::SetMealItem, 4}},
                         {{"套餐", Box::ChoiceName}, {"加價", Box::ChoicePrice}}};

/// The screen of that form after `touches`, with the boxes that they filled and blanks for the others.
QWidget* optionScreen(Screen& screen, const OptionForm& form, const std::function<void(ItemOptions&)>& touches)
{
    ItemOptions options(screen.site());
    touches(options);
    TestRestaurantHost& host = options.host;
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(new QLabel(form.title));
    for (const auto& [title, grid, columns] : form.grids)
        layout->addWidget(gridPicture(title, host.grid(grid), columns));
    QStringList texts;
    for (const auto& [caption, box] : form.boxes)
        texts << caption + ": " + (host.boxes.contains(box) ? host.box(box).toString() : QString());
    layout->addWidget(new QLabel(texts.join("    ")));
    return body;
}

/// The middle size, mildly hot, with an egg.
QWidget* choiceButton(Screen& screen)
{
    return optionScreen(screen, sizesAndTastes, [](ItemOptions& options) {
        touchChoice(options.site, options.host, Grid::Size, 2);
        options.touchGroupButton(Options::Tastes, 1);
        touchChoice(options.site, options.host, Grid::TasteItem, 2);
        options.touchGroupButton(Options::Tastes, 2);
        touchChoice(options.site, options.host, Grid::TasteItem, 1);
    });
}

/// A touch on the group of heat shows its tastes.
QWidget* tasteGroupButton(Screen& screen)
{
    return optionScreen(screen, sizesAndTastes,
                        [](ItemOptions& options) { options.touchGroupButton(Options::Tastes, 1); });
}

/// Nine extras on pages of five: the second page, with one of it chosen.
QWidget* tastePaging(Screen& screen)
{
    return optionScreen(screen, sizesAndTastes, [](ItemOptions& options) {
        options.touchGroupButton(Options::Tastes, 2);
        pageNext(options.site, options.host, Options::Tastes, 3);
        touchChoice(options.site, options.host, Grid::TasteItem, 4);
    });
}

/// A touch on the desserts shows their first page, and the grass jelly is chosen.
QWidget* setMealGroupButton(Screen& screen)
{
    return optionScreen(screen, setMeal, [](ItemOptions& options) {
        options.touchGroupButton(Options::SetMeals, 2);
        touchChoice(options.site, options.host, Grid::SetMealItem, 2);
    });
}

/// Seven drinks on pages of three: the second page, with the coffee chosen.
QWidget* setMealPaging(Screen& screen)
{
    return optionScreen(screen, setMeal, [](ItemOptions& options) {
        options.touchGroupButton(Options::SetMeals, 1);
        pageNext(options.site, options.host, Options::SetMeals, 3);
        touchChoice(options.site, options.host, Grid::SetMealItem, 1);
    });
}

/// The taste screen's buttons over the local tastes, two of them chosen.
QWidget* tasteScreen(Screen& screen)
{
    Site& site = screen.site();
    stockDemoOptions(site.db());
    TestRestaurantHost host(nullptr);
    ButtonGrid& flavours = host.grid(Grid::Flavours);
    const auto& t = localTables().taste;
    for (int n = 1; const Row& row : site.db().rows(from(t).orderBy({t.tasteno}))) {
        GridButton& button = flavours.button(n++);
        button.visible = true;
        button.ptasteno = row[t.tasteno];
        button.pshowname = row[t.taname];
        button.pprice = row[t.taprice];
        button.background = 0xFFF8E1;
        refreshTaste(site, button, false);
    }
    for (const int n : {1, 4}) {
        touchScreenTaste(site, host, n);
        refreshTaste(site, flavours.button(n), false);
    }
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(gridPicture("口味", flavours, 4));
    layout->addWidget(
        new QLabel(QString("口味: %1    加價: %2").arg(host.props.prem, host.props.paddprice.toString(0))));
    return body;
}

} // namespace

void addOptionScreens(Registry& registry)
{
    addOrdering(registry, "gmenubtns", "份量與口味", choiceButton);
    addOrdering(registry, "gmenubtno", "口味類別", tasteGroupButton);
    addOrdering(registry, "pointbtns", "口味換頁", tastePaging);
    addOrdering(registry, "gmenubtnp", "套餐類別", setMealGroupButton);
    addOrdering(registry, "pointbtnp", "套餐換頁", setMealPaging);
    addOrdering(registry, "gflavbtn", "口味選擇", tasteScreen);
}

} // namespace kesta::restaurant
