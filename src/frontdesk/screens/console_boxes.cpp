#include "frontdesk/screens/console_parts.h"

namespace kesta::consoles {

/// The tile page closes whenever another part of the console is used.
void closeTiles(Screen& screen)
{
    if (screen.record().has(tilesOpen))
        screen[tilesOpen] = 0;
}

/// Brings the boxes up to the console.
void push(Screen& screen, const Console& console)
{
    const MemberPanel& m = console.member;
    screen[stateBox] = stateText(console.state);
    screen[kindBox] = kindLabel(console.kind);
    screen[ctm.ctmno] = m.member;
    screen[ctm.ctmname] = m.name;
    screen[ctm.tel1] = m.phone;
    screen[ctm.motel2] = m.mobile;
    screen[ctm.cardno] = m.cardNumber;
    screen[ctm.addressc] = m.address;
    screen[ctm.indate] = m.joined;
    screen[ctm.atvdate] = m.validUntil;
    screen[ctm.chgdate] = m.changed;
    screen[ctm.cphoto] = m.photo;
    screen[statusName] = m.status;
    screen[unpaidBox] = m.unpaid;
    screen[shiftBox] = screen.site().session().shift;
    const PaymentPanel& p = console.panel;
    screen[dueBox] = p.due;
    screen[cashBox] = p.cash;
    screen[cardBox] = p.card;
    screen[chequeBox] = p.cheque;
    screen[discountBox] = p.discount;
    screen[creditBox] = p.credit;
    screen[changeBox] = p.change;
    screen[cardNumber] = p.cardNumber;
    const Cheque& c = p.chequeInfo;
    screen[paycharge.checkno] = c.number;
    screen[chequeFace] = c.face;
    screen[paycharge.cashdate] = c.cashDate;
    screen[paycharge.paybank] = c.bank;
    screen[paycharge.paydate] = c.receivedDate;
    screen[paycharge.cashday] = c.days;
    screen[paycharge.pcashdate] = c.expectedDate;
    screen[paycharge.outplace] = c.outOfTown ? 1 : 0;
}

/// Takes over what the clerk typed into the panel.
void pull(Screen& screen, Console& console)
{
    PaymentPanel& p = console.panel;
    p.cash = screen[cashBox];
    p.card = screen[cardBox];
    p.cheque = screen[chequeBox];
    p.discount = screen[discountBox];
    p.credit = screen[creditBox];
    p.change = screen[changeBox];
    p.cardNumber = screen[cardNumber];
    Cheque& c = p.chequeInfo;
    c.number = screen[paycharge.checkno];
    c.face = screen[chequeFace];
    c.cashDate = screen[paycharge.cashdate];
    c.bank = screen[paycharge.paybank];
    c.receivedDate = screen[paycharge.paydate];
    c.days = screen[paycharge.cashday].toInt();
    c.expectedDate = screen[paycharge.pcashdate];
    c.outOfTown = screen[paycharge.outplace] == 1;
}

/// Runs a console action between the boxes: what was typed goes in, what follows comes out.
Hook withConsole(const ConsolePtr& console, std::function<void(Screen&, Console&)> action)
{
    return [console, action](Screen& screen) {
        pull(screen, *console);
        action(screen, *console);
        push(screen, *console);
    };
}

/// Shows the boxes as the console has them now, so that a message or a window that follows stands over the member it
/// concerns and the figures after it, not over those before.
void bringIntoView(Screen& screen, const Console& console)
{
    push(screen, console);
    screen.refresh();
}

void say(Screen& screen, const Console& console, const QString& message)
{
    bringIntoView(screen, console);
    screen.msgbox(message);
}

void showChosen(Screen& screen, Console& console, const QString& code)
{
    const QString warning = console.show(code);
    if (!warning.isEmpty())
        say(screen, console, warning);
}

void showChosen(Screen& screen, Console& console, const Row& member)
{
    const QString warning = console.show(member);
    if (!warning.isEmpty())
        say(screen, console, warning);
}

/// A code that found no member leaves nobody on display, so that no button acts on the member shown before.
void showNobody(Console& console)
{
    console.member = {};
    console.openLines.clear();
}

} // namespace kesta::consoles
