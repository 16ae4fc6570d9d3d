/*
 * Sets up the sheets of daily results and monthly targets, the starting lines for them, and their
 * views. Both kinds of sheet have five pages, and each page has its own table, joined to its sheet
 * by tradeno. A page's class serves twice: as the results table itself, and as the base of the
 * target table, which adds the month. Days off hang on the target sheet as a sixth set of lines.
 */
#include "schema/mq/development.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

AposampTable::AposampTable() : Table("mq", "aposamp")
{
    // The starting lines of all five pages lie together in this table; funno tells the pages
    // apart, and the index follows line_no alone.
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
    // Days off are keyed by sheet, not by month, so two salespeople's sheets for the same month
    // each keep their own.
    index("apogholin", {tradeno, line_no});
}
const ApogholiTable apogholi;

// The names are parameters because the results and target tables share this constructor. It can
// index only the columns declared in this class: monthno belongs to the derived class and is not
// yet constructed when this runs.
ApoitemTable::ApoitemTable(const char* name, const char* indexName) : Table("mq", name)
{
    index(indexName, {tradeno, line_no});
}
const ApoitemTable apoitem{"apoitem", "apoitemn"};
const ApoitemgTable apoitemg{"apoitemg", "apoitemgn"};

Apoitem2Table::Apoitem2Table(const char* name, const char* indexName) : Table("mq", name)
{
    index(indexName, {tradeno, line_no});
}
const Apoitem2Table apoitem2{"apoitem2", "apoitem2n"};
// Index names are passed in full, not built from the table name. Here the digit comes last, as in
// "apoitemgn2", whereas the results table has "apoitem2n".
const Apoitemg2Table apoitemg2{"apoitemg2", "apoitemgn2"};

Apoitem3Table::Apoitem3Table(const char* name, const char* indexName) : Table("mq", name)
{
    index(indexName, {tradeno, line_no});
}
const Apoitem3Table apoitem3{"apoitem3", "apoitem3n"};
const Apoitemg3Table apoitemg3{"apoitemg3", "apoitemgn3"};

Apoitem4Table::Apoitem4Table(const char* name, const char* indexName) : Table("mq", name)
{
    index(indexName, {tradeno, line_no});
}
const Apoitem4Table apoitem4{"apoitem4", "apoitem4n"};
const Apoitemg4Table apoitemg4{"apoitemg4", "apoitemgn4"};

Apoitem5Table::Apoitem5Table(const char* name, const char* indexName) : Table("mq", name)
{
    index(indexName, {tradeno, line_no});
}
const Apoitem5Table apoitem5{"apoitem5", "apoitem5n"};
const Apoitemg5Table apoitemg5{"apoitemg5", "apoitemgn5"};

const View apo_v = editView("apo_v", apo.tradeno);
const View apo_sv = seekView("apo_sv", apo.tradeno);
// Lines are numbered twice: line_no within the sheet, and pkno, whose last value for each page the
// sheet keeps in imaxno1 to imaxno5.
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
// The last pkno of these lines is in apogo.imaxno6, which access by number does not reach, as it
// covers only the five pages.
const View apogholi_v = detailView("apogholi_v", apogholi.tradeno, apogo.tradeno, {apogholi.line_no}, {apogholi.pkno});

} // namespace mq
} // namespace kesta
