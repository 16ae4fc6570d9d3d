#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// The values of paycharge.taxmark and tsale.taxmark.
namespace TaxKind {
enum Code : int { Apart = 1, Included, ZeroRated };
}

/// The values of paycharge.cashtype.
namespace ReceiptManner {
enum Code : int { Unknown, Cash, Remittance, Other };
}

/// A payment slip: money received from one member at one time.
struct PaychargeTable : Table {
    PaychargeTable();
    KESTA_TEXT(cashino, 10); // slip number
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(cashpay, 14, 2);
    KESTA_NUMBER(checkpay, 14, 2); // paid by cheque
    KESTA_NUMBER(dispay, 14, 2);   // discount granted
    KESTA_NUMBER(totpay, 14, 2);   // settled in all: cash, cheque, card, discount and offset
    KESTA_NUMBER(tamount, 14, 2);  // unused
    KESTA_MEMO(remark);
    KESTA_TEXT(checkno, 10);
    KESTA_DATE(cashdate);         // when the cheque can be cashed
    KESTA_TEXT(paybank, 40);      // the cheque's bank
    KESTA_DATE(paydate);          // when the cheque was received
    KESTA_NUMBER(cashday, 3);     // days until it is cashed
    KESTA_DATE(pcashdate);        // cashdate + cashday
    KESTA_FLAG(outplace);         // an out-of-town cheque
    KESTA_TEXT(cashno, 10);       // the cash voucher posted from this slip
    KESTA_TEXT(crdno, 20);        // credit card number
    KESTA_NUMBER(backpay, 14, 2); // offset by refunds or returned goods
    KESTA_NUMBER(amo1, 14, 2);    // net total of the lines
    KESTA_NUMBER(amo2, 14, 2);    // unused
    KESTA_NUMBER(amount, 14, 2);  // net amount
    KESTA_INTEGER(taxmark);       // TaxKind
    KESTA_NUMBER(tax, 14, 2);
    KESTA_NUMBER(totamo, 14, 2); // amount + tax
    KESTA_TEXT(recpno, 10);      // invoice number
    KESTA_TEXT(payment, 40);     // payment method, free text
    KESTA_TEXT(bkaccno, 25);     // bank account
    KESTA_TEXT(bkname, 30);
    KESTA_NUMBERS(14, 2, retpay, rtunpay, totunpay); // unused
    KESTA_INTEGER(rpmark);                           // 1: the invoice was printed
    KESTA_NUMBER(outmark, 1);                        // 1: the invoice was voided
    KESTA_NUMBER(tax1, 14, 2);                       // tax total of the lines
    KESTA_NUMBER(tamo1, 14, 2);                      // total of the lines' tpay
    KESTA_NUMBERS(14, 2, tax2, tamo2);               // unused
    KESTA_NUMBER(totdebt, 14, 2);                    // owed on the charge lines before this slip
    KESTA_TEXT(batchno, 15);
    KESTA_INTEGER(cashtype); // ReceiptManner
    KESTA_TEXT(cashrem, 60);
    KESTA_NUMBER(tunpay, 14, 2);  // left unpaid
    KESTA_TEXT(insource, 10);     // where the slip was made; blank for the payment screen
    KESTA_NUMBER(taxrate, 10, 4); // in percent; 0 is read as 5
    KESTA_TEXT(schno, 10);
    KESTA_NUMBER(crdpay, 14, 4); // paid by card
    KESTA_TEXT(ticketsale, 10);  // the ticket sale that the till or the console took this slip for; blank for others
    /// What the slip waived of what its lines credit, as its till's decimals cut the tenders: part of `dispay`, which
    /// holds it besides the discount that the clerk gave.
    KESTA_NUMBER(waived, 14, 2);
};
extern const PaychargeTable paycharge;

