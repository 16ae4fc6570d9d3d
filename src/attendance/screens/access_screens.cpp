// ascon: cards enabled or disabled in the door controllers. Changes gather in a work list, are uploaded to the
// readers, uploaded again where a reader failed, and saved to the log of card changes.

#include "attendance/rules/door_controllers.h"
#include "attendance/screens/attendance_screens.h"
#include "framework/screens/screens.h"
#include "platform/core/text.h"
#include "schema/mq/attendance.h"
#include "schema/mq/codes.h"

namespace kesta {

namespace {

// Disable follows as 2, so the two values match the order of the two captions in the dialog's mode
// options, where the initial choice is Enable. Reordering one means reordering the other.
enum ChangeKind { Enable = 1, Disable };

const IntegerColumn changeKind{"changekind"};
const TextColumn scannedCard{"scanned", 30};
const TextColumn controllerBox{"machno", 2};
const FlagColumn writesBack{"writeback"};

// Gives the mark for the mode now on the screen. Anything but Disable yields "+", so a mode that
// was never set counts as enabling.
QString kindOf(Screen& screen)
{
    return screen[changeKind] == Disable ? "-" : "+";
}

// Builds one line of the work list from the member, using the mode and controller on the screen at
// this moment. Changing either afterwards leaves the lines already listed as they are.
void addChange(Screen& screen, Rows& list, const Row& member, const QString& card)
{
    Row change = cardChange(member, kindOf(screen), screen[controllerBox], screen.site().clock().now());
    // Only a scan passes a card. The other callers pass an empty one, and the line then keeps what
    // cardChange made of the member. A scan may hold 30 characters, of which 20 are kept here.
    if (!card.isEmpty())
        change[ascon.cardno] = cutToWidth(card, 20);
    list.add() = change;
}

void scanCard(Screen& screen, Rows& list, const QString& card)
{
    // The whole scanned text has to match the card number. Should several members share a card,
    // the one with the lowest code is taken, so the same scan gives the same member each time.
    const auto member = screen.db().first(from(ctm).where(ctm.cardno == card).orderBy({ctm.ctmno}));
    if (!member) {
        screen.msgbox("S 查無此卡號之會員資料");
        return;
    }
    addChange(screen, list, *member, card);
}

void searchMember(Screen& screen, Rows& list)
{
    const auto code = screen.choose("ctmsfmt");
    if (!code || code->isEmpty())
        return;
    const auto member = screen.db().first(from(ctm).where(ctm.ctmno == *code));
    if (!member)
        return;
    if ((*member)[ctm.cardno].isEmpty()) {
        screen.msgbox("S 此會員尚無卡號");
        return;
    }
    if (screen.ask("Y 會員:" + (*member)[ctm.ctmno] + " " + (*member)[ctm.ctmname] + " 是否加入?"))
        addChange(screen, list, *member, {});
}

void selectBatch(Screen& screen, Rows& list)
{
    const auto chosen = screen.open("asconsel");
    if (!chosen)
        return;
    // The selection dialog must leave exactly a Rows in its result, since this cast throws on any
    // other type. The reference points into chosen, which therefore has to outlive the loop.
    const auto& picked = std::any_cast<const Rows&>(chosen->more);
    for (const Row& member : picked)
        addChange(screen, list, member, {});
}

void takeExpired(Screen& screen, Rows& list)
{
    const Rows expired = expiredCardHolders(screen.db(), screen.site().clock().today());
    if (expired.empty()) {
        screen.msgbox("S 無到期會員資料");
        return;
    }
    for (const Row& member : expired) {
        // Expired members are always stopped with "-", whatever mode is selected. That is why this
        // does not go through addChange, which would write "+" while the screen stands at enable.
        Row change = cardChange(member, "-", screen[controllerBox], screen.site().clock().now());
        list.add() = change;
    }
}

// Serves both upload buttons, which differ only in retry. An empty list or a missing controller
// configuration ends it before anything is handed to the upload.
void upload(Screen& screen, Rows& list, bool retry)
{
    if (list.empty()) {
        screen.msgbox("S 無資料可上傳");
        return;
    }
    if (configuredControllers(screen.settings()).empty()) {
        screen.msgbox("S 尚未設定卡機連接方式");
        return;
    }
    uploadCardChanges(screen.settings(), list, retry);
    // Asked only after the upload call, so the call runs even without a driver and the clerk is
    // told afterwards.
    if (!hasControllerDriver())
        screen.msgbox("S 尚未安裝卡機驅動程式,無法上傳");
}

void save(Screen& screen, Rows& list)
{
    if (list.empty()) {
        screen.msgbox("S 無資料可存檔");
        return;
    }
    saveCardChanges(screen.site(), list, screen[writesBack]);
    // Emptied once the changes are saved, so a second press finds nothing and cannot log the same
    // changes twice.
    list.clear();
    screen.msgbox("S 存檔完畢");
}

// clang-format off
Dialog accessControl()
{
    // Created anew for each dialog, with the columns of the ascon_tv query. The grid and the
    // button handlers share this one list, and their copies of the pointer keep it alive after
    // this function returns.
    auto list = std::make_shared<Rows>(ascon_tv.query().shape());
    return {
        .caption = "門禁開通停止作業",
        .form = Vertical{
            Form{
                Options{"模式", changeKind, {"+ 開通", "- 停止"}}.initial(Enable), Field{"卡鐘機號", controllerBox}.width(2), br,
                Scan{"卡號", scannedCard, [list](Screen& screen, const QString& card) { scanCard(screen, *list, card); }}.width(30),
                Tick{"卡號回填", writesBack},
            },
            Lines{list, {
                Field{"模式", ascon.chmod}.width(2), Field{"卡號", ascon.cardno}, Field{"會員代號", ascon.ctmno},
                Field{"日期", ascon.chdate}, Field{"時間", ascon.chtime},
                Field{"卡機一", ascon.upmark}.width(2),
                Field{"卡機二", ascon.upmark2}.width(2),
                Field{"卡機三", ascon.upmark3}.width(2),
                Field{"卡機四", ascon.upmark4}.width(2),
                Field{"機號", ascon.machno}.width(2),
            }}.name("changes").readOnly().height(12),
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "離開\\<Q",
        .buttons = {
            Button{"會員查詢", [list](Screen& screen) { searchMember(screen, *list); }}.name("search").icon("person_search"),
            Button{"批次選取", [list](Screen& screen) { selectBatch(screen, *list); }}.name("batch").icon("checklist"),
            Button{"到期停卡", [list](Screen& screen) { takeExpired(screen, *list); }}.name("expired").icon("event_busy"),
            Button{"上傳", [list](Screen& screen) { upload(screen, *list, false); }}.name("upload").icon("upload"),
            Button{"重新上傳", [list](Screen& screen) { upload(screen, *list, true); }}.name("retry").icon("replay"),
            Button{"清除", [list](Screen&) { list->clear(); }}.name("clear").icon("clear_all"),
            Button{"存檔", [list](Screen& screen) { save(screen, *list); }}.name("save").icon("save"),
        },
        .window = {.placement = Placement::Window},
    };
}

const IntegerColumn expiredOnly{"expiredonly"};

/// The batch selection of card holders; hands back the members chosen in `Result::more`.
Dialog cardSelection()
{
    const auto accept = [](Screen& screen) -> Verdict {
        const CardSelection selection{
            .members = screen.range(ctm.ctmno),
            .created = screen.range(ctm.datadate),
            .joined = screen.range(ctm.indate),
            .validUntil = screen.range(ctm.atvdate),
            .expiredOnly = screen[expiredOnly] == 1,
            .kind = screen[ctm.ckindno],
        };
        Rows found = selectCardHolders(screen.db(), selection, screen.site().clock().today());
        // An empty find is refused, so an accepted selection carries at least one member.
        if (found.empty())
            return Refusal{"S 無符合條件之會員資料"};
        // Stored as a plain Rows, the type selectBatch casts back to. Changing it here means
        // changing it there.
        screen.result().more = std::move(found);
        return {};
    };
    return {
        .caption = "門禁批次選取",
        .form = Form{
            RangeField{"會員代號 從", reference::member()}, br,
            RangeField{"建檔日期 從", ctm.datadate}.fromLowest().toHighest(), br,
            RangeField{"入會日期 從", ctm.indate}.fromLowest().toHighest(), br,
            RangeField{"有效日期 從", ctm.atvdate}.fromLowest().toHighest(), br,
            Tick{"只選到期會員", expiredOnly}, br,
            List{"會員類別", ctm.ckindno, ckind.ckindno},
        },
        .accept = accept,
        .window = {.placement = Placement::Dialog},
    };
}
// clang-format on

} // namespace

void addAccessScreens(Registry& registry)
{
    registry.add("ascon", accessControl);
    // selectBatch opens the selection by this name, so the two must stay the same.
    registry.add("asconsel", cardSelection);
}

} // namespace kesta
