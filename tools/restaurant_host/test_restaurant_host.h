#pragma once

// A host of the restaurant controls for tests and the gallery: an ordering screen with its menu, kind and goods
// grids, and an item-option screen with its size, taste and set-meal grids. It never ships.

#include "controls/restaurant/restaurant_host.h"

#include <map>

namespace kesta {
class Database;
}

namespace kesta::restaurant {

/// The restaurant tables in a site's data, the local ones and their SQL twins, made when missing.
void prepareRestaurantTables(Database& db);

/// How many buttons each grid of the host holds.
struct GridSizes {
    int menus = 6, kinds = 8, goods = 16, flavours = 35;
    int sizes = 8, tasteGroups = 6, tastes = 12, setMealGroups = 6, setMealItems = 8;
};

class TestRestaurantHost : public RestaurantHost {
public:
    /// Over `sql` as the SQL connection, if any.
    explicit TestRestaurantHost(const Reader* sql, const GridSizes& sizes = {});

    HostProperties props;
    ChoiceState state;
    int refreshes = 0, gridRefreshes = 0;
    std::map<Box, Value> boxes;
    Row header;
    Rows orderRows;
    std::optional<int> current;
    OrderGrid lines;
    /// What the quantity form answers; the forms opened, with their place and starting quantity.
    int quantityAnswer = 1;
    QStringList quantityForms;

    HostProperties& properties() override { return props; }
    ChoiceState& choices() override { return state; }
    ButtonGrid& grid(Grid which) override { return grids_.at(which); }
    void refresh() override { ++refreshes; }
    void refreshOrderingGrids() override { ++gridRefreshes; }
    void setBox(Box which, const Value& value) override { boxes[which] = value; }
    OrderGrid& orderGrid() override { return lines; }
    Value box(Box which) const override;
    Row& orderHeader() override { return header; }
    Rows& orderLines() override { return orderRows; }
    std::optional<int> currentLine() const override { return current; }
    void setCurrentLine(std::optional<int> index) override { current = index; }
    int askQuantity(const QString& form, int top, int left, int start) override;
    const Reader& sqlConnection() override;

private:
    const Reader* sql_;
    std::map<Grid, ButtonGrid> grids_;
};

} // namespace kesta::restaurant
