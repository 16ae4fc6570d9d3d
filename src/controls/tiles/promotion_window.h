#pragma once

// Whether a promotion holds at a moment: its window of dates and times, and its days of the week. The sale tiles
// use it for their time-limited and quantity promotions, and the restaurant's menu items will too.

#include "controls/tiles/tile_tables.h"
#include "platform/db/database.h"

#include <QDateTime>

namespace kesta::tiles {

/// The first promotion of the item whose window holds the day and the time to the minute, in the order of the
/// table. An empty begin date sets no start; an empty end date matches no day.
std::optional<Row> promotionAt(const Reader& db, const PromotionTable& table, const QString& goodsCode, Date day,
                               QTime time);

/// Whether a window of dates, and of times of day compared as "hh:mm", holds at the moment. An empty begin date sets
/// no start and an empty end date matches no day; a window of times that runs past midnight never holds.
bool windowHolds(Date begin, Date end, const Decimal& beginHour, const Decimal& beginMinute, const Decimal& endHour,
                 const Decimal& endMinute, Date day, QTime time);

/// Whether a promotion holds on the weekday of `today`: with every day flag 0 it holds on all days.
bool holdsOnWeekday(const Row& promotion, const PromotionTable& table, Date today);

enum class TimedPromotion {
    None,    ///< nothing to do
    Applies, ///< its price rule applies
    Refuses, ///< the item is not sold on this day of the window
};

/// What a time-limited promotion does today.
TimedPromotion timedPromotion(const Row& promotion, const PromotionTable& table, Date today);

} // namespace kesta::tiles
