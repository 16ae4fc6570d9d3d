/*
 * Selects members or memberships and packs them into report jobs with the criteria or company
 * values beside the rows. Most reports are a single query, and the two on memberships share its
 * joins and differ in the date tested and the order. The family tree instead reads its members
 * once, indexes them by code and by parent, and walks the indexes in memory.
 */
#include "members/reports/membership_reports.h"

#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

const TextColumn indentedName{"treename", 80};
const IntegerColumn depth{"depth"};

Columns treeColumns()
{
    return {ctm.ctmno, ctm.ctmname, ctm.parentno, ctm.agnation, ctm.datingno, ctm.tel1, ctm.birthdate};
}

Query membershipLines()
{
    return from(ctmitem)
        .lookUp({ctm.ctmname, ctm.tel1, ctm.chgmode}, ctm.ctmno == ctmitem.ctmno)
        .lookUp({idtype.idname}, idtype.idnameno == ctmitem.idnameno);
}

} // namespace

Outcome<ReportJob> memberLabels(const Site& site, const LabelCriteria& criteria)
{
    const auto custom = udfwhere(site.db(), criteria.conditions);
    // Checked before use, since `*custom` below needs a condition that was not refused.
    if (custom.refused())
        return custom.refusal();
    const Query members = from(ctm)
                              .where(within(ctm.ctmno, criteria.codes))
                              .where(equalsIfGiven(ctm.areano, trimBlanks(criteria.area)))
                              .where(equalsIfGiven(ctm.placeno, trimBlanks(criteria.district)))
                              .where(*custom)
                              .orderBy({ctm.ctmno});
    const Company company = site.company();
    return ReportJob{"lplabelc",
                     site.db().rows(members),
                     {{"_xetitle", company.englishTitle},
                      {"_xeaddress1", company.englishAddress1},
                      {"_xeaddress2", company.englishAddress2},
                      {"_xmail", company.mail}}};
}

ReportJob familyTree(const Reader& db, const FamilyTreeCriteria& criteria)
{
    const Rows members =
        db.rows(from(ctm).select(treeColumns()).where(within(ctm.ctmno, criteria.codes)).orderBy({ctm.ctmno}));
    // Both indexes point into `members`, which must stay unchanged and alive until the walk is
    // done.
    std::map<QString, const Row*> byCode;
    // Equal keys keep their order of insertion, so the children of one parent stay in code order.
    std::multimap<QString, const Row*> below;
    for (const Row& member : members) {
        byCode.try_emplace(member[ctm.ctmno], &member);
        if (!isBlank(member[ctm.parentno]))
            below.emplace(member[ctm.parentno], &member);
    }

    Rows tree(treeColumns());
    tree.addColumns({indentedName, depth});
    std::set<QString> listed;
    // Iterative, so that a long line of descent cannot exhaust the stack; `listed` breaks every loop.
    const auto descend = [&](const Row& top) {
        std::vector<std::pair<const Row*, int>> waiting{{&top, 0}};
        while (!waiting.empty()) {
            const auto [member, level] = waiting.back();
            waiting.pop_back();
            if (!listed.insert((*member)[ctm.ctmno]).second)
                continue;
            // The range decides only who is printed; the children are queued either way. If a top
            // of generation 1 is outside the range, its child of generation 2 still appears, with
            // depth 1 and two wide spaces.
            if (within(ctm.datingno, criteria.generations).matches(*member)) {
                Row& row = tree.add();
                for (const ColumnRef& column : treeColumns())
                    row.set(*column, member->value(*column));
                row[indentedName] = QString(level * 2, u'　') + (*member)[ctm.ctmname];
                row[depth] = level;
            }
            const auto [first, last] = below.equal_range((*member)[ctm.ctmno]);
            std::vector<const Row*> children;
            for (auto child = first; child != last; ++child)
                children.push_back(child->second);
            // The last entry pushed is taken first, so children go on in reverse: A, B, C are
            // pushed as C, B, A, and A's whole branch is listed before B.
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                waiting.emplace_back(*child, level + 1);
        }
    };
    // A top is a member whose parent is not among the rows read, for instance outside the code
    // range, or who is their own parent. Tops go first; otherwise a child with a lower code than
    // its parent would be listed as a top itself.
    for (const Row& member : members)
        if (!byCode.contains(member[ctm.parentno]) || member[ctm.parentno] == member[ctm.ctmno])
            descend(member);
    // `listed` makes this pass skip everyone already reached from a top.
    for (const Row& member : members) // those in a loop, who have no top
        descend(member);
    return {"rpmebdi",
            std::move(tree),
            {{"cBctmno", criteria.codes.from},
             {"cEctmno", criteria.codes.to},
             {"nBdating", criteria.generations.from},
             {"nEdating", criteria.generations.to}}};
}

ReportJob membershipsEnding(const Reader& db, const MembershipCriteria& criteria)
{
    const Query lines = membershipLines()
                            .where(within(ctmitem.enddate, criteria.dates))
                            .where(equalsIfGiven(ctmitem.idnameno, trimBlanks(criteria.type)))
                            .orderBy({ctmitem.enddate, ctmitem.ctmno});
    return {"rpctmend",
            db.rows(lines),
            {{"dBdate", criteria.dates.from}, {"dEdate", criteria.dates.to}, {"cIdnameno", criteria.type}}};
}

ReportJob membershipsBegun(const Reader& db, const MembershipCriteria& criteria)
{
    // The type leads the order, so that memberships of one type stand together.
    const Query lines = membershipLines()
                            .where(within(ctmitem.indate, criteria.dates))
                            .where(equalsIfGiven(ctmitem.idnameno, trimBlanks(criteria.type)))
                            .orderBy({ctmitem.idnameno, ctmitem.indate, ctmitem.ctmno});
    return {"rpctmitem",
            db.rows(lines),
            {{"dBdate", criteria.dates.from}, {"dEdate", criteria.dates.to}, {"cIdnameno", criteria.type}}};
}

Decimal highestGeneration(const Reader& db)
{
    const auto top = db.first(from(ctm).select({ctm.datingno}).orderBy({ctm.datingno}).reversed());
    return top ? Decimal((*top)[ctm.datingno]) : Decimal();
}

} // namespace kesta
