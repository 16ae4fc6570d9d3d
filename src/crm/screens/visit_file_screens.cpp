// The visit file, in full on `ctmrec` and as the member edition's one page on `ctmrec2`. Both read
// `arguments.member`: the file to show, which `ctmrec2` also edits, or begins when there is none.

#include "crm/rules/visit_files.h"
#include "crm/screens/crm_screens.h"
#include "crm/screens/line_memo.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

/// The staff picker puts the salesperson's name, not the code, into the visit line.
void pickSalesperson(Screen& screen, Row& line)
{
    // Without this, picking while merely viewing a file would change the line.
    if (!screen.isEditing())
        return;
    // A picker left without a choice keeps the line as it was. A chosen code serves only to look
    // up the name: the line stores the name, so a later change of the name in sales does not reach
    // it.
    if (const auto code = screen.choose("seeksales"))
        line[ctmritem.salesname] = screen.db().lookUp(sales.salesname, sales.salesno == *code);
}

/// Beside the visit lines, so that the memos can be reached from the keyboard too.
Elements memoButtons(bool withNextStep)
{
    // The button and the cell button in visitColumns open the same dialog id on the same memo
    // column; change the two together.
    Elements buttons{Button{"內容\\<T", editLineMemo(ctmritem, ctmritem.rmemo, "recform")}
                         .name("rmemobtn")
                         .icon("article")
                         .tip("詳細內容")};
    // The next-step memo is offered on ctmrec2 only. Pass the same flag here and to visitColumns,
    // or the buttons and the columns of one grid will disagree.
    if (withNextStep)
        buttons.push_back(Button{"下一步\\<X", editLineMemo(ctmritem, ctmritem.nmemo, "nform")}
                              .name("nmemobtn")
                              .icon("next_plan")
                              .tip("下一步內容"));
    return buttons;
}

// clang-format off
Fields visitColumns(bool withNextStep)
{
    // Eight columns are common to both screens. The salesperson column runs pickSalesperson on a
    // pick, which is how a name and not a code lands in it.
    Fields columns{
        LineNumber{ctmritem.line_no},
        Field{"洽談日期", ctmritem.recdate},
        Field{"負責業務", ctmritem.salesname}.picked(pickSalesperson).width(10),
        Field{"聯  絡  人", ctmritem.atten}.width(10),
        Field{"處理狀況", ctmritem.wkcond}.width(16),
        Tick{"到府拜訪", ctmritem.artype},
        Field{"洽談摘要", ctmritem.rnote}.width(24),
        CellButton{"詳細內容", [](Screen&) { return "內       容"; }, editLineMemo(ctmritem, ctmritem.rmemo, "recform")}.width(8),
    };
    // Adds the ninth column, bound to nmemo and the nform dialog; the first memo uses rmemo and
    // recform.
    if (withNextStep)
        columns.push_back(CellButton{"下一步", [](Screen&) { return "內容"; }, editLineMemo(ctmritem, ctmritem.nmemo, "nform")}.width(6));
    return columns;
}
// clang-format on

Check ownerRule(bool deleting)
{
    // The flag is captured by value because the check runs after this function has returned. The
    // record is read at each call, so the answer is for the file then on the screen. Both screens
    // use it twice, with false for editing and true for deleting.
    return [deleting](Screen& screen) { return mayChangeVisitFile(screen.site(), screen.record(), deleting); };
}

/// An empty date of the file becomes the working date.
Verdict dateTheFile(Screen& screen, Document& file)
{
    // The form already proposes the working date; this covers a date that was cleared. A date that
    // is present is kept, and the function never refuses.
    if (file.header[ctmrec.datadate].isEmpty())
        file.header[ctmrec.datadate] = screen.today();
    return {};
}

Field phrased(const QString& caption, const Column& column)
{
    return Field{caption, column}.phrase();
}

/// The job titles on file, in their order, each stored as far as the file's title takes it.
List jobTitles(QString caption, const Column& column)
{
    // Each choice pairs the value to store with the text to show. With a file title 10 characters
    // wide, a title of 12 is stored as its first 10 and shown in full. The cut follows
    // ctmrec.posin even when the list fills the contact lines' posiname, so the same title is
    // stored alike in both places.
    return List{std::move(caption), column, from(posin).orderBy({posin.line_no}), [](const Rows& rows) {
                    Choices titles;
                    for (const Row& title : rows)
                        titles.push_back({title[posin.posiname].left(ctmrec.posin.width()), title[posin.posiname]});
                    return titles;
                }};
}

