#pragma once

// A host of the dining-table tiles for tests and the gallery: a table map that draws the tiles of an area from their
// rows, and answers its login, order and split forms by script. It never ships.

#include "controls/restaurant/dining_tables.h"
#include "controls/restaurant/table_tiles.h"

#include <deque>
#include <functional>
#include <map>

namespace kesta::restaurant {

/// The dining tables in a site's data, the local ones and their twins, and the second tile's area rows with the
/// columns of tables 1 to `areaTables`; made when missing.
void prepareDiningTables(Database& db, int areaTables = 8);

class TestTableHost : public TableMapHost {
public:
    /// Over `sql` as the SQL connection, if any; the second screen's files in `folder`.
    TestTableHost(Database* sql, QString folder);

    TableMapProperties props;
    std::map<int, TableTile> tiles;
    bool timerOn = true;
    QString lockText;
    std::array<Value, 10> boxes;
    Rows layout;
    /// The login forms opened, and what they hand back in turn; nothing once they run out.
    QStringList loginForms;
    std::deque<std::optional<Result>> logins;
    /// Opens the login where a screen hosts the map.
    std::function<std::optional<Result>(const QString& id)> openScreen;
    /// The order forms opened; what happens while one is open.
    std::vector<OrderOpening> orders;
    std::function<void(const OrderOpening&)> whileOrdering;
    /// The split form: the tables it lays out, with their place; none abandons the split.
    std::optional<Rows> splitLayout;
    std::vector<SplitOpening> splits;

    /// Draws a tile for each row of the area, as the host's map does.
    void drawArea(const Site& site, const QString& area);
    /// The same for the second tile, tables 1 to `count` of the area's row.
    void drawAreaRow(const Site& site, const QString& area, int count);

    TableMapProperties& properties() override { return props; }
    TableTile* tile(int key) override;
    TableTile& addTile(int key) override;
    void removeTile(int key) override { tiles.erase(key); }
    void setTimer(bool on) override { timerOn = on; }
    QString& lockBox() override { return lockText; }
    std::array<Value, 10>& layoutBoxes() override { return boxes; }
    Rows& layoutRows() override { return layout; }
    std::optional<Result> open(const QString& id) override;
    void takeOrder(const OrderOpening& opening) override;
    bool splitTable(const SplitOpening& opening, Rows& work) override;
    Database& sqlDatabase() override;
    QString workingFolder() const override { return folder_; }

private:
    Database* sql_;
    QString folder_;
};

/// A split layout row: a table and its place.
Row splitPart(const QString& tableno, int left, int top, int seats = 4);

} // namespace kesta::restaurant
