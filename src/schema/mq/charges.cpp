/*
 * Sets up the tables of fee items, payment ways, charge slips and refund slips, with the views
 * through which they are edited, looked up and listed. A slip and its lines are joined by tradeno,
 * and a refund line points back to its charge slip by otradeno. The tables and free columns are
 * defined before the views because a view's initializer reads their columns, and objects in one
 * source file are initialized in the order of their definition. The list views differ mainly in
 * how they treat closed and fully paid lines, which are separate conditions.
 */
#include "schema/mq/charges.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

CostiTable::CostiTable() : Table("mq", "costi")
{
    index("itemn", {itemno});
}
const CostiTable costi;

PaywayTable::PaywayTable() : Table("mq", "payway")
{
    index("paywayn", {pwayno});
}
const PaywayTable payway;

ChargeTable::ChargeTable() : Table("mq", "charge")
{
    index("chargen", {tradeno});
    index("by_member", {ctmno});
    index("by_registration", {regidno});
    index("by_date", {datadate});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const ChargeTable charge;

ChargeiTable::ChargeiTable() : Table("mq", "chargei")
{
    index("chargein", {tradeno});
    index("chargeie", {exdate});
    index("ghargeii", {itemno});
    // These are the three columns by which payments and refunds name a line. They need not be
    // unique: a slip may hold the same item twice for one due date.
    index("chargeit", {tradeno, itemno, exdate});
    index("by_registration", {regidno});
    index("by_group", {groupno});
    index("by_member", {ctmno});
    since("06.00.0207", carried);
    since("06.00.0208", lineid);
}
const ChargeiTable chargei;

ChargebTable::ChargebTable() : Table("mq", "chargeb")
{
    index("chargebn", {tradeno});
    index("by_member", {ctmno});
}
const ChargebTable chargeb;

ChargebiTable::ChargebiTable() : Table("mq", "chargebi")
{
    index("chargebin", {tradeno, line_no});
    // otradeno may be blank, so refund lines that name no charge slip all share the blank key.
    index("by_charge", {otradeno});
    index("by_member", {ctmno});
}
const ChargebiTable chargebi;

// These two columns belong to no table; chargei2_tv adds them to its rows. They must stay above
// that view, which uses them as it is built.
const NumberColumn chmk{"chmk", 1};
const NumberColumn amount2{"amount2", 14, 4};

const View costi_v = editView("costi_v", costi.itemno);
const View costi_sv = seekView("costi_sv", costi.itemno);
const View payway_v = editView("payway_v", from(payway), {payway.pwayno});
const View payway_sv = seekView("payway_sv", payway.pwayno);
const View charge_v = editView("charge_v", charge.tradeno);
const View charge_uv = editView("charge_uv", charge.tradeno);
const View charge_sv = seekView("charge_sv", charge.tradeno,
                                from(charge).select({charge.tradeno, charge.datadate, charge.ctmno, charge.score}));
const View chargei_v = detailView("chargei_v", chargei.tradeno, charge.tradeno, {chargei.line_no}, {chargei.line_no});
const View chargei_uv = editView("chargei_uv", from(chargei).orderBy({chargei.tradeno, chargei.line_no}),
                                 {chargei.tradeno, chargei.line_no});
const View chargei_sv = seekView(
    "chargei_sv", chargei.tradeno,
    from(chargei)
        .select({chargei.tradeno, chargei.datadate, chargei.itemno, chargei.amount, chargei.exdate, chargei.payamo})
        .where(chargei.clsmark != 1)
        .orderBy({chargei.tradeno, chargei.itemno, chargei.exdate}));
// The slip supplies pwayno and pamount, while the unpaid test uses the line's own payamo. A line
// of 1000 with 400 paid is listed even if clsmark is 1; with 1000 paid it drops out.
const View chargei_lv = listView("chargei_lv",
                                 from(chargei)
                                     .lookUp({charge.pwayno, charge.pamount}, charge.tradeno == chargei.tradeno)
                                     .where(chargei.payamo < chargei.amount)
                                     .orderBy({chargei.exdate}),
                                 chargei.ctmno, ctm.ctmno);
// Here the same line of 1000 with 400 paid disappears once clsmark is 1. A line whose amount and
// payamo are both 0 is not listed either, since the comparison is strict.
const View chargei_cv =
    listView("chargei_cv",
             from(chargei).where(chargei.clsmark != 1 && chargei.payamo < chargei.amount).orderBy({chargei.exdate}),
             chargei.ctmno);
const View chargei_tv = emptyView("chargei_tv", from(chargei));
// Payment is not tested, so a fully paid line stays in the list until it is closed.
const View chargei2_tv = listView(
    "chargei2_tv",
    from(chargei).with({chmk, amount2}).where(chargei.clsmark != 1).orderBy({chargei.tradeno, chargei.line_no}),
    chargei.ctmno);
const View chargeb_v = editView("chargeb_v", chargeb.tradeno);
// The parameter is a lower bound on tradeno, not a value to equal: given "0005", the slips "0005"
// and "0007" match and "0004" does not.
const View chargeb_sv{
    .name = "chargeb_sv", .base = from(chargeb), .parameter = {chargeb.tradeno, View::Match::AtOrAfter}};
const View chargebi_v =
    detailView("chargebi_v", chargebi.tradeno, chargeb.tradeno, {chargebi.line_no}, {chargebi.line_no});
const View chargebi_lv = listView("chargebi_lv", from(chargebi), chargebi.ctmno);

} // namespace mq
} // namespace kesta
