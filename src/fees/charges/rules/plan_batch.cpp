#include "fees/charges/rules/plan_batch.h"

#include "fees/charges/rules/charge_slips.h"
#include "framework/library/numbering.h"
#include "schema/kd/member_details.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

int calendarYear(const Site& site, int year)
{
    const Date today = site.today();
    if (year == 0)
        return today.year();
    return site.dateStyle() == DateStyle::Roc ? year + today.year() - today.rocYear() : year;
}

Query matchingPlans(const FeePlanCriteria& criteria)
{
    Columns read{mebplani.ctmno, mebplani.itemno, mebplani.amount, mebplani.groupno, mebplani.rem1,
                 mebplani.rem2,  mebplani.rem3,   mebplani.rem4,   mebplani.rem5};
    // Each plan's own day is wanted only where the lines have no due day given.
    if (criteria.due.isEmpty())
        read.insert(read.end(), {mebplani.planmonth, mebplani.planday});
    return from(mebplani)
        .select(std::move(read))
        .lookUp({ctm.ctmname}, ctm.ctmno == mebplani.ctmno)
        .lookUp({costi.itemname}, costi.itemno == mebplani.itemno)
        .where(within(mebplani.ctmno, criteria.members) && !isEmpty(mebplani.ctmno))
        .where(within(mebplani.itemno, criteria.items))
        .where(equalsIfGiven(mebplani.planyear, criteria.year) && equalsIfGiven(mebplani.planmonth, criteria.month) &&
               equalsIfGiven(mebplani.planday, criteria.day))
        .where(equalsIfGiven(ctm.ckindno, criteria.memberKind) && equalsIfGiven(mebplani.plantype, criteria.planType))
        .orderBy({mebplani.ctmno, mebplani.line_no});
}

} // namespace

std::optional<Date> dayNamedBy(const Site& site, const FeePlanCriteria& criteria)
{
    if (criteria.year == 0 || criteria.month == 0 || criteria.day == 0)
        return {};
    return Date(calendarYear(site, criteria.year), criteria.month, criteria.day);
}

Rows emptyPlanWorkList()
{
    // Only the columns that a plan gives its line and the list shows: the slips' writer stamps the rest, and a list of
    // thousands of lines need not carry every column of the lines' table in each.
    return Rows(std::make_shared<const Shape>(&chargei, Columns{chargei.ctmno, chargei.itemno, chargei.amount,
                                                                chargei.exdate, chargei.rem, chargei.rem1, chargei.rem2,
                                                                chargei.rem3, chargei.rem4, chargei.rem5,
                                                                chargei.groupno, ctm.ctmname, costi.itemname, chmk}));
}

