#pragma once

// togglevisit: the one rule by which a member comes in or goes out, at the kiosk, the back-office desk, the entry
// monitor and the front-desk consoles. A code finds the member; the tests that refuse come first; then the task group
// decides; then the member's open visit of today is closed, or a new one begun. Each step that writes does so in one
// transaction, reading there what it adds to.

#include "platform/db/database.h"

#include <QDateTime>

namespace kesta {

class Settings;
class Site;

/// Where a member is let in or out; each applies the rule a little differently.
enum class EntryDesk {
    Kiosk,      ///< the front desk's full-screen station
    BackOffice, ///< the entry and exit desk: also refuses a join date after today and writes overtime
    Console,    ///< the front-desk consoles: let withdrawn members in
};

/// The member whose code, card number or ID number this is, in that order; nothing for a blank code or a miss. With
/// `columns`, the row holds those alone.
std::optional<Row> findVisitor(const Reader& db, const QString& code, const Columns& columns = {});
/// As `findVisitor`, for a code that no member has as its own: by card number, then ID number.
std::optional<Row> findVisitorByCard(const Reader& db, const QString& code, const Columns& columns = {});

/// What `checkAdmission` asks of a member, with the member's code and name.
Columns admissionColumns();

/// Refuses a blank task-group code where the site requires one.
Verdict checkGroupCode(const Settings& settings, const QString& group);

/// Whether the member's valid-until date, if any, lies before `today`.
bool hasExpired(const Row& member, Date today);

/// The refusals that stop an entry and an exit alike: withdrawn (not at the consoles), suspended, expired, and at the
/// back-office desk joined later than today. Expired is the one of `RefusalKind::Expired`, which a visit that admits
/// its member in its own transaction hands on as it stands.
Verdict checkAdmission(const Row& member, Date today, EntryDesk desk);

/// The member's open visit of `today` with the latest entry time: what the next scan closes.
std::optional<Row> openVisitToday(const Reader& db, const QString& member, Date today);

/// Whether the time as HH:MM lies outside the member's allowed times; never when either bound is blank.
bool outsideAllowedHours(const Row& member, QTime now);

/// The expiry notice of the back-office desk when the valid-until date lies 0 to `days` days ahead, else blank.
QString expiryNotice(const Row& member, Date today, int days);

/// An entry time plus so many minutes, as HH:MM:SS on the clock: past midnight it is the next day's time.
QString timeAfter(const QString& entry, int minutes);

/// The hours from a visit's date and entry time to `exit`, 4 decimals. Missing seconds count as 0.
Decimal visitHours(Date date, const QString& entry, const QDateTime& exit);

/// The minutes of a visit outside the member's allowed times: entry before `sbtime`, exit after `setime`.
Decimal overtimeMinutes(const Row& member, Date date, const QString& entry, const QDateTime& exit);

/// The minutes from a visit's date and entry time to `now`; 0 without an entry time.
int minutesInside(Date date, const QString& entry, const QDateTime& now);

/// A lesson of a class that the member attends with this entry, as the class check-in chose it.
struct ClassLesson {
    QString regidno;
    QString sclassno;
    bool gift = false;
};

struct VisitRequest {
    /// The member found by `findVisitor`, who passed `checkAdmission`.
    QString member;
    /// The task-group code typed beside it, if any.
    QString group;
    EntryDesk desk = EntryDesk::Kiosk;
    /// Counted, and named on the visit, only when the scan is an entry.
    std::optional<ClassLesson> lesson;
    /// Where given, `member` is a code typed at the desk, not yet looked up: the member of that code is read in the
    /// visit's transaction, with what `checkAdmission` asks, and admitted there, so that the scan waits for no read
    /// of its own. `admission` is given the member as read, nothing where no member has the code.
    std::optional<Row>* admission = nullptr;
    /// With `admission`, the member is read whole, as a desk that shows the member needs it.
    bool wholeMember = false;
};

enum class VisitKind {
    Entry,
    Exit,
    JoinedGroup,     ///< added to the task group with a visit closed at once
    JoinedGroupOnly, ///< added to the task group, no visit
};

struct VisitDone {
    VisitKind kind;
    /// The visit written or closed; empty for `JoinedGroupOnly`.
    Row visit;
    /// A notice to show before the outcome: the member is not in the group but was let in.
    QString notice;
    /// The member's count of visits as the transaction left it, after an entry or an exit; empty for a group joined.
    std::optional<Decimal> visits = {};
};

/// What the desk says after it: "S入場成功", "S離場成功", or nothing for a group joined.
QString visitMessage(VisitKind kind);

/// Applies the task-group rule, then lets the member in or out, in one transaction.
Outcome<VisitDone> togglevisit(Site& site, const VisitRequest& request);

/// The member as a new member of the task group, numbered after its last one; read inside the transaction that adds it.
Row groupMember(const Site& site, const Reader& tx, const QString& group, const QString& member, const QDateTime& now);

/// The back-office desk's ticks and note, written on the member's newest visit without an entry or exit time.
Verdict markVisit(Site& site, const QString& member, const std::array<int, 10>& ticks, const QString& note);

} // namespace kesta

namespace kesta {

/// Whether the site counts a class's lessons as its students come in, with the courses in use.
bool countsLessonsAtEntry(const Settings& settings);

/// Whether the class check-in has anything to offer the member: a registration with lessons left in a class that is
/// not finished. Asked only where lessons are counted at the entry.
bool offersClassCheckIn(const Reader& db, const Settings& settings, const QString& member);

} // namespace kesta
