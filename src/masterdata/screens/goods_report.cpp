/*
 * Offers the goods list for printing: the dialog collects a code range, a kind, a report type and
 * a loan state, and listGoods turns them into criteria for goodsList.
 */
#include "framework/screens/screens.h"
#include "masterdata/reports/goods_list.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

const TextColumn reportType{"reporttype"};
const IntegerColumn loanState{"loanstate"};

Outcome<Printout> listGoods(Screen& screen, const OutputRequest&)
{
    const GoodsListCriteria criteria{
        .layout = screen[reportType],
        .codes = screen.range(goods.goodno),
        .kind = screen[goods.kindno],
        .loan = LoanState(screen[loanState].toInt()),
    };
    // A list without rows becomes a refusal with this message, so no blank report is produced.
    return unlessEmpty(goodsList(screen.db(), criteria), "W無此資料");
}

// clang-format off
ReportDialog goodsReport()
{
    // The first text of each pair is the layout's name, the second its caption. One list feeds
    // both the option buttons and the dialog's layouts, so the two cannot drift apart.
    const ReportLayouts layouts{
        {"rpgoods", "一般表格"}, {"rpgood1", "規格表"}, {"rpgood2", "包裝表"},         {"rpgood3", "圖片表"},
        {"rpgood4", "單價表"},   {"rpgood5", "成本表"}, {"rpgood6", "圖片表(含成本)"},
    };
    return {
        .caption = "貨品基本資料列印",
        .criteria = Form{
            RangeField{"品項代號 從", reference::goods()}, br,
            List{"品項類別", goods.kindno, kind.kindno}, br,
            layoutOptions("報 表 類 型", reportType, layouts).perRow(4), br,
            Options{"租借狀況", loanState, {"已借", "未借", "全部"}}.initial(int(LoanState::Any)),
        },
        .layouts = layouts,
        .run = listGoods,
    };
}
// clang-format on

} // namespace

void addGoodsReport(Registry& registry)
{
    registry.add("pgoods", goodsReport);
}

} // namespace kesta
