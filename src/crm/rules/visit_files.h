#pragma once

// The visit file: one record of our dealings with each customer or member, with its lists of contacts, visits and
// products, kept on two screens.

#include "framework/library/site.h"
#include "schema/schema.h"

namespace kesta {

/// Copies the member's contact details into the file: contact person, telephone, fax, mobile, mail and the job
/// title of the member's extension row. False, and nothing copied, when the code is not a member's.
bool copyMemberContact(const Reader& db, Row& file);

/// Whether the user may edit or delete the file: where files are locked to their main salesperson, only that
/// salesperson may. The refusal names the action.
Verdict mayChangeVisitFile(const Site& site, const Row& file, bool deleting);

/// A product line's margin, the quoted price less the competitors', is worked out only while it is still 0.
void fillMargin(Row& product);

/// The conditions of the visit file search. The first that is given decides alone, in this order.
struct VisitFileSearch {
    QString namePart;
    QString contactPart;
    QString staff;
    QString phoneBeginning;
    QString faxBeginning;
    QString companyPart;
    QString addressPart;
};

/// Visit files with their member's name, telephone, fax, company and address; `ctmno` is the file's.
Query visitFilesWithMembers();
/// The files that the first given condition finds, in the order of what it compares; nothing when none is given.
/// A typed "%" or "_" stands for any run of characters or any one.
std::optional<Query> findVisitFiles(const VisitFileSearch& search);
/// Every file with its member's name, telephone, fax, company and address, and its main salesperson's name.
Query visitFilesToBrowse();

} // namespace kesta
