/*
 * Declares the panels of the two front-desk consoles and the windows for a cheque's details and
 * the member's photo. The elements are bound to columns of the screen's record, while the rules
 * work on a shared Console. A hook that does the copying by hand calls pull, then the Console,
 * then push, in that order. The hooks hold the Console by shared pointer, so it lives as long as
 * the declarations that use it. Which grid is visible follows console->grid, while what opens or
 * locks by state is decided by the text in stateBox.
 */
#include "framework/controls/extras.h"
#include "frontdesk/rules/console_tickets.h"
#include "frontdesk/screens/console_parts.h"
#include "schema/mq/charges.h"
#include "schema/mq/tickets.h"

namespace kesta::consoles {

namespace {

/// "確定", or "現金結帳" with the whole amount in cash first.
void settle(Screen& screen, Console& console, bool inCash)
{
    closeTiles(screen);
    // Cash settlement does nothing in Lookup, whereas "確定" still reaches confirm() in that state.
    if (inCash && console.state == ConsoleState::Lookup)
        return;
    // The question stands last in the condition, so it is put only for a sale with a member on
    // display and the setting on. Answering no leaves the sale as it was.
    if (console.state == ConsoleState::Sale && console.member.shown() &&
        screen.settings()[setting::confirmTicketSale] && !screen.ask("Y 是否確定存檔?"))
        return;
    // Read before the settlement, which may itself move the console to another state; the closing
    // message depends on the state in which the button was pressed.
    const bool paying = console.state == ConsoleState::Payment;
    const auto done = inCash ? console.payInCash() : console.confirm();
    // The member's new balance and the cleared panel stand behind the message that the payment is done.
    bringIntoView(screen, console);
    // refuses() is called first because it also shows the refusal. With the two operands swapped,
    // a refused ticket sale would end without a word, as paying is false there.
    if (!screen.refuses(done) && paying)
        screen.msgbox("S繳費作業完成");
}

/// The line of the sale that the grid has current, by its place.
int currentSaleLine(Screen& screen, Console& console)
{
    // Callers must be ready for a negative place when the grid has no current line; the changed
    // hook of saleGrid tests for it.
    return console.sale.lines.indexOf(screen.currentLine(console.sale.lines));
}

/// The cheque window: what is typed there stands in the console's own boxes, and its face amount is the cheque's.
Hook chequeWindow(const ConsolePtr& console)
{
    // The console is captured by value as a shared pointer, since the hook runs long after the
    // function that built it has returned.
    return [console](Screen& screen) {
        if (console->state == ConsoleState::Lookup)
            return;
        // The window edits this screen's own record under the name that addConsoles registers. If
        // it is not accepted, the console is left alone.
        if (screen.editRecordIn("counterchk")) {
            // The typed cheque details must be in the console before leave() works on the face
            // amount, and push then brings what leave() changed back into the boxes.
            pull(screen, *console);
            console->leave(Tender::ChequeFace);
            push(screen, *console);
        }
    };
}

} // namespace

// Takes no Console: it shows the ctm columns and the two boxes that the screen's record carries,
// so it changes when those are filled for another member. The fields are all read-only.
Element memberPanel()
{
    // Hands the current record to the zoom window in view mode, so the photo shown large is that
    // of the member on display without a second lookup.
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
            Field{"地　　址", ctm.addressc}.readOnly().width(20).lines(3), br,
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
    // Runs when a text is entered in the input box. The pull comes first, so that confirmTyped
    // works with what stands in the other boxes, and the push last, so that they show its result.
    const auto scanned = [console](Screen& screen, const QString& text) {
        pull(screen, *console);
        confirmTyped(screen, *console, text);
        push(screen, *console);
    };
    // The condition is given only the screen, so it compares the text in the state box. The task
    // group is read by the entry state alone, hence its field is hidden in the others.
    const auto inEntry = [](Screen& screen) { return screen[stateBox] == stateText(ConsoleState::Entry); };
    // Digits 1 to 4 stand here beside the input box; consoleScreen goes on with 5 and upwards in
    // the row below.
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

// clang-format off
Element openLinesGrid(const ConsolePtr& console)
{
    // Shares ownership with the console but points at its openLines, so the grid works on the
    // console's own rows, not a copy, and keeps the console alive while it does.
    auto lines = std::shared_ptr<Rows>(console, &console->openLines);
    const auto inPayment = [](Screen& screen) { return screen[stateBox] == stateText(ConsoleState::Payment); };
    // The exact opposite of the condition in saleGrid, so one of the two grids is on display at a
    // time and never both.
    const auto listsLines = [console](Screen&) { return console->grid != ConsoleGrid::SaleLines; };
    return When{listsLines, Vertical{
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
            // The place comes from the distance between two addresses, which holds only because
            // the row is an element of openLines itself. The null test above has to come first.
            const int index = int(line - &c.openLines[0]);
            // The hook is not told which cell was changed, so it compares the tick with the
            // amount. Ticking a line whose amount is still 0 goes to tick(); typing 200 on an
            // unticked line with a balance of 500 matches neither tick case and goes to
            // setApplied() with 200.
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
    }};
}

/// The lines of the ticket sale: only the marks for collection and gift can be changed.
Element saleGrid(const Opening& opening, const ConsolePtr& console)
{
    const int decimals = opening.site.settings()[setting::cashDecimals];
    auto lines = std::shared_ptr<Rows>(console, &console->sale.lines);
    // Makes the hook for either button: true marks each line for collection, false takes the mark
    // away. The marks go through setCollect() line by line, so the sale's own handling applies as
    // it does for a single line.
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
                // The product is rounded, not the price: with no decimals, 3 tickets at 12.4 make
                // 37.2 and show 37, where rounding the price first would give 36.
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
                // A change reported while no line is current is passed over, since followGift()
                // needs a valid place.
                if (const int at = currentSaleLine(screen, c); at >= 0)
                    c.followGift(at);
            }))
            .removed(withConsole(console, [](Screen&, Console& c) {
                // Removing the second of three lines leaves 1 and 3, so the numbers are closed up
                // again before the sale is totalled without the line.
                c.sale.lines.renumber(tsitem.line_no);
                c.retotalSale();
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
    // The whole table is taken, without a filter. A ticket type added later appears only when the
    // console is opened anew.
    for (const Row& type : opening.site.db().rows(from(ticket)))
        tiles.push_back({type[ticket.ticketno].trimmed(), type[ticket.tickname].trimmed()});
    // The page may be asked about before the opened hook has provided the column, so has() must be
    // tested before the value is read.
    return When{[](Screen& screen) { return screen.record().has(tilesOpen) && screen[tilesOpen] == 1; }, Group{"票卷", Horizontal{
        TouchTiles{
            .tiles = tiles,
            .touched = [console](Screen& screen, const QString& type) {
                // The two ticks beside the tiles are read at each touch, so a mark changed between
                // two touches counts from the next tile on.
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

Element paymentPanel(const Opening& opening, const ConsolePtr& console)
{
    // The till takes amounts in the console's decimals; a finer due is asked cut down to them.
    const int decimals = opening.site.settings()[setting::cashDecimals];
    // Makes the hook that runs when a tender box is left and tells the console which one it was.
    // The card number and the change have no such hook.
    const auto tender = [console](Tender box) {
        return withConsole(console, [box](Screen&, Console& c) { c.leave(box); });
    };
    return Vertical{
        Group{"收 款 項 目", Form{
            Field{"應收金額", dueBox}.amount().decimals(decimals).readOnly(), br,
            Field{"現　　金", cashBox}.amount().decimals(decimals).left(tender(Tender::Cash)), br,
            Field{"刷　　卡", cardBox}.amount().decimals(decimals).left(tender(Tender::Card)), br,
            Field{"信用卡號", cardNumber}.width(16), br,
            Field{"期　　票", chequeBox}.amount().decimals(decimals).left(tender(Tender::Cheque)), br,
            Field{"折　　讓", discountBox}.amount().decimals(decimals).left(tender(Tender::Discount)), br,
            Field{"簽　　帳", creditBox}.amount().decimals(decimals).enabledIf([](Screen& screen) { return screen[stateBox] != stateText(ConsoleState::Payment); }).left(tender(Tender::Credit)), br,
            Field{"找零金額", changeBox}.amount().decimals(decimals),
        }},
        // Two rows, so that the buttons with their letters leave the panel as narrow as its boxes.
        Horizontal{
            Button{"票據資訊\\<N", chequeWindow(console)}.name("chequewindow").icon("edit_note").tip("應付票據輸入視窗"),
            Stretch{},
            Button{"結束\\<Z", withConsole(console, [](Screen& screen, Console& c) {
                closeTiles(screen);
                // Only the tenders are dropped here; "清除" on the row of modes is the button that
                // clears the console.
                c.clearTenders();
            })}.name("endpay").icon("close"),
        },
        Horizontal{
            Stretch{},
            Button{"現金結帳\\<H", withConsole(console, [](Screen& screen, Console& c) { settle(screen, c, true); })}.name("cashpay").icon("payments"),
            Button{"確定\\<K", withConsole(console, [](Screen& screen, Console& c) { settle(screen, c, false); })}.name("ok").icon("done").look(Button::Look::Primary),
        },
    };
}

// Works on the paycharge columns and chequeFace of the console's record, which consoleScreen
// provides at opening; chequeWindow carries the result into the console after "確定".
Dialog chequeDialog(const Opening& opening)
{
    const int decimals = opening.site.settings()[setting::cashDecimals];
    // The expected date is read-only and depends on two boxes, so leaving either works it out
    // again: a cash date on the 10th with 3 days gives the 13th. Without a cash date it is
    // emptied, so that no earlier result stays behind.
    const auto expected = [](Screen& screen) {
        const Date cash = screen[paycharge.cashdate];
        screen[paycharge.pcashdate] = cash.isEmpty() ? Date() : cash.addDays(screen[paycharge.cashday].toInt());
    };
    return {
        .caption = "票據資訊",
        .form = Form{
            Field{"票據號碼", paycharge.checkno}, br,
            Field{"票面金額", chequeFace}.amount().decimals(decimals), br,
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
    // The small picture in memberPanel passes a fixed true in this place; here the site's setting
    // decides.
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

} // namespace kesta::consoles
