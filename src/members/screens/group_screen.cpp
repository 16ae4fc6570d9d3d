/*
 * Registers the member group editor as `ctmgroup` and the small dialog `ctmgpref` that its copy
 * button opens. The editor is one record with line lists for members, staff and goods, built from
 * the site's settings at the moment of opening. Two of its actions fill the member lines of the
 * document on screen, from a member selection or from another group, while a third writes the
 * stored group back to the member data in a transaction. The dialog and the copy action meet in
 * two columns declared here: the dialog fills them, and the action reads them from the row that
 * comes back.
 */
#include "members/screens/members_screens.h"

#include "framework/library/lookups.h"
#include "framework/screens/own_save.h"
#include "framework/screens/screens.h"
#include "members/rules/member_groups.h"

namespace kesta {

namespace {

// Criteria of the copy dialog, not columns of `ctmgroup`. The conditions in `copyChoice` keep
// references to these two objects, so they have to outlive the dialog, as constants at namespace
// level do.
const TextColumn copiedGroup{"copiedgroup", 10};
const TextColumn presentGroup{"presentgroup", 10};

/// Kindergartens and schools call a group a class.
class Captions {
public:
    // Any industry other than `Club` gets the school wording, so a newly added industry falls on
    // that side unless this test changes.
    explicit Captions(const Opening& opening) : school(opening.site.settings()[setting::industry] != Industry::Club) {}
    QString operator()(const char* inClubs, const char* inSchools) const { return school ? inSchools : inClubs; }

