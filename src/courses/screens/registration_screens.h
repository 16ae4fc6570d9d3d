#pragma once

// Class registrations: the registration screen, its lookups, lists and the course reports.

#include "framework/controls/field.h"
#include "platform/db/query.h"
#include "platform/db/rows.h"

namespace kesta {

class Registry;

void addRegistrationScreens(Registry& registry);
// Its parts.
void addRegistrationLookups(Registry& registry);
void addRegistrationScreen(Registry& registry);
void addInstalmentDialogs(Registry& registry);
void addRegistrationLists(Registry& registry);
void addCourseReports(Registry& registry);

/// A registration number, picked with `seekclassreg`.
Reference registrationReference();
/// What the instalment dialogs hand over and back in `more`: the rows that they edit.
struct InstalmentRows {
    Rows rows;
};

/// Every registration with its member's, class's and course's names, by number.
Query registrationsWithNames();

} // namespace kesta
