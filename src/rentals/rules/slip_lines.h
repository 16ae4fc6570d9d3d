#pragma once

// Filling the lines of rental and return slips: from a scanned code, and from the open lines of a rental.

#include "framework/library/document.h"

namespace kesta {

/// The goods that a scanned text names. By prefix: the lowest code that begins with it, else the lowest code of the
/// goods whose barcode does. Exactly: the code that it is, else the goods whose barcode it is.
enum class ScanMatch { Prefix, Exact };
std::optional<Row> scannedGoods(const Reader& db, const QString& text, ScanMatch match);

/// Adds one of the goods to the rental: to its first line if it has one, else on a new line at its list price. Lines
/// without goods go.
void addScannedGoods(Document& rental, const Row& item);

/// The lines of the rental slip that the return can still bring back, by goods code.
Rows openLinesOf(const Reader& db, const QString& rentalSlip);
/// Replaces the return's lines by one for each open line of its rental slip, returning nothing yet, and takes the
/// rental's member and store. False if there were none.
bool bringInOpenLines(const Reader& db, Document& itemReturn);

/// Rental lines of which less has come back than was lent, with the goods' names: of one member, or of all when the
/// member is blank, and of one item unless that is blank. Each row also holds what is still open, in `returqty`.
Rows unreturnedLines(const Reader& db, const QString& member, const QString& item = {});

} // namespace kesta
