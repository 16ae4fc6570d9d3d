#pragma once

// A take-out of tickets by a department and a member of staff (tickrec with its lines tritem). It is optional:
// nothing else requires it, and it tests no other stamp.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

const Details& takeOutDetails();

/// The tests before a take-out takes its number: a ticket on two of its lines or on another take-out.
Verdict checkTakeOut(const Reader& db, const Site& site, const Document& takeOut);
/// Stores the take-out, which has its number: the tests once more under the writer lock, then the lines take the
/// header's fields, the lines are counted, and the tickets of the stored lines released and the present ones stamped.
Verdict saveTakeOut(Transaction& tx, const Site& site, Document& takeOut);
void deleteTakeOut(Transaction& tx, const Site& site, const Document& stored);

/// A scanned number becomes a line for the first issued ticket with it.
Verdict addScannedTakeOut(const Reader& db, Document& takeOut, const QString& number);
/// A batch run becomes lines of the type as typed; then every line is numbered afresh.
void addTakeOutRun(Document& takeOut, const QStringList& numbers, const QString& type);

/// 全票, 半票, 敬老票, 其他 for any other face or a code without a type, and nothing for a blank code.
QString faceTypeText(const Reader& db, const QString& ticketno);

} // namespace kesta
