#include "controls/tiles/promotion_window.h"

namespace kesta::tiles {

namespace {

QString clockText(const Decimal& hour, const Decimal& minute)
{
    return QString("%1:%2").arg(hour.toInt(), 2, 10, QChar(u'0')).arg(minute.toInt(), 2, 10, QChar(u'0'));
}

} // namespace

std::optional<Row> promotionAt(const Reader& db, const PromotionTable& table, const QString& goodsCode, Date day,
                               QTime time)
{
    // The dates are narrowed by the query; the times, held as hours and minutes, are compared here as "hh:mm".
    const QString now = time.toString("HH:mm");
    // An item has few promotions: they are read at once, without the transaction that a walk over rows takes.
    for (const Row& row : db.rows(from(table).where(table.goodno == goodsCode && table.begdate <= day &&
                                                    table.enddate >= day && table.enddate != Date()))) {
        if (clockText(row[table.beghour], row[table.begmin]) <= now &&
            now <= clockText(row[table.endhour], row[table.endmin]))
            return row;
    }
    return std::nullopt;
}

bool windowHolds(Date begin, Date end, const Decimal& beginHour, const Decimal& beginMinute, const Decimal& endHour,
                 const Decimal& endMinute, Date day, QTime time)
{
    const QString now = time.toString("HH:mm");
    return begin <= day && day <= end && end != Date() && clockText(beginHour, beginMinute) <= now &&
           now <= clockText(endHour, endMinute);
}

bool holdsOnWeekday(const Row& promotion, const PromotionTable& table, Date today)
{
    bool anyDay = false;
    for (int n = 1; n <= 7; ++n)
        anyDay = anyDay || promotion[table.day(n)] != 0;
    return !anyDay || promotion[table.day(today.dayOfWeek())] == 1;
}

TimedPromotion timedPromotion(const Row& promotion, const PromotionTable& table, Date today)
{
    bool anyFlag = promotion[table.day10] != 0;
    for (int n = 1; n <= 7; ++n)
        anyFlag = anyFlag || promotion[table.day(n)] != 0;
    if (!anyFlag || promotion[table.day(today.dayOfWeek())] == 1)
        return TimedPromotion::Applies;
    return promotion[table.day10] == 1 ? TimedPromotion::Refuses : TimedPromotion::None;
}

} // namespace kesta::tiles
