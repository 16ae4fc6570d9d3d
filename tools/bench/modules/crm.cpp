#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Each member has a visit file, and one open to-do item in his name.
void addVisitFilesAndTodos(Sample& sample)
{
    Transaction tx(sample.site.db());
    const Rows staff = tx.rows(from(sales));
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.ctmname}))) {
        Row file(ctmrec);
        file[ctmrec.ctmno] = member[ctm.ctmno];
        file[ctmrec.datadate] = sample.site.today().addDays(-sample.between(0, 365));
        file[ctmrec.mcontact] = member[ctm.ctmname];
        file[ctmrec.salesno] = sample.oneOf(staff)[sales.salesno];
        tx.insert(file);
        Row item(wkmsg);
        item[wkmsg.tradeno] = *takeNumber(tx, sample.site, numbering::todo());
        item[wkmsg.tradedate] = file[ctmrec.datadate];
        item[wkmsg.tradetime] = "10:00:00";
        item[wkmsg.wksub] = "回電 " + member[ctm.ctmname];
        item[wkmsg.salesno] = file[ctmrec.salesno];
        item[wkmsg.impmark] = sample.between(0, 9);
        tx.insert(item);
    }
    tx.commit();
}

double openVisitFiles(Desk& desk, int)
{
    return openAndDraw(desk, "ctmrec");
}

double findVisitFile(Desk& desk, int)
{
    return searchByName(desk, "recsfmt");
}

/// The plain join of the visit files and the members whose name holds the part, in the list's order, up to the list's
/// first page: a part of a name can be anywhere in it, so no index serves it, and the floor reads every name too. The
/// codes are joined by the key that their indexes hold. The page is put in a plain table of the list's columns and
/// painted.
double bareFindVisitFile(Bare& bare, BareList& list)
{
    constexpr int firstPage = 60;
    return timed([&] {
        list.show(bare.query(
            QString("SELECT f.ctmno, m.ctmname, f.mcontact, m.tel1, m.fax1, m.ctmname2, m.addressc, f.salesno "
                    "FROM mq.ctmrec f JOIN kd.ctm m ON %1 = %2 WHERE %3 ORDER BY %4, f.ctmno LIMIT %5")
                .arg(bare.sortKey("m.ctmno"), bare.sortKey("f.ctmno"), bare.contains("m.ctmname"),
                     bare.sortKey("m.ctmname"))
                .arg(firstPage),
            {bare.containsParameter(searchedName)}));
    });
}

double browseVisitFilesByName(Desk& desk, int repetition)
{
    return resort(desk, "lookctmrecbrs", "客戶會員代號", "客戶會員名稱", repetition);
}

double openTodoList(Desk& desk, int)
{
    return openAndQuit(desk, "wkregistry");
}

} // namespace

/// Visit files and to-do items.
BenchModule crmBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "visit-files",
                 .after = {"master-data", "members"},
                 .fill = addVisitFilesAndTodos,
                 .copied = {{&ctmrec}, {&wkmsg}},
                 .renumbered = {{&wkmsg.tradeno, u'L'}}},
            },
        .cases =
            {
                {"open-visits", 7, [](Context& c) { return atDesk(c.large, openVisitFiles); },
                 [](Context& c) { return atDesk(c.small, openVisitFiles); }},
                {"find-visit-by-name", 7, [](Context& c) { return atDesk(c.large, findVisitFile); },
                 [](Context& c) {
                     auto list =
                         std::make_shared<BareList>(QStringList{"客戶會員代號", "客戶會員名稱", "主要聯絡人", "電話",
                                                                "傳真", "公司名稱", "公司住址", "主要業務"});
                     return bare(c.large, [list](Bare& b, int) { return bareFindVisitFile(b, *list); });
                 }},
                {"browse-visits-by-name", 5, [](Context& c) { return atDesk(c.large, browseVisitFilesByName); },
                 [](Context& c) { return atDesk(c.small, browseVisitFilesByName); }},
                {"open-todo-list", 7, [](Context& c) { return atDesk(c.large, openTodoList); },
                 [](Context& c) { return atDesk(c.small, openTodoList); }},
            },
    };
}

} // namespace kesta
