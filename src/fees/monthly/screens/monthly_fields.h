#pragma once

// What the screens of the monthly runs have in common.

#include "framework/screens/screens.h"

namespace kesta {

/// A work item's code, picked from the work items.
Reference workItem();

/// Twelve month ticks and thirty-one day ticks, as two small grids.
template <class Settings>
Element monthAndDayTicks(const Settings& settings)
{
    const auto ticks = [&](const char* unit, int count, int perRow, auto flag) {
        Elements cells;
        for (int n = 1; n <= count; ++n) {
            cells.push_back(Tick{QString("%1%2").arg(n).arg(unit), (settings.*flag)(n)});
            if (n % perRow == 0)
                cells.push_back(br);
        }
        return Form{std::move(cells)};
    };
    return Horizontal{
        Group{"設定月份", ticks("月", 12, 6, &Settings::mset)},
        Group{"設定日期", ticks("日", 31, 8, &Settings::dset)},
    };
}

// The screens of the module, by the files that hold them.
void addMonthSettingScreens(Registry& registry);
void addWorkScreens(Registry& registry);
void addRunScreens(Registry& registry);
void addBarcodePaymentScreen(Registry& registry);
void addRefundReport(Registry& registry);

} // namespace kesta
