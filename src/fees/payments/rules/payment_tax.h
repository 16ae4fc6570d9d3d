#pragma once

// The tax of a payment slip, and its totals.

#include "framework/library/document.h"
#include "framework/library/site.h"
#include "schema/mq/payments.h"

namespace kesta {

/// In percent.
inline constexpr int standardTaxRate = 5;

/// How a slip's net, tax and total come from its lines.
enum class TaxRule {
    ByLine,    ///< each amount includes its tax, and the slip adds the lines up
    OnTop,     ///< the amounts are net, and the slip's tax comes on top of them
    FromTotal, ///< as ByLine, but at the standard rate, and the slip's tax is split from its own total
    AsGiven,   ///< the caller has filled them, or wants none
    /// by the slip's own rule (taxRuleOf) where it keeps totals, a total due or a split line, else as given; told
    /// from the slip as it is stored, which an edit begun earlier may not have seen
    WhereKept,
};

/// The places that a payment's net, tax and totals are worked out at: the site's, and no finer than its columns keep,
/// so that what is stored still adds up.
int paymentDecimals(const Site& site);

/// What a new slip takes from the settings.
TaxKind::Code defaultTaxKind(const Settings& settings);
Decimal defaultTaxRate(const Settings& settings);

struct TaxSplit {
    Decimal net;
    Decimal tax;
};

/// Backs the tax out of an amount that includes it, rounding the net. Only TaxKind::Apart has any. A rate of 0 stands
/// for the standard one.
TaxSplit splitAmount(Decimal amount, Decimal kind, Decimal rate, int decimals = 0);
/// Fills the line's net and tax by the header's kind and rate.
void splittax(Row& line, const Row& header, int decimals = 0);
/// The consoles' split: each line's amount by the header's kind at the rate (none at a rate of 0) into a net in whole
/// units and its tax, which the line keeps. The slip's net and tax add up the lines' each rounded to the decimals, and
/// its total due is those two.
void splitInWholeUnits(Document& slip, Decimal rate, int decimals);

/// The same after a line's amount was set, except that a tax already there stays where the site may type taxes.
void splitEditedLine(const Site& site, Row& line, const Row& header);
/// After the slip's kind has changed. A tax that was typed stays.
void followTaxKind(const Site& site, Document& slip);

/// After the header's tax was typed.
void followTypedTax(Row& header);

/// Whether a tax typed on the header survives adding up.
enum class TypedTax { Replace, Keep };
/// The totals by TaxRule::ByLine, from the lines as they are split.
void addUpPayment(const Site& site, Document& slip, TypedTax typedTax = TypedTax::Replace);

/// The tax that TaxRule::OnTop proposes for the header's net amount.
Decimal taxOnTop(const Site& site, const Row& header);

/// Splits the lines that need it and brings the totals up to date, as a save does.
void completeTotals(const Site& site, Document& slip, TaxRule rule);
/// ByLine or OnTop: the rule by which a screen that shows no tax split keeps up the totals of a slip.
TaxRule taxRuleOf(const Document& slip);

} // namespace kesta
