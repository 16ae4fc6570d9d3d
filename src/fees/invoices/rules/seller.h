#pragma once

// What the company in whose name invoices are issued decides: their format and their check code.

#include "platform/core/error.h"
#include "platform/db/row.h"

#include <span>

namespace kesta {

class Site;

/// The values of company.chkrpno.
namespace CheckMethod {
enum Code : int { Unset, Weighted, Thirteenths, Elevenths, Products, SiteProgram };
}

/// One of the values of company.recpform.
struct InvoiceFormat {
    enum Output { Layout, Roll, Unsupported };
    static constexpr int duplicateRoll = 9, smallTriplicate = 10;

    int code;
    const char* caption;
    Output output = Unsupported;
    const char* layout = "";
    /// Line places on one invoice; 0 where the site chooses.
    int lines = 0;

    /// `chosen` is the site's choice, or 0 if it has made none.
    int linePlaces(int chosen = 0) const;
};

std::span<const InvoiceFormat> invoiceFormats();
/// The company's format, unless no invoice can be printed with it.
Outcome<InvoiceFormat> printableFormat(const Row& seller);

/// Refuses a company without a format or a check-code method.
Verdict checkSeller(const Row& seller);

/// The check code that is printed beside an invoice number.
QString chkrecpno(const Site& site, const QString& invoiceNumber, int method);
/// The site's own check code: what the function `udfchkrecno(number)` in prg/udfchkrecno.js returns.
QString udfchkrecno(const Site& site, const QString& invoiceNumber);

} // namespace kesta
