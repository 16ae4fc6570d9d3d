/*
 * Decides what a scan at a desk does to a member's visit, and holds the lookups, admission tests
 * and time sums that this needs. A code is resolved by findVisitor and tested by checkAdmission,
 * or togglevisit does both in its own transaction when the request carries admission. togglevisit
 * then adds the member to the task group, closes today's open visit or begins a new one. A visit
 * counts as open while its exit time mltime is empty, and the queries and writes here rest on
 * that.
 */
#include "attendance/rules/visits.h"

#include "courses/rules/lesson_counting.h"
#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/co/courses.h"
#include "schema/co/registrations.h"
#include "schema/kd/members.h"
#include "schema/mq/attendance.h"
#include "schema/mq/groups.h"

#include <algorithm>

namespace kesta {

namespace {

QString clockTime(const QDateTime& moment)
{
    return moment.time().toString("HH:mm:ss");
}

/// An entry or exit time as stored: HH:MM:SS, or HH:MM whose seconds count as 0.
QTime timeOf(const QString& text)
{
    // The stored form, read at once: the desk reads the entry time of everyone inside at each member.
    const auto digit = [&text](int at) {
        return text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
    };
    // The quick path takes exactly eight characters with colons at positions 2 and 5. Anything
    // else, such as "08:05" or a padded text, goes on to the slower parsing below, where "08:05"
    // becomes 08:05:00.
    if (text.size() == 8 && text[2] == u':' && text[5] == u':') {
        const int digits[] = {digit(0), digit(1), digit(3), digit(4), digit(6), digit(7)};
        if (std::ranges::none_of(digits, [](int d) { return d < 0; })) {
            const QTime time(digits[0] * 10 + digits[1], digits[2] * 10 + digits[3], digits[4] * 10 + digits[5]);
            if (time.isValid())
                return time;
        }
    }
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, "HH:mm:ss");
    if (!time.isValid())
        time = QTime::fromString(trimmed.left(5), "HH:mm");
    return time;
}

/// A bound of the allowed times (HH:MM); invalid when its hour digits are blank.
QTime boundOf(const QString& text)
{
    if (text.left(2).trimmed().isEmpty())
        return {};
    return QTime::fromString(text.left(5), "HH:mm");
}

QDateTime momentOf(Date date, const QString& entry)
{
    // A QDateTime built from a valid date and an invalid time starts at midnight, so an unreadable
    // entry time counts as 00:00:00 of the visit's date.
    return QDateTime(date.toQDate(), timeOf(entry));
}

/// The user that a visit names: the one logged in, or nobody when there is no login.
QString userStamp(const Site& site)
{
    return site.settings()[setting::loginRequired] ? site.session().user : QString();
}

bool inGroup(const Reader& db, const QString& group, const QString& member)
{
    return db.exists(from(ctmgpitem).where(ctmgpitem.groupno == group && ctmgpitem.ctmno == member));
}

/// The visits of the member, a code or the column that holds it, that `openVisitToday` takes the first of.
template <class Member>
Condition openVisitOf(const Member& member, Date today)
{
    // The date is part of the test, so a visit left open yesterday is not closed by a scan today;
    // that scan begins a new one.
    return mindata.ctmno == member && mindata.tradedate == today && isEmpty(mindata.mltime);
}

Order openVisitOrder()
{
    return {descending(mindata.mtime)};
}

/// What an exit reads of the visit that it closes.
const Columns& openVisitColumns()
{
    // togglevisit copies exactly these columns into the visit that it closes. A column that the
    // exit comes to use must be added here, or it would be blank there.
    static const Columns columns{mindata.tradedate, mindata.mtime, mindata.mltime, mindata.mmemo, mindata.overtime};
    return columns;
}

} // namespace