// clang-format off
Element memberHeader(const QString& nameCaption)
{
    // Each item is looked up in ctm through the file's member code, so it shows the member's data
    // and is not a column of the visit file. The contact page, by contrast, edits columns of
    // ctmrec itself.
    return Form{
        Shown{nameCaption, ctm.ctmname, ctm.ctmno, ctmrec.ctmno}.width(30), Shown{"負 責 人", ctm.president, ctm.ctmno, ctmrec.ctmno}, br,
        Shown{"公司名稱", ctm.ctmname2, ctm.ctmno, ctmrec.ctmno}.width(30), Shown{"電        話", ctm.tel1, ctm.ctmno, ctmrec.ctmno}, br,
        Shown{"地        址", ctm.addressc, ctm.ctmno, ctmrec.ctmno}.width(30), Shown{"傳        真", ctm.fax1, ctm.ctmno, ctmrec.ctmno}, br,
        Shown{"E - MAIL", ctm.email, ctm.ctmno, ctmrec.ctmno}.width(30),
    };
}

// These are the visit file's own contact details. They may differ from the member's data shown in
// the header, and editing them here goes to ctmrec and not to ctm.
Element contactPage()
{
    return Form{
        phrased("主聯絡人", ctmrec.mcontact), Field{"生        日", ctmrec.birthday}, br,
        phrased("星        座", ctmrec.sextype), jobTitles("職        稱", ctmrec.posin).orTyped(), br,
        phrased("電        話", ctmrec.mtel), phrased("行動電話", ctmrec.mmobile), br,
        phrased("傳        真", ctmrec.mfax), phrased("E - MAIL", ctmrec.memail), br,
        Options{"血       型", ctmrec.blood, {"A", "B", "O", "AB"}}, br,
        Horizontal{List{"主要業務", ctmrec.salesno, sales.salesno, {}, sales.salesname}.orTyped(),
                   Shown{"業務名稱", sales.salesname, sales.salesno, ctmrec.salesno}}, br,
        phrased("重要記事", ctmrec.mctrem).lines(4).span(2),
    };
}

Element detailsPage(const Settings& settings)
{
    // Read once while the form is built and applied to both credit limits, so the two amounts show
    // the same number of decimals.
    const int decimals = int(settings[setting::creditDecimals]);
    // The next contact date is also placed under the visit lines on another tab. Both boxes are
    // bound to ctmrec.nextdate, so they are two views of one value.
    return Form{
        phrased("客戶等級", ctmrec.ctmgrade), phrased("價格等級", ctmrec.prigrade), br,
        phrased("客戶來源", ctmrec.dts), phrased("行 業 別", ctmrec.wktype), br,
        phrased("其他說明", ctmrec.contname), phrased("應答方式", ctmrec.anstype), br,
        Field{"結案日期", ctmrec.clsdate}, Field{"預計成交日", ctmrec.pclsdate}, br,
        Field{"最近聯絡日", ctmrec.lastdate}, Field{"下次聯絡日", ctmrec.nextdate}, br,
        Options{"處理狀況", ctmrec.contype, {"成功", "失敗", "其他"}}, br,
        Code{"配合廠商", ctmrec.supno, reference::member()}.withName(), br,
        List{"地  區  別", ctmrec.areaname, ctmarea.areaname}.orTyped(), br,
        Group{"額度設定", Form{
            Horizontal{Field{"票據額度:", ctmrec.ckdebt}.amount().decimals(decimals), List{"", ctmrec.ckcur, kd::currency.curtype}.orTyped()}, br,
            Horizontal{Field{"帳款額度:", ctmrec.debt}.amount().decimals(decimals), List{"", ctmrec.dbtcur, kd::currency.curtype}.orTyped()},
        }},
    };
}

