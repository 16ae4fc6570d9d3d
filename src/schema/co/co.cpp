// One file for the whole container: its views join tables of all three headers, which must be initialised first.

#include "schema/co/courses.h"
#include "schema/co/lessons.h"
#include "schema/co/registrations.h"
#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
// Inline, so the rest of kesta uses these tables and views without naming co.
inline namespace co {

CokindTable::CokindTable() : Table("co", "cokind")
{
    index("cokindn", {cokno});
}
// Objects of one source file are initialised from top to bottom. A table object must therefore
// stand above the views that name it; a view moved higher would be built from a table not yet
// constructed.
const CokindTable cokind;

ClasskindTable::ClasskindTable() : Table("co", "classkind")
{
    index("classkindn", {classkno});
}
const ClasskindTable classkind;

TimesecTable::TimesecTable() : Table("co", "timesec")
{
    index("timesecn", {tsecno});
}
const TimesecTable timesec;

ClassroomTable::ClassroomTable() : Table("co", "classroom")
{
    index("classroomn", {classno});
}
const ClassroomTable classroom;

SchjobTable::SchjobTable() : Table("co", "schjob")
{
    index("schjobn", {schjno});
}
const SchjobTable schjob;

SclassTable::SclassTable() : Table("co", "sclass")
{
    index("sclassn", {sclassno});
}
const SclassTable sclass;

SclassciTable::SclassciTable() : Table("co", "sclassci")
{
    // The rows belong to a class, and sclassci_v gathers them by this column.
    index("by_class", {sclassno});
}
const SclassciTable sclassci;

// The four tables from here to inseqno are given no index.
CoseqnoTable::CoseqnoTable() : Table("co", "coseqno") {}
const CoseqnoTable coseqno;

ScseqnoTable::ScseqnoTable() : Table("co", "scseqno") {}
const ScseqnoTable scseqno;

RegseqnoTable::RegseqnoTable() : Table("co", "regseqno") {}
const RegseqnoTable regseqno;

InseqnoTable::InseqnoTable() : Table("co", "inseqno") {}
const InseqnoTable inseqno;

const View cokind_v = editView("cokind_v", from(cokind).orderBy({cokind.cokno}), {cokind.cokno, cokind.pkno});
const View cokind_sv = seekView("cokind_sv", cokind.cokno);
const View classkind_v =
    editView("classkind_v", from(classkind).orderBy({classkind.classkno}), {classkind.classkno, classkind.pkno});
const View classkind_sv = seekView("classkind_sv", classkind.classkno);
const View timesec_v = editView("timesec_v", timesec.tsecno);
const View timesec_sv = seekView("timesec_sv", timesec.tsecno);
// Sought by number, but ordered by number and then date, as sclass_sv is too.
const View classroom_sv =
    seekView("classroom_sv", classroom.classno, from(classroom).orderBy({classroom.classno, classroom.datadate}));
const View schjob_v = editView("schjob_v", schjob.schjno);
const View schjob_sv = seekView("schjob_sv", schjob.schjno);
// Lists by name: the name stands before the number and also sets the order.
const View schjob_tv =
    listView("schjob_tv", from(schjob).select({schjob.schjname, schjob.schjno}).orderBy({schjob.schjname}));
const View sclass_v = editView("sclass_v", sclass.sclassno);
const View sclass_sv = seekView("sclass_sv", sclass.sclassno, from(sclass).orderBy({sclass.sclassno, sclass.datadate}));
// Ties the rows to the class with the same sclassno, in the order of line_no.
const View sclassci_v =
    detailView("sclassci_v", sclassci.sclassno, sclass.sclassno, {sclassci.line_no}, {sclassci.pkno});

// Beside its own number, a registration is indexed by member and by class, the two columns on
// which classreg2_tv and classreg_lv are built.
ClassregTable::ClassregTable() : Table("co", "classreg")
{
    index("classregn", {regidno});
    index("by_member", {ctmno});
    index("by_class", {sclassno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const ClassregTable classreg;

// critems, critemo and critemo2 each hang on a registration by regidno and are indexed by it, the
// column that ties their detail views to classreg.
CritemsTable::CritemsTable() : Table("co", "critems")
{
    index("by_registration", {regidno});
}
const CritemsTable critems;

CritemoTable::CritemoTable() : Table("co", "critemo")
{
    index("by_registration", {regidno});
}
const CritemoTable critemo;

Critemo2Table::Critemo2Table() : Table("co", "critemo2")
{
    index("by_registration", {regidno});
}
const Critemo2Table critemo2;

SclassoiTable::SclassoiTable() : Table("co", "sclassoi")
{
    index("by_class", {sclassno});
}
const SclassoiTable sclassoi;

// A column of no table; a view has to add it, as classreg2_tv does through rollCallColumns.
const NumberColumn chkmk{"chkmk", 1};

/// What the front-desk roll call adds to a registration: its tick, and the class's weekly times and status.
static Columns rollCallColumns()
{
    Columns columns{chkmk};
    // Takes the columns by position, both ends included: if tsecno1 stood at 10 and endsec7 at 30,
    // 21 columns would be added. The result thus follows the order in which sclass declares its
    // columns. One inserted between these two joins the view unasked, and one moved outside them
    // drops out.
    for (int position = sclass.tsecno1.position(); position <= sclass.endsec7.position(); ++position)
        columns.push_back(sclass.columns()[position]);
    // Added by itself because the view's condition and the roll call need the status too. If stype
    // were moved into the range above, it would be listed twice.
    columns.push_back(sclass.stype);
    return columns;
}

const View classreg_v = editView("classreg_v", classreg.regidno);
const View classreg_sv = seekView("classreg_sv", classreg.regidno);
const View classreg_lv = listView("classreg_lv", from(classreg), classreg.sclassno, sclass.sclassno);
const View classreg_tv = listView("classreg_tv", from(classreg));
// Keeps registrations with lessons left in classes not yet finished: with times at 10, an rqty of
// 9 is listed and an rqty of 10 is not. rollCallColumns runs while this view is being initialised
// and reads both chkmk and the columns of sclass, so those two must stay defined above it. The
// rows come by date, then by class.
const View classreg2_tv = listView("classreg2_tv",
                                   from(classreg)
                                       .join(sclass, sclass.sclassno == classreg.sclassno)
                                       .with(rollCallColumns())
                                       .where(classreg.rqty < classreg.times && sclass.stype < ClassStatus::Finished)
                                       .orderBy({classreg.datadate, classreg.sclassno}),
                                   classreg.ctmno);
const View critems_v = detailView("critems_v", critems.regidno, classreg.regidno, {critems.line_no}, {critems.pkno});
const View critemo_v = detailView("critemo_v", critemo.regidno, classreg.regidno, {critemo.line_no}, {critemo.pkno});
// Ordered by exdate, unlike the two views above, and it names opkno as well as pkno in its last
// list.
const View critemo2_v =
    detailView("critemo2_v", critemo2.regidno, classreg.regidno, {critemo2.exdate}, {critemo2.opkno, critemo2.pkno});
const View critemo2_tv = listView("critemo2_tv", from(critemo2).orderBy({critemo2.exdate}));

CcallTable::CcallTable() : Table("co", "ccall")
{
    index("ccalln", {tradeno});
    // With the class first and the date second, this index serves a search for one class on one
    // day and also a search for the class alone, but not one for a date alone.
    index("by_class", {sclassno, datadate});
}
const CcallTable ccall;

CcitemTable::CcitemTable() : Table("co", "ccitem")
{
    // Holds the lines of a roll call together and in the order of pkno, which is how ccitem_v
    // reads them.
    index("by_roll_call", {tradeno, pkno});
    index("by_member", {ctmno});
    index("by_class", {sclassno});
    index("by_registration", {regidno}); // a new registration may not take a number that lines still name
}
const CcitemTable ccitem;

BoclassTable::BoclassTable() : Table("co", "boclass")
{
    index("boclassn", {tradeno});
    // The member and the date are indexed apart, so either can be searched without the other.
    index("by_member", {ctmno});
    index("by_date", {bodate});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const BoclassTable boclass;

InclassTable::InclassTable() : Table("co", "inclass")
{
    index("inclassn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const InclassTable inclass;

InitemTable::InitemTable() : Table("co", "initem")
{
    // Gathers the lines of one inclass record, which initem_v ties to it by tradeno.
    index("by_attendance", {tradeno});
}
const InitemTable initem;

const View ccall_v = editView("ccall_v", ccall.tradeno);
const View ccall_sv = seekView("ccall_sv", ccall.tradeno);
// Names pkno in both lists, where the other detail views here order by line_no or exdate.
const View ccitem_v = detailView("ccitem_v", ccitem.tradeno, ccall.tradeno, {ccitem.pkno}, {ccitem.pkno});
const View ccitem_tv = listView("ccitem_tv", from(ccitem));
const View boclass_sv = seekView("boclass_sv", boclass.tradeno);
// boclass itself holds only the numbers schjno and tsecno. The view looks up the name behind the
// first and the begin and end times behind the second, so schjob and timesec must be defined
// before it.
const View boclass_tv =
    listView("boclass_tv", from(boclass)
                               .lookUp({schjob.schjname}, schjob.schjno == boclass.schjno)
                               .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == boclass.tsecno));
const View inclass_v = editView("inclass_v", inclass.tradeno);
const View inclass_sv = seekView("inclass_sv", inclass.tradeno);
const View initem_v = detailView("initem_v", initem.tradeno, inclass.tradeno, {initem.line_no}, {initem.pkno});

} // namespace co
} // namespace kesta
