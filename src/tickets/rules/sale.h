#pragma once

// A sale of tickets (tsale with its lines tsitem), in the back office or at the front desk. Saving it marks its
// tickets sold; it is paid afterwards at the till, in one payment or in several.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

const Details& saleDetails();

/// The tax kind and rate of a new sale.
void startSale(const Settings& settings, Row& sale);
/// The rate the sale's tax is taken out at: its own where the site sets rates, else the standard one.
Decimal saleTaxRate(const Settings& settings, const Row& sale);
/// Line totals to the amount decimals, their sum, and the tax taken out of it where the prices include it.
void addUpSale(const Settings& settings, Document& sale, int amountDecimals);

/// A line's defaults once it has a number: the type of the first ticket with it, one ticket, a price where it has
/// none (the member price where the ticket names a buyer), and, where validity is given at sale, a validity date.
void takeSaleLineDefaults(const Reader& db, const Settings& settings, Row& line, Date today);
/// A scanned number becomes a line for the first unsold ticket with it.
Verdict addScannedSale(const Reader& db, const Settings& settings, Document& sale, const QString& number, Date today);

/// A run of numbers from the batch dialog: one ticket a number, of one type, buyer, unit price and validity.
struct SaleRun {
    QStringList numbers;
    QString type;
    QString member;
    Decimal price;
    Date validUntil;
};
/// Appends a line for each ticket of the run, then numbers every line afresh.
void addSaleRun(Document& sale, const SaleRun& run);

/// The sum of the line totals, each to the amount decimals, and of the quantities.
struct SaleTotals {
    Decimal amount;
    Decimal quantity;
};
SaleTotals saleTotals(const Document& sale, int amountDecimals);

/// Where members' tickets never expire, the lines of members who pay by charge mode 1 or 4 lose their validity.
void clearMembersValidity(const Reader& db, const Settings& settings, Document& sale);
/// The tests before a sale takes its number: duplicates within it and on other sales; a new sale also expired
/// tickets, tested against `checkDate`.
Verdict checkSale(const Reader& db, const Site& site, const Document& sale, Date checkDate);
/// Stores the sale, which has its number: the tests once more under the writer lock, then the lines take the
/// header's fields, the totals are added up, and the tickets of the stored lines released and the present ones
/// stamped with the date, the number, the price, the buyer and, where validity is given at sale, the validity.
Verdict saveSale(Transaction& tx, const Site& site, Document& sale, Date checkDate);
/// Releases the tickets of the sale's stored lines and stamps those of its present lines sold, with the date, the
/// number, the price, the buyer and, where validity is given at sale, the validity.
void stampSoldTickets(Transaction& tx, const Settings& settings, const Document& sale);
/// Releases the tickets of the stored sale, their buyers and prices too, then deletes it with its lines.
void deleteSale(Transaction& tx, const Site& site, const Document& stored);

/// What is still to be paid on the sale.
Decimal dueOnSale(const Row& sale);

} // namespace kesta
