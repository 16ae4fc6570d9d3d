#pragma once

// A member of a task group, or a proxy for the member, comes to the front desk. Each check-in raises the member's
// count in the group, so that only the slip of the latest check-in passes at picking.

#include "platform/db/database.h"

namespace kesta {

class Site;

struct CheckIn {
    QString group;
    QString member;
    /// Both blank when the member comes in person. A proxy may be given by name alone.
    QString proxyCode = {};
    QString proxyName = {};
};

/// What a check-in slip prints.
struct CheckInSlip {
    QString member;
    /// The requisition barcode as the check-in slip writes it.
    QString barcode;
    /// Blank when the member came in person.
    QString proxy;
};

/// Records the check-in at the clock's date and time, and gives the slip for it. Refuses a member who is not in the
/// group, a second proxy, and a member who is checked in already.
Outcome<CheckInSlip> checkInMember(const Site& site, const CheckIn& checkIn);
/// The slip of the member's latest check-in; refuses one who has never checked in.
Outcome<CheckInSlip> latestCheckIn(const Site& site, const QString& group, const QString& member);

} // namespace kesta
