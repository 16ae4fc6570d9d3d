// Members of a task group check in at the front desk, in person or by proxy, and get the slip they pick up with.

#include "framework/library/working_folder.h"
#include "framework/screens/screens.h"
#include "requisition/reports/check_in_slip.h"
#include "requisition/rules/group_checkin.h"
#include "requisition/screens/requisition_screens.h"

namespace kesta {

namespace {

// Member and proxy are both member codes on one screen, so the proxy's code and name go under
// names of their own, `ctmno2` and `ctmname2`.
const TextColumn groupCode{"groupno", 10};
const TextColumn memberCode{"ctmno", 10};
const TextColumn proxyCode{"ctmno2", 10};
const TextColumn proxyName{"ctmname2", 50};
const FlagColumn printsAtOnce{"prints"};
const FlagColumn previews{"previews"};
const TextColumn nameTyped{"ctmname", 40};

/// Whom the name search found: "會員" or "委託人".
enum class Found { Member = 1, Proxy };

// Serves both a fresh check-in and a reprint. The preview tick is read at this moment, so it also
// applies to a reprint.
void print(Screen& screen, const CheckInSlip& slip)
{
    xReport2(screen.site(), &screen, {screen[previews] ? OutputKind::Preview : OutputKind::Printer},
             {checkInSlip(screen.db(), slip.member, slip.barcode, slip.proxy)});
}

// Clears what belongs to one member. The group and the two print ticks stay, so the members of a
// group can check in one after another.
void nextMember(Screen& screen)
{
    for (const TextColumn* column : {&memberCode, &proxyCode, &proxyName})
        screen[*column].clear();
    screen.focus(memberCode);
}

// Checks the member in, prints if asked to, and makes room for the next one. After a cancel, an
// error or a refusal the fields keep their contents, so the clerk can correct them and confirm
// again.
void checkIn(Screen& screen)
{
    std::optional<Outcome<CheckInSlip>> slip;
    try {
        slip = checkInMember(screen.site(), {.group = screen[groupCode],
                                             .member = screen[memberCode],
                                             .proxyCode = screen[proxyCode],
                                             .proxyName = screen[proxyName]});
    } catch (const Cancelled&) {
        return;
    } catch (const Error& error) {
        screen.msgbox("S更新報到不成功,請重新報到!\n" + error.message());
        return;
    }
    if (screen.refuses(*slip))
        return;
    // Printing comes after the outcome is known, as the slip is built from what the check-in
    // returned, and before nextMember clears the fields.
    if (screen[printsAtOnce])
        print(screen, **slip);
    nextMember(screen);
}

// Prints from the latest check-in of the group and member on the screen, without going through
// checkInMember again. The proxy comes from that check-in and not from the fields.
void reprint(Screen& screen)
{
    const auto slip = latestCheckIn(screen.site(), screen[groupCode], screen[memberCode]);
    if (!screen.refuses(slip))
        print(screen, *slip);
}

// Opens the name search and puts the code it hands back into the member or the proxy field.
// Quitting the search, or choosing nobody in it, leaves both as they were.
void searchByName(Screen& screen)
{
    const auto found = screen.open("ctmsfmtg");
    if (!found || found->key.isEmpty())
        return;
    // The cast throws if `more` holds anything but a `Found`. nameSearch sets it together with the
    // key, and an empty key has already returned above.
    const Found whom = std::any_cast<Found>(found->more);
    screen[whom == Found::Member ? memberCode : proxyCode] = found->key;
    // A proxy's name is an entry field and part of the check-in, so it is filled here along with
    // the code. The member's name is only shown from the code.
    if (whom == Found::Proxy)
        screen[proxyName] = screen.db().lookUp(ctm.ctmname, ctm.ctmno == found->key);
}

void adjust(Screen& screen)
{
    openAdjustWindow(screen.site(), &screen,
                     {.screenId = screen.name(),
                      .screenCaption = screen.caption(),
                      .layouts = {{"rpgpcheckin"}},
                      .windowCaption = "調整視窗"});
}

// clang-format off
Dialog groupCheckIn(const Opening& opening)
{
    // The marker in the working folder decides whether the layout adjustment button is shown and
    // enabled.
    const bool maintained = opening.site.folder().hasMarker(marker::maintenanceButtons);
    // Runs on leaving the proxy's code: a code brings its name from the file, an empty code
    // empties the name. The name can still be typed over afterwards.
    const auto proxyNamed = [](Screen& screen) {
        screen[proxyName] = screen[proxyCode].isEmpty()
                                ? QString() : screen.db().lookUp(ctm.ctmname, ctm.ctmno == screen[proxyCode]);
    };
    // The two openers differ only in the screen and the cell they pass.
    const auto openMembers = [](Screen& screen) { screen.open("meb", {.cell = {1, 1}}); };
    const auto openGroups = [](Screen& screen) { screen.open("ctmgroup", {.cell = {1, 2}}); };
    return {
        .caption = "會員編組報到作業處理",
        .form = Vertical{
            Form{
                Code{"組別單號", groupCode, reference::memberGroup()}.withName(), br,
                Code{"會員代號", memberCode, reference::member()},
                Shown{"會員名稱", reference::member(), memberCode}.name("memberName").width(20), br,
                Code{"委託人代號", proxyCode, reference::member()}.left(proxyNamed),
                Field{"委託人名稱", proxyName}.phrase().width(20), br,
                Tick{"確認時一併列印", printsAtOnce}, Tick{"報表預覽", previews},
            },
        },
        .accept = staysOpen(checkIn),
        .foot = Dialog::Foot::OkAndQuit,
        .okCaption = "報到確認\\<O",
        .quitCaption = "結束離開\\<Q",
        .buttons = {
            Button{"補列單據\\<R", reprint}.name("reprint").icon("print"),
            Button{"名稱查詢\\<F", searchByName}.name("namesearch").icon("person_search"),
            Button{"會員檔", openMembers}.name("members").icon("person"),
            Button{"組別檔", openGroups}.name("groups").icon("groups"),
            Button{"程式調整", adjust}.name("adjust").icon("tune").visibleIf(maintained).enabledIf(maintained),
        },
        .opened = [](Screen& screen) { screen.focus(groupCode); },
        .window = {.placement = Placement::Window},
    };
}

/// Finds a member or a proxy by part of the name; hands back the code, and `Found` in `Result::more`.
Dialog nameSearch()
{
    // Makes one handler for each button. `whom` is captured by value because the handler runs long
    // after this call has returned.
    const auto search = [](Found whom) {
        return [whom](Screen& screen) {
            const QString name = screen[nameTyped].trimmed();
            // An empty text is contained in every name, so without this stop the search would list
            // all members.
            if (name.isEmpty()) {
                screen.msgbox("S 請輸入名稱做查詢!");
                return;
            }
            const Query hits = from(ctm).where(contains(ctm.ctmname, name)).orderBy({ctm.ctmname});
            const auto chosen = chooseAmong(screen, hits, ctm.ctmno, "lookctm", true);
            // If nobody is chosen the key is empty and the window still closes with a result;
            // searchByName takes an empty key as nothing found.
            screen.result().key = chosen ? chosen->key : QString();
            screen.result().more = whom;
            screen.accept();
        };
    };
    return {
        .caption = "會員選擇視窗",
        .form = Form{Field{"會員姓名", nameTyped}.width(40)},
        .foot = Dialog::Foot::None,
        .buttons = {
            Button{"會員\\<M", search(Found::Member)}.name("member").look(Button::Look::Primary),
            Button{"委託人\\<P", search(Found::Proxy)}.name("proxy"),
            Button{"取消\\<C", [](Screen& screen) { screen.quit(); }}.name("quitbtn").unchecked(),
        },
    };
}
// clang-format on

} // namespace

// Screens are opened by these names: searchByName asks for "ctmsfmtg", so the two have to change
// together.
void addCheckInScreens(Registry& registry)
{
    registry.add("gpcheckin", groupCheckIn);
    registry.add("ctmsfmtg", nameSearch);
}

} // namespace kesta
