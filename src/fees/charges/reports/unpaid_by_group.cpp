/*
 * Builds a grid of charge balances for one member group, with a row for each member and a column
 * for each fee item. unpaidByGroup reads the lines through linesOfGroup, lets planColumns allot
 * the columns, writes each line's balance into its column and totals by member. Column 0 takes the
 * earlier balances and column 16 the items that found no column of their own. The columns must be
 * planned before the balances are spread, since the plan says where each one goes.
 */
#include "fees/charges/reports/unpaid_by_group.h"

#include "fees/charges/rules/charge_lines.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"

namespace kesta {

namespace {

// The columns iamo0 to iamo16: the earlier balances, fifteen fee items, and all further items.
constexpr int earlierColumn = 0;
constexpr int otherItemsColumn = 16;

// Built once, on first use, and kept for the life of the program, so the references handed out
// stay valid. An index outside 0 to 16 throws.
const NumberColumn& balanceColumn(int index)
{
    static const std::deque<NumberColumn> columns = [] {
        std::deque<NumberColumn> made;
        for (int each = earlierColumn; each <= otherItemsColumn; ++each)
            made.emplace_back(("iamo" + QByteArray::number(each)).constData(), 14, 4);
        return made;
    }();
    return columns.at(index);
}

Query linesOfGroup(const UnpaidByGroupCriteria& criteria)
{
    using Criteria = UnpaidByGroupCriteria;
    // The report needs these columns later: the due date is tested again in memory, the item picks
    // the column, and the two amounts give the balance.
    Query lines =
        from(chargei)
            .select({chargei.ctmno, chargei.itemno, chargei.amount, chargei.payamo, chargei.groupno, chargei.exdate})
            .lookUp({ctm.ctmname}, ctm.ctmno == chargei.ctmno)
            .lookUp({costi.itemname}, costi.itemno == chargei.itemno)
            .orderBy({chargei.ctmno, chargei.exdate});
    if (criteria.status != Criteria::Status::All) {
        const bool closed = criteria.status == Criteria::Status::Closed;
        lines = lines.where(chargei.clsmark == (closed ? ChargeLineState::Closed : ChargeLineState::Open));
    }
    // A debt whose member is no longer on file must not vanish from every list.
    if (!criteria.memberKind.isEmpty())
        lines = lines.where(ctm.ckindno == criteria.memberKind || isEmpty(ctm.ctmno));
    if (criteria.grouping == Criteria::Grouping::LineCode)
        return lines.where(chargei.groupno == criteria.group);
    // Membership is read from the group's present list, not from the code on the line, so a member
    // who has left the group drops out with all lines.
    return lines.where(
        oneOf(chargei.ctmno, from(ctmgpitem).select({ctmgpitem.ctmno}).where(ctmgpitem.groupno == criteria.group)));
}

/// Gives each fee item its column, and each column its heading.
QHash<QString, int> planColumns(const Rows& lines, Variables& headings)
{
    const Rows items = lines.totalledBy({chargei.itemno}, {});
    QHash<QString, int> columns;
    // Headings start out blank, so that a column without an item still has its variable.
    for (int column = 1; column < otherItemsColumn; ++column)
        headings[QString("cName%1").arg(column)] = "";
    for (int index = 0; index < items.size(); ++index) {
        const QString& code = items[index][chargei.itemno];
        const QString& name = items[index][costi.itemname];
        // Items 1 to 15 get columns 1 to 15; the 16th, 17th and later ones share column 16.
        columns[code] = std::min(index + 1, otherItemsColumn);
        headings[QString("cName%1").arg(columns[code])] = name.isEmpty() ? code : name;
    }
    // Written after the loop, because each shared item has put its own name on this heading.
    headings[QString("cName%1").arg(otherItemsColumn)] = "其它";
    // True from the 16th item on; with exactly 15 the shared column stays unused.
    headings["lOthers"] = items.size() >= otherItemsColumn;
    return columns;
}

} // namespace

Outcome<ReportJob> unpaidByGroup(const Site& site, const UnpaidByGroupCriteria& criteria)
{
    if (isBlank(criteria.group))
        return Refusal{"S 班別序號不可以為空白,請輸入"};
    const Database& db = site.db();
    const Condition inRange = within(chargei.exdate, criteria.dueDates);
    // Without the earlier balances this half matches nothing, and only the range counts.
    const Condition earlier = criteria.withEarlier ? chargei.exdate < criteria.dueDates.from : Condition::never();
    Rows lines = db.rows(linesOfGroup(criteria).where(inRange || earlier));
    if (lines.empty())
        return Refusal{"W沒有資料"};

    Variables variables{{"cGroupno", criteria.group},
                        {"cGroupname", db.lookUp(ctmgroup.groupname, ctmgroup.groupno == criteria.group)},
                        {"dBexdate", criteria.dueDates.from},
                        {"dEexdate", criteria.dueDates.to},
                        {"cCkindno", criteria.memberKind},
                        {"nStatus", int(criteria.status)},
                        {"lEarlier", criteria.withEarlier}};
    // Planned from the lines in range alone, so an item that occurs only among the earlier ones
    // takes up no column.
    const QHash<QString, int> columnOfItem = planColumns(lines.filtered(inRange), variables);

    Columns sums{chargei.amount};
    for (int column = earlierColumn; column <= otherItemsColumn; ++column)
        sums.push_back(balanceColumn(column));
    lines.addColumns(sums);
    for (Row& line : lines) {
        const int column = inRange.matches(line) ? columnOfItem[line[chargei.itemno]] : earlierColumn;
        // The amount is replaced by the balance, so its sum becomes the member's total across all
        // columns: 500 with 200 paid counts as 300 in both places. The original amount is gone
        // after this.
        line[chargei.amount] = balanceOfChargeLine(line);
        line[balanceColumn(column)] = line[chargei.amount];
    }
    return ReportJob{unpaidByGroupLayout, lines.totalledBy({chargei.ctmno}, sums), variables};
}

} // namespace kesta
