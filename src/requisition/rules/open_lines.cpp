/*
 * Lists requisition lines with something still to hand out, and turns the ticked ones into a
 * picking slip. `listOpenLines` reshapes each line so that it points back to its requisition and
 * remembers the quantity open at that moment. `pickAtDesk` later compares that quantity with the
 * database, inside its transaction, before it writes anything from the listing.
 */
#include "requisition/rules/open_lines.h"

#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "requisition/rules/picking.h"
#include "requisition/rules/requisitions.h"
#include "schema/kd/goods.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"
#include "schema/mq/requisitions.h"

namespace kesta {

const IntegerColumn chosen{"chktype"};

namespace {

Query withNames(const Query& lines)
{
    return lines.lookUp({ctm.ckindno}, ctm.ctmno == gpreqi.ctmno)
        .lookUp({goods.goodname, goods.unit}, goods.goodno == gpreqi.goodno)
        .lookUp({ctmgroup.groupname}, ctmgroup.groupno == gpreqi.groupno);
}

/// The lines with their names, each desk's scan a condition on them: made once, as their shape is.
const Query& namedLines()
{
    static const Query lines = withNames(from(gpreqi));
    return lines;
}

// Adds the tick column in front and the two link columns at the end, as the query itself yields
// none of them.
Rows listingOf(const Query& query)
{
    Columns columns = query.shape()->columns();
    columns.insert(columns.begin(), chosen);
    columns.insert(columns.end(), {gmopi.ptradeno, gmopi.ppkno});
    return Rows(columns);
}

} // namespace

// The static only keeps the shape, which is worked out once. Each call returns new rows, so a
// caller can fill them without changing what the next one gets.
Rows noOpenLines()
{
    static const Rows none = listingOf(namedLines());
    return Rows(none.shape());
}

Rows listOpenLines(const Reader& db, const OpenLineFilter& filter)
{
    // Each blank filter adds an empty condition, so with all of them blank every open line is
    // listed.
    const Query query = namedLines()
                            .where(equalsIfGiven(gpreqi.ctmno, filter.member))
                            .where(gpreqi.tradeqty > gpreqi.shipqty)
                            .where(filter.dates ? within(gpreqi.datadate, *filter.dates) : Condition())
                            .where(equalsIfGiven(gpreqi.tradeno, filter.requisition))
                            .where(equalsIfGiven(gpreqi.groupno, filter.group))
                            .where(equalsIfGiven(gpreqi.goodno, filter.goods))
                            .where(equalsIfGiven(ctm.ckindno, filter.memberKind))
                            .orderBy({gpreqi.tradeno, gpreqi.pkno});
    Rows listed = noOpenLines();
    for (const Row& line : db.rows(query)) {
        Row& row = listed.add(line);
        row.set(chosen, 1);
        // The link is read from `line`, the fetched row, so clearing `pkno` in `row` does not lose
        // it.
        row[gmopi.ptradeno] = line[gpreqi.tradeno];
        row[gmopi.ppkno] = line[gpreqi.pkno];
        row[gpreqi.pkno] = 0;
        // The two start out equal but serve different ends: `tradeqty` is what `pickingLineFor`
        // hands out, while `shipqty` is the open quantity that `pickAtDesk` checks against.
        row[gpreqi.tradeqty] = row[gpreqi.shipqty] = openQuantity(line);
    }
    return listed;
}

// Leaves slip number, date and line numbers unset, as they belong to the slip and the caller fills
// them in.
Row pickingLineFor(const Row& listed)
{
    Row line(gmopi);
    line[gmopi.ptradeno] = listed[gmopi.ptradeno];
    line[gmopi.ppkno] = listed[gmopi.ppkno];
    line[gmopi.goodno] = listed[gpreqi.goodno];
    line[gmopi.groupno] = listed[gpreqi.groupno];
    line[gmopi.saleprice] = listed[gpreqi.saleprice];
    line[gmopi.ctmno] = listed[gpreqi.ctmno];
    line[gmopi.tradeqty] = listed[gpreqi.tradeqty];
    return line;
}

Outcome<QString> pickAtDesk(const Site& site, const QString& member, const Rows& listed)
{
    const Rows ticked = listed.filtered(chosen == 1);
    if (ticked.empty())
        return Refusal{"S 無任何可領取明細"};
    Transaction tx(site.db());
    const auto number = takeNumber(tx, site, numbering::picking());
    if (number.refused())
        return number;
    Document slip{Row(gmop), {Rows(gmopi)}};
    slip.header[gmop.tradeno] = *number;
    slip.header[gmop.ctmno] = member;
    slip.header[gmop.datadate] = site.today();
    for (const Row& row : ticked) {
        Row line = pickingLineFor(row);
        // Looks the requisition line up again through the link set by `pickingLineFor`. If it was
        // listed with 6 open and only 4 are open now, the quantities differ and the whole slip is
        // refused.
        const auto requested = tx.first(from(gpreqi).where(drawnOn(line)));
        // Another desk may have handed the line out since it was listed.
        if (requested && openQuantity(*requested) != row[gpreqi.shipqty])
            return Refusal{"S 領取明細已被其他櫃檯異動,請重新查詢"};
        line[gmopi.tradeno] = *number;
        line[gmopi.ctmno] = member;
        line[gmopi.datadate] = site.today();
        line[gmopi.line_no] = line[gmopi.pkno] = slip.header[gmop.imaxno] += 1;
        slip[gmopi].add(line);
    }
    // Reached only when every ticked line has passed its check. These steps share one transaction
    // with the slip number, so a refusal in the loop above leaves without a commit.
    addUpPicking(slip, site.decimals().amount);
    addPicked(tx, slip[gmopi]);
    write(tx, slip);
    tx.commit();
    return number;
}

} // namespace kesta