Row groupMember(const Site& site, const Reader& tx, const QString& group, const QString& member, const QDateTime& now)
{
    // A group without a header row still gets its line, with the values taken from an empty
    // header.
    const Row header = tx.first(from(ctmgroup).where(ctmgroup.groupno == group)).value_or(Row(ctmgroup));
    Row line(ctmgpitem);
    line[ctmgpitem.groupno] = group;
    line[ctmgpitem.salesno] = header[ctmgroup.salesno];
    line[ctmgpitem.datadate] = header[ctmgroup.datadate];
    // The new line number is one above the group's highest, so a group whose last line is 7 gets
    // 8. Reading it through the transaction that inserts the line keeps the two steps together.
    line[ctmgpitem.line_no] = tx.highest(ctmgpitem.line_no, ctmgpitem.groupno == group).toNumber() + 1;
    line[ctmgpitem.ctmno] = member;
    line[ctmgpitem.intime] = clockTime(now);
    line[ctmgpitem.indate] = site.today();
    if (site.settings()[setting::loginRequired])
        line[ctmgpitem.note1] = cutToWidth(site.session().user + "-" + site.session().userName, 60);
    return line;
}

namespace {

// Builds the row without storing it and leaves the exit time empty, so the visit is open unless
// the caller fills that in. joinGroup and the entry part of togglevisit both start from it.
Row newVisit(const Site& site, const VisitRequest& request, const QString& group, Date date, const QString& time)
{
    Row visit(mindata);
    visit[mindata.ctmno] = request.member;
    visit[mindata.tradedate] = date;
    visit[mindata.mtime] = time;
    visit[mindata.groupno] = group;
    visit[mindata.nowuser] = userStamp(site);
    visit[mindata.schno] = site.session().shift;
    if (request.lesson)
        visit[mindata.sclassno] = request.lesson->sclassno;
    return visit;
}

// Runs in the caller's transaction, so the lesson is counted only if the visit is committed too.
// An exit must not call it, or a lesson would be counted twice.
void countLesson(Transaction& tx, const VisitRequest& request)
{
    if (request.lesson)
        countCheckInLesson(tx, request.lesson->regidno, request.lesson->gift);
}

/// Modes that add the member to the task group end the scan there.
Outcome<VisitDone> joinGroup(Site& site, const VisitRequest& request, bool withVisit)
{
    const QDateTime now = site.clock().now();
    try {
        Transaction tx(site.db());
        // Tested inside the transaction that adds the line, so that a second scan of the same
        // member is refused and does not add another line.
        if (inGroup(tx, request.group, request.member)) {
            const QString name = tx.lookUp(ctm.ctmname, ctm.ctmno == request.member);
            return Refusal{"S 會員「" + name + "」已存在於編組資料內"};
        }
        tx.insert(groupMember(site, tx, request.group, request.member, now));
        Row visit;
        if (withVisit) {
            visit = newVisit(site, request, request.group, site.today(), clockTime(now));
            // Equal entry and exit times close the visit at once, so the next scan does not find
            // it open and take it for one to close.
            visit[mindata.mltime] = visit[mindata.mtime];
            tx.insert(visit);
            countLesson(tx, request);
        }
        tx.commit();
        return VisitDone{withVisit ? VisitKind::JoinedGroup : VisitKind::JoinedGroupOnly, visit, {}};
    } catch (const Error&) {
        // A database error on the way leaves the try block before the commit and reaches the desk
        // as a refusal, not as an exception.
        return Refusal{"S 資料存檔失敗，請重新操作"};
    }
}

// The keys are tried one after the other and the first hit wins. If a code is one member's number
// and another's card number, the order of the keys decides who is found.
std::optional<Row> findVisitorBy(const Reader& db, const QString& code, const Columns& columns,
                                 std::initializer_list<const TextColumn*> keys)
{
    const QString wanted = scannedCode(code);
    if (wanted.isEmpty())
        return {};
    const Query members = columns.empty() ? from(ctm) : from(ctm).select(columns);
    for (const TextColumn* column : keys)
        if (auto member = db.first(members.where(*column == wanted)))
            return member;
    return {};
}

} // namespace

std::optional<Row> findVisitor(const Reader& db, const QString& code, const Columns& columns)
{
    return findVisitorBy(db, code, columns, {&ctm.ctmno, &ctm.cardno, &ctm.idno});
}

