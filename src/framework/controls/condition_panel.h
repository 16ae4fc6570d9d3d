#pragma once

#include "framework/controls/element.h"
#include "framework/library/custom_fields.h"

namespace kesta {

/// Five rows of conditions on the members' custom fields, each with a chooser of captions, and a help button.
/// `udfwhere(screen.db(), customConditionsOf(screen))` turns them into a Condition.
struct ConditionPanel {
    Predicate enabled = {};
    /// After the user has typed or chosen something in one of its boxes, with whether that box now holds anything.
    std::function<void(Screen&, bool filled)> edited = {};

    Built build(Screen& screen) const;
};

CustomConditions customConditionsOf(Screen& screen);

} // namespace kesta
