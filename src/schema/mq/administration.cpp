/*
 * Sets up the tables for serial numbers, users and their rights, ready-made phrases and old
 * bulletins. Rights belong to a user by logno, and phrases to a group by phmstno. The views cover
 * users, rights and phrases; the number tables have neither index nor view.
 */
#include "schema/mq/administration.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

MqseqnoTable::MqseqnoTable() : Table("mq", "mqseqno") {}
const MqseqnoTable mqseqno;

CashseqnoTable::CashseqnoTable() : Table("mq", "cashseqno") {}
const CashseqnoTable cashseqno;

UsermarkTable::UsermarkTable() : Table("mq", "usermark")
{
    index("by_user", {logno});
}
const UsermarkTable usermark;

UseritemTable::UseritemTable() : Table("mq", "useritem")
{
    index("by_user", {logno, funno});
}
const UseritemTable useritem;

PhmstTable::PhmstTable() : Table("mq", "phmst")
{
    // Unique, since phrases name their group by this text alone: two groups of one name would
    // share their phrases.
    uniqueIndex("phmstn", {phmstno});
}
const PhmstTable phmst;

PhraseTable::PhraseTable() : Table("mq", "phrase")
{
    index("phrasen", {phmstno, pkno});
}
const PhraseTable phrase;

PubmsgTable::PubmsgTable() : Table("mq", "pubmsg")
{
    index("pubmsgn", {pkno});
}
const PubmsgTable pubmsg;

const View usermark_v = editView("usermark_v", usermark.logno);
// Only the code and name are selected, which keeps logid, the password hash, out of the picker.
const View usermark_sv =
    seekView("usermark_sv", usermark.logno, from(usermark).select({usermark.logno, usermark.logname}));
const View useritem_v = detailView("useritem_v", useritem.logno, usermark.logno, {useritem.funno}, {useritem.funno});
const View phmst_v = editView("phmst_v", phmst.phmstno);
const View phrase_v = detailView("phrase_v", phrase.phmstno, phmst.phmstno, {phrase.phrasename}, {phrase.pkno});
const View phrase_sv = seekView("phrase_sv", phrase.phmstno, from(phrase).orderBy({phrase.phrasename}));

} // namespace mq
} // namespace kesta
