/*
 * Builds the text of a requisition barcode and takes a scanned one apart again, both by the site's
 * settings. GroupStanding gathers the check-in order and the oldest open requisition for a set of
 * members, and barcodeText joins the parts in a fixed order. Reading cuts each part at its own
 * configured start, so the starts have to agree with the lengths used in writing. The codes read
 * are looked up on file, while the check-in order is only compared with the file in checkCheckIn.
 */
#include "requisition/rules/requisition_barcode.h"

#include "framework/library/settings.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"
#include "schema/mq/requisitions.h"

namespace kesta {

namespace {

constexpr int codeWidth = 10;
constexpr int orderWidth = 5;
/// What the box that takes a scan has room for.
constexpr int readableWidth = 30;

// A part that is switched off takes no room at all, so the parts after it move left. A configured
// length of 12 for a code counts as 10, a negative one as 0.
QString written(const Settings& settings, const setting::BarcodePart& part, const QString& value, int width)
{
    return settings[part.present] ? padRight(value, std::clamp(settings[part.length], 0, width)) : QString();
}

// `start` counts from 1: start 7 with length 4 takes columns 7 to 10. Padding the scan first lets
// a part be cut from a text whose trailing blanks are missing, and the trim removes the blanks
// that `written` added.
QString partOf(const Settings& settings, const setting::BarcodePart& part, const QString& scanned, int width)
{
    const int start = settings[part.start];
    if (!settings[part.present] || start < 1)
        return {};
    const int length = std::clamp(settings[part.length], 0, width);
    return trimRight(midByWidth(padRight(scanned, readableWidth), start - 1, length));
}

} // namespace

GroupStanding::GroupStanding(const Reader& db, const std::vector<Value>& members)
{
    for (const Row& row : db.rows(from(ctmgpitem).where(oneOf(ctmgpitem.ctmno, members))))
        listings_.try_emplace({row[ctmgpitem.ctmno], row[ctmgpitem.groupno]}, row);
    // Rows come oldest first and try_emplace keeps the first entry of a key, so the order by date
    // is what makes this the oldest requisition.
    const Query open = from(gpreqi)
                           .select({gpreqi.ctmno, gpreqi.groupno, gpreqi.tradeno})
                           .where(oneOf(gpreqi.ctmno, members) && gpreqi.tradeqty > gpreqi.shipqty)
                           .orderBy({gpreqi.datadate});
    for (const Row& line : db.rows(open))
        oldestOpen_.try_emplace({line[gpreqi.ctmno], line[gpreqi.groupno]}, line[gpreqi.tradeno]);
}

Row GroupStanding::listing(const QString& member, const QString& group) const
{
    const auto found = listings_.find({member, group});
    return found == listings_.end() ? Row(ctmgpitem) : found->second;
}

RequisitionBarcode GroupStanding::barcode(const QString& member, const QString& group) const
{
    const auto open = oldestOpen_.find({member, group});
    return {.member = member,
            .requisition = open == oldestOpen_.end() ? QString() : open->second,
            .group = group,
            .checkInOrder = listing(member, group)[ctmgpitem.inorder].toInt()};
}

// With lengths 6, 4 and 3 and no requisition part, member M1, group G2 and order 7 give "M1    G2
// 7  "; the check-in slip ends at the 7.
QString barcodeText(const Settings& settings, const RequisitionBarcode& barcode, BarcodeOn paper)
{
    const QString order =
        written(settings, setting::barcodeCheckInOrder, QString::number(barcode.checkInOrder), orderWidth);
    return written(settings, setting::barcodeMember, barcode.member, codeWidth) +
           written(settings, setting::barcodeRequisition, barcode.requisition, codeWidth) +
           written(settings, setting::barcodeGroup, barcode.group, codeWidth) +
           (paper == BarcodeOn::CheckInSlip ? trimRight(order) : order);
}

RequisitionBarcode readRequisitionBarcode(const Reader& db, const Settings& settings, const QString& scanned)
{
    const auto codeOnFile = [&](const setting::BarcodePart& part, const TextColumn& key) {
        return db.lookUp(key, key == partOf(settings, part, scanned, codeWidth));
    };
    const QString order = partOf(settings, setting::barcodeCheckInOrder, scanned, orderWidth);
    return {.member = codeOnFile(setting::barcodeMember, ctm.ctmno),
            .requisition = codeOnFile(setting::barcodeRequisition, gpreq.tradeno),
            .group = codeOnFile(setting::barcodeGroup, ctmgroup.groupno),
            .checkInOrder = Decimal::parseLeading(order).toInt()};
}

Verdict checkCheckIn(const Reader& db, const Settings& settings, const RequisitionBarcode& barcode)
{
    if (!settings[setting::barcodeCheckInOrder.present])
        return {};
    // The query below runs only for a complete barcode. If the file has order 4, a barcode with 3
    // is refused and one with 4 passes.
    const bool isComplete = barcode.checkInOrder > 0 && !barcode.member.isEmpty() && !barcode.group.isEmpty();
    const Condition isLatest = ctmgpitem.ctmno == barcode.member && ctmgpitem.groupno == barcode.group &&
                               ctmgpitem.inorder == barcode.checkInOrder;
    if (!isComplete || !db.exists(from(ctmgpitem).where(isLatest)))
        return Refusal{"S 此條碼在分組報到中未找到資料,請檢查"};
    return {};
}

} // namespace kesta
