#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace co {

/// The registration of a member in a class.
struct ClassregTable : Table {
    ClassregTable();
    KESTA_TEXT(regidno, 10);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(deptno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(classno, 10);      // classroom
    KESTA_NUMBER(samount, 14, 4); // tuition
    KESTA_NUMBER(oamount, 14, 4); // sundry fees
    KESTA_NUMBER(tamount, 14, 4); // both together
    KESTA_TEXT(tradeno, 15);      // the charge slip of the tuition
    KESTA_INTEGER(smaxno);        // the last pkno of its tuition lines
    KESTA_INTEGER(omaxno);        // the last pkno of its sundry fees
    KESTA_INTEGER(omaxno2);       // unused
    KESTA_NUMBER(tothour, 10, 4);
    KESTA_NUMBER(times, 10, 4); // lessons in all
    KESTA_DATE(startdate);
    KESTA_DATE(enddate);
    KESTA_DATE(notidate);     // date of the fee notice
    KESTA_DATE(paydate);      // deadline for payment
    KESTA_NUMBER(rqty, 10);   // lessons attended in all
    KESTA_NUMBER(atimes, 10); // paid lessons
    KESTA_NUMBER(stimes, 10); // gift lessons
    KESTA_NUMBER(arqty, 10);  // paid lessons attended
    KESTA_NUMBER(srqty, 10);  // gift lessons attended
};
extern const ClassregTable classreg;

/// A tuition line of a registration.
struct CritemsTable : Table {
    CritemsTable();
    KESTA_TEXT(regidno, 15);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 4);
    KESTA_DATE(exdate); // due date
    KESTA_TEXT(rem, 60);
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4);
    KESTA_NUMBER(payamo, 14, 4); // amount paid so far
    KESTA_INTEGER(pkno);         // its charge line has the same

    const TextColumn& remark(int n) const { return numbered(rem1, n, 4); }
};
extern const CritemsTable critems;

/// A sundry fee of a registration.
struct CritemoTable : Table {
    CritemoTable();
    KESTA_TEXT(regidno, 15);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_DATE(exdate);            // due date
    KESTA_NUMBER(tnum, 10);        // number of instalments
    KESTA_NUMBER(othprice, 14, 4); // amount of each
    KESTA_NUMBER(amount, 14, 4);
    KESTA_INTEGER(pkno);
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4);
    KESTA_INTEGER(omaxno2); // the last pkno of its instalments

    const TextColumn& remark(int n) const { return numbered(rem1, n, 4); }
};
extern const CritemoTable critemo;

/// One instalment of a sundry fee.
struct Critemo2Table : Table {
    Critemo2Table();
    KESTA_TEXT(regidno, 15);
    KESTA_INTEGER(opkno); // pkno of the sundry fee
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(tradeqty, 10, 4);
    KESTA_NUMBER(amount, 14, 4);
    KESTA_DATE(exdate); // due date
    KESTA_TEXT(rem, 60);
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4);
    KESTA_INTEGER(delmark);   // 1: to be deleted, with its charge line, at the next save
    KESTA_TEXT(itradeno, 15); // the charge slip that it went to; blank until then
    KESTA_INTEGER(cpkno);     // pkno of that charge line
    KESTA_INTEGER(pkno);

    const TextColumn& remark(int n) const { return numbered(rem1, n, 4); }
};
extern const Critemo2Table critemo2;

/// The lessons of a class, by number and date, which the sign-in sheets head their columns with. No screen writes them.
struct SclassoiTable : Table {
    SclassoiTable();
    KESTA_TEXT(sclassno, 15);
    KESTA_NUMBER(line_no, lineNumberWidth, 1); // the lesson's number
    KESTA_DATE(sdate);
};
extern const SclassoiTable sclassoi;

/// Free column of classreg2_tv: 1 on the registration chosen.
extern const NumberColumn chkmk;

extern const View classreg_v, classreg_sv, classreg_tv, critems_v, critemo_v, critemo2_tv;
extern const View classreg_lv;  // the registrations of the class shown
extern const View classreg2_tv; // one member's registrations with lessons left in a class that is not over
extern const View critemo2_v;   // the instalments of all of a registration's fees

} // namespace co
} // namespace kesta
