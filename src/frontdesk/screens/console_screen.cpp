// counter and counter2: the front-desk consoles. Both are one declaration over a Console, which holds the state, the
// member on display and the payment panel; the screen only copies its boxes in and out around each action.

#include "attendance/rules/visits.h"
#include "courses/rules/registration.h"
#include "framework/controls/extras.h"
#include "framework/library/menus.h"
#include "framework/screens/screens.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/rules/console_tickets.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "platform/devices/desktop.h"
#include "schema/kd/codes.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"
#include "schema/mq/tickets.h"

#include <QDir>
#include <QFileInfo>

namespace kesta {

namespace {

enum class Variant { Standard, Collection };

const TextColumn stateBox{"state", 10};
const TextColumn kindBox{"kind", 10};
const TextColumn typed{"typed", 100};
const TextColumn taskGroup{"taskgroup", 10};
const TextColumn statusName{"statusname", 4};
const NumberColumn unpaidBox{"unpaid", 14, 2};
const TextColumn shiftBox{"shift", 10};
const DateColumn dateBox{"today"};
const NumberColumn dueBox{"due", 14, 2};
const NumberColumn cashBox{"cash", 14, 2};
const NumberColumn cardBox{"card", 14, 2};
const NumberColumn chequeBox{"cheque", 14, 2};
const NumberColumn discountBox{"discount", 14, 2};
const NumberColumn creditBox{"credit", 14, 2};
const NumberColumn changeBox{"change", 14, 2};
const TextColumn cardNumber{"crdno", 20};
const NumberColumn chequeFace{"chequeface", 14, 2};
/// 1 while the class check-in or the entry has disabled the search buttons, until "會員查詢".
const IntegerColumn searchesOff{"searchesoff"};
/// 1 while the page of ticket-type tiles is open, with the marks it gives the lines it adds.
const IntegerColumn tilesOpen{"tilesopen"};
const IntegerColumn tileCollects{"tilecollects"};
const IntegerColumn tileGives{"tilegives"};

/// The tile page closes whenever another part of the console is used.
void closeTiles(Screen& screen)
{
    if (screen.record().has(tilesOpen))
        screen[tilesOpen] = 0;
}

using ConsolePtr = std::shared_ptr<Console>;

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

/// A code that found no member leaves nobody on display, so that no button acts on the member shown before.
void showNobody(Console& console)
{
    console.member = {};
    console.openLines.clear();
}

void lookUp(Screen& screen, Console& console, const QString& text)
{
    std::optional<Date> birthday;
    if (console.kind == LookupKind::Birthday) {
        birthday = Date::parse(text.trimmed(), screen.site().dateStyle());
        if (!birthday || birthday->isEmpty())
            return;
    } else if (text.trimmed().isEmpty()) {
        return;
    }
    const Query hits = memberLookup(screen.db(), console.kind, text, birthday.value_or(Date()));
    const qint64 count = screen.db().count(hits);
    if (count == 0) {
        showNobody(console);
        say(screen, console, "S查無資料");
    } else if (count == 1) {
        showChosen(screen, console, screen.db().first(hits)->value(ctm.ctmno).toString());
    } else if (const auto chosen = screen.open("lookctmc", {.query = hits}); chosen && !chosen->key.isEmpty()) {
        showChosen(screen, console, chosen->key);
    }
    console.kind = LookupKind::Code;
}

void openRollCall(Screen& screen, const QString& sclassno)
{
    if (screen.settings()[setting::checkInOpensRollCall])
        screen.open("ccall", {.cell = {9, 10}, .key = sclassno, .startNew = true});
}

/// The class check-in chooser over the member's list; a pick counts its lesson and may open the roll call.
void checkInToClass(Screen& screen, const QString& member)
{
    if (!screen.settings()[setting::courseModule] || !screen.settings()[setting::lessonsCountedAtEntry])
        return;
    Rows list = classCheckInList(screen.db(), member);
    if (list.empty())
        return;
    const auto chosen = screen.open("looksclassin", {.member = member, .rows = list});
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

void letInOrOut(Screen& screen, Console& console, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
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
    console.show((*member)[ctm.ctmno], false);
    bringIntoView(screen, console);
    const Verdict admitted = checkAdmission(*member, screen.site().clock().today(), EntryDesk::Console);
    if (admitted.refused()) {
        if (hasExpired(*member, screen.site().clock().today()) && screen.settings()[setting::expirySound])
            screen.site().desktop().playSound(QDir(screen.site().folder().path()).filePath("qxmsg.wav"));
        else
            screen.msgbox(admitted.message());
        return;
    }
    const auto done = togglevisit(
        screen.site(), {.member = (*member)[ctm.ctmno], .group = screen[taskGroup], .desk = EntryDesk::Console});
    if (screen.refuses(done))
        return;
    if (!done->notice.isEmpty())
        screen.msgbox(done->notice);
    if (done->kind == VisitKind::JoinedGroup || done->kind == VisitKind::JoinedGroupOnly)
        screen.open("checkin", {.member = (*member)[ctm.ctmno]});
    else
        screen.msgbox(visitMessage(done->kind));
}

/// The single ticket typed while the box collects.
void collectTyped(Screen& screen, const QString& text)
{
    const Outcome<QString> collected = collectTypedTicket(screen.site(), text);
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
    const int before = console.sale.lines.size();
    for (const QString& message : console.scan(text))
        say(screen, console, message);
    return console.sale.lines.size() != before;
}

void confirmTyped(Screen& screen, Console& console, const QString& text)
{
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

/// A mode button of the input box, pressed by Alt and its digit. In the standard console only "會員查詢" goes back to
/// the lookup.
Button modeButton(const QString& name, QChar digit, const ConsolePtr& console, LookupKind kind, bool standard,
                  bool visible = true)
{
    const bool search = kind != LookupKind::Code && kind != LookupKind::Ticket;
    const bool backToLookup = !standard || kind == LookupKind::Code;
    const QString caption = name + "\\<" + digit;
    return Button{caption, withConsole(console,
                                       [kind, backToLookup](Screen& screen, Console& c) {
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
    if (console.member.shown() && console.state != ConsoleState::CheckIn &&
        screen.ask("Y 會員:" + console.member.member.trimmed() + "是否做上課報到的動作?"))
        checkInToClass(screen, console.member.member);
    console.state = ConsoleState::CheckIn;
    screen[typed].clear();
}

/// A command that opens another screen, after its module switch.
struct Command {
    QString caption;
    QString id;
    MenuCell cell;
    bool member = false;
    const setting::Switch* module = nullptr;
    QString refusal = {};
    QString icon = "open_in_new";
};

Button commandButton(const Command& command, const ConsolePtr& console)
{
    return Button{command.caption,
                  [command, console](Screen& screen) {
                      // The ticket collection closes the tile page only once its module lets it open.
                      const bool afterModule = command.id == "tickbackc";
                      if (!afterModule)
                          closeTiles(screen);
                      if (command.module && screen.settings().isOff(*command.module)) {
                          screen.msgbox(command.refusal);
                          return;
                      }
                      if (afterModule)
                          closeTiles(screen);
                      screen.open(command.id, {.cell = command.cell,
                                               .member = command.member ? console->member.member : QString()});
                  }}
        .name(command.id)
        .icon(command.icon)
        .look(Button::Look::Bar);
}

void changeShift(Screen& screen)
{
    closeTiles(screen);
    const auto login = screen.open("class2");
    const QString shift = login && login->row.has(possch.schno) ? login->row[possch.schno] : QString();
    if (!login || login->key.trimmed().isEmpty() || shift.trimmed().isEmpty())
        screen.msgbox("S 請輸入正確的登入資訊或班別有誤,無法換班");
    else
        screen.site().session().shift = shift;
    screen[shiftBox] = screen.site().session().shift;
}

void startStockProgram(Screen& screen)
{
    closeTiles(screen);
    const QString path = QString(screen.settings()[setting::stockProgram]).trimmed();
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
    if (!screen.settings()[setting::stockLinked])
        screen.open("goodsm", {.cell = {4, 6}, .freely = true});
    else
        screen.open("lookgqty");
}

Elements commands(const Opening& opening, Variant variant, const ConsolePtr& console)
{
    const Settings& settings = opening.site.settings();
    const bool standard = variant == Variant::Standard;
    const auto withMember = [console](const QString& message) {
        return [console, message](Screen& screen, const QString& id, MenuCell cell, const QString& key) {
            if (!console->member.shown()) {
                screen.msgbox(message);
                return;
            }
            screen.open(id, {.cell = cell, .key = key});
        };
    };
    Elements buttons;
    const auto add = [&](const Command& command) { buttons.push_back(commandButton(command, console)); };
    add({standard ? "會員檔\\<M" : "會員資料\\<M", "meb", {1, 1}, true, nullptr, {}, "person"});
    if (standard) {
        add({"留言板\\<N", "mebmsg", {8, 14}, true, &setting::arrivalModule, "S請先啟動到場精靈", "add_comment"});
        add({"洽談紀錄\\<V", "ctmrec", {2, 1}, true, nullptr, {}, "forum"});
    }
    add({standard ? " 收費單\\<C" : "收費作業\\<C", "charge", {3, 2}, true, nullptr, {}, "receipt_long"});
    add({standard ? " 報名檔\\<R" : "報名作業\\<R",
         "classreg",
         {9, 9},
         false,
         &setting::courseModule,
         "S請先啟動課程精靈",
         "how_to_reg"});
    if (standard) {
        const auto unpaid = withMember("S 會員代號不可為空白");
        buttons.push_back(
            Button{"未繳明細\\<U",
                   [console, unpaid](Screen& screen) { unpaid(screen, "unpaylist", {}, console->member.member); }}
                .name("unpaylist")
                .icon("pending_actions")
                .look(Button::Look::Bar));
        add({"繳費單\\<P", "paycharge2", {3, 6}, true, nullptr, {}, "payments"});
    } else {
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
    add({standard ? " 退費單\\<F" : "退費作業\\<F", "chargeb", {3, 3}, true, nullptr, {}, "undo"});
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
        buttons.push_back(
            Button{"票券銷售\\<T",
                   [console](Screen& screen) { screen.open("tsalecount", {.member = console->member.member}); }}
                .name("tsalecount")
                .icon("confirmation_number")
                .look(Button::Look::Bar));
        buttons.push_back(Button{
            "繳費紀錄\\<L", [console](Screen& screen) { screen.open("paychailist", {.key = console->member.member}); }}
                              .name("paychailist")
                              .icon("history")
                              .look(Button::Look::Bar));
        add({"發票列印\\<I", "paytax", {8, 7}, false, &setting::invoiceModule, "S請先啟動發票精靈", "print"});
    }
    buttons.push_back(Button{"交班日報\\<D",
                             [](Screen& screen) {
                                 closeTiles(screen);
                                 screen.open("pdateclass", {.cell = {3, 13}, .freely = true});
                             }}
                          .name("pdateclass")
                          .icon("summarize")
                          .look(Button::Look::Bar));
    if (standard)
        buttons.push_back(Button{"貨品查詢\\<G", openGoods}.name("goods").icon("inventory").look(Button::Look::Bar));
    if (!standard || !settings[setting::bookingModule])
        buttons.push_back(
            Button{"零售收銀\\<O", startStockProgram}.name("dorvan").icon("point_of_sale").look(Button::Look::Bar));
    if (standard) {
        add({"入場後檯\\<E", "bchkinout", {8, 12}, false, &setting::arrivalModule, "S請先啟動到場精靈", "door_front"});
        add({" 課程檔\\<K", "schjob", {9, 7}, false, &setting::courseModule, "S請先啟動課程精靈", "school"});
    }
    add({"票券回收\\<W", "tickbackc", {9, 30}, true, &setting::ticketModule, "S請先啟動票券精靈", "recycling"});
    if (standard) {
        if (settings[setting::rentalDeskModule])
            add({"借還作業\\<B", "brcontrol", {8, 25}, false, nullptr, {}, "inventory_2"});
        else
            add({"借還作業\\<B", "borrow", {6, 1}, true, nullptr, {}, "inventory_2"});
        add({"點名檔\\<A", "ccall", {9, 10}, false, &setting::courseModule, "S請先啟動課程精靈", "fact_check"});
        if (!settings.isOff(setting::bookingModule))
            buttons.push_back(Button{"課程預約\\<Y", [](Screen& screen) { screen.open("boclassc"); }}
                                  .name("boclassc")
                                  .icon("event")
                                  .look(Button::Look::Bar));
    } else {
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
                                 }}
                              .name("ccacount")
                              .icon("fact_check")
                              .look(Button::Look::Bar));
    }
    buttons.push_back(Button{"結束作業\\<Q", [](Screen& screen) { screen.quit(); }}.name("quit").icon("logout").look(
        Button::Look::Bar));
    return buttons;
}

/// The cheque window: what is typed there stands in the console's own boxes, and its face amount is the cheque's.
Hook chequeWindow(const ConsolePtr& console)
{
    return [console](Screen& screen) {
        if (console->state == ConsoleState::Lookup)
            return;
        if (screen.editRecordIn("counterchk")) {
            pull(screen, *console);
            console->leave(Tender::ChequeFace);
            push(screen, *console);
        }
    };
}

// clang-format off
Dialog chequeDialog(const Opening&)
{
    const auto expected = [](Screen& screen) {
        const Date cash = screen[paycharge.cashdate];
        screen[paycharge.pcashdate] = cash.isEmpty() ? Date() : cash.addDays(screen[paycharge.cashday].toInt());
    };
    return {
        .caption = "票據資訊",
        .form = Form{
            Field{"票據號碼", paycharge.checkno}, br,
            Field{"票面金額", chequeFace}.amount(), br,
            Field{"兌現日期", paycharge.cashdate}.todayIfEmpty().left(expected), br,
            Field{"付款銀行", paycharge.paybank}, br,
            Field{"收票日期", paycharge.paydate}, br,
            Field{"預計兌現天數", paycharge.cashday}.decimals(0).left(expected), br,
            Field{"預估兌現日期", paycharge.pcashdate}.readOnly(), br,
            Tick{"外        地", paycharge.outplace},
        },
        .foot = Dialog::Foot::Ok,
        .okCaption = "確定",
        .window = {.placement = Placement::Dialog},
    };
}
// clang-format on

/// photobrowse: the member's photo, large.
Dialog photoZoom(const Opening& opening)
{
    const bool keepsShape = opening.site.settings()[setting::deskPhotoKeepsShape];
    return {
        .caption = "圖片放大檢視視窗",
        .form = Vertical{Picture{ctm.cphoto, {520, 520}, keepsShape, false},
                         Form{Field{"照片檔名", ctm.cphoto}.readOnly().width(50)}},
        .foot = Dialog::Foot::Quit,
        .quitCaption = "",
        .window = {.placement = Placement::Dialog},
    };
}

/// The command buttons as a block, so many to a row.
Element inRows(const Elements& buttons, int perRow)
{
    Elements rows;
    for (size_t first = 0; first < buttons.size(); first += size_t(perRow)) {
        Elements row(buttons.begin() + long(first), buttons.begin() + long(std::min(buttons.size(), first + perRow)));
        rows.push_back(Horizontal{row});
    }
    return Vertical{rows};
}

Element memberPanel()
{
    const auto zoom = [](Screen& screen) { screen.open("photobrowse", {.row = screen.record(), .mode = Mode::View}); };
    // clang-format off
    return Vertical{
        Picture{ctm.cphoto, {160, 180}, true, false, zoom},
        Form{
            Field{"目前會員代號", ctm.ctmno}.readOnly(), br,
            Field{"名　　稱", ctm.ctmname}.readOnly().width(20), br,
            Field{"電　　話", ctm.tel1}.readOnly(), br,
            Field{"行動電話", ctm.motel2}.readOnly(), br,
            Field{"會員卡號", ctm.cardno}.readOnly(), br,
            Field{"地　　址", ctm.addressc}.readOnly().width(20), br,
            Field{"加入日期", ctm.indate}.readOnly(), br,
            Field{"有效止日", ctm.atvdate}.readOnly(), br,
            Field{"異動日期", ctm.chgdate}.readOnly(), br,
            Field{"異動狀況", statusName}.readOnly(), br,
            Field{"未繳金額", unpaidBox}.amount().readOnly(),
        },
    };
    // clang-format on
}

Element inputArea(Variant variant, const ConsolePtr& console)
{
    const bool standard = variant == Variant::Standard;
    const auto scanned = [console](Screen& screen, const QString& text) {
        pull(screen, *console);
        confirmTyped(screen, *console, text);
        push(screen, *console);
    };
    const auto inEntry = [](Screen& screen) { return screen[stateBox] == stateText(ConsoleState::Entry); };
    Elements modes{
        modeButton(standard ? "會員查詢" : "代  號", '1', console, LookupKind::Code, standard),
        modeButton(standard ? "輸入姓名" : "姓  名", '2', console, LookupKind::Name, standard),
        modeButton(standard ? "輸入電話" : "電  話", '3', console, LookupKind::Phone, standard),
        modeButton(standard ? "輸入生日" : "生  日", '4', console, LookupKind::Birthday, standard),
    };
    // clang-format off
    return Group{"查詢視窗", Vertical{
        Form{
            Field{"目前狀態", stateBox}.readOnly().width(10), Field{"日期", dateBox}.readOnly(),
            Field{"目前班別", shiftBox}.readOnly(), br,
            Field{"輸入項目", kindBox}.readOnly().width(10),
            Field{"任務編組", taskGroup}.width(10).visibleIf(inEntry), br,
            Scan{"輸入", typed, scanned}.width(40).entered(closeTiles),
        },
        Horizontal{modes},
    }};
    // clang-format on
}

/// "確定", or "現金結帳" with the whole amount in cash first.
void settle(Screen& screen, Console& console, bool inCash)
{
    closeTiles(screen);
    if (inCash && console.state == ConsoleState::Lookup)
        return;
    if (console.state == ConsoleState::Sale && console.member.shown() &&
        screen.settings()[setting::confirmTicketSale] && !screen.ask("Y 是否確定存檔?"))
        return;
    const bool paying = console.state == ConsoleState::Payment;
    const auto done = inCash ? console.payInCash() : console.confirm();
    // The member's new balance and the cleared panel stand behind the message that the payment is done.
    bringIntoView(screen, console);
    if (!screen.refuses(done) && paying)
        screen.msgbox("S繳費作業完成");
}

/// The line of the sale that the grid has current, by its place.
int currentSaleLine(Screen& screen, Console& console)
{
    return console.sale.lines.indexOf(screen.currentLine(console.sale.lines));
}

// clang-format off
/// The lines of the ticket sale: only the marks for collection and gift can be changed.
Element saleGrid(const Opening& opening, const ConsolePtr& console)
{
    const int decimals = opening.site.settings()[setting::cashDecimals];
    auto lines = std::shared_ptr<Rows>(console, &console->sale.lines);
    const auto markAll = [console](bool collect) {
        return withConsole(console, [collect](Screen& screen, Console& c) {
            closeTiles(screen);
            for (int at = 0; at < c.sale.lines.size(); ++at)
                c.sale.setCollect(at, collect);
        });
    };
    return When{[console](Screen&) { return console->grid == ConsoleGrid::SaleLines; }, Vertical{
        Lines{lines, {
            LineNumber{tsitem.line_no},
            Shown{"票卷名稱", reference::ticketType(), tsitem.ticketno}.width(14),
            Field{"數量", tsitem.tradeqty}.quantity().readOnly().width(5),
            Field{"單價", tsitem.saleprice}.price().readOnly(),
            Shown{"小計", [decimals](const Row& line) {
                return Value((Decimal(line[tsitem.saleprice]) * Decimal(line[tsitem.tradeqty])).rounded(decimals));
            }}.amount(),
            Field{"票券號碼", tsitem.tnum}.readOnly().width(10),
            Field{"有效期限", tsitem.atvdate}.readOnly(),
            Field{"票卷代號", tsitem.ticketno}.readOnly().width(6),
            Tick{"回收", tsitem.pkno},
            Tick{"贈", sendmk},
        }}.name("salelines").height(4).editableIf([](Screen&) { return true; })
            .changed(withConsole(console, [](Screen& screen, Console& c) {
                closeTiles(screen);
                if (const int at = currentSaleLine(screen, c); at >= 0)
                    c.followGift(at);
            }))
            .removed(withConsole(console, [](Screen&, Console& c) {
                c.sale.lines.renumber(tsitem.line_no);
                c.retotalSale(false);
            })),
        Horizontal{
            Button{"", markAll(true)}.name("collectall").icon("select_all").tip("點此鈕可全選"),
            Button{"", markAll(false)}.name("collectnone").icon("deselect").tip("點此鈕可全選"),
            Button{"", [](Screen& screen) { screen[tilesOpen] = 1; }}.name("tilepage").icon("apps").tip("點此鈕可直接選取票卷"),
            Stretch{},
        },
    }};
}

/// The page of ticket-type tiles, read once when the console opens.
Element tilePage(const Opening& opening, const ConsolePtr& console)
{
    std::vector<Tile> tiles;
    for (const Row& type : opening.site.db().rows(from(ticket)))
        tiles.push_back({type[ticket.ticketno].trimmed(), type[ticket.tickname].trimmed()});
    return When{[](Screen& screen) { return screen.record().has(tilesOpen) && screen[tilesOpen] == 1; }, Group{"票卷", Horizontal{
        TouchTiles{
            .tiles = tiles,
            .touched = [console](Screen& screen, const QString& type) {
                pull(screen, *console);
                console->addTile(type, screen[tileCollects] == 1, screen[tileGives] == 1);
                push(screen, *console);
            },
            .rows = 1,
            .perRow = 2,
        },
        Vertical{
            Tick{"回收", tileCollects}, Tick{"贈送", tileGives}, Stretch{},
            Button{"結束", closeTiles}.name("closetiles").icon("close"),
        },
    }}};
}
// clang-format on

Dialog consoleScreen(const Opening& opening, Variant variant)
{
    auto console = std::make_shared<Console>(opening.site);
    const bool standard = variant == Variant::Standard;
    const Settings& settings = opening.site.settings();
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
                if (c.state == ConsoleState::Sale && !c.sale.lines.empty() &&
                    !screen.ask("Y 票卷銷售明細已有資料是否清除？"))
                    return;
                c.clear();
                closeTiles(screen);
                screen.focus(typed);
            })}.name("clear"));
    auto lines = std::shared_ptr<Rows>(console, &console->openLines);
    const auto inPayment = [](Screen& screen) { return screen[stateBox] == stateText(ConsoleState::Payment); };
    const auto tender = [console](Tender box) {
        return withConsole(console, [box](Screen&, Console& c) { c.leave(box); });
    };
    Element grid = Vertical{};
    Element panel = Vertical{};
    if (!standard) {
        // clang-format off
        const auto listsLines = [console](Screen&) { return console->grid != ConsoleGrid::SaleLines; };
        grid = Vertical{When{listsLines, Vertical{
            Lines{lines, {
                LineNumber{chargei.line_no},
                Field{"收費單號", chargei.tradeno}.readOnly(),
                Field{"科目代號", chargei.itemno}.readOnly(),
                Shown{"科目名稱", reference::feeItem(), chargei.itemno}.width(10),
                Field{"預計收款日", chargei.exdate}.readOnly(),
                Field{"應收金額", chargei.amount}.amount().readOnly(),
                Shown{"目前未收", [](const Row& line) { return Value(Decimal(line[chargei.amount]) - Decimal(line[chargei.payamo])); }}.amount(),
                Field{"本次沖帳", amount2}.amount(),
                Tick{"選", chmk},
            }}.name("lines").fixedRows().editableIf(inPayment).height(8).changed(withConsole(console, [](Screen& screen, Console& c) {
                Row* line = screen.currentLine(c.openLines);
                if (!line)
                    return;
                const int index = int(line - &c.openLines[0]);
                if ((*line)[chmk] == 1 && Decimal((*line)[amount2]).isZero())
                    c.tick(index, true);
                else if ((*line)[chmk] == 0 && !Decimal((*line)[amount2]).isZero() && c.balanceOf(*line) == Decimal((*line)[amount2]))
                    c.tick(index, false);
                else
                    c.setApplied(index, (*line)[amount2]);
            })),
            Horizontal{
                Button{"", withConsole(console, [](Screen&, Console& c) { c.selectAll(); })}.name("selectall").icon("select_all").tip("點此鈕可全選"),
                Button{"", withConsole(console, [](Screen&, Console& c) { c.clearAll(); })}.name("clearall").icon("deselect").tip("點此鈕可全選"),
                Button{"", withConsole(console, [](Screen&, Console& c) { c.autoSpread(); })}.name("spread").icon("auto_fix_high").tip("點此鈕系統自動沖帳"),
                Stretch{},
            },
        }}, saleGrid(opening, console), tilePage(opening, console)};
        panel = Vertical{
            Group{"收 款 項 目", Form{
                Field{"應收金額", dueBox}.amount().readOnly(), br,
                Field{"現　　金", cashBox}.amount().left(tender(Tender::Cash)), br,
                Field{"刷　　卡", cardBox}.amount().left(tender(Tender::Card)), br,
                Field{"信用卡號", cardNumber}.width(16), br,
                Field{"期　　票", chequeBox}.amount().left(tender(Tender::Cheque)), br,
                Field{"折　　讓", discountBox}.amount().left(tender(Tender::Discount)), br,
                Field{"簽　　帳", creditBox}.amount().enabledIf([](Screen& screen) { return screen[stateBox] != stateText(ConsoleState::Payment); }).left(tender(Tender::Credit)), br,
                Field{"找零金額", changeBox}.amount(),
            }},
            // Two rows, so that the buttons with their letters leave the panel as narrow as its boxes.
            Horizontal{
                Button{"票據資訊\\<N", chequeWindow(console)}.name("chequewindow").icon("edit_note").tip("應付票據輸入視窗"),
                Stretch{},
                Button{"結束\\<Z", withConsole(console, [](Screen& screen, Console& c) {
                    closeTiles(screen);
                    c.clearTenders();
                })}.name("endpay").icon("close"),
            },
            Horizontal{
                Stretch{},
                Button{"現金結帳\\<H", withConsole(console, [](Screen& screen, Console& c) { settle(screen, c, true); })}.name("cashpay").icon("payments"),
                Button{"確定\\<K", withConsole(console, [](Screen& screen, Console& c) { settle(screen, c, false); })}.name("ok").icon("done").look(Button::Look::Primary),
            },
        };
        // clang-format on
    }
    Element desk = Vertical{inputArea(variant, console), Horizontal{modes}, grid,
                            Group{"功能", inRows(commands(opening, variant, console), standard ? 4 : 6)}};
    return {
        .caption = "櫃檯作業",
        .form = standard ? Element(Horizontal{memberPanel(), desk}) : Element(Horizontal{memberPanel(), desk, panel}),
        .foot = Dialog::Foot::None,
        .opened =
            [console](Screen& screen) {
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
                console->panel.chequeInfo.receivedDate = screen.site().today();
                const Settings& settings = screen.settings();
                const QString preset = QString(settings[setting::defaultCustomer]).trimmed();
                if (settings[setting::useDefaultCustomer] && !preset.isEmpty() && screen.db().find(ctm.ctmno, preset))
                    showChosen(screen, *console, preset);
                push(screen, *console);
                screen.focus(typed);
            },
        .window = {.placement = Placement::Window},
    };
}

} // namespace

void addConsoles(Registry& registry)
{
    registry.add("counter", [](const Opening& opening) { return consoleScreen(opening, Variant::Standard); });
    registry.add("counter2", [](const Opening& opening) { return consoleScreen(opening, Variant::Collection); });
    registry.add("counterchk", chequeDialog);
    registry.add("photobrowse", photoZoom);
}

} // namespace kesta
