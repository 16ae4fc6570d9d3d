/*
 * Prepares member rows for printing and hands each list over as a `ReportJob`: layout, rows and
 * named values. The roster finishes rows that its caller has already chosen, while the other lists
 * run their own query on `ctm` and then adjust the rows in memory. Those adjustments are not
 * written back, since the code reads through a `Reader` and changes only its own rows.
 */
#include "members/reports/member_edition_lists.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

const NumberColumn planAmount{"amount", 10};

QString rosterStatus(int status)
{
    // The status number is the index, so the order of the names matters: 0 gives 未入會 and 3 gives
    // 退會. A number outside 0 to 4 gives an empty text.
    static const QStringList names{"未入會", "入會", "休會", "退會", "復會"};
    return status >= 0 && status < names.size() ? names[status] : QString();
}

} // namespace

Columns rosterColumns()
{
    return {ctm.ctmno,     ctm.ctmname,  ctm.tel1,   ctm.tel2,    ctm.fax1,      ctm.fax2,   ctm.idno,
            ctm.attention, ctm.addressc, ctm.motel2, ctm.ckindno, ctm.birthdate, ctm.cardno, ctm.chgmode};
}

ReportJob memberRoster(Rows ticked, const QString& layout, bool withStatus)
{
    // Added before the loop that writes to it, and also without `withStatus`, so both forms of the
    // roster have the same columns.
    ticked.addColumns({memberStatusText});
    ticked.removeIf(isEmpty(ctm.ctmno));
    ticked.sort({ctm.ctmno});
    if (withStatus)
        for (Row& member : ticked)
            member[memberStatusText] = rosterStatus(member[ctm.chgmode].toInt());
    return {layout, std::move(ticked)};
}

ReportJob validityList(const Reader& db, const ValidityCriteria& criteria)
{
    Rows members = db.rows(from(ctm)
                               .where(ctm.chgmode != MemberStatus::Suspended)
                               .where(within(ctm.ctmno, criteria.codes) && within(ctm.atvdate, criteria.validUntil))
                               .where(equalsIfGiven(ctm.ckindno, trimBlanks(criteria.kind)))
                               .orderBy(criteria.byDate ? Order{ctm.atvdate, ctm.ctmno} : Order{ctm.ctmno}));
    // Only the text is blanked; the column stays in the rows for the layout.
    if (!criteria.withAddress)
        for (Row& member : members)
            member[ctm.addressc] = QString();
    return {"rpctmend2",
            std::move(members),
            {{"cType", criteria.byDate ? "依會員到期日" : "依會員代號"},
             {"cBctmno", criteria.codes.from},
             {"cEctmno", criteria.codes.to},
             {"dBdate", criteria.validUntil.from},
             {"dEdate", criteria.validUntil.to},
             {"cCkindno", criteria.kind}}};
}

ReportJob statusChangeList(const Reader& db, const ChangeCriteria& criteria)
{
    using Kind = ChangeCriteria::Kind;
    // Any kind other than the two named ones selects both statuses.
    const Condition status = criteria.kind == Kind::Suspended ? ctm.chgmode == MemberStatus::Suspended
                             : criteria.kind == Kind::Withdrawn
                                 ? ctm.chgmode == MemberStatus::Withdrawn
                                 : oneOf(ctm.chgmode, {MemberStatus::Suspended, MemberStatus::Withdrawn});
    Rows members =
        db.rows(from(ctm)
                    .with({memberStatusText})
                    .where(status && within(ctm.ctmno, criteria.codes) && within(ctm.chgdate, criteria.changed))
                    .orderBy({ctm.chgmode, ctm.ctmno}));
    // The query lets only two statuses through, so whatever is not suspended here is withdrawn.
    for (Row& member : members)
        member[memberStatusText] = member[ctm.chgmode] == MemberStatus::Suspended ? "休會" : "退會";
    const char* kind = criteria.kind == Kind::Suspended ? "休會" : criteria.kind == Kind::Withdrawn ? "退會" : "全部";
    return {"rpdayctms",
            std::move(members),
            {{"lcPtype", kind},
             {"cBctmno", criteria.codes.from},
             {"cEctmno", criteria.codes.to},
             {"dBdate", criteria.changed.from},
             {"dEdate", criteria.changed.to}}};
}

ReportJob paymentWayList(const Reader& db, const PaymentWayCriteria& criteria)
{
    // Matched anywhere in the member's payment text: a part `AB` becomes the pattern `%AB%`.
    const QString payment = trimBlanks(criteria.paymentPart);
    Rows members = db.rows(from(ctm)
                               .with({memberStatusText})
                               .lookUp({ctm2.paycase}, ctm2.ctmno == ctm.ctmno)
                               .where(within(ctm.ctmno, criteria.codes))
                               .where(payment.isEmpty() ? Condition() : isLike(ctm.payment, u'%' + payment + u'%'))
                               .where(equalsIfGiven(ctm.ckindno, trimBlanks(criteria.kind)))
                               .orderBy({ctm.ctmno}));
    members.addColumns({planAmount});
    std::map<QString, Decimal> amounts;
    // `try_emplace` keeps the amount read first when a plan name occurs more than once.
    for (const Row& way : db.rows(from(payway).select({payway.pwname, payway.eamt})))
        amounts.try_emplace(way[payway.pwname], way[payway.eamt]);
    // A blank plan is passed over even if the plan table has a blank name, and an unknown plan
    // leaves the amount unset.
    for (Row& member : members)
        if (const auto found = amounts.find(member[ctm2.paycase]); found != amounts.end() && !isBlank(found->first))
            member[planAmount] = found->second;
    return {"rpmebpway",
            std::move(members),
            {{"cBctmno", criteria.codes.from},
             {"cEctmno", criteria.codes.to},
             {"cPayment", payment},
             {"cCkindno", criteria.kind}}};
}

Date earliestMembershipEnd(const Reader& db)
{
    // Ascending order puts the earliest end date in the first row.
    const auto first = db.first(from(ctmitem).select({ctmitem.enddate}).orderBy({ctmitem.enddate}));
    return first ? Date((*first)[ctmitem.enddate]) : Date();
}

} // namespace kesta
