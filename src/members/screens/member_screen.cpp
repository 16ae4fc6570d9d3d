// The member screen. It reads `arguments.key` or `arguments.member`, the member to show, or `arguments.startNew` for a
// quick add.

#include "members/screens/members_screens.h"

#include "framework/screens/screens.h"
#include "members/rules/member_photo.h"
#include "members/rules/member_record.h"
#include "members/screens/custom_field_screens.h"
#include "members/screens/member_pages.h"
#include "requisition/rules/group_requisition.h"

namespace kesta {

namespace {

// The cells of the charge and work month settings, whose rights also apply when they open from here.
constexpr MenuCell chargeMonthsCell{9, 73};
constexpr MenuCell workMonthsCell{9, 79};

/// What one opening of the screen holds beside the member.
struct MemberState {
    // Shared with the unpaid charges page, which is built once. Reading again replaces the
    // contents and leaves the pointer alone; a new object here would leave the page showing the
    // old rows.
    std::shared_ptr<Rows> openCharges = std::make_shared<Rows>();
    // Holds a photo taken while editing until the member is saved, or drops it when another member
    // is shown.
    NewPhoto photo;
    /// Why the last save could not keep the new photo; said once its transaction is over.
    Verdict photoStored;

    void readOpenCharges(Screen& screen) { *openCharges = openChargesOf(screen.db(), screen.record()); }
};

using State = std::shared_ptr<MemberState>;

// Wraps an action so that it runs only while viewing and receives the code of the member shown.
// That code can be empty when no member is on the screen, which each action must handle itself.
Button viewingButton(const QString& caption, std::function<void(Screen&, const QString& member)> action)
{
    // clang-format off
    return {caption, [action](Screen& screen) {
                if (screen.isEditing())
                    screen.msgbox("S 查詢模式下,才可使用此功能");
                else
                    action(screen, QString(screen[ctm.ctmno]));
            }};
}

Button monthsButton(const QString& caption, const QString& screenId, MenuCell cell)
{
    return viewingButton(caption, [screenId, cell](Screen& screen, const QString& member) {
        // With a member shown, the month screen starts a new entry for that member; with an empty
        // code it simply opens.
        screen.open(screenId, {.cell = cell, .member = member, .startNew = !member.isEmpty()});
    });
    // clang-format on
}

Element memberButtons(const Settings& settings, const State& state)
{
    // Fills the document being edited from another member. Nothing happens if the dialog is closed
    // without a choice.
    const auto copy = [](Screen& screen) {
        if (const auto source = screen.choose("ctmcopy"))
            copyMember(screen.db(), screen.document(), *source);
    };
    // The lambdas hold the shared state by value, which keeps it alive for as long as the buttons
    // exist. The focus then moves to the photo so that the user sees the result.
    const auto photograph = [state](Screen& screen, Row& member) {
        if (const auto file = screen.choose("getcam")) {
            state->photo.take(screen.site(), member, *file);
            screen.focus(ctm.cphoto);
        }
    };
    const auto charge = [state](Screen& screen, const QString& member) {
        if (member.isEmpty())
            return;
        screen.open("chargeadd", {.member = member, .startNew = true});
        // Entering a charge can change what the member owes, so the list is read again afterwards.
        state->readOpenCharges(screen);
    };
    const QString tip = "按左鍵,可自動抓取未沖帳資料";
    // clang-format off
    return Vertical{
        Horizontal{
            viewingButton("收費\\<V", charge).icon("payments").tip(tip).mouseOnly(),
            monthsButton("收費月份", "payset", chargeMonthsCell).icon("event_repeat").visibleIf(settings[setting::monthlyChargeModule]).mouseOnly(),
            monthsButton("工作月份", "workset", workMonthsCell).icon("event_note").visibleIf(settings[setting::workModule]).mouseOnly(),
        },
        Horizontal{
            Button{"複製\\<C", copy}.icon("content_copy").tip(tip).whileEditing().mouseOnly(),
            Button{"照片拍攝", photograph}.icon("photo_camera").visibleIf(settings[setting::photoModule]).whileEditing().mouseOnly(),
        },
    };
    // clang-format on
}

// Tabs with a read function fetch their lines when they come into sight; the basic and contact
// pages need none, as they show fields of the member's own row.
Element memberForm(const Settings& settings, const State& state)
{
    // clang-format off
    return Vertical{
        Horizontal{memberHead(), memberButtons(settings, state)},
        Tabs{
            {"基本資料", basicPage(settings)},
            {"通訊資料", contactPage()},
            {.title = "經歷資料", .content = workHistoryPage(), .read = readLines(mebenui_v)},
            {.title = "關係資料", .content = relationsPage(), .read = readLines(ctmitem_v)},
            {"專屬資料", customFieldsPage()},
            {.title = "收費方式", .content = feePlanPage(settings), .read = readLines(mebplani_v)},
            {.title = "收費未繳", .content = openChargesPage(state->openCharges), .read = [state](Screen& screen) { state->readOpenCharges(screen); }},
            {"照片", Picture{.column = ctm.cphoto, .size = {480, 360}}},
        },
    };
    // clang-format on
}

/// The member's lists, each read only once its page comes into sight.
Details listsOnTheirPages()
{
    Details details = memberDetails();
    // Details marked single are still read together with the member. The others wait for their
    // tab, so a list added to memberDetails also needs a tab with a matching readLines, or it
    // would not be read on this screen.
    for (Detail& detail : details)
        detail.deferred = !detail.single;
    return details;
}

void offerRequisition(Screen& screen, const Document& stored, bool wasNew)
{
    // The offer is made only if the member was just created, the screen was opened for a quick
    // add, and the setting is on.
    if (!wasNew || !screen.arguments().startNew || !screen.settings()[setting::requisitionForNewMember])
        return;
    const auto group = screen.choose("addgpreq");
    if (!group)
        return;
    // The member is already stored here, so a failure concerns the requisition alone. It can come
    // in two ways, as a refusal in the result or as a thrown WriteError, and both are told to the
    // user.
    try {
        const auto number = requestGroupGoods(screen.site(), stored.header[ctm.ctmno], *group);
        if (!screen.refuses(number))
            screen.msgbox("S 已轉申請單" + *number);
    } catch (const WriteError& error) {
        screen.msgbox("S存檔不成功,請重存!\n" + error.message());
    }
}

// The hooks run in a set order around a save: save inside the transaction, then saved, then
// finished. All of them share the one state made for this opening, so two open member screens do
// not mix their photos or charges.
RecordScreen memberScreen(const Opening& opening)
{
    const auto state = std::make_shared<MemberState>();
    // Called when a member is shown and when a new one is started, so that a photo taken for one
    // member is not stored with the next.
    const Hook follow = [state](Screen&) { state->photo.discard(); };
    // clang-format off
    return {
        .caption = "會員基本資料建立",
        .master = ctm_v,
        .details = listsOnTheirPages(),
        .number = numbering::member(),
        .search = {"ctmsfmt", Finder::First},
        .browse = {"lookmebbrs", Finder::First},
        .print = [](Screen& screen) { screen.open("pmeb"); },
        .form = memberForm(opening.site.settings(), state),
        .shown = follow,
        .started = follow,
        .save = [state](Screen& screen, Transaction& tx, Document& member) {
            // The member is written before the photo is stored. A photo that cannot be kept does
            // not undo the save: its verdict is put aside, an empty one is returned, and the saved
            // hook reports the reason later.
            write(tx, member);
            state->photoStored = state->photo.store(tx, screen.site(), member.header);
            return Verdict();
        },
        .remove = [](Screen&, Transaction& tx, Document& member) {
            removeMember(tx, member);
            return Verdict();
        },
        .saved = [state](Screen& screen, const Document&, bool) { screen.refuses(state->photoStored); },
        .finished = offerRequisition,
        .window = {.placement = opening.arguments.startNew ? Placement::Dialog : Placement::Window, .focusKeys = {{Qt::Key_F7, "datadate"}}},
    };
    // clang-format on
}

// Answers with the member code alone; the copy button that opened it does the copying.
Dialog copyDialog()
{
    // clang-format off
    return {
        .caption = "會員資料拷貝視窗",
        .form = Form{Code{"會員代號", ctm.ctmno, reference::member()}.withName()},
        .accept = answerWith(ctm.ctmno),
    };
    // clang-format on
}

} // namespace

void addMemberEditor(Registry& registry)
{
    registry.add("meb", memberScreen);
    registry.add("ctmcopy", copyDialog);
}

} // namespace kesta
