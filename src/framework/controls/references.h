#pragma once

// The codes that fields all over the program refer to. A picker is named by its id, so no module needs another's
// screens.

#include "framework/controls/field.h"

namespace kesta::reference {

Reference member();
Reference memberKind();
Reference memberGroup();
Reference membershipType();
Reference staff();
Reference department();
Reference goods();
Reference warehouse();
Reference feeItem();
Reference chargeSlip();
Reference refundSlip();
Reference paymentSlip();
Reference courseKind();
Reference classKind();
Reference timeSection();
Reference classroom();
Reference course();
Reference classOpening();
Reference ticketType();
Reference project();
Reference ticketIssue();
Reference ticketTakeOut();
Reference ticketSale();
Reference ticketCollection();
/// Goods that are equipment.
Reference equipment();
/// Issued tickets; the picker offers those not yet collected.
Reference uncollectedTicket();

} // namespace kesta::reference
