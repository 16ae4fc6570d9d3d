// Member values: the items that are measured, and the records of one measuring each.

#include "members/screens/members_screens.h"

#include "framework/screens/screens.h"
#include "members/rules/member_values.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

// Ties an item's code to the picker that finds it and to the name shown for it. The picker's name
// has to match the one registered in addMemberValueScreens().
Reference valueItem()
{
    return {mebvalue.mitemno, "seekmebvalue", mebvalue.mname};
}

// clang-format off
CodeList valueItems()
{
    // A formula names other items by n and their code, so the tip's example divides the value of
    // item W by the square of item H: with 18 and 3, 18/(3*3) = 2.
    return {
        .caption = "會員數值範本建立系統",
        .view = mebvalue_v,
        .key = mebvalue.mitemno,
        .columns = {
            Field{"項目代號", mebvalue.mitemno},
            Field{"項目名稱", mebvalue.mname},
            Field{"單位", mebvalue.munit},
            Field{"公式設定", mebvalue.mfun}.width(40).tip("其他項目寫成 n 加項目代號,例如 nW/(nH*nH)"),
        },
    };
}

Lookups valueItemLookups()
{
    return {
        .key = mebvalue.mitemno,
        .columns = {Field{"項目代號", mebvalue.mitemno}, Field{"項目名稱", mebvalue.mname}, Field{"單位", mebvalue.munit}},
        .picker = {"會員數值項目選擇視窗"},
    };
}

Lookups valueRecordLookups()
{
    // Fields that several lists share are built once. Where a list captions the same column
    // differently, as the browse list does with the date, it gets a Field of its own.
    const Field number{"記錄單號", mrvalue.tradeno};
    const Field date{"記錄日期", mrvalue.datadate};
    const Field member{"會員編號", mrvalue.ctmno};
    const Field name{"會員名稱", ctm.ctmname};
    // The name in these lists comes from ctm, through a look-up on the record's member code.
    return {
        .key = mrvalue.tradeno,
        .columns = {number, date, member, name},
        .rows = from(mrvalue).lookUp({ctm.ctmname, ctm.tel1}, ctm.ctmno == mrvalue.ctmno),
        .picker = {"數值記錄資料瀏覽"},
        .chooser = {"數值記錄資料查詢"},
        .browse = {
            .caption = "會員數值記錄資料瀏覽",
            .columns = {number, Field{"建檔日期", mrvalue.datadate}, Field{"會員代號", mrvalue.ctmno}, name,
                        Field{"摘要", mrvalue.mrem}},
            .sorts = {number, Field{"會員代號", mrvalue.ctmno}, name, Field{"摘要", mrvalue.mrem}},
        },
        .search = {
            .caption = "數值記錄資料查詢視窗",
            .criteria = {
                Code{"記錄單號", mrvalue.tradeno, {mrvalue.tradeno, "seekmrvalue", {}}},
                Code{"會員代號", mrvalue.ctmno, reference::member()},
                RangeField{"查詢建檔日期範圍 從", mrvalue.datadate}.from(Date()).toToday(),
            },
        },
    };
}
// clang-format on

void findMember(Screen& screen)
{
    // Quitting the picker or choosing a blank code leaves the member code as it was; the focus
    // goes to its field either way.
    if (const auto code = screen.choose("ctmsfmt2"); code && !isBlank(*code))
        screen[mrvalue.ctmno] = *code;
    screen.focus(mrvalue.ctmno);
}

void loadTemplate(Screen& screen)
{
    // Takes the items that the template reads, so that their names can be handed to the screen
    // below, which happens only if the template was not refused.
    Rows items(mebvalue);
    if (!screen.refuses(loadValueTemplate(screen.db(), screen.document(), &items))) {
        // The lines show the names of the items as the template read them.
        for (const Row& item : items)
            screen.tookLookUps(item, mebvalue.mitemno, mebvalue.mitemno);
    }
    // The button's action refreshes the screen once it is done.
}

// Runs when the item code is left. It passes all lines of the record besides this one, because a
// formula may name other items.
void calculate(Screen& screen, Row& line)
{
    calculateLine(screen.db(), line, screen.lines(mritem));
}

// Runs when this time's value is left. Both difference columns are read-only, so a value typed by
// hand reaches them through here.
void followValue(Screen&, Row& line)
{
    setDifferences(line);
}

// clang-format off
RecordScreen valueRecords()
{
    // Gives the five number columns the same decimals and width. Two of them share a caption, so
    // they carry the names dstvalue and ystvalue to tell them apart.
    const auto figure = [](const QString& caption, const NumberColumn& column) { return Field{caption, column}.decimals(2).width(valueDigits); };
    // The search and browse names are those under which addMemberValueScreens() registers the
    // record lookups, so both places must change together.
    return {
        .caption = "會員數值記錄建立系統",
        .master = mrvalue_v,
        .details = valueRecordDetails(),
        .number = numbering::valueRecord(),
        .search = {"mrvaluesfmt", Finder::FirstUnlessQuit},
        .browse = {"lookmrvbrs"},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"記錄單號", mrvalue.tradeno, "seekmrvalue"}, Field{"建檔日期", mrvalue.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                    Horizontal{Code{"會員代號", mrvalue.ctmno, reference::member()},
                               Button{"...", findMember}.name("findmember").tip("按此鈕可查詢客戶資料").whileEditing().mouseOnly()},
                    Shown{"名　　稱", ctm.ctmname, ctm.ctmno, mrvalue.ctmno}.name("ctmname").width(24), br,
                    Shown{"電　　話", ctm.tel1, ctm.ctmno, mrvalue.ctmno}.name("tel1").width(20), Label{""}, br,
                    Field{"摘　　要", mrvalue.mrem}.phrase().span(2), br,
                    Field{"記錄狀況", mrvalue.mstatus}.lines(3).span(2),
                },
                // The template puts new lines and leaves the header's member, whose name is on show, as it is.
                Vertical{Button{"代入範本", loadTemplate}.icon("playlist_add").whileEditing().keepsNames(), Stretch{}},
            },
            Lines{mritem_v, {
                Code{"科目代號", mritem.mitemno, valueItem()}.left(calculate),
                Shown{"名稱", mebvalue.mname, mebvalue.mitemno, mritem.mitemno}.name("mname").width(20),
                figure("本次", mritem.tvalue).left(followValue),
                figure("最近一次", mritem.dtvalue).readOnly(),
                figure("差異值", mritem.dstvalue).name("dstvalue").readOnly(),
                figure("去年近一次", mritem.ytvalue).readOnly(),
                figure("差異值", mritem.ystvalue).name("ystvalue").readOnly(),
                Field{"說明", mritem.note1}.width(30).phrase(),
            }}.height(10),
        },
    };
}
// clang-format on

} // namespace

void addMemberValueScreens(Registry& registry)
{
    registry.add("mebvalue", valueItems);
    addLookups(registry, {.picker = "seekmebvalue"}, valueItemLookups);
    registry.add("mrvalue", valueRecords);
    // One set of lookups goes in under four names: the record number's field uses seekmrvalue, and
    // the record screen opens mrvaluesfmt and lookmrvbrs.
    addLookups(registry,
               {.picker = "seekmrvalue", .chooser = "lookmrvalue", .browse = "lookmrvbrs", .search = "mrvaluesfmt"},
               valueRecordLookups);
}

} // namespace kesta
