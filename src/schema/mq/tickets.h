#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// The values of ticket.ttype.
namespace TicketFace {
enum Code : int { Full = 1, Half, Senior, Other };
}

/// A type of ticket, with four price tiers by quantity.
struct TicketTable : Table {
    TicketTable();
    KESTA_TEXT(ticketno, 10);
    KESTA_TEXT(tickname, 50);
    KESTA_INTEGER(ttype); // TicketFace
    KESTA_TEXT(trem, 50);
    KESTA_DATE(datadate);
    KESTA_TEXT(tkindno, 10);        // category, free text
    KESTA_NUMBER(tprice, 14, 4);    // face value
    KESTA_NUMBER(listprice, 14, 4); // standard price
    KESTA_NUMBER(vipprice, 14, 4);  // member price
    KESTA_MEMO(remark);
    KESTA_TEXT(unit, 6);
    KESTA_TEXT(itemno, 10);                                       // fee item of its payment lines
    KESTA_NUMBERS(10, 0, loqty1, loqty2, loqty3, loqty4);         // lowest quantity of each tier
    KESTA_NUMBERS(14, 4, loprice1, loprice2, loprice3, loprice4); // its standard price
    KESTA_NUMBERS(14, 4, mprice1, mprice2, mprice3, mprice4);     // its member price
    KESTA_NUMBERS(4, 0, atvday1, atvday2, atvday3, atvday4);      // its days of validity
    KESTA_NUMBER(atvday, 4);                                      // days of validity below the first tier

    KESTA_BY_NUMBER(loqty, 4);
    KESTA_BY_NUMBER(loprice, 4);
    KESTA_BY_NUMBER(mprice, 4);
    const NumberColumn& tierDays(int n) const { return numbered(atvday1, n, 4); }
};
extern const TicketTable ticket;

/// An issue of tickets of one type.
struct TickpubTable : Table {
    TickpubTable();
    KESTA_TEXT(pubno, 10);
    KESTA_TEXT(ticketno, 10);
    KESTA_TEXT(lnumber, 15); // batch number
    KESTA_TEXT(caseno, 10);
    KESTA_DATE(datadate);
    KESTA_DATE(usedate);    // last valid day proposed for its tickets
    KESTA_TEXT(device, 10); // equipment they are limited to
    KESTA_INTEGER(imaxno);
    KESTA_NUMBER(tqty, 14, 4);   // number of tickets
    KESTA_NUMBER(totamo, 14, 4); // their face value
    KESTA_TEXT(salesno, 10);
};
extern const TickpubTable tickpub;

