// counter and counter2: the front-desk consoles. Both are one declaration over a Console, which holds the state, the
// member on display and the payment panel; the screen only copies its boxes in and out around each action. Its parts
// are in the files that console_parts.h names.

#include "frontdesk/screens/console_parts.h"
#include "frontdesk/screens/frontdesk_screens.h"

namespace kesta {

namespace consoles {

namespace {

// Builds the declaration for one opening of either console. The Console is made here, so two open
// windows hold separate members, sales and payments. The standard variant gets the member panel
// and the desk; the collection variant adds the grids, the payment panel and the "清除" button.
Dialog consoleScreen(const Opening& opening, Variant variant)
{
    const bool standard = variant == Variant::Standard;
    // Held by shared pointer because the hooks below keep it after this function has returned. The
    // second argument is true for the collection console.
    auto console = std::make_shared<Console>(opening.site, !standard);
    const Settings& settings = opening.site.settings();
    // The address search shows only on the standard console, and only while the ticket module's
    // setting is not on. The ticket search always shows on the collection console, and on the
    // standard one unless that module is switched off. The check-in, entry and ticket collection
    // buttons belong to the standard console alone.
    Elements modes{
        modeButton(standard ? "輸入地址" : "會員地址", '5', console, standard ? LookupKind::Address : LookupKind::Code,
                   standard, standard && !settings[setting::ticketModule]),
        modeButton(standard ? "輸入票號" : "票  號", '6', console, LookupKind::Ticket, standard,
                   !standard || !settings.isOff(setting::ticketModule)),
        Button{"上課報到\\<7", withConsole(console, classCheckInButton)}.name("checkinmode").visibleIf(standard),
        stateButton("會員入場\\<8", "entrymode", ConsoleState::Entry, console).visibleIf(standard),
        stateButton("票券回收\\<9", "collectmode", ConsoleState::Collection, console).visibleIf(standard),
        Button{standard ? "確認" : "...",
               [](Screen& screen) {
                   screen[typed].clear();
                   screen.focus(typed);
               }}
            .name("confirm"),
    };
    if (!standard)
        modes.push_back(Button{
            "清除\\<X", withConsole(console, [](Screen& screen, Console& c) {
                // An empty sale is cleared without a question. When there are lines, answering no
                // returns before anything is touched, the tile page and the input box included.
                if (c.state == ConsoleState::Sale && !c.sale.lines.empty() &&
                    !screen.ask("Y 票卷銷售明細已有資料是否清除？"))
                    return;
                c.clear();
                closeTiles(screen);
                screen.focus(typed);
            })}.name("clear"));
    // Left empty for the standard console, so that the desk can be put together in the same way
    // for both variants.
    Element grid = Vertical{};
    Element panel = Vertical{};
    if (!standard) {
        // All three are built at once and stay in the form; their own conditions on the console's
        // grid and on tilesOpen decide which are visible, so changing the state needs no
        // rebuilding.
        grid = Vertical{openLinesGrid(console), saleGrid(opening, console), tilePage(opening, console)};
        panel = paymentPanel(opening, console);
    }
    // The collection desk shares the window's width with the payment panel, so its commands stand
    // four to a row instead of six.
    Element desk = Vertical{inputArea(variant, console), Horizontal{modes}, grid,
                            Group{"功能", inRows(commands(opening, variant, console), standard ? 4 : 6)}};
    return {
        .caption = "櫃檯作業",
        .form = standard ? Element(Horizontal{memberPanel(), desk}) : Element(Horizontal{memberPanel(), desk, panel}),
        .foot = Dialog::Foot::None,
        .opened =
            [console](Screen& screen) {
                // The columns must be on the record before the lines below write to them. The
                // tender and cheque columns are provided for the standard console too, although it
                // shows no payment panel, because push and pull are the same for both and are not
                // told the variant.
                for (const Column* column : std::initializer_list<const Column*>{&stateBox,
                                                                                 &kindBox,
                                                                                 &statusName,
                                                                                 &unpaidBox,
                                                                                 &shiftBox,
                                                                                 &dateBox,
                                                                                 &dueBox,
                                                                                 &cashBox,
                                                                                 &cardBox,
                                                                                 &chequeBox,
                                                                                 &discountBox,
                                                                                 &creditBox,
                                                                                 &changeBox,
                                                                                 &cardNumber,
                                                                                 &ctm.ctmno,
                                                                                 &ctm.ctmname,
                                                                                 &ctm.tel1,
                                                                                 &ctm.motel2,
                                                                                 &ctm.cardno,
                                                                                 &ctm.addressc,
                                                                                 &ctm.indate,
                                                                                 &ctm.atvdate,
                                                                                 &ctm.chgdate,
                                                                                 &ctm.cphoto,
                                                                                 &chequeFace,
                                                                                 &searchesOff,
                                                                                 &tilesOpen,
                                                                                 &tileCollects,
                                                                                 &tileGives,
                                                                                 &paycharge.checkno,
                                                                                 &paycharge.cashdate,
                                                                                 &paycharge.paybank,
                                                                                 &paycharge.paydate,
                                                                                 &paycharge.cashday,
                                                                                 &paycharge.pcashdate,
                                                                                 &paycharge.outplace})
                    screen.provide(*column);
                screen[dateBox] = screen.site().today();
                // Goes into the console's own cheque data and not into a box, so it has to be set
                // before the push at the end.
                console->panel.chequeInfo.receivedDate = screen.site().today();
                const Settings& settings = screen.settings();
                const QString preset = QString(settings[setting::defaultCustomer]).trimmed();
                // The preset member is shown only if the setting is on, the code is not blank and
                // the member exists. The search comes last, so no query is made for an unused
                // preset, and a code that is no longer found just opens the console without a
                // member.
                if (settings[setting::useDefaultCustomer] && !preset.isEmpty() && screen.db().find(ctm.ctmno, preset))
                    showChosen(screen, *console, preset);
                // Needed without a preset as well, since the boxes would otherwise not show the
                // state in which the console starts.
                push(screen, *console);
                screen.focus(typed);
            },
        .window = {.placement = Placement::Window},
    };
}

} // namespace

} // namespace consoles

// The names are what the screens are opened by: chequeWindow asks for "counterchk" and the member
// panel for "photobrowse", so a name changed here must be changed there too.
void addConsoles(Registry& registry)
{
    using namespace consoles;
    // The lambdas fix the variant, as the registry passes only the opening; the two dialogs below
    // already take just that.
    registry.add("counter", [](const Opening& opening) { return consoleScreen(opening, Variant::Standard); });
    registry.add("counter2", [](const Opening& opening) { return consoleScreen(opening, Variant::Collection); });
    registry.add("counterchk", chequeDialog);
    registry.add("photobrowse", photoZoom);
}

} // namespace kesta