std::optional<Row> findVisitorByCard(const Reader& db, const QString& code, const Columns& columns)
{
    return findVisitorBy(db, code, columns, {&ctm.cardno, &ctm.idno});
}

Columns admissionColumns()
{
    return {ctm.ctmno, ctm.ctmname, ctm.chgmode, ctm.atvdate, ctm.indate};
}

Verdict checkGroupCode(const Settings& settings, const QString& group)
{
    if (settings[setting::groupCodeInput] == GroupCodeInput::Required && group.trimmed().isEmpty())
        return Refusal{"S 任務編組代號不可為空白"};
    return {};
}

bool hasExpired(const Row& member, Date today)
{
    // The valid-until day itself still counts: a member valid until today has not expired, and one
    // without a date never does.
    return !member[ctm.atvdate].isEmpty() && member[ctm.atvdate] < today;
}

// The first test that fails gives the message, so a suspended member who has also expired is told
// of the suspension. At the consoles a withdrawn member passes the first test but can still be
// refused as expired.
Verdict checkAdmission(const Row& member, Date today, EntryDesk desk)
{
    const Decimal status = member[ctm.chgmode];
    if (status == MemberStatus::Withdrawn && desk != EntryDesk::Console)
        return Refusal{"S 此卡號目前退會,請申請入會"};
    if (status == MemberStatus::Suspended)
        return Refusal{"S 此卡號目前休會中,請先申請復會"};
    if (hasExpired(member, today))
        return Refusal{"S 此卡號已超過有效日,請先申請入會或延長有效日", {}, RefusalKind::Expired};
    if (desk == EntryDesk::BackOffice && !member[ctm.indate].isEmpty() && member[ctm.indate] > today)
        return Refusal{"S 此卡號入會日期尚未開始,請確認入會日期"};
    return {};
}

std::optional<Row> openVisitToday(const Reader& db, const QString& member, Date today)
{
    return db.first(from(mindata).where(openVisitOf(member, today)).orderBy(openVisitOrder()));
}

bool outsideAllowedHours(const Row& member, QTime now)
{
    const QString from = member[ctm.sbtime], until = member[ctm.setime];
    if (!boundOf(from).isValid() || !boundOf(until).isValid())
        return false;
    // Comparing texts works because both sides are HH:MM with leading zeros. Both bounds are
    // inside: with an end of 22:00, 22:00:59 still reads "22:00" and is allowed, and 22:01 is not.
    const QString time = now.toString("HH:mm");
    return time < from.left(5) || time > until.left(5);
}

QString expiryNotice(const Row& member, Date today, int days)
{
    const Date until = member[ctm.atvdate];
    // A period of 0 days or less turns the notice off, even for a member whose last day is today.
    // With 7 days, a date 7 days ahead gives the notice and one 8 days ahead does not.
    if (days <= 0 || until.isEmpty() || until < today || today.daysTo(until) > days)
        return {};
    return "會員將於" + until.toString(DateStyle::YearMonthDay) + "到期";
}

QString timeAfter(const QString& entry, int minutes)
{
    return timeOf(entry).addSecs(qint64(minutes) * 60).toString("HH:mm:ss");
}

Decimal visitHours(Date date, const QString& entry, const QDateTime& exit)
{
    // An entry at 09:00:00 and an exit at 10:40:00 are 6000 seconds apart, which gives 1.6667
    // hours.
    const qint64 seconds = momentOf(date, entry).secsTo(exit);
    return (Decimal(seconds) / Decimal(3600)).rounded(4);
}

// The two ends are counted apart and added, and a blank bound adds nothing for its own end. With
// allowed times 09:00 to 22:00, an entry at 08:45:00 gives 900 seconds and an exit at 22:10:30
// gives 630, together 25.5 minutes. Cutting each part off at 0 keeps a late entry from making up
// for a late exit.
Decimal overtimeMinutes(const Row& member, Date date, const QString& entry, const QDateTime& exit)
{
    qint64 seconds = 0;
    if (const QTime from = boundOf(member[ctm.sbtime]); from.isValid()) {
        const QDateTime entered = momentOf(date, entry), bound(date.toQDate(), from);
        seconds += std::max<qint64>(0, entered.secsTo(bound));
    }
    if (const QTime until = boundOf(member[ctm.setime]); until.isValid())
        seconds += std::max<qint64>(0, QDateTime(date.toQDate(), until).secsTo(exit));
    return (Decimal(seconds) / Decimal(60)).rounded(4);
}