Outcome<Rows> loadFeePlans(const Site& site, const FeePlanCriteria& criteria, const Progress& progress)
{
    const int year = calendarYear(site, criteria.year);
    Rows lines = emptyPlanWorkList();
    // Column by column, each plan's into its line's of the same name.
    const std::vector<std::pair<const Column*, const Column*>> copied{
        {&mebplani.ctmno, &chargei.ctmno},     {&mebplani.itemno, &chargei.itemno}, {&mebplani.amount, &chargei.amount},
        {&mebplani.groupno, &chargei.groupno}, {&mebplani.rem1, &chargei.rem1},     {&mebplani.rem2, &chargei.rem2},
        {&mebplani.rem3, &chargei.rem3},       {&mebplani.rem4, &chargei.rem4},     {&mebplani.rem5, &chargei.rem5},
        {&ctm.ctmname, &ctm.ctmname},          {&costi.itemname, &costi.itemname},  {&mebplani.rem1, &chargei.rem}};
    // Read in one answer, as the list holds them all anyway: a stream would cost a read transaction around it, and on
    // a server a round trip for each part of the answer.
    const Rows plans = site.db().rows(matchingPlans(criteria));
    // Each line is made whole from its plan's values, by the places of the columns in the rows of each. A value read
    // for a column of the line's own type is taken as it is, since the read gave it that type already.
    struct Copy {
        int from, to;
        const Column* retyped;
    };
    std::vector<Copy> places;
    for (const auto& [from, to] : copied)
        places.push_back(
            {plans.shape()->indexOf(*from), lines.shape()->indexOf(*to), from->type() == to->type() ? nullptr : to});
    const int due = lines.shape()->indexOf(chargei.exdate);
    const int month = plans.shape()->indexOf(mebplani.planmonth), day = plans.shape()->indexOf(mebplani.planday);
    for (const Row& plan : plans) {
        progress(lines.size(), 0);
        QList<Value> values = lines.shape()->emptyValues();
        // Written through one pointer, so that the list is copied from the shape's empty one once.
        Value* line = values.data();
        for (const auto& [from, to, retyped] : places)
            line[to] = retyped ? retyped->typed(plan.value(from)) : plan.value(from);
        // A month or day among the criteria is that of every plan found.
        line[due] = criteria.due.isEmpty()
                        ? Date(year, plan.value(month).as<Decimal>().toInt(), plan.value(day).as<Decimal>().toInt())
                        : criteria.due;
        lines.add(Row(lines.shape(), std::move(values), 0).asNew());
    }
    if (lines.empty())
        return Refusal{"S 此期間無資料"};
    return lines;
}

Verdict chargeTickedPlans(const Site& site, const Rows& workList, const MemberProgress& progress)
{
    // The ticked lines, member by member in the order of their codes, so that each member's lines go from the list
    // into the slip's rows without copying the list first. The list's rows share its shape, so each column is found
    // once for all of them.
    const auto placeOf = [&](const Column& column) {
        const int place = workList.shape()->indexOf(column);
        if (place < 0)
            throw Error(QString("資料列沒有欄位 %1").arg(column.fullName()));
        return place;
    };
    const int memberAt = placeOf(chargei.ctmno), tickAt = placeOf(chmk);
    const Value noMember = chargei.ctmno.emptyValue();
    struct Ticked {
        const Row* line;
        const Value* member;
    };
    std::vector<Ticked> ticked;
    for (const Row& line : workList) {
        if (line.value(tickAt).as<Decimal>() == 1 && line.value(memberAt) != noMember)
            ticked.push_back({&line, &line.value(memberAt)});
    }
    if (ticked.empty())
        return Refusal{"S 無須要產生的收費資料"};
    if (!isAutomatic(site, numbering::charge()))
        return Refusal{"S 請先將收費單號改為流水號，否則無法整批產生"};
    const auto byMember = [](const Ticked& a, const Ticked& b) { return *a.member < *b.member; };
    // The list is loaded in the members' order, which a clerk's edits leave as it is.
    if (!std::ranges::is_sorted(ticked, byMember))
        std::ranges::stable_sort(ticked, byMember);
    std::vector<std::pair<std::size_t, std::size_t>> slips;
    for (std::size_t first = 0; first < ticked.size();) {
        std::size_t end = first + 1;
        while (end < ticked.size() && *ticked[end].member == *ticked[first].member)
            ++end;
        slips.emplace_back(first, end);
        first = end;
    }

    Transaction tx(site.db());
    const int count = int(slips.size());
    const auto numbers = takeNumbers(tx, site, numbering::charge(), site.today(), count);
    if (numbers.refused())
        return numbers.refusal();
    Row header(charge);
    header[charge.datadate] = site.today();
    NewChargeSlips slipsMade(tx, header);
    std::vector<const Row*> lines;
    for (int index = 0; index < count; ++index) {
        const auto [first, end] = slips[std::size_t(index)];
        const QString& member = ticked[first].member->as<QString>();
        if (progress)
            progress(member, index, count);
        lines.clear();
        for (std::size_t at = first; at < end; ++at)
            lines.push_back(ticked[at].line);
        slipsMade.add(numbers->at(index), member, lines);
    }
    tx.commit();
    return {};
}

} // namespace kesta
