#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// Something that is measured on members.
struct MebvalueTable : Table {
    MebvalueTable();
    KESTA_TEXT(mitemno, 10);
    KESTA_TEXT(mname, 20);
    KESTA_TEXT(munit, 4);
    KESTA_TEXT(mfun, 60); // formula over other items, each written as n and its code
};
extern const MebvalueTable mebvalue;

/// One measuring of a member.
struct MrvalueTable : Table {
    MrvalueTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(mrem, 60); // summary
    KESTA_MEMO(mstatus);  // the member's condition
};
extern const MrvalueTable mrvalue;

/// One value measured.
struct MritemTable : Table {
    MritemTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(mitemno, 10);
    KESTA_NUMBER(tvalue, 10, 2); // this time
    KESTA_TEXT(note1, 50);
    KESTA_TEXT(newfld, 10);        // unused
    KESTA_NUMBER(dtvalue, 10, 2);  // on the member's latest record
    KESTA_NUMBER(dstvalue, 10, 2); // tvalue - dtvalue
    KESTA_NUMBER(ytvalue, 10, 2);  // on the latest record of the year before
    KESTA_NUMBER(ystvalue, 10, 2); // tvalue - ytvalue
};
extern const MritemTable mritem;

/// A question of the questionnaire template.
struct QsampTable : Table {
    QsampTable();
    KESTA_NUMBER(qno, 5, 1);
    KESTA_TEXT(qname, 60);
    KESTA_TEXTS(30, ans1, ans2, ans3, ans4); // the options
    KESTA_INTEGER(disp);                     // 1: shown

    const TextColumn& option(int n) const { return numbered(ans1, n, 4); }
};
extern const QsampTable qsamp;

/// A member's questionnaire sheet. No screen writes it.
struct MchkoutTable : Table {
    MchkoutTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ntime, 10);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(itime, 10);
};
extern const MchkoutTable mchkout;

/// One answer on such a sheet.
struct McitemTable : Table {
    McitemTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(qno, 5, 1);
    KESTA_TEXT(qname, 100);
    KESTA_TEXTS(30, ans1, ans2, ans3, ans4); // the options
    KESTA_INTEGER(ans);                      // the one chosen
    KESTA_TEXT(ansrem, 30);
};
extern const McitemTable mcitem;

extern const View mebvalue_v, mebvalue_sv, mrvalue_v, mrvalue_sv, mritem_v, qsamp_v, mchkout_v, mcitem_v;

} // namespace mq
} // namespace kesta