    const bool school;
};

// Replaces the member lines with the members picked in `ctmadd`. The question comes before the
// selection, so a user who wants to keep the lines is not sent through it first.
void selectIntoGroup(Screen& screen)
{
    if (listsMembers(screen.document()) && !screen.ask("Y 已有資料是否刪除重新代入"))
        return;
    const auto selected = screen.open("ctmadd");
    // `more` must hold exactly a `Rows`, as `std::any_cast` throws on any other type. A screen
    // that returns nothing gives empty rows, so leaving it and picking nobody both end in the
    // message below and keep the present lines.
    const Rows members = selected ? std::any_cast<Rows>(selected->more) : Rows();
    if (members.empty())
        screen.msgbox("S 無資料代入");
    else
        listMembers(screen.document(), members);
}

// Here the question follows the choice, because an empty choice ends the action without touching
// any lines.
void copyIntoGroup(Screen& screen)
{
    const auto choice = screen.open("ctmgpref");
    const QString copied = choice ? choice->row[copiedGroup].trimmed() : QString();
    const QString present = choice ? choice->row[presentGroup].trimmed() : QString();
    if (copied.isEmpty() && present.isEmpty())
        return;
    if (listsMembers(screen.document()) && !screen.ask("Y 已有資料,是否刪除重新抓入"))
        return;
    // A copied group takes precedence: the present group is used just when the first code is
    // blank. With "A01" and "B02" both filled, "A01" would be copied.
    screen.refuses(copied.isEmpty() ? listPresentMembers(screen.db(), screen.document(), present)
                                    : copyGroupMembers(screen.db(), screen.document(), copied));
}

void writeGroupBack(Screen& screen)
{
    // `makePresentGroup` receives just the group number, so it cannot see edits that are still on
    // screen. Writing back is therefore refused until editing has ended.
    if (screen.isEditing()) {
        screen.msgbox("S 查詢狀態才能回存");
        return;
    }
    const auto write = [&] {
        // The commit stands last, so an exception in `makePresentGroup` leaves the block before
        // anything is committed.
        Transaction tx(screen.db());
        makePresentGroup(tx, screen[ctmgroup.groupno]);
        tx.commit();
    };
    if (tryToSave(screen, write))
        screen.msgbox("S存檔完成!!");
    // Runs after a failed write too, so the screen shows what the database holds in either case.
    reloadRecord(screen);
}

// clang-format off
Element memberLines()
{
    // Finds the `ctm` row whose code equals the code on the line and shows one of its columns;
    // nothing is copied into the line.
    const auto ofMember = [](const char* caption, const Column& column) { return Shown{caption, column, ctm.ctmno, ctmgpitem.ctmno}; };
    Fields columns{
        LineNumber{ctmgpitem.line_no},
        Code{"會員代號", ctmgpitem.ctmno, reference::member()},
        ofMember("會員名稱", ctm.ctmname).width(12),
        Shown{"性別", [](Screen& screen, Row& line) { return getsex(screen.db(), line[ctmgpitem.ctmno]); }}.width(4),
        ofMember("出生日期", ctm.birthdate),
        ofMember("電話", ctm.clamtel).width(12),
        ofMember("緊急連絡人", ctm.clamanter).width(10),
    };
    // Gives the captions 備註1 to 備註5, each bound to the note column of the same number.
    for (int note = 1; note <= 5; ++note)
        columns.push_back(Field{"備註" + QString::number(note), ctmgpitem.note(note)}.width(12));
    columns.insert(columns.end(), {
        Field{"報到時間", ctmgpitem.intime},
        Field{"委託人代號", ctmgpitem.ctmno2},
        Field{"委託人名稱", ctmgpitem.ctmname2}.width(12),
        Field{"報到序", ctmgpitem.inorder}.width(6).blankZero(),
    });
    return Lines{ctmgpitem_v, columns}.height(11).buttons({
        Button{"", selectIntoGroup}.name("select").icon("group_add").tip("會員基本資料整批代入").whileEditing(),
    });
}

Element staffLines(const Captions& caption)
{
    return Lines{ctmgpitems_v, {
        LineNumber{ctmgpitems.line_no},
        Code{caption("業務代號", "講師代號"), ctmgpitems.tsalesno, reference::staff()},
        Shown{caption("業務名稱", "講師名稱"), reference::staff(), ctmgpitems.tsalesno}.width(12),
        Field{"主要任務說明", ctmgpitems.errand},
        Field{"備註", ctmgpitems.note},
    }};
}

Element goodsLines(const Site& site)
{
    const bool priced = site.settings()[setting::requisitionShowsPrices];
    // The total is worked out from the line at display and not stored: 3 at 12.34 gives 37.02, or
    // 37 with no decimals. The number of decimals is copied into the function, which runs after
    // `goodsLines` has returned.
    const auto total = [decimals = site.decimals().amount](const Row& line) {
        return (line[ctmgpitemg.tradeqty] * line[ctmgpitemg.saleprice]).rounded(decimals);
    };
    return Lines{ctmgpitemg_v, {
        LineNumber{ctmgpitemg.line_no},
        Code{"品項代號", ctmgpitemg.goodno, reference::goods()}.width(14),
        Shown{"品項名稱", reference::goods(), ctmgpitemg.goodno},
        Field{"數量", ctmgpitemg.tradeqty}.quantity(),
        Field{"單價", ctmgpitemg.saleprice}.price().visibleIf(priced),
        Shown{"總價", total}.amount().visibleIf(priced),
        Field{"備註", ctmgpitemg.rem},
    }};
}

Element groupHead(const Captions& caption)
{
    return Horizontal{
        Form{
            Horizontal{Key{caption("組別單號", "班別序號"), ctmgroup.groupno, "seekcgroup"}, When{caption.school, Label{"(班別代號-年度期別)"}}},
            Field{"建檔日期", ctmgroup.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
            Field{caption("組別名稱", "班別名稱"), ctmgroup.groupname}.width(40).phrase().chinese(),
            Field{"單次費用", ctmgroup.price}.price(), br,
            Field{caption("所屬期別", "年度期別"), ctmgroup.term}.phrase(),
            Field{caption("組別類別", "班別代號"), ctmgroup.gkind}.phrase(), br,
            Horizontal{Code{caption("輔導業務", "導師代號"), ctmgroup.salesno, reference::staff()},
                       Shown{"業務名稱", reference::staff(), ctmgroup.salesno}.width(14)},
            Horizontal{Field{"有效日期 從", ctmgroup.bdate}.todayIfEmpty(), Field{"至", ctmgroup.edate}.todayIfEmpty()},
        },
        Stretch{},
        Button{"複製", copyIntoGroup}.icon("content_copy").whileEditing(),
        Button{caption("組別回存", "班別存回"), writeGroupBack}.icon("assignment_return").tip("將組別存回會員基本資料中").needs(Right::Edit),
    };
}

RecordScreen groupScreen(const Opening& opening)
{
    const Captions caption(opening);
    return {
        .caption = caption("會員組別建立系統", "學員班別資料建立系統"),
        .master = ctmgroup_v,
        .details = groupDetails(),
        .number = numbering::memberGroup(),
        .search = {"cgroupsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookcgroupbrs"},
        .print = printWith("pctmgroup"),
        .form = Vertical{
            groupHead(caption),
            Tabs{
                {"會員明細", memberLines()},
                {"指導明細", staffLines(caption)},
                {"領用明細", goodsLines(opening.site)},
                {"備註", Field{"", ctmgroup.rem}},
            },
        },
    };
}

Dialog copyChoice(const Opening& opening)
{
    const Captions caption(opening);
    // Each code box is enabled while the other is empty, so a user has to clear one before filling
    // the other. The inner function keeps a reference to the column, which rules out passing a
    // temporary.
    const auto unless = [](const TextColumn& other) { return [&other](const Row& row) { return row[other].isEmpty(); }; };
    return {
        .caption = "帶入資料選擇視窗",
        .form = Form{
            Horizontal{Code{caption("組別單號", "班別序號"), copiedGroup, reference::memberGroup()}.enabledIf(unless(presentGroup)),
                       Label{"(組別複製)"}}, br,
            Horizontal{Code{caption("目前組別", "目前班別"), presentGroup, reference::memberGroup()}.anyCode().enabledIf(unless(copiedGroup)),
                       Label{"(基本資料)"}},
        },
        .window = {.adjustable = false},
    };
}
// clang-format on

} // namespace

void addGroupEditor(Registry& registry)
{
    registry.add("ctmgroup", groupScreen);
    registry.add("ctmgpref", copyChoice);
}

} // namespace kesta
