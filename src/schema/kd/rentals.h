#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace kd {

/// A rental slip.
struct BorrowTable : Table {
    BorrowTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(tradedate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(pretdate); // expected return date
    KESTA_MEMO(rem);
    KESTA_TEXT(stno, 10);   // the warehouse that the goods leave
    KESTA_TEXT(cashno, 10); // unused
    KESTA_INTEGER(imaxno);
};
extern const BorrowTable borrow;

/// One item lent. It is open while less has come back than was lent.
struct BritemTable : Table {
    BritemTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(tradedate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(salesno, 10); // unused
    KESTA_DATE(pretdate);    // expected return date
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3); // quantity lent
    KESTA_TEXT(desc2, 20);         // note
    KESTA_TEXT(closemark, 1);      // blank before any return, then "N" while open and "Y" when closed
    KESTA_NUMBER(retqty, 13, 3);   // quantity returned so far
    KESTA_DATE(retdate);           // date of the latest return
    KESTA_TEXT(gmark, 1);          // unused
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_INTEGER(pkno);
};
extern const BritemTable britem;

/// A return slip, which settles lines of one rental slip.
struct RetborTable : Table {
    RetborTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(pretdate); // return date
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(otradeno, 10); // the rental slip
    KESTA_TEXT(stno, 10);     // the warehouse that the goods come back to
    KESTA_MEMO(rem);
};
extern const RetborTable retbor;

/// Where a stored return line's quantity went, in `retitem.reached`.
namespace ReturnReach {
enum Code : int {
    Unknown = 0, ///< stored before this was kept: decided from what stands (`reachOf`)
    Line,        ///< on the rental line of the return's rental slip and `bpkno`
    NoLine,      ///< on none: the goods came back into stock alone
    LineGone,    ///< on a rental line deleted since, which gave back what was still out when it went
};
}

/// One item given back.
struct RetitemTable : Table {
    RetitemTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(pretdate); // return date
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3);    // quantity lent
    KESTA_NUMBER(retqty, 13, 3);      // quantity returned before
    KESTA_NUMBER(returqty, 13, 3);    // quantity returned by this line
    KESTA_TEXT(desc2, 20);            // note
    KESTA_TEXTS(1, closemark, gmark); // unused
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(otradeno, 10); // the rental slip
    KESTA_INTEGER(bpkno);     // pkno of the rental line
    KESTA_INTEGER(reached);   // ReturnReach
};
extern const RetitemTable retitem;

extern const View borrow_v, borrow_sv, britem_v, retbor_v, retbor_sv, retitem_v;

} // namespace kd
} // namespace kesta