/// A single ticket. Its state is read from three stamps, each a date and a document number.
struct TpubitemTable : Table {
    TpubitemTable();
    KESTA_TEXT(pubno, 10);
    KESTA_TEXT(ticketno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(tnum, 20); // ticket number
    KESTA_DATE(usedate);  // last valid day; empty for no limit
    KESTA_NUMBER(tradeqty, 14, 4);
    KESTA_TEXT(packnum, 15); // package number
    KESTA_DATE(catchdate);   // taken out by staff
    KESTA_TEXT(ctradeno, 10);
    KESTA_DATE(salesdate); // sold
    KESTA_TEXT(stradeno, 10);
    KESTA_DATE(backdate); // collected, that is, used
    KESTA_TEXT(btradeno, 10);
    KESTA_INTEGER(pkno);
    KESTA_TEXT(ctmno, 10); // the buyer
    KESTA_NUMBER(saleprice, 14, 4);
};
extern const TpubitemTable tpubitem;

/// A take-out of tickets by a member of staff.
struct TickrecTable : Table {
    TickrecTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(rem, 250);
    KESTA_NUMBER(tickcount, 10);
    KESTA_INTEGER(imaxno);
};
extern const TickrecTable tickrec;

/// One ticket taken out.
struct TritemTable : Table {
    TritemTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(tnum, 20);
    KESTA_TEXT(note, 150);
    KESTA_TEXT(tradeno, 10);
    KESTA_INTEGER(pkno);
    KESTA_DATE(datadate);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(ticketno, 10);
};
extern const TritemTable tritem;

/// A sale of tickets.
struct TsaleTable : Table {
    TsaleTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_INTEGER(imaxno);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(caseno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(totqty, 13, 4);  // number of tickets
    KESTA_NUMBER(amount, 14, 4);  // net amount
    KESTA_NUMBER(tamount, 14, 4); // to be paid
    KESTA_NUMBER(tax, 14, 4);
    KESTA_INTEGER(taxmark);       // TaxKind
    KESTA_NUMBER(tax2, 14, 4);    // unused
    KESTA_NUMBER(taxrate, 10, 4); // in percent
    KESTA_TEXT(salesno, 10);
    KESTA_NUMBER(moneypay, 14, 4); // received so far
    KESTA_NUMBER(discount, 14, 4); // of the last payment, like the next four
    KESTA_TEXT(crdno, 20);         // credit card number
    KESTA_NUMBER(ckpay, 14, 4);    // paid by cheque
    KESTA_NUMBER(outbpay, 14, 4);  // settled by returned goods
    KESTA_NUMBER(cashpay, 14, 4);
    KESTA_TEXT(remark, 100);
};
extern const TsaleTable tsale;

/// One numbered ticket sold, or a quantity of tickets without numbers.
struct TsitemTable : Table {
    TsitemTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_INTEGER(pkno);
    KESTA_TEXT(tnum, 20);
    KESTA_NUMBER(tradeqty, 13, 4);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(caseno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ticketno, 10);
    KESTA_NUMBER(taxrate, 10, 4);
    KESTA_TEXT(gtaxmark, 10);    // unused
    KESTA_NUMBER(taxamt, 14, 4); // the price waived on a ticket given free
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(atvdate); // last valid day given at the sale
};
extern const TsitemTable tsitem;

/// A collection of used tickets.
struct TickbackTable : Table {
    TickbackTable();
    KESTA_TEXT(tbackno, 10);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(caseno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(tqty, 14, 4); // number of tickets
    KESTA_INTEGER(imaxno);
    KESTA_NUMBER(totamo, 14, 4); // their value
    KESTA_TEXT(intradeno, 10);   // the attendance (inclass) that it was made from, cut to fit
    KESTA_TEXT(schno, 10);
};
extern const TickbackTable tickback;

/// One ticket collected.
struct TbitemTable : Table {
    TbitemTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(tnum, 20);
    KESTA_TEXT(ticketno, 10);
    KESTA_NUMBER(tradeqty, 14, 4);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(goodno, 10); // the equipment used, cut to fit
    KESTA_INTEGER(pkno);
    KESTA_TEXT(tbackno, 10);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(caseno, 10);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(tsalesno, 10); // the teacher or staff member who served
};
extern const TbitemTable tbitem;

/// Never holds a row; it gives the layout of a row of three ticket buttons.
struct TknameTable : Table {
    TknameTable();
    KESTA_TEXT(tickno1, 10);
    KESTA_TEXT(tkname1, 50);
    KESTA_TEXT(tickno2, 10);
    KESTA_TEXT(tkname2, 50);
    KESTA_TEXT(tickno3, 10);
    KESTA_TEXT(tkname3, 50);
};
extern const TknameTable tkname;

/// Free column of tsitem_tv: 1 when the ticket is given free.
extern const NumberColumn sendmk;

extern const View ticket_sv, tickpub_v, tickpub_sv, tpubitem_v, tickrec_v, tickrec_sv, tritem_v, tsale_v, tsale_sv,
    tsitem_v, tickback_v, tickback_sv, tbitem_v, tkname_tv;
extern const View tpubitem_sv;  // not taken out
extern const View tpubitem_sv2; // not collected
extern const View tpubitem_sv3; // not sold
extern const View tsitem_tv;    // always empty, with sendmk
extern const View tbitem_tv;    // always empty

} // namespace mq
} // namespace kesta
