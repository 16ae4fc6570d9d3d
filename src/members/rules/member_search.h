#pragma once

#include "framework/library/custom_fields.h"

namespace kesta {

/// The first that is filled decides, in this order. In the parts of a text "%" and "_" are wildcards.
struct MemberCriteria {
    QString taxNumber = {};
    QString phoneBeginning = {};
    QString namePart = {};
    QString mailingAddressPart = {};
    QString idNumber = {};
    QString registeredAddressPart = {};
    QString kindBeginning = {};
    CustomConditions conditions = {};
};

/// The members found, in the order of what was asked; of a tax or ID number only the first. Refuses an empty search.
Outcome<Query> searchMembers(const Reader& db, const MemberCriteria& criteria);

/// The other members whose names contain this one's, by code.
Query membersNamedLike(const Row& member);

} // namespace kesta
