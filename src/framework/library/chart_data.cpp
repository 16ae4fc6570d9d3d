/*
 * Repeats the figures once for each chosen kind of chart, so that a layout can draw a chart from
 * the rows that share a kind, and tells the user before and after.
 */
#include "framework/library/chart_data.h"

#include "framework/library/site.h"

namespace kesta {

Rows Gengraph(const Site& site, const Rows& data, const QString& caption, const Column& category, const Columns& series,
              int kind)
{
    site.prompter().msgbox(site.text("C圖表整理中,請稍後", "CChart finishing, please wait.."));
    Rows charts(Columns{chart_data::kind, chart_data::caption, chart_data::category});
    charts.addColumns(series);
    for (int each = 1; each <= chart_data::kindCount; ++each) {
        // Kind 0 lets each kind through: 4 rows of data give 44 rows, ordered by kind, while kind
        // 3 gives 4 and a kind outside 1 to 11 gives none.
        if (kind != 0 && kind != each)
            continue;
        for (const Row& figures : data) {
            Row& row = charts.add();
            row[chart_data::kind] = each;
            row[chart_data::caption] = caption;
            row[chart_data::category] = figures.value(category).toString();
            for (const ColumnRef column : series)
                row.set(*column, figures.value(*column).toNumber().rounded());
        }
    }
    site.prompter().msgbox(site.text("C圖表整理完成", "CChart finishing is completed"));
    return charts;
}

} // namespace kesta
