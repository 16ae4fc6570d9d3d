#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A fee that a member is charged on each day whose month switch and day switch are both 1.
struct PaysetTable : Table {
    PaysetTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_INTEGER(mset1, mset2, mset3, mset4, mset5, mset6, mset7, mset8, mset9, mset10, mset11, mset12);
    KESTA_INTEGER(dset1, dset2, dset3, dset4, dset5, dset6, dset7, dset8, dset9, dset10, dset11, dset12, dset13, dset14,
                  dset15, dset16, dset17, dset18, dset19, dset20, dset21, dset22, dset23, dset24, dset25, dset26,
                  dset27, dset28, dset29, dset30, dset31);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 4);
    KESTA_INTEGER(mcycle); // the months that one charge covers
    KESTA_TEXT(ctmno, 10);

    KESTA_BY_NUMBER(mset, 12);
    KESTA_BY_NUMBER(dset, 31);
};
extern const PaysetTable payset;

/// A kind of work done for members.
struct WorkiTable : Table {
    WorkiTable();
    KESTA_TEXT(workno, 10);
    KESTA_TEXT(workname, 40);
    KESTA_INTEGER(pkno);
};
extern const WorkiTable worki;

/// Work that is due for a member on each day whose month switch and day switch are both 1.
struct WorksetTable : Table {
    WorksetTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(workno, 10);
    KESTA_TEXT(ctmno, 10);
    KESTA_INTEGER(mset1, mset2, mset3, mset4, mset5, mset6, mset7, mset8, mset9, mset10, mset11, mset12);
    KESTA_INTEGER(dset1, dset2, dset3, dset4, dset5, dset6, dset7, dset8, dset9, dset10, dset11, dset12, dset13, dset14,
                  dset15, dset16, dset17, dset18, dset19, dset20, dset21, dset22, dset23, dset24, dset25, dset26,
                  dset27, dset28, dset29, dset30, dset31);

    KESTA_BY_NUMBER(mset, 12);
    KESTA_BY_NUMBER(dset, 31);
};
extern const WorksetTable workset;

/// A work order.
struct WorkTable : Table {
    WorkTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(workno, 10);
    KESTA_DATE(tradedate); // planned date
    KESTA_MEMO(remark);
    KESTA_TEXT(batchno, 15);
};
extern const WorkTable work;

extern const View payset_sv, worki_v, worki_sv, workset_sv, work_sv;
extern const View workset_v; // the one setting of that number
extern const View work_v;    // the one order of that number

} // namespace mq
} // namespace kesta
