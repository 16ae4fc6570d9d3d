#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// The values of ctmrec.contype.
namespace ContactOutcome {
enum Code : int { Success = 1, Failure, Other };
}

/// The record of our dealings with one customer or member.
struct CtmrecTable : Table {
    CtmrecTable();
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(stopmark, 1); // 1: contact suspended
    KESTA_TEXT(mcontact, 20);  // main contact person
    KESTA_TEXT(posin, 10);     // job title
    KESTA_DATE(birthday);
    KESTA_TEXT(sextype, 20); // star sign
    KESTA_NUMBER(blood, 1);  // 1 A, 2 B, 3 O, 4 AB: not as in ctm
    KESTA_TEXT(mtel, 20);
    KESTA_TEXT(mmobile, 20);
    KESTA_TEXT(mfax, 20);
    KESTA_TEXT(memail, 50);
    KESTA_MEMO(mctrem); // important notes
    KESTA_TEXT(ctmgrade, 10);
    KESTA_TEXT(prigrade, 10); // price grade
    KESTA_TEXT(dts, 20);      // where the customer came from
    KESTA_TEXT(wktype, 20);   // trade
    KESTA_TEXT(supno, 10);    // cooperating supplier, a member code
    KESTA_TEXT(anstype, 20);  // manner of response
    KESTA_NUMBER(contype, 1); // ContactOutcome
    KESTA_TEXT(contname, 20);
    KESTA_DATE(clsdate);         // closed on
    KESTA_DATE(pclsdate);        // expected date of the deal
    KESTA_DATE(lastdate);        // last contact
    KESTA_DATE(nextdate);        // next contact
    KESTA_TEXT(dbtcur, 3);       // currency of the account limit
    KESTA_NUMBER(debt, 14, 4);   // account limit
    KESTA_TEXT(ckcur, 3);        // currency of the cheque limit
    KESTA_NUMBER(ckdebt, 14, 4); // cheque limit
    KESTA_MEMO(remark);
    KESTA_TEXT(areaname, 20);
    KESTA_TEXT(salesno, 10);
};
extern const CtmrecTable ctmrec;

/// A contact person.
struct CtmcitemTable : Table {
    CtmcitemTable();
    KESTA_TEXT(atten, 20); // name
    KESTA_TEXT(deptname, 20);
    KESTA_TEXT(posiname, 10); // job title
    KESTA_TEXT(tel, 20);
    KESTA_TEXT(telext, 10);
    KESTA_TEXT(rem, 60);
    KESTA_TEXT(ctmno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};
extern const CtmcitemTable ctmcitem;

/// A visit or negotiation.
struct CtmritemTable : Table {
    CtmritemTable();
    KESTA_DATE(recdate);
    KESTA_TEXT(salesname, 20);
    KESTA_TEXT(atten, 20);                   // the person met
    KESTA_TEXT(wkcond, 60);                  // state of the matter
    KESTA_NUMBER(artype, 1);                 // 1: at the customer's premises
    KESTA_TEXT(rnote, 60);                   // summary
    KESTA_MEMO(rmemo);                       // details
    KESTA_NUMBERS(5, 0, amtrt, amtat, amtt); // unused
    KESTA_TEXT(ctmno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_MEMO(nmemo); // next step
};
extern const CtmritemTable ctmritem;

/// A product offered to the customer.
struct CtmsitemTable : Table {
    CtmsitemTable();
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname, 40); // unused
    KESTA_TEXT(gnote, 60);
    KESTA_TEXT(ctmno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_NUMBER(qprice, 14, 4); // price quoted
    KESTA_NUMBER(dprice, 14, 4); // the competitors' price
    KESTA_TEXT(prem, 60);        // unused
    KESTA_TEXT(grem, 60);
    KESTA_NUMBER(pamount, 14, 4); // margin
};
extern const CtmsitemTable ctmsitem;

/// A competing product.
struct CtmaitemTable : Table {
    CtmaitemTable();
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname, 40);
    KESTA_TEXT(gnote, 60);
    KESTA_TEXT(ctmno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};
extern const CtmaitemTable ctmaitem;

/// A product that the customer has already.
struct CtmgitemTable : Table {
    CtmgitemTable();
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname, 40);
    KESTA_TEXT(gnote, 60);
    KESTA_TEXT(ctmno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};
extern const CtmgitemTable ctmgitem;

/// A case.
struct ServeTable : Table {
    ServeTable();
    KESTA_TEXT(serveno, 10);
    KESTA_DATE(datadate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(fileno, 10);
    KESTA_DATE(incedate);     // received on
    KESTA_TEXT(inceptna, 10); // how it was taken in (inceptyp)
    KESTA_MEMO(servcont);     // course of the case
    KESTA_TEXT(happlace, 60); // where it happened
    KESTA_DATE(clsdate);      // closed on
    KESTA_TEXT(rem, 200);
    KESTA_TEXT(giftname, 10);
    KESTA_TEXT(sendname, 10); // addressee
    KESTA_TEXT(sendaddr, 60);
    KESTA_TEXT(tel1, 20);
};
extern const ServeTable serve;

/// One step in the handling of a case.
struct ServitemTable : Table {
    ServitemTable();
    KESTA_TEXT(serveno, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_DATE(statdate);
    KESTA_MEMO(stative); // what was done
};
extern const ServitemTable servitem;

/// The values of mpack.mpacktype.
namespace GiftKind {
enum Code : int { Red = 1, White, Other };
}

/// A courtesy gift: red for a celebration, white for a bereavement.
struct MpackTable : Table {
    MpackTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(datadate);
    KESTA_NUMBER(mpacktype, 1); // GiftKind
    KESTA_DATE(obsdate);        // date of the occasion
    KESTA_TEXT(obsbtime, 10);   // its start
    KESTA_TEXT(obsetime, 10);   // its end
    KESTA_TEXT(mpackacy, 20);   // nature of the courtesy
    KESTA_TEXT(obsplace, 60);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(courway, 20);                                     // way of delivery
    KESTA_TEXTS(10, agentno1, agentno2, agentno3, agentno4);     // our representatives
    KESTA_TEXTS(20, gauditem1, gauditem2, gauditem3, gauditem4); // the gifts
    KESTA_NUMBERS(14, 2, amount1, amount2, amount3, amount4);
    KESTA_NUMBER(tamount, 14, 2);
    KESTA_MEMO(remark);

    KESTA_BY_NUMBER(agentno, 4);
    KESTA_BY_NUMBER(gauditem, 4);
    KESTA_BY_NUMBER(amount, 4);
};
extern const MpackTable mpack;

extern const View ctmrec_v, ctmcitem_v, ctmritem_v, ctmsitem_v, ctmaitem_v, ctmgitem_v, serve_v, serve_sv, servitem_v,
    mpack_sv;
extern const View ctmritem_lv; // the visits to the member shown, with the date of the next contact

} // namespace mq
} // namespace kesta
