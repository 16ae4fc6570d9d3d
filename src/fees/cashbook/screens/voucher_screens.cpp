/*
 * Defines the screen for entering vouchers and the lookup windows for finding them. While a
 * voucher is edited, leaving the date field can show a new number and a change in the lines
 * refreshes the totals through addUp. On saving, storeVoucher writes the document and then totals
 * it again from the stored lines. The screen refers to its lookups and its print dialog by name,
 * so those names must match the ones registered.
 */
#include "fees/cashbook/rules/vouchers.h"
#include "fees/cashbook/screens/cashbook_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

Field money(const Opening& opening, QString caption, const Column& column)
{
    // Amounts on the screen take their decimals from the same setting that cashDecimalsVariable
    // passes to the layouts.
    return Field{std::move(caption), column}.amount().decimals(opening.site.settings()[setting::cashDecimals]);
}

bool numbersByDate(Screen& screen)
{
    // The date matters to the number only if numbers run by day or by month, and only for a new
    // voucher, as a stored one already has its number.
    const NumberMode mode = numberMode(screen.site(), numbering::cashVoucher());
    return screen.isNew() && (mode == NumberMode::Daily || mode == NumberMode::Monthly);
}

Verdict checkDate(Screen& screen)
{
    // An empty date is refused only while the number depends on it and ask returns true. The
    // refusal has no text of its own because ask has already shown the message.
    if (numbersByDate(screen) && screen[cash.datadate].isEmpty() && screen.ask("X傳票日期未輸入"))
        return Refusal{};
    return {};
}

void showNumberOfDate(Screen& screen)
{
    // Runs when the date field is left, so another date on a new voucher brings up the number that
    // belongs to that date.
    if (numbersByDate(screen))
        screen[cash.tradeno] = peekNumber(screen.site(), numbering::cashVoucher(), screen[cash.datadate]);
}

void addUp(Screen& screen)
{
    // Keeps the totals on the screen in step with the lines during entry; storeVoucher works them
    // out afresh on saving.
    totalVoucher(screen.record(), screen.lines(cashi));
}

/// The totals are those of the lines as stored, which may include another workstation's changes.
Verdict storeVoucher(Screen&, Transaction& tx, Document& voucher)
{
    // Writing comes first because the header and lines are read back from the same transaction. If
    // another workstation has added a line of 50 to the 200 shown here, the stored total becomes
    // 250.
    write(tx, voucher);
    Row header = tx.reread(voucher.header).value();
    totalVoucher(header, tx.rows(cashi_v.queryFor(header)));
    tx.save(header);
    return {};
}

// clang-format off
RecordScreen vouchers(const Opening& opening)
{
    // Lines without an item code are dropped. The header's date is stamped on the lines that stay,
    // and the period reports rely on it, since they select lines by cashi.datadate. The total
    // fields are read-only because addUp fills them.
    return {
        .caption = "收支帳款管理系統",
        .master = cash_v,
        .details = {{.view = cashi_v, .dropIf = isEmpty(cashi.itemno), .stamped = {cashi.datadate}}},
        .number = numbering::cashVoucher(),
        .numberDate = cash.datadate,
        .search = {"cashsfmt"},
        .browse = {"lookcashbrs"},
        .print = printWith("pcashfmt"),
        .form = Vertical{
            Form{
                Key{"收支單號", cash.tradeno, "seekcash"},
                Field{"傳票日期", cash.datadate}.initialFrom(workingDate).todayIfEmpty().check(checkDate).left(showNumberOfDate),
            },
            Lines{cashi_v, {
                LineNumber{cashi.line_no},
                Code{"科目代號", cashi.itemno, reference::feeItem()},
                Shown{"科目名稱", reference::feeItem(), cashi.itemno},
                Field{"摘要說明", cashi.rem}.phrase().width(28),
                money(opening, "收入", cashi.tpricea).blankZero(),
                money(opening, "支出", cashi.tpriceb).blankZero(),
                Field{"支票號碼", cashi.checkno},
                Field{"兌現日期", cashi.cashdate},
                Field{"付款銀行", cashi.paybank}.width(12),
                money(opening, "票面金額", cashi.amount).blankZero(),
                Code{"客戶會員代號", cashi.ctmno, reference::member()},
                Shown{"客戶會員名稱", reference::member(), cashi.ctmno},
                Code{"品項代號", cashi.goodno, reference::goods()}.width(12),
                Shown{"品項名稱", reference::goods(), cashi.goodno},
            }}.height(11).changed(addUp),
            Horizontal{Label{"總    計", Label::Tone::Heading},
                       money(opening, "收入", cash.tpricea).readOnly(), money(opening, "支出", cash.tpriceb).readOnly()},
        },
        .save = storeVoucher,
    };
}

