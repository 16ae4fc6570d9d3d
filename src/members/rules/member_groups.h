#pragma once

// A group as a Document: the row of `ctmgroup` with its members, its staff and the goods that each member receives.

#include "framework/library/document.h"

namespace kesta {

Details groupDetails();

/// Whether the group's member list begins with a member, and so is worth a question before it is replaced.
bool listsMembers(const Document& group);

/// Replaces the member list with the codes of these rows of `ctm`, in their order.
void listMembers(Document& group, const Rows& members);

/// Replaces the member list with the members whose records name that group as their present one.
Verdict listPresentMembers(const Reader& db, Document& group, const QString& source);

/// Replaces the member list with that group's stored one, and takes over its staff member, term, kind and validity.
Verdict copyGroupMembers(const Reader& db, Document& group, const QString& source);

/// Makes the group the present one of everybody on its stored member list.
void makePresentGroup(Transaction& tx, const QString& group);

} // namespace kesta
