#include "schema/mq/monthly.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

PaysetTable::PaysetTable() : Table("mq", "payset")
{
    index("paysetn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const PaysetTable payset;

WorkiTable::WorkiTable() : Table("mq", "worki")
{
    index("workin", {workno});
}
const WorkiTable worki;

WorksetTable::WorksetTable() : Table("mq", "workset")
{
    index("worksetn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const WorksetTable workset;

WorkTable::WorkTable() : Table("mq", "work")
{
    index("workn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const WorkTable work;

const View payset_sv = seekView("payset_sv", payset.tradeno);
const View worki_v = editView("worki_v", from(worki).orderBy({worki.workno}), {worki.pkno});
const View worki_sv = seekView("worki_sv", worki.workno);
const View workset_v = recordView("workset_v", workset.tradeno);
const View workset_sv = seekView("workset_sv", workset.tradeno);
const View work_v = recordView("work_v", work.tradeno);
const View work_sv = seekView("work_sv", work.tradeno);

} // namespace mq
} // namespace kesta
