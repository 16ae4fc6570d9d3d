#pragma once

// A change of member codes as a Document: the row of `chgdatac`, and a line of `chgitemc` for each old and new code.

#include "framework/library/document.h"
#include "platform/core/progress.h"

namespace kesta {

Details codeChangeDetails();

/// Applies the lines one after the other, each to the data as the earlier ones left them, and stores the document.
/// A line that would leave a member without a code, or two members with one, is refused: do not commit then.
Verdict applyCodeChange(Transaction& tx, Document& change, const Progress& progress = {});

} // namespace kesta
