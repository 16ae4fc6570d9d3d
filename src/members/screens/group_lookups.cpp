// The lists and dialogs through which every screen finds a member group.

#include "members/screens/members_screens.h"

#include "framework/screens/screens.h"

namespace kesta {

namespace {

/// A number that no group has is remarked on, but the dialog goes on with it.
void showTypedGroup(Screen& screen)
{
    // An emptied number leaves the staff and dates as they were entered.
    if (screen[ctmgroup.groupno].isEmpty())
        return;
    const auto found = screen.db().find(ctmgroup.groupno, screen[ctmgroup.groupno]);
    if (!found)
        screen.msgbox(screen.site().text("W此資料不在檔內", "WNumbers are not file"));
    // For an unknown number a fresh row stands in, so the staff and dates of the group typed
    // before do not linger as criteria.
    const Row group = found.value_or(Row(ctmgroup));
    screen[ctmgroup.salesno] = group[ctmgroup.salesno];
    const auto [first, last] = screen.rangeEnds(ctmgroup.datadate);
    // Both ends take the group's own date: one created on 2024-03-05 is sought from that day to
    // that day.
    for (const Column* end : {first, last})
        screen.set(*end, group[ctmgroup.datadate]);
}

// clang-format off
Lookups groupLookups(const Opening& opening)
{
    // The fields are made once and shared by the windows below, which add their own captions where
    // they differ.
    const Field number{"組別單號", ctmgroup.groupno};
    const Field name = Field{"組別名稱", ctmgroup.groupname}.width(28);
    const Field staff{"輔導業務", ctmgroup.salesno};
    const Field staffName = Field{"名稱", sales.salesname}.width(10);
    const Field created{"建檔日期", ctmgroup.datadate};
    // The staff name comes from the sales table through the staff code, so it can be shown and
    // sorted on though the group stores just the code.
    return {
        .key = ctmgroup.groupno,
        .rows = from(ctmgroup).lookUp({sales.salesname}, sales.salesno == ctmgroup.salesno),
        .picker = {"會員組別資料瀏覽視窗", {number, name, staff, staffName, created}},
        .chooser = {"會員組別資料瀏覽視窗", {number, name, staff, staffName, Field{"日期", ctmgroup.datadate}}},
        .browse = {
            .caption = "會員組別資料瀏覽",
            .columns = {number, name, Field{"轉導業務", ctmgroup.salesno}, staffName,
                        Field{"所屬期別", ctmgroup.term}, Field{"組別類別", ctmgroup.gkind}, created},
            .sorts = {number, name, staff, staffName, created},
        },
        .search = {
            .caption = "會員組別查詢處理",
            .criteria = {
                Code{"組別單號", ctmgroup.groupno, reference::memberGroup()}.anyCode().changed(showTypedGroup),
                RangeField{"查詢建檔日期範圍 從:", ctmgroup.datadate}.between("至:").from(opening.site.today()).toToday(),
                Code{"輔導業務", ctmgroup.salesno, reference::staff()},
                Shown{"名        稱", reference::staff(), ctmgroup.salesno},
            },
            .narrow = [](Screen&, const Query& hits) { return hits.orderBy({ctmgroup.datadate}); },
        },
    };
}
// clang-format on

} // namespace

void addGroupLookups(Registry& registry)
{
    // The names go by position, here for picker, chooser, browse list and search; swapping two
    // would open another window under each name.
    addLookups(registry, {"seekcgroup", "lookcgroup", "lookcgroupbrs", "cgroupsfmt"}, groupLookups);
}

} // namespace kesta