// The pointer is shared with the screen's started hook: prefill records in it the member whose
// contact was last copied, and started clears it. Passing separate strings would break that link.
Element visitFileForm(const Opening& opening, const std::shared_ptr<QString>& copiedFor)
{
    // Entering M1 on a new file copies its contact and remembers M1. If the phone is then retyped
    // and the code box left again, nothing is copied and the typed phone stays; changing the code
    // to M2 copies anew. An empty code equals the cleared value and copies nothing.
    const Hook prefill = [copiedFor](Screen& screen) {
        // Only a code other than the one last copied, so that what was typed since stays.
        if (!screen.isNew() || screen[ctmrec.ctmno] == *copiedFor)
            return;
        // The code is remembered only after a successful copy, so leaving the box again after a
        // failed one tries again.
        if (copyMemberContact(screen.db(), screen.record()))
            *copiedFor = screen[ctmrec.ctmno];
    };
    // The key and the member's data stay above the tabs, visible from each page. On the product
    // page, leaving the trade price runs fillMargin; the label under the grid tells the user that
    // the margin is worked out again only when it is zero.
    return Vertical{
        Horizontal{
            Form{
                Key{"客戶會員代號", ctmrec.ctmno, "seekctm"}.left(prefill), br,
                Field{"建檔日期", ctmrec.datadate}.initialFrom(workingDate), br,
                Tick{"暫停往來", ctmrec.stopmark},
            },
            memberHeader("客戶會員名稱"),
            Stretch{},
        },
        Tabs{
            {"基本資料", contactPage()},
            {"詳細資料", detailsPage(opening.site.settings())},
            {"聯絡資料", Lines{ctmcitem_v, {
                LineNumber{ctmcitem.line_no},
                Field{"聯絡人姓名", ctmcitem.atten},
                Field{"部門名稱", ctmcitem.deptname},
                jobTitles("職    稱", ctmcitem.posiname).orTyped(),
                Field{"電     話", ctmcitem.tel},
                Field{"分    機", ctmcitem.telext},
                Field{"備      註", ctmcitem.rem}.width(30),
            }}},
            {"洽談記錄", Vertical{
                Lines{ctmritem_v, visitColumns(false)}.buttons(memoButtons(false)),
                Form{Field{"下次聯絡日", ctmrec.nextdate}},
            }},
            {"推銷產品", Vertical{
                Lines{ctmsitem_v, {
                    LineNumber{ctmsitem.line_no},
                    Code{"品項代號", ctmsitem.goodno, reference::goods()},
                    Shown{"品項名稱", reference::goods(), ctmsitem.goodno},
                    Field{"品名說明", ctmsitem.gnote}.width(20),
                    Field{"客報價", ctmsitem.qprice}.price(),
                    Field{"同業價", ctmsitem.dprice}.price().left(fillMargin),
                    Field{"毛利(客-同)", ctmsitem.pamount}.price(),
                    Field{"備   註", ctmsitem.grem}.width(20),
                }},
                Label{"(毛利必須為零才會重新計算)"},
            }},
            {"競爭產品", Lines{ctmaitem_v, {
                LineNumber{ctmaitem.line_no},
                Field{"品項代號", ctmaitem.goodno},
                Field{"品項名稱", ctmaitem.goodname}.width(20),
                Field{"品名說明", ctmaitem.gnote}.width(30),
            }}},
            {"原有產品", Lines{ctmgitem_v, {
                LineNumber{ctmgitem.line_no},
                Field{"品項代號", ctmgitem.goodno},
                Field{"品項名稱", ctmgitem.goodname}.width(20),
                Field{"品名說明", ctmgitem.gnote}.width(30),
            }}},
            {"備註", phrased("", ctmrec.remark).lines(12)},
        },
    };
}
// clang-format on

Placement placementFor(const Opening& opening)
{
    // A screen opened for a given member comes up as a dialog, one opened without a member as a
    // window of its own.
    return opening.arguments.member.isEmpty() ? Placement::Window : Placement::Dialog;
}

// Each detail view here is matched by a grid in visitFileForm, so add or remove them in pairs.
// Product lines of the three kinds are dropped when they have no product code, even if other
// columns are filled; contact and visit lines have no such rule.
RecordScreen visitFile(const Opening& opening)
{
    // Made anew for each opening, so two open screens do not share it. It is a shared pointer
    // because the hooks that use it live on after this function returns.
    const auto copiedFor = std::make_shared<QString>();
    // clang-format off
    return {
        .caption = "拜訪洽談記錄管理系統",
        .master = ctmrec_v,
        .details = {
            {.view = ctmcitem_v},
            {.view = ctmritem_v},
            {.view = ctmsitem_v, .dropIf = isEmpty(ctmsitem.goodno)},
            {.view = ctmaitem_v, .dropIf = isEmpty(ctmaitem.goodno)},
            {.view = ctmgitem_v, .dropIf = isEmpty(ctmgitem.goodno)},
        },
        .search = {"recsfmt", Finder::First},
        .browse = {"lookctmrecbrs", Finder::FirstUnlessQuit},
        .form = visitFileForm(opening, copiedFor),
        .started = [copiedFor](Screen& screen) {
            // Without clearing, a second new file begun for the same member on this screen would
            // find its code already remembered and get no contact data.
            copiedFor->clear();
            // Gives the outcome options a starting choice, so the file does not begin without one.
            screen[ctmrec.contype] = ContactOutcome::Success;
        },
        .mayEdit = ownerRule(false),
        .mayDelete = ownerRule(true),
        .prepare = dateTheFile,
        .window = {.placement = placementFor(opening)},
    };
    // clang-format on
}

