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
    /// Member kinds not below `from` and not above `to`; a blank end asks nothing.
    Range kinds = {};
    /// Of the valid-until date, both ends included.
    std::optional<Range> expiry = {};
    /// Listed among the group's members.
    QString group = {};
    QString parent = {};
    /// `Sex::Male` or `Sex::Female`; any other asks nothing.
    int sex = 0;
    bool withoutWithdrawn = false;
};

/// By code.
Outcome<Query> selectMembers(const Reader& db, const MemberSelection& selection);

/// The members born in a typed month. Blank is every month; 0, or no number at all, means no birth date.
Condition bornIn(const QString& month);

} // namespace kesta
