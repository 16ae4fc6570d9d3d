#pragma once

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/restaurant_tables.h"
#include "restaurant_host/test_restaurant_host.h"
#include "support/site/site_test.h"

namespace kesta::restaurant {

/// A site with the restaurant tables and their twins, and an item-option screen ordering item 7 of kind 2 of
/// menu M1.
class RestaurantTest : public SiteTest {
protected:
    RestaurantTest()
    {
        prepareRestaurantTables(db);
        host.state.lcFont_Default_name = "細明體";
        host.state.lnFont_Default_size = 12;
        host.state.lnTkbtn_default_color = 111;
        host.state.lnTsmbtn_default_color = 222;
        host.props.pvxmenuno = "M1";
        host.props.pvxkno = 2;
        host.props.pvxgno = 7;
    }

    const RestaurantTables& tables() const { return host.props.psqlquery ? twinTables() : localTables(); }

    /// Items 1 to `count` of a group, named by the group and their number, in reverse order of their keys.
    void addItems(Options family, const QString& group, int count, std::vector<Assignment> more = {})
    {
        const RestaurantTables& t = tables();
        const OptionItemTable& table =
            family == Options::Tastes ? static_cast<const OptionItemTable&>(t.vxtstm) : t.vxtstgi;
        for (int k = 1; k <= count; ++k) {
            std::vector<Assignment> values = more;
            values.push_back({table.gtstno, group});
            values.push_back({table.pkno, 100 + k});
            values.push_back({table.caption(), group + QString::number(k)});
            values.push_back({table.addprice, k});
            values.push_back({table.line_no, k});
            addRow(table, values);
        }
    }
    void addGroup(const OfferedGroupTable& table, const QString& group, int line, int item = 7)
    {
        addRow(
            table,
            {{table.vxmno, "M1"}, {table.kpkno, 2}, {table.gpkno, item}, {table.gtstno, group}, {table.line_no, line}});
        addRow(tables().vxtst, {{tables().vxtst.gtstno, group}, {tables().vxtst.gtstname, "名" + group}});
    }

    ButtonGrid& grid(Grid which) { return host.grid(which); }
    /// The captions of the visible buttons.
    QStringList shown(Grid which)
    {
        QStringList captions;
        ButtonGrid& g = grid(which);
        for (int n = 1; n <= g.count(); ++n) {
            if (g.button(n).visible)
                captions << g.button(n).caption;
        }
        return captions;
    }
    /// Touches a group button standing for `group`.
    bool touch(Options family, const QString& group)
    {
        const Grid groups = family == Options::Tastes ? Grid::TasteGroup : Grid::SetMealGroup;
        grid(groups).button(1).pvxgsno = group;
        return touchGroup(site, host, family, 1);
    }

    TestRestaurantHost host{&db};
};

} // namespace kesta::restaurant