int minutesInside(Date date, const QString& entry, const QDateTime& now)
{
    if (entry.trimmed().isEmpty() || date.isEmpty())
        return 0;
    // Whole minutes only: 119 seconds inside count as 1.
    return int(momentOf(date, entry).secsTo(now) / 60);
}

QString visitMessage(VisitKind kind)
{
    switch (kind) {
    case VisitKind::Entry:
        return "S入場成功";
    case VisitKind::Exit:
        return "S離場成功";
    default:
        return {};
    }
}

// The group rules that add a member are settled first and return from joinGroup, without the
// admission test below. Otherwise one read brings the member and any open visit of today, and
// whether that visit is there decides between exit and entry. Every refusal returns before a
// commit.
Outcome<VisitDone> togglevisit(Site& site, const VisitRequest& request)
{
    const auto rule = site.settings()[setting::groupEntryRule];
    const bool grouped = !request.group.trimmed().isEmpty();
    if (grouped && rule == GroupEntryRule::AddToGroup)
        return joinGroup(site, request, true);
    if (grouped && rule == GroupEntryRule::AddWithoutEntry)
        return joinGroup(site, request, false);

    // The clock is read once, so the date searched, the times stored and the hours worked out
    // belong to the same moment, even around midnight.
    const QDateTime now = site.clock().now();
    const Date today(now.date());
    // What the visit needs of the member: the name for a notice, the group, the count of visits that an entry
    // raises and written back alone, and the hours that an exit at the back office counts overtime by; and beside it
    // its open visit of today with the latest entry time, which the scan closes. Read in one statement, which finds
    // too whether the member is still on file: a member deleted meanwhile gets no visit. It goes with the beginning:
    // its answer decides what is written.
    Columns columns{ctm.ctmno, ctm.ctmname, ctm.groupno, ctm.incount, ctm.sbtime, ctm.setime};
    if (request.admission)
        columns.insert(columns.end(), {ctm.chgmode, ctm.atvdate, ctm.indate});
    std::vector<Rows> found;
    Transaction tx(site.db(),
                   {(request.admission && request.wholeMember ? from(ctm) : from(ctm).select(columns))
                        .where(ctm.ctmno == request.member)
                        .lookUp(openVisitColumns(), openVisitOf(ctm.ctmno, today), openVisitOrder())
                        .limit(1)},
                   found);
    Rows& members = found.front();
    // Handed over before any refusal, so the desk can show the member it read even when the scan
    // is then turned down.
    if (request.admission)
        *request.admission = members.empty() ? std::nullopt : std::optional(members[0]);
    if (members.empty())
        return Refusal{"S 無此會員資料"};
    Row* member = &members[0];
    if (request.admission)
        if (const Verdict admitted = checkAdmission(*member, today, request.desk); admitted.refused())
            return admitted.refusal();
    QString notice;
    // Under the Refuse rule a member outside the group is stopped here. Under the rules left, the
    // scan goes on and the same text travels with the result as a notice.
    if (grouped && !inGroup(tx, request.group, request.member)) {
        notice = "S 會員「" + (*member)[ctm.ctmname] + "」不在編組資料內";
        if (rule == GroupEntryRule::Refuse)
            return Refusal{notice};
    }
    // Its date is today's wherever it was found.
    if (!member->value(mindata.tradedate).isEmpty()) {
        Row visit(mindata);
        for (const ColumnRef& column : openVisitColumns())
            visit.set(*column, member->value(*column));
        visit[mindata.ctmno] = request.member;
        // This must come before the next line, which overwrites the exit time that is added to the
        // memo here.
        visit[mindata.mmemo] = visit[mindata.mmemo] + visit[mindata.mltime];
        visit[mindata.mltime] = clockTime(now);
        visit[mindata.ttime] = visitHours(visit[mindata.tradedate], visit[mindata.mtime], now);
        visit[mindata.nowuser] = userStamp(site);
        // At the other desks the overtime stays as it was read, so the update below writes the old
        // value back.
        if (request.desk == EntryDesk::BackOffice)
            visit[mindata.overtime] = overtimeMinutes(*member, visit[mindata.tradedate], visit[mindata.mtime], now);
        // Every row of the same member, date and entry time is the same visit; read under the lock, it is there, so
        // the update goes with the commit.
        tx.updateUncounted(mindata,
                           {{mindata.mmemo, visit[mindata.mmemo]},
                            {mindata.mltime, visit[mindata.mltime]},
                            {mindata.ttime, visit[mindata.ttime]},
                            {mindata.nowuser, visit[mindata.nowuser]},
                            {mindata.overtime, visit[mindata.overtime]}},
                           mindata.ctmno == request.member && mindata.tradedate == visit[mindata.tradedate] &&
                               mindata.mtime == visit[mindata.mtime] && isEmpty(mindata.mltime));
        tx.commit();
        return VisitDone{VisitKind::Exit, visit, notice, (*member)[ctm.incount]};
    }
    // The typed group goes on the visit when there is one, otherwise the member's own group.
    const QString group = grouped ? request.group.trimmed() : (*member)[ctm.groupno];
    Row visit = newVisit(site, request, group, today, clockTime(now));
    // With automatic exit the visit is stored already closed: an entry at 14:00:00 with 90 minutes
    // gets 15:30:00. The next scan that day then finds no open visit and counts as another entry.
    if (site.settings()[setting::automaticExit])
        visit[mindata.mltime] = timeAfter(visit[mindata.mtime], site.settings()[setting::automaticExitMinutes]);
    (*member)[ctm.incount] += 1;
    // Read under the lock: the count's write goes with the commit.
    tx.saveRead(members);
    tx.insert(visit);
    countLesson(tx, request);
    tx.commit();
    return VisitDone{VisitKind::Entry, visit, notice, (*member)[ctm.incount]};
}

