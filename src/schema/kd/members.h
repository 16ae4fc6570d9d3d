#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace kd {

/// The values of ctm.chgmode.
namespace MemberStatus {
enum Code : int { None, Joined, Suspended, Withdrawn, Rejoined, Transferred };
}

/// The values of ctm.sex.
namespace Sex {
enum Code : int { Unknown, Male, Female, Company };
}

/// The values of ctm.blood.
namespace BloodType {
enum Code : int { Unknown, A, B, AB, O, Other };
}

/// The values of ctm.marrymk.
namespace MaritalStatus {
enum Code : int { Unknown, Single, Married };
}

/// A member or customer. The stock program shares this layout, which is why so many columns are unused here.
struct CtmTable : Table {
    CtmTable();
    KESTA_TEXT(ctmno, 10); // member code; the screens keep it unique, the table does not
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(shortname, 50);
    KESTA_TEXT(tel1, 20); // telephone; the father's name in the school modes
    KESTA_TEXT(tel2, 20);
    KESTA_TEXT(fax1, 20); // fax; the mother's name in the school modes
    KESTA_TEXT(fax2, 20);
    KESTA_TEXT(mobtel, 20); // company phone, which some screens show as the mobile
    KESTA_TEXT(email, 50);
    KESTA_TEXTS(60, addresss, addresss2, addresss3); // unused
    KESTA_TEXT(addressc, 60);                        // mailing address
    KESTA_TEXT(addressr, 60);                        // invoice address
    KESTA_TEXT(attention, 30);                       // contact person

    // Unused.
    KESTA_TEXTS(30, attention2, attention3, attention4, attention5, attention6, attention7, attention8, attention9,
                attention1);

    KESTA_TEXT(president, 30);               // person in charge
    KESTA_TEXT(payment, 40);                 // payment method, free text
    KESTA_NUMBER(paytype, 1);                // unused
    KESTA_NUMBER(payday, 3);                 // unused
    KESTA_TEXT(idno, 10);                    // national ID number
    KESTA_NUMBER(debtday, 2);                // closing day of card billing
    KESTA_NUMBERS(10, 0, credit, usecredit); // unused
    KESTA_NUMBER(debt, 14, 3);               // unused
    KESTA_MEMO(rem);
    KESTA_NUMBER(initdebt, 14, 3); // unused
    KESTA_NUMBER(discrate, 10, 4); // discount in percent; 0 for none
    KESTA_TEXT(areano, 10);        // postal area (ctmarea)
    KESTA_TEXT(salesno, 10);
    KESTA_NUMBER(outside, 2); // dealer price level, 1 to 5
    KESTA_TEXT(placeno, 10);  // district name
    KESTA_DATE(datadate);
    KESTA_TEXT(kindno, 10);     // unused
    KESTA_NUMBER(ctmkindno, 1); // unused
    KESTA_TEXT(ectmname, 50);   // English name

    // Unused.
    KESTA_TEXT(abbrname, 10);
    KESTA_TEXTS(20, contact1, contact2, contact3, sendtel1, sendtel2, sendtel3);
    KESTA_TEXTS(80, addr1, addr2, addr3, addr4);
    KESTA_NUMBER(basevalue, 10);
    KESTA_DATE(startdate);
    KESTA_TEXT(curtype, 3);
    KESTA_MEMO(tbkname);
    KESTA_TEXT(taccount, 20);
    KESTA_TEXT(cur_p, 3);

    KESTA_NUMBER(prepay, 14, 4); // prepaid balance
    KESTA_TEXT(dts, 12);         // unused
    KESTA_TEXT(website, 50);
    KESTA_TEXT(gradeno, 10); // importance grade

    // Unused.
    KESTA_TEXTS(10, markno, comeinno);
    KESTA_NUMBER(okrate, 14, 4);
    KESTA_TEXT(countryno, 10);
    KESTA_TEXT(seqno, 4);
    KESTA_TEXTS(100, atel2, atel3, atel4, atel5, atel6, atel7, atel8, atel9, atel10, aemail2, aemail3, aemail4, aemail5,
                aemail6, aemail7, aemail8, aemail9, aemail10);
    KESTA_NUMBERS(1, 0, taxmark, ctmtype);

    KESTA_DATE(birthdate);
    KESTA_NUMBER(sex, 1); // Sex
    KESTA_DATE(enddate);

    // Unused.
    KESTA_NUMBER(smark, 1);
    KESTA_TEXT(srem, 40);
    KESTA_TEXT(cidno, 10);
    KESTA_NUMBER(tax, 10);

    KESTA_TEXT(ctmkname, 20);                                          // kind name
    KESTA_TEXTS(20, udcname1, udcname2, udcname3, udcname4, udcname5); // unused
    KESTA_TEXT(photo01, 50);                                           // photo on the customer display
    KESTA_TEXTS(50, photo02, photo03, photo04, ctmnote);               // unused
    KESTA_TEXT(ctmnamer, 80);                                          // invoice title
    KESTA_TEXTS(80, ctmnamer2, ctmnamer3);                             // unused
    KESTA_TEXT(ctmidno, 10);                                           // uniform business number

