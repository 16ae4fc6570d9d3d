#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace kd {

/// The values of ctm2.militatemk.
namespace MilitaryService {
enum Code : int { Unknown, Exempt, NotYetServed, Served };
}

/// Personal details beside the member record; a member may have no row. Most unused columns are namesakes of columns
/// of ctm, where the real values are.
struct Ctm2Table : Table {
    Ctm2Table();
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(ckindno, 10);   // unused
    KESTA_TEXT(jobname, 10);   // trade (job)
    KESTA_TEXT(posiname, 10);  // job title (posin)
    KESTA_NUMBER(age, 3);      // unused
    KESTA_DATE(birthdate);     // unused
    KESTA_TEXT(grade, 10);     // importance grade
    KESTA_TEXT(petname, 10);   // nickname
    KESTA_TEXT(facies, 10);    // appearance
    KESTA_TEXT(otherhalf, 50); // spouse
    KESTA_DATE(weddingday);
    KESTA_NUMBER(militatemk, 1); // MilitaryService
    KESTA_TEXT(canon, 20);       // religion
    KESTA_DATE(redletterd);      // special anniversary
    KESTA_TEXT(clan, 20);        // political party
    KESTA_TEXT(club, 50);
    KESTA_TEXT(deptname, 20);
    KESTA_TEXT(eposiname, 30);   // occupation
    KESTA_TEXT(governor, 20);    // supervisor
    KESTA_NUMBER(visitcycle, 3); // days between visits
    KESTA_DATE(lastvisit);
    KESTA_NUMBER(deathmk, 1); // 1: deceased
    KESTA_DATE(deathday);
    KESTA_TEXTS(60, webpage, addressc2); // unused
    KESTA_TEXT(motel2, 20);              // unused
    KESTA_TEXT(email2, 50);
    KESTA_TEXT(clamanter, 30);                               // unused
    KESTA_TEXT(clamtel, 20);                                 // unused
    KESTA_TEXT(dealing, 10);                                 // relationship
    KESTA_MEMO(parentrem);                                   // remarks on the family tree
    KESTA_TEXT(affined, 10);                                 // relationship to the organisation
    KESTA_TEXTS(20, sysfld01, sysfld02, sysfld03, sysfld04); // unused
    KESTA_TEXT(groupno, 10);                                 // unused
    KESTA_TEXT(payname, 10);                                 // who pays the fees, or the emergency contact
    KESTA_TEXT(paytel, 20);
    KESTA_TEXT(payrel, 20); // that person's relationship to the member
    KESTA_MEMO(joinrem);    // motive for joining

    // Unused.
    KESTA_DATE(indate, atvdate);
    KESTA_INTEGER(chgmode);
    KESTA_DATE(chgdate);

    KESTA_MEMO(chgmemo);      // reason for the last change of status
    KESTA_TEXT(insource, 30); // source through which the member came
    KESTA_TEXT(inway, 30);    // way of joining
    KESTA_TEXT(coachno, 10);
    KESTA_TEXT(coachname, 20);
    KESTA_TEXTS(40, cphoto2, cphoto3, cphoto4, cphoto5, cphoto6, cphoto7, cphoto8); // photo 1 is ctm.cphoto
    KESTA_TEXT(paystatus, 40);
    KESTA_TEXT(paycase, 40); // payment plan

    // Unused.
    KESTA_TEXT(bkaccno, 25);
    KESTA_TEXT(bkname, 30);
    KESTA_NUMBER(incount, 10);
    KESTA_TEXT(bkname2, 30);
    KESTA_TEXTS(5, sbtime, setime);
    KESTA_TEXT(creditno, 20);
    KESTA_TEXT(crdtype, 10);
    KESTA_TEXT(crdfnum, 5);
    KESTA_DATE(crddate);
    KESTA_TEXT(crdrem, 30);
    KESTA_DATE(bcrddate, ecrddate);
    KESTA_TEXTS(10, bmonth, emonth);
};
extern const Ctm2Table ctm2;

/// One membership of a member.
struct CtmitemTable : Table {
    CtmitemTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(idnameno, 10); // membership type (idtype)
    KESTA_TEXT(iidno, 10);    // membership number
    KESTA_DATE(enddate);      // expires on
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(shortname, 10);
    KESTA_DATE(indate);                                                // joined on
    KESTA_TEXTS(30, udfckey1, udfckey2, udfckey3, udfckey4, udfckey5); // remarks
    KESTA_NUMBERS(14, 4, udfnkey1, udfnkey2);                          // unused
    KESTA_INTEGER(udfnkey3, udfnkey4);                                 // unused

    KESTA_BY_NUMBER(udfckey, 5);
};
extern const CtmitemTable ctmitem;

/// A former employer of a member.
struct MebenuiTable : Table {
    MebenuiTable();
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(shortname, 10);
    KESTA_NUMBER(line_no, 4);
    KESTA_TEXT(befcom, 40); // the organisation
    KESTA_DATE(befstart);
    KESTA_DATE(befend);
    KESTA_TEXT(befdept, 20);  // department
    KESTA_TEXT(defposin, 20); // position held
    KESTA_TEXT(befrem, 40);
};
extern const MebenuiTable mebenui;

/// A line of a member's fee plan: a fee item that is charged again and again.
struct MebplaniTable : Table {
    MebplaniTable();
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(shortname, 10);
    KESTA_NUMBER(line_no, 4);
    KESTA_TEXT(itemno, 10);
    KESTA_NUMBER(amount, 14, 2);
    KESTA_TEXT(plantype, 10);   // the rhythm as its caption, such as 一月一次
    KESTA_NUMBER(planmonth, 2); // 0 for none
    KESTA_NUMBER(planday, 2);   // 0 for none
    KESTA_TEXTS(60, rem1, rem2, rem3, rem4, rem5);
    KESTA_TEXT(groupno, 10);
    KESTA_NUMBER(planyear, 4);

    KESTA_BY_NUMBER(rem, 5);
};
extern const MebplaniTable mebplani;

/// One period in the history of a member's status.
struct CtmiitemTable : Table {
    CtmiitemTable();
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(instatus, 10); // the status as its caption
    KESTA_DATE(inbdate);      // start of the period
    KESTA_DATE(inedate);      // its end
    KESTA_DATE(ichgdate);     // date of the change
    KESTA_TEXT(note, 40);
};
extern const CtmiitemTable ctmiitem;

/// The values of chgdatac.chgtype.
namespace CodeChange {
enum Code : int { MemberRecordOnly = 1, Everywhere };
}

/// One run of the member-code change.
struct ChgdatacTable : Table {
    ChgdatacTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(chgtype, 1); // CodeChange
};
extern const ChgdatacTable chgdatac;

/// A member whose code that run changed.
struct ChgitemcTable : Table {
    ChgitemcTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_TEXT(ctmno, 10);    // the old code
    KESTA_TEXT(nctmno, 10);   // the new code
    KESTA_TEXT(octmname, 50); // the member's name at the time
};
extern const ChgitemcTable chgitemc;

extern const View ctm2_v, ctmitem_v, mebenui_v, mebplani_v, ctmiitem_v, chgdatac_v, chgdatac_sv, chgitemc_v;

} // namespace kd
} // namespace kesta
