#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace co {

/// The roll call of one lesson of a class.
struct CcallTable : Table {
    CcallTable();
    KESTA_TEXT(tradeno, 15);
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(tsalesno, 10);   // homeroom teacher
    KESTA_TEXT(ssalesno, 10);   // lecturer
    KESTA_TEXT(otsalesno, 10);  // assistant
    KESTA_INTEGER(spkno);       // unused
    KESTA_TEXT(classno, 10);    // classroom
    KESTA_DATE(datadate);       // date of the lesson
    KESTA_TEXT(tsecno, 10);     // time slot, cut to fit
    KESTA_TEXT(asalesno, 10);   // who called the roll
    KESTA_NUMBER(tpqty, 10);    // students on the list
    KESTA_NUMBER(tinqty, 10);   // present
    KESTA_NUMBER(trestqty, 10); // on leave
    KESTA_NUMBER(tauqty, 10);   // absent
    KESTA_NUMBER(tlateqty, 10); // late
    KESTA_NUMBER(toqty, 10);    // to have a make-up lesson
    KESTA_INTEGER(okmark);      // 1: the class finished with this lesson
    KESTA_INTEGER(imaxno);
    KESTA_TEXT(begsec, 5); // start, HH:MM
    KESTA_TEXT(endsec, 5);
    KESTA_TEXT(dtitle, 100);   // title in the class journal
    KESTA_TEXT(dailyrem, 100); // the journal's text
    KESTA_NUMBER(totmin, 4);   // length in minutes
};
extern const CcallTable ccall;

/// One student on a roll call. Each mark is 1 or 0.
struct CcitemTable : Table {
    CcitemTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(ctmno, 10);
    KESTA_INTEGER(inmark1); // a make-up lesson
    KESTA_INTEGER(inmark2); // present
    KESTA_INTEGER(inmark3); // on leave
    KESTA_INTEGER(inmark4); // absent
    KESTA_DATE(rtdate);     // date of the lesson
    KESTA_INTEGER(latemk);  // late
    KESTA_INTEGER(ocmark);  // a make-up lesson is to be arranged
    KESTA_TEXT(rem, 60);
    KESTA_INTEGER(pkno);
    KESTA_INTEGER(notemk1, notemk2, notemk3, notemk4);
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4, rem5);
    KESTA_INTEGER(notemk5);
    KESTA_TEXT(tradeno, 15);
    KESTA_INTEGER(cemark);    // a make-up lesson that was attended
    KESTA_TEXT(mtradeno, 15); // unused
    KESTA_INTEGER(mpkno);     // unused
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(schjno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(time, 5); // time of the check-in, HH:MM
    KESTA_TEXT(regidno, 10);
    KESTA_INTEGER(sendmk); // counts as a gift lesson

    const TextColumn& remark(int n) const { return numbered(rem1, n, 5); }
    const IntegerColumn& notemk(int n) const { return n == 5 ? notemk5 : numbered(notemk1, n, 4); }
};
extern const CcitemTable ccitem;

/// A member's booking of a lesson.
struct BoclassTable : Table {
    BoclassTable();
    KESTA_TEXT(tradeno, 15);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(bodate); // the day booked
    KESTA_TEXT(tsecno, 20);
    KESTA_DATE(datadate);
    KESTA_TEXT(dtime, 5);     // when the booking was made, HH:MM
    KESTA_TEXT(psalesno, 10); // who made it
    KESTA_TEXT(tkindno, 20);  // kind of booking, free text
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(tsalesno, 10); // teacher
    KESTA_TEXT(goodno, 20);   // equipment
    KESTA_MEMO(borem);
    KESTA_MEMO(bonote);
    KESTA_DATE(indate); // attended on
    KESTA_TEXT(intime, 5);
    KESTA_MEMO(innote);
    KESTA_TEXT(intradeno, 15); // the attendance made from it; blank until then
};
extern const BoclassTable boclass;

/// A member's attendance at a booked lesson.
struct InclassTable : Table {
    InclassTable();
    KESTA_TEXT(tradeno, 15);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(btradeno, 15); // the booking
    KESTA_DATE(bodate);       // the day booked
    KESTA_TEXT(tsecno, 20);   // the slot booked
    KESTA_DATE(datadate);
    KESTA_TEXT(psalesno, 10); // who entered it
    KESTA_TEXT(tkindno, 20);  // kind of booking
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(tsalesno, 10); // teacher
    KESTA_TEXT(goodno, 20);   // equipment
    KESTA_MEMO(remark);
    KESTA_DATE(indate);           // the day attended
    KESTA_TEXT(itsecno, 20);      // the slot attended
    KESTA_NUMBER(totqty, 10);     // lessons
    KESTA_NUMBER(tamount, 14, 4); // amount due

    // Unused.
    KESTA_NUMBERS(14, 4, cashpay, checkpay, cardpay);
    KESTA_TEXT(cardno, 20);
    KESTA_INTEGER(cardtype);
    KESTA_NUMBERS(14, 4, debtpay, totpay);

    KESTA_NUMBER(rtqty, 6); // tickets due
    KESTA_NUMBER(tqty, 6);  // tickets collected
    KESTA_INTEGER(imaxno);
    KESTA_TEXT(gtradeno, 10); // the charge slip made from it
    KESTA_TEXT(ptradeno, 10); // unused
};
extern const InclassTable inclass;

/// A fee of such an attendance. From ctmno to indate it repeats its header.
struct InitemTable : Table {
    InitemTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 4);
    KESTA_DATE(exdate); // due date
    KESTA_TEXT(rem, 60);
    KESTA_TEXT(tradeno, 15);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(btradeno, 15);
    KESTA_DATE(bodate);
    KESTA_DATE(datadate);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(tsalesno, 10);
    KESTA_TEXT(goodno, 20);
    KESTA_DATE(indate);
    KESTA_INTEGER(pkno);
    KESTA_NUMBER(payamo, 14, 4); // amount paid so far
};
extern const InitemTable initem;

extern const View ccall_v, ccall_sv, ccitem_v, ccitem_tv, boclass_sv, inclass_v, inclass_sv, initem_v;
extern const View boclass_tv; // every booking, with its course's name and its slot's times

} // namespace co
} // namespace kesta
