/*
 * Defines the print dialogs for single rental and return slips and for lists of rentals, returns
 * and gifts over a period. Each dialog collects its criteria in a form; on running, it reads them
 * from the screen, passes them to a report function and hands the job to unlessEmpty with the
 * message for a report without data. The two slip dialogs share slipPrint and differ only in
 * caption, number field, layout and print function.
 */
#include "rentals/reports/rental_reports.h"
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

namespace kesta {

namespace {

const IntegerColumn lineKind{"linekind"};
// Stands for either of two dates of a gift record, the one that dateKind selects, and so is not a
// column of mpack.
const DateColumn giftDate{"giftdate"};
const IntegerColumn giftType{"gifttype"};
const IntegerColumn dateKind{"datekind"};
const TextColumn nature{"nature", 20};

// clang-format off
/// Prints the slip `arguments.key`, or another whose number is typed.
ReportDialog slipPrint(const Opening& opening, QString caption, const Field& number, const QString& layout,
                       ReportJob (*print)(const Site&, const QString&))
{
    // The lambda below keeps a reference to this column after slipPrint has returned, so the
    // column must outlive the dialog. The Field itself need not, and the callers do pass
    // temporaries.
    const Column& key = *number->column;
    return {
        .caption = std::move(caption),
        .criteria = Form{Field(number).initial(opening.arguments.key)},
        .layouts = {{layout}},
        .run = [&key, print](Screen& screen, const OutputRequest&) {
            // Reads the box at the time of printing, not the opening argument, which only filled
            // the box at first.
            return unlessEmpty(print(screen.site(), screen.value(key).toString()), "W沒有資料");
        },
        .window = {.placement = Placement::Dialog},
    };
}

// Needs the opening for the slip number in its arguments. A caller that passes a key finds the
// number already filled in.
ReportDialog rentalSlipReport(const Opening& opening)
{
    return slipPrint(opening, "租借單資料列印", Code{"租借單號", borrow.tradeno, rentalSlip()}, "rpborwfmt",
                     rentalSlipPrint);
}

ReportDialog returnSlipReport(const Opening& opening)
{
    return slipPrint(opening, "歸還單資料列印", Code{"歸還單號", retbor.tradeno, returnSlip()}, "rpretbor",
                     returnSlipPrint);
}

ReportDialog rentalPeriodReport()
{
    return {
        .caption = "期間租借明細列印",
        .criteria = Form{
            RangeField{"品項代號 從", reference::goods()}, br,
            RangeField{"會員代號 從", reference::member()}, br,
            RangeField{"租借期間 從", borrow.tradedate}.fromLowest().toHighest(), br,
            Options{"列印資料", lineKind, {"未還", "已還", "全部"}}.initial(1),
        },
        .layouts = {{"rpborday"}},
        .run = [](Screen& screen, const OutputRequest&) {
            // The ranges are read by key column, goods.goodno and ctm.ctmno, although the form
            // names them by reference. The choice is cast straight to the enum, so the labels 未還,
            // 已還, 全部 must keep the order of the values of RentalPeriod::Lines, counted from 1.
            return unlessEmpty(rentalsOfPeriod(screen.site(), {
                .items = screen.range(goods.goodno),
                .members = screen.range(ctm.ctmno),
                .dates = screen.range(borrow.tradedate),
                .lines = RentalPeriod::Lines(screen[lineKind].toInt()),
            }), "S無資料");
        },
    };
}

ReportDialog returnPeriodReport()
{
    return {
        .caption = "期間歸還明細表",
        .criteria = Form{
            RangeField{"會員代號 從", reference::member()}.searchedBy("ctmsfmt")
                .boxes([](Field& box) { box.tip("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"); }), br,
            RangeField{"還貨期間 從", retbor.pretdate}.fromLowest().toHighest(), br,
            RangeField{"貨項代號 從", reference::goods()}.searchedBy("goodsfmt")
                .boxes([](Field& box) { box.tip("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢貨品資料"); }),
        },
        .layouts = {{"rpretday"}},
        .run = [](Screen& screen, const OutputRequest&) {
            // Takes the range of retbor.pretdate, the day of the return, where the rental report
            // uses borrow.tradedate, the day of lending.
            return unlessEmpty(returnsOfPeriod(screen.site(), {
                .members = screen.range(ctm.ctmno),
                .dates = screen.range(retbor.pretdate),
                .items = screen.range(goods.goodno),
            }), "S無資料");
        },
    };
}

ReportDialog giftPeriodReport(const Opening& opening)
{
    return {
        .caption = "期間禮儀往來明細",
        .criteria = Form{
            RangeField{"當  事  人 從", reference::member()}, br,
            RangeField{"查詢日期 從", giftDate}.from(opening.site.today()).toToday(), br,
            Options{"禮儀類別", giftType, {"紅禮", "白禮", "其他", "全部"}}.initial(1), br,
            Horizontal{Field{"禮儀性質", nature}, Label{"(空白表全部)"}, Stretch{}}, br,
            Options{"日期類型", dateKind, {"單據日期", "舉行日期"}}.initial(1),
        },
        .layouts = {{"rpdaympack"}},
        .run = [](Screen& screen, const OutputRequest&) {
            // Type and date kind are passed by their position in the lists: choosing 白禮 and 舉行日期
            // gives type 2 and DateKind(2). The fourth type, 全部, goes on as 4, and an empty nature
            // goes on empty, so giftsOfPeriod has to know both. Reordering the labels changes what
            // is asked for.
            return unlessEmpty(giftsOfPeriod(screen.site(), {
                .parties = screen.range(ctm.ctmno),
                .dates = screen.range(giftDate),
                .type = screen[giftType].toInt(),
                .nature = screen[nature],
                .dateKind = GiftPeriod::DateKind(screen[dateKind].toInt()),
            }), "S  查無資料");
        },
    };
}
// clang-format on

} // namespace

void addRentalReports(Registry& registry)
{
    // These names are opened from elsewhere as strings; the slip screens print through pborrow and
    // pretbor.
    registry.add("pborrow", rentalSlipReport);
    registry.add("pretbor", returnSlipReport);
    registry.add("pborday", rentalPeriodReport);
    registry.add("pretday", returnPeriodReport);
    registry.add("pdaympack", giftPeriodReport);
}

} // namespace kesta