Lookups voucherLookups(const Opening& opening)
{
    const Field number{"收支單號", cash.tradeno};
    const Field date{"傳票日期", cash.datadate};
    // The left join keeps a voucher that has no lines. One with three lines fills three rows of
    // the chooser, in line order, while the picker has its own query in pickerRows and shows just
    // number and date.
    return {
        .key = cash.tradeno,
        .rows = from(cash).leftJoin(cashi, cashi.tradeno == cash.tradeno)
                    .with({cashi.itemno, cashi.rem, cashi.amount, cashi.cashdate, cashi.paybank, cashi.checkno})
                    .orderBy({cash.tradeno, cashi.line_no}),
        .picker = {"收支帳款單號瀏覽視窗", {number, date}},
        .chooser = {"收支帳款資料瀏覽", {
            number, date, Field{"科目代號", cashi.itemno}, Shown{"科目名稱", reference::feeItem(), cashi.itemno},
            Field{"摘要說明", cashi.rem}, money(opening, "票面金額", cashi.amount).blankZero(),
            Field{"兌現日期", cashi.cashdate}, Field{"付款銀行", cashi.paybank}, Field{"支票號碼", cashi.checkno},
        }},
        .search = {
            .caption = "收支帳款查詢處理",
            .criteria = {
                Code{"收支單號數支", cash.tradeno, {cash.tradeno, "seekcash"}},
                RangeField{"查詢傳票日期範圍 從:", cash.datadate}.between("至:").from(opening.site.today()).toToday(),
            },
        },
        .pickerRows = [](const Arguments& start) { return cash_sv.query(start.key); },
    };
}

Lookups lineLookups()
{
    // There is one row per line, but the key is the voucher number, so a chosen line leads to its
    // whole voucher.
    return {
        .key = cashi.tradeno,
        .columns = {
            Field{"收支單號", cashi.tradeno}, Field{"傳票日期", cashi.datadate},
            Field{"科目代號", cashi.itemno}, Field{"科目名稱", costi.itemname},
            Field{"客戶會員代號", cashi.ctmno}, Field{"客戶會員名稱", ctm.ctmname},
            Field{"品項代號", cashi.goodno}, Field{"品項名稱", goods.goodname},
        },
        .rows = from(cashi).lookUp({costi.itemname}, costi.itemno == cashi.itemno)
                    .lookUp({ctm.ctmname}, ctm.ctmno == cashi.ctmno)
                    .lookUp({goods.goodname}, goods.goodno == cashi.goodno),
        .browse = {"收支帳款資料瀏覽"},
    };
}
// clang-format on

} // namespace

void addVoucherScreens(Registry& registry)
{
    // seekcash, cashsfmt and lookcashbrs are the names the voucher screen uses, and seekcash also
    // serves the voucher box of the report dialogs. Renaming one here means changing it there too.
    registry.add("cash", vouchers);
    addLookups(registry, {.picker = "seekcash", .chooser = "lookcash", .search = "cashsfmt"}, voucherLookups);
    addLookups(registry, {.browse = "lookcashbrs"}, lineLookups);
}

} // namespace kesta
