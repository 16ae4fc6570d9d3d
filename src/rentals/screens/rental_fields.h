#pragma once

// What the rental, return and courtesy screens have in common.

#include "framework/screens/screens.h"

namespace kesta {

Reference rentalSlip();
Reference returnSlip();
Reference giftRecord();

Field memberName(const TextColumn& code, QString caption = "會員名稱");
/// The stores of `stock`, by code and name.
Field storeList(QString caption, const TextColumn& column);

/// The text of a courtesy type: 1 紅禮, 2 白禮, anything else 其他.
QString giftTypeText(int type);

} // namespace kesta
