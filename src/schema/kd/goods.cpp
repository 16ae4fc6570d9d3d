#include "schema/kd/goods.h"

#include "schema/views.h"

namespace kesta {
inline namespace kd {

GoodsTable::GoodsTable() : Table("kd", "goods")
{
    index("goodn", {goodno});
    index("by_barcode", {gbarcode});
    // The rental board counts the published goods at every turn of its pages and reads a page of them in code order.
    index("on_board", {omark, goodno});
}
const GoodsTable goods;

GoodsviewTable::GoodsviewTable() : Table("kd", "goodsview") {}
const GoodsviewTable goodsview;

DgoodsTable::DgoodsTable() : Table("kd", "dgoods")
{
    index("dgoodsg", {stno, goodno});
    index("dgoodsn", {goodno});
}
const DgoodsTable dgoods;

StockTable::StockTable() : Table("kd", "stock")
{
    index("stockn", {stno});
}
const StockTable stock;

/// The columns of goods that stand before the custom fields.
static Columns basicGoodsColumns()
{
    return {goods.columns().begin(), goods.columns().begin() + goods.udfcap1.position()};
}

const View goods_sv = seekView("goods_sv", goods.goodno, from(goods).select(basicGoodsColumns()));
const View goods2_sv = seekView("goods2_sv", goods.goodno, from(goods).where(goods.equipment == 1));
const View goods_tv =
    listView("goods_tv", from(goods).select({goods.goodname, goods.goodno}).orderBy({goods.goodname}));
const View goodsview_tv = listView("goodsview_tv", from(goodsview));
const View stock_v = editView("stock_v", stock.stno);
const View stock_sv = seekView("stock_sv", stock.stno);
const View stock_cv = listView("stock_cv", from(stock).orderBy({stock.stno}));

} // namespace kd
} // namespace kesta
