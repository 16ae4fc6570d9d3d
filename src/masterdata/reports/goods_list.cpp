/*
 * Turns the user's criteria into one query over `goods`, sorted by code, and returns its rows as a
 * report job. The layout name picks the report and its title but does not change the query. The
 * criteria also travel along as report parameters.
 */
#include "masterdata/reports/goods_list.h"

#include "schema/schema.h"

namespace kesta {

namespace {

const QHash<QString, QString> titles{
    {"rpgoods", "貨品基本資料表"}, {"rpgood1", "貨品規格表"}, {"rpgood2", "貨品包裝表"},     {"rpgood3", "貨品圖片表"},
    {"rpgood4", "貨品單價表"},     {"rpgood5", "貨品成本表"}, {"rpgood6", "貨品成本圖片表"},
};

// Goes by `ctmno` alone: filled means lent, empty means not lent.
Condition inState(LoanState loan)
{
    if (loan == LoanState::Any)
        return {};
    return loan == LoanState::Lent ? !isEmpty(goods.ctmno) : isEmpty(goods.ctmno);
}

} // namespace

ReportJob goodsList(const Reader& db, const GoodsListCriteria& criteria)
{
    const Query query = from(goods)
                            .where(within(goods.goodno, criteria.codes))
                            .where(equalsIfGiven(goods.kindno, criteria.kind))
                            .where(inState(criteria.loan))
                            .orderBy({goods.goodno});
    return {criteria.layout,
            db.rows(query),
            {{"cPtype", titles[criteria.layout]},
             {"cBgoodno", criteria.codes.from},
             {"cEgoodno", criteria.codes.to},
             {"cKindno", criteria.kind}}};
}

} // namespace kesta
