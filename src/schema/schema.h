#pragma once

// Every table and view. Names that recur are explained once, in docs/glossary.md.

#include "schema/co/courses.h"
#include "schema/co/lessons.h"
#include "schema/co/registrations.h"
#include "schema/cr/service.h"
#include "schema/kd/codes.h"
#include "schema/kd/goods.h"
#include "schema/kd/member_details.h"
#include "schema/kd/members.h"
#include "schema/kd/rentals.h"
#include "schema/mq/administration.h"
#include "schema/mq/attendance.h"
#include "schema/mq/charges.h"
#include "schema/mq/codes.h"
#include "schema/mq/contacts.h"
#include "schema/mq/development.h"
#include "schema/mq/groups.h"
#include "schema/mq/measurements.h"
#include "schema/mq/monthly.h"
#include "schema/mq/payments.h"
#include "schema/mq/requisitions.h"
#include "schema/mq/tickets.h"
#include "schema/pv/company.h"
#include "schema/tax/invoice_tracks.h"

namespace kesta {

/// The organisation's own records: fees, payments, tickets, visits, users.
const Container& mqContainer();
/// Companies, departments and projects; may be the accounting program's.
const Container& pvContainer();
/// Invoice tracks; may be the invoicing program's.
const Container& taxContainer();
/// Messages, to-do items and bulletins.
const Container& crContainer();
/// Members, staff, goods and rentals; may be the stock program's.
const Container& kdContainer();
/// Courses, classes, registrations and bookings.
const Container& coContainer();

/// All six, in the order in which an upgrade builds them.
const std::vector<const Container*>& containers();

/// By name in any case, or null. No name occurs in two containers.
const Table* findTable(QStringView name);
const View* findView(QStringView name);

} // namespace kesta
