/*
 * Selects visit files by many optional criteria and hands them to the layout with those criteria
 * spelled out. Ranges, name parts, sex and birth month narrow the query itself, while the exact
 * text criteria are applied to the fetched rows, where both sides can be trimmed. Rows without a
 * member are marked as companies last, after all the selecting is done.
 */
#include "crm/reports/visit_follow_up.h"

#include "schema/schema.h"

namespace kesta {

// n indexes both the settings and the defaults without a check, so it must be 1 to 4. A blank text
// or one of the listed beginnings counts as not set: "0" for n = 3 gives the third default.
QString followUpRemarkCaption(const Settings& settings, int n)
{
    static const char* usual[] = {"備註說明一", "備註說明二", "備註說明三", "備註說明四"};
    const QString set = settings[setting::visitRemarkCaptions[n - 1]];
    const bool unset = set.startsWith('0') || (n == 1 && set.startsWith("sa")) || (n == 2 && set.startsWith("1024"));
    return unset || set.trimmed().isEmpty() ? usual[n - 1] : set.trimmed();
}

ReportJob visitFollowUp(const Reader& db, const FollowUpCriteria& criteria)
{
    const QString product = criteria.competingProduct.trimmed();
    // The product belongs in the join condition so that the product looked up is one that matches,
    // and not just any of the member's.
    Condition productLine = ctmaitem.ctmno == ctmrec.ctmno;
    if (!product.isEmpty())
        productLine = productLine && startsWith(ctmaitem.goodname, product);
    Query files = from(ctmrec)
                      .lookUp({ctm.ctmname, ctm.tel1, ctm.addressc, ctm.fax1, ctm.president, ctm.ctmname2, ctm.sex,
                               ctm.birthdate, ctm.sysfld01, ctm.sysfld02, ctm.sysfld03, ctm.sysfld04},
                              ctm.ctmno == ctmrec.ctmno)
                      .lookUp({ctmaitem.goodname}, productLine)
                      .lookUp({ctmcitem.atten, ctmcitem.deptname, ctmcitem.posiname, ctmcitem.tel, ctmcitem.telext},
                              ctmcitem.ctmno == ctmrec.ctmno)
                      .lookUp({ctmritem.wkcond, ctmritem.rnote}, ctmritem.ctmno == ctmrec.ctmno)
                      .where(within(ctmrec.ctmno, criteria.codes))
                      .where(within(ctmrec.datadate, criteria.created))
                      .where(within(ctmrec.lastdate, criteria.lastContact))
                      .where(within(ctmrec.nextdate, criteria.nextContact))
                      .where(within(ctmrec.pclsdate, criteria.expectedDeal))
                      .where(ctmrec.contype == criteria.outcome)
                      .where(within(ctm.birthdate, criteria.birthdates));
    // The lookup alone would keep files without a matching product and leave the name blank; this
    // drops them.
    if (!product.isEmpty())
        files = files.where(!isEmpty(ctmaitem.goodname));
    // Tested after the query, on columns that it has to bring along; that is why the four remark
    // fields are among those looked up.
    const std::pair<const Column*, QString> equal[] = {
        {&ctmrec.ctmgrade, criteria.grade},   {&ctmrec.areaname, criteria.area},
        {&ctmrec.salesno, criteria.staff},    {&ctmrec.wktype, criteria.trade},
        {&ctm.sysfld01, criteria.remarks[0]}, {&ctm.sysfld02, criteria.remarks[1]},
        {&ctm.sysfld03, criteria.remarks[2]}, {&ctm.sysfld04, criteria.remarks[3]}};
    if (!criteria.memberName.trimmed().isEmpty())
        files = files.where(contains(ctm.ctmname, criteria.memberName.trimmed()));
    if (!criteria.companyName.trimmed().isEmpty())
        files = files.where(contains(ctm.ctmname2, criteria.companyName.trimmed()));
    if (criteria.sex >= 1 && criteria.sex <= 3) {
        // A file without a member counts as a company's.
        const Condition noMember = isEmpty(ctm.ctmno);
        // A missing member has to be named in both branches: it is let in for companies and kept
        // out for the other choices.
        files = files.where(criteria.sex == Sex::Company ? ctm.sex == Sex::Company || noMember
                                                         : ctm.sex == criteria.sex && !noMember);
    }
    // The month is both lower and upper bound, so birthdays in that month match whatever the year.
    if (criteria.birthMonth >= 1 && criteria.birthMonth <= 12)
        files = files.where(monthBetween(ctm.birthdate, criteria.birthMonth, criteria.birthMonth));

    static const std::map<FollowUpOrder, std::pair<ColumnRef, const char*>> orders{
        {FollowUpOrder::Area, {ctmrec.areaname, "依地區別"}},
        {FollowUpOrder::Grade, {ctmrec.ctmgrade, "依客戶等級"}},
        {FollowUpOrder::NextContact, {ctmrec.nextdate, "依下次聯絡日"}},
        {FollowUpOrder::Trade, {ctmrec.wktype, "依行業別"}},
        {FollowUpOrder::CompetingProduct, {ctmaitem.goodname, "依競爭產品"}},
        {FollowUpOrder::ExpectedDeal, {ctmrec.pclsdate, "依預設成交日"}},
    };
    // An order that is not in the map makes at() throw, so a new FollowUpOrder value needs an
    // entry here.
    const auto& [sortColumn, orderName] = orders.at(criteria.order);
    // The member code settles the order of files that agree in the chosen column.
    Rows rows = db.rows(files.orderBy({sortColumn, ctmrec.ctmno}));
    // Compared without their blanks at either end, which stored texts may begin with.
    for (const auto& [column, wanted] : equal)
        if (!wanted.trimmed().isEmpty())
            rows.removeIf([&](const Row& row) { return row.value(*column).toString().trimmed() != wanted.trimmed(); });
    for (Row& row : rows)
        if (row[ctm.sex].isZero() && !db.find(ctm.ctmno, row[ctmrec.ctmno]))
            row[ctm.sex] = Sex::Company;

    const auto orAll = [](const QString& text) { return text.trimmed().isEmpty() ? QString("全部") : text.trimmed(); };
    static const char* outcomes[] = {"成功", "失敗", "其他原因--"};
    // Outcomes 1 to 3 pick their text by position, so 1 gives the first; anything else leaves it
    // blank.
    Variables variables{{"cType", criteria.outcome >= 1 && criteria.outcome <= 3 ? outcomes[criteria.outcome - 1] : ""},
                        {"cPtype", orderName},
                        {"cCgrade", orAll(criteria.grade)},
                        {"cArea", orAll(criteria.area)},
                        {"cSalesno", orAll(criteria.staff)},
                        {"cWktype", orAll(criteria.trade)},
                        {"cBeginno", criteria.codes.from},
                        {"cEndno", criteria.codes.to},
                        {"cComgood", product},
                        {"dBBirthdate", criteria.birthdates.from},
                        {"dEBirthdate", criteria.birthdates.to},
                        {"cCtmname", criteria.memberName},
                        {"cCtmname2", criteria.companyName},
                        {"nSex", criteria.sex},
                        {"nMonthno", criteria.birthMonth}};
    // The order fixes the variable numbers: created becomes cBeginno1 and cEndno1, the expected
    // deal cBeginno4 and cEndno4. The unnumbered pair above holds the member codes.
    const Range* ranges[] = {&criteria.created, &criteria.lastContact, &criteria.nextContact, &criteria.expectedDeal};
    for (int i = 0; i < 4; ++i) {
        variables.insert(QString("cBeginno%1").arg(i + 1), ranges[i]->from);
        variables.insert(QString("cEndno%1").arg(i + 1), ranges[i]->to);
        variables.insert(QString("cSysfld0%1").arg(i + 1), criteria.remarks[i]);
    }
    return {"rpptrace", std::move(rows), variables};
}

} // namespace kesta
