// The dialogs and look-ups around a payment slip.

#include "fees/payments/rules/tenders.h"
#include "fees/payments/screens/payment_fields.h"
#include "fees/payments/screens/payments_screens.h"

namespace kesta {

namespace {

// The ranges for date and item are joined with `&&`, so a charge line must lie within both.
// pullByRanges takes the value out with `std::any_cast<Condition>`, which throws on any other
// type, so the type stored here and the type cast there must change together.
Verdict handBackRanges(Screen& screen)
{
    screen.result().more = screen.within(chargei.exdate) && screen.within(chargei.itemno);
    return {};
}

// A date already on the slip is kept, and a slip that is only being viewed is left unchanged.
void presetDateReceived(Screen& screen)
{
    if (screen.isEditing() && screen[paycharge.paydate].isEmpty())
        screen[paycharge.paydate] = screen.today();
}

// The look-ups below show the member's name from `ctm`, which a slip holds only as `ctmno`; this
// join supplies it.
Query slipsWithNames()
{
    return from(paycharge).lookUp({ctm.ctmname}, ctm.ctmno == paycharge.ctmno);
}

// clang-format off
/// Hands back the Condition on `chargei` in `Result::more`.
Dialog pullRanges(const Opening& opening)
{
    // Both ends of the date range start from this one reading of the site's clock: opened on 5
    // March, the dialog offers 5 March to 5 March until the clerk widens it.
    const Date today = opening.site.clock().today();
    return {
        .caption = "收費資料帶入視窗",
        .form = Form{
            RangeField{"預計收款日 從", chargei.exdate}.between("～").from(today).to(today), br,
            RangeField{"科目代號 從", chargei.itemno, reference::feeItem()}.between("～"),
        },
        .accept = handBackRanges,
    };
}

/// Edits the cheque columns of `paycharge` in any row that holds them, or in none.
Dialog cheque()
{
    return {
        .caption = "應收票據輸入視窗",
        .form = Form{
            Field{"票據號碼", paycharge.checkno}, Field{"兌現日期", paycharge.cashdate}.todayIfEmpty(), br,
            Field{"票面金額", paycharge.checkpay}.amount(), br,
            Field{"付款銀行", paycharge.paybank}, br,
            Field{"收票日期", paycharge.paydate}, Tick{"外        地", paycharge.outplace}, br,
            Field{"預計兌現天數", paycharge.cashday}.changed(estimateClearingDate),
            Field{"預估兌現日期", paycharge.pcashdate}.readOnly(),
        },
        .foot = Dialog::Foot::Ok,
        .opened = presetDateReceived,
    };
}

// The full payment screen opens this through `editRecordIn`, so the fields work on the row of the
// slip on screen.
Dialog mannerOfReceipt()
{
    return {
        .caption = "現金輸入視窗",
        .form = Form{
            Options{"收款方式", paycharge.cashtype, {"現金", "匯款", "其它"}}, br,
            Field{"其他說明", paycharge.cashrem}.width(40),
        },
        .foot = Dialog::Foot::Ok,
    };
}

Lookups paymentLookups()
{
    // These fields are built once and shared, so that the picker, the browse window and its sorts
    // use the same captions and columns. The member's name has two versions because the browse
    // window gives it another caption.
    const Field number{"繳款單號", paycharge.cashino};
    const Field date{"繳款日期", paycharge.datadate};
    const Field member{"會員代號", paycharge.ctmno};
    const Field memberName = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field name = Field{"名稱", ctm.ctmname}.width(16);
    const Field chequeNumber{"票據號碼", paycharge.checkno};
    return {
        .key = paycharge.cashino,
        .rows = slipsWithNames(),
        .picker = {"繳款資料瀏覽視窗", {
            number, date, member, memberName, figure("沖帳總計", paycharge.totpay),
            Field{"沖帳批號", paycharge.batchno}.width(13), Field{"發票號碼", paycharge.recpno},
        }},
        .chooser = {"繳費資料瀏覽視窗", {
            Field{"繳費單號", paycharge.cashino}, Field{"建檔日期", paycharge.datadate}, member, memberName,
        }},
        .browse = {
            .caption = "費用繳費資料瀏覽",
            .columns = {
                number, date, member, name, figure("收現", paycharge.cashpay), figure("期票", paycharge.checkpay),
                figure("折讓", paycharge.dispay), chequeNumber, figure("總計", paycharge.totpay),
            },
            .sorts = {number, member, name, chequeNumber},
        },
        .search = {
            .caption = "繳費資料查詢視窗",
            .criteria = {
                Code{"繳費單號", paycharge.cashino, reference::paymentSlip()},
                Code{"會員代號", paycharge.ctmno, reference::member()},
                RangeField{"查詢建檔日期範圍 從:", paycharge.datadate}.between("至:").toToday(),
            },
            .alone = Lookups::Search::Alone::Each,
        },
    };
}

// Slips without a batch number are left out. The rest are grouped by number and date together, so
// a batch with two slips of 1 May and one of 2 May gives two rows, 1 May first; the batches
// themselves run from the highest number down.
Lookups batchLookups()
{
    return {
        .key = paycharge.batchno,
        .columns = {Field{"沖帳批號", paycharge.batchno}, Field{"建檔日期", paycharge.datadate}},
        .rows = from(paycharge).where(!isEmpty(paycharge.batchno))
                    .groupBy({paycharge.batchno, paycharge.datadate})
                    .orderBy({descending(paycharge.batchno), paycharge.datadate}),
        .chooser = {"沖帳批號瀏覽視窗"},
    };
}
// clang-format on

} // namespace

void addPaymentDialogs(Registry& registry)
{
    registry.add("getcharge", pullRanges);
    registry.add("cashckin", cheque);
    // The same cheque dialog answers to a second name.
    registry.add("cashckinc", cheque);
    registry.add("cashmore", mannerOfReceipt);
    // paymentScreen asks for "paychasfmt" and "lookpaychabrs" and paymentNumber for "seekpaycha",
    // all by string, so a name changed here must be changed there too.
    addLookups(registry, {"seekpaycha", "lookpaycha", "lookpaychabrs", "paychasfmt"}, paymentLookups);
    // Only the chooser gets a name, because batchLookups describes no picker, browse window or
    // search.
    addLookups(registry, {.chooser = "lookpaycha2"}, batchLookups);
}

} // namespace kesta
