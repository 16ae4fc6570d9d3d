/*
 * Builds two print jobs on member development: one in marked blocks for a day and its month so
 * far, the other with one row per day of a period. For the first, linesOf reads dated lines as
 * groups, regrouped merges those that share a key, and DailyReport writes them as rows, with
 * totalOf supplying closing rows. Later blocks reuse earlier results: the joins summed for block A
 * also feed the growth rows and block G, and the lines of B and C feed D and E. The second carries
 * running sums from row to row, so its days must be visited in order.
 */
#include "crm/reports/development_reports.h"

#include "crm/rules/development.h"

#include <map>
#include <set>

namespace kesta {

namespace {

// The daily report's rows.
const TextColumn blockTitle{"mname", 40}, label{"iname", 40}, major{"fname", 40};
const TextColumn ca1{"ca1", 20}, ca2{"ca2", 20}, ca3{"ca3", 20}, ca4{"ca4", 20}, ca5{"ca5", 20}, ca6{"ca6", 20},
    ca7{"ca7", 20};
const NumberColumn a1{"a1", 14, 2}, a2{"a2", 14, 2}, a3{"a3", 14, 2}, a4{"a4", 14, 2}, a5{"a5", 14, 2}, a6{"a6", 14, 2},
    a7{"a7", 14, 2};
const NumberColumn lineNumber{"line_no", 5, 1};
// The mark tells the blocks apart, gmark2 is "1" on a closing row and blank on the others, and two
// holds the line number as two digits of text.
const TextColumn gmark{"gmark", 1}, gmark2{"gmark2", 1}, two{"no", 2};

// Caption i belongs to figure i: DailyReport::add fills both arrays in one loop, so their orders
// must stay in step.
const std::array<const TextColumn*, 7> captionColumns{&ca1, &ca2, &ca3, &ca4, &ca5, &ca6, &ca7};
const std::array<const NumberColumn*, 7> figureColumns{&a1, &a2, &a3, &a4, &a5, &a6, &a7};

using Captions = std::array<QString, 7>;
using Figures = std::array<std::optional<Decimal>, 7>;

// Share of x in y to two decimals, so 3 of 4 gives 0.75. A zero y gives 0 instead of a division by
// zero, which lets blocks without any lines pass through.
Decimal rate(Decimal x, Decimal y)
{
    return y.isZero() ? Decimal(0) : (x / y).rounded(2);
}

// Whole percentage of x in y: 3 of 4 gives 300 / 4 = 75. The factor comes before the division, so
// the only rounding to a whole number is done on the finished percentage.
Decimal pct(Decimal x, Decimal y)
{
    return y.isZero() ? Decimal(0) : (x * 100 / y).rounded(0);
}

// Compares without the blanks at either end. A blank name matches nothing, not even a blank
// category, so a category name left blank picks no lines.
bool named(const QString& category, const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && category.trimmed() == trimmed;
}

bool named(const Value& category, const QString& name)
{
    return named(category.toString(), name);
}

/// One group of lines of a block: the day's, the month's and the target's sums of up to two counts.
struct Group {
    // The number as two digits of text, made by twoDigits or totalOf; it is part of the key in
    // regrouped, while lineNo is only carried along for printing.
    QString fname, mname, iname, no;
    Decimal lineNo;
    // The first and second count mean what the caller's columns mean, such as inquiries and
    // appointments. The month's sums include the day itself.
    Decimal day1, day2, month1, month2, target;
};

// Adding 100 supplies the leading zero: 7 becomes 107 and then "07". From 100 on only the last two
// digits remain, so 123 gives "23". The fixed width makes text order agree with number order up to
// 99.
QString twoDigits(Decimal lineNo)
{
    return QString::number(lineNo.toInt() + 100).right(2);
}

/// Lines of a table between two dates, as groups of one.
std::vector<Group> linesOf(const Reader& db, const DevelopmentPage& page, Date start, Date end,
                           const std::function<bool(const Row&)>& wanted, const ColumnRef& first,
                           const ColumnRef& second, bool asDay)
{
    std::vector<Group> found;
    // Both ends of the period count, so passing the same date twice reads a single day. The first
    // stamped column of the page is the date that is compared.
    for (const Row& line : db.rows(from(page.table()).where(between(*page.stamped[0], start, end)))) {
        if (!wanted(line))
            continue;
        // An empty column reference stands for a count that the caller does not need, and leaves
        // it at zero.
        const Decimal one = first ? line.value(*first).toNumber() : Decimal(0);
        const Decimal other = second ? line.value(*second).toNumber() : Decimal(0);
        Group group{line.value(*page.fname).toString(), line.value(*page.mname).toString(),
                    line.value(*page.iname).toString(), twoDigits(line.value(*page.lineNo).toNumber()),
                    line.value(*page.lineNo).toNumber()};
        (asDay ? group.day1 : group.month1) = one;
        (asDay ? group.day2 : group.month2) = other;
        found.push_back(group);
    }
    return found;
}

/// Sums the groups that share a key, in the order of the keys.
std::vector<Group> regrouped(const std::vector<Group>& groups, bool byLine)
{
    std::map<QString, Group> sums;
    for (const Group& group : groups) {
        // With byLine, groups merge only if middle category, line number and item all agree, and
        // they sort by number within a middle category. Without it the number is ignored, so equal
        // items on different lines fall together.
        const QString key = group.mname + (byLine ? group.no : QString()) + group.iname;
        // A new key stores the whole group, sums included, so it must not be added again below.
        // The first group of a key also decides the fname, no and lineNo of the result.
        auto [place, isNew] = sums.try_emplace(key, group);
        if (isNew)
            continue;
        Group& sum = place->second;
        sum.day1 += group.day1;
        sum.day2 += group.day2;
        sum.month1 += group.month1;
        sum.month2 += group.month2;
        sum.target += group.target;
    }
    std::vector<Group> ordered;
    for (const auto& [key, group] : sums)
        ordered.push_back(group);
    return ordered;
}

// Sums the groups and makes the closing row's labels from the last one, so the order of the groups
// matters. fname and lineNo are not taken over.
Group totalOf(const std::vector<Group>& groups)
{
    Group total;
    for (const Group& group : groups) {
        total.day1 += group.day1;
        total.day2 += group.day2;
        total.month1 += group.month1;
        total.month2 += group.month2;
        total.target += group.target;
    }
    if (groups.empty()) {
        // A block without lines still gets a closing row, numbered as its first.
        total.no = "01";
    } else {
        total.mname = groups.back().mname;
        total.iname = groups.back().iname;
        // One past the last number, again in two digits: "07" gives 7 + 1 + 100 = 108 and so "08".
        total.no = QString::number(groups.back().no.toInt() + 1 + 100).right(2);
    }
    return total;
}

class DailyReport {
public:
    // Keeps only a reference, so the rows must outlive this object and must not be moved away
    // while it is still adding to them.
    explicit DailyReport(Rows& rows) : rows_(rows) {}

