#pragma once

#include "platform/db/database.h"

namespace kesta {

/// Goods and their templates each carry this many pairs of a caption and a value.
inline constexpr int goodsFieldPairs = 20;

/// Replaces all the item's pairs by the template's, blank ones included. An unknown code changes nothing.
void fillFromGoodsTemplate(const Reader& db, Row& item, const QString& templateCode);

/// Templates with that text somewhere in one of their captions, or values.
Condition templateCaptionContains(const QString& text);
Condition templateValueContains(const QString& text);

} // namespace kesta
