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

/// The members whose name holds the part, read once (a part of a name can be anywhere in it, so no index serves it),
/// then the visit files of those members that the list is handed, the first 200 in its order, read off the files'
/// index of the members' codes and sorted by the copies of their names that they keep; the list's window made, as the
/// search opens its own, and the list's columns of them put in its plain table, of which the rows in sight are painted.
double bareFindVisitFile(Bare& bare, int repetition)
{
    constexpr int handedHits = 200;
    static const QStringList heads{"客戶會員代號", "客戶會員名稱", "主要聯絡人", "電話",
                                   "傳真",         "公司名稱",     "公司住址",   "主要業務"};
    static const std::vector<const Column*> columns{&ctmrec.ctmno, &ctm.ctmname,  &ctmrec.mcontact, &ctm.tel1,
                                                    &ctm.fax1,     &ctm.ctmname2, &ctm.addressc,    &ctmrec.salesno};
    if (repetition == 0)
        warmList(heads, columns);
    std::unique_ptr<BareList> list;
    return timed([&] {
        const auto members =
            bare.query(QString("SELECT ctmno, ctmname, tel1, fax1, ctmname2, addressc FROM kd.ctm WHERE %1")
                           .arg(bare.contains("ctmname")),
                       {bare.containsParameter(searchedName)});
        QHash<QString, const QStringList*> byCode;
        QStringList codes;
        for (const QStringList& member : members) {
            byCode.insert(member.value(0), &member);
            codes << member.value(0);
        }
        std::vector<QStringList> shown;
        if (!codes.isEmpty()) {
            const auto files =
                bare.query(QString("SELECT ctmno, mcontact, salesno FROM mq.ctmrec WHERE %1 IN (%2) "
                                   "ORDER BY ctmname__copy, %1, %3 LIMIT %4")
                               .arg(bare.sortKey("ctmno"), QStringList(codes.size(), "?").join(", "), bare.rowId())
                               .arg(handedHits),
                           codes);
            for (const QStringList& file : files) {
                const QStringList& member = *byCode.value(file.value(0));
                shown.push_back({file.value(0), member.value(1), file.value(1), member.value(2), member.value(3),
                                 member.value(4), member.value(5), file.value(2)});
            }
        }
        list = std::make_unique<BareList>(heads, columns);
        list->show(std::move(shown));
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
                {"open-visits",
                 7,
                 [](Context& c) { return atDesk(c.large, openVisitFiles); },
                 {},
                 [](Context& c) { return atDesk(c.small, openVisitFiles); }},
                {"find-visit-by-name", 7, [](Context& c) { return atDesk(c.large, findVisitFile); },
                 [](Context& c) { return bare(c.large, bareFindVisitFile); }},
                {"browse-visits-by-name",
                 11,
                 [](Context& c) { return atDesk(c.large, browseVisitFilesByName); },
                 {},
                 [](Context& c) { return atDesk(c.small, browseVisitFilesByName); }},
                {"open-todo-list",
                 7,
                 [](Context& c) { return atDesk(c.large, openTodoList); },
                 {},
                 [](Context& c) { return atDesk(c.small, openTodoList); }},
            },
    };
}

} // namespace kesta
