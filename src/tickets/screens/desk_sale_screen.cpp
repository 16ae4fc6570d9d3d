// The front desk's sale of tickets, for a touch screen and a scanner: lines from ticket-type tiles, scanned numbers
// and packages and the batch dialog; the sale is stored, paid at the till at once, and the desk cleared for the next.

#include "framework/controls/extras.h"
#include "framework/library/numbering.h"
#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/rules/desk.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/till.h"
#include "tickets/screens/ticket_batch.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// Builds a dialog around one Desk, whose sale document is shared by the line table and the
// handlers. Tiles, scans and the batch dialog add lines to it, the edit panel and the delete
// button change them, and showTotals then adds the sale up and copies the results to the total
// boxes. save checks the sale, numbers and stores a copy of it in one transaction, opens the till
// window after the commit, and calls cancel to empty the desk. The Desk lasts through many sales,
// so it is reset in place and not replaced.
const TextColumn memberCode{"ctmno", 20};
const TextColumn staffCode{"salesno", 20};
const TextColumn scanned{"scanned", 25};
const NumberColumn receivable{"receivable", 14, 4};
const NumberColumn quantityShown{"quantityshown", 13, 4};
const TextColumn lastSale{"lastsale", 10};
// cancel leaves this alone, so after the desk is cleared the invoice and receipt buttons still
// have the key of the payment just made.
const TextColumn lastPayment{"lastpayment", 10};
// The three edit boxes are a working copy of one line; the line itself changes only in takeEdit,
// so closing the panel otherwise drops what was typed.
const NumberColumn editPrice{"editprice", 14, 4};
const NumberColumn editQuantity{"editquantity", 13, 4};
const NumberColumn editTotal{"edittotal", 14, 4};

/// The sale being entered, and whether the line edit panel shows.
struct Desk {
    Document sale;
    // Read by the condition around the edit panel, so setting it is enough to show or hide the
    // panel.
    bool editing = false;

    // Refers to the rows inside the document. The table is bound to these same rows, so they are
    // changed in place.
    Rows& lines() { return sale[tsitem]; }
};
using SharedDesk = std::shared_ptr<Desk>;

SharedDesk newDesk(const Settings& settings)
{
    return std::make_shared<Desk>(Desk{.sale = newDeskSale(settings)});
}

QString member(Screen& screen)
{
    // The box holds 20 characters but a member code is cut to 10 after trimming, so 12 typed
    // characters give the first 10. Callers use this rather than the box, so that the lines, the
    // save and the till see the same code.
    return screen[memberCode].trimmed().left(10);
}

void showTotals(Screen& screen, Desk& desk)
{
    const Decimals decimals = screen.site().decimals();
    // The sums are written to the header, which is what gets saved; the two boxes only show
    // copies. Whatever changes a line must therefore call this function, or both would be out of
    // date.
    addUpDeskSale(screen.settings(), desk.sale, decimals.amount, decimals.quantity);
    screen[receivable] = desk.sale.header[tsale.tamount];
    screen[quantityShown] = desk.sale.header[tsale.totqty];
}

void scan(Screen& screen, Desk& desk, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    // Remembered to tell afterwards whether the scan added anything. A package may add several
    // lines, yet the sale is added up once.
    const int lines = desk.lines().size();
    for (const QString& message : addScannedDeskTickets(screen.db(), screen.site(), desk.sale, typed, member(screen)))
        screen.msgbox(message);
    // A number refused adds no line, and leaves the totals as they stand.
    if (desk.lines().size() != lines)
        showTotals(screen, desk);
    screen.focus(scanned);
}

void addBatch(Screen& screen, Desk& desk)
{
    // Hands the desk's member to the dialog as fixed, so that a batch belongs to the same member
    // as the rest of the sale.
    const TicketBatch request{.byType = ticketsKeyedByType(screen.settings()),
                              .withValidity = screen.settings()[setting::ticketValidFromSale],
                              .forSale = true,
                              .fixedMember = member(screen)};
    // A dialog closed without a batch adds nothing, and the totals below come out as before.
    if (const std::optional<TicketBatch> batch = askForBatch(screen, "tsaleadd2", request))
        addSaleRun(desk.sale, saleRun(*batch));
    showTotals(screen, desk);
    screen.focus(tsitem.tnum);
}

void openEditPanel(Screen& screen, Desk& desk)
{
    // Null when no line is current; the panel then stays as it was.
    const Row* line = screen.currentLine(desk.lines());
    if (!line)
        return;
    screen[editPrice] = (*line)[tsitem.saleprice];
    screen[editQuantity] = (*line)[tsitem.tradeqty];
    // A price of 250 and a quantity of 4 start the panel with a total of 1000.
    screen[editTotal] = (*line)[tsitem.saleprice] * (*line)[tsitem.tradeqty];
    desk.editing = true;
}

