/*
 * Provides the two dialogs that the refund slip screen opens to find out what to refund, and the
 * chooser that one of them uses. The first works out a share of a member's payments at a given
 * rate. The second goes from an invoice number to a paid charge slip. Both answer through the
 * screen's result, and the refund slip screen does the filling in.
 */
#include "fees/charges/rules/refund_sources.h"
#include "fees/charges/screens/charges_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const NumberColumn refundRate{"rate", 6, 2};
const NumberColumn totalPaid{"totalpaid", 14, 2};

// Runs only from the button. After a change to the date or item range the total stays as it was
// until the button is pressed again, and workOutRefund uses the figure then in the field.
void addUpPayments(Screen& screen)
{
    screen[totalPaid] = paidByMember(screen.db(), screen.arguments().member, screen.range(paychai.datadate),
                                     screen.range(costi.itemno), screen.site().decimals().amount);
}

Verdict workOutRefund(Screen& screen)
{
    const RateRefund refund{screen[chargebi.itemno], screen[refundRate], screen[totalPaid]};
    // The input is checked before the amount is worked out, and a refusal goes back to the user
    // with no result set.
    if (const Verdict verdict = refund.check(); verdict.refused())
        return verdict;
    const Decimal amount = refund.amount(screen.site().decimals().amount);
    // An amount of zero or less quits the dialog instead of handing back a result, so the refund
    // slip gets no line for it.
    if (amount > 0)
        screen.result() = {.key = refund.item, .more = amount};
    else
        screen.quit();
    return {};
}

// clang-format off
/// A share of what `arguments.member` has paid. Hands back the fee item as the key and the `Decimal` amount in `more`.
Dialog refundGenerator(const Opening& opening)
{
    return {
        .caption = "退費資料產生視窗",
        .form = Form{
            Code{"退款科目", chargebi.itemno, reference::feeItem()}.withName(), br,
            Field{"退費率%", refundRate}.decimals(2).initial(opening.site.settings()[setting::defaultRefundRate]), br,
            RangeField{"繳款日期 從", paychai.datadate}.fromLowest().toHighest(), br,
            RangeField{"科目代號 從", reference::feeItem()}, br,
            Horizontal{Field{"總計繳額", totalPaid}.amount(), Button{"計算", addUpPayments}.icon("functions"), Stretch{}},
        },
        .accept = workOutRefund,
    };
}
// clang-format on

Verdict chooseSlipOnInvoice(Screen& screen)
{
    // Blanks around the invoice number are cut off before the search, and the member of the
    // opening screen is passed along to narrow it.
    const auto slips = chargeSlipsOnInvoice(screen.db(), screen[paycharge.recpno].trimmed(), screen.arguments().member);
    if (slips.refused())
        return slips.refusal();
    // With no slips found, the chooser is not opened and the key is left alone. Leaving the
    // chooser without a choice gives an empty key, which bringInChargeSlip takes as nothing to
    // bring in.
    if (!slips->empty())
        screen.result().key = screen.choose("lookpayrecp", {.rows = *slips}).value_or("");
    return {};
}

/// Hands back a charge slip that was paid under an invoice, by `arguments.member` if one is given.
Dialog slipByInvoice()
{
    return {
        .caption = "發票資料帶入視窗",
        .form = Form{Field{"發票號碼", paycharge.recpno}.capitals()},
        .accept = chooseSlipOnInvoice,
    };
}

// clang-format off
Lookups paidSlipLookups()
{
    // The key is the charge slip number, not the payment number in paychai.cashino, because
    // chooseSlipOnInvoice has to hand back a charge slip. The member name is looked up in ctm by
    // the code in the payment row.
    return {
        .key = paychai.tradeno,
        .columns = {
            Field{"收費單號", paychai.tradeno},
            Field{"繳費日期", paychai.datadate},
            Field{"繳款單號", paychai.cashino},
            Field{"會員代號", paychai.ctmno},
            Field{"會員名稱", ctm.ctmname}.width(20),
        },
        .rows = from(paychai).lookUp({ctm.ctmname}, ctm.ctmno == paychai.ctmno),
        .chooser = {"繳費資料查詢視窗"},
    };
}
// clang-format on

} // namespace

// The refund slip screen opens both dialogs by these names, and chooseSlipOnInvoice opens the
// chooser by its name, so a renaming has to be made on both sides.
void addRefundDialogs(Registry& registry)
{
    registry.add("getchargebadd", refundGenerator);
    registry.add("getchgrecp", slipByInvoice);
    addLookups(registry, {.chooser = "lookpayrecp"}, paidSlipLookups);
}

} // namespace kesta
