#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace co {

/// A kind of course.
struct CokindTable : Table {
    CokindTable();
    KESTA_TEXT(cokno, 10);
    KESTA_TEXT(cokname, 40);
    KESTA_INTEGER(pkno);
};
extern const CokindTable cokind;

/// A kind of class.
struct ClasskindTable : Table {
    ClasskindTable();
    KESTA_TEXT(classkno, 10);
    KESTA_TEXT(classkname, 50);
    KESTA_INTEGER(pkno);
};
extern const ClasskindTable classkind;

/// A time slot of the day.
struct TimesecTable : Table {
    TimesecTable();
    KESTA_TEXT(tsecno, 20);
    KESTA_TEXT(tsecname, 50);
    KESTA_TEXT(begsec, 20); // start, HH:MM
    KESTA_TEXT(endsec, 20); // end
};
extern const TimesecTable timesec;

/// A classroom.
struct ClassroomTable : Table {
    ClassroomTable();
    KESTA_TEXT(classno, 10); // room code
    KESTA_DATE(datadate);
    KESTA_TEXT(classname, 60);
    KESTA_TEXT(salesno, 10);
    KESTA_TEXT(cskindno, 25); // kind of room, free text
    KESTA_NUMBER(people, 10); // capacity
    KESTA_MEMO(devrem);       // its equipment
    KESTA_MEMO(userem);       // notes on its use
    KESTA_MEMO(remark);
    KESTA_TEXTS(50, csphoto, csphoto2);
    KESTA_TEXT(classplace, 60); // where it is
};
extern const ClassroomTable classroom;

/// A course.
struct SchjobTable : Table {
    SchjobTable();
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(schjname, 60);
    KESTA_NUMBER(tothour, 8, 3);
    KESTA_DATE(datadate);
    KESTA_MEMO(schjgoal);
    KESTA_MEMO(schjto);  // whom it is for
    KESTA_MEMO(schjrem); // content
    KESTA_MEMO(jremark);
    KESTA_TEXT(cokno, 10); // kind (cokind)
    KESTA_MEMO(teachrem);  // teaching materials
    KESTA_TEXTS(40, sphoto1, sphoto2, sphoto3, sphoto4);
    KESTA_INTEGER(stopmk);       // 1: paused
    KESTA_NUMBER(cbouns, 14, 4); // bonus for each lesson attended
    KESTA_NUMBER(gbouns, 14, 4); // equipment bonus for each

    KESTA_BY_NUMBER(sphoto, 4);
};
extern const SchjobTable schjob;

/// The values of sclass.cytype.
namespace CycleUnit {
enum Code : int { Hour = 1, Lesson, Day, Week, Month, Term };
}

/// The values of sclass.stype.
namespace ClassStatus {
enum Code : int { Registering = 1, Running, Finished, Suspended };
}

