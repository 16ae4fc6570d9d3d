#include "schema/cr/service.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace cr {

SveventTable::SveventTable() : Table("cr", "svevent")
{
    index("traden", {tradeno});
    index("gsn", {gsno});
    index("ctmn", {ctmno});
    index("goodn", {goodno});
}
const SveventTable svevent;

WkmsgTable::WkmsgTable() : Table("cr", "wkmsg")
{
    uniqueIndex("wkmsgn", {tradeno});
    index("wkmsgd", {tradedate});
}
const WkmsgTable wkmsg;

CrPubmsgTable::CrPubmsgTable() : Table("cr", "cr_pubmsg") {}
const CrPubmsgTable cr_pubmsg;

CrseqnoTable::CrseqnoTable() : Table("cr", "crseqno") {}
const CrseqnoTable crseqno;

SvseqnoTable::SvseqnoTable() : Table("cr", "svseqno") {}
const SvseqnoTable svseqno;

CrwkseqnoTable::CrwkseqnoTable() : Table("cr", "crwkseqno") {}
const CrwkseqnoTable crwkseqno;

const View svevent_sv = seekView("svevent_sv", svevent.tradeno);
const View svevent_lv =
    listView("svevent_lv", from(svevent).orderBy({descending(svevent.tradedate)}), svevent.ctmno, ctm.ctmno);
const View wkmsg_sv = seekView("wkmsg_sv", wkmsg.tradeno);
const View wkmsg_tv = listView(
    "wkmsg_tv", from(wkmsg)
                    .where(wkmsg.okmark != 1)
                    .orderBy({descending(wkmsg.tradedate), descending(wkmsg.tradetime), descending(wkmsg.tradeno)}));
const View pubmsg_v = editView("pubmsg_v", from(cr_pubmsg).orderBy({descending(cr_pubmsg.pubdate)}), {cr_pubmsg.pkno});

} // namespace cr
} // namespace kesta
