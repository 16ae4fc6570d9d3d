/*
 * Decides what a text in the input box does, by the console's state, and holds the buttons that
 * change that state. confirmTyped hands the text to one handler: a member lookup, the class
 * check-in, an entry or exit, the collection of a ticket, or a scan into the sale. The handlers
 * change the Console and show messages or windows, while copying the boxes is mostly left to the
 * caller. Afterwards confirmTyped may resume a sale and empties the box for the next code.
 */
#include "attendance/rules/visits.h"
#include "courses/rules/registration.h"
#include "framework/library/desktop_services.h"
#include "frontdesk/rules/console_tickets.h"
#include "frontdesk/screens/console_parts.h"

namespace kesta::consoles {

namespace {

void openRollCall(Screen& screen, const QString& sclassno)
{
    if (screen.settings()[setting::checkInOpensRollCall])
        screen.open("ccall", {.cell = {9, 10}, .key = sclassno, .startNew = true});
}

/// The class check-in chooser over the member's list; a pick counts its lesson and may open the roll call.
void checkInToClass(Screen& screen, const QString& member)
{
    // Both settings must be on; otherwise the member is shown without a chooser.
    if (!screen.settings()[setting::courseModule] || !screen.settings()[setting::lessonsCountedAtEntry])
        return;
    Rows list = classCheckInList(screen.db(), member);
    if (list.empty())
        return;
    const auto chosen = screen.open("looksclassin", {.member = member, .rows = list});
    // The pointer form of any_cast gives null for another type instead of throwing, so a closed
    // chooser and a result without a pick end alike, with no lesson counted.
    const auto* picked = chosen ? std::any_cast<ClassCheckIn>(&chosen->more) : nullptr;
    if (!picked || picked->regidno.isEmpty())
        return;
    countConsoleLesson(screen.site(), picked->regidno, picked->gift);
    openRollCall(screen, picked->sclassno);
}

void checkInByCode(Screen& screen, Console& console, const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    if (!screen.db().find(ctm.ctmno, code)) {
        showNobody(console);
        say(screen, console, "S查無資料");
        return;
    }
    console.show(code, false);
    bringIntoView(screen, console);
    checkInToClass(screen, code);
}

/// A refused entry or exit is said in a message, except that where the site wants it an expired card only rings: by
/// the refusal's kind, so that a member suspended as well hears no ring and reads the suspension.
void refuseEntry(Screen& screen, const Refusal& refusal)
{
    if (refusal.kind == RefusalKind::Expired && screen.settings()[setting::expirySound])
        bellbox(screen.site(), "qxmsg.wav");
    else
        (void)screen.refuses(Verdict(refusal));
}

void letInOrOut(Screen& screen, Console& console, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // Tested before the visitor is looked up, so a wrong group code stops the entry whoever the
    // card belongs to.
    if (const Verdict grouped = checkGroupCode(screen.settings(), screen[taskGroup]); grouped.refused()) {
        showNobody(console);
        return say(screen, console, grouped.message());
    }
    const auto member = findVisitor(screen.db(), text.trimmed());
    if (!member) {
        showNobody(console);
        bringIntoView(screen, console);
        screen.open("nocrdmsg");
        return;
    }
    // Shown before the checks, so that a refusal is read beside the member it concerns.
    console.show((*member)[ctm.ctmno], false);
    bringIntoView(screen, console);
    // Admission is checked before togglevisit records anything, so a member refused here leaves no
    // visit behind. togglevisit can still refuse by itself, and that is told in the same way.
    if (const Verdict admitted = checkAdmission(*member, screen.site().clock().today(), EntryDesk::Console);
        admitted.refused())
        return refuseEntry(screen, admitted.refusal());
    const auto done = togglevisit(
        screen.site(), {.member = (*member)[ctm.ctmno], .group = screen[taskGroup], .desk = EntryDesk::Console});
    if (done.refused())
        return refuseEntry(screen, done.refusal());
    if (!done->notice.isEmpty())
        screen.msgbox(done->notice);
    // Joining a group opens the check-in window in place of the message that other kinds of visit
    // get.
    if (done->kind == VisitKind::JoinedGroup || done->kind == VisitKind::JoinedGroupOnly)
        screen.open("checkin", {.member = (*member)[ctm.ctmno]});
    else
        screen.msgbox(visitMessage(done->kind));
}

/// The single ticket typed while the box collects.
void collectTyped(Screen& screen, const QString& text)
{
    const Outcome<QString> collected = collectTypedTicket(screen.site(), text);
    // Three endings: a refusal shows its reason, a result with text confirms the collection, and
    // an empty result stays silent.
    if (collected.refused())
        screen.msgbox(collected.message());
    else if (!collected->isEmpty())
        screen.msgbox("S 回收完成");
}

/// Whether the entry ran to its end, which an empty box, a refusal or a scan that added nothing does not.
bool scanIntoSale(Screen& screen, Console& console, const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    // The number of lines tells whether the scan added anything: from 2 to 3 is true, while 2
    // before and after is false, whatever messages came.
    const int before = console.sale.lines.size();
    for (const QString& message : console.scan(text))
        say(screen, console, message);
    return console.sale.lines.size() != before;
}

} // namespace

void confirmTyped(Screen& screen, Console& console, const QString& text)
{
    // Blank text never counts as run to the end. Only the sale replaces this value with its own
    // answer; the other handlers leave it true even after a refusal.
    bool toTheEnd = !text.trimmed().isEmpty();
    switch (console.state) {
    case ConsoleState::Lookup:
        lookUp(screen, console, text);
        break;
    case ConsoleState::CheckIn:
        checkInByCode(screen, console, text);
        break;
    case ConsoleState::Entry:
        letInOrOut(screen, console, text);
        break;
    case ConsoleState::Collection:
        collectTyped(screen, text);
        break;
    case ConsoleState::Sale:
        toTheEnd = scanIntoSale(screen, console, text);
        break;
    case ConsoleState::Payment:
        break;
    }
    if (toTheEnd)
        console.resumeSale();
    screen[typed].clear();
}

/// "會員入場" and "票券回收": the box takes codes in that state, and the searches wait for "會員查詢".
Button stateButton(const QString& caption, const QString& name, ConsoleState state, const ConsolePtr& console)
{
    return Button{caption, withConsole(console,
                                       [state](Screen& screen, Console& c) {
                                           c.state = state;
                                           screen[searchesOff] = 1;
                                           screen[typed].clear();
                                           screen.focus(typed);
                                       })}
        .name(name);
}

void classCheckInButton(Screen& screen, Console& console)
{
    screen[searchesOff] = 1;
    screen.focus(typed);
    if (screen.settings().isOff(setting::courseModule)) {
        screen.msgbox("S請先啟動課程精靈");
        return;
    }
    // Asked only when coming from another state, so a second press does not offer the check-in
    // again. The state is therefore changed after this test.
    if (console.member.shown() && console.state != ConsoleState::CheckIn &&
        screen.ask("Y 會員:" + console.member.member.trimmed() + "是否做上課報到的動作?"))
        checkInToClass(screen, console.member.member);
    console.state = ConsoleState::CheckIn;
    screen[typed].clear();
}

} // namespace kesta::consoles