/// A class: one run of the lessons of a course. Its weekdays count from Monday, 1.
struct SclassTable : Table {
    SclassTable();
    KESTA_TEXT(sclassno, 15);
    KESTA_TEXT(scname, 60);
    KESTA_TEXT(schjno, 10);
    KESTA_TEXT(classkno, 10); // kind (classkind)
    KESTA_DATE(datadate);
    KESTA_TEXT(deptno, 10);
    KESTA_DATE(startdate);
    KESTA_DATE(enddate);
    KESTA_NUMBER(tpeople, 10);                                                      // students planned
    KESTA_NUMBER(speople, 10);                                                      // students registered
    KESTA_NUMBER(totamo, 14, 4);                                                    // total fee
    KESTA_INTEGER(cytype);                                                          // CycleUnit
    KESTA_INTEGER(week1, week2, week3, week4, week5, week6, week7);                 // 1: meets on that day
    KESTA_NUMBERS(4, 0, tcqty1, tcqty2, tcqty3, tcqty4, tcqty5, tcqty6, tcqty7);    // lessons on that day
    KESTA_TEXTS(20, tsecno1, tsecno2, tsecno3, tsecno4, tsecno5, tsecno6, tsecno7); // their time slot
    KESTA_TEXTS(5, begsec1, begsec2, begsec3, begsec4, begsec5, begsec6, begsec7);
    KESTA_TEXTS(5, endsec1, endsec2, endsec3, endsec4, endsec5, endsec6, endsec7);
    KESTA_NUMBER(tothour, 10, 4);
    KESTA_NUMBER(ehour, 10, 4); // hours of one lesson
    KESTA_NUMBER(totday, 10, 4);
    KESTA_NUMBER(times, 10);   // number of lessons
    KESTA_MEMO(noterem);       // notes for students
    KESTA_TEXT(tsalesno, 10);  // homeroom teacher
    KESTA_TEXT(ssalesno, 10);  // lecturer
    KESTA_TEXT(otsalesno, 10); // assistant
    KESTA_TEXT(classno, 10);   // classroom
    KESTA_INTEGER(stype);      // ClassStatus
    KESTA_MEMO(staterem);
    KESTA_DATE(rsdate);      // actual start
    KESTA_DATE(renddate);    // actual end
    KESTA_TEXT(nschjno, 10); // follow-on course
    KESTA_NUMBER(rqty, 10);  // lessons held
    KESTA_DATE(notidate);    // date of the fee notice
    KESTA_DATE(paydate);     // deadline for payment
    KESTA_MEMO(remark);
    KESTA_INTEGER(cimaxno); // the last pkno of its fee lines
    KESTA_INTEGER(simaxno);
    KESTA_NUMBER(atimes, 10); // paid lessons
    KESTA_NUMBER(stimes, 10); // gift lessons

    KESTA_BY_NUMBER(week, 7);
    KESTA_BY_NUMBER(tcqty, 7);
    KESTA_BY_NUMBER(tsecno, 7);
    KESTA_BY_NUMBER(begsec, 7);
    KESTA_BY_NUMBER(endsec, 7);
};
extern const SclassTable sclass;

/// A fee of a class, which its registrations copy.
struct SclassciTable : Table {
    SclassciTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 4);
    KESTA_TEXT(rem, 100);
    KESTA_INTEGER(pkno);
    KESTA_TEXT(sclassno, 15);
    KESTA_INTEGER(devmark);   // 0: tuition; anything else: a sundry fee
    KESTA_NUMBER(depqty, 10); // number of instalments
};
extern const SclassciTable sclassci;

/// One row: the last serial number given to each kind of document.
struct CoseqnoTable : Table {
    CoseqnoTable();
    KESTA_TEXT(scseqno, 15);             // classes
    KESTA_TEXTS(15, ctmseqno, chaseqno); // unused
    KESTA_TEXT(regseqno, 15);            // registrations
    KESTA_TEXTS(15, paychaseq, mcseqno); // unused
    KESTA_TEXT(ccseqno, 15);             // roll calls
    KESTA_TEXT(boseqno, 15);             // bookings
    KESTA_TEXT(inseqno, 15);             // booked-class attendances
};
extern const CoseqnoTable coseqno;

/// The last class number of each day or month, without its header character.
struct ScseqnoTable : Table {
    ScseqnoTable();
    KESTA_TEXT(seqno, 15);
};
extern const ScseqnoTable scseqno;

/// The same for registrations.
struct RegseqnoTable : Table {
    RegseqnoTable();
    KESTA_TEXT(seqno, 15);
};
extern const RegseqnoTable regseqno;

/// The same for booked-class attendances.
struct InseqnoTable : Table {
    InseqnoTable();
    KESTA_TEXT(seqno, 15);
};
extern const InseqnoTable inseqno;

extern const View cokind_v, cokind_sv, classkind_v, classkind_sv, timesec_v, timesec_sv, classroom_sv, schjob_v,
    schjob_sv, sclass_v, sclass_sv, sclassci_v;
extern const View schjob_tv; // names and codes, by name

} // namespace co
} // namespace kesta
