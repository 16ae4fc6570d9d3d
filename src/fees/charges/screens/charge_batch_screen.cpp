/*
 * Lets a clerk list fee plans by criteria, edit and tick the lines, and turn the ticked ones into
 * charge slips. One shared list runs through it all: `load` fills it, the grid shows and edits it,
 * the tick buttons mark it and `save` hands it to `chargeTickedPlans`. Nothing is stored before
 * that call, which works in a single transaction, so after a failure no slip of the run remains
 * and the clerk can try again from the list.
 */
#include "fees/charges/rules/plan_batch.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/charges/screens/slip_fields.h"
#include "members/rules/fee_plans.h"
#include "platform/core/text.h"

#include <QStringBuilder>

namespace kesta {

namespace {

using WorkList = std::shared_ptr<Rows>;

// These columns serve only as fields of this dialog. Their widths also set the input mask and the
// zero filling, so the ROC year 115 is offered as "0115".
const TextColumn searchYear{"year", 4};
const TextColumn searchMonth{"month", 2};
const TextColumn searchDay{"day", 2};

/// A part of the search date, which offers today's whenever it gets the focus.
Field datePart(QString caption, const TextColumn& column, int ofToday)
{
    // Holds the column by reference, which works because the columns passed in are constants of
    // this file and outlive the dialog.
    const auto offerToday = [&column, ofToday](Screen& screen) {
        screen[column] = zeroFilled(ofToday, column.width());
    };
    return Field{std::move(caption), column}.mask(QString(column.width(), u'9')).entered(offerToday);
}

// clang-format off
Element criteria(const Site& site, const Hook& load)
{
    const Date today = site.today();
    return Form{
        RangeField{"會員代號 從", reference::member()}, List{"會員類別", ctm.ckindno, ckind.ckindno}, br,
        RangeField{"科目代號 從", reference::feeItem()},
        Horizontal{List{"收費方式", mebplani.plantype, feePlanTypes()}, Label{"(空白表全部)"}, Stretch{}}, br,
        Horizontal{
            datePart("搜詢日期", searchYear, site.dateStyle() == DateStyle::Roc ? today.rocYear() : today.year()), Label{"年"},
            datePart("", searchMonth, today.month()), Label{"月"},
            datePart("", searchDay, today.day()), Label{"日"}, Stretch{},
        },
        Horizontal{Field{"預計收款日", chargei.exdate}, Button{"帶入資料", load}.icon("playlist_add_check"), Stretch{}},
    };
}
// clang-format on

void load(Screen& screen, Rows& list)
{
    FeePlanCriteria criteria{
        .members = screen.range(ctm.ctmno),
        .items = screen.range(costi.itemno),
        .memberKind = screen[ctm.ckindno],
        .planType = screen[mebplani.plantype],
        .year = screen[searchYear].toInt(),
        .month = screen[searchMonth].toInt(),
        .day = screen[searchDay].toInt(),
    };
    // A complete search date replaces the due day typed in, and the field shows it. If year, month
    // or day is missing, the typed day stands; if that is blank too, each line falls due on its
    // plan's day.
    criteria.due = screen[chargei.exdate] = dayNamedBy(screen.site(), criteria).value_or(screen[chargei.exdate]);
    // Emptied before the load, so that a refusal does not leave lines of earlier criteria on show.
    list.clear();
    auto lines = loadFeePlans(screen.site(), criteria, screen.site().prompter().beginWork(screen.caption()));
    if (!screen.refuses(lines))
        list = std::move(*lines);
}

void tickAll(Rows& list, bool ticked)
{
    for (Row& line : list)
        line[chmk] = int(ticked);
}

Verdict makeSlips(Screen& screen, Rows& list)
{
    Prompter& prompter = screen.site().prompter();
    try {
        // Reporting progress may throw to cancel the run. Only `WriteError` is caught below, so a
        // cancel passes through to the caller, with nothing committed.
        const Progress progress = prompter.beginWork(screen.caption());
        const QString before = "資料處理中，請耐心等候(客戶代號", after = ")........";
        return chargeTickedPlans(screen.site(), list, [&](const QString& member, qint64 done, qint64 total) {
            prompter.status(before % member % after);
            progress(done, total);
        });
    } catch (const WriteError& error) {
        // Keeps just the lines of the failed run, then clears their ticks, so the clerk has to
        // choose again. The other way round, every line would be removed.
        list.removeIf(chmk != 1);
        tickAll(list, false);
        // The code in the message tells where the write failed: "01" for the table of slip
        // headers, "10" for any other.
        return Refusal{
            QString("S存檔不成功!請重存!(%1)\n%2").arg(error.table() == &charge ? "01" : "10", error.message())};
    }
}

void save(Screen& screen, Rows& list)
{
    const Verdict verdict = makeSlips(screen, list);
    // Cleared on success and on refusal alike, before any message is shown, so the last member's
    // code does not linger.
    screen.site().prompter().status({});
    // A refusal leaves the list in place to be corrected and saved again.
    if (screen.refuses(verdict))
        return;
    // Emptied so that the lines just charged cannot be saved a second time.
    list.clear();
    screen.refresh();
    // Yes keeps the dialog open for another batch, no closes it.
    if (!screen.ask("Y存檔完成,是否繼續"))
        screen.accept();
}

// Member and fee item are read-only because they come from the plan. A fixed member also keeps the
// list in member order, which spares `chargeTickedPlans` a sort.
Fields workColumns(const Site& site)
{
    return {
        Field{"會員代號", chargei.ctmno}.readOnly(),
        Field{"會員名稱", ctm.ctmname}.readOnly().width(12),
        Field{"預計收款日", chargei.exdate},
        Field{"科目代號", chargei.itemno}.readOnly(),
        Field{"科目名稱", costi.itemname}.readOnly().width(16),
        feeAmount(site, {"金額", chargei.amount}).width(11),
        Field{"摘          要", chargei.rem}.width(20),
        Tick{"選取", chmk},
        Code{"班別序號", chargei.groupno, reference::memberGroup()},
        Field{"備註 三", chargei.rem3}.width(12),
        Field{"備註 四", chargei.rem4}.width(12),
        Field{"備註 五", chargei.rem5}.width(12),
        Field{"備註  二", chargei.rem2}.width(12),
    };
}

// clang-format off
Dialog chargeBatch(const Opening& opening)
{
    // Each callback holds its own share of the pointer, so the list lives as long as they do. It
    // starts without rows but with its columns, which the grid and the tick buttons need before
    // the first load.
    const WorkList list = std::make_shared<Rows>(emptyPlanWorkList());
    return {
        .caption = "整批收費建立",
        .form = Vertical{
            criteria(opening.site, [list](Screen& screen) { load(screen, *list); }),
            Lines{list, workColumns(opening.site)}.height(13).fixedRows(),
            Horizontal{
                Button{"全選", [list](Screen&) { tickAll(*list, true); }}.icon("done_all"),
                Button{"全不選", [list](Screen&) { tickAll(*list, false); }}.icon("remove_done"),
                Stretch{},
                batchSaveButton([list](Screen& screen) { save(screen, *list); }), batchQuitButton(),
            },
        },
        .foot = Dialog::Foot::None,
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addChargeBatchScreen(Registry& registry)
{
    registry.add("chargeall", chargeBatch);
}

} // namespace kesta
