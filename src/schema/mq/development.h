#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A line with which every new results or target sheet begins.
struct AposampTable : Table {
    AposampTable();
    KESTA_TEXT(fname, 40); // major category
    KESTA_TEXT(mname, 40); // middle category
    KESTA_TEXT(iname, 40); // detail category
    KESTA_TEXT(funno, 3);  // the page that it goes to, "A01" to "A05"
    KESTA_NUMBER(line_no, 5);
};
extern const AposampTable aposamp;

/// A salesperson's results in finding members on one day, on five pages of lines.
struct ApoTable : Table {
    ApoTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(srem, 40); // summary
    KESTA_MEMO(remark);
    KESTA_INTEGER(imaxno1, imaxno2, imaxno3, imaxno4, imaxno5); // the last pkno of each page

    KESTA_BY_NUMBER(imaxno, 5);
};
extern const ApoTable apo;

/// A salesperson's targets for one month, on the same five pages.
struct ApogoTable : Table {
    ApogoTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(srem, 40); // summary
    KESTA_MEMO(remark);
    KESTA_INTEGER(imaxno1, imaxno2, imaxno3, imaxno4, imaxno5); // the last pkno of each page
    KESTA_TEXT(monthno, 6);                                     // four digits of year, two of month
    KESTA_NUMBER(hwkday, 4, 1);                                 // working days
    KESTA_INTEGER(imaxno6);                                     // the last pkno of the days off
    KESTA_NUMBER(monthday, 2);                                  // calendar days
    KESTA_INTEGER(backqty);                                     // most withdrawals allowed

    KESTA_BY_NUMBER(imaxno, 5);
};
extern const ApogoTable apogo;

/// A day off in the month of a target sheet.
struct ApogholiTable : Table {
    ApogholiTable();
    KESTA_TEXT(monthno, 6);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_DATE(holdate);
    KESTA_TEXT(holdnote, 40);
    KESTA_TEXT(holdrem, 40);
    KESTA_TEXT(tradeno, 10);
    KESTA_INTEGER(pkno);
    KESTA_DATE(datadate);
    KESTA_TEXT(salesno, 10);
    KESTA_NUMBER(dqty, 10, 2); // the part of the day that is still worked
};
extern const ApogholiTable apogholi;

/// Results, page 1: enquiries and their success.
struct ApoitemTable : Table {
    ApoitemTable(const char* name, const char* indexName);
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXTS(40, fname, mname, iname); // the categories, as in aposamp
    KESTA_NUMBER(rqty, 10);               // enquiries
    KESTA_NUMBER(sqty, 10);               // successes
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_INTEGER(pkno);
};
extern const ApoitemTable apoitem;

/// Results, page 2: further enquiries.
struct Apoitem2Table : Table {
    Apoitem2Table(const char* name, const char* indexName);
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXTS(40, fname, mname, iname);
    KESTA_NUMBER(rqty, 10); // enquiries
    KESTA_INTEGER(pkno);
};
extern const Apoitem2Table apoitem2;

/// Results, page 3: calls.
struct Apoitem3Table : Table {
    Apoitem3Table(const char* name, const char* indexName);
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_DATE(datadate);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXTS(40, fname, mname, iname);
    KESTA_NUMBER(pqty, 10);  // calls made
    KESTA_NUMBER(gnqty, 10); // names obtained
    KESTA_INTEGER(pkno);
};
extern const Apoitem3Table apoitem3;

/// Results, page 4: visitors.
struct Apoitem4Table : Table {
    Apoitem4Table(const char* name, const char* indexName);
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXTS(40, fname, mname, iname);
    KESTA_NUMBER(mqty, 10);  // visitors
    KESTA_NUMBER(miqty, 10); // those who joined on the spot
    KESTA_INTEGER(pkno);
};
extern const Apoitem4Table apoitem4;

/// Results, page 5: services.
struct Apoitem5Table : Table {
    Apoitem5Table(const char* name, const char* indexName);
    KESTA_TEXT(tradeno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXTS(40, fname, mname, iname);
    KESTA_NUMBER(qty, 10);
    KESTA_INTEGER(pkno);
};
extern const Apoitem5Table apoitem5;

/// Targets for page 1: its columns, and the month.
struct ApoitemgTable : ApoitemTable {
    using ApoitemTable::ApoitemTable;
    KESTA_TEXT(monthno, 6);
};
extern const ApoitemgTable apoitemg;

/// Targets for page 2.
struct Apoitemg2Table : Apoitem2Table {
    using Apoitem2Table::Apoitem2Table;
    KESTA_TEXT(monthno, 6);
};
extern const Apoitemg2Table apoitemg2;

/// Targets for page 3.
struct Apoitemg3Table : Apoitem3Table {
    using Apoitem3Table::Apoitem3Table;
    KESTA_TEXT(monthno, 6);
};
extern const Apoitemg3Table apoitemg3;

/// Targets for page 4.
struct Apoitemg4Table : Apoitem4Table {
    using Apoitem4Table::Apoitem4Table;
    KESTA_TEXT(monthno, 6);
};
extern const Apoitemg4Table apoitemg4;

/// Targets for page 5.
struct Apoitemg5Table : Apoitem5Table {
    using Apoitem5Table::Apoitem5Table;
    KESTA_TEXT(monthno, 6);
};
extern const Apoitemg5Table apoitemg5;

extern const View apo_v, apo_sv, apoitem_v, apoitem2_v, apoitem3_v, apoitem4_v, apoitem5_v, apogo_v, apogo_sv,
    apoitemg_v, apoitemg2_v, apoitemg3_v, apoitemg4_v, apoitemg5_v, apogholi_v;

} // namespace mq
} // namespace kesta
