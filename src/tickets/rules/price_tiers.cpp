/*
 * Finds the unit price and the days of validity for a quantity of one ticket type. Both read the
 * type, spread its four tiers into an array where a tier with lower bound 0 repeats the one before
 * it, and pick the slot the quantity falls in. A quantity below the first tier gets the type's
 * plain price or days; an unknown type gives 0.
 */
#include "tickets/rules/price_tiers.h"

#include "schema/schema.h"

#include <array>

namespace kesta {

namespace {

/// The tier that the quantity falls in, 1 to 4, or 0 below the first; tiers not in use are passed by, so that the
/// quantity reaches the last one in use.
int tierOf(const Row& type, qint64 quantity)
{
    const auto low = [&](int tier) { return type[ticket.loqty(tier)].toInt64(); };
    if (quantity < low(1) || quantity == 0)
        return 0;
    for (int tier = 1; tier <= 3; ++tier) {
        if (low(tier) <= quantity && quantity < low(tier + 1))
            return tier;
    }
    // With bounds 10, 50, 0, 0 a quantity of 60 fits no range, since it is not below the 0 that
    // closes tiers 2 and 3. It ends in tier 4, which `carried` has filled with tier 2's value.
    return 4;
}

/// The four tiers' values, each tier not in use carrying the one before it.
std::array<Decimal, 5> carried(const Row& type, const std::function<Decimal(int tier)>& value)
{
    // Slot 0 stays unused, so that the index is the tier number.
    std::array<Decimal, 5> values{};
    for (int tier = 1; tier <= 4; ++tier)
        values[tier] = tier > 1 && type[ticket.loqty(tier)].isZero() ? values[tier - 1] : value(tier);
    return values;
}

bool anyTier(const Row& type)
{
    for (int tier = 1; tier <= 4; ++tier) {
        if (!type[ticket.loqty(tier)].isZero())
            return true;
    }
    return false;
}

} // namespace

bool paysMemberPrice(const Reader& db, const QString& member)
{
    if (member.trimmed().isEmpty())
        return false;
    const int mode = db.lookUp(ctm.chgmode, ctm.ctmno == member.trimmed()).toInt();
    return mode == MemberStatus::Joined || mode == MemberStatus::Rejoined;
}

Decimal tierPrice(const Reader& db, const QString& typeCode, const QString& member, qint64 quantity, EmptyTier empty)
{
    const auto type = db.find(ticket.ticketno, typeCode.trimmed());
    if (typeCode.trimmed().isEmpty() || !type)
        return {};
    const bool asMember = paysMemberPrice(db, member);
    if (!anyTier(*type))
        return (*type)[asMember ? ticket.vipprice : ticket.listprice];
    const std::array<Decimal, 5> prices =
        carried(*type, [&](int tier) { return (*type)[asMember ? ticket.mprice(tier) : ticket.loprice(tier)]; });
    const int tier = tierOf(*type, quantity);
    if (tier == 0)
        return (*type)[asMember ? ticket.vipprice : ticket.listprice];
    // Looks back one step and for tiers 2 and 3 alone: prices 100, 0, 80 give 100 in tier 2, while
    // a 0 in tier 4 stands.
    if (empty == EmptyTier::TakesTheOneBefore && (tier == 2 || tier == 3) && prices[tier].isZero())
        return prices[tier - 1];
    return prices[tier];
}

int tierValidityDays(const Reader& db, const QString& typeCode, qint64 quantity)
{
    const auto type = db.find(ticket.ticketno, typeCode.trimmed());
    if (typeCode.trimmed().isEmpty() || !type)
        return 0;
    if ((*type)[ticket.loqty1].isZero())
        return (*type)[ticket.atvday].toInt();
    const std::array<Decimal, 5> days = carried(*type, [&](int tier) { return (*type)[ticket.tierDays(tier)]; });
    const int tier = tierOf(*type, quantity);
    return tier == 0 ? (*type)[ticket.atvday].toInt() : days[tier].toInt();
}

} // namespace kesta
