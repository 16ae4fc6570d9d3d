// The prints of one requisition or picking slip, and the four period lists.

#include "framework/screens/screens.h"
#include "requisition/reports/requisition_reports.h"
#include "requisition/screens/requisition_screens.h"
#include "requisition/screens/slip_parts.h"

namespace kesta {

namespace {

// These four columns belong to the dialogs, not to a table. A criteria field is built on one of
// them, and the run function reads the answer back from the screen through the same column.
const TextColumn slipNumber{"tradeno", 10};
const IntegerColumn pickedState{"pickstate"};
const IntegerColumn pickingOrder{"pickorder"};
const TextColumn groupCode{"groupno", 10};

// Builds the dialog both slip prints share. Its one field starts with the key the dialog was
// opened with, less surrounding blanks. The function pointer is copied into the run lambda,
// because the lambda is called after this function has returned.
ReportDialog slipPrint(const Opening& opening, QString caption, Reference number, QString layout,
                       ReportJob (*slip)(const Reader&, const QString&))
{
    return {
        .caption = std::move(caption),
        .criteria = Form{Code{"領用單號", slipNumber, std::move(number)}.initial(opening.arguments.key.trimmed())},
        .layouts = {{std::move(layout)}},
        .run = [slip](Screen& screen,
                      const OutputRequest&) { return unlessEmpty(slip(screen.db(), screen[slipNumber]), "W沒有資料"); },
    };
}

ReportDialog requisitionPrint(const Opening& opening)
{
    return slipPrint(opening, "領用單資料列印", requisitionNumber(), "rpgpreqfmt", requisitionSlip);
}

ReportDialog pickingPrint(const Opening& opening)
{
    return slipPrint(opening, "領用單資料列印", pickingNumber(), "rpgmopfmt", pickingSlip);
}

// The period lists

// clang-format off
/// Goods, members, the report's dates, member kind, and what the report asks besides.
Element lineCriteria(RangeField dates, Elements own)
{
    // The order here is the order on the form, and br ends a row. What a report adds in own
    // follows these four rows.
    Elements rows{
        RangeField{"品項代號 從", reference::goods()}, br,
        RangeField{"會員代號 從", reference::member()}, br,
        std::move(dates), br,
        List{"會員類別", ctm.ckindno, ckind.ckindno}, br,
    };
    std::ranges::move(own, std::back_inserter(rows));
    return Form(std::move(rows));
}
// clang-format on

LineCriteria criteriaOf(Screen& screen, const Column& dates)
{
    // Reads the answers by column, so dates must be the very column the dialog gave its
    // RangeField: plannedPicks, for example, builds the field on gpreqi.pshipdate and passes the
    // same one here.
    return {.goods = screen.range(goods.goodno),
            .members = screen.range(ctm.ctmno),
            .dates = screen.range(dates),
            .memberKind = screen[ctm.ckindno]};
}

Field pickedStates()
{
    // The answer comes back as a number that stateOf casts to PickedState, so the captions must
    // keep the order of the enum's values.
    return Options{"領用狀況", pickedState, {"已領", "未領", "全部"}}.initial(int(PickedState::Picked));
}

PickedState stateOf(Screen& screen)
{
    return PickedState(screen[pickedState].toInt());
}

ReportDialog periodRequisitions()
{
    return {
        .caption = "期間領用申請明細",
        .criteria = lineCriteria(RangeField{"申請期間 從", gpreq.datadate}.fromLowest().toHighest(), {pickedStates()}),
        .layouts = {{"rppgpreqday"}},
        .run =
            [](Screen& screen, const OutputRequest&) {
                return unlessEmpty(
                    requisitionsOfPeriod(screen.db(), criteriaOf(screen, gpreq.datadate), stateOf(screen)), "S無資料");
            },
    };
}

ReportDialog plannedPicks(const Opening& opening)
{
    // Selects by the planned date on the line, not by the date of the requisition. The range is
    // preset at its end only, to today.
    return {
        .caption = "物品預計領用明細",
        .criteria = lineCriteria(RangeField{"預計期間 從", gpreqi.pshipdate}.to(opening.site.clock().today()),
                                 {pickedStates()}),
        .layouts = {{"rpdaygpreq2"}},
        .run =
            [](Screen& screen, const OutputRequest&) {
                return unlessEmpty(plannedPickings(screen.db(), criteriaOf(screen, gpreqi.pshipdate), stateOf(screen)),
                                   "S無資料");
            },
    };
}

ReportDialog periodPickings()
{
    // As with the picked states, the number of the chosen caption is cast to an enum, here
    // PickingOrder.
    const Field order = Options{"排序方式", pickingOrder, {"領用日期+領用單號", "領用日期+會員代號"}}.initial(
        int(PickingOrder::BySlip));
    return {
        .caption = "期間物品領用明細",
        .criteria = lineCriteria(RangeField{"領用期間 從", gmop.datadate}.toHighest(), {order}),
        .layouts = {{"rpdaygmop"}},
        .run =
            [](Screen& screen, const OutputRequest&) {
                return unlessEmpty(pickingsOfPeriod(screen.db(), criteriaOf(screen, gmop.datadate),
                                                    PickingOrder(screen[pickingOrder].toInt())),
                                   "S無資料");
            },
    };
}

ReportDialog pickedByMember()
{
    return {
        .caption = "會員領用物品統計",
        .criteria = lineCriteria(RangeField{"領用期間 從", gmop.datadate}.fromLowest().toHighest(),
                                 {Code{"組別代號", groupCode, reference::memberGroup()}.withName()}),
        .layouts = {{"rpctmtotg"}},
        .run =
            [](Screen& screen, const OutputRequest&) {
                // The group is no part of LineCriteria and is passed beside it. The decimals for
                // amounts go along too, as memberTotals is given the reader and not the screen.
                return unlessEmpty(memberTotals(screen.db(), criteriaOf(screen, gmop.datadate), screen[groupCode],
                                                screen.site().decimals().amount),
                                   "S無資料");
            },
    };
}

} // namespace

void addRequisitionReports(Registry& registry)
{
    // The slip screens call these two prints by name through printWith, so a changed name has to
    // change there as well.
    registry.add("pgpreq", requisitionPrint);
    registry.add("pgmop", pickingPrint);
    registry.add("pgpreqday", periodRequisitions);
    registry.add("pdaygpreq2", plannedPicks);
    registry.add("pdaygmop", periodPickings);
    registry.add("pctmtotg", pickedByMember);
}

} // namespace kesta
