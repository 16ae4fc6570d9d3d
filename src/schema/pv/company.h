#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace pv {

/// A company in whose name invoices are issued.
struct CompanyTable : Table {
    CompanyTable();
    KESTA_TEXT(titleno, 10); // company code
    KESTA_DATE(datadate);
    KESTA_TEXT(titlename, 60);
    KESTA_TEXT(titlepath, 20); // unused
    KESTA_NUMBER(prntype, 2);  // unused
    KESTA_TEXT(addresss, 60);  // address
    KESTA_TEXT(tel1, 20);
    KESTA_TEXT(fax1, 20);
    KESTA_TEXT(indo, 8);       // unused
    KESTA_TEXT(president, 20); // person in charge
    KESTA_TEXT(taxno, 10);     // tax registration number
    KESTA_TEXT(idno, 14);      // uniform business number
    KESTA_TEXT(areano, 10);    // tax district (taxarea)
    KESTA_DATE(clsdate);       // closing date of input tax
    KESTA_DATE(clsdate1);      // closing date of output tax
    KESTA_TEXT(busitypeno, 1); // filing kind (busitype); "1" files by period
    KESTA_TEXT(tpayno, 1);     // consolidated-payment code (tpay)
    KESTA_NUMBER(chkrpno, 2);  // check-code method of its invoices, 1 to 5; 0 for none chosen
    KESTA_NUMBER(recpform, 2); // invoice layout, 1 to 10; 0 for none chosen
    KESTA_TEXT(ap401no, 8);    // file number of the tax return
};
extern const CompanyTable company;

/// A department.
struct DeptTable : Table {
    DeptTable();
    KESTA_TEXT(deptno, 2);
    KESTA_TEXT(deptname, 14);
};
extern const DeptTable dept;

/// A project that ticket documents are booked to. Its stored name is "case".
struct CaseTable : Table {
    CaseTable();
    KESTA_TEXT(caseno, 10);
    KESTA_TEXT(casename, 100);
    KESTA_TEXT(remark, 30);   // the beginning of memo
    KESTA_NUMBER(delmark, 1); // unused
    KESTA_TEXT(psalesno, 10); // unused
    KESTA_NUMBER(budget, 15, 4);
    KESTA_NUMBER(closemark, 1); // 1: closed
    KESTA_DATE(closedate);
    KESTA_TEXT(checkman, 20); // person in charge
    KESTA_MEMO(memo);         // description
    KESTA_DATE(deldate);      // unused
    KESTA_DATE(datadate);

    // Unused.
    KESTA_DATE(begindate, enddate);
    KESTA_NUMBERS(10, 3, pvtime, facttime);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(tel, 20);
    KESTA_NUMBERS(10, 3, factntime, factatime);
    KESTA_NUMBER(buduse, 15, 4);

    KESTA_TEXT(ctmno, 10);     // only ever changed by the member-code change
    KESTA_TEXT(president, 20); // unused
};
extern const CaseTable case_;

extern const View company_sv, dept_v, dept_sv, case_v, case_sv;

} // namespace pv
} // namespace kesta
