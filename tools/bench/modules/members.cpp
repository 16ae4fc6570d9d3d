#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// A new person in the copy of a member, so that names and telephones spread as in a real club.
void renewPerson(Sample& sample, Row& member)
{
    const QString name = sample.personName();
    member[ctm.ctmname] = name;
    member[ctm.shortname] = name.mid(1);
    member[ctm.tel1] = "02-2" + sample.digits(7);
    member[ctm.motel2] = "09" + sample.digits(8);
    member[ctm.addressc] = sample.address();
    member[ctm.email] = member[ctm.ctmno].toLower() + "@example.com";
    member[ctm.cardno] = "8" + sample.digits(9);
}

double openMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb");
}

double nextMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb", repetition);
}

double openEditionMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb3");
}

/// With the lists of the member edition's second editor.
double nextEditionMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb3", repetition);
}

double loadValueTemplate(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("mrvalue");
    desk.clerk.press("nextbtn").press("修改");
    const double ms = timed([&] {
        desk.clerk.press("代入範本");
        desk.paint();
    });
    desk.clerk.press("還原");
    return ms;
}

double pickMember(Desk& desk, int)
{
    return openAndQuit(desk, "seekctm");
}

double searchName(Desk& desk, int)
{
    return searchByName(desk, "ctmsfmt");
}

/// Every hit by the bare query, and the list's columns of them put in a plain table and painted.
double bareSearchName(Bare& bare, BareList& list)
{
    return timed([&] {
        const auto hits = bare.query(
            QString("SELECT * FROM kd.ctm WHERE %1 ORDER BY %2").arg(bare.contains("ctmname"), bare.sortKey("ctmname")),
            {bare.containsParameter(searchedName)});
        std::vector<QStringList> shown;
        for (const QStringList& hit : hits) {
            QStringList& row = shown.emplace_back();
            for (const TextColumn* column :
                 {&ctm.ctmno, &ctm.ctmname, &ctm.tel1, &ctm.idno, &ctm.addressc, &ctm.addressc2, &ctm.addressr})
                row << hit.value(column->position());
        }
        list.show(shown);
    });
}

double browseByName(Desk& desk, int repetition)
{
    return resort(desk, "lookmebbrs", "會員代號", "會員名稱", repetition);
}

double bareBrowseByName(Bare& bare)
{
    return timed([&] { bare.query("SELECT ctmname FROM kd.ctm ORDER BY " + bare.sortKey("ctmname")); });
}

} // namespace

/// The members, their measured values, and the screens and lists of members.
BenchModule memberBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "members",
                 .after = {"master-data"},
                 .fill =
                     [](Sample& sample) {
                         addMembers(sample);
                         addMemberValues(sample);
                     },
                 .copied = {{&ctm, renewPerson}, {&ctm2}, {&ctmitem}, {&mebenui}, {&mrvalue}, {&mritem}},
                 .renumbered = {{&ctm.ctmno, u'Z'}, {&mrvalue.tradeno, u'S'}}},
            },
        .cases =
            {
                {"open-member", 7, [](Context& c) { return atDesk(c.large, openMember); },
                 [](Context& c) { return atDesk(c.small, openMember); }},
                {"next-member", 21, [](Context& c) { return atDesk(c.large, nextMember); },
                 [](Context& c) { return atDesk(c.small, nextMember); }},
                {"open-member-edition", 7, [](Context& c) { return atDesk(c.large, openEditionMember); },
                 [](Context& c) { return atDesk(c.small, openEditionMember); }},
                {"next-member-edition", 21, [](Context& c) { return atDesk(c.large, nextEditionMember); },
                 [](Context& c) { return atDesk(c.small, nextEditionMember); }},
                {"value-template", 7, [](Context& c) { return atDesk(c.large, loadValueTemplate); },
                 [](Context& c) { return atDesk(c.small, loadValueTemplate); }},
                {"pick-member", 7, [](Context& c) { return atDesk(c.large, pickMember); },
                 [](Context& c) { return atDesk(c.small, pickMember); }},
                {"search-name", 7, [](Context& c) { return atDesk(c.large, searchName); },
                 [](Context& c) {
                     auto list =
                         std::make_shared<BareList>(QStringList{"客戶會員代號", "客戶會員名稱", "電話", "身份證號",
                                                                "通訊地址", "戶籍地址", "發票地址", "專屬欄位"});
                     return bare(c.large, [list](Bare& b, int) { return bareSearchName(b, *list); });
                 }},
                {"browse-by-name", 5, [](Context& c) { return atDesk(c.large, browseByName); },
                 [](Context& c) { return bare(c.large, [](Bare& b, int) { return bareBrowseByName(b); }); }},
            },
    };
}

} // namespace kesta
