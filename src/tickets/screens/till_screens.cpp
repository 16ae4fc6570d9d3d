/*
 * Takes one payment in a dialog with a box for each kind of tender. The request that opens it
 * decides between a stored sale, a ticket's surcharge and another module's document, which brings
 * its own pay function. The opened hook fills in the amounts, each change to a tender renews the
 * total and the change, and the accept hook books the payment through the matching function and
 * hands back its number.
 */
#include "fees/payments/rules/tenders.h"
#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/till.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

const NumberColumn dueAmount{"dueamount", 14, 4};
const NumberColumn unpaidAmount{"unpaidamount", 14, 4};
const NumberColumn tenderTotal{"tendertotal", 14, 4};
const NumberColumn changeShown{"changeshown", 14, 4};
const TextColumn surchargedTicket{"surchargedticket", 20};
const TextColumn particular1{"particular1", 15}, particular2{"particular2", 15}, particular3{"particular3", 15};
// The size of this array limits how many particulars are shown. The form and the opened hook both
// keep to it, so that a box is filled only if it was placed.
const TextColumn* const particularBoxes[]{&particular1, &particular2, &particular3};

/// The total of the tenders, and the change that the cash gives as it will be stored.
void addUpTenders(Screen& screen)
{
    Row& record = screen.record();
    // Qualified so that it plainly means the rule of the same name, which takes the row, and not
    // this function. The total is read from totpay afterwards, so this call comes first.
    kesta::addUpTenders(record);
    record[tenderTotal] = record[paycharge.totpay];
    // The excess is cut off at zero, and the change cannot exceed the cash. With 800 unpaid, 500
    // by card and 500 in cash give 200 change; 900 by card and 50 in cash leave an excess of 150
    // but only 50 change.
    const Decimal excess = std::max(record[tenderTotal] - record[unpaidAmount], Decimal());
    record[changeShown] = std::min(excess, record[paycharge.cashpay]).rounded(screen.site().decimals().amount);
}

Field tender(QString caption, const NumberColumn& column)
{
    return Field{std::move(caption), column}.amount().changed(addUpTenders);
}

void editCheque(Screen& screen)
{
    // The cheque is edited outside this form's own boxes, so their changed hook cannot be relied
    // on and the sums are renewed here, unless the window reports that nothing was taken over.
    if (screen.editRecordIn("cashckinc"))
        addUpTenders(screen);
}

/// The read-only boxes of another module's document, put above the amounts in their form.
Form withParticulars(Form amounts, const TillRequest& request)
{
    Elements boxes;
    // With five particulars and three boxes, count is 3 and the last two are not shown; with none,
    // the form stays as it came.
    const int count = std::min<int>(request.particulars.size(), std::size(particularBoxes));
    for (int at = 0; at < count; ++at) {
        boxes.push_back(Field{request.particulars[at].caption, *particularBoxes[at]}.width(15).span(2).readOnly());
        boxes.push_back(br);
    }
    amounts.elements.insert(amounts.elements.begin(), boxes.begin(), boxes.end());
    return amounts;
}

// The other module books the payment itself. Its refusal goes back unchanged and leaves the result
// unset; otherwise the number it returns becomes the key of the result.
Verdict payFor(Screen& screen, const TillRequest& request)
{
    const Outcome<QString> paid = request.pay(screen.site(), screen.record());
    if (paid.refused())
        return paid.refusal();
    screen.msgbox("S存檔完成");
    screen.result().key = *paid;
    return {};
}

