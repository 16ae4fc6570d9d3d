/*
 * Sets up the small code lists and the two kinds of custom field template, each with one index,
 * followed by their views. Some lists are edited by line_no but looked up by their code, so the
 * two orders can differ.
 */
#include "schema/mq/codes.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

CkindTable::CkindTable() : Table("mq", "ckind")
{
    // The index serves lookups by code, as in ckind_sv and ckind_cv; ckind_v goes by line_no
    // instead.
    index("ckindn", {ckindno});
}
const CkindTable ckind;

IdtypeTable::IdtypeTable() : Table("mq", "idtype")
{
    index("idtypen", {idnameno});
}
const IdtypeTable idtype;

CtmareaTable::CtmareaTable() : Table("mq", "ctmarea")
{
    index("ctmarean", {areano});
}
const CtmareaTable ctmarea;

JobTable::JobTable() : Table("mq", "job")
{
    index("jobn", {line_no});
}
const JobTable job;

PosinTable::PosinTable() : Table("mq", "posin")
{
    index("posinn", {line_no});
}
const PosinTable posin;

InceptypTable::InceptypTable() : Table("mq", "inceptyp")
{
    index("trann", {line_no});
}
const InceptypTable inceptyp;

CapTable::CapTable() : Table("mq", "cap")
{
    index("capn", {exno});
}
const CapTable cap;

GoodscapTable::GoodscapTable() : Table("mq", "goodscap")
{
    index("goodscapn", {exno});
}
const GoodscapTable goodscap;

const View ckind_v = editView("ckind_v", ckind.line_no);
const View ckind_sv = seekView("ckind_sv", ckind.ckindno);
const View ckind_cv = listView("ckind_cv", from(ckind).orderBy({ckind.ckindno}));
const View idtype_v = editView("idtype_v", idtype.idnameno);
const View idtype_sv = seekView("idtype_sv", idtype.idnameno);
const View ctmarea_v = editView("ctmarea_v", ctmarea.line_no);
const View job_v = editView("job_v", job.line_no);
const View posin_v = editView("posin_v", posin.line_no);
const View inceptyp_v = editView("inceptyp_v", inceptyp.line_no);
// Only the template code and the kind of member are selected. The captions and default values are
// not in this view and must be read from the table.
const View cap_sv = seekView("cap_sv", cap.exno, from(cap).select({cap.exno, cap.ckindno}));
const View goodscap_sv =
    seekView("goodscap_sv", goodscap.exno, from(goodscap).select({goodscap.exno, goodscap.kindno}));

} // namespace mq
} // namespace kesta
