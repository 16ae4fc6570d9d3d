/*
 * Offers two report dialogs, one printing a single charge slip and one giving unpaid charges by
 * member group, and registers both by name. In each, the form stores the user's choices in columns
 * of the screen, and the run function reads the same columns back to build the printout. A column
 * that is dropped from a form must therefore also leave its run function.
 */
#include "fees/charges/reports/charge_notice.h"
#include "fees/charges/reports/unpaid_by_group.h"
#include "fees/charges/screens/charges_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const TextColumn reportType{"reporttype"};
const IntegerColumn lineStatus{"status"};
const IntegerColumn grouping{"grouping"};
const FlagColumn withEarlier{"withearlier"};

Outcome<Printout> printSlip(Screen& screen, const OutputRequest&)
{
    return unlessEmpty(chargeSlipNotice(screen.site(), screen[charge.tradeno], noticeFormatOf(screen[reportType])), "");
}

// clang-format off
/// Prints the slip `arguments.key`.
ReportDialog slipPrint(const Opening& opening)
{
    // One list feeds both the layout choice in the form and the layouts of the dialog, so the two
    // cannot drift apart.
    ReportLayouts layouts;
    for (const NoticeLayout& layout : noticeLayouts)
        layouts.push_back({layout.name, layout.caption});
    return {
        .caption = "繳費通知單列印處理",
        .criteria = Form{
            Field{"收費單號", charge.tradeno}.initial(opening.arguments.key).readOnly(), br,
            layoutOptions("報表格式", reportType, layouts).initial("rppaidadv21"),
        },
        .layouts = layouts,
        .run = printSlip,
    };
}

Outcome<Printout> printGroup(Screen& screen, const OutputRequest&)
{
    // The two option numbers are cast straight to enums, so the order of the captions in
    // groupReport has to agree with the values of Status and Grouping.
    const auto job = unpaidByGroup(screen.site(), {
        .dueDates = screen.range(chargei.exdate),
        .memberKind = screen[ctm.ckindno],
        .status = UnpaidByGroupCriteria::Status(screen[lineStatus].toInt()),
        .group = screen[ctmgroup.groupno],
        .grouping = UnpaidByGroupCriteria::Grouping(screen[grouping].toInt()),
        .withEarlier = screen[withEarlier],
    });
    // A refusal is handed on unchanged, and this must come before `*job` is read, which needs a
    // job that succeeded.
    if (job.refused())
        return job.refusal();
    return Printout(*job);
}

ReportDialog groupReport(const Opening& opening)
{
    // Only the caption differs for a club; the field is bound to ctmgroup.groupno either way, so
    // printGroup needs no such case.
    const bool isClub = opening.site.settings()[setting::industry] == Industry::Club;
    return {
        .caption = "會員班組別費用統計表",
        .criteria = Form{
            RangeField{"預計收款日 從", chargei.exdate}.fromLowest().toHighest(), br,
            Horizontal{List{"會員類別", ctm.ckindno, ckind.ckindno}, Label{"(空白表全部)"}, Stretch{}}, br,
            Options{"型       態", lineStatus, {"結案", "未結", "全部"}}.initial(1), br,
            Code{isClub ? "組別代號" : "班別序號", ctmgroup.groupno, reference::memberGroup()}, br,
            Shown{"組別名稱", reference::memberGroup(), ctmgroup.groupno}.width(36), br,
            Options{"統計方式", grouping, {"目前組別", "組別代號"}}.initial(1), br,
            Tick{"加入前期未收", withEarlier},
        },
        .layouts = {{unpaidByGroupLayout}},
        .run = printGroup,
    };
}
// clang-format on

} // namespace

void addChargeReports(Registry& registry)
{
    registry.add("pcharge", slipPrint);
    registry.add("punpaidg", groupReport);
}

} // namespace kesta
