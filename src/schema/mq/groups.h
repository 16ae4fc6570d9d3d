#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A group of members; a class in the school modes.
struct CtmgroupTable : Table {
    CtmgroupTable();
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(groupname, 60);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_MEMO(rem);
    KESTA_TEXT(gkind, 10); // kind of group
    KESTA_TEXT(term, 20);
    KESTA_DATE(bdate);          // valid from
    KESTA_DATE(edate);          // valid until
    KESTA_NUMBER(price, 14, 4); // fee for one entry
};
extern const CtmgroupTable ctmgroup;

/// A member of a group.
struct CtmgpitemTable : Table {
    CtmgpitemTable();
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(salesno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXTS(60, note1, note2, note3, note4, note5);
    KESTA_TEXT(intime, 10); // time of the check-in
    KESTA_TEXT(ctmno2, 10); // the proxy who checked in for the member
    KESTA_TEXT(ctmname2, 50);
    KESTA_INTEGER(inorder); // number of check-ins so far
    KESTA_DATE(indate);     // date of the check-in

    KESTA_BY_NUMBER(note, 5);
};
extern const CtmgpitemTable ctmgpitem;

/// A member of staff assigned to a group.
struct CtmgpitemsTable : Table {
    CtmgpitemsTable();
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(salesno, 10); // the group's own staff member
    KESTA_DATE(datadate);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(tsalesno, 10); // the one assigned
    KESTA_TEXT(errand, 30);   // main task
    KESTA_TEXT(note, 30);
};
extern const CtmgpitemsTable ctmgpitems;

/// An item that each member of a group is to receive.
struct CtmgpitemgTable : Table {
    CtmgpitemgTable();
    KESTA_TEXT(groupno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_TEXT(rem, 100);
    KESTA_DATE(datadate);
};
extern const CtmgpitemgTable ctmgpitemg;

extern const View ctmgroup_v, ctmgroup_sv, ctmgpitem_v, ctmgpitems_v, ctmgpitemg_v;

} // namespace mq
} // namespace kesta
