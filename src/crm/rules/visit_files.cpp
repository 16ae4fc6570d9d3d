/*
 * Holds the rules of the visit file and the queries that list it. Copying contacts and working out
 * the margin change the row passed in and leave the saving to the caller. The search builds on
 * visitFilesWithMembers, so its results carry the same member columns as that query, while
 * browsing has a query of its own that adds the salesperson's name.
 */
#include "crm/rules/visit_files.h"

namespace kesta {

bool copyMemberContact(const Reader& db, Row& file)
{
    // Found before anything is written, so a failed copy leaves the file's old contact details
    // whole.
    const auto member = db.find(ctm.ctmno, file[ctmrec.ctmno]);
    if (!member)
        return false;
    // The contact name is cut to the width of the file's column; the details after it are taken as
    // they are.
    file[ctmrec.mcontact] = (*member)[ctm.attention].left(ctmrec.mcontact.width());
    file[ctmrec.mtel] = (*member)[ctm.tel1];
    file[ctmrec.mfax] = (*member)[ctm.fax1];
    file[ctmrec.mmobile] = (*member)[ctm.motel2];
    file[ctmrec.memail] = (*member)[ctm.email];
    file[ctmrec.posin] = db.lookUp(ctm2.posiname, ctm2.ctmno == file[ctmrec.ctmno]);
    return true;
}

Verdict mayChangeVisitFile(const Site& site, const Row& file, bool deleting)
{
    if (!site.settings()[setting::visitsLockedToOwner])
        return {};
    // Trimmed on both sides, so that padding in the login or in the stored code does not make the
    // owner a stranger.
    if (site.session().user.trimmed() == file[ctmrec.salesno].trimmed())
        return {};
    return Refusal{deleting ? "S 權限不足，您不是此單的主要業務，不可刪除"
                            : "S 權限不足，您不是此單的主要業務，不可修改"};
}

void fillMargin(Row& product)
{
    // A quote of 100 against 80 gives 20. An amount other than 0 is kept even when the prices
    // change later, so it has to be set to 0 to be worked out again.
    if (product[ctmsitem.pamount].isZero())
        product[ctmsitem.pamount] = product[ctmsitem.qprice] - product[ctmsitem.dprice];
}

Query visitFilesWithMembers()
{
    return from(ctmrec)
        .select({ctmrec.ctmno, ctmrec.mcontact, ctmrec.salesno})
        .lookUp({ctm.ctmname, ctm.tel1, ctm.fax1, ctm.ctmname2, ctm.addressc}, ctm.ctmno == ctmrec.ctmno);
}

std::optional<Query> findVisitFiles(const VisitFileSearch& search)
{
    enum Compare { Contains, BeginsWith, Equals };
    const auto test = [](const Column& column, const QString& typed, Compare compare) {
        const QString text = typed.trimmed();
        // For "Lin", Contains looks for "%Lin%" and BeginsWith for "Lin%"; Equals takes the text
        // literally, without wildcards.
        return compare == Equals ? column == Value(text)
                                 : isLike(column, (compare == Contains ? "%" : "") + text + "%");
    };
    const Query files = visitFilesWithMembers();
    // The order of the rows is the order of precedence. The rows refer to the caller's texts
    // without copying them, which is enough because they are used before the function returns.
    const struct {
        const QString& typed;
        const Column& column;
        Compare compare;
        bool ofMember;
    } conditions[] = {
        {search.namePart, ctm.ctmname, Contains, true},
        {search.contactPart, ctmrec.mcontact, Contains, false},
        // A code from the list, whole: the staff box is as wide as the code.
        {search.staff, ctmrec.salesno, Equals, false},
        {search.phoneBeginning, ctm.tel1, BeginsWith, true},
        {search.faxBeginning, ctm.fax1, BeginsWith, true},
        {search.companyPart, ctm.ctmname2, Contains, true},
        {search.addressPart, ctm.addressc, Contains, true},
    };
    for (const auto& condition : conditions) {
        // Blank conditions are passed over; the first other one returns from the loop, so a name
        // typed together with a telephone searches by name alone.
        if (condition.typed.trimmed().isEmpty())
            continue;
        const Condition wanted = test(condition.column, condition.typed, condition.compare);
        // The members are sought first, so that the member of each file is looked up only for the files found.
        const Query found = condition.ofMember
                                ? files.where(oneOf(ctmrec.ctmno, from(ctm).select({ctm.ctmno}).where(wanted)))
                                : files.where(wanted);
        // Sorted by the compared column, with the file's code to settle the order of equal values.
        return found.orderBy({condition.column, ctmrec.ctmno});
    }
    return std::nullopt;
}

Query visitFilesToBrowse()
{
    return from(ctmrec)
        .lookUp({ctm.ctmname, ctm.tel1, ctm.fax1, ctm.ctmname2, ctm.addressc}, ctm.ctmno == ctmrec.ctmno)
        .lookUp({sales.salesname}, sales.salesno == ctmrec.salesno);
}

} // namespace kesta
