#pragma once

// The promotions of a menu item, tried when its touch has written the item's line: the time-limited sale, the
// time-limited promotion, the quantity promotion with its gift, the promotion on the order's amount and the
// combination promotion with its paired items. Each is switched on by its own setting and keyed by the menu and the
// item, whatever the kind.

#include "controls/restaurant/menu_item_host.h"
#include "controls/restaurant/restaurant_source.h"
#include "controls/tiles/customer_displays.h"

namespace kesta::restaurant {

/// `promotion1` to `promotion5`: an item's promotions in a window of dates and times. The five tables keep the same
/// columns; each kind reads its own.
struct MenuPromotionTable : Table {
    MenuPromotionTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(gpkno, 5);
    KESTA_DATE(begdate, enddate);
    KESTA_NUMBERS(2, 0, beghour, begmin, endhour, endmin);
    KESTA_NUMBER(promprice, 14, 4); // 0 for none
    KESTA_NUMBER(promdis, 10, 4);   // rate in percent, 0 for none
    KESTA_TEXT(gsize, 40);          // the size names that the row prices
    // Monday to Sunday; `day8`: not on holidays; `day9`: on holidays too; `day10`: not sold on the other days.
    KESTA_NUMBERS(1, 0, day1, day2, day3, day4, day5, day6, day7, day8, day9, day10);
    KESTA_TEXT(vxmno2, 10); // the add-on or paired item
    KESTA_NUMBER(gpkno2, 5);
    KESTA_NUMBERS(13, 3, tradeqty, tradeqty2); // what must be ordered; what may be added
    KESTA_NUMBER(dstype, 1);                   // 2: on the item, rather than on the whole order
    KESTA_NUMBER(setamo, 14, 4);               // the amount that the order must reach
    KESTA_TEXT(promno, 10);                    // the combination that the row belongs to
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_NUMBER(bommark, 1);

    KESTA_BY_NUMBER(day, 10);
};

/// `holitem`: the holidays.
struct HolidayTable : Table {
    HolidayTable(const char* container, const char* name);
    KESTA_DATE(holdate);
};

struct PromotionTables {
    const MenuPromotionTable& sale;     ///< `promotion3`: the time-limited sale
    const MenuPromotionTable& timed;    ///< `promotion1`: the time-limited promotion
    const MenuPromotionTable& quantity; ///< `promotion2`
    const MenuPromotionTable& amount;   ///< `promotion4`
    const MenuPromotionTable& pairing;  ///< `promotion5`
    const HolidayTable& holidays;

    std::vector<const Table*> all() const;
};
const PromotionTables& localPromotionTables();
/// `vx_promotion1` ... and `jw_holitem`.
const PromotionTables& twinPromotionTables();

enum class PromotionOutcome { Sold, RefusedSale, RefusedPromotion };

/// The touch whose item the promotions look at.
struct PromotionTouch {
    QString menu;
    int item = 0;
    QString name;
    int batch = 0;    ///< the touch's batch key
    int lastLine = 0; ///< the last line number given; the stage raises it for each line it adds
    int lineKey = 0;  ///< `pkno` of the item's line
    bool secondScreenList = false;
};

/// Tries the promotions that the settings switch on, on the item's line and the order. A refusal ends the stage.
PromotionOutcome runPromotions(const Site& site, RestaurantHost& host, MenuItemHost& outside, const Source& source,
                               PromotionTouch& touch);

/// The second-screen row of an order line.
tiles::secondScreen::ListRow listRowOf(const Row& line);

} // namespace kesta::restaurant
