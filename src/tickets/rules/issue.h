#pragma once

// An issue of tickets (tickpub): each of its lines is a ticket of the single-ticket table, so saving an issue makes
// the tickets and deleting it, or one of its lines, unmakes them whatever their stamps.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

const Details& issueDetails();

/// A number scanned into a new issue that a ticket already has (of the issue's type where tickets are keyed by
/// type) is refused, naming the issue that holds it.
Verdict checkScannedIssueNumber(const Reader& db, const Settings& settings, const Document& issue,
                                const QString& number);
/// Adds a scanned number: one more of the line that holds it, or a new line with that validity and package.
void addIssuedNumber(Document& issue, const QString& number, Date validUntil, const QString& package);
/// Adds a batch run, then numbers every line afresh.
void addIssuedRun(Document& issue, const QStringList& numbers, Date validUntil, const QString& package);
/// The number of tickets and their face value, to the amount decimals.
void addUpIssue(const Reader& db, Document& issue, int amountDecimals);
/// Whether another line of the issue holds the line's number.
bool numberRepeatedOnIssue(const Document& issue, const Row& line);

/// The tests at the save: a number on two lines, and numbers that other issues hold, named by line number.
Verdict checkIssue(const Reader& db, const Settings& settings, const Document& issue);
/// Stores the issue, which has its number: the tests again under the writer lock, then the lines without a number
/// or quantity are dropped, the rest take the issue's number, type and handler, and the totals are added up afresh.
Verdict saveIssue(Transaction& tx, const Site& site, Document& issue);

} // namespace kesta
