#pragma once

// The parts of the front-desk consoles, counter and counter2, each in a file of its own: the boxes that carry the
// console's state (console_boxes.cpp), the member lookups (console_lookups.cpp), what the input box does in each state
// (console_states.cpp), the panels (console_panels.cpp) and the commands (console_commands.cpp). console_screen.cpp
// puts them together; nothing else includes this.

#include "framework/screens/screens.h"
#include "frontdesk/rules/console.h"
#include "schema/kd/members.h"
#include "schema/mq/payments.h"

namespace kesta::consoles {

enum class Variant { Standard, Collection };
inline const TextColumn stateBox{"state", 10};
inline const TextColumn kindBox{"kind", 10};
inline const TextColumn typed{"typed", 100};
inline const TextColumn taskGroup{"taskgroup", 10};
inline const TextColumn statusName{"statusname", 4};
inline const NumberColumn unpaidBox{"unpaid", 14, 2};
inline const TextColumn shiftBox{"shift", 10};
inline const DateColumn dateBox{"today"};
inline const NumberColumn dueBox{"due", 14, 2};
inline const NumberColumn cashBox{"cash", 14, 2};
inline const NumberColumn cardBox{"card", 14, 2};
inline const NumberColumn chequeBox{"cheque", 14, 2};
inline const NumberColumn discountBox{"discount", 14, 2};
inline const NumberColumn creditBox{"credit", 14, 2};
inline const NumberColumn changeBox{"change", 14, 2};
inline const TextColumn cardNumber{"crdno", 20};
inline const NumberColumn chequeFace{"chequeface", 14, 2};
/// 1 while the class check-in or the entry has disabled the search buttons, until "會員查詢".
inline const IntegerColumn searchesOff{"searchesoff"};
/// 1 while the page of ticket-type tiles is open, with the marks it gives the lines it adds.
inline const IntegerColumn tilesOpen{"tilesopen"};
inline const IntegerColumn tileCollects{"tilecollects"};
inline const IntegerColumn tileGives{"tilegives"};
using ConsolePtr = std::shared_ptr<Console>;

// The boxes: the console's state goes into them after each action, and what was typed comes back.
void closeTiles(Screen& screen);
void push(Screen& screen, const Console& console);
void pull(Screen& screen, Console& console);
Hook withConsole(const ConsolePtr& console, std::function<void(Screen&, Console&)> action);
void bringIntoView(Screen& screen, const Console& console);
void say(Screen& screen, const Console& console, const QString& message);
void showChosen(Screen& screen, Console& console, const QString& code);
void showChosen(Screen& screen, Console& console, const Row& member);
void showNobody(Console& console);

// The lookups.
void lookUp(Screen& screen, Console& console, const QString& text);
Button modeButton(const QString& name, QChar digit, const ConsolePtr& console, LookupKind kind, bool standard,
                  bool visible = true);

// The states.
/// What the input box does with the text typed into it, by the console's state.
void confirmTyped(Screen& screen, Console& console, const QString& text);
Button stateButton(const QString& caption, const QString& name, ConsoleState state, const ConsolePtr& console);
void classCheckInButton(Screen& screen, Console& console);

// The panels.
Element memberPanel();
Element inputArea(Variant variant, const ConsolePtr& console);
/// The member's open charge lines, which the collection console pays.
Element openLinesGrid(const ConsolePtr& console);
Element saleGrid(const Opening& opening, const ConsolePtr& console);
Element tilePage(const Opening& opening, const ConsolePtr& console);
/// The collection console's tenders and its buttons that settle.
Element paymentPanel(const Opening& opening, const ConsolePtr& console);
Dialog chequeDialog(const Opening&);
Dialog photoZoom(const Opening& opening);

// The commands.
Elements commands(const Opening& opening, Variant variant, const ConsolePtr& console);
Element inRows(const Elements& buttons, int perRow);

} // namespace kesta::consoles
