/*
 * Builds the dialog that settles many charge lines at once. The criteria load a batch of rows, the
 * ticks and select-all buttons mark lines and their way of payment, and saving checks the rows and
 * hands them to the batch rules. The closures of one opening share a `Run`, so the grid, the
 * totals and the buttons work on the same rows. Saving empties the rows but keeps the new slip
 * numbers for the receipt and invoice buttons.
 */
#include "fees/payments/rules/batch_settlement.h"
#include "fees/payments/screens/payment_fields.h"
#include "fees/payments/screens/payments_screens.h"

namespace kesta {

namespace {

const IntegerColumn sortChoice{"sortfield"};
const TextColumn paymentWay{"paymentway", 40};

// The grid is built with the `lines` pointer, so actions assign to the rows behind it and never
// swap the pointer itself.
struct Run {
    std::shared_ptr<Rows> lines = std::make_shared<Rows>(emptyBatch());
    /// The slips of the last save, handed to the receipts and the invoice run in `Arguments::more`.
    QStringList saved;
};

using SharedRun = std::shared_ptr<Run>;

// The hook holds the shared pointer by value, which keeps the run alive for as long as the hook
// exists.
Hook with(const SharedRun& run, void (*action)(Screen&, Run&))
{
    return [run, action](Screen& screen) { action(screen, *run); };
}

void load(Screen& screen, Run& run)
{
    *run.lines = loadBatch(screen.db(), {.members = screen.range(ctm.ctmno),
                                         .items = screen.range(costi.itemno),
                                         .dueDates = screen.range(chargei.exdate),
                                         .memberKind = screen[ctm.ckindno],
                                         .paymentWay = screen[paymentWay]});
    // Done before the test for an empty result, so that the grid also drops the rows of an earlier
    // load.
    screen.rewind(*run.lines);
    if (run.lines->empty()) {
        screen.msgbox("S 此期間無資料");
        return;
    }
    screen[paycharge.batchno] = proposeBatchNumber(screen.site());
    screen[sortChoice] = 1;
}

void sort(Screen& screen, Run& run)
{
    // In the order of the captions in `criteria`, whose choices count from 1: choice 5, the due
    // date, is index 4 here. Change both lists together.
    const Columns keys{chargei.ctmno,  ctm.ctmname, chargei.itemno, batch::toPay,
                       batch::dueDate, chargei.tno, ctm.creditno};
    const ColumnRef key = keys.at(screen[sortChoice].toInt() - 1);
    run.lines->sort({key});
    screen.rewind(*run.lines, key);
}

Outcome<QStringList> settle(Screen& screen, const Rows& lines)
{
    // Clears the status line on every way out, a thrown error included.
    const auto clearStatus = qScopeGuard([&] { screen.site().prompter().status({}); });
    try {
        return settleBatch(screen.site(), lines, screen[paycharge.taxmark], screen[paycharge.batchno]);
    } catch (const WriteError& failure) {
        // Turned into a refusal so that `save` handles a failed write like a refused batch; other
        // exceptions pass through.
        return Refusal{batchFailureMessage(failure)};
    }
}

void save(Screen& screen, Run& run)
{
    if (screen.refuses(checkBatch(screen.site(), *run.lines)))
        return;
    // Cleared before settling, so that a refused settlement leaves no slips of an earlier save to
    // print. A batch that the check above refuses still keeps them.
    run.saved.clear();
    const auto numbers = settle(screen, *run.lines);
    if (screen.refuses(numbers))
        return;
    // Reached only on success: after a refusal the rows stay as the clerk marked them.
    run.saved = *numbers;
    *run.lines = emptyBatch();
    screen.refresh();
    if (!screen.ask("Y存檔完成,是否繼續"))
        screen.accept();
}

Button selectAll(const SharedRun& run, QString caption, const NumberColumn* way)
{
    // A null `way` deselects each line, as unticking a single one does.
    const auto select = [run, way](Screen& screen) {
        for (Row& line : *run->lines)
            selectBatchLine(line, way);
        screen.rewind(*run->lines);
    };
    return Button{std::move(caption), select};
}

Button printButton(const SharedRun& run, QString caption, QString reportId, MenuCell cell)
{
    // Reads `saved` when the button is pressed, not when it is built, so it passes on the slips of
    // the latest save.
    const auto print = [=](Screen& screen) { screen.open(reportId, {.cell = cell, .more = run->saved}); };
    return Button{std::move(caption), print}.icon("print");
}

Field wayTick(QString caption, const NumberColumn& way)
{
    // The hook keeps a reference to `way`, so pass a column that outlives the dialog, such as
    // those of `batch`.
    return Tick{std::move(caption), way}.changed([&way](Row& line) { followBatchWay(line, way); });
}

Field total(const SharedRun& run, QString caption, Decimal BatchTotals::*which)
{
    const auto addUp = [run, which](Screen& screen) { return addUpBatch(screen.site(), *run->lines).*which; };
    return Shown{std::move(caption), addUp}.amount().width(12);
}

Fields columns()
{
    // Runs after the tick has changed: a line just selected is taken as cash until another way is
    // ticked, and one just deselected passes null.
    const auto select = [](Row& line) { selectBatchLine(line, line[batch::selected] == 1 ? &batch::inCash : nullptr); };
    return {
        Field{"會員代號", chargei.ctmno}.readOnly(),
        Field{"會員名稱", ctm.ctmname}.readOnly().width(10),
        Field{"預計收款日", batch::dueDate},
        Field{"科目代號", chargei.itemno}.readOnly(),
        Field{"科目名稱", costi.itemname}.readOnly().width(14),
        Field{"金額", batch::toPay}.amount().width(10),
        Field{"期別", chargei.tno}.readOnly(),
        Field{"摘          要", batch::remark}.width(10),
        Tick{"選取", batch::selected}.changed(select),
        wayTick("收現", batch::inCash),
        wayTick("刷卡", batch::byCard),
        wayTick("收票", batch::byCheque),
        Field{"付款方式", ctm.payment}.width(10),
        Field{"銀行帳號", ctm.bkaccno}.width(16),
        Field{"銀行名稱", ctm.bkname}.width(14),
        Field{"信用卡號", ctm.creditno},
    };
}

// clang-format off
Element criteria(const Site& site, const SharedRun& run)
{
    const QStringList sorts{"會員代號", "會員名稱", "科目代號", "金額", "預計收款日", "期別", "信用卡號"};
    return Form{
        RangeField{"會員代號 從", reference::member()}, List{"會員類別", ctm.ckindno, ckind.ckindno},
        Options{"稅 別", paycharge.taxmark, {"三聯", "二聯", "零稅"}}.initial(TaxKind::Apart), br,
        RangeField{"科目代號 從", reference::feeItem()}, Field{"付款方式", paymentWay}.phrase().width(16),
        Field{"沖帳批號", paycharge.batchno}.phrase(), br,
        RangeField{"預收款日 從", chargei.exdate}.from(site.today()).toToday(),
        Horizontal{Button{"帶入資料", with(run, load)}.icon("playlist_add_check"), Stretch{}},
        Options{"排序欄位", sortChoice, sorts}.dropDown().initial(1).changed(with(run, sort)),
    };
}

Dialog batchSettlement(const Opening& opening)
{
    // Made anew for each opening, so that two openings never share rows or saved slips.
    const SharedRun run = std::make_shared<Run>();
    return {
        .caption = "整批沖帳處理系統",
        .form = Vertical{
            criteria(opening.site, run),
            Lines{run->lines, columns()}.height(11).fixedRows(),
            Horizontal{
                selectAll(run, "收現全選", &batch::inCash), selectAll(run, "收票全選", &batch::byCheque),
                selectAll(run, "刷卡全選", &batch::byCard), selectAll(run, "全部不選", nullptr), Stretch{},
                total(run, "收款總計", &BatchTotals::selected), total(run, "未收總計", &BatchTotals::unselected),
            },
            Horizontal{
                printButton(run, "收據\\<P", "preceipt", receiptCell),
                printButton(run, "發票\\<R", "paytax", invoiceRunCell),
                Stretch{}, batchSaveButton(with(run, save)), batchQuitButton(),
            },
        },
        .foot = Dialog::Foot::None,
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addBatchSettlementScreen(Registry& registry)
{
    registry.add("payall", batchSettlement);
}

} // namespace kesta
