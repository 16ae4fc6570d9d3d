#pragma once

// A member as a Document: the row of `ctm`, with the lines of `mebenui`, `ctmitem` and `mebplani` and the one row of
// `ctm2`.

#include "framework/library/document.h"

namespace kesta {

class Site;

Details memberDetails();

/// An empty member, entered on that day, for `addMember`.
Document newMember(const Reader& db, Date entered);

/// Stores a new member with its lists, and gives its code. A member without a code takes the next serial one; a code
/// that is on file is refused.
Outcome<QString> addMember(Transaction& tx, const Site& site, Document& member);

/// Deletes the member with every list of the member, whether the document holds it or not, and the history of its
/// status. Charges, payments and visits stay.
void removeMember(Transaction& tx, const Document& member);

/// Takes over the personal data of another member, if there is one of that code: not the code, the lists, nor anything
/// to do with paying or invoices.
void copyMember(const Reader& db, Document& member, const QString& sourceCode);

/// Sets the generation number to one more than that of the member above in the family tree.
Verdict setGeneration(const Reader& db, Row& member);

/// Gives a line of the fee plan its item's usual amount, unless it has an amount.
void presetPlanAmount(const Reader& db, Row& planLine);

/// The member's charge lines that are not fully paid, by due date, with the names of their fee items.
Rows openChargesOf(const Reader& db, const Row& member);
/// The same lines, by due date, with the names of their slips' payment plans, read in the lines' statement; a slip
/// without a plan names none.
Rows openChargesWithPlansOf(const Reader& db, const Row& member);

} // namespace kesta
