#include "schema/mq/development.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

AposampTable::AposampTable() : Table("mq", "aposamp")
{
    index("aposampn", {line_no});
}
const AposampTable aposamp;

ApoTable::ApoTable() : Table("mq", "apo")
{
    index("apon", {tradeno});
}
const ApoTable apo;

ApogoTable::ApogoTable() : Table("mq", "apogo")
{
    index("apogon", {tradeno});
    index("apogom", {monthno});
}
const ApogoTable apogo;

ApogholiTable::ApogholiTable() : Table("mq", "apogholi")
{
    index("apogholin", {tradeno, line_no});
}
const ApogholiTable apogholi;

ApoitemTable::ApoitemTable() : Table("mq", "apoitem")
{
    index("apoitemn", {tradeno, line_no});
}
const ApoitemTable apoitem;

Apoitem2Table::Apoitem2Table() : Table("mq", "apoitem2")
{
    index("apoitem2n", {tradeno, line_no});
}
const Apoitem2Table apoitem2;

Apoitem3Table::Apoitem3Table() : Table("mq", "apoitem3")
{
    index("apoitem3n", {tradeno, line_no});
}
const Apoitem3Table apoitem3;

Apoitem4Table::Apoitem4Table() : Table("mq", "apoitem4")
{
    index("apoitem4n", {tradeno, line_no});
}
const Apoitem4Table apoitem4;

Apoitem5Table::Apoitem5Table() : Table("mq", "apoitem5")
{
    index("apoitem5n", {tradeno, line_no});
}
const Apoitem5Table apoitem5;

ApoitemgTable::ApoitemgTable() : Table("mq", "apoitemg")
{
    index("apoitemgn", {tradeno, line_no});
}
const ApoitemgTable apoitemg;

Apoitemg2Table::Apoitemg2Table() : Table("mq", "apoitemg2")
{
    index("apoitemgn2", {tradeno, line_no});
}
const Apoitemg2Table apoitemg2;

Apoitemg3Table::Apoitemg3Table() : Table("mq", "apoitemg3")
{
    index("apoitemgn3", {tradeno, line_no});
}
const Apoitemg3Table apoitemg3;

Apoitemg4Table::Apoitemg4Table() : Table("mq", "apoitemg4")
{
    index("apoitemgn4", {tradeno, line_no});
}
const Apoitemg4Table apoitemg4;

Apoitemg5Table::Apoitemg5Table() : Table("mq", "apoitemg5")
{
    index("apoitemgn5", {tradeno, line_no});
}
const Apoitemg5Table apoitemg5;

const View apo_v = editView("apo_v", apo.tradeno);
const View apo_sv = seekView("apo_sv", apo.tradeno);
const View apoitem_v = detailView("apoitem_v", apoitem.tradeno, apo.tradeno, {apoitem.line_no}, {apoitem.pkno});
const View apoitem2_v = detailView("apoitem2_v", apoitem2.tradeno, apo.tradeno, {apoitem2.line_no}, {apoitem2.pkno});
const View apoitem3_v = detailView("apoitem3_v", apoitem3.tradeno, apo.tradeno, {apoitem3.line_no}, {apoitem3.pkno});
const View apoitem4_v = detailView("apoitem4_v", apoitem4.tradeno, apo.tradeno, {apoitem4.line_no}, {apoitem4.pkno});
const View apoitem5_v = detailView("apoitem5_v", apoitem5.tradeno, apo.tradeno, {apoitem5.line_no}, {apoitem5.pkno});
const View apogo_v = editView("apogo_v", apogo.tradeno);
const View apogo_sv = seekView("apogo_sv", apogo.tradeno);
const View apoitemg_v = detailView("apoitemg_v", apoitemg.tradeno, apogo.tradeno, {apoitemg.line_no}, {apoitemg.pkno});
const View apoitemg2_v =
    detailView("apoitemg2_v", apoitemg2.tradeno, apogo.tradeno, {apoitemg2.line_no}, {apoitemg2.pkno});
const View apoitemg3_v =
    detailView("apoitemg3_v", apoitemg3.tradeno, apogo.tradeno, {apoitemg3.line_no}, {apoitemg3.pkno});
const View apoitemg4_v =
    detailView("apoitemg4_v", apoitemg4.tradeno, apogo.tradeno, {apoitemg4.line_no}, {apoitemg4.pkno});
const View apoitemg5_v =
    detailView("apoitemg5_v", apoitemg5.tradeno, apogo.tradeno, {apoitemg5.line_no}, {apoitemg5.pkno});
const View apogholi_v = detailView("apogholi_v", apogholi.tradeno, apogo.tradeno, {apogholi.line_no}, {apogholi.pkno});

} // namespace mq
} // namespace kesta
