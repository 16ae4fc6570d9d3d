/*
 * Sets up the table of visits and the work list of cards, and the views that read them. Each visit
 * falls in exactly one of mindata_cv and mindata2_cv, because their conditions are each other's
 * opposite, so a change to one condition needs the same change in the other.
 */
#include "schema/mq/attendance.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

MindataTable::MindataTable() : Table("mq", "mindata")
{
    index("mindatan", {ctmno});
    index("mindatadc", {descending(ctmno), descending(tradedate)});
    index("by_date", {tradedate});
    index("by_entry", {mtime});
    index("by_exit", {mltime});
}
const MindataTable mindata;

AsconTable::AsconTable() : Table("mq", "ascon") {}
const AsconTable ascon;

// A row with an exit time but a blank entry time also counts as open here.
const View mindata_cv =
    listView("mindata_cv", from(mindata)
                               .where(isEmpty(mindata.mtime) || isEmpty(mindata.mltime))
                               .orderBy({descending(mindata.tradedate), descending(mindata.mtime)}));
const View mindata2_cv =
    listView("mindata2_cv",
             from(mindata).where(!isEmpty(mindata.mtime) && !isEmpty(mindata.mltime)).orderBy({mindata.tradedate}),
             mindata.ctmno);
const View ascon_tv = emptyView(
    "ascon_tv", from(ascon).select({ascon.chmod, ascon.cardno, ascon.ctmno, ascon.chdate, ascon.chtime, ascon.upmark2,
                                    ascon.upmark3, ascon.upmark4, ascon.upmark, ascon.machno}));

} // namespace mq
} // namespace kesta