void recomputeEdited(Screen& screen)
{
    // Serves as the change handler of both the price and the quantity box, and is called by
    // openKeypad too. The product is not rounded here, unlike the subtotal in the line table.
    screen[editTotal] = screen[editPrice] * screen[editQuantity];
}

void openKeypad(Screen& screen)
{
    // The keypad starts from the quantity now in the box and returns a Decimal. A closed window, a
    // payload of another type, zero or a negative number leaves the box as it was.
    const std::optional<Result> typed = screen.open("qtyadd", {.more = screen[editQuantity]});
    const auto* quantity = typed ? std::any_cast<Decimal>(&typed->more) : nullptr;
    if (quantity && *quantity > Decimal())
        screen[editQuantity] = *quantity;
    recomputeEdited(screen);
}

void takeEdit(Screen& screen, Desk& desk)
{
    // Without a current line there is nothing to write to, and the panel just closes.
    if (Row* line = screen.currentLine(desk.lines())) {
        (*line)[tsitem.saleprice] = screen[editPrice];
        (*line)[tsitem.tradeqty] = screen[editQuantity];
    }
    desk.editing = false;
    showTotals(screen, desk);
}

void deleteLine(Screen& screen, Desk& desk)
{
    Rows& lines = desk.lines();
    const Row* line = screen.currentLine(lines);
    if (!line)
        return;
    for (int at = 0; at < lines.size(); ++at) {
        // Compared by address and not by content, since two lines may hold the same ticket type,
        // quantity and price. The loop must end after the removal, as the pointer no longer stands
        // for the removed line and the later positions have shifted.
        if (&lines[at] == line) {
            lines.removeAt(at);
            break;
        }
    }
    // The lines of this sale have not been stored yet, so a removed one leaves nothing behind for
    // a save to delete.
    lines.forgetRemoved();
    if (screen.settings()[setting::renumberAfterDelete])
        lines.renumber(tsitem.line_no);
    showTotals(screen, desk);
}

// Serves both the undo button and the end of a successful save, so what it leaves alone, such as
// the last payment's number, carries over to the next sale.
void cancel(Screen& screen, Desk& desk)
{
    const Settings& settings = screen.settings();
    // The staff code is kept where a login fixes it or where the stored setting is exactly "1"; in
    // the remaining case it must be entered for each sale.
    if (!settings[setting::loginRequired] && settings.stored(setting::operatorEditable) != "1")
        screen[staffCode] = QString();
    screen[memberCode] = QString();
    // The header is replaced and the lines are emptied in place, because the table keeps pointing
    // to the rows of this document.
    desk.sale.header = newDeskSale(settings).header;
    desk.lines().clear();
    desk.lines().forgetRemoved();
    desk.editing = false;
    showTotals(screen, desk);
}

void openGuarded(Screen& screen, const QString& id, MenuCell cell, Arguments arguments = {})
{
    // Rights are asked about only where a login is required. The cell that is checked is also the
    // one passed to the opened screen.
    if (screen.settings()[setting::loginRequired] && !screen.site().rightsOf(cell).allows(Right::Open))
        return void(screen.msgbox("S 使用權限不足,不可使用此功能"));
    arguments.cell = cell;
    screen.open(id, std::move(arguments));
}

void save(Screen& screen, Desk& desk)
{
    Site& site = screen.site();
    // The question and both checks come before the transaction, and each can end the save with the
    // lines still on the desk.
    if (screen.settings()[setting::confirmTicketSale] && !screen.ask("Y 是否確定存檔?"))
        return;
    if (screen.refuses(checkDeskSaleNumbering(site)))
        return;
    Document& sale = desk.sale;
    // Set at saving and not when the sale began, so a sale started before midnight and saved after
    // it carries the new day. The staff code is likewise the one in the box now.
    sale.header[tsale.datadate] = site.clock().today();
    sale.header[tsale.salesno] = screen[staffCode].trimmed().left(10);
    if (screen.refuses(checkDeskSale(screen.db(), site, sale)))
        return;
    // The number and any change made while saving go into this copy. After a refusal the sale on
    // the desk still has no number from the failed try and can be saved again.
    Document stored = sale;
    Verdict saved;
    try {
        // The number is taken in the sale's transaction, so that a refused sale leaves it to the next.
        Transaction tx(screen.db());
        if (const Outcome<QString> number = takeNumber(tx, site, numbering::ticketSale()); number.refused()) {
            saved = number.refusal();
        } else {
            stored.header[tsale.tradeno] = *number;
            saved = saveDeskSale(tx, site, stored, member(screen), site.decimals());
        }
        // Reached with a refusal from either the numbering or the save; nothing is committed then.
        if (!saved.refused())
            tx.commit();
    } catch (const Error&) {
        // Turns an exception into a refusal, so that the one check below handles both kinds of
        // failure.
        saved = Refusal{"S存檔不成功,請重存!"};
    }
    if (screen.refuses(saved))
        return;
    const QString number = stored.header[tsale.tradeno];
    screen[lastSale] = number;
    // The sale is already committed here, so closing the till without paying does not undo it.
    const TillRequest request{.sale = number, .member = member(screen), .taxKind = sale.header[tsale.taxmark].toInt()};
    const std::optional<Result> paid = screen.open("getmoney2", {.more = request});
    // "N0" stands in when the till returns no payment number, and replaces the number of the sale
    // before, so that the print buttons do not reach back to that one.
    screen[lastPayment] = paid && !paid->key.isEmpty() ? paid->key : QString("N0");
    cancel(screen, desk);
}

