/*
 * Maintains two code tables, fee items and payment ways, and offers a picker for each. Both lists
 * carry accounting columns that appear only while the screen's `pshows` property is true. The fee
 * item list uses its print action to export a CSV file. Saving payment ways can also update fee
 * items, in the same transaction, when a setting asks for it.
 */
#include "fees/charges/rules/fee_items.h"
#include "fees/charges/screens/charges_screens.h"
#include "framework/library/office.h"
#include "framework/screens/screens.h"
#include "platform/files/csv_writer.h"

namespace kesta {

namespace {

/// A column for the accounting program, which a site's program switches on with `ooKey.pshows = true`.
Field accounting(QString caption, const Column& column)
{
    // The property is read through a function because the field is built before there is a screen
    // to ask.
    return Field{std::move(caption), column}.visibleIf(
        [](Screen& screen) { return screen.property("pshows").toBool(); });
}

// Writes the lines held by the screen, not a fresh query, to a temporary CSV file and opens it.
// The file has to be written before its path is handed to excelopen.
void exportFeeItems(Screen& screen)
{
    const QString path = screen.site().folder().tempfile(".csv");
    writeCsv(path, screen.lines(costi));
    excelopen(screen.site(), path);
}

// clang-format off
CodeList feeItems()
{
    // The print action is given over to the export, so its caption is replaced to match. The
    // member name is found through the code in costi.ctmno, so the two columns belong together.
    return {
        .caption = "費用科目基本資料建立",
        .view = costi_v,
        .key = costi.itemno,
        .columns = {
            Field{"科目代號", costi.itemno},
            Field{"科目名稱 ", costi.itemname}.width(26),
            Code{"客戶會員代號", costi.ctmno, reference::member()},
            Shown{"客戶會員名稱", reference::member(), costi.ctmno}.width(16),
            Field{"發票科目名稱", costi.rname}.width(20),
            accounting("會計科目代號", costi.pvitemno),
            accounting("會計科目名稱", costi.pvitname).width(16),
            accounting("子目一", costi.pvino1),
            accounting("子目描述一", costi.pvidesc1).width(16),
            accounting("子目二", costi.pvino2),
            accounting("子目描述二", costi.pvidesc2).width(16),
            Field{"預設金額", costi.eamt}.amount().decimals(0),
        },
        .print = exportFeeItems,
        .printCaption = "匯出\\<P",
    };
}
// clang-format on

void keepFeeItems(Screen& screen, Transaction& tx, Rows& ways)
{
    // Where the setting is off, payment ways are saved without touching fee items. Where it is on,
    // the rule gets the transaction of the list itself, so both tables are written as one unit.
    if (screen.settings()[setting::paymentWayUpdatesFees])
        keepFeeItemsForPaymentWays(tx, ways);
}

// clang-format off
CodeList paymentWays()
{
    // The count in payway.devqty and the amount in payway.eamt are what the instalment dialog
    // proposes once this way is chosen. Changing them here affects later proposals, and the user
    // can still overwrite those in the dialog.
    return {
        .caption = "付款方式資料建立",
        .view = payway_v,
        .key = payway.pwayno,
        .columns = {
            Field{"付款代號", payway.pwayno},
            Field{"付款名稱", payway.pwname}.width(22),
            Field{"期數", payway.devqty}.width(5),
            Field{"金額", payway.eamt}.amount().decimals(0),
            Field{"備註", payway.remark}.width(22),
            Code{"科目代號", payway.itemno, reference::feeItem()}.anyCode(),
            Shown{"科目名稱", reference::feeItem(), payway.itemno}.width(16),
            Field{"發票科目名稱", payway.rname}.width(16),
            accounting("會計科目", payway.pvitemno),
            accounting("科目名稱", payway.pvitname).width(16),
            accounting("子目一", payway.pvino1),
            accounting("子目描述一", payway.pvidesc1).width(16),
            accounting("子目二", payway.pvino2),
            accounting("子目描述二", payway.pvidesc2).width(16),
        },
        .saving = keepFeeItems,
    };
}
// clang-format on

Lookups feeItemLookups()
{
    // The key column is what a pick returns, and the name is there to help the user recognise it.
    return {
        .key = costi.itemno,
        .columns = {Field{"科目代號", costi.itemno}, Field{"科目名稱", costi.itemname}.width(36)},
        .picker = {"費用科目資料選擇視窗"},
    };
}

// clang-format off
Lookups paymentWayLookups()
{
    return {
        .key = payway.pwayno,
        .columns = {
            Field{"付款代號", payway.pwayno},
            Field{"付款方式", payway.pwname}.width(28),
            Field{"期數", payway.devqty}.width(5),
            Field{"預設金額", payway.eamt}.amount().decimals(0),
            Field{"對應科目", payway.itemno},
        },
        .picker = {"付款方式資料瀏覽視窗"},
    };
}
// clang-format on

} // namespace

void addFeeItemScreens(Registry& registry)
{
    registry.add("costi", feeItems);
    registry.add("payway", paymentWays);
    // Only picker names are registered, in line with the two lookups, which describe a picker and
    // no chooser, browser or search.
    addLookups(registry, {.picker = "seekcosti"}, feeItemLookups);
    addLookups(registry, {.picker = "seekpayway"}, paymentWayLookups);
}

} // namespace kesta
