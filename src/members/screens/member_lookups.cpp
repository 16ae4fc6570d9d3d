// The lists and dialogs through which every screen finds a member.

#include "members/screens/members_screens.h"

#include "framework/controls/condition_panel.h"
#include "framework/library/lookups.h"
#include "framework/screens/screens.h"
#include "members/rules/member_search.h"

namespace kesta {

namespace {

// The search reads the tax number from this column, which belongs to the search window, and not
// from ctm.ctmidno, which the browse list shows.
const TextColumn taxNumber{"ctmidno", 8};
/// Whether the last thing typed or chosen in the condition panel left its box filled.
const FlagColumn byConditions{"byconditions"};

// The query passed in is ignored: the search is built anew from the values on the screen and the
// panel's custom conditions. The two addresses are easily swapped: ctm.addressc is the mailing
// address and ctm.addressc2 the registered one.
Outcome<Query> runSearch(Screen& screen, const Query&)
{
    // clang-format off
    return searchMembers(screen.db(), {
        .taxNumber = screen[taxNumber],
        .phoneBeginning = screen[ctm.tel1],
        .namePart = screen[ctm.ctmname],
        .mailingAddressPart = screen[ctm.addressc],
        .idNumber = screen[ctm.idno],
        .registeredAddressPart = screen[ctm.addressc2],
        .kindBeginning = screen[ctm.ckindno],
        .conditions = customConditionsOf(screen),
    });
    // clang-format on
}

// The boxes and the condition panel are kept from being used together. Filling the panel sets
// byConditions, which disables the boxes, and the panel in turn is given a test for whether the
// boxes are all empty.
Lookups::Search memberSearch()
{
    // clang-format off
    const Fields boxes{
        Code{"客戶會員代號", ctm.ctmno, reference::member()}.keepsCase(),
        Field{"統一編號", taxNumber}.width(10),
        Field{"電        話", ctm.tel1},
        Field{"客戶會員名稱", ctm.ctmname}.chinese(),
        Field{"通訊地址", ctm.addressc}.width(50).chinese(),
        Field{"身份證號碼", ctm.idno},
        Field{"戶籍地址", ctm.addressc2}.width(50).chinese(),
        Code{"客戶會員類別", ctm.ckindno, reference::memberKind()}.keepsCase(),
    };
    // clang-format on
    std::vector<Lookups::Search::Criterion> criteria;
    // Each box is copied, so the enabling rule goes on the copy and the original list stays plain
    // for noBoxFilled. The row has no byConditions until the panel is first edited, hence has() is
    // asked before the value is read; until then the boxes are enabled.
    for (Field box : boxes)
        criteria.emplace_back(
            box.enabledIf([](const Row& row) { return !row.has(byConditions) || !row[byConditions]; }));
    // Holds its own copy of the boxes, since the panel calls it after this function has ended. One
    // filled box is enough to make it false.
    const auto noBoxFilled = [boxes](Screen& screen) {
        return std::ranges::all_of(boxes, [&](const Field& box) { return screen.value(*box->column).isEmpty(); });
    };
    // The column must be provided before it is assigned, as the search window does not hold it
    // from the start. Emptying the panel passes false and enables the boxes again.
    const auto edited = [](Screen& screen, bool filled) {
        screen.provide(byConditions);
        screen[byConditions] = filled;
    };
    // clang-format off
    return {
        .caption = "客戶會員主檔查詢視窗",
        .criteria = criteria,
        .alone = Lookups::Search::Alone::Each,
        .takesSingleHit = true,
        .more = ConditionPanel{noBoxFilled, edited},
        .narrow = runSearch,
    };
    // clang-format on
}

// The sex column is computed from a stored code, so reads() names the column the function needs; a
// computed column that uses more of the row must list that too.
Lookups::Browse memberBrowse()
{
    // clang-format off
    return {
        .caption = "會員基本資料瀏覽",
        .columns = {
            Field{"會員代號", ctm.ctmno},
            Field{"會  員  名  稱", ctm.ctmname},
            Field{"電      話", ctm.tel1},
            Field{"傳       真", ctm.fax1},
            Field{"身份證號", ctm.idno},
            Field{"通訊地址", ctm.addressc},
            Field{"戶籍地址", ctm.addressc2},
            Field{"聯絡人", ctm.attention},
            Field{"行動電話", ctm.motel2},
            Shown{"性別", [](const Row& member) { return sexName(member[ctm.sex]); }}.width(4).reads({ctm.sex}),
            Field{"E-MAIL", ctm.email},
            Field{"會員類別", ctm.ckindno},
            Field{"發票統編", ctm.ctmidno},
        },
        .sorts = {
            Field{"會員代號", ctm.ctmno}, Field{"會員名稱", ctm.ctmname}, Field{"身份証號", ctm.idno}, Field{"電話", ctm.tel1},
            Field{"傳真", ctm.fax1}, Field{"通訊地址", ctm.addressc}, Field{"會員類別", ctm.ckindno}, Field{"統一編號", ctm.ctmidno},
        },
    };
    // clang-format on
}

/// The chooser needs whole rows of `ctm`, and hands the chosen one back.
Lookups memberLookups()
{
    // clang-format off
    return {
        .key = ctm.ctmno,
        .columns = {
            Field{"客戶會員代號", ctm.ctmno},
            Field{"客戶會員名稱", ctm.ctmname},
            Field{"電      話", ctm.tel1},
            Field{"身份證號", ctm.idno},
            Field{"通  訊  地  址", ctm.addressc},
            Field{"戶籍地址", ctm.addressc2},
            Field{"發 票 地 址 ", ctm.addressr},
            Shown{"專屬欄位", [](const Row& member) { return getudf(member); }}.reads(udfColumns()),
        },
        .picker = {"客戶會員代號查詢視窗", {Field{"客戶會員代號", ctm.ctmno}, Field{"客戶會員名稱", ctm.ctmname}.width(30)}},
        .chooser = {"客戶會員資料瀏覽視窗"},
        .browse = memberBrowse(),
        .search = memberSearch(),
    };
    // clang-format on
}

Lookups memberEditionLookups(const Opening&)
{
    // Starts from a fresh set of the shared lookups, so the changes below affect this search alone
    // and later changes to memberLookups carry over.
    Lookups lookups = memberLookups();
    lookups.search.caption = "會員基本資料查詢視窗";
    lookups.search.blankOnQuit = true;
    return lookups;
}

// Used by showSimilarNames, which supplies the rows. The list can only be closed, not chosen from,
// which suits a caller that ignores the answer.
Lookups similarNames()
{
    // clang-format off
    return {
        .key = ctm.ctmno,
        .columns = {
            Field{"客戶代號", ctm.ctmno},
            Field{"客戶名稱", ctm.ctmname},
            Field{"電話", ctm.tel1},
            Field{"通訊地址", ctm.addressc},
            Field{"傳真", ctm.fax1},
        },
        .chooser = {.caption = "客戶名稱相似資料瀏覽視窗", .closeOnly = true},
    };
    // clang-format on
}

} // namespace

// Other code finds these lookups by their ids as plain strings: the head's code box uses
// "seekctm", the reports and the member screen "ctmsfmt". A renamed id still compiles, so change
// every user with it.
void addMemberLookups(Registry& registry)
{
    addLookups(registry, {.picker = "seekctm", .chooser = "lookctm", .browse = "lookmebbrs", .search = "ctmsfmt"},
               memberLookups);
    // Adds a second search window but shares the chooser "lookctm" registered above, so a change
    // to that chooser shows in both.
    addSearch(registry, "ctmsfmt2", "lookctm", memberEditionLookups);
    addLookups(registry, {.chooser = "lookctm2"}, similarNames);
}

} // namespace kesta
