// The shifts of the front desk and their handover report.

#include "framework/screens/screens.h"
#include "frontdesk/reports/handover_report.h"
#include "schema/kd/codes.h"

namespace kesta {

namespace {

// These three columns belong to no table shown here; they carry the report dialog's criteria from
// its form to printHandover.
const DateColumn handoverDay{"handoverday"};
const IntegerColumn byShiftAndSource{"byshiftsource"};
const IntegerColumn totalsBySource{"totalsbysource"};

/// A shift code, picked from the list of shifts from the code typed on.
Reference shift()
{
    return {possch.schno, "seekpossch2", possch.schname};
}

// clang-format off
CodeList shifts()
{
    return {
        .caption = "班別基本資料建立系統",
        .view = possch_v,
        .key = possch.schno,
        .columns = {
            LineNumber{possch.line_no},
            Field{"班別代號", possch.schno},
            Field{"名稱", possch.schname},
            Field{"起始時間", possch.scbdate},
            Field{"終止時間", possch.scedate},
            Field{"備註", possch.rem},
        },
    };
}

// Turns the dialog's boxes into criteria and runs the report. The range is read by possch.schno,
// the key of shift(), so the range field and this line must keep to the same column.
Outcome<Printout> printHandover(Screen& screen, const OutputRequest&)
{
    const HandoverCriteria criteria{
        .day = screen[handoverDay],
        .shifts = screen.range(possch.schno),
        .byShiftAndSource = screen[byShiftAndSource] == 1,
        .totals = screen[totalsBySource] == 1,
    };
    // A report without rows becomes a refusal with this message, so no blank printout is produced.
    return unlessEmpty(handoverReport(screen.site(), criteria), "S 查無資料");
}

// The ticks shape the criteria, while the layouts are offered separately, each by its own name.
ReportDialog handoverDialog()
{
    return {
        .caption = "交班日報明細列印",
        .criteria = Form{
            Field{"交班日期", handoverDay}.initialFrom(workingDate), br,
            RangeField{"班別代號 從", shift()}.from(QString()), br,
            Tick{"依班別+類別排序", byShiftAndSource}, br,
            Tick{"依類別+票卷代號/商品加總", totalsBySource},
        },
        .layouts = {{"rpdateclass", "依班別"}, {"rpdateclass2", "依班別+類別"}, {"rpdateclass3", "依類別+票卷代號/商品加總"}},
        .run = printHandover,
    };
}
// clang-format on

} // namespace

// Called once from addFrontDeskScreens.
void addConsoleShiftScreens(Registry& registry)
{
    registry.add("possch", shifts);
    registry.add("pdateclass", handoverDialog);
}

} // namespace kesta
