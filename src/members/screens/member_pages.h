#pragma once

// The parts of the member screen's form.

#include "framework/controls/element.h"

namespace kesta {

class Rows;
class Settings;

/// A site program switches this property of the screen on to make the card's dates those of the membership too.
inline constexpr char cardDatesSetMembership[] = "psetdate";

Element memberHead();
Element basicPage(const Settings& settings);
Element contactPage();
Element workHistoryPage();
Element relationsPage();
Element feePlanPage(const Settings& settings);
Element openChargesPage(const std::shared_ptr<Rows>& openCharges);

} // namespace kesta
