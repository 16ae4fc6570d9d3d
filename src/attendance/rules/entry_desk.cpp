/*
 * Builds what the entry desk shows of a member, turns typed text into a member search, and stores
 * members added at the desk. readDesk gathers its queries, runs them in one call and sorts the
 * results into a DeskView by their position in the list. membersInside and visitHistory return
 * queries that have not been run, so readDesk can add them to that list. addMemberAtDesk is the
 * writing part: member, group line and requisition share one transaction and one commit.
 */
#include "attendance/rules/entry_desk.h"

#include "attendance/rules/visits.h"
#include "fees/charges/rules/charge_lines.h"
#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "members/rules/member_record.h"
#include "platform/core/text.h"
#include "requisition/rules/group_requisition.h"
#include "schema/cr/service.h"
#include "schema/kd/members.h"
#include "schema/mq/attendance.h"
#include "schema/mq/codes.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

namespace kesta {

const IntegerColumn insideMinutes{"minutes"};
const TextColumn overdueMark{"overdue", 1};

Query membersInside()
{
    return mindata_cv.query().select({mindata.ctmno, mindata.tradedate, mindata.mtime});
}

Query visitHistory(const QString& member)
{
    return mindata2_cv.query(member).select(
        {mindata.tradedate, mindata.mtime, mindata.mltime, mindata.ttime, mindata.overtime});
}

// Results are matched to queries by position: 0 to 4 are always there, in the order of the list
// below, and the optional reads follow. A new fixed query has to go before the optional ones and
// move the starting value of next along with it.
DeskView readDesk(const Reader& db, const Row& member, Date today, int noticeDays, DeskReads reads)
{
    const QString code = member[ctm.ctmno];
    // Each read takes only the columns that the desk shows or works its figures from. The lines of the unpaid balance
    // are the open lines and those overpaid or below nothing, so one read gives both.
    std::vector<Query> queries{
        from(ckind).select({ckind.rgbno}).where(ckind.ckindno == member[ctm.ckindno]).limit(1),
        from(svevent)
            .select({svevent.askmemo})
            .where(svevent.ctmno == code && svevent.clsmark != 1)
            .orderBy({descending(svevent.tradedate), descending(svevent.tradeno)}),
        from(chargei)
            .select({chargei.exdate, chargei.itemno, chargei.amount, chargei.payamo})
            .where(chargei.ctmno == code && chargeLineNotClosed() && chargei.amount != chargei.payamo)
            .orderBy({chargei.exdate, chargei.tradeno, chargei.line_no})
            .with({openBalance}),
        from(chargei).where(chargei.ctmno == code).groupBy({}, {chargei.payamo}).select({chargei.payamo}).limit(1),
        paychai_cv.query(code).select({paychai.datadate, paychai.cashino, paychai.itemno, paychai.tpay}),
    };
    // The order of these two blocks must match the order in which next hands the results out
    // below. With both asked for, history is result 5 and inside is result 6; with inside alone,
    // inside is result 5.
    if (reads.history)
        queries.push_back(visitHistory(code));
    if (reads.inside)
        queries.push_back(membersInside());
    std::vector<Rows> found = db.rowsTogether(queries);

    DeskView view;
    if (!found[0].empty())
        view.kindColour = found[0][0][ckind.rgbno].toInt();

    QStringList notes;
    if (const QString notice = expiryNotice(member, today, noticeDays); !notice.isEmpty())
        notes << notice;
    // The query's order is kept, so the newest message comes first. Blank texts are skipped
    // because each would leave an empty line in the joined notes.
    for (const Row& message : found[1])
        if (const QString text = message[svevent.askmemo]; !text.trimmed().isEmpty())
            notes << text;
    if (const QString remark = member[ctm.rem]; !remark.trimmed().isEmpty())
        notes << remark;
    view.notes = notes.join("\n");

    Rows& unsettled = found[2];
    addBalances(unsettled);
    // The rows shown get the columns read plus the overdue mark, so that copyFrom can fill a line
    // and the mark can then be set on it.
    Columns columns = unsettled.columns();
    columns.push_back(overdueMark);
    view.charges = {.totals = {.paid = found[3].empty() ? Decimal() : found[3][0][chargei.payamo], .unpaid = {}},
                    .lines = Rows(columns)};
    for (const Row& line : unsettled) {
        // The balance goes into the total before the line is filtered. Balances of 300 and -50
        // give an unpaid total of 250, while the list shows just the line of 300.
        const Decimal balance = balanceOfChargeLine(line);
        view.charges.totals.unpaid += balance;
        if (balance <= Decimal())
            continue;
        Row& shown = view.charges.lines.add();
        shown.copyFrom(line);
        // A line due today is not yet overdue, and a line without a due date never is.
        shown[overdueMark] = !line[chargei.exdate].isEmpty() && line[chargei.exdate] < today ? "V" : "";
    }
    view.payments = std::move(found[4]);
    std::size_t next = 5;
    if (reads.history)
        view.history = std::move(found[next++]);
    if (reads.inside)
        view.inside = std::move(found[next++]);
    return view;
}

// The phone search is tried against the database first, and names are searched when no phone
// matches, so the two kinds of hit never mix. The query returned is left for the caller to run.
Query membersLike(const Reader& db, const QString& text)
{
    const QString wanted = scannedCode(text);
    // Blank input has to match nobody, since every text contains the empty one and the search
    // would list all members.
    if (wanted.isEmpty())
        return from(ctm).where(Condition::never());
    const Query byPhone = from(ctm).where(contains(ctm.tel1, wanted)).orderBy({ctm.ctmno});
    if (db.exists(byPhone))
        return byPhone;
    return from(ctm).where(contains(ctm.ctmname, wanted)).orderBy({ctm.ctmno});
}

Outcome<QString> addMemberAtDesk(Site& site, const QuickMember& wanted)
{
    const QString group = wanted.group.trimmed();
    // Without a group the goods are an empty set, which also turns the requisition off below.
    const Rows goods = group.isEmpty() ? Rows(ctmgpitemg) : groupGoods(site.db(), group);
    const bool requests = site.settings()[setting::requisitionModule] && !goods.empty();
    Transaction tx(site.db());
    Document member = newMember(tx, site.today());
    member.header[ctm.ctmno] = wanted.code.trimmed();
    member.header[ctm.ctmname] = wanted.name.trimmed();
    member.header[ctm.sex] = wanted.sex;
    member.header[ctm.groupno] = group;
    // The code is blank here when the desk typed none, so the steps below use the code that
    // addMember gives back and not wanted.code.
    const auto code = addMember(tx, site, member);
    if (code.refused())
        return code;
    if (!group.isEmpty())
        tx.insert(groupMember(site, tx, group, *code, site.clock().now()));
    if (requests) {
        // Taken once the member is sure to be stored, so that a refused one leaves it to the next.
        const auto requisition = takeNumber(tx, site, numbering::requisition());
        // Leaving here skips the commit, so the member and the group line written above are not
        // kept without their requisition.
        if (requisition.refused())
            return requisition;
        addGroupRequisition(tx,
                            {.number = *requisition,
                             .member = *code,
                             .group = group,
                             .items = goods,
                             .amountDecimals = site.decimals().amount},
                            site.today());
    }
    tx.commit();
    return code;
}

} // namespace kesta
