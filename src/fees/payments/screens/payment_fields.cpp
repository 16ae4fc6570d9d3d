/*
 * Builds the parts that the payment screens share: a record screen with its search, browse and
 * delete set up, header fields, grid columns, and buttons that bring in or spread lines. The
 * computed grid columns read charge lines through one ChargeLedger kept on the screen;
 * ofChargeLine makes it when first needed, and showChargeLinesStored puts a new one in its place
 * after a save. The buttons take hooks, so each screen decides what follows. pullByRanges clears
 * the lines without asking, so a caller has to consult mayReplaceLines first.
 */
#include "fees/payments/screens/payment_fields.h"

#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/tenders.h"

namespace kesta {

namespace {

const TextColumn barcode{"barcode", 25};

/// What the columns of the lines' charge lines read, kept as looked-up names are.
const char ledgerOfTheLines = 0;

// The look-up is given the slip's member, so one must be entered first. Closing it without a
// choice, or with an empty key, leaves the line as it was.
void pickChargeLine(Screen& screen, Row& line)
{
    if (screen[paycharge.ctmno].isEmpty()) {
        screen.msgbox("S 請輸入會員代號");
        return;
    }
    const auto picked = screen.open("seekchargei", {.key = line[paychai.tradeno], .member = screen[paycharge.ctmno]});
    if (picked && !picked->key.isEmpty())
        nameChargeLine(screen.lines(paychai), line, picked->row);
}

/// A stored line keeps the charge slip that it named though the slip has been deleted since: the payment can still be
/// edited, and the line changes no charge line.
bool namedAsStored(Row& line)
{
    // Both tests are needed: a new line has no stored slip to fall back on, and a stored line
    // loses the exemption once its number is changed. Changed from A1 to B2 it is checked as
    // usual; typed back to A1 it is exempt again.
    return !line.isNew() && line[paychai.tradeno] == line.original(paychai.tradeno);
}

} // namespace

RecordScreen paymentScreen(const Condition& dropLineIf)
{
    return {
        .caption = "費用繳費管理系統",
        .master = paycharge_v,
        .details = paymentDetails(dropLineIf),
        .number = numbering::payment(),
        .search = {"paychasfmt", Finder::FirstUnlessQuit},
        .browse = {"lookpaychabrs", Finder::First},
        // A stored slip's lines are paid from the balances that the clerk sees as the edit begins.
        .editing = [](Screen& screen) { readMissingBalances(screen.db(), screen.lines(paychai)); },
        .remove = [](Screen&, Transaction& tx, Document& stored) { return deletePayment(tx, stored.header); },
    };
}

Hook onSlip(void (*rule)(const Site&, Document&))
{
    return [rule](Screen& screen) { rule(screen.site(), screen.document()); };
}

Field paymentNumber()
{
    return Key{"繳款單號", paycharge.cashino, "seekpaycha"};
}

Field payerName()
{
    return Shown{"會員名稱", reference::member(), paycharge.ctmno}.width(16);
}

Field tender(QString caption, const NumberColumn& column)
{
    return Field{std::move(caption), column}.amount().width(11).left(addUpTenders);
}

Field figure(QString caption, const NumberColumn& column)
{
    return Field{std::move(caption), column}.amount().width(11).readOnly();
}

Field voucherNumber(const Site& site)
{
    // Decided once, when the field is built: the setting must be on and member numbers must be in
    // Serial mode.
    const bool shown =
        site.settings()[setting::paymentShowsVoucher] && numberMode(site, numbering::member()) == NumberMode::Serial;
    return Field{"收支單號", paycharge.cashno}.readOnly().visibleIf(shown);
}

Button chequeButton()
{
    // The dialog can change `checkpay`, which is one of the tenders, so the total is added up
    // again, but only when the dialog reports that the edit was accepted.
    const auto edit = [](Screen& screen) {
        if (screen.editRecordIn("cashckin"))
            addUpTenders(screen.record());
    };
    return Button{"", edit}.name("chequebtn").icon("receipt").tip("應付票據輸入視窗");
}

Compute ofChargeLine(std::function<Value(const Row&)> read)
{
    return [read](Screen& screen, Row& line) {
        // Each refresh shows every line's figures again, and a save refreshes several times: the slips' lines are
        // read once for them all, as looked-up names are.
        const auto ledger = screen.keptRead<ChargeLedger>(&ledgerOfTheLines, [&] { return ChargeLedger(screen.db()); });
        const Row* charged = ledger->chargeLineOf(line);
        // `read` is called only with a charge line that exists, so the functions passed in need no
        // null check.
        return charged ? read(*charged) : Value();
    };
}

void showChargeLinesStored(Screen& screen, std::map<QString, Rows> slips)
{
    // The ledger takes the stored slips before it is kept, so the next refresh already finds them
    // in it.
    auto ledger = std::make_shared<ChargeLedger>(screen.db());
    ledger->takeSlips(std::move(slips));
    screen.keepRead(&ledgerOfTheLines, std::move(ledger));
}

PaymentColumns::PaymentColumns(int decimals)
    : number(LineNumber{paychai.line_no}),
      chargeSlip(Code{"收費單號", paychai.tradeno, {chargei.tradeno}}.picked(pickChargeLine).anyCode(namedAsStored)),
      item(Code{"科目代號", paychai.itemno, reference::feeItem()}),
      itemName(Shown{"科目名稱", reference::feeItem(), paychai.itemno}.width(14)),
      dueDate("預計收款日", paychai.exdate),
      charged(Shown{"應收金額", ofChargeLine([](const Row& line) { return line[chargei.amount]; })}),
      open(Shown{"目前未收", ofChargeLine(balanceOfChargeLine)}), applied("本次沖帳", paychai.tpay),
      closes(Tick{"結案", paychai.clsmark}), note(Field{"結案說明", paychai.clsnote}.phrase().width(14))
{
    // The loop goes through pointers so that the members themselves are formatted; looping over
    // copies would leave them unchanged.
    for (Field* amount : {&charged, &open, &applied})
        amount->amount().decimals(decimals).width(10);
}

Fields PaymentColumns::inOrder() const
{
    // A field added to the struct appears in grids built from this list only if it is added here
    // too. The full payment screen places its own columns between these and does not use the list.
    return {number, chargeSlip, item, itemName, dueDate, charged, open, applied, closes, note};
}

// Only returns the refusal; the caller has to show it, as `pull` does through `screen.refuses`.
Verdict checkMemberGiven(Screen& screen)
{
    if (screen[paycharge.ctmno].isEmpty())
        return Refusal{"S 未輸入會員代號"};
    return {};
}

bool mayReplaceLines(Screen& screen)
{
    const Rows& lines = screen.lines(paychai);
    // Judged by the first line alone: with no lines, or a first line without an item, the answer
    // is yes and no question appears.
    return lines.empty() || lines[0][paychai.itemno].isEmpty() || screen.ask("Y此繳費單已有資料,是否刪除重新抓入");
}

void pullByRanges(Screen& screen)
{
    screen.lines(paychai).clear();
    screen.rewind(screen.lines(paychai));
    if (const auto ranges = screen.open("getcharge"))
        bringOpenLines(screen.db(), screen.document(), std::any_cast<Condition>(ranges->more));
}

Button pullButton(QString caption, Hook pull)
{
    return Button{std::move(caption), std::move(pull)}
        .name("pullbtn")
        .icon("playlist_add_check")
        .tip("按左鍵,可自動抓取未沖帳資料")
        .whileEditing();
}

Button spreadButton(QString caption, Hook spread)
{
    // The check runs on the click, so outside New the clerk gets a message instead of a disabled
    // button.
    const auto whenNew = [spread](Screen& screen, Row& header) {
        if (!screen.isNew()) {
            screen.msgbox("S 新增狀態才可使用本功能");
            return;
        }
        screen.rewind(screen.lines(paychai));
        spread(screen, header);
    };
    return Button{std::move(caption), whenNew}.name("spreadbtn").icon("call_split").tip("按左鍵,自動沖帳");
}

Element barcodeReader(QString caption, Hook read)
{
    // The three lambdas below outlive this function and must see the same flag, hence the shared
    // pointer.
    const auto shown = std::make_shared<bool>(false);
    const auto reveal = [shown](Screen& screen) {
        *shown = true;
        screen.focus(barcode);
    };
    const auto bringIn = [shown, read](Screen& screen, Row& header) -> Verdict {
        // The box is emptied as it is read, so a scan is handled once. A blank scan just hides the
        // box, while a refused one returns before the flag is cleared, so the box stays open for
        // another try.
        if (const QString scanned = std::exchange(screen[barcode], {}).trimmed(); !scanned.isEmpty()) {
            if (const Verdict verdict = bringScannedSlip(screen.site(), screen.document(), scanned); verdict.refused())
                return verdict;
            if (read)
                read(screen, header);
            screen.focus(paycharge.cashpay);
        }
        *shown = false;
        return {};
    };
    // The result is written back to the flag: when editing ends it turns false, so the box stays
    // hidden in the next edit until the button is pressed again.
    const auto isShown = [shown](Screen& screen) { return *shown = *shown && screen.isEditing(); };
    return Horizontal{
        Button{std::move(caption), reveal}
            .name("barcodebtn")
            .icon("view_week")
            .tip("刷條碼或按快速鍵Alt+B")
            .whileEditing(),
        Field{"條碼編號", barcode}.width(14).check(bringIn).visibleIf(isShown),
    };
}

} // namespace kesta
