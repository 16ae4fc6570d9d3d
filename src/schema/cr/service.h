#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace cr {

/// A message for or about a member.
struct SveventTable : Table {
    SveventTable();
    KESTA_TEXT(tradeno, 10);
    KESTA_DATE(tradedate);
    KESTA_TEXT(tradetime, 20); // unused
    KESTA_TEXT(gsno, 25);      // unused
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(csno, 10);   // unused
    KESTA_TEXT(goodno, 20); // unused
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(attention, 30); // unused
    KESTA_TEXT(tel, 20);
    KESTA_TEXT(fax, 20);
    KESTA_TEXT(address, 60);
    KESTA_TEXT(email, 50);
    KESTA_MEMO(askmemo); // the message

    // Unused.
    KESTA_TEXTS(10, whyno, kindno);
    KESTA_NUMBER(svtype, 1);
    KESTA_MEMO(wksos);

    KESTA_NUMBER(wkhour, 10); // minutes spent on it

    // Unused.
    KESTA_NUMBER(qsaleprice, 14, 4);
    KESTA_DATE(qdatadate);
    KESTA_NUMBER(saleprice, 14, 4);

    KESTA_DATE(clsdate);
    KESTA_NUMBER(clsmark, 1); // 1: closed
    KESTA_TEXT(salesno, 10);

    // Unused.
    KESTA_TEXT(crdno, 20);
    KESTA_NUMBER(nowuse, 14, 4);
    KESTA_MEMO(quottext);
    KESTA_TEXT(agentno, 10);
    KESTA_DATE(agedate);
    KESTA_MEMO(agetext);
    KESTA_TEXT(ctmkind, 10);
    KESTA_TEXT(nctmname, 50);
    KESTA_TEXT(natten, 30);
    KESTA_TEXT(naddr, 60);
    KESTA_TEXTS(20, natel, nafax);
    KESTA_TEXT(nemail, 50);
    KESTA_MEMO(newtext);
    KESTA_TEXT(psalesno, 10);
    KESTA_MEMO(saletext);
    KESTA_DATE(saledate);
    KESTA_MEMO(remark);
    KESTA_TEXT(datatype, 20);

    KESTA_TEXT(tsalesno, 10); // who entered it
    KESTA_TEXT(clsdata, 40);

    // Unused.
    KESTA_TEXT(goodname, 40);
    KESTA_DATE(sdatadate, rdate);
    KESTA_TEXT(datatime, 15);
    KESTA_INTEGER(impmark);
    KESTA_TEXT(applyno, 25);
    KESTA_DATE(svokdate);
    KESTA_TEXT(oktime, 15);
    KESTA_INTEGER(ck01, ck02, ck03, ck04, ck05, ck06, ck07, ck08, ck09, ck10, ck11, ck12, ck13, ck14, ck15, ck16, ck17,
                  ck18, ck19, ck20, ck21, ck22, ck23, ck24, ck25, ck26, ck27, ck28, ck29, ck30, ck31, ck32, ck33, ck34,
                  ck35, ck36, ck37, ck38, ck39, ck40, ck41, ck42);
    KESTA_TEXTS(30, note1, note2, note3, note4);
    KESTA_TEXT(note5, 150);
    KESTA_NUMBER(fixtime, 10, 1);

    KESTA_TEXT(dbsource, 20); // where the row came from
};
extern const SveventTable svevent;

/// A to-do item.
struct WkmsgTable : Table {
    WkmsgTable();
    KESTA_TEXT(tradeno, 20);
    KESTA_TEXT(kindno, 30); // category, free text
    KESTA_DATE(tradedate);
    KESTA_TEXT(tradetime, 15);
    KESTA_TEXT(wksub, 120); // subject
    KESTA_MEMO(wkmemo);
    KESTA_MEMO(ntflister);     // who is to be told
    KESTA_MEMO(keepmemo);      // notes on the handling
    KESTA_MEMO(okmemo);        // closing notes
    KESTA_TEXT(tsalesno, 10);  // who entered it
    KESTA_TEXT(salesno, 10);   // who handles it
    KESTA_TEXT(chsalesno, 10); // to whom it was handed over
    KESTA_DATE(pshipdate);     // planned completion
    KESTA_TEXT(pshiptime, 15);
    KESTA_INTEGER(impmark); // urgency, 0 to 9
    KESTA_DATE(rcdate);     // taken on
    KESTA_TEXT(rctime, 15);
    KESTA_TEXT(msgtype, 30); // state, free text
    KESTA_INTEGER(okmark);   // 1: closed
    KESTA_DATE(okdate);
    KESTA_TEXT(oktime, 15);
    KESTA_NUMBER(wkhour, 10, 2); // minutes spent on it
};
extern const WkmsgTable wkmsg;

/// A bulletin of the desktop.
struct CrPubmsgTable : Table {
    CrPubmsgTable();
    KESTA_INTEGER(pkno);
    KESTA_DATE(pubdate);
    KESTA_TEXT(pubrem, 50);  // its one line
    KESTA_MEMO(pubmemo);     // the full text
    KESTA_INTEGER(pubmark);  // 1: listed on the desktop
    KESTA_INTEGER(runmark);  // 1: shown in the scrolling notice line
    KESTA_INTEGER(runorder); // its place there, from 1
};
extern const CrPubmsgTable cr_pubmsg;

/// One row: the last serial numbers given.
struct CrseqnoTable : Table {
    CrseqnoTable();
    KESTA_TEXT(sveventno, 10); // messages
    KESTA_TEXT(wkmsgno, 20);   // to-do items
};
extern const CrseqnoTable crseqno;

/// The last message number of each day or month, without its header character.
struct SvseqnoTable : Table {
    SvseqnoTable();
    KESTA_TEXT(seqno, 10);
};
extern const SvseqnoTable svseqno;

/// The last to-do number of each day or month, without its header character.
struct CrwkseqnoTable : Table {
    CrwkseqnoTable();
    KESTA_TEXT(seqno, 20);
};
extern const CrwkseqnoTable crwkseqno;

extern const View svevent_sv, wkmsg_sv, pubmsg_v;
extern const View svevent_lv; // the messages of the member shown, newest first
extern const View wkmsg_tv;   // the open items, newest first

} // namespace cr
} // namespace kesta
