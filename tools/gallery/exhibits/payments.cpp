/*
 * Opens some payment screens on a slip with a cheque amount, and takes two others through the
 * steps of a collection by pressing their own buttons.
 */
#include "gallery/exhibits.h"

namespace kesta {

void addPaymentExhibits(Exhibits& exhibits)
{
    const Site& site = exhibits.site;
    const auto byCheque = [&site] { return site.db().first(from(paycharge).where(paycharge.checkpay > 0).reversed()); };
    const auto slipWithCheque = [byCheque] {
        // With no such slip the key is read from a blank row.
        return Arguments{.key = byCheque().value_or(Row(paycharge))[paycharge.cashino]};
    };
    for (const char* id : {"paycharge", "paycharge2"})
        exhibits.screens[id].arguments = slipWithCheque;
    for (const char* id : {"cashckin", "cashmore"})
        exhibits.screens[id].arguments = [byCheque] { return Arguments{.row = byCheque()}; };

    exhibits.screens["paycharge3"].prepare = [](Screen& screen) {
        // A charge due today is not overdue yet; one due yesterday is.
        const Condition overdue = chargei.clsmark != 1 && chargei.exdate < screen.today();
        screen[paycharge.ctmno] = screen.db().lookUp(chargei.ctmno, overdue);
        screen.press("pullbtn");
        // Assignment runs from right to left: if rtunpay is 1500 after pullbtn, totpay and then
        // cashpay become 1500. The amounts must stand before spreadbtn is pressed.
        screen[paycharge.cashpay] = screen[paycharge.totpay] = screen[paycharge.rtunpay];
        screen.press("spreadbtn");
    };
    exhibits.screens["payall"].prepare = [](Screen& screen) {
        screen.set(*screen.rangeEnds(chargei.exdate).first, screen.today().addMonths(-1));
        screen.press("帶入資料");
        screen.press("收現全選");
    };
}

const ExhibitRegistration registration(addPaymentExhibits);

} // namespace kesta
