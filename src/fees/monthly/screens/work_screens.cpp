/*
 * Describes the work item and work order screens as data and registers them by name in
 * `addWorkScreens`, together with their lookups and the print dialog. The parts find each other
 * through those names: the order screen searches through "worksfmt", browses through "lookworkbrs"
 * and prints through "pwork", so a name changed in one place must be changed in the other. The
 * functions here build descriptions, while the lambdas and the functions named in them run later,
 * on the open screen. Printing starts from the key handed over in the dialog's opening arguments.
 */
#include "fees/monthly/reports/monthly_prints.h"
#include "fees/monthly/rules/work_items.h"
#include "fees/monthly/screens/monthly_fields.h"
#include "framework/library/numbering.h"
#include "schema/kd/members.h"
#include "schema/mq/monthly.h"

namespace kesta {

namespace {

/// The work orders' cell, whose rights also govern their print window.
constexpr MenuCell workOrdersCell{9, 80};

// clang-format off
CodeList workItems()
{
    // The sequence column is read-only because `numberWorkItems` sets it on saving, within the
    // transaction that it is given.
    return {
        .caption = "工作項目資料建立系統",
        .view = worki_v,
        .key = worki.workno,
        // A blank new row is numbered too, and leaves a gap when it goes.
        .dropsEmptyRowsLast = true,
        .columns = {
            Field{"項目代號", worki.workno}.keepsCase(),
            Field{"項目名稱", worki.workname}.width(30),
            Field{"序", worki.pkno}.readOnly().width(5),
        },
        .saving = [](Screen&, Transaction& tx, Rows& items) { numberWorkItems(tx, items); },
    };
}

Lookups workItemLookups()
{
    return {
        .key = worki.workno,
        .columns = {Field{"工作項目", worki.workno}, Field{"工作名稱", worki.workname}.width(30)},
        .picker = {"工作項目瀏覽視窗"},
    };
}

// A blank number passes where the site numbers its orders automatically. Elsewhere it is refused,
// and a number of nothing but spaces counts as blank.
Verdict checkWorkOrder(Screen& screen)
{
    if (!isAutomatic(screen.site(), numbering::workOrder()) && screen[work.tradeno].trimmed().isEmpty())
        return Refusal{"S 工作單號無法為空白,故不可存檔"};
    return {};
}

// The number rule must be the one that `checkWorkOrder` asks about, or the check would judge blank
// numbers by another rule than the screen uses. Each `Shown` names the code column of this record
// through which its name is looked up.
RecordScreen workOrders()
{
    return {
        .caption = "工作單資料建立系統",
        .master = work.tradeno,
        .number = numbering::workOrder(),
        .search = {"worksfmt"},
        .browse = {"lookworkbrs", Finder::First},
        .print = printWith("pwork", workOrdersCell),
        .form = Form{
            Key{"工作單號", work.tradeno, "seekwork"},
            Field{"建檔日期", work.datadate}.initialFrom(workingDate), br,
            Code{"會員代號", work.ctmno, reference::member()},
            Shown{"客戶名稱", reference::member(), work.ctmno}.width(20), br,
            Code{"工作項目", work.workno, workItem()},
            Shown{"工作名稱", workItem(), work.workno}.width(20), br,
            Field{"預計工作日", work.tradedate}, Field{"工作批號", work.batchno}, br,
            Field{"備　　註", work.remark}.phrase("備註片語").lines(5),
        },
        .check = checkWorkOrder,
        .window = {.helpTopic = "CH04"},
    };
}

/// Shows what the order of the number typed is for, and the day that it is planned for.
void showOrder(Screen& screen)
{
    // Without a number the other criteria stay as they are, so that leaving the box blank does not
    // wipe a member or a day already entered.
    const QString number = screen[work.tradeno].trimmed();
    if (number.isEmpty())
        return;
    // A number that is not found clears the member, the item and both days, so that nothing of an
    // order shown earlier stays behind.
    const auto order = screen.db().find(work.tradeno, number);
    screen[work.ctmno] = order ? (*order)[work.ctmno] : QString();
    screen[work.workno] = order ? (*order)[work.workno] : QString();
    // Both ends get the same day: an order planned for 5 March makes the range run from 5 March to
    // 5 March.
    const auto [from, to] = screen.rangeEnds(work.tradedate);
    for (const Column* end : {from, to})
        screen.set(*end, order ? (*order)[work.tradedate] : Date());
}

// Picker, chooser, browser and search share one set of fields and one source of rows. The member
// and item names are not columns of `work`, so they can be listed only because `rows` looks them
// up.
Lookups workOrderLookups(const Opening& opening)
{
    const Field number{"工作單號", work.tradeno};
    const Field member{"會員代號", work.ctmno};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field item{"工作項目", work.workno};
    const Field itemName = Field{"工作名稱", worki.workname}.width(16);
    const Field planned{"預計工作日", work.tradedate};
    const Field made{"建檔日期", work.datadate};
    // Read once per opening, so both ends of the planned day's range start out on the same day.
    const Date today = opening.site.today();
    // The chooser puts the day of entry before the planned day, the other lists the reverse; the
    // two orders are separate lists and have to be changed separately.
    return {
        .key = work.tradeno,
        .columns = {number, member, name, item, itemName, planned, made},
        .rows = from(work)
                    .lookUp({ctm.ctmname}, ctm.ctmno == work.ctmno)
                    .lookUp({worki.workname}, worki.workno == work.workno),
        .picker = {"工作單選擇視窗"},
        .chooser = {"工作單資料瀏覽視窗", {number, member, name, item, itemName, made, planned}},
        .browse = {
            .caption = "工作單基本資料瀏覽",
            .columns = {number, member, name, item, itemName, planned, made, Field{"備        註", work.remark}.width(30)},
            .sorts = {number, member, name, item, itemName, planned, made},
        },
        .search = {
            .caption = "工作單資料查詢",
            .criteria = {
                Code{"工作單號", work.tradeno, {work.tradeno, "seekwork"}}.left(showOrder),
                Code{"會員代號", work.ctmno, reference::member()}.withName().keepsCase().matching(Match::BeginsWith),
                Code{"工作項目", work.workno, workItem()}.withName().keepsCase().matching(Match::BeginsWith),
                RangeField{"查詢工作日範圍 從:", work.tradedate}.between("至:").from(today).to(today),
            },
            .takesSingleHit = true,
        },
    };
}

// The number comes from the opening arguments and cannot be edited, so the dialog prints the order
// it was opened for.
ReportDialog workOrderPrint(const Opening& opening)
{
    return {
        .caption = "工作單資料列印",
        .criteria = Form{Field{"工作單號", work.tradeno}.initial(opening.arguments.key).readOnly()},
        .layouts = {{"rpwork", "工作單"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The job may be taken out only after the refusal has been ruled out; a refusal is
            // passed on to the dialog unchanged.
            auto job = workOrderJob(screen.db(), screen[work.tradeno]);
            if (job.refused())
                return job.refusal();
            return Printout(std::move(*job));
        },
    };
}
// clang-format on

} // namespace

void addWorkScreens(Registry& registry)
{
    registry.add("worki", workItems);
    addLookups(registry, {.picker = "seekworki"}, workItemLookups);
    registry.add("work", workOrders);
    // The names go by position, in the order picker, chooser, browser, search, so swapping two
    // would open the wrong window under a name.
    addLookups(registry, {"seekwork", "lookwork", "lookworkbrs", "worksfmt"}, workOrderLookups);
    registry.add("pwork", workOrderPrint);
}

} // namespace kesta