    // Unused.
    KESTA_TEXTS(10, ctmidno2, ctmidno3, sender, deptno);
    KESTA_NUMBER(paymday, 5);
    KESTA_INTEGER(tax3in);
    KESTA_TEXT(paytrem, 20);
    KESTA_TEXTS(10, salesno2, deptno2);
    KESTA_TEXT(dtgno, 20);

    KESTA_TEXT(ctmno2, 10);                                  // the member that is this one's corporate group
    KESTA_TEXT(ctmname2, 80);                                // company name
    KESTA_TEXTS(30, sysfld01, sysfld02, sysfld03, sysfld04); // remarks of the follow-up report
    KESTA_NUMBER(blood, 1);                                  // BloodType
    KESTA_NUMBER(marrymk, 1);                                // MaritalStatus
    KESTA_TEXT(hobby, 50);
    KESTA_TEXT(aceseundem, 10); // highest education
    KESTA_TEXT(eundem, 20);     // note on the education
    KESTA_TEXT(birthplace, 30);

    // Unused.
    KESTA_TEXT(qseqno, 4);
    KESTA_NUMBER(pointqty, 13, 3);
    KESTA_TEXTS(10, rctmno1, rctmno2);
    KESTA_INTEGER(csmark, sex2, sex3, sex4, sex5, sex6, sex7, sex8, sex9, sex10);
    KESTA_DATE(birthdate2, birthdate3, birthdate4, birthdate5, birthdate6, birthdate7, birthdate8, birthdate9,
               birthdate1);
    KESTA_TEXT(pidno, 10);
    KESTA_INTEGER(recpmk);
    KESTA_MEMO(tellist);
    KESTA_TEXTS(10, crgradeno, crareano);
    KESTA_TEXT(crjobname, 20);
    KESTA_TEXT(crcomeinno, 10);

    KESTA_INTEGER(stopmk);     // 1: trading suspended
    KESTA_TEXT(membno, 20);    // unused
    KESTA_TEXT(ckindno, 10);   // member kind (ckind)
    KESTA_TEXT(cardno, 10);    // member card; not unique
    KESTA_TEXT(addressc2, 60); // registered address
    KESTA_TEXT(motel2, 20);    // mobile phone
    KESTA_DATE(indate);        // joined on
    KESTA_DATE(atvdate);       // valid until; empty for no end
    KESTA_INTEGER(chgmode);    // MemberStatus
    KESTA_TEXT(sbtime, 5);     // may enter from, HH:MM
    KESTA_TEXT(setime, 5);     // may enter until
    KESTA_TEXT(groupno, 10);   // present group (ctmgroup)
    KESTA_DATE(chgdate);       // date of the last change of status
    KESTA_TEXT(bmonth, 10);    // first ROC month billed to the card
    KESTA_TEXT(emonth, 10);    // last such month
    KESTA_TEXT(creditno, 20);  // credit card number
    KESTA_TEXT(crdfnum, 5);    // its trailing code
    KESTA_DATE(crddate);       // its valid date
    KESTA_DATE(bcrddate);      // start of card billing
    KESTA_TEXT(bkaccno, 25);   // bank account
    KESTA_TEXT(crdtype, 10);   // card type
    KESTA_TEXT(bkname, 30);    // bank
    KESTA_TEXT(bkname2, 30);   // branch
    KESTA_DATE(ecrddate);      // end of card billing
    KESTA_TEXT(clamanter, 30); // emergency contact
    KESTA_TEXT(clamtel, 20);   // and their telephone
    // Captions of the custom fields, then their values.
    KESTA_TEXTS(24, udfcap1, udfcap2, udfcap3, udfcap4, udfcap5, udfcap6, udfcap7, udfcap8, udfcap9, udfcap10, udfcap11,
                udfcap12, udfcap13, udfcap14, udfcap15, udfcap16, udfcap17, udfcap18, udfcap19, udfcap20);
    KESTA_TEXTS(60, udffld1, udffld2, udffld3, udffld4, udffld5, udffld6, udffld7, udffld8, udffld9, udffld10, udffld11,
                udffld12, udffld13, udffld14, udffld15, udffld16, udffld17, udffld18, udffld19, udffld20);
    KESTA_TEXT(parentno, 10);  // the member above in the family tree
    KESTA_TEXT(agnation, 10);  // relationship to that member
    KESTA_NUMBER(datingno, 3); // generation number
    KESTA_TEXT(cphoto, 40);    // path of the photo
    KESTA_NUMBER(incount, 10); // number of entries

    KESTA_BY_NUMBER(udfcap, 20);
    KESTA_BY_NUMBER(udffld, 20);
    const TextColumn& sysfld(int n) const { return numbered(sysfld01, n, 4); }
};
extern const CtmTable ctm;

extern const View ctm_v, ctm_sv;
extern const View ctm_cv; // always empty: a list of members with a remark each

} // namespace kd
} // namespace kesta
