/*
 * Records check-ins on the member's row in the group and builds the slip for them. `checkInMember`
 * tests and updates that row in one transaction, then calls `slipFor`; `latestCheckIn` only reads
 * the row and builds the slip again. Both depend on `inorder`, the check-in count, which is above
 * zero once someone has come.
 */
#include "requisition/rules/group_checkin.h"

#include "framework/library/site.h"
#include "platform/core/text.h"
#include "requisition/rules/requisition_barcode.h"
#include "schema/mq/groups.h"

namespace kesta {

namespace {

Verdict checkGiven(const QString& group, const QString& member)
{
    if (isBlank(group))
        return Refusal{"S 組別代號不可為空白"};
    if (isBlank(member))
        return Refusal{"S 會員代號不可為空白"};
    return {};
}

/// The member's first row in the group.
std::optional<Row> listing(const Reader& db, const QString& group, const QString& member)
{
    return db.first(from(ctmgpitem).where(ctmgpitem.groupno == group && ctmgpitem.ctmno == member));
}

// Reads the standing through the site's database, not through a running transaction, so
// `checkInMember` calls it only after its commit.
CheckInSlip slipFor(const Site& site, const QString& group, const QString& member, const QString& proxy)
{
    const GroupStanding standing(site.db(), {member});
    return {.member = member,
            .barcode = barcodeText(site.settings(), standing.barcode(member, group), BarcodeOn::CheckInSlip),
            .proxy = proxy};
}

} // namespace

Outcome<CheckInSlip> checkInMember(const Site& site, const CheckIn& checkIn)
{
    if (const Verdict given = checkGiven(checkIn.group, checkIn.member); given.refused())
        return given.refusal();
    const bool byProxy = !isBlank(checkIn.proxyCode) || !isBlank(checkIn.proxyName);
    {
        // Read inside the write transaction, so that two desks cannot both let one member in.
        Transaction tx(site.db());
        auto row = listing(tx, checkIn.group, checkIn.member);
        if (!row)
            return Refusal{"S 會員代號不在組別編組中,請檢查!"};
        const bool proxyStored = !(*row)[ctmgpitem.ctmno2].isEmpty() || !(*row)[ctmgpitem.ctmname2].isEmpty();
        if (proxyStored && byProxy)
            return Refusal{"S 已有委託人報到,故不可再行報到!"};
        // After a proxy the member may still come in person; any other second check-in is a repeat.
        const bool inPersonAfterProxy = !byProxy && proxyStored;
        // A proxy's visit raises the count to 1. The member coming later in person still passes,
        // which raises it to 2 and blanks the stored proxy, so a further visit is refused here. A
        // proxy who comes after the member is refused here too.
        if ((*row)[ctmgpitem.inorder] > 0 && !inPersonAfterProxy)
            return Refusal{"S已報到完成,不可重覆報到"};
        // One reading of the clock serves both fields, so date and time cannot fall on different
        // sides of midnight.
        const QDateTime now = site.clock().now();
        (*row)[ctmgpitem.intime] = now.time().toString("HH:mm:ss");
        (*row)[ctmgpitem.indate] = Date(now.date());
        (*row)[ctmgpitem.inorder] += 1;
        (*row)[ctmgpitem.ctmno2] = byProxy ? trimBlanks(checkIn.proxyCode) : QString();
        (*row)[ctmgpitem.ctmname2] = byProxy ? cutToWidth(trimBlanks(checkIn.proxyName), 50) : QString();
        tx.save(*row);
        tx.commit();
    }
    return slipFor(site, checkIn.group, checkIn.member, byProxy ? trimBlanks(checkIn.proxyCode) : QString());
}

Outcome<CheckInSlip> latestCheckIn(const Site& site, const QString& group, const QString& member)
{
    if (const Verdict given = checkGiven(group, member); given.refused())
        return given.refusal();
    // A member outside the group gets a blank row here, and so the same refusal as one who has not
    // checked in yet.
    const Row row = listing(site.db(), group, member).value_or(Row(ctmgpitem));
    if (row[ctmgpitem.inorder] <= 0)
        return Refusal{"S 未報到過,請先做報到的動作"};
    return slipFor(site, group, member, row[ctmgpitem.ctmno2]);
}

} // namespace kesta
