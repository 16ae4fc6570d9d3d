#pragma once

// Class registrations: the registration screen, its lookups, lists and the course reports.

#include "framework/controls/field.h"
#include "platform/db/query.h"

namespace kesta {

class Registry;

void addRegistrationScreens(Registry& registry);
void addRegistrationLookups(Registry& registry);

/// A registration number, picked with `seekclassreg`.
Reference registrationReference();
/// Every registration with its member's, class's and course's names, by number.
Query registrationsWithNames();

} // namespace kesta
