#pragma once

// What the requisition and picking screens show alike.

#include "framework/screens/screens.h"

namespace kesta {

/// A member's status as the lists write it: 入會, 休會, 退會, 復會, or blank.
QString statusText(const Value& status);

/// Name, phone and status of the member whose code the record holds, then the address, as two rows of a form.
Elements memberParticulars(const TextColumn& code);

/// The form of a slip's header: its own rows around the member's.
Form slipHeader(Elements before, const TextColumn& member, Elements after);

Reference requisitionNumber();
Reference pickingNumber();

} // namespace kesta