/// Opened for a member, it edits the member's file, or begins one when there is none.
void openForMember(Screen& screen)
{
    // Trimmed, so that a member of blanks counts as none and the comparison below is made with the
    // bare code.
    const QString member = screen.arguments().member.trimmed();
    // The screen already stands on the member's file, if there is one.
    if (member.isEmpty())
        return;
    // Pressing the screen's own buttons uses its normal way into the edit and new modes instead of
    // setting a mode here.
    if (screen[ctmrec.ctmno] == member) {
        screen.press("editbtn");
    } else {
        // The order matters: the code is filled in after the new record has begun. The test of
        // isNew guards the case where the press did not lead to one; without it, the member's code
        // would overwrite the key of whatever file is showing.
        screen.press("newbtn");
        if (screen.isNew())
            screen[ctmrec.ctmno] = member;
    }
}

// The one-page edition has the same master and owner rules as visitFile but only the visit lines
// as detail, with the next-step memo switched on in both the grid and its buttons. It copies no
// member contact into the file; openForMember does its work once the screen is open.
RecordScreen memberVisits(const Opening& opening)
{
    // clang-format off
    return {
        .caption = "拜訪洽談記錄管理系統",
        .master = ctmrec_v,
        .details = {{.view = ctmritem_v}},
        .search = {"recsfmt", Finder::First},
        .browse = {"lookctmrecbrs", Finder::FirstUnlessQuit},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"會員代號", ctmrec.ctmno, "seekctm"}, br,
                    Field{"入會日期", ctmrec.datadate}.initialFrom(workingDate), br,
                    Tick{"暫停往來", ctmrec.stopmark}, br,
                    Field{"下次聯絡日", ctmrec.nextdate},
                },
                Form{
                    Shown{"會員名稱", ctm.ctmname, ctm.ctmno, ctmrec.ctmno}.width(30), br,
                    Shown{"電        話", ctm.tel1, ctm.ctmno, ctmrec.ctmno}, br,
                    Shown{"傳        真", ctm.fax1, ctm.ctmno, ctmrec.ctmno}, br,
                    Shown{"地        址", ctm.addressc, ctm.ctmno, ctmrec.ctmno}.width(30), br,
                    Shown{"E - MAIL", ctm.email, ctm.ctmno, ctmrec.ctmno}.width(30),
                },
                Stretch{},
            },
            Lines{ctmritem_v, visitColumns(true)}.height(10).buttons(memoButtons(true)),
            Form{phrased("備　　註", ctmrec.remark).lines(3)},
        },
        .opened = openForMember,
        .mayEdit = ownerRule(false),
        .mayDelete = ownerRule(true),
        .prepare = dateTheFile,
        .window = {.placement = placementFor(opening)},
    };
    // clang-format on
}

} // namespace

void addVisitFileScreens(Registry& registry)
{
    // The functions themselves are registered, not finished screens, so each can build its form
    // from the opening it receives, including the member and the site's settings.
    registry.add("ctmrec", visitFile);
    registry.add("ctmrec2", memberVisits);
    // The ids recform and nform are the strings given to editLineMemo above. Each memo dialog
    // shows the visit date over its own memo column: rmemo for the details, nmemo for the next
    // step.
    registry.add("recform", [] { return lineMemo("詳細內容輸入視窗", ctmritem.recdate, ctmritem.rmemo); });
    registry.add("nform", [] { return lineMemo("下一步內容輸入視窗", ctmritem.recdate, ctmritem.nmemo); });
    // The same dialogs under a second pair of ids; a changed caption or column has to be made in
    // both pairs to keep them alike.
    registry.add("recform2", [] { return lineMemo("詳細內容輸入視窗", ctmritem.recdate, ctmritem.rmemo); });
    registry.add("nform2", [] { return lineMemo("下一步內容輸入視窗", ctmritem.recdate, ctmritem.nmemo); });
}

} // namespace kesta
