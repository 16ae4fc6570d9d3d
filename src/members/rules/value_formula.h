#pragma once

// The formula of a member value item: numbers, the other items as n and their codes, + - * / and brackets.

#include "platform/core/decimal.h"

#include <QString>

#include <map>
#include <optional>

namespace kesta {

/// The values of the items on one record, by `itemKey`.
using ItemValues = std::map<QString, Decimal>;

/// How an item code stands among `ItemValues`: without surrounding blanks, letter case ignored.
QString itemKey(const QString& code);

/// Works a formula out exactly. Nothing when it cannot be: a fault of syntax, an item without a value, a division by
/// zero.
std::optional<Decimal> evaluateFormula(const QString& formula, const ItemValues& values);

} // namespace kesta