/// One amount applied by a payment slip.
struct PaychaiTable : Table {
    PaychaiTable();
    KESTA_TEXT(cashino, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(line_no, 4);
    KESTA_TEXT(tradeno, 10); // with itemno and exdate, the charge line settled; blank for none
    KESTA_TEXT(itemno, 10);
    KESTA_DATE(exdate);
    KESTA_NUMBER(tpay, 14, 2); // the amount applied, with its tax
    KESTA_NUMBER(clsmark, 1);  // 1: closes the charge line even if something is left
    KESTA_TEXT(clsnote, 60);
    KESTA_NUMBER(saleprice, 14, 2); // net part of tpay
    KESTA_NUMBER(taxprice, 14, 2);  // tax part of tpay
    KESTA_TEXT(batchno, 15);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3);
    KESTA_NUMBER(gprice, 14, 4); // unit price
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(insource, 10); // where the line was made
    KESTA_MEMO(tnumrem);      // ticket numbers paid for, each followed by a comma
    KESTA_TEXT(ticketno, 10);
    KESTA_NUMBER(tickqty, 10); // number of tickets
    /// The line's own identity, which no rewrite of its slip changes: its records in `paychaic` name it.
    KESTA_TEXT(lineid, 16);
};
extern const PaychaiTable paychai;

/// What one payment line put on one charge line, written as the payment is saved and taken away with what it put
/// there. Both lines are named by their own identities, which no rewrite changes, so that a take-back finds the
/// charge line whatever fee item, due date or line number it has since been given.
struct PaychaicTable : Table {
    PaychaicTable();
    KESTA_TEXT(cashino, 10);    // the payment slip
    KESTA_TEXT(payline, 16);    // paychai.lineid
    KESTA_TEXT(tradeno, 10);    // the charge slip
    KESTA_TEXT(chargeline, 16); // chargei.lineid
    KESTA_NUMBER(amount, 14, 2);
};
extern const PaychaicTable paychaic;

/// Goods sold on a payment slip and printed on its invoice.
struct PaychaigTable : Table {
    PaychaigTable();
    KESTA_TEXT(cashino, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 4);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(rem1, 60);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(batchno, 15);
};
extern const PaychaigTable paychaig;

/// A refund slip that a payment slip offsets.
struct PaychaibTable : Table {
    PaychaibTable();
    KESTA_TEXT(cashino, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(tradeno, 10); // the refund slip
    KESTA_INTEGER(cashmark); // 1: ticked; other rows are not stored
    KESTA_TEXT(ctmno, 10);
};
extern const PaychaibTable paychaib;

/// An invoice number in use. Its unique key keeps a number from being given twice.
struct IdRecpTable : Table {
    IdRecpTable();
    KESTA_TEXT(recpno, 10);
    KESTA_TEXT(tradeno, 10); // the payment slip
    KESTA_DATE(datadate);
    KESTA_TEXT(dbuser, 20); // who gave the number
};
extern const IdRecpTable id_recp;

/// A voucher of the cash book.
struct CashTable : Table {
    CashTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(tpricea, 14, 2);              // income total
    KESTA_NUMBER(tpriceb, 14, 2);              // expense total
    KESTA_TEXTS(10, cashino, cashino2, accno); // unused
};
extern const CashTable cash;

/// One income or expense of a voucher.
struct CashiTable : Table {
    CashiTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_TEXT(rem, 50);
    KESTA_NUMBER(tpricea, 14, 2); // income
    KESTA_NUMBER(tpriceb, 14, 2); // expense
    KESTA_TEXT(checkno, 10);
    KESTA_DATE(cashdate); // when the cheque can be cashed
    KESTA_TEXT(paybank, 20);
    KESTA_NUMBER(amount, 16, 4); // face value of the cheque; holds any paycharge.checkpay
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXTS(10, cashino, cashino2); // unused
};
extern const CashiTable cashi;

extern const View paycharge_v, paycharge_sv, paychai_v, paychaig_v, paychaib_v, cash_v, cash_sv, cashi_v;
extern const View paychai_cv; // one member's payment lines
extern const View paychai_tv; // always empty

} // namespace mq
} // namespace kesta
