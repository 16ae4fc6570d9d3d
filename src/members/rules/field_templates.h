#pragma once

// A template (`cap`) fills a member's twenty custom fields in one step.

#include "platform/db/database.h"

namespace kesta {

/// Overwrites all twenty pairs with those of the template, if there is one of that code.
void applyTemplate(const Reader& db, Row& member, const QString& templateCode);

/// The templates of a kind, else those with a caption that contains `caption`, else those with such a value.
Query templatesMatching(const QString& kind, const QString& caption, const QString& value);

} // namespace kesta