Verdict markVisit(Site& site, const QString& member, const std::array<int, 10>& ticks, const QString& note)
{
    Transaction tx(site.db());
    // Unlike the search for an exit, this one is not tied to today, so a visit left open on an
    // earlier day can still be marked. The order by date and then entry time makes the newest one
    // win.
    auto visit = tx.first(from(mindata)
                              .where(mindata.ctmno == member && (isEmpty(mindata.mtime) || isEmpty(mindata.mltime)))
                              .orderBy({descending(mindata.tradedate), descending(mindata.mtime)}));
    if (!visit)
        return Refusal{"S 此會員目前沒有入場記錄,無法更新註記"};
    // The ticks count from 0 and the columns from 1, so ticks[0] goes to rmark(1) and ticks[9] to
    // rmark(10).
    for (int i = 0; i < 10; ++i)
        (*visit)[mindata.rmark(i + 1)] = ticks[size_t(i)];
    (*visit)[mindata.rrem] = cutToWidth(note, 40);
    tx.save(*visit);
    tx.commit();
    return {};
}

} // namespace kesta

namespace kesta {

bool countsLessonsAtEntry(const Settings& settings)
{
    return settings[setting::courseModule] && settings[setting::lessonsCountedAtEntry];
}

// Stops at the first registration that qualifies. A registration with rqty 9 of times 10 still has
// a lesson left, while one with 10 of 10 is passed over without looking up its class.
bool offersClassCheckIn(const Reader& db, const Settings& settings, const QString& member)
{
    if (!countsLessonsAtEntry(settings))
        return false;
    for (const Row& registration : db.rows(from(classreg).where(classreg.ctmno == member)))
        if (registration[classreg.rqty] < registration[classreg.times] &&
            db.exists(from(sclass).where(sclass.sclassno == registration[classreg.sclassno] && sclass.stype != 3)))
            return true;
    return false;
}

} // namespace kesta