    // Appends one row. Without a group the number and major columns are left as the new row has
    // them.
    void add(const QString& mark, const QString& title, const QString& text, const Captions& captions,
             const Figures& figures, const Group* group = nullptr, bool subtotal = false)
    {
        Row& row = rows_.add();
        row[gmark] = mark;
        row[blockTitle] = title;
        row[label] = text;
        for (int i = 0; i < 7; ++i) {
            row[*captionColumns[i]] = captions[i];
            // Figures that are absent, or left off the end of a shorter list, are stored as 0; it
            // is the blank caption that marks an unused position.
            row[*figureColumns[i]] = figures[i].value_or(Decimal(0));
        }
        if (group) {
            row[two] = group->no;
            row[lineNumber] = group->lineNo;
            row[major] = group->fname;
        }
        row[gmark2] = subtotal ? "1" : "";
    }

    /// The rows of a block and its subtotal, each made by `figures`.
    void block(const QString& mark, const std::vector<Group>& groups, const Captions& captions,
               const std::function<Figures(const Group&)>& figures, const std::function<QString(const Group&)>& title)
    {
        for (const Group& group : groups)
            add(mark, title(group), group.iname, captions, figures(group), &group);
        // The closing row goes through the same figures function as the lines, so its rates come
        // from the summed counts and are not sums of rates. Lines with 1 of 2 and 3 of 10 show 0.5
        // and 0.3, and the closing row shows 4 of 12, which is 0.33.
        const Group total = totalOf(groups);
        add(mark, title(total), total.iname, captions, figures(total), &total, true);
    }

private:
    Rows& rows_;
};

// The day takes the first three positions and the month the last three; the fourth is left out to
// match the blank fourth caption of the blocks that use this.
Figures inquiryFigures(const Group& group)
{
    return {group.day1,   group.day2,   rate(group.day2, group.day1),    std::nullopt,
            group.month1, group.month2, rate(group.month2, group.month1)};
}

} // namespace

ReportJob dailyDevelopmentReport(const Site& site, Date day, const DailyDevelopmentNames& names)
{
    const Database& db = site.db();
    const bool roc = site.settings()[setting::dateOrder] == DateOrder::Roc;
    // The month's figures run from this date, and the month key below must match the monthno of
    // the sheet, the days off and the targets alike.
    const Date first = day.firstOfMonth();
    const QString monthKey = monthKeyOf(day, roc);
    // The index of a page goes with the table whose columns are passed beside it: 0 with apoitem,
    // 1 with apoitem2, 2 with apoitem3, 3 with apoitem4 and 4 with apoitem5. Change one and the
    // other must follow.
    const auto& pages = recordPages();

    // The month's sheet: its working days and withdrawal limit from the first, the days off of all, each date once.
    const auto sheet = db.first(from(apogo).where(apogo.monthno == monthKey));
    // A month without a sheet counts as having no working days and no withdrawal limit.
    const Decimal workingDays = sheet ? (*sheet)[apogo.hwkday] : Decimal(0);
    const Decimal limit = sheet ? (*sheet)[apogo.backqty] : Decimal(0);
    std::set<Date> daysOff;
    for (const Row& off : db.rows(from(apogholi).where(apogholi.monthno == monthKey).where(apogholi.holdate <= day)))
        if (!off[apogholi.holdate].isEmpty())
            daysOff.insert(off[apogholi.holdate]);
    // Calendar days up to and including the day, less the days off so far. On the 10th with two
    // days off this is 9 + 1 - 2 = 8; with 24 working days on the sheet, 16 remain.
    const Decimal elapsed = Decimal(first.daysTo(day) + 1 - int(daysOff.size()));
    const Decimal remaining = workingDays - elapsed;

    // Members.
    const auto count = [&](const Condition& condition) { return Decimal(db.count(from(ctm).where(condition))); };
    // Membership is judged by the status stored when the report runs. Someone who has withdrawn
    // since is in neither this count nor the joined one, so leavers need no further subtraction in
    // members.
    const Decimal before = count(ctm.indate < first && ctm.chgmode != MemberStatus::Withdrawn);
    // This and the month's withdrawals reach to the last day of the month, whereas the counts read
    // from the record pages stop at the report's day.
    const Decimal joined =
        count(between(ctm.indate, first, first.lastOfMonth()) && ctm.chgmode != MemberStatus::Withdrawn);
    const Decimal leftToday = count(ctm.chgmode == MemberStatus::Withdrawn && ctm.chgdate == day);
    const Decimal leftThisMonth =
        count(ctm.chgmode == MemberStatus::Withdrawn && between(ctm.chgdate, first, first.lastOfMonth()));
    const Decimal members = before + joined;

    // Reads the day and the month separately and merges them by line. If a line has 3 today and 4
    // on earlier days, it ends with 3 for the day and 3 + 4 = 7 for the month. Items without a
    // line today still appear, with zeros for the day.
    const auto dayAndMonth = [&](const DevelopmentPage& page, const std::function<bool(const Row&)>& wanted,
                                 const ColumnRef& one, const ColumnRef& other) {
        std::vector<Group> lines = linesOf(db, page, day, day, wanted, one, other, true);
        const std::vector<Group> month = linesOf(db, page, first, day, wanted, one, other, false);
        lines.insert(lines.end(), month.begin(), month.end());
        return regrouped(lines, true);
    };
    // The test keeps a reference to the page but its own copy of the name, so the page has to live
    // as long as the test is in use.
    const auto middleIs = [](const DevelopmentPage& page, const QString& name) {
        return [&page, name](const Row& line) { return named(line.value(*page.mname), name); };
    };

    // Block A: the first visits by attribute, with the targets of the month's sheets.
    std::vector<Group> attributes = [&] {
        const DevelopmentPage& page = pages[3];
        // Only the second count is wanted here, so the first is passed as an empty reference and
        // day1 and month1 stay zero.
        std::vector<Group> lines =
            linesOf(db, page, day, day, middleIs(page, names.firstVisit), {}, apoitem4.miqty, true);
        for (const Group& month :
             linesOf(db, page, first, day, middleIs(page, names.firstVisit), {}, apoitem4.miqty, false))
            lines.push_back(month);
        for (const Row& target : db.rows(from(apoitemg4).where(apoitemg4.monthno == monthKey))) {
            if (!named(target[apoitemg4.mname], names.firstVisit))
                continue;
            // Number and texts are formed just as in linesOf, so a target meets the actual counts
            // of its line under the same key. A target without any visits still yields a row, with
            // zero counts.
            lines.push_back({target[apoitemg4.fname], target[apoitemg4.mname], target[apoitemg4.iname],
                             twoDigits(target[apoitemg4.line_no]), target[apoitemg4.line_no]});
            lines.back().target = target[apoitemg4.miqty];
        }
        return regrouped(lines, true);
    }();
    // The second count of the first visits is taken as the number of joins, so block A must be
    // gathered before the growth rows, although it is printed after them.
    const Group joins = totalOf(attributes);
    const Decimal joinedToday = joins.day2, joinedThisMonth = joins.month2, joinTarget = joins.target;

    Rows rows(Columns{blockTitle, label, ca1, ca2, ca3, ca4,        ca5,   ca6,    ca7, a1,   a2,
                      a3,         a4,    a5,  a6,  a7,  lineNumber, gmark, gmark2, two, major});
    DailyReport report(rows);
    const Captions none{};
    report.add("1", "入會", "前期會員數", none, {before});
    report.add("1", "入會", "今用增加", none, {joined});
    report.add("1", "入會", "目前會員數", none, {members});
    const Captions growth{"日計", "累計", "", "目標", "", "差異", ""};
    // Puts day, month and target at the positions that growth captions, and adds the month's
    // distance from the target: 40 joins against 60 give -20.
    const auto against = [](Decimal d, Decimal m, Decimal t) {
        return Figures{d, m, std::nullopt, t, std::nullopt, m - t};
    };
    // Net growth takes withdrawals off the joins, and likewise the withdrawal limit off the
    // joining target: a target of 30 with a limit of 10 leaves 20 to reach.
    report.add("2", "入會", "純增", growth,
               against(joinedToday - leftToday, joinedThisMonth - leftThisMonth, joinTarget - limit));
    report.add("2", "入會", "新增入會", growth, against(joinedToday, joinedThisMonth, joinTarget));
    report.add("2", "入會", "退會", growth, against(leftToday, leftThisMonth, limit));
    // The rate is known for the month only, so the day's position stays empty; the base is the
    // present membership.
    report.add("2", "入會", "退會率%", growth, {std::nullopt, pct(leftThisMonth, members)});

    report.block(
        "A", attributes, {"日次", "月累計", "", "目標", "", "差異", ""},
        [](const Group& g) {
            return Figures{g.day2, g.month2, std::nullopt, g.target, std::nullopt, g.month2 - g.target};
        },
        [](const Group&) { return QString("入會"); });

    // Blocks B and C: walk-ins and telephone calls; D: both by detail category; E: the month's funnel.
    const Captions inquiries{"詢問(日)", "APO(日)", "獲得率", "", "詢問(累計)", "APO(累計)", "獲得率"};
    const std::vector<Group> walkIns =
        dayAndMonth(pages[0], middleIs(pages[0], names.walkIn), apoitem.rqty, apoitem.sqty);
    const std::vector<Group> calls = dayAndMonth(pages[0], middleIs(pages[0], names.phone), apoitem.rqty, apoitem.sqty);
    report.block("B", walkIns, inquiries, inquiryFigures, [](const Group& g) { return g.mname; });
    // Titled with the name searched for and not with the stored category, so the title stands even
    // when there are no calls.
    report.block("C", calls, inquiries, inquiryFigures, [&](const Group&) { return names.phone; });
    std::vector<Group> both = walkIns;
    both.insert(both.end(), calls.begin(), calls.end());
    // One shared middle category removes the difference between walk-ins and calls from the key.
    // With the line number ignored too, an item found in both becomes one group, which keeps the
    // number of the walk-in because those come first.
    for (Group& group : both)
        group.mname = "合算";
    const std::vector<Group> combined = regrouped(both, false);
    report.block("D", combined, inquiries, inquiryFigures, [](const Group&) { return QString("合計"); });

    // Per item, the month's inquiries, appointments, first visits and joins, in that order. The
    // first two come from block D's groups and the last two from the visit page. An item known to
    // one side only keeps zeros for the other.
    std::map<QString, std::array<Decimal, 4>> funnel;
    for (const Group& group : combined) {
        funnel[group.iname][0] += group.month1;
        funnel[group.iname][1] += group.month2;
    }
    for (const Group& visit : linesOf(db, pages[3], first, day, middleIs(pages[3], names.firstVisit), apoitem4.mqty,
                                      apoitem4.miqty, false)) {
        funnel[visit.iname][2] += visit.month1;
        funnel[visit.iname][3] += visit.month2;
    }
    const Captions funnelCaptions{"詢問", "APO", "獲得率", "初回來電", "來店率", "入會", "入會率"};
    // Each rate is taken on the stage before it: counts of 40, 20, 15 and 6 give 0.5, 0.75 and
    // 0.4.
    const auto funnelFigures = [](const std::array<Decimal, 4>& f) {
        return Figures{f[0], f[1], rate(f[1], f[0]), f[2], rate(f[2], f[1]), f[3], rate(f[3], f[2])};
    };
    // Sums the raw counts, so that the closing row's rates are worked out from the totals, as in
    // the other blocks.
    std::array<Decimal, 4> funnelTotal{};
    for (const auto& [detail, figures] : funnel) {
        report.add("E", "SET UP率", detail, funnelCaptions, funnelFigures(figures));
        for (int i = 0; i < 4; ++i)
            funnelTotal[i] += figures[i];
    }
    report.add("E", "SET UP率", "", funnelCaptions, funnelFigures(funnelTotal), nullptr, true);

    // Block F: referrals of every category.
    report.block("F",
                 dayAndMonth(
                     pages[2], [](const Row&) { return true; }, apoitem3.pqty, apoitem3.gnqty),
                 {"打針數(日)", "取得姓名數(日)", "獲得率", "", "打針數(累)", "取得姓名數(累)", "獲得率"},
                 inquiryFigures, [](const Group& g) { return g.mname; });

    // Block G: the step-up interviews, by their middle category on both sides, and the joins.
    const Captions stepUp{"預定(日)", "實績(日)", "來店率", "", "預定(累)", "實績(累)", "來店率"};
    const std::vector<Group> interviews =
        dayAndMonth(pages[3], middleIs(pages[3], names.stepUp), apoitem4.mqty, apoitem4.miqty);
    // Written row by row and not through block(), because the joins take the place of a subtotal
    // at the end.
    for (const Group& group : interviews)
        report.add("G", "SALES", group.iname, stepUp, inquiryFigures(group), &group);
    // Used for its number, which follows the last interview; its sums are not printed. The joins
    // go to the second and sixth positions, under the captions for actual results.
    Group joinRow = totalOf(interviews);
    joinRow.fname.clear();
    report.add("G", "SALES", "入會數", stepUp,
               {std::nullopt, joinedToday, std::nullopt, std::nullopt, std::nullopt, joinedThisMonth}, &joinRow);

    // The service rows.
    const auto detailSum = [&](const DevelopmentPage& page, const Column& count, const QString& detail, Date start) {
        Decimal sum;
        for (const Row& line : db.rows(from(page.table()).where(between(*page.stamped[0], start, day))))
            if (named(line.value(*page.iname), detail))
                sum += line.value(count).toNumber();
        return sum;
    };
    const Decimal measured = detailSum(pages[1], apoitem2.rqty, "量身數", first);
    // Returns the month first and the day second, the order of the captions in monthAndDay.
    const auto service = [&](const QString& detail) {
        return std::pair(detailSum(pages[4], apoitem5.qty, detail, first),
                         detailSum(pages[4], apoitem5.qty, detail, day));
    };
    const auto [workouts, workoutsToday] = service("WO 人數");
    const auto [returned, returnedToday] = service("問卷回收數");
    const auto [effort, effortToday] = service("努力度");
    const auto [care, careToday] = service("貼心度");
    // Average per elapsed business day, rounded to a whole number: 200 workouts in 8 days give 25.
    // If all days so far were days off there is nothing to divide by, and the average is 0.
    const Decimal average = elapsed > 0 ? (workouts / elapsed).rounded(0) : Decimal(0);
    const Captions monthOnly{"累計"};
    const Captions monthAndDay{"累計", "日次"};
    // Passed along only to fill the major column of the service rows.
    Group serviceGroup;
    serviceGroup.fname = "SERVICE";
    report.add("H", "量身", "量身 實施率%", monthOnly, {pct(measured, members)}, &serviceGroup);
    report.add("I", "WO", "平均WO人數", monthOnly, {average}, &serviceGroup);
    report.add("I", "WO", "平均WO來店率", monthOnly, {pct(average, members)}, &serviceGroup);
    report.add("J", "SERVICE", "WO人數", monthAndDay, {workouts, workoutsToday}, &serviceGroup);
    report.add("J", "SERVICE", "問卷回收數", monthAndDay, {returned, returnedToday}, &serviceGroup);
    report.add("J", "SERVICE", "回收率%", monthAndDay, {pct(returned, workouts), pct(returnedToday, workoutsToday)},
               &serviceGroup);
    report.add("J", "SERVICE", "努力度", monthAndDay, {effort, effortToday}, &serviceGroup);
    report.add("J", "SERVICE", "貼心度", monthAndDay, {care, careToday}, &serviceGroup);
    // These blocks are not numbered lines, so both number columns are emptied for them.
    for (Row& row : rows)
        if (row[gmark] == "H" || row[gmark] == "I" || row[gmark] == "J") {
            row[two] = "";
            row[lineNumber] = 0;
        }

    // The rows are moved out here, so nothing may be added through report after this point.
    return {"rpdayapo",
            std::move(rows),
            {{"dDate", day},
             {"dFirstdate", first},
             {"cMonthno", monthKey},
             {"nWorkdays", workingDays},
             {"nHolidays", int(daysOff.size())},
             {"nPassdays", elapsed},
             {"nRestdays", remaining},
             {"nBackqty", limit},
             {"nBefore", before},
             {"nJoined", joined},
             {"nLeftday", leftToday},
             {"nLeftmonth", leftThisMonth},
             {"nJoinday", joinedToday},
             {"nJoinmonth", joinedThisMonth},
             {"nJointarget", joinTarget}}};
}

ReportJob monthlyDevelopmentReport(const Site& site, Date start, Date end, const MonthlyDevelopmentNames& names)
{
    const Database& db = site.db();
    const bool roc = site.settings()[setting::dateOrder] == DateOrder::Roc;
    static const TextColumn weekday{"wname", 10};
    static const NumberColumn dayOfMonth{"dqty", 2}, businessDays{"wqty", 10, 2}, visits{"qty1", 14, 4};
    static const NumberColumn receipts{"amount1", 14, 4}, refunds{"amount2", 14, 4}, net{"amount3", 14, 4},
        running{"amount4", 14, 4}, average{"amount5", 14, 4}, forecast{"amount6", 14, 4};
    static const NumberColumn apoqty1{"apoqty1", 14, 4}, apoqty2{"apoqty2", 14, 4}, apoqty3{"apoqty3", 14, 4},
        apoqty4{"apoqty4", 14, 4}, apoqty5{"apoqty5", 14, 4}, apoqty6{"apoqty6", 14, 4}, apoqty7{"apoqty7", 14, 4},
        apoqty8{"apoqty8", 14, 4}, apoqty9{"apoqty9", 14, 4}, apoqty10{"apoqty10", 14, 4};
    // The position in this array ties a column to the channel name at the same position in
    // names.channels.
    const std::array<const NumberColumn*, 10> channelColumns{&apoqty1, &apoqty2, &apoqty3, &apoqty4, &apoqty5,
                                                             &apoqty6, &apoqty7, &apoqty8, &apoqty9, &apoqty10};
    static const NumberColumn allChannels{"tapoqty", 14, 4}, plan1{"cqty1", 14, 4}, plan2{"cqty2", 14, 4},
        plan3{"cqty3", 14, 4}, withdrawn{"tcqty", 14, 4}, otherInquiries{"aqty1", 14, 4},
        otherAppointments{"aqty2", 14, 4}, splitInquiries{"aqty3", 14, 4}, splitAppointments{"aqty4", 14, 4};
    static const DateColumn date{"datadate"};

    Columns columns{date,    weekday, dayOfMonth, businessDays, visits,  receipts,
                    refunds, net,     running,    average,      forecast};
    for (const NumberColumn* column : channelColumns)
        columns.push_back(*column);
    for (const Column* column : {&allChannels, &plan1, &plan2, &plan3, &withdrawn, &otherInquiries, &otherAppointments,
                                 &splitInquiries, &splitAppointments})
        columns.push_back(*column);
    Rows rows(columns);

    const QStringList weekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const NumberColumn* plans[] = {&plan1, &plan2, &plan3};
    // Carried across the days: each row shows the business days and net receipts accumulated since
    // the start of the period.
    Decimal worked, total;
    // An empty start or an end before the start gives a job without rows.
    for (Date day = start; !day.isEmpty() && day <= end; day = day.addDays(1)) {
        Row& row = rows.add();
        row[date] = day;
        row[weekday] = weekdays[day.dayOfWeek() - 1];
        row[dayOfMonth] = day.day();
        // Each day is weighed under its own month's days off.
        const auto off =
            db.first(from(apogholi).where(apogholi.monthno == monthKeyOf(day, roc)).where(apogholi.holdate == day));
        // A day listed among the days off adds its own weight, any other day a full one. If the
        // second of three days is listed with 0.5, the rows show 1, 1.5 and 2.5.
        worked += off ? (*off)[apogholi.dqty] : Decimal(1);
        row[businessDays] = worked;
        row[visits] = Decimal(db.count(from(mindata).where(mindata.tradedate == day)));
        Decimal paid;
        // Only the two fee items count as receipts. A line is added once even if both names are
        // the same.
        for (const Row& line : db.rows(from(paychai).where(paychai.datadate == day)))
            if (line[paychai.itemno] == names.joiningFee.trimmed() ||
                line[paychai.itemno] == names.monthlyFee.trimmed())
                paid += line[paychai.tpay];
        Decimal refunded;
        for (const Row& slip : db.rows(from(chargeb).where(chargeb.datadate == day).where(chargeb.paymark == 2)))
            refunded += slip[chargeb.tamount];
        row[receipts] = paid;
        row[refunds] = refunded;
        row[net] = paid - refunded;
        total += paid - refunded;
        row[running] = total;
        // Net receipts so far per business day so far, in whole units; it stays 0 until the first
        // day that has any weight.
        row[average] = worked.isZero() ? Decimal(0) : (total / worked).rounded(0);
        row[forecast] = (worked * row[average]).rounded(0);

        Decimal channelSum;
        for (const Row& line : db.rows(from(apoitem).where(apoitem.datadate == day))) {
            const QString channel = line[apoitem.iname].trimmed();
            // A shorter list leaves the remaining columns untouched, and names past the tenth have
            // no column. The search does not stop at a match, so a name listed twice would count a
            // line in both columns and twice in the sum.
            for (int k = 0; k < 10 && k < names.channels.size(); ++k)
                if (named(channel, names.channels[k])) {
                    row[*channelColumns[k]] += line[apoitem.rqty];
                    channelSum += line[apoitem.rqty];
                }
            // Every line falls on exactly one side here, including those that match no channel, so
            // these two inquiry columns can add up to more than the channel total.
            const bool split = named(channel, names.splitChannel);
            row[split ? splitInquiries : otherInquiries] += line[apoitem.rqty];
            row[split ? splitAppointments : otherAppointments] += line[apoitem.sqty];
        }
        row[allChannels] = channelSum;
        // Joins are taken by entry date whatever the member's present status, so one who has since
        // withdrawn still counts under the plan.
        for (const Row& member : db.rows(from(ctm)
                                             .select({ctm.ctmno})
                                             .lookUp({ctm2.paycase}, ctm2.ctmno == ctm.ctmno)
                                             .where(ctm.indate == day)))
            for (int k = 0; k < 3 && k < names.plans.size(); ++k)
                if (named(member[ctm2.paycase], names.plans[k]))
                    row[*plans[k]] += 1;
        row[withdrawn] =
            Decimal(db.count(from(ctm).where(ctm.chgmode == MemberStatus::Withdrawn).where(ctm.chgdate == day)));
    }

    Variables variables{{"dBdate", start},
                        {"dEdate", end},
                        {"nDays", start.isEmpty() || end < start ? 0 : start.daysTo(end) + 1},
                        {"cMonthno", monthKeyOf(end, roc)},
                        {"nTotdec", int(site.settings()[setting::amountDecimals])},
                        {"cIname1", names.joiningFee},
                        {"cIname2", names.monthlyFee},
                        {"cDname", names.splitChannel}};
    // All the names are handed over, numbered from 1, even those beyond the columns that the rows
    // provide.
    for (int k = 0; k < names.plans.size(); ++k)
        variables.insert(QString("cCamo%1").arg(k + 1), names.plans[k]);
    for (int k = 0; k < names.channels.size(); ++k)
        variables.insert(QString("cAponame%1").arg(k + 1), names.channels[k]);
    return {"rpdayapo2", std::move(rows), variables};
}

} // namespace kesta
