/*
 * Sets up rental slips and return slips, each as a head table with a line table, and their views.
 * Lines belong to their head by tradeno, and a return line also points back at the rental line
 * through otradeno and bpkno. The views take columns of these tables, so they stay below them.
 */
#include "schema/kd/rentals.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace kd {

BorrowTable::BorrowTable() : Table("kd", "borrow")
{
    index("borrown", {tradeno});
    index("by_member", {ctmno});
    // The browse list is ordered by the member's name.
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno);
}
const BorrowTable borrow;

BritemTable::BritemTable() : Table("kd", "britem")
{
    index("britemn", {tradeno});
    index("britemg", {tradeno, goodno});
    // Matches the pair otradeno and bpkno by which a return line names its rental line.
    index("britemb", {tradeno, pkno});
}
const BritemTable britem;

RetborTable::RetborTable() : Table("kd", "retbor")
{
    index("retborn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const RetborTable retbor;

RetitemTable::RetitemTable() : Table("kd", "retitem")
{
    index("retitemn", {tradeno});
    index("retitemg", {goodno});
    // Rows stored before this column existed count as ReturnReach::Unknown, so 0 must keep that
    // meaning.
    since("06.00.0205", reached);
}
const RetitemTable retitem;

const View borrow_v = editView("borrow_v", borrow.tradeno);
const View borrow_sv = seekView("borrow_sv", borrow.tradeno);
const View britem_v = detailView("britem_v", britem.tradeno, borrow.tradeno, {}, {britem.goodno, britem.pkno});
const View retbor_v = editView("retbor_v", retbor.tradeno);
const View retbor_sv = seekView("retbor_sv", retbor.tradeno);
const View retitem_v = detailView("retitem_v", retitem.tradeno, retbor.tradeno, {}, {retitem.goodno});

} // namespace kd
} // namespace kesta
