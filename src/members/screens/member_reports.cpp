/*
 * Defines three printed lists about members and their groups as report dialogs. A dialog function
 * describes the criteria form and names a run function; when the user asks for output, that
 * function reads the criteria from the screen and hands them to the report rules, which query the
 * database. Form and run function are tied only by the columns they share, so a criterion must use
 * the same column in both.
 */
#include "members/screens/members_screens.h"

#include "framework/screens/screens.h"
#include "members/reports/birthday_list.h"
#include "members/reports/group_lists.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

const TextColumn birthMonth{"birthmonth", 2};
// Cast straight to BirthdayCriteria::Who, so the order of the options in the dialog has to agree
// with the values of that enumeration.
const IntegerColumn who{"sex"};
const IntegerColumn withoutWithdrawn{"withoutwithdrawn"};

Outcome<Printout> listBirthdays(Screen& screen, const OutputRequest&)
{
    const BirthdayCriteria criteria{
        .month = screen[birthMonth],
        .codes = screen.range(ctm.ctmno),
        .entered = screen.range(ctm.datadate),
        .who = BirthdayCriteria::Who(screen[who].toInt()),
        .kind = screen[ctm.ckindno],
        .parent = screen[ctm.parentno].trimmed(),
        .withoutWithdrawn = screen[withoutWithdrawn] == 1,
    };
    // An empty list becomes a refusal with this message instead of a blank printout.
    return unlessEmpty(birthdayList(screen.db(), criteria), "S 查無資料");
}

Outcome<Printout> listGroupsOfPeriod(Screen& screen, const OutputRequest&)
{
    const GroupPeriodCriteria criteria{
        .members = screen.range(ctm.ctmno),
        .groups = screen.range(ctmgroup.groupno),
        .dates = screen.range(ctmgroup.datadate),
        .kind = screen[ctmgroup.gkind],
    };
    // Unlike the birthday list, this one is returned without a test for emptiness.
    return Printout(groupsOfPeriod(screen.db(), criteria));
}

Verdict checkMonth(Screen& screen)
{
    // Blank input passes, because the test holds for an empty text, and blank stands for all
    // months. Surrounding spaces are ignored: " 7" is accepted, "1a" refused.
    if (!std::ranges::all_of(screen[birthMonth].trimmed(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return Refusal{"W生日月份請輸入數字"};
    return {};
}

void searchParent(Screen& screen)
{
    // If the search ends without a choice, the code already in the box is kept.
    if (const auto code = screen.choose("ctmsfmt"))
        screen[ctm.parentno] = *code;
}

// clang-format off
ReportDialog birthdays(const Opening& opening)
{
    // Copied into the handler that gives both ends of the code range the same tip. The month
    // starts as the current one in two digits, so July appears as "07".
    const QString tip = "按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料";
    return {
        .caption = "會員壽星名冊表",
        .criteria = Form{
            Horizontal{Field{"生日月份", birthMonth}.check(checkMonth).initial(zeroFilled(opening.site.today().month(), 2)),
                       Label{"(1-12)"}, Label{"空白表示全部"}}, br,
            RangeField{"建檔日期  從", ctm.datadate}.fromLowest().toHighest(), br,
            RangeField{"客戶代號 從", reference::member()}.searchedBy("ctmsfmt").boxes([tip](Field& box) { box.tip(tip); }), br,
            Options{"性        別", who, {"男", "女", "全部"}}.initial(int(BirthdayCriteria::Who::All)), br,
            List{"會員類別", ctm.ckindno, ckind.ckindno}, br,
            Code{"上層關係人代號", ctm.parentno, reference::member()}.withName().tip(tip).rightClicked(searchParent), br,
            Tick{"排除退會", withoutWithdrawn},
        },
        .layouts = {{birthdayLayout}},
        .run = listBirthdays,
        .window = {.placement = Placement::Dialog},
    };
}

ReportDialog groupsOfAPeriod()
{
    return {
        .caption = "期間任務編組明細",
        .criteria = Form{
            RangeField{"會員代號 從", reference::member()}, br,
            RangeField{"組別代號 從", reference::memberGroup()}.from(QString()), br,
            Field{"組別類別", ctmgroup.gkind}.phrase(), br,
            RangeField{"建檔日期 從", ctmgroup.datadate}.fromLowest().toToday(),
        },
        .layouts = {{groupPeriodLayout}},
        .run = listGroupsOfPeriod,
    };
}

/// Prints the group `arguments.key`.
ReportDialog oneGroup(const Opening& opening)
{
    // Taken out of the opening as a copy, since the run function is called after this one has
    // returned. It prints this copy and not the box, which is read-only and merely shows which
    // group is meant.
    const QString group = opening.arguments.key;
    return {
        .caption = "會員組別資料列印",
        .criteria = Form{Code{"組別單號", ctmgroup.groupno, reference::memberGroup()}.withName().initial(group).readOnly()},
        .layouts = {{groupRosterLayout}},
        .run = [group](Screen& screen, const OutputRequest&) { return unlessEmpty(groupRoster(screen.db(), group), {}); },
    };
}
// clang-format on

} // namespace

void addMemberReports(Registry& registry)
{
    // Screens are opened by these ids, so they must stay as they are while any menu or button
    // refers to them.
    registry.add("pbirth", birthdays);
    registry.add("pdaygroup", groupsOfAPeriod);
    registry.add("pctmgroup", oneGroup);
}

} // namespace kesta
