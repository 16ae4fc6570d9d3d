#include "schema/kd/members.h"

#include "schema/views.h"

namespace kesta {
inline namespace kd {

CtmTable::CtmTable() : Table("kd", "ctm")
{
    index("ctmn", {ctmno});
    index("ctmm", {ctmname});
    index("ctmt", {tel1});
    index("ctmad", {addressc});
    index("ctmid", {idno});
    index("ctmc", {cardno});
    index("by_group", {groupno});
    index("by_kind", {ckindno});
    index("by_fax", {fax1});
    index("by_tax_number", {ctmidno});
}
const CtmTable ctm;

const View ctm_v = editView("ctm_v", ctm.ctmno);
// The picker's short name has ten bytes, where the member's has fifty.
const View ctm_sv = seekView(
    "ctm_sv", ctm.ctmno,
    from(ctm).select({ctm.ctmno, ctm.ckindno, ctm.datadate, ctm.ctmname, ctm.shortname}).cut(ctm.shortname, 10));
const View ctm_cv = emptyView("ctm_cv", from(ctm).select({ctm.ctmno, ctm.rem}).orderBy({ctm.ctmno}));

} // namespace kd
} // namespace kesta