// clang-format off
/// One payment of a stored sale, of an expired ticket's surcharge, or of another module's document, which it hands
/// back by number.
Dialog till(const Opening& opening)
{
    auto request = std::make_shared<TillRequest>();
    if (const auto* given = std::any_cast<TillRequest>(&opening.arguments.more))
        *request = *given;
    // Another module's document without a surcharged ticket also counts as a sale here, and so
    // gets the same caption and amounts. The pay function alone tells the two apart.
    const bool forSale = request->surchargedTicket.isEmpty();
    const bool forOther = bool(request->pay);
    return {
        .caption = forSale ? "結帳收款視窗" : "票券差價收款視窗",
        .form = Vertical{
            withParticulars(Form{
                Field{"票券號碼", surchargedTicket}.width(20).span(2).visibleIf(!forSale), br,
                Field{"應收", dueAmount}.amount().readOnly().visibleIf(forSale),
                Field{"未收", unpaidAmount}.amount().readOnly().visibleIf(forSale), br,
                tender("現金", paycharge.cashpay), tender("刷卡", paycharge.crdpay).visibleIf(request->cardAmount), br,
                Field{"信用卡號", paycharge.crdno}.span(2), br,
                tender("期票", paycharge.checkpay),
                Button{"", editCheque}.name("chequebtn").icon("receipt").tip("應付票據輸入視窗")
                    .visibleIf(request->chequeParticulars), br,
                tender("折讓", paycharge.dispay), tender("退貨", paycharge.backpay).visibleIf(request->returns),
            }, *request),
            Group{forSale ? "本次收款沖帳" : "本次差價收款", Form{
                Field{"總計", tenderTotal}.amount().readOnly(),
                Field{"找零金額", changeShown}.amount().decimals(opening.site.settings()[setting::cashDecimals]).readOnly()
                    .visibleIf(forSale),
            }},
        },
        .accept = [request, forSale, forOther](Screen& screen) -> Verdict {
            // Has to come before the test of forSale, which can be true for another module's
            // document too; that document would otherwise be paid as a ticket sale.
            if (forOther)
                return payFor(screen, *request);
            if (!forSale) {
                const Outcome<QString> paid = payTicketSurcharge(screen.site(), screen[surchargedTicket], screen.record());
                if (paid.refused())
                    return paid.refusal();
                screen.msgbox("S存檔完成");
                screen.result().key = *paid;
                // Only the surcharge hands back the total taken beside the number.
                screen.result().more = screen[tenderTotal];
                return {};
            }
            const TillPayment payment{.member = request->member, .taxKind = request->taxKind, .tenders = screen.record()};
            const Outcome<QString> paid = payTicketSale(screen.site(), request->sale, payment);
            if (paid.refused())
                return paid.refusal();
            screen.msgbox("S存檔完成");
            screen.result().key = *paid;
            return {};
        },
        .opened = [request, forOther](Screen& screen) {
            // A refusal closes the window at once, before any amount is filled in.
            if (screen.refuses(checkTillNumbering(screen.site())))
                return screen.quit();
            if (forOther) {
                screen[dueAmount] = request->due;
                screen[unpaidAmount] = request->unpaid;
            } else if (const auto sale = screen.db().find(tsale.tradeno, request->sale)) {
                screen[dueAmount] = (*sale)[tsale.tamount];
                screen[unpaidAmount] = dueOnSale(*sale);
            }
            for (std::size_t at = 0; at < request->particulars.size() && at < std::size(particularBoxes); ++at)
                screen[*particularBoxes[at]] = request->particulars[at].text;
            // These columns have no tender box in the form, so the record is given them here,
            // before paydate is set just below and before the sums need totpay.
            screen.record().addColumns({paycharge.totpay, paycharge.checkno, paycharge.paybank, paycharge.cashdate, paycharge.paydate,
                                        paycharge.cashday, paycharge.pcashdate, paycharge.outplace});
            screen[paycharge.paydate] = screen.today();
            // The proposed amount is entered as cash and the total is set to match, so a surcharge
            // accepted without any change hands back the right total.
            if (!request->surchargedTicket.isEmpty()) {
                screen[surchargedTicket] = request->surchargedTicket;
                screen[paycharge.cashpay] = request->proposed;
                screen[tenderTotal] = request->proposed;
            }
            screen.focus(paycharge.cashpay);
        },
        // The ticket sale's, the surcharge's and the attendance's windows share one site program.
        .window = {.name = "getmoney", .helpTopic = ""},
    };
}
// clang-format on

} // namespace

void addTillScreens(Registry& registry)
{
    // The ids share one builder; what differs between the windows comes with the request.
    for (const char* id : {"getmoney2", "getmoney3", "getmoney4"})
        registry.add(id, till);
}

} // namespace kesta
