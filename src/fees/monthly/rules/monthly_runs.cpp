/*
 * Makes a month's charge slips and work orders from the members' standing settings, and reads them
 * back for printing. A run checks the due date and the numbering, collects the settings that fall
 * due, takes its numbers and writes everything in one transaction. The sheets find their lines by
 * due date, members and items, narrowed on request to a batch or to given numbers. Both sides use
 * takesPart and dueDateOf, so the same criteria lead a reprint to the same date and the same
 * choice of members.
 */
#include "fees/monthly/rules/monthly_runs.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/monthly/rules/schedule.h"
#include "framework/library/numbering.h"
#include "schema/kd/members.h"
#include "schema/mq/monthly.h"

#include <QSet>

#include <algorithm>
#include <span>

namespace kesta {

namespace sheet {

// The column for the nth item name of a charge sheet, with n from 1 to itemsShown; at() throws for
// anything else. The columns are made once and kept, so the references stay valid.
const TextColumn& itemName(int n)
{
    static const std::deque<TextColumn> columns = [] {
        std::deque<TextColumn> made;
        for (int index = 1; index <= itemsShown; ++index)
            made.emplace_back(QString("itemname%1").arg(index).toUtf8().constData(), 80);
        return made;
    }();
    return columns.at(n - 1);
}

// Numbered like itemName: itemName(3) and amount(3) are the columns itemname3 and amount3 and
// describe the same charge line.
const NumberColumn& amount(int n)
{
    static const std::deque<NumberColumn> columns = [] {
        std::deque<NumberColumn> made;
        for (int index = 1; index <= itemsShown; ++index)
            made.emplace_back(QString("amount%1").arg(index).toUtf8().constData(), 14, 4);
        return made;
    }();
    return columns.at(n - 1);
}

// The total and the count cover all of a member's lines, including those beyond itemsShown that
// get no name and amount of their own on the sheet.
const NumberColumn total{"tamount", 14, 4};
const NumberColumn count{"count", 5};
const TextColumn period{"rem", 100};
const TextColumn paymentWay{"udffld", 100};

} // namespace sheet

namespace {

constexpr int batchWidth = 15;

// Selects the member code alone, so that the query can serve as the list in a oneOf condition.
Query participants(const MonthlyCriteria& criteria)
{
    return from(ctm).select({ctm.ctmno}).where(takesPart(criteria));
}

QString batchOf(const MonthlyCriteria& criteria)
{
    // Trimmed before it is cut, so leading blanks use up none of the width: a batch of 18
    // characters keeps its first 15.
    return criteria.batch.trimmed().left(batchWidth);
}

/// The settings due, member by member in code order, with the columns `read` or all of them. A member's come by item
/// in the stored order of the items, and those of one item in their own stored order.
struct DueSettings {
    // Owns the rows that `ordered` points to, so it must not be changed once the pointers are
    // taken.
    Rows read;
    /// The settings in that order, pointing into `read`, and where each member's begin among them.
    std::vector<const Row*> ordered;
    std::vector<std::size_t> starts;

    int members() const { return int(starts.size()); }
    std::span<const Row* const> ofMember(int member) const
    {
        // A member's settings end where the next member's begin, and the last member's at the end
        // of the list. With starts 0, 3, 5 and six settings, member 1 has settings 3 and 4, and
        // member 2 has setting 5. The index must be below members(); it is not checked.
        const std::size_t end = member + 1 < members() ? starts[std::size_t(member) + 1] : ordered.size();
        return std::span(ordered).subspan(starts[std::size_t(member)], end - starts[std::size_t(member)]);
    }
};

// Serves charge settings and work settings alike. `item` is the code on the setting and `code` the
// same code in its own table. A `read` that is not empty must include the member and the item,
// because the sorting below reads both.
template <class Settings>
DueSettings settingsDue(const Reader& db, const Settings& settings, const TextColumn& item, const TextColumn& code,
                        const MonthlyCriteria& criteria, const Columns& read = {})
{
    const Query items = from(*code.table()).select({code}).where(within(code, criteria.items));
    std::map<QString, int> places;
    // The items are few, and read in one answer, which needs no read transaction around it.
    for (const Row& row : db.rows(items))
        places.try_emplace(row[code], int(places.size()));
    Query query = from(settings);
    if (!read.empty())
        query = query.select(read);
    // A setting must fall due, belong to a member who takes part and be for an item in the range.
    // Settings without a member are left out, as there is nobody to make a slip for.
    DueSettings due{db.rows(query.where(fallsDue(settings, criteria.month, criteria.day))
                                .where(within(settings.ctmno, criteria.members) && !isEmpty(settings.ctmno))
                                .where(oneOf(settings.ctmno, participants(criteria)) && oneOf(item, items))
                                .orderBy({settings.ctmno})),
                    {},
                    {}};
    // Sorted as the rows are, by member and then by the item's place, each setting's keys taken once; a sort that
    // keeps the order of equals leaves one item's settings in their stored order.
    struct Keyed {
        // Points at the value inside the row, so the sort compares members without looking up a
        // column or copying text each time.
        const Value* member;
        int place;
        const Row* setting;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(due.read.size()));
    for (const Row& setting : due.read) {
        // The items and the settings are read separately, so a setting may name an item that was
        // added in between. It gets a place after all the known ones.
        const auto place = places.find(setting[item]);
        keyed.push_back(
            {&setting.value(settings.ctmno), place == places.end() ? int(places.size()) : place->second, &setting});
    }
    // The member is compared again here, though the query has sorted by it, because the grouping
    // below needs members that are equal by this very comparison to stand together.
    std::ranges::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
        const auto byMember = *a.member <=> *b.member;
        return byMember != 0 ? byMember < 0 : a.place < b.place;
    });
    due.ordered.reserve(keyed.size());
    for (std::size_t at = 0; at < keyed.size(); ++at) {
        // A new member begins at the first setting and wherever the code differs from the one
        // before, so each member in `starts` has at least one setting.
        if (at == 0 || (*keyed[at].member <=> *keyed[at - 1].member) != 0)
            due.starts.push_back(at);
        due.ordered.push_back(keyed[at].setting);
    }
    return due;
}

