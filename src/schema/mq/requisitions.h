#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A requisition: the items that a member is to receive.
struct GpreqTable : Table {
    GpreqTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_INTEGER(imaxno);
    KESTA_MEMO(remark);
    KESTA_NUMBER(amount, 14, 4);
};
extern const GpreqTable gpreq;

/// One item requested. It is open while less has been picked than requested.
struct GpreqiTable : Table {
    GpreqiTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_INTEGER(pkno);
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(goodno, 20);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(pshipdate); // planned date of picking
    KESTA_NUMBER(tradeqty, 13, 3);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_DATE(bvdate);           // valid from
    KESTA_DATE(evdate);           // valid until
    KESTA_NUMBER(shipqty, 13, 3); // quantity picked so far
    KESTA_TEXT(gprem, 100);
};
extern const GpreqiTable gpreqi;

/// A picking slip: the items handed out.
struct GmopTable : Table {
    GmopTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(psname, 20);  // who collected them
    KESTA_TEXT(mptype, 100); // how
    KESTA_MEMO(remark);
    KESTA_TEXT(ctmno, 10);
    KESTA_INTEGER(imaxno);
    KESTA_NUMBER(amount, 14, 4);
};
extern const GmopTable gmop;

/// One item handed out.
struct GmopiTable : Table {
    GmopiTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(ptradeno, 10); // the requisition served; blank for none
    KESTA_INTEGER(ppkno);     // pkno of its line
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(rem, 100);
    KESTA_INTEGER(pkno);
    KESTA_TEXT(groupno, 10);
};
extern const GmopiTable gmopi;

extern const View gpreq_v, gpreq_sv, gpreqi_v, gmop_v, gmop_sv, gmopi_v;
extern const View gpreqi_cv; // always empty

} // namespace mq
} // namespace kesta