Button tileButton(const QString& caption, const QString& icon, Hook action)
{
    return Button{caption, std::move(action)}.icon(icon).look(Button::Look::Bar);
}

Hook pickInto(const QString& picker, const TextColumn& box)
{
    // The action runs long after this function has returned, so the picker's id is copied, while
    // the column is held by reference and must outlive the dialog, as the constants above do. The
    // answer "NOSHOW" is treated like no choice and leaves the box unchanged.
    return [picker, &box](Screen& screen) {
        if (const std::optional<QString> code = screen.choose(picker); code && *code != "NOSHOW")
            screen[box] = *code;
    };
}

std::vector<Tile> typeTiles(const Reader& db)
{
    std::vector<Tile> tiles;
    for (const Row& type : db.rows(from(ticket)))
        tiles.push_back({type[ticket.ticketno].trimmed(), type[ticket.tickname].trimmed()});
    return tiles;
}

// clang-format off
Lines saleLines(const Opening& opening, const SharedDesk& desk)
{
    const Decimals decimals = opening.site.decimals();
    // This shared pointer points to the rows but shares ownership of the whole Desk, so the table
    // keeps the document alive without owning rows of its own.
    return Lines{std::shared_ptr<Rows>(desk, &desk->lines()), {
        Field{"項次", tsitem.line_no}.readOnly().width(4),
        Shown{"票卷名稱", reference::ticketType(), tsitem.ticketno}.width(14),
        Field{"數量", tsitem.tradeqty}.quantity().readOnly(),
        Field{"單價", tsitem.saleprice}.price().readOnly(),
        Shown{"小計", [decimals](Row& line) -> Value {
            // Worked out for display from the line's present values, not stored: 3 at 33.333 makes
            // 99.999 and shows as 100.00 with two decimals.
            return (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(decimals.amount);
        }}.amount(),
        Code{"票卷號碼", tsitem.tnum, Reference{tpubitem.tnum, "seektpubitem3"}}.width(14),
        Field{"票卷代號", tsitem.ticketno},
        Field{"有效期限", tsitem.atvdate}.readOnly().visibleIf(bool(opening.site.settings()[setting::ticketValidFromSale])),
    }}.name("tsitem_tv").fixedRows().height(8);
}

Dialog saleDesk(const Opening& opening)
{
    const Settings& settings = opening.site.settings();
    const SharedDesk desk = newDesk(settings);
    const bool staffFixed = settings[setting::loginRequired];
    const bool pickerHidden = staffIsTheUser(settings);
    // Adapts the functions that take a screen and a desk to actions that take a screen. Each
    // action holds its own shared pointer, so the Desk lasts as long as any button can call it.
    const auto with = [desk](void (*action)(Screen&, Desk&)) {
        return [desk, action](Screen& screen) { action(screen, *desk); };
    };
    return {
        .caption = "票卷銷售前檯輸入處理系統",
        .form = Vertical{
            Horizontal{
                Vertical{
                    Form{
                        Horizontal{
                            Code{"會員代號", memberCode, reference::member()}.withName()
                                .initial(opening.arguments.member.trimmed()),
                            Button{"選", pickInto("seekctm", memberCode)}.name("選會員"),
                        }, br,
                        Horizontal{
                            Code{"登入人員", staffCode, reference::staff()}.withName()
                                .initialFrom([staffFixed](Screen& screen) -> Value {
                                    return staffFixed ? screen.site().session().staffCode : QString();
                                })
                                .enabledIf(!staffFixed),
                            Button{"選", pickInto("seeksales", staffCode)}.name("選人員").visibleIf(!pickerHidden),
                        }, br,
                        Horizontal{
                            Scan{"票卷號碼", scanned, [desk](Screen& screen, const QString& text) { scan(screen, *desk, text); }}
                                .width(25),
                            Button{"", [](Screen& screen) { screen.focus(scanned); }}.name("回到票卷號碼").icon("qr_code_scanner")
                                .tip("回到票卷號碼"),
                        }, br,
                        Field{"應　收", receivable}.amount().readOnly(),
                        Field{"總數量", quantityShown}.quantity().readOnly(), br,
                        Field{"銷售單號", lastSale}.readOnly().visibleIf(false),
                        Field{"繳費單號", lastPayment}.readOnly().visibleIf(false),
                    },
                    TouchTiles{
                        .tiles = typeTiles(opening.site.db()),
                        .touched = [desk](Screen& screen, const QString& type) {
                            // The member is read at each touch, so a line gets the code that is in
                            // the box at that moment.
                            addTileLine(screen.db(), screen.site(), desk->sale, type, member(screen));
                            showTotals(screen, *desk);
                        },
                        .rows = 4,
                    },
                },
                Vertical{
                    saleLines(opening, desk),
                    When{[desk](Screen&) { return desk->editing; }, Group{"項目修改", Form{
                        Shown{"項　　次", [desk](Screen& screen) -> Value {
                            // The descriptive cells of the panel read the current line each time
                            // they are worked out, whereas price and quantity were copied when the
                            // panel opened. With no current line they are empty.
                            const Row* line = screen.currentLine(desk->lines());
                            return line ? (*line)[tsitem.line_no] : Value();
                        }},
                        Shown{"票卷名稱", [desk](Screen& screen) -> Value {
                            const Row* line = screen.currentLine(desk->lines());
                            // The sale line carries only the type's code, so the name is looked up
                            // by it, trimmed first.
                            return line ? screen.db().lookUpValue(ticket.tickname, ticket.ticketno == (*line)[tsitem.ticketno].trimmed())
                                        : Value();
                        }}, br,
                        Shown{"票卷號碼", [desk](Screen& screen) -> Value {
                            const Row* line = screen.currentLine(desk->lines());
                            return line ? (*line)[tsitem.tnum] : Value();
                        }},
                        Shown{"票卷代號", [desk](Screen& screen) -> Value {
                            const Row* line = screen.currentLine(desk->lines());
                            return line ? (*line)[tsitem.ticketno] : Value();
                        }}, br,
                        Field{"單　　價", editPrice}.price().changed(recomputeEdited),
                        Horizontal{Field{"數　　量", editQuantity}.quantity().changed(recomputeEdited).picked(openKeypad),
                                   Button{"", openKeypad}.name("數量鍵盤").icon("dialpad").tip("數量鍵盤")},
                        Field{"小　　計", editTotal}.amount().readOnly(), br,
                        Button{"確定\\<O", with(takeEdit)}.name("修改確定"),
                        Button{"單筆刪除\\<X", [desk](Screen&) { desk->editing = false; }}.name("修改取消"),
                    }}},
                },
            },
            Horizontal{
                tileButton("整批產生\\<B", "playlist_add", with(addBatch)),
                tileButton("項目修改\\<E", "edit", with(openEditPanel)),
                tileButton("單筆刪除\\<D", "delete", with(deleteLine)),
                tileButton("會員檔\\<M", "person", [](Screen& screen) { openGuarded(screen, "meb", {1, 1}); }),
                tileButton("票卷檔\\<K", "confirmation_number", [](Screen& screen) {
                    openGuarded(screen, "ticket", {9, 26});
                }),
                tileButton("取   消\\<U", "undo", with(cancel)),
                tileButton("存   檔\\<S", "save", with(save)).name("savebtn"),
                tileButton("列 發 票\\<T", "receipt_long", [](Screen& screen) {
                    screen.open("paytax", {.cell = {8, 4}, .key = screen[lastPayment]});
                }),
                tileButton("列 收 據\\<P", "print", [](Screen& screen) {
                    screen.open("preceipt", {.cell = {3, 7}, .key = screen[lastPayment]});
                }),
                Stretch{},
                tileButton("結   束\\<C", "logout", [](Screen& screen) { screen.quit(); }).name("quitbtn").unchecked(),
            },
        },
        .foot = Dialog::Foot::None,
        .opened = [desk](Screen& screen) {
            // Fills the total boxes from the new, empty sale before anything is entered.
            showTotals(screen, *desk);
            screen.focus(scanned);
        },
        .window = {.placement = Placement::Dialog, .helpTopic = ""},
    };
}
// clang-format on

} // namespace

void addDeskSale(Registry& registry)
{
    registry.add("tsalecount", saleDesk);
}

} // namespace kesta
