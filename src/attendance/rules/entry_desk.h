#pragma once

// What the back-office entry desk shows of a member and of the building, and its quick add of a member at the desk.

#include "platform/db/database.h"

namespace kesta {

class Site;

/// The minutes since the entry, which the list of members inside works out for the lines in view.
extern const IntegerColumn insideMinutes;

/// Every open visit, newest first, with only the columns that the list of members inside needs to find the rest: a busy
/// club has hundreds inside, read at each member, so the names are looked up and the minutes worked out only for the
/// lines in view. The visits are all read, and not a page of them: PostgreSQL would read a page of that order off the
/// date index, past every visit of the site.
Query membersInside();

/// The member's closed visits, oldest first, with the columns that the desk's list of them shows.
Query visitHistory(const QString& member);

/// The entry desk's two figures: paid is all that the member's charge lines have had paid; unpaid the balance of the
/// lines that are not closed and not paid to the cent.
struct DeskTotals {
    Decimal paid;
    Decimal unpaid;
};

/// Free column of the open charges: "V" when the line is overdue.
extern const TextColumn overdueMark;

/// What the desk shows of the member's charges: its two figures, and the open charge lines with their items, amounts,
/// balances and overdue marks.
struct DeskCharges {
    DeskTotals totals;
    Rows lines;
};

/// What the desk shows of a member: the colour of the member's kind; below the member the expiry notice, the texts of
/// the open messages newest first, then the member's remark; the charges; the payment lines by date; and where asked
/// the closed visits and who is inside. All read together, on a server in one round trip, as each needs only the
/// member.
struct DeskView {
    int kindColour = 0;
    QString notes;
    DeskCharges charges;
    Rows payments;
    std::optional<Rows> history;
    std::optional<Rows> inside;
};
struct DeskReads {
    bool history = false;
    bool inside = false;
};
DeskView readDesk(const Reader& db, const Row& member, Date today, int noticeDays, DeskReads reads);

/// Where the typed text is no code, card or ID: the members whose phone holds it, or else those whose name does.
Query membersLike(const Reader& db, const QString& text);

/// A member added at the desk with only these; a blank code takes the next serial one.
struct QuickMember {
    QString code;
    QString name;
    int sex = 0;
    QString group;
};

/// Stores the member, adds the member to the group and, where the requisition module is on and the group has goods,
/// the member's requisition of them, in one transaction. Gives the code.
Outcome<QString> addMemberAtDesk(Site& site, const QuickMember& wanted);

} // namespace kesta
