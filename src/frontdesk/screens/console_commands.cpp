/*
 * Builds the command buttons of the console for either variant and lays them out in rows. Most of
 * them open another screen by its id and then go through `readAgain`, so that the panel and open
 * lines match what is stored after the window closes. Others switch the state of the console
 * itself through `withConsole`, which takes in the typed boxes first and shows the result
 * afterwards. The buttons share one console object and look at its member when pressed, not when
 * built.
 */
#include "framework/library/menus.h"
#include "frontdesk/screens/console_parts.h"
#include "platform/devices/desktop.h"

#include <QFileInfo>

namespace kesta::consoles {

namespace {

/// What a command hands the screen it opens of the member on display.
enum class ForMember {
    // The screen gets an empty member code even while a member is on display.
    No,
    /// The member, or nobody when none is shown; the screen shows what it has of the member.
    Shown,
    /// The same, and the screen begins a new record at once, for the member when one is shown.
    New,
};

/// A command that opens another screen, after its module switch.
struct Command {
    QString caption;
    // Serves both as the id of the screen to open and as the name of the button.
    QString id;
    MenuCell cell;
    ForMember member = ForMember::No;
    // Null when the command has no module switch; then `refusal` is not used and may stay empty.
    const setting::Switch* module = nullptr;
    QString refusal = {};
    QString icon = "open_in_new";
};

/// After a window that the console opened has closed: the member on display, the unpaid total and the open lines as
/// they are stored now, for the window may have charged, paid or changed the member.
void readAgain(Screen& screen, Console& console)
{
    if (console.member.shown()) {
        // The window may have removed the member, so the record is looked for first, and nobody is
        // left on display when it is gone. The warning that `show` returns is dropped on purpose
        // of the call: going through `showChosen` would bring up the message again after each
        // window.
        if (screen.db().find(ctm.ctmno, console.member.member))
            console.show(console.member.member);
        else
            showNobody(console);
    }
    // Lines read again are unticked, so the tenders that were spread over them go too.
    if (console.state == ConsoleState::Payment) {
        console.enterPayment();
        console.clearTenders();
    }
    bringIntoView(screen, console);
}

/// A button that opens a window for the console, which the console reads again after it.
Hook thenReadAgain(const ConsolePtr& console, std::function<void(Screen&)> open)
{
    // The hook holds its own shared pointer to the console, which therefore lives as long as the
    // button does.
    return [console, open](Screen& screen) {
        open(screen);
        readAgain(screen, *console);
    };
}

Button commandButton(const Command& command, const ConsolePtr& console)
{
    return Button{command.caption,
                  [command, console](Screen& screen) {
                      // The ticket collection closes the tile page only once its module lets it open.
                      const bool afterModule = command.id == "tickbackc";
                      if (!afterModule)
                          closeTiles(screen);
                      // The switch is read at each press, so a module turned on while the console
                      // is open works without building the buttons again. A refusal leaves before
                      // anything is opened or read again.
                      if (command.module && screen.settings().isOff(*command.module)) {
                          screen.msgbox(command.refusal);
                          return;
                      }
                      if (afterModule)
                          closeTiles(screen);
                      // `Shown` and `New` hand over the same code, empty when nobody is on
                      // display, and differ only in `startNew`.
                      const bool given = command.member != ForMember::No;
                      screen.open(command.id, {.cell = command.cell,
                                               .member = given ? console->member.member : QString(),
                                               .startNew = command.member == ForMember::New});
                      readAgain(screen, *console);
                  }}
        .name(command.id)
        .icon(command.icon)
        .look(Button::Look::Bar);
}

// The session takes the new shift only when the login window gave a result with a non-blank key
// and a non-blank shift. In the other cases the message appears and the old shift stays in force.
void changeShift(Screen& screen)
{
    closeTiles(screen);
    const auto login = screen.open("class2");
    // The row handed back may lack the shift column, so this is asked before reading it. A missing
    // column leaves the shift empty, which the test below refuses.
    const QString shift = login && login->row.has(possch.schno) ? login->row[possch.schno] : QString();
    if (!login || login->key.trimmed().isEmpty() || shift.trimmed().isEmpty())
        screen.msgbox("S 請輸入正確的登入資訊或班別有誤,無法換班");
    else
        screen.site().session().shift = shift;
    // Filled from the session and not from `shift`, so after a refused change the box still shows
    // the shift in force.
    screen[shiftBox] = screen.site().session().shift;
}

void startStockProgram(Screen& screen)
{
    closeTiles(screen);
    const QString path = QString(screen.settings()[setting::stockProgram]).trimmed();
    // An empty setting, a path that does not exist and a start that fails all lead to the same
    // message, since the clerk has to check the path in each case.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        screen.msgbox("S 請重新確認進銷存程式路徑是否正確");
        return;
    }
    // The stock program finds its own files from its folder.
    if (!screen.site().desktop().start(path, {}, QFileInfo(path).absolutePath()))
        screen.msgbox("S 請重新確認進銷存程式路徑是否正確");
}

void openGoods(Screen& screen)
{
    // Without the stock link the goods screen opens; with it, the window of stock by warehouse.
    if (!screen.settings()[setting::stockLinked])
        screen.open("goodsm", {.cell = {4, 6}, .freely = true});
    else
        screen.open("lookgqty");
}

} // namespace

