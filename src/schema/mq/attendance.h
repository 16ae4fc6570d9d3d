#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// One visit of a member. It is open, and the member inside, while the exit time is blank.
struct MindataTable : Table {
    MindataTable();
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(tradedate);
    KESTA_TEXT(mtime, 10);  // entry time: HH:MM:SS, or HH:MM from a door controller
    KESTA_TEXT(mltime, 10); // exit time
    KESTA_MEMO(mmemo);
    KESTA_NUMBER(ttime, 10, 4);    // length in hours
    KESTA_NUMBER(overtime, 10, 4); // minutes outside the member's allowed times
    // Ticks whose meaning is the site's own.
    KESTA_INTEGER(rmark1, rmark2, rmark3, rmark4, rmark5, rmark6, rmark7, rmark8, rmark9, rmark10);
    KESTA_TEXT(rrem, 40);
    KESTA_TEXT(groupno, 10);
    KESTA_TEXT(nowuser, 20);  // the user who recorded it
    KESTA_TEXT(sclassno, 15); // the class attended with this entry
    KESTA_TEXT(schno, 10);

    KESTA_BY_NUMBER(rmark, 10);
};
extern const MindataTable mindata;

/// A card that was enabled or disabled in the door controllers.
struct AsconTable : Table {
    AsconTable();
    KESTA_TEXT(chmod, 4); // "+" enabled, "-" disabled
    KESTA_TEXT(cardno, 20);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(upmark, 1); // "X" in the work list when controller 1 failed
    KESTA_DATE(chdate);
    KESTA_TEXT(chtime, 10);
    KESTA_TEXTS(1, upmark2, upmark3, upmark4); // the same for the other three
    KESTA_TEXT(machno, 10);                    // controller number
};
extern const AsconTable ascon;

extern const View mindata_cv;  // all open visits, newest first
extern const View mindata2_cv; // one member's closed visits
extern const View ascon_tv;    // always empty

} // namespace mq
} // namespace kesta
