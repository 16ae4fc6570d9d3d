#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace tax {

/// The filing kind of a company that files for two months at a time.
inline constexpr const char* filingByPeriod = "1";

/// A kind of tax filing.
struct BusitypeTable : Table {
    BusitypeTable();
    KESTA_TEXT(busitypeno, 1);
    KESTA_TEXT(busitypena, 20);
};
extern const BusitypeTable busitype;

/// A tax district.
struct TaxareaTable : Table {
    TaxareaTable();
    KESTA_TEXT(areano, 10);
    KESTA_TEXT(areaname, 20);
};
extern const TaxareaTable taxarea;

/// A consolidated-payment code.
struct TpayTable : Table {
    TpayTable();
    KESTA_TEXT(tpayno, 1);
    KESTA_TEXT(tpayname, 30);
};
extern const TpayTable tpay;

/// The invoice numbers that a company bought for one period: a triplicate range (3) and a duplicate one (2).
struct RecpseqTable : Table {
    RecpseqTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(titleno, 10);  // the company
    KESTA_TEXT(brecpmoth, 6); // first month: the ROC year, then two digits of month
    KESTA_TEXT(erecpmoth, 6); // last month
    KESTA_TEXT(rphead3, 2);   // track letters
    KESTA_TEXT(rphead2, 2);
    KESTA_TEXT(init3, 8); // first number
    KESTA_TEXT(init2, 8);
    KESTA_TEXT(final3, 8); // last number
    KESTA_TEXT(final2, 8);
    KESTA_TEXT(nowcount3, 8); // the number last given
    KESTA_TEXT(nowcount2, 8);
    KESTA_TEXT(monthno, 10); // filing month
    KESTA_DATE(rpdate3);     // date of the slip that received it
    KESTA_DATE(rpdate2);
    KESTA_INTEGER(rfixmark); // 1: the triplicate range serves both kinds
};
extern const RecpseqTable recpseq;

/// An invoice period.
struct RpheadTable : Table {
    RpheadTable();
    KESTA_TEXT(monthno, 10); // as recpseq.erecpmoth
    KESTA_DATE(rpbdate);     // first invoice date
    KESTA_DATE(rpedate);     // last invoice date
};
extern const RpheadTable rphead;

/// One pair of track letters of a period.
struct RphitemTable : Table {
    RphitemTable();
    KESTA_TEXT(monthno, 10);
    KESTA_DATE(rpbdate);
    KESTA_DATE(rpedate);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(taxtype, 1);  // "3" triplicate, "2" duplicate
    KESTA_TEXT(recphead, 2); // the letters
    KESTA_TEXT(rem, 20);
};
extern const RphitemTable rphitem;

/// One row: the last serial number given to a row of recpseq.
struct TseqnoTable : Table {
    TseqnoTable();
    KESTA_TEXT(recpseqno, 10);
};
extern const TseqnoTable tseqno;

extern const View recpseq_sv, rphead_v, rphead_sv, rphitem_v, rphitem_cv;

} // namespace tax
} // namespace kesta
