/*
 * Creates, stores, copies and deletes a member together with its lists, and fills in values that
 * depend on other records. One description of the lists serves both to read a new document and to
 * tidy it before it is stored, so the two stay in step. Storing and deleting run in the caller's
 * transaction, which has to commit them; the copying and presetting functions change only the
 * document or row they are given.
 */
#include "members/rules/member_record.h"

#include "framework/library/custom_fields.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

// `ctmno` is left out, so the receiving member keeps its own code. The custom pairs are reached by
// number, from 1 to `customFieldCount`, and are therefore appended in a loop.
Columns copiedOfMember()
{
    Columns columns{ctm.ckindno,    ctm.datadate, ctm.ctmname,  ctm.shortname, ctm.sex,       ctm.birthdate,
                    ctm.gradeno,    ctm.cardno,   ctm.ectmname, ctm.idno,      ctm.blood,     ctm.birthplace,
                    ctm.aceseundem, ctm.eundem,   ctm.marrymk,  ctm.hobby,     ctm.attention, ctm.tel1,
                    ctm.fax1,       ctm.motel2,   ctm.email,    ctm.addressc2, ctm.addressc,  ctm.areano,
                    ctm.clamanter,  ctm.clamtel,  ctm.mobtel,   ctm.ctmname2,  ctm.website,   ctm.rem,
                    ctm.groupno,    ctm.indate,   ctm.atvdate,  ctm.chgmode,   ctm.chgdate,   ctm.sbtime,
                    ctm.setime,     ctm.parentno, ctm.agnation, ctm.datingno,  ctm.cphoto};
    for (int pair = 1; pair <= customFieldCount; ++pair)
        columns.insert(columns.end(), {ctm.udfcap(pair), ctm.udffld(pair)});
    return columns;
}

Columns copiedOfPersonalDetails()
{
    return {ctm2.affined,  ctm2.jobname,   ctm2.petname,    ctm2.facies,     ctm2.otherhalf,
            ctm2.posiname, ctm2.eposiname, ctm2.militatemk, ctm2.dealing,    ctm2.clan,
            ctm2.club,     ctm2.email2,    ctm2.deptname,   ctm2.visitcycle, ctm2.governor,
            ctm2.canon,    ctm2.deathday,  ctm2.redletterd, ctm2.weddingday, ctm2.lastvisit};
}

} // namespace

// Each list names the field without which a line is dropped. `ctm2_v` is marked as single, and
// `copyMember` relies on that one row being there.
Details memberDetails()
{
    return {
        {.view = mebenui_v, .dropIf = isEmpty(mebenui.befcom), .stamped = {mebenui.ctmname, mebenui.shortname}},
        {.view = ctmitem_v, .dropIf = isEmpty(ctmitem.idnameno), .stamped = {ctmitem.ctmname, ctmitem.shortname}},
        {.view = mebplani_v, .dropIf = isEmpty(mebplani.itemno), .stamped = {mebplani.ctmname, mebplani.shortname}},
        {.view = ctm2_v, .single = true},
    };
}

Document newMember(const Reader& db, Date entered)
{
    Document member = readDocument(db, Row(ctm), memberDetails());
    member.header[ctm.datadate] = entered;
    return member;
}

Outcome<QString> addMember(Transaction& tx, const Site& site, Document& member)
{
    // A reference, so the number assigned below lands in the header itself before anything is
    // written.
    QString& code = member.header[ctm.ctmno];
    if (isBlank(code)) {
        const auto number = takeNumber(tx, site, numbering::member());
        if (number.refused())
            return number;
        code = *number;
    } else if (tx.exists(from(ctm).where(ctm.ctmno == code))) {
        // Nothing has been written yet on this path, so the refusal leaves the member tables
        // unchanged.
        return Refusal{"W此編號已存在檔內"};
    }
    // Tidying works on the document in memory and so has to come before the write.
    tidyLines(member, memberDetails());
    write(tx, member);
    return member.header[ctm.ctmno];
}

void removeMember(Transaction& tx, const Document& member)
{
    erase(tx, member);
    // An editor that shows fewer lists must not leave the others to the next member given the code.
    const QString code = member.header[ctm.ctmno];
    tx.remove(ctm2, ctm2.ctmno == code);
    tx.remove(mebenui, mebenui.ctmno == code);
    tx.remove(ctmitem, ctmitem.ctmno == code);
    tx.remove(mebplani, mebplani.ctmno == code);
    // `memberDetails()` does not include the status history, so a document built from it alone
    // does not hold these lines.
    tx.remove(ctmiitem, ctmiitem.ctmno == code);
}

void copyMember(const Reader& db, Document& member, const QString& sourceCode)
{
    // One statement reads both tables, joined on the member code, and gives a single row with the
    // columns of each.
    const auto source = db.first(from(ctm)
                                     .select(copiedOfMember())
                                     .lookUp(copiedOfPersonalDetails(), ctm2.ctmno == ctm.ctmno)
                                     .where(ctm.ctmno == sourceCode));
    if (!source)
        return;
    // The table of each column decides where its value goes: `ctm` to the header, anything else to
    // the first `ctm2` row, which the document must already have.
    for (const ColumnRef& column : source->columns())
        (column->table() == &ctm ? member.header : member[ctm2][0]).set(*column, source->value(*column));
}

Verdict setGeneration(const Reader& db, Row& member)
{
    if (isBlank(member[ctm.parentno]))
        return Refusal{"S 未輸入上層關係人代號"};
    // A parent of generation 3 gives 4. Only the direct parent is read, so a later change of the
    // parent's number does not reach this member by itself.
    member[ctm.datingno] = db.lookUp(ctm.datingno, ctm.ctmno == member[ctm.parentno]) + 1;
    return {};
}

void presetPlanAmount(const Reader& db, Row& planLine)
{
    // Zero counts as no amount, so an explicit zero is replaced as well, while any other amount
    // stays.
    if (planLine[mebplani.amount].isZero())
        planLine[mebplani.amount] = db.lookUp(costi.eamt, costi.itemno == planLine[mebplani.itemno]);
}

Rows openChargesOf(const Reader& db, const Row& member)
{
    const Query query = chargei_lv.queryFor(member).lookUp({costi.itemname}, costi.itemno == chargei.itemno);
    // For a new member the query is not run; the empty result takes its shape, so callers find the
    // same columns in both cases.
    return member.isNew() ? Rows(query.shape()) : db.rows(query);
}

Rows openChargesWithPlansOf(const Reader& db, const Row& member)
{
    // The test for a filled `pwayno` keeps a slip without a plan from matching a `payway` row
    // whose number is blank.
    const Query query =
        chargei_lv.queryFor(member).lookUp({payway.pwname}, payway.pwayno == charge.pwayno && !isEmpty(charge.pwayno));
    return member.isNew() ? Rows(query.shape()) : db.rows(query);
}

} // namespace kesta