/// Refuses what no run may begin with: a day that does not exist, numbers that are typed.
Outcome<Date> checkRun(const Site& site, const MonthlyCriteria& criteria, const Numbering& numbering,
                       const QString& whenTyped)
{
    // The due date found here is handed back, so that the run stamps its lines with the date that
    // was checked.
    const auto due = dueDateOf(site, criteria.month, criteria.day);
    if (due.refused())
        return due;
    if (!isAutomatic(site, numbering))
        return Refusal{whenTyped};
    return due;
}

/// Refuses a run that no member takes part in. A setting that falls due is of a member who takes part, so the members
/// are looked for only where none does.
Verdict checkMembers(const Site& site, const MonthlyCriteria& criteria, bool anyDue)
{
    // Where members take part but nothing is due, the run is not refused and goes on with a count
    // of zero.
    if (!anyDue && !site.db().exists(participants(criteria)))
        return Refusal{"S 無可產生收費單之會員，請重新確認！"};
    return {};
}

void tell(const RunProgress& progress, const QString& member, qint64 done, qint64 total)
{
    // Progress is optional, and an empty callback is passed over.
    if (progress)
        progress(member, done, total);
}

/// The lines or orders of the members and items that the criteria take.
Condition chosen(const MonthlyCriteria& criteria, const Column& member, const Column& item)
{
    // Who takes part is judged anew at printing: with skipStopped, a member stopped since the run
    // no longer gets a sheet.
    return within(member, criteria.members) && within(item, criteria.items) && oneOf(member, participants(criteria));
}

Rows onlyOfRun(Rows rows, const Column& number, const SheetChoice& choice)
{
    // An empty list of numbers means no restriction, not an empty result, so a reprint that names
    // none keeps all rows.
    if (!choice.run.isEmpty()) {
        const QSet<QString> run(choice.run.begin(), choice.run.end());
        rows.removeIf([&](const Row& row) { return !run.contains(row.value(number).toString()); });
    }
    return rows;
}

QString customFieldNamed(const Row& member, const QString& caption)
{
    // A member's own fields come as pairs of caption and value, and the first whose caption
    // matches exactly wins. The row must hold all twenty pairs; without a match the text is empty.
    for (int n = 1; n <= 20; ++n) {
        if (member[ctm.udfcap(n)] == caption)
            return member[ctm.udffld(n)];
    }
    return {};
}

/// The cycle of each member's first setting of each fee item, in setting number order.
std::map<std::pair<QString, QString>, int> cyclesOf(const Reader& db, const MonthlyCriteria& criteria)
{
    std::map<std::pair<QString, QString>, int> cycles;
    db.forEach(from(payset)
                   .select({payset.ctmno, payset.itemno, payset.mcycle})
                   .where(within(payset.ctmno, criteria.members))
                   .orderBy({payset.tradeno}),
               [&](const Row& setting) {
                   // The first setting to arrive stays and later ones are ignored: if settings
                   // 0003 and 0008 are for the same member and fee, with cycles 1 and 3, the
                   // answer is 1. Settings that are not due this month count as well.
                   cycles.try_emplace({setting[payset.ctmno], setting[payset.itemno]}, setting[payset.mcycle].toInt());
               });
    return cycles;
}

} // namespace