// The order in which buttons are added is the order in which `inRows` lays them out. Settings read
// here decide which buttons exist and are read once, when the console is built, unlike the module
// switch of a `Command`, which is tested at each press.
Elements commands(const Opening& opening, Variant variant, const ConsolePtr& console)
{
    const Settings& settings = opening.site.settings();
    const bool standard = variant == Variant::Standard;
    // Makes an opener that refuses with the given message while no member is on display. It hands
    // the code over as `key`, which is where `unpaidLines` looks for it.
    const auto withMember = [console](const QString& message) {
        return [console, message](Screen& screen, const QString& id, MenuCell cell, const QString& key) {
            if (!console->member.shown()) {
                screen.msgbox(message);
                return;
            }
            screen.open(id, {.cell = cell, .key = key});
            readAgain(screen, *console);
        };
    };
    Elements buttons;
    // Captures by reference, which is sound because it is called only within this function;
    // `commandButton` copies the command into the hook that outlives it.
    const auto add = [&](const Command& command) { buttons.push_back(commandButton(command, console)); };
    add({standard ? "會員檔\\<M" : "會員資料\\<M", "meb", {1, 1}, ForMember::Shown, nullptr, {}, "person"});
    if (standard) {
        add({"留言板\\<N",
             "mebmsg",
             {8, 14},
             ForMember::New,
             &setting::arrivalModule,
             "S請先啟動到場精靈",
             "add_comment"});
        add({"洽談紀錄\\<V", "ctmrec", {2, 1}, ForMember::Shown, nullptr, {}, "forum"});
    }
    add({standard ? " 收費單\\<C" : "收費作業\\<C", "charge", {3, 2}, ForMember::New, nullptr, {}, "receipt_long"});
    add({standard ? " 報名檔\\<R" : "報名作業\\<R",
         "classreg",
         {9, 9},
         ForMember::No,
         &setting::courseModule,
         "S請先啟動課程精靈",
         "how_to_reg"});
    if (standard) {
        // The member code is read inside the button's hook, at the press. Read here, it would stay
        // the one on display while the buttons were built.
        const auto unpaid = withMember("S 會員代號不可為空白");
        buttons.push_back(
            Button{"未繳明細\\<U",
                   [console, unpaid](Screen& screen) { unpaid(screen, "unpaylist", {}, console->member.member); }}
                .name("unpaylist")
                .icon("pending_actions")
                .look(Button::Look::Bar));
        add({"繳費單\\<P", "paycharge2", {3, 6}, ForMember::New, nullptr, {}, "payments"});
    } else {
        // In this variant payment is a state of the console and not a screen of its own, so there
        // is no window to read again after; `withConsole` brings the boxes up to date.
        buttons.push_back(Button{"繳費作業\\<P", withConsole(console,
                                                             [](Screen& screen, Console& c) {
                                                                 closeTiles(screen);
                                                                 c.enterPayment();
                                                             })}
                              .name("payment")
                              .icon("payments")
                              .look(Button::Look::Bar));
    }
    buttons.push_back(Button{"換班作業\\<S", changeShift}.name("shift").icon("badge").look(Button::Look::Bar));
    add({standard ? " 退費單\\<F" : "退費作業\\<F", "chargeb", {3, 3}, ForMember::New, nullptr, {}, "undo"});
    if (!standard)
        buttons.push_back(Button{"票券銷售\\<T", withConsole(console,
                                                             [](Screen& screen, Console& c) {
                                                                 closeTiles(screen);
                                                                 c.enterSale();
                                                                 screen.focus(typed);
                                                             })}
                              .name("ticketsale")
                              .icon("confirmation_number")
                              .look(Button::Look::Bar));
    if (standard) {
        buttons.push_back(Button{
            "票券銷售\\<T",
            thenReadAgain(console,
                          [console](Screen& screen) { screen.open("tsalecount", {.member = console->member.member}); })}
                              .name("tsalecount")
                              .icon("confirmation_number")
                              .look(Button::Look::Bar));
        // Needs no member on display: with an empty key `paidLines` opens on a blank list, and the
        // clerk can search there.
        buttons.push_back(Button{
            "繳費紀錄\\<L",
            thenReadAgain(console,
                          [console](Screen& screen) { screen.open("paychailist", {.key = console->member.member}); })}
                              .name("paychailist")
                              .icon("history")
                              .look(Button::Look::Bar));
        add({"發票列印\\<I", "paytax", {8, 7}, ForMember::No, &setting::invoiceModule, "S請先啟動發票精靈", "print"});
    }
    buttons.push_back(
        Button{"交班日報\\<D", thenReadAgain(console,
                                             [](Screen& screen) {
                                                 closeTiles(screen);
                                                 screen.open("pdateclass", {.cell = {3, 13}, .freely = true});
                                             })}
            .name("pdateclass")
            .icon("summarize")
            .look(Button::Look::Bar));
    if (standard)
        buttons.push_back(Button{"貨品查詢\\<G", thenReadAgain(console, openGoods)}
                              .name("goods")
                              .icon("inventory")
                              .look(Button::Look::Bar));
    // The standard console has this button only while the booking setting is off; the other
    // variant has it regardless of that setting.
    if (!standard || !settings[setting::bookingModule])
        buttons.push_back(
            Button{"零售收銀\\<O", startStockProgram}.name("dorvan").icon("point_of_sale").look(Button::Look::Bar));
    if (standard) {
        add({"入場後檯\\<E",
             "bchkinout",
             {8, 12},
             ForMember::No,
             &setting::arrivalModule,
             "S請先啟動到場精靈",
             "door_front"});
        add({" 課程檔\\<K", "schjob", {9, 7}, ForMember::No, &setting::courseModule, "S請先啟動課程精靈", "school"});
    }
    add({"票券回收\\<W",
         "tickbackc",
         {9, 30},
         ForMember::Shown,
         &setting::ticketModule,
         "S請先啟動票券精靈",
         "recycling"});
    if (standard) {
        // Both buttons carry the same caption and differ in the screen behind them. The rental
        // desk opens without a member, while `borrow` begins a new record for the member on
        // display.
        if (settings[setting::rentalDeskModule])
            add({"借還作業\\<B", "brcontrol", {8, 25}, ForMember::No, nullptr, {}, "inventory_2"});
        else
            add({"借還作業\\<B", "borrow", {6, 1}, ForMember::New, nullptr, {}, "inventory_2"});
        add({"點名檔\\<A", "ccall", {9, 10}, ForMember::No, &setting::courseModule, "S請先啟動課程精靈", "fact_check"});
        if (!settings.isOff(setting::bookingModule))
            buttons.push_back(
                Button{"課程預約\\<Y", thenReadAgain(console, [](Screen& screen) { screen.open("boclassc"); })}
                    .name("boclassc")
                    .icon("event")
                    .look(Button::Look::Bar));
    } else {
        // Written out instead of going through `Command`, because it needs a member on display as
        // well as its module. The module is tested first, so with both missing the clerk sees only
        // the message about the module.
        buttons.push_back(Button{"點名作業\\<A",
                                 [console](Screen& screen) {
                                     closeTiles(screen);
                                     if (screen.settings().isOff(setting::courseModule)) {
                                         screen.msgbox("S請先啟動課程精靈");
                                         return;
                                     }
                                     if (!console->member.shown()) {
                                         screen.msgbox("S未指定會員");
                                         return;
                                     }
                                     screen.open("ccacount", {.member = console->member.member});
                                     readAgain(screen, *console);
                                 }}
                              .name("ccacount")
                              .icon("fact_check")
                              .look(Button::Look::Bar));
    }
    buttons.push_back(Button{"結束作業\\<Q", [](Screen& screen) { screen.quit(); }}.name("quit").icon("logout").look(
        Button::Look::Bar));
    return buttons;
}

/// The command buttons as a block, so many to a row.
Element inRows(const Elements& buttons, int perRow)
{
    Elements rows;
    // With 23 buttons and 10 to a row the rows start at 0, 10 and 20 and hold 10, 10 and 3;
    // `std::min` keeps the last one from running past the end. `perRow` must be above 0, or
    // `first` would not advance.
    for (size_t first = 0; first < buttons.size(); first += size_t(perRow)) {
        Elements row(buttons.begin() + long(first), buttons.begin() + long(std::min(buttons.size(), first + perRow)));
        rows.push_back(Horizontal{row});
    }
    return Vertical{rows};
}

} // namespace kesta::consoles
