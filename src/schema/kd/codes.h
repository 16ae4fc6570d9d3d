#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace kd {

/// A currency with its exchange rate.
struct CurrencyTable : Table {
    CurrencyTable();
    KESTA_TEXT(curtype, 3); // currency code
    KESTA_NUMBER(exrate, 10, 4);
    KESTA_DATE(datadate); // when the rate was last updated
    KESTA_TEXT(curname, 10);
};
extern const CurrencyTable currency;

/// A category of goods.
struct KindTable : Table {
    KindTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(kindno, 10); // the name, which is its own code
};
extern const KindTable kind;

/// A member of staff.
struct SalesTable : Table {
    SalesTable();
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(salesname, 10);
    KESTA_TEXT(tel, 20);
    KESTA_TEXT(mobile, 20);
    KESTA_TEXT(saddr, 60);   // address
    KESTA_DATE(startdate);   // joined on
    KESTA_TEXT(emptype, 30); // kind of employment
    KESTA_MEMO(rem);         // job description
    KESTA_DATE(leftdate);    // left on
    KESTA_TEXT(photopath, 40);
    KESTA_INTEGER(noshow);   // unused
    KESTA_TEXT(skindno, 10); // unused
};
extern const SalesTable sales;

/// A node of the address tree: a county or city, a district, or a road.
struct AddrTable : Table {
    AddrTable();
    KESTA_TEXT(serno, 6);    // node number
    KESTA_TEXT(fatherno, 6); // the parent's number; blank for a county or city
    KESTA_TEXT(name, 16);
    KESTA_TEXT(areano, 5);  // postal code
    KESTA_TEXT(type, 4);    // "1" for a road, else "0"
    KESTA_TEXT(scoop, 100); // the house numbers that the postal code covers
};
extern const AddrTable addr;

/// A voided invoice number.
struct BadrecpTable : Table {
    BadrecpTable();
    KESTA_TEXT(recpno, 10);
    KESTA_DATE(datadate);
    KESTA_MEMO(rem);
};
extern const BadrecpTable badrecp;

/// A shift of the front desk.
struct PosschTable : Table {
    PosschTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(schno, 10);
    KESTA_TEXT(schname, 20);
    KESTA_TEXT(scbdate, 5); // start, HH:MM
    KESTA_TEXT(scedate, 5); // end
    KESTA_TEXT(rem, 20);
};
extern const PosschTable possch;

/// One row: the last serial number given to each kind of document.
struct SeqnoTable : Table {
    SeqnoTable();
    KESTA_TEXT(borroseqno, 10); // rentals
    KESTA_TEXT(retseqno, 10);   // returns
    KESTA_TEXT(casseqno, 10);   // cash vouchers
};
extern const SeqnoTable seqno;

/// One row: the last serial member code.
struct BaseqnoTable : Table {
    BaseqnoTable();
    KESTA_TEXT(ctmseqno, 10);
};
extern const BaseqnoTable baseqno;

extern const View cur_v, kind_v, sales_v, sales_sv, addr_sv, badrecp_sv, possch_v, possch_sv;
extern const View sales_tv; // names and codes, by name

} // namespace kd
} // namespace kesta
