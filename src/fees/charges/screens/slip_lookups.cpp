/*
 * Supplies the lists from which users pick charge slips, refund slips and open charge lines. One
 * function builds the lookups for both kinds of slip from a small description of captions and
 * columns, and the refund version then adds a column. Charge lines have a set of their own,
 * limited to the member at hand. Registering ties each list to the names by which the screens open
 * it.
 */
#include "fees/charges/screens/charges_screens.h"
#include "fees/charges/screens/slip_fields.h"

namespace kesta {

namespace {

/// Charge slips and refund slips are found in the same ways.
struct SlipKind {
    // The number and date are whole fields, because their captions are reused along with their
    // columns.
    Field number;
    Field date;
    // These are references, so a SlipKind must be filled with columns that outlive it; a temporary
    // would leave them dangling.
    const TextColumn& member;
    const TextColumn& summary;
    const NumberColumn& total;
    Reference reference;
    QString listCaption;
    QString browseCaption;
};

// clang-format off
Lookups slipLookups(const Site& site, const SlipKind& kind)
{
    // The key is taken from the number field, so the two always agree. The field must therefore be
    // bound to a column, as the pointer is followed unchecked.
    const Column& key = *kind.number->column;
    const Field member{"會員代號", kind.member};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field phone{"電話", ctm.tel1};
    const Field summary = Field{"摘要", kind.summary}.width(30);
    // The table comes from the key column, which lets the same code read charge slips or refund
    // slips. Names and phones are looked up in ctm by the slip's member code, so they can be shown
    // and sorted on like the slip's own columns.
    return {
        .key = key,
        .rows = from(*key.table()).lookUp({ctm.ctmname, ctm.tel1}, ctm.ctmno == kind.member),
        .picker = {kind.listCaption, {kind.number, kind.date, member, name, Field{"摘　　要", kind.summary}.width(30)}},
        .chooser = {kind.listCaption, {kind.number, kind.date, member, name, summary}},
        .browse = {
            .caption = kind.browseCaption,
            .columns = {kind.number, kind.date, member, name, phone, summary, feeAmount(site, {"合計", kind.total})},
            .sorts = {kind.number, Field{"建檔日期", *kind.date->column}, member, name, phone, summary},
        },
        .search = {
            .caption = "收費資料查詢視窗",
            .criteria = {
                Code{kind.number->caption, key, kind.reference},
                Code{"會員代號", kind.member, reference::member()}.withName(),
                RangeField{"查詢建檔日期範圍 從:", *kind.date->column}.between("至:").toToday(),
            },
            .alone = Lookups::Search::Alone::Each,
        },
    };
}

// The captions and the columns have to describe the same table, since slipLookups reads its rows
// from the table of the number column alone.
Lookups chargeLookups(const Opening& opening)
{
    return slipLookups(opening.site, {
        .number = {"收費單號", charge.tradeno},
        .date = {"建檔日期", charge.datadate},
        .member = charge.ctmno,
        .summary = charge.score,
        .total = charge.tamount,
        .reference = reference::chargeSlip(),
        .listCaption = "收費資料瀏覽視窗",
        .browseCaption = "收費基本資料瀏覽",
    });
}

Lookups refundLookups(const Opening& opening)
{
    Lookups lookups = slipLookups(opening.site, {
        .number = {"退費單號", chargeb.tradeno},
        .date = {"退費日期", chargeb.datadate},
        .member = chargeb.ctmno,
        .summary = chargeb.score,
        .total = chargeb.tamount,
        .reference = reference::refundSlip(),
        .listCaption = "退費資料瀏覽視窗",
        .browseCaption = "退費單資料瀏覽",
    });
    // The total is added to the picker only, as its last column. The chooser stays without it, and
    // the browser already has one from slipLookups.
    lookups.picker.columns.push_back(feeAmount(opening.site, {"金額", chargeb.tamount}));
    return lookups;
}

/// The lines of `arguments.member` that are not closed. The chosen row holds the line's key: see `keyOfChargeLine`.
Lookups chargeLineLookups(const Opening& opening)
{
    // The amount due and the amount already settled stand side by side, so the user can tell how
    // much of a line is still open.
    return {
        .key = chargei.tradeno,
        .columns = {
            Field{"收費單號", chargei.tradeno},
            Field{"建檔日期", chargei.datadate},
            Field{"科目代號", chargei.itemno},
            Field{"科目名稱", costi.itemname}.width(20),
            feeAmount(opening.site, {"應收金額", chargei.amount}),
            Field{"預計繳款日", chargei.exdate},
            feeAmount(opening.site, {"已沖金額", chargei.payamo}),
        },
        .picker = {"收費明細資料瀏覽視窗"},
        .pickerRows = [](const Arguments& arguments) {
            // The rows are narrowed by the trimmed key and then by member, so another member's
            // lines stay out even if the key fits them. The item name is looked up because the
            // line itself supplies only the item code.
            return chargei_sv.query(arguments.key.trimmed())
                .where(chargei.ctmno == arguments.member)
                .lookUp({costi.itemname}, costi.itemno == chargei.itemno);
        },
    };
}
// clang-format on

} // namespace

void addSlipLookups(Registry& registry)
{
    // The names stand in the order picker, chooser, browser, search, so swapping two would open
    // the wrong kind of window. The record screens rely on them: "seekcharge" for the key field,
    // "lookcgebrs" for browsing and "chargesfmt" for searching.
    addLookups(registry, {"seekcharge", "lookcharge", "lookcgebrs", "chargesfmt"}, chargeLookups);
    addLookups(registry, {"seekchargeb", "lookchargeb", "lookcgebbrs", "chargebsfmt"}, refundLookups);
    // Only a picker is named, as chargeLineLookups describes no other window.
    addLookups(registry, {.picker = "seekchargei"}, chargeLineLookups);
}

} // namespace kesta