Condition takesPart(const MonthlyCriteria& criteria)
{
    // A member kind that is not given restricts nothing. Stopped members take part unless the
    // criteria skip them.
    Condition condition = within(ctm.ctmno, criteria.members) && equalsIfGiven(ctm.ckindno, criteria.memberKind);
    return criteria.skipStopped ? condition && ctm.stopmk == 0 : condition;
}

// Makes one slip for each member with settings due, and one line on it for each setting. The
// numbers returned are in the order of the members.
Outcome<QStringList> chargeMonthly(const Site& site, const MonthlyCriteria& criteria, const RunProgress& progress)
{
    const auto due = checkRun(site, criteria, numbering::charge(), "S 請先將收費單號改為流水號，否則無法整批產生");
    if (due.refused())
        return due.refusal();
    // Of each setting the slip takes its member, item and amount, where a setting has some fifty columns.
    const DueSettings members = settingsDue(site.db(), payset, payset.itemno, costi.itemno, criteria,
                                            {payset.ctmno, payset.itemno, payset.amount});
    if (const Verdict taking = checkMembers(site, criteria, members.members() > 0); taking.refused())
        return taking.refusal();
    const int count = members.members();
    // One number for each member, all taken before the transaction opens. The number at an index
    // belongs to the member at that index, so the two must stay in step.
    const auto numbers = takeNumbers(site, numbering::charge(), site.today(), count);
    if (numbers.refused())
        return numbers;

    Transaction tx(site.db());
    Row header(charge);
    header[charge.datadate] = site.today();
    header[charge.batchno] = batchOf(criteria);
    // The header is filled before it is handed over, with what all slips share; the number and the
    // member are given with each slip.
    NewChargeSlips slips(tx, header);
    // One row serves for all lines. The due date stays in it, while item and amount are
    // overwritten for each setting before it is copied.
    Row line(chargei);
    line[chargei.exdate] = *due;
    std::vector<Row> lines;
    std::vector<const Row*> given;
    for (int index = 0; index < count; ++index) {
        const std::span<const Row* const> settings = members.ofMember(index);
        const QString& member = (*settings[0])[payset.ctmno];
        tell(progress, member, index, count);
        lines.clear();
        for (const Row* setting : settings) {
            line[chargei.itemno] = (*setting)[payset.itemno];
            // Charged to two decimals, so a setting of 33.333 becomes 33.33.
            line[chargei.amount] = (*setting)[payset.amount].rounded(2);
            lines.push_back(line);
        }
        // The pointers are gathered only once all lines are in place, because a push_back may move
        // the earlier ones and leave pointers to them dangling.
        given.clear();
        for (const Row& made : lines)
            given.push_back(&made);
        slips.add(numbers->at(index), member, given);
    }
    tx.commit();
    return numbers;
}

// Unlike the charge run, makes one order for each setting: a member with two kinds of work due
// gets two orders and two numbers.
Outcome<QStringList> orderMonthlyWork(const Site& site, const MonthlyCriteria& criteria, const RunProgress& progress)
{
    const auto due = checkRun(site, criteria, numbering::workOrder(), "S 請先將工作單號改為流水號，否則無法整批產生");
    if (due.refused())
        return due.refusal();
    const DueSettings orders = settingsDue(site.db(), workset, workset.workno, worki.workno, criteria);
    // Copies the settings in their sorted order, so that the orders are numbered by member and
    // then by item.
    Rows settings(workset.shape());
    for (const Row* setting : orders.ordered)
        settings.add(*setting);
    if (const Verdict taking = checkMembers(site, criteria, !settings.empty()); taking.refused())
        return taking.refusal();
    const int count = settings.size();
    const auto numbers = takeNumbers(site, numbering::workOrder(), site.today(), count);
    if (numbers.refused())
        return numbers;

    Transaction tx(site.db());
    // One row is reused for every order. Number, member and work are set anew before each insert;
    // dates and batch are the same throughout.
    Row order(work);
    order[work.datadate] = site.today();
    order[work.tradedate] = *due;
    order[work.batchno] = batchOf(criteria);
    for (int index = 0; index < count; ++index) {
        order[work.tradeno] = numbers->at(index);
        order[work.ctmno] = settings[index][workset.ctmno];
        order[work.workno] = settings[index][workset.workno];
        tell(progress, order[work.ctmno], index, count);
        tx.insert(order);
    }
    tx.commit();
    return numbers;
}

