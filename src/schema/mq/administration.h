#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// One row: the last serial number given to each kind of document, as a header character and five digits.
struct MqseqnoTable : Table {
    MqseqnoTable();
    KESTA_TEXT(casseqno, 10);                      // unused
    KESTA_TEXT(serseqno, 10);                      // cases
    KESTA_TEXTS(10, devseqno, quoseqno, outseqno); // unused
    KESTA_TEXT(chaseqno, 10);                      // charge slips
    KESTA_TEXT(mpackseqno, 10);                    // courtesy gifts
    KESTA_TEXT(paychaseq, 10);                     // payment slips
    KESTA_TEXT(borroseqno, 10);                    // only shown; rentals are numbered from seqno
    KESTA_TEXT(retseqno, 10);                      // only shown; returns are numbered from seqno
    KESTA_TEXT(ctmpseqno, 10);                     // unused
    KESTA_TEXT(groupseqno, 10);                    // member groups
    KESTA_TEXT(ocseqno, 10);                       // only shown; check-outs
    KESTA_TEXT(mrseqno, 10);                       // member value records
    KESTA_TEXT(aposeqno, 10);                      // development records
    KESTA_TEXT(recpseqno, 10);                     // only shown; invoice settings are numbered from tseqno
    KESTA_TEXT(chabseqno, 10);                     // refund slips
    KESTA_TEXT(apogseqno, 10);                     // development targets
    KESTA_TEXT(gmseqno, 10);                       // picking slips
    KESTA_TEXT(gpseqno, 10);                       // requisitions
    KESTA_TEXT(ctmseqno, 10);                      // unused
    KESTA_TEXT(trseqno, 10);                       // ticket take-outs
    KESTA_TEXT(tpubseqno, 10);                     // ticket issues
    KESTA_TEXT(tsseqno, 10);                       // ticket sales
    KESTA_TEXT(tbseqno, 10);                       // ticket collections
    KESTA_TEXT(psetseqno, 10);                     // monthly charge settings
    KESTA_TEXT(wsetseqno, 10);                     // monthly work settings
    KESTA_TEXT(workseqno, 10);                     // work orders
};
extern const MqseqnoTable mqseqno;

/// The last cash voucher number of each day or month, without its header character.
struct CashseqnoTable : Table {
    CashseqnoTable();
    KESTA_TEXT(seqno, 10);
};
extern const CashseqnoTable cashseqno;

/// A user.
struct UsermarkTable : Table {
    UsermarkTable();
    KESTA_TEXT(logno, 20); // user code
    KESTA_TEXT(logname, 20);
    KESTA_TEXT(logid, 128); // Argon2id hash of the password; clear text in old data until the first login
    KESTA_TEXT(deptno, 10);
    KESTA_TEXTS(20, logname2, logname3, logname4, logname5);
    KESTA_TEXT(rem, 120);
    KESTA_TEXT(address, 40);
    KESTA_TEXT(tel, 15);
    KESTA_TEXT(zelno, 2);                                  // product number
    KESTA_NUMBERS(1, 0, costmark, umark1, umark2, umark3); // unused
    KESTA_INTEGER(inmark);   // 1: a front-desk station, which opens on the check-in screen
    KESTA_TEXT(salesno, 10); // the user's staff code
};
extern const UsermarkTable usermark;

/// The rights of one user to one function.
struct UseritemTable : Table {
    UseritemTable();
    KESTA_TEXT(logno, 20);
    KESTA_TEXT(logid, 20); // blank; old data may hold a clear password
    KESTA_TEXT(funno, 5);  // menu column in characters 1-2, row in 4-5
    KESTA_TEXT(funname, 30);
    // Open, new, find, edit, delete, print, adjust and three spare ones.
    KESTA_FLAG(ok0, ok1, ok2, ok3, ok4, ok5, ok6, ok7, ok8, ok9);
    KESTA_TEXT(usright, 10); // the ten flags as "1" and "0"
    KESTA_NUMBER(menucol, 2);
    KESTA_NUMBER(menurow, 2);
    KESTA_TEXT(rem, 25);

    const FlagColumn& right(int n) const { return numbered(ok0, n, 10); }
};
extern const UseritemTable useritem;

/// A group of phrases.
struct PhmstTable : Table {
    PhmstTable();
    KESTA_TEXT(phmstno, 40); // the caption of the fields that it serves, or a shared group's name
    KESTA_INTEGER(imaxno);
    KESTA_DATE(datadate);
};
extern const PhmstTable phmst;

/// A ready-made text that can be picked into a field.
struct PhraseTable : Table {
    PhraseTable();
    KESTA_TEXT(phraseno, 5);    // code or explanation
    KESTA_TEXT(phrasename, 40); // the text
    KESTA_TEXT(phmstno, 40);    // its group
    KESTA_INTEGER(pkno);
};
extern const PhraseTable phrase;

/// Bulletins of old data; the ones in use are in cr_pubmsg.
struct PubmsgTable : Table {
    PubmsgTable();
    KESTA_INTEGER(pkno);
    KESTA_DATE(pubdate);
    KESTA_TEXT(pubrem, 40); // title
    KESTA_MEMO(pubmemo);
    KESTA_INTEGER(pubmark); // 1: listed on the desktop
};
extern const PubmsgTable pubmsg;

extern const View usermark_v, usermark_sv, useritem_v, phmst_v, phrase_v;
extern const View phrase_sv; // sought by group, ordered by text

} // namespace mq
} // namespace kesta
