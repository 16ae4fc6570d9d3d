#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A fee item.
struct CostiTable : Table {
    CostiTable();
    KESTA_TEXT(itemno, 10);
    KESTA_TEXT(itemname, 80);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(rname, 30);    // its name on invoices
    KESTA_TEXT(pvitemno, 10); // account in the accounting program
    KESTA_TEXT(pvitname, 40);
    KESTA_NUMBER(debtday, 2);                // cut-off day, copied from a payment way
    KESTA_TEXTS(10, pvino1, pvino2, pvino3); // sub-accounts
    KESTA_TEXTS(40, pvidesc1, pvidesc2, pvidesc3);
    KESTA_NUMBER(eamt, 10); // default amount

    KESTA_BY_NUMBER(pvino, 3);
    KESTA_BY_NUMBER(pvidesc, 3);
};
extern const CostiTable costi;

/// A payment way: a plan of equal instalments.
struct PaywayTable : Table {
    PaywayTable();
    KESTA_TEXT(pwayno, 10);
    KESTA_TEXT(pwname, 80);
    KESTA_INTEGER(devqty);  // number of instalments
    KESTA_NUMBER(eamt, 10); // amount of each
    KESTA_TEXT(remark, 60);
    KESTA_TEXT(itemno, 10);
    KESTA_TEXT(rname, 30);    // name on invoices
    KESTA_TEXT(pvitemno, 10); // account in the accounting program
    KESTA_TEXT(pvitname, 40);
    KESTA_NUMBER(debtday, 2);                // what falls due after this day is billed next month; 0 for none
    KESTA_TEXTS(10, pvino1, pvino2, pvino3); // sub-accounts
    KESTA_TEXTS(40, pvidesc1, pvidesc2, pvidesc3);

    KESTA_BY_NUMBER(pvino, 3);
    KESTA_BY_NUMBER(pvidesc, 3);
};
extern const PaywayTable payway;

/// The values of charge.dsource.
namespace ChargeSource {
enum Code : int { Other, Tuition, SundryFees };
}

/// A charge slip: what one member owes.
struct ChargeTable : Table {
    ChargeTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(score, 60);        // summary
    KESTA_NUMBER(tamount, 14, 2); // total of the lines
    KESTA_TEXT(pwayno, 10);       // the payment way whose instalments it holds
    KESTA_NUMBER(pamount, 14, 2); // amount paid, as last recomputed
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(regidno, 15);
    KESTA_INTEGER(regmark); // 1: made from a registration
    KESTA_INTEGER(dsource); // ChargeSource
    KESTA_INTEGER(imaxno);
    KESTA_TEXT(batchno, 15);
};
extern const ChargeTable charge;

/// One fee item due on one day. Payments and refunds name it by tradeno, itemno and exdate, and reach the first such
/// line.
struct ChargeiTable : Table {
    ChargeiTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(line_no, 4);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 2);
    KESTA_DATE(exdate); // due date
    KESTA_TEXT(rem, 60);
    KESTA_DATE(actdate);         // date of the last payment
    KESTA_NUMBER(clsmark, 1);    // 1: closed, whether or not it is fully paid
    KESTA_TEXT(clsnote, 60);     // closing note of the last payment
    KESTA_NUMBER(payamo, 14, 2); // amount paid so far
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4, rem5);
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(recpno, 10);
    KESTA_TEXT(tno, 3);       // instalment number, "001"
    KESTA_TEXT(monthsec, 10); // billing month: four digits of year, two of month
    KESTA_INTEGER(pkno);      // given only on the slips of registrations
    KESTA_INTEGER(rpkno);     // the registration's line that it was made from
    KESTA_TEXT(regidno, 15);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(sclassno, 15);
    /// The line's own identity, which no rewrite of its slip changes: the records of the payments in `paychaic` name
    /// it. Given as a payment first reaches the line; a copy of a line has none.
    KESTA_TEXT(lineid, 16);
    /// No longer written: the ledger's records tell what each payment paid on the line. Data of the version that wrote
    /// it, which kept no records, are replayed by it: what the line was paid as it last took another fee item or due
    /// date, which payments of its keys before may have put there.
    KESTA_NUMBER(carried, 14, 2);

    const TextColumn& remark(int n) const { return numbered(rem1, n, 5); }
};
extern const ChargeiTable chargei;

/// The values of chargeb.paymark.
namespace RefundState {
enum Code : int { Unpaid = 1, PaidOut };
}

/// A refund slip.
struct ChargebTable : Table {
    ChargebTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_INTEGER(paymark);   // RefundState
    KESTA_TEXT(otradeno, 10); // the charge slip refunded
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(score, 60);        // summary
    KESTA_NUMBER(tamount, 14, 2); // total of the lines
};
extern const ChargebTable chargeb;

/// One fee item refunded.
struct ChargebiTable : Table {
    ChargebiTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 2);
    KESTA_TEXT(rem1, 60); // summary
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(otradeno, 10); // with itemno and exdate, the charge line; may be blank
    KESTA_DATE(exdate);
};
extern const ChargebiTable chargebi;

/// Free column of chargei2_tv: 1 when the line is ticked.
extern const NumberColumn chmk;
/// Free column of chargei2_tv: the amount applied to the line now.
extern const NumberColumn amount2;

extern const View costi_v, costi_sv, payway_v, payway_sv, charge_v, charge_uv, charge_sv, chargei_v, chargei_uv,
    chargeb_v, chargebi_v;
extern const View chargei_sv;  // lines not closed; the caller adds `.where(chargei.ctmno == member)`
extern const View chargei_lv;  // lines of the member shown that are not fully paid, closed or not
extern const View chargei_cv;  // one member's lines that are neither closed nor fully paid
extern const View chargei_tv;  // always empty
extern const View chargei2_tv; // one member's lines that are not closed, with chmk and amount2
extern const View chargeb_sv;  // in stored order
extern const View chargebi_lv; // one member's refund lines

} // namespace mq
} // namespace kesta
