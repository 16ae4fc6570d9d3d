#pragma once

// An invoice number is two letters and eight digits, and the letters are capitals however the clerk types them. Slips
// stored before that was so may hold them in small letters, so a number is sought in every way its letters may stand.

#include "platform/db/condition.h"

namespace kesta {

/// The number as it is stored: in capitals.
QString storedInvoiceNumber(const QString& typed);

/// The column holds the number, whatever the case of its letters.
Condition holdsInvoiceNumber(const Column& column, const QString& number);

} // namespace kesta
