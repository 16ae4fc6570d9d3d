#pragma once

#include "controls/tiles/sale_touch.h"
#include "support/site/site_test.h"
#include "tile_host/test_tile_host.h"

#include <QTemporaryDir>

namespace kesta::tiles {

/// A site whose goods database carries the tiles' tables and their twins, and a host with an empty slip.
class TileTest : public SiteTest {
protected:
    TileTest() { prepareTileTables(db); }

    /// An item of the local tables or of the twins, at a list price, sold by code or barcode.
    void addGoods(const TileTables& t, const QString& code, Decimal price, std::vector<Assignment> more = {})
    {
        more.push_back({t.goods.goodno, code});
        more.push_back({t.goods.goodname, "品項" + code});
        more.push_back({t.goods.listprice, price});
        addRow(t.goods, more);
    }
    void addGoods(const QString& code, Decimal price, std::vector<Assignment> more = {})
    {
        addGoods(localTables(), code, price, std::move(more));
    }

    void touchTile(const QString& code, const TileProfile& profile = saleTile())
    {
        touch(site, host, {code, {}, {}, {}}, profile);
    }

    Decimal number(int i, const NumberColumn& column) const { return host.lines[i][column]; }
    QString text(int i, const TextColumn& column) const { return host.lines[i][column]; }

    QTemporaryDir folder;
    TestTileHost host{&db, folder.path(), Date(2026, 3, 16)};
};

} // namespace kesta::tiles
