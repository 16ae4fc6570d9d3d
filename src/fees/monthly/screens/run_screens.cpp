/*
 * Drives the charge run and the work run through one dialog, with everything that differs held in
 * a RunKind. A click goes to runOrReprint, which reads the criteria, asks whether to make a new
 * set, calls generate if so, and then builds the sheets from the run's numbers or the typed batch.
 * The numbers of each kind's last run sit in a list owned by its registered opener, so they
 * outlast the dialog and are shared by later openings.
 */
#include "fees/monthly/reports/monthly_prints.h"
#include "fees/monthly/screens/monthly_fields.h"
#include "schema/kd/members.h"
#include "schema/mq/monthly.h"

namespace kesta {

namespace {

const IntegerColumn runMonth{"month"};
const IntegerColumn runDay{"day"};
const IntegerColumn skipStopped{"stopfilter"};
const IntegerColumn sortChoice{"sortfield"};
const IntegerColumn oneForAddress{"oneaddress"};

/// What differs between the charge run and the work run.
struct RunKind {
    QString caption;
    QString question;
    QString noBatch;
    QString layout;
    QString layoutCaption;
    Reference items;
    QString itemsCaption, monthCaption, dayCaption, batchCaption;
    // A reference to a schema column, which must outlive every copy of the RunKind. It serves both
    // as the form's field and as the key for reading the batch back.
    const TextColumn& batch;
    std::function<Outcome<QStringList>(const Site&, const MonthlyCriteria&, const RunProgress&)> generate;
    /// The failure message's code, by the table that could not be written.
    std::function<QString(const Table*)> failureCode;
    // Takes the Screen as well as the criteria because each kind reads a choice of its own: the
    // sort order for charges, the address tick for work.
    std::function<Outcome<ReportJob>(Screen&, const MonthlyCriteria&, const SheetChoice&)> sheets;
};

// The item range is read under the kind's own key, so the form's range field must be built from
// the same `items` reference.
MonthlyCriteria criteriaOf(Screen& screen, const RunKind& kind)
{
    return {
        .members = screen.range(ctm.ctmno),
        .items = screen.range(*kind.items.key),
        .memberKind = screen[ctm.ckindno],
        .skipStopped = screen[skipStopped] == 1,
        .month = screen[runMonth].toInt(),
        .day = screen[runDay].toInt(),
        .batch = screen[kind.batch],
    };
}

/// A failed save leaves no run to print.
Outcome<QStringList> generate(Screen& screen, const RunKind& kind, const MonthlyCriteria& criteria,
                              QStringList& lastRun)
{
    Prompter& prompter = screen.site().prompter();
    // Runs on success, refusal and exception alike, so no member's code is left on the status
    // line.
    const auto clearStatus = qScopeGuard([&] { prompter.status({}); });
    const Progress progress = prompter.beginWork(kind.caption);
    try {
        // Called for each member before its slip or orders are made. Only a WriteError is turned
        // into a refusal below; anything else thrown, from here or from the run, passes on to the
        // caller.
        return kind.generate(screen.site(), criteria, [&](const QString& member, qint64 done, qint64 total) {
            prompter.status("資料處理中，請耐心等候(客戶代號" + member + ")........");
            progress(done, total);
        });
    } catch (const WriteError& failure) {
        // After this, answering no with a blank batch is refused instead of printing the run
        // before the failed one. A refusal returned by the run itself does not come through here
        // and leaves the list alone.
        lastRun.clear();
        return Refusal{
            QString("S存檔不成功!請重存!(%1)\n%2").arg(kind.failureCode(failure.table()), failure.message())};
    }
}

/// Each click asks whether to make a new set; the kind's last run is what prints, or else the batch typed.
Outcome<Printout> runOrReprint(Screen& screen, const RunKind& kind, QStringList& lastRun)
{
    // Read once, before the question, so the run and its sheets work from the same values.
    const MonthlyCriteria criteria = criteriaOf(screen, kind);
    SheetChoice choice;
    if (screen.ask(kind.question)) {
        auto numbers = generate(screen, kind, criteria, lastRun);
        if (numbers.refused())
            return numbers.refusal();
        // Replaces the earlier numbers rather than adding to them: a run of 3 after a run of 5
        // leaves 3 to print.
        lastRun = *numbers;
        choice.run = lastRun;
    } else {
        // Both the last run and the batch may be passed on, and then the run's numbers take
        // precedence. A batch of blanks counts as none.
        choice = {.run = lastRun, .byBatch = !criteria.batch.trimmed().isEmpty()};
        // With neither a last run nor a batch there is nothing to pick sheets by, as when the
        // first click after the program starts is answered no with the batch left blank.
        if (choice.run.isEmpty() && !choice.byBatch)
            return Refusal{kind.noBatch};
    }
    // A new run is already stored by now, so a refusal here does not undo it. Its numbers are in
    // lastRun, and answering no next time prints them without making a second set.
    auto job = kind.sheets(screen, criteria, choice);
    if (job.refused())
        return job.refusal();
    return Printout(std::move(*job));
}

// clang-format off
ReportDialog monthlyRun(const Opening& opening, const RunKind& kind, const std::shared_ptr<QStringList>& lastRun,
                        Element choices)
{
    // The working date gives the defaults: 5 March fills in month 3 and day 5.
    const Date today = opening.site.today();
    // The run handler copies `kind` because the openers pass a temporary; a reference would dangle
    // once the dialog is returned. `lastRun` is copied as a shared pointer, so the handler updates
    // the opener's list.
    return {
        .caption = kind.caption,
        .criteria = Form{
            RangeField{"會員代號 從", reference::member()}, br,
            RangeField{kind.itemsCaption, kind.items}, br,
            List{"會員類別", ctm.ckindno, ckind.ckindno}, Tick{"過濾暫停交易客戶", skipStopped}.initial(1), br,
            Field{kind.monthCaption, runMonth}.initial(today.month()).width(3),
            Field{kind.dayCaption, runDay}.initial(today.day()).width(3), br,
            Field{kind.batchCaption, kind.batch}.phrase(), br,
            std::move(choices),
        },
        .layouts = {{kind.layout, kind.layoutCaption}},
        .run = [kind, lastRun](Screen& screen, const OutputRequest&) { return runOrReprint(screen, kind, *lastRun); },
    };
}
// clang-format on

RunKind chargeRun()
{
    return {
        .caption = "整批收費單列印",
        .question = "Y 是否拋轉收費單",
        .noBatch = "S 請輸入收費批號！",
        .layout = "rpchargeall2",
        .layoutCaption = "收費單",
        .items = reference::feeItem(),
        .itemsCaption = "科目代號 從",
        .monthCaption = "收款月份",
        .dayCaption = "收款日期",
        .batchCaption = "收費批號",
        .batch = charge.batchno,
        .generate = chargeMonthly,
        // One digit each for headers and lines, 0 for the one that failed.
        .failureCode = [](const Table* failed) { return QString(failed == &charge ? "01" : "10"); },
        .sheets =
            [](Screen& screen, const MonthlyCriteria& criteria, const SheetChoice& choice) {
                // 2 is 地址, the second option in the list that addRunScreens supplies; reordering
                // those options would change what this tests.
                return chargeSheetJob(screen.site(), criteria, choice, screen[sortChoice] == 2);
            },
    };
}

RunKind workRun()
{
    return {
        .caption = "整批工作單列印",
        .question = "Y 是否拋轉工作單",
        .noBatch = "S 請輸入工作批號！",
        .layout = "rpworkall",
        .layoutCaption = "工作單",
        .items = workItem(),
        .itemsCaption = "工作項目 從",
        .monthCaption = "工作月份",
        .dayCaption = "工作日期",
        .batchCaption = "工作批號",
        .batch = work.batchno,
        .generate = orderMonthlyWork,
        .failureCode = [](const Table*) { return QString("0"); },
        .sheets =
            [](Screen& screen, const MonthlyCriteria& criteria, const SheetChoice& choice) {
                // The tick comes from the workall opener. When set, only the first order for each
                // address and work item gets a sheet.
                return workSheetJob(screen.site(), criteria, choice, screen[oneForAddress] == 1);
            },
    };
}

} // namespace

void addRunScreens(Registry& registry)
{
    // Each kind keeps the numbers of its last run for as long as the program runs.
    const auto lastCharges = std::make_shared<QStringList>();
    // The lambda owns the list while chargeRun() is built afresh at each opening. Closing and
    // reopening the screen therefore still allows a reprint of the last run.
    registry.add("chargeall2", [lastCharges](const Opening& opening) {
        return monthlyRun(opening, chargeRun(), lastCharges,
                          Options{"排序方式", sortChoice, {"會員代號", "地址"}}.initial(1));
    });
    // A separate list, so that work order numbers are never used to pick charge sheets, or the
    // reverse.
    const auto lastWork = std::make_shared<QStringList>();
    registry.add("workall", [lastWork](const Opening& opening) {
        return monthlyRun(opening, workRun(), lastWork, Tick{"同地址不列印", oneForAddress});
    });
}

} // namespace kesta