// Gives one row for each member, built from the charge lines due on the day. Lines from several
// slips are put together on one sheet.
Outcome<Rows> chargeSheets(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice, bool byAddress)
{
    const auto due = dueDateOf(site, criteria.month, criteria.day);
    if (due.refused())
        return due.refusal();
    Columns memberColumns{ctm.ctmname, ctm.addressc};
    // All twenty pairs are read because the caption looked for below may stand in a different pair
    // for each member.
    for (int n = 1; n <= 20; ++n)
        memberColumns.insert(memberColumns.end(), {ctm.udfcap(n), ctm.udffld(n)});
    Query query = from(chargei)
                      .select({chargei.tradeno, chargei.ctmno, chargei.itemno, chargei.amount})
                      .lookUp({costi.itemname}, costi.itemno == chargei.itemno)
                      .lookUp(memberColumns, ctm.ctmno == chargei.ctmno)
                      .where(chargei.exdate == *due && chosen(criteria, chargei.ctmno, chargei.itemno))
                      .orderBy({chargei.ctmno});
    // The batch stands on the slip's head, not on its lines, so the slips are found first. It is
    // matched by its beginning: batch A1 also takes slips of A10.
    if (choice.byBatch)
        query = query.where(oneOf(
            chargei.tradeno, from(charge).select({charge.tradeno}).where(startsWith(charge.batchno, criteria.batch))));
    const Rows lines = onlyOfRun(site.db().rows(query), chargei.tradeno, choice);

    const auto cycles = cyclesOf(site.db(), criteria);
    Columns columns{chargei.tradeno, chargei.ctmno, ctm.ctmname, ctm.addressc};
    for (int n = 1; n <= sheet::itemsShown; ++n)
        columns.insert(columns.end(), {sheet::itemName(n), sheet::amount(n)});
    columns.insert(columns.end(), {sheet::total, sheet::count, sheet::period, sheet::paymentWay});
    Rows sheets(columns);
    for (const Rows& member : lines.groupedBy({chargei.ctmno})) {
        const Row& first = member[0];
        Row& sheetRow = sheets.add();
        sheetRow.copyFrom(first);
        // Replaces the number just copied from the first line. Where a member's lines come from
        // several slips, the sheet bears the number of the last line's slip.
        sheetRow[chargei.tradeno] = member[member.size() - 1][chargei.tradeno];
        for (int index = 0; index < member.size(); ++index) {
            if (index < sheet::itemsShown) {
                sheetRow[sheet::itemName(index + 1)] = member[index][costi.itemname];
                sheetRow[sheet::amount(index + 1)] = member[index][chargei.amount];
            }
        }
        sheetRow[sheet::total] = member.sum(chargei.amount);
        sheetRow[sheet::count] = member.size();
        // The period is that of the first line's item and stands for the whole sheet. An item
        // without a setting, such as a fee charged by hand, counts as cycle 0.
        const auto cycle = cycles.find({first[chargei.ctmno], first[chargei.itemno]});
        sheetRow[sheet::period] = periodText(*due, cycle == cycles.end() ? 0 : cycle->second);
        sheetRow[sheet::paymentWay] = customFieldNamed(first, "收費方式");
    }
    // The sheets are made in member order and sorted again only when they are wanted by address.
    if (byAddress)
        sheets.sort({ctm.addressc});
    return sheets;
}

// Gives one row for each order, with no grouping by member as on the charge sheets.
Outcome<Rows> workSheets(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                         bool oneForAddress)
{
    const auto due = dueDateOf(site, criteria.month, criteria.day);
    if (due.refused())
        return due.refusal();
    Query query =
        from(work)
            .select({work.tradeno, work.datadate, work.ctmno, work.workno, work.tradedate, work.remark, work.batchno})
            .lookUp({worki.workname}, worki.workno == work.workno)
            .lookUp({ctm.ctmname, ctm.rem, ctm.tel1, ctm.addressc, ctm.clamtel}, ctm.ctmno == work.ctmno)
            .where(work.tradedate == *due && chosen(criteria, work.ctmno, work.workno))
            .orderBy({work.ctmno});
    // The batch is on the order itself, so no second query is needed as for the charges.
    if (choice.byBatch)
        query = query.where(startsWith(work.batchno, criteria.batch));
    Rows orders = onlyOfRun(site.db().rows(query), work.tradeno, choice);
    if (oneForAddress) {
        std::set<std::pair<QString, QString>> seen;
        // The first order of an address and kind of work is kept, and emplace fails for later
        // ones, which are removed. Two members at one address with the same work share one sheet;
        // different work there keeps its own. Orders without an address count as having the same
        // one.
        orders.removeIf(
            [&](const Row& order) { return !seen.emplace(order[ctm.addressc], order[work.workno]).second; });
        // Brings the orders left for an address together, as until here they were in member order.
        orders.sort({ctm.addressc, work.workno});
    }
    return orders;
}

} // namespace kesta
