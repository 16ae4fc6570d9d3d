/*
 * Adds requisitions of two sorts in one transaction: one for each member listed in a group that
 * has goods, and one by hand for up to six members. Those of a group may go on to a check-in and
 * then to a picking slip, while those by hand stay open and get a planned date. An empty groupno
 * tells the two sorts apart. The barcode settings are changed here but saved by fillSample, after
 * the last step.
 */
#include "sample/data/sample.h"

#include "framework/library/numbering.h"
#include "requisition/rules/group_requisition.h"
#include "requisition/rules/open_lines.h"
#include "requisition/rules/picking.h"
#include "requisition/rules/requisitions.h"

namespace kesta {

namespace {

/// Each member of a group with goods asks for them; most have checked in, and some have picked them up.
void requestGroupGoods(Sample& sample, Transaction& tx, const Row& group)
{
    const QString code = group[ctmgroup.groupno];
    const Rows items = groupGoods(tx, code);
    if (items.empty())
        return;
    const Date asked = group[ctmgroup.datadate];
    // A copy that can be changed, because the check-in is written into the row and saved.
    for (Row listing : tx.rows(from(ctmgpitem).where(ctmgpitem.groupno == code))) {
        const QString member = listing[ctmgpitem.ctmno];
        const auto number = takeNumber(tx, sample.site, numbering::requisition());
        addGroupRequisition(tx, {.number = *number, .member = member, .group = code, .items = items}, asked);
        if (sample.chance(70)) {
            const Date day = asked.addDays(sample.between(0, 20));
            listing[ctmgpitem.indate] = day;
            listing[ctmgpitem.intime] = QString("%1:%2:00").arg(sample.between(8, 20)).arg(sample.between(10, 59));
            listing[ctmgpitem.inorder] = 1;
            if (sample.chance(15)) {
                listing[ctmgpitem.ctmno2] = "";
                listing[ctmgpitem.ctmname2] = sample.personName();
            }
            tx.save(listing);
            // Only a member who has checked in can get a slip, so about half of them do: 70% of
            // 70%.
            if (sample.chance(70)) {
                Document slip{Row(gmop), {Rows(gmopi)}};
                slip.header[gmop.tradeno] = *takeNumber(tx, sample.site, numbering::picking());
                slip.header[gmop.ctmno] = member;
                slip.header[gmop.datadate] = day;
                slip.header[gmop.psname] = listing[ctmgpitem.ctmname2];
                // A name in ctmname2 means that someone else picks the goods up; the same name
                // goes into psname above.
                slip.header[gmop.mptype] = listing[ctmgpitem.ctmname2].isEmpty() ? "本人領取" : "委託代領";
                // The open lines are read through tx, which holds the requisition just added but
                // not yet committed. The adding up comes after this loop, because it needs the
                // lines.
                for (const Row& open : listOpenLines(tx, {.member = member, .requisition = *number}))
                    slip[gmopi].add(pickingLineFor(open));
                tidyLines(slip, pickingDetails());
                addUpPicking(slip, sample.site.decimals().amount);
                savePickingSlip(tx, slip);
            }
        }
    }
}

void addRequisitions(Sample& sample)
{
    // The slips carry member, requisition and check-in order, and the desks read them back.
    Settings& settings = sample.site.settings();
    // Each part starts where the one before it ends: 1 to 6, 7 to 12, then 13 and 14. Making one
    // longer means moving the later ones along.
    for (const auto& [part, start, length] : {std::tuple{setting::barcodeMember, 1, 6},
                                              {setting::barcodeRequisition, 7, 6},
                                              {setting::barcodeCheckInOrder, 13, 2}}) {
        settings.set(part.present, true);
        settings.set(part.start, start);
        settings.set(part.length, length);
    }
    Transaction tx(sample.site.db());
    for (const Row& group : tx.rows(from(ctmgroup).orderBy({ctmgroup.groupno})))
        requestGroupGoods(sample, tx, group);
    // A few asked for by hand, not yet picked, with a planned date.
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).limit(6));
    // Goods for sale, which the master data hold; other steps add equipment and things to lend.
    const Rows goodsOnFile =
        tx.rows(from(goods).where(goods.omark == 0 && goods.equipment == 0).orderBy({goods.goodno}).limit(8));
    for (const Row& member : members) {
        // oneOf below needs at least one element.
        if (goodsOnFile.empty())
            break;
        Rows items(gpreqi);
        for (int count = sample.between(1, 3); count > 0; --count) {
            // Drawn anew for each line, so the same goods may stand on two lines of one
            // requisition.
            const Row item = sample.oneOf(goodsOnFile);
            Row& line = items.add();
            line[gpreqi.goodno] = item[goods.goodno];
            line[gpreqi.tradeqty] = sample.between(1, 3);
            line[gpreqi.saleprice] = item[goods.listprice];
            line[gpreqi.gprem] = sample.oneOf(QStringList{"", "尺寸 M", "週末領取"});
        }
        addGroupRequisition(tx,
                            {.number = *takeNumber(tx, sample.site, numbering::requisition()),
                             .member = member[ctm.ctmno],
                             .items = items,
                             .remark = "櫃檯登記"},
                            sample.site.today().addDays(-sample.between(1, 10)));
        // Only lines without a group get the date, so a member's group requisitions stay as they
        // are. It is drawn once for each member and shared by all of these lines.
        tx.update(gpreqi, {{gpreqi.pshipdate, sample.site.today().addDays(sample.between(-3, 7))}},
                  gpreqi.ctmno == member[ctm.ctmno] && isEmpty(gpreqi.groupno));
    }
    tx.commit();
}

} // namespace

const SampleStepRegistration
    registration({"requisitions", {"master data", "members", "member groups"}, addRequisitions});

} // namespace kesta
