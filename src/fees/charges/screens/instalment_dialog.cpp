/*
 * Asks for a payment way, a count, a start date and an amount, and turns them into charge lines.
 * Leaving the payment code proposes count and amount, and the card date tick proposes the start.
 * Accepting runs layOut, which hands the lines to the screen that opened the dialog; that screen
 * puts them into its slip.
 */
#include "fees/charges/rules/instalments.h"
#include "fees/charges/screens/charges_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const DateColumn startDate{"startdate"};
const NumberColumn eachAmount{"eachamount", 14, 2};
const FlagColumn byCardDate{"bycarddate"};

// An unknown code falls back to an empty payway row, so the count and amount of the way chosen
// before do not linger.
void proposeFromPaymentWay(Screen& screen)
{
    const Row way = screen.db().find(payway.pwayno, screen[payway.pwayno]).value_or(Row(payway));
    screen[payway.devqty] = way[payway.devqty];
    screen[eachAmount] = way[payway.eamt];
}

// Runs on both ticking and clearing, and overwrites a typed start date each time: ticked takes the
// member's card date, cleared goes back to today.
void proposeStart(Screen& screen)
{
    const Condition member = ctm.ctmno == screen.arguments().member;
    screen[startDate] = screen[byCardDate] ? screen.db().lookUp(ctm.bcrddate, member) : screen.today();
}

Verdict layOut(Screen& screen)
{
    const InstalmentPlan plan{
        .paymentWay = screen[payway.pwayno],
        .count = screen[payway.devqty].toInt(),
        .start = screen[startDate],
        .amount = screen[eachAmount],
        .withBillingMonths = screen[byCardDate],
    };
    // A refused plan returns before the result is touched, so no half-filled result is left
    // behind.
    const auto lines = layOutInstalments(screen.site(), plan);
    if (lines.refused())
        return lines.refusal();
    screen.result().key = plan.paymentWay;
    // generateInstalments casts this value back to Rows, so the stored type must stay the same.
    screen.result().more = *lines;
    return {};
}

// clang-format off
/// For `arguments.member`. Hands back the payment way as the key, and the new lines as `Rows` in `more`.
Dialog instalmentDialog(const Opening& opening)
{
    const Reference paymentWay{payway.pwayno, "seekpayway", payway.pwname};
    return {
        .caption = "整批收費資料產生視窗",
        .form = Form{
            Code{"付款代號", payway.pwayno, paymentWay}.withName().left(proposeFromPaymentWay), br,
            Field{"期　　數", payway.devqty}.width(5), br,
            Horizontal{
                Field{"開始日期", startDate}.initial(opening.site.today()),
                Tick{"依開卡日", byCardDate}
                    .visibleIf(opening.site.settings()[setting::cardAuthorisationMonths])
                    .changed(proposeStart),
                Stretch{},
            }, br,
            Field{"每期金額", eachAmount}.amount(),
        },
        .accept = layOut,
    };
}
// clang-format on

} // namespace

void addInstalmentDialog(Registry& registry)
{
    registry.add("getchargeadd", instalmentDialog);
}

} // namespace kesta
