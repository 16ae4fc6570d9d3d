/*
 * Turns the typed text into the member on display and builds the mode buttons that decide how the
 * next text is read. A mode button sets `console.kind`, `lookUp` searches by it and then returns
 * it to the plain code. One hit is shown at once, while several go through the chooser window.
 */
#include "frontdesk/screens/console_parts.h"

#include "framework/controls/pick_list.h"

namespace kesta::consoles {

void lookUp(Screen& screen, Console& console, const QString& text)
{
    std::optional<Date> birthday;
    // A blank text or an unreadable date leaves without touching the kind, so the clerk can type
    // again in the same mode.
    if (console.kind == LookupKind::Birthday) {
        birthday = Date::parse(text.trimmed(), screen.site().dateStyle());
        if (!birthday || birthday->isEmpty())
            return;
    } else if (text.trimmed().isEmpty()) {
        return;
    }
    const MemberHits found =
        firstMemberHits(screen.db(), console.kind, text, birthday.value_or(Date()), PickList::pageSize);
    if (found.first.empty()) {
        // Comes before the message, since `say` pushes the boxes and would otherwise show the
        // former member behind it.
        showNobody(console);
        say(screen, console, "S查無資料");
    } else if (found.first.size() == 1 && found.panel) {
        showChosen(screen, console, found.first[0]);
    } else if (found.first.size() == 1) {
        showChosen(screen, console, QString(found.first[0][ctm.ctmno]));
    } else if (const auto chosen =
                   screen.open("lookctmc", found.whole ? Arguments{.rows = found.first}
                                                       : Arguments{.rows = found.first, .query = found.hits});
               chosen && !chosen->key.isEmpty()) {
        // The chooser hands back the row that it read, with what the panel shows.
        if (holdsPanel(chosen->row))
            showChosen(screen, console, chosen->row);
        else
            showChosen(screen, console, chosen->key);
    }
    // Reached after a hit, no hit or a chooser left without a choice, so a special search lasts
    // for one lookup.
    console.kind = LookupKind::Code;
}

/// A mode button of the input box, pressed by Alt and its digit. In the standard console only "會員查詢" goes back to
/// the lookup.
Button modeButton(const QString& name, QChar digit, const ConsolePtr& console, LookupKind kind, bool standard,
                  bool visible)
{
    const bool search = kind != LookupKind::Code && kind != LookupKind::Ticket;
    const bool backToLookup = !standard || kind == LookupKind::Code;
    const QString caption = name + "\\<" + digit;
    return Button{caption, withConsole(console,
                                       [kind, backToLookup](Screen& screen, Console& c) {
                                           // Kept because arranging for the lookup may change the
                                           // state, which buttons other than the code one must
                                           // leave as it was in the standard console.
                                           const ConsoleState was = c.state;
                                           c.arrangeForLookup();
                                           if (!backToLookup)
                                               c.state = was;
                                           c.kind = kind;
                                           if (kind == LookupKind::Code)
                                               screen[searchesOff] = 0;
                                           closeTiles(screen);
                                           screen[typed].clear();
                                           screen.focus(typed);
                                       })}
        .name(name)
        .visibleIf(visible)
        .enabledIf([search](Screen& screen) {
            return !search || !screen.record().has(searchesOff) || screen[searchesOff] == 0;
        });
}

} // namespace kesta::consoles
