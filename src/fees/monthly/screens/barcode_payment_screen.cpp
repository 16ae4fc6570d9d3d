/*
 * Lets an operator scan charge slips into a grid, spread one total over the lines and save the
 * payments as a batch. Each opening gets one shared Batch, which the buttons, the scan field and
 * the shown total all reach through closures. bringIn fills the grid, spread shares out the typed
 * total, and save passes the lines to payScannedSlips by way of pay. Saved numbers stay in the
 * Batch so that the receipts screen can be opened with them.
 */
#include "fees/monthly/rules/barcode_payment.h"
#include "fees/monthly/screens/monthly_fields.h"
#include "framework/screens/fee_controls.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

constexpr MenuCell receiptCell{3, 7};

const TextColumn scanned{"scanned", 10};
// Exists on the screen only: spread reads it and save sets it back to zero for the next batch.
const NumberColumn totalToSpread{"spreadamo", 14, 4};

// State of one open dialog. The grid element holds the same Rows as `lines`, so a new batch must
// assign into that object; replacing the pointer would leave the grid on the old rows.
struct Batch {
    std::shared_ptr<Rows> lines = std::make_shared<Rows>(emptyScanGrid());
    /// What the lines brought in owed when they were scanned.
    Decimal receivable;
    /// The slips of the last save, handed to the receipts in `Arguments::more`.
    QStringList saved;
};

using SharedBatch = std::shared_ptr<Batch>;

// A refused scan leaves the running total as it was, because the amount is added only after the
// check.
void bringIn(Screen& screen, Batch& batch, const QString& slipNumber)
{
    const auto owed = scanSlip(screen.site(), *batch.lines, slipNumber);
    if (screen.refuses(owed))
        return;
    // Slips owing 300 and 200 bring this to 500. It is a running sum of accepted scans and is not
    // worked out again from the grid.
    batch.receivable += *owed;
    screen.rewind(*batch.lines);
}

// Typing a total changes no line by itself; it reaches the grid through this action.
void spread(Screen& screen, Batch& batch)
{
    spreadOverGrid(*batch.lines, screen[totalToSpread]);
    screen.rewind(*batch.lines);
}

// Turns a WriteError into a Refusal, so that save has one kind of failure to handle. Other
// exceptions pass through.
Outcome<QStringList> pay(Screen& screen, const Batch& batch)
{
    // Clears the status line on every way out, including a refusal or an exception.
    const auto clearStatus = qScopeGuard([&] { screen.site().prompter().status({}); });
    try {
        return payScannedSlips(
            screen.site(), *batch.lines,
            {.taxKind = TaxKind::Code(screen[paycharge.taxmark].toInt()), .batch = screen[paycharge.batchno]});
    } catch (const WriteError& failure) {
        return Refusal{batchFailureMessage(failure)};
    }
}

void save(Screen& screen, Batch& batch)
{
    // Emptied before the attempt, so a refused save cannot leave an earlier batch's numbers for
    // the receipts button.
    batch.saved.clear();
    const auto numbers = pay(screen, batch);
    // On refusal the grid and totals stay as they are, and the operator can correct them and save
    // again.
    if (screen.refuses(numbers))
        return;
    batch.saved = *numbers;
    // Answering no ends the dialog. Answering yes keeps `saved`, so receipts for this batch can
    // still be opened while the next one is scanned.
    if (!screen.ask("Y存檔完成,是否繼續")) {
        batch.saved.clear();
        screen.accept();
        return;
    }
    *batch.lines = emptyScanGrid();
    // Must be reset along with the grid: after a batch of 500, a first slip of 200 would otherwise
    // show 700.
    batch.receivable = Decimal();
    screen[totalToSpread] = Decimal();
    screen.rewind(*batch.lines);
    screen.focus(scanned);
}

// Only 本次沖帳 can be edited; the other columns are read-only.
Fields gridColumns(const Site& site)
{
    return {
        Field{"收費單號", chargei.tradeno}.readOnly(),
        Field{"會員代號", chargei.ctmno}.readOnly(),
        Field{"會員名稱", ctm.ctmname}.readOnly().width(10),
        Field{"科目代號", chargei.itemno}.readOnly(),
        Field{"科目名稱", costi.itemname}.readOnly().width(12),
        Field{"預計收款日", chargei.exdate}.readOnly(),
        feeAmount(site, {"應收金額", chargei.amount}).readOnly(),
        feeAmount(site, {"目前未收", openBalance}).readOnly(),
        feeAmount(site, {"本次沖帳", paychai.tpay}),
    };
}

// clang-format off
Dialog barcodePayment(const Opening& opening)
{
    const SharedBatch batch = std::make_shared<Batch>();
    // Adapts a plain function on Screen and Batch to a button handler. The pointer is captured by
    // value, which keeps the Batch alive as long as the handler.
    const auto with = [batch](void (*action)(Screen&, Batch&)) {
        return [batch, action](Screen& screen) { action(screen, *batch); };
    };
    const auto receivable = [batch](Screen&) { return Value(batch->receivable); };
    // Reads the numbers at the click, not when the dialog is built, so it passes those of the
    // latest save.
    const auto receipts = [batch](Screen& screen) {
        screen.open("preceipt", {.cell = receiptCell, .more = batch->saved});
    };
    // The form carries its own save and quit buttons, hence no foot.
    return {
        .caption = "整批條碼繳費作業",
        .form = Vertical{
            Form{
                Scan{"收費單號", scanned, [batch](Screen& screen, const QString& number) { bringIn(screen, *batch, number); }},
                Field{"沖帳批號", paycharge.batchno}.phrase(),
                Options{"稅別", paycharge.taxmark, {"三聯", "二聯", "零稅"}}.initial(TaxKind::Apart),
            },
            Horizontal{
                Lines{batch->lines, gridColumns(opening.site)}.height(12).fixedRows(),
                Vertical{
                    Form{
                        feeAmount(opening.site, {"沖帳總額", totalToSpread}), br,
                        Shown{"應收總計", receivable}.amount().width(12),
                    },
                    Button{"自動沖帳\\<A", with(spread)}.icon("call_split"),
                    Stretch{},
                },
            },
            Horizontal{
                Button{"收據\\<P", receipts}.icon("print").mouseOnly(), Stretch{},
                batchSaveButton(with(save)), batchQuitButton(),
            },
        },
        .foot = Dialog::Foot::None,
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addBarcodePaymentScreen(Registry& registry)
{
    registry.add("payall2", barcodePayment);
}

} // namespace kesta
