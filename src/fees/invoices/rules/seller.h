#pragma once

// What the company in whose name invoices are issued decides: their format and their check code.

#include "platform/core/error.h"
#include "platform/db/row.h"

#include <memory>
#include <optional>
#include <span>

namespace kesta {

class ScriptEngine;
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

/// The check codes that are printed beside the invoice numbers of one run, by one method. The site's own code is what
/// the function `udfchkrecno(number)` in prg/udfchkrecno.js returns, up to 100 characters: the file is read once, at
/// the first number, and what one call leaves in the program's globals the next call sees.
class CheckCodes {
public:
    CheckCodes(const Site& site, int method);
    ~CheckCodes();
    CheckCodes(const CheckCodes&) = delete;
    CheckCodes& operator=(const CheckCodes&) = delete;

    QString of(const QString& invoiceNumber);

private:
    QString udfchkrecno(const QString& invoiceNumber);

    const Site& site_;
    const int method_;
    /// The program's path as the site stores it, once it is read; blank where there is none.
    std::optional<QString> program_;
    std::unique_ptr<ScriptEngine> engine_;
};

/// The check code of one invoice number.
QString chkrecpno(const Site& site, const QString& invoiceNumber, int method);

} // namespace kesta
