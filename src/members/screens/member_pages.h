#pragma once

// The parts of the member screens' forms, which the member screen and the member edition's two editors put together
// each in their own way.

#include "framework/controls/field.h"

namespace kesta {

class Rows;
class Settings;

/// A site program switches this property of the screen on to make the card's dates those of the membership too.
inline constexpr char cardDatesSetMembership[] = "psetdate";

// Many columns are far wider than what they usually hold. These are least widths; the forms stretch their boxes.
inline constexpr int narrow = 10;
inline constexpr int half = 19;
inline constexpr int dateInHalf = half - 2; // the calendar sign takes the rest
inline constexpr int wide = 36;

/// Keeps the box before it from covering the rest of its row.
Element restOfRow();

/// Lists the other members whose names hold the one typed, for the name box.
void showSimilarNames(Screen& screen, Row& member);

/// An address box with its address input; F5 copies the registered address into it, F6 the mailing address.
Element addressBox(const QString& caption, const TextColumn& column, const QString& tip = {});

/// The code, kind, dates, name and the like above the pages; the member screen's with the card number.
Element memberHead(bool withCard = true);

Element basicPage(const Settings& settings);
Element contactPage();
Element workHistoryPage();
Element relationsPage();

struct FeePlanColumns {
    /// The year of the plan beside its month and day.
    bool withYear = false;
    /// Choosing a fee item brings its usual amount.
    bool presetsAmount = true;
};
Element feePlanPage(const Settings& settings, FeePlanColumns columns = {});

/// The member's charge lines that are not fully paid, from `openChargesOf`.
Element openChargesPage(const std::shared_ptr<Rows>& openCharges);

} // namespace kesta
