#pragma once

#include "platform/db/database.h"

namespace kesta {

class Site;

/// The columns of an invoice's lines, by the names under which layouts know them.
namespace invoiceLine {
inline const TextColumn cashino{"cashino", 10};
inline const NumberColumn line_no{"line_no"};
inline const TextColumn goodno{"goodno", 20}; ///< the goods code or the fee item
inline const TextColumn goodname{"goodname", 40};
inline const NumberColumn tradeqty{"tradeqty", 13, 4};
inline const NumberColumn saleprice{"saleprice", 14, 4};
inline const NumberColumn amount{"amount"};
inline const TextColumn rem{"rem", 60};
} // namespace invoiceLine

/// What one payment slip's invoice says.
struct Invoice {
    Row slip;
    /// Empty if the member is not on file.
    Row member;
    /// The goods, then the fees.
    Rows lines;

    Decimal total() const;
};

Rows noInvoiceLines();
Invoice readInvoice(const Site& site, const Row& slip);
/// The same, read inside a transaction.
Invoice readInvoice(const Site& site, const Reader& db, const Row& slip);

} // namespace kesta
