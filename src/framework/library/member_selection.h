#pragma once

#include "framework/library/custom_fields.h"

namespace kesta {

/// Many members at once, for a group or a list. Whatever is left blank asks nothing.
struct MemberSelection {
    Range codes;
    QString addressPart = {};
    QString kind = {};
    QString birthMonth = {};
    CustomConditions conditions = {};
};

/// By code.
Outcome<Query> selectMembers(const Reader& db, const MemberSelection& selection);

/// The members born in a typed month. Blank is every month; 0, or no number at all, means no birth date.
Condition bornIn(const QString& month);

} // namespace kesta
