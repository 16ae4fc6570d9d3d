/*
 * Works on the numbered caption and value columns that goods and templates share, from pair 1 to
 * `goodsFieldPairs`: one function copies them into an item, the others search them.
 */
#include "masterdata/rules/goods_templates.h"

#include "schema/schema.h"

namespace kesta {

namespace {

Condition anyContains(const TextColumn& first, const QString& text)
{
    // Matches nothing by itself, so the chain of ors is true only where a column contains the
    // text.
    Condition found = Condition::never();
    for (int pair = 1; pair <= goodsFieldPairs; ++pair)
        found = found || contains(numbered(first, pair, goodsFieldPairs), text);
    return found;
}

} // namespace

void fillFromGoodsTemplate(const Reader& db, Row& item, const QString& templateCode)
{
    const auto model = db.find(goodscap.exno, templateCode);
    // Testing `model` here leaves the item untouched when no template was found.
    for (int pair = 1; model && pair <= goodsFieldPairs; ++pair) {
        item[goods.udfcap(pair)] = (*model)[goodscap.udfcap(pair)];
        item[goods.udffld(pair)] = (*model)[goodscap.udffld(pair)];
    }
}

Condition templateCaptionContains(const QString& text)
{
    return anyContains(goodscap.udfcap1, text);
}

Condition templateValueContains(const QString& text)
{
    return anyContains(goodscap.udffld1, text);
}

} // namespace kesta
