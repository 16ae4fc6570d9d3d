/*
 * Makes the print jobs for payment notices and reminders out of the open charge lines that the
 * criteria select. Both read through `openLines` and share the variables of `mailingVariables`,
 * but each asks for its own sort order. Notices may be split into several jobs, whereas reminders
 * go out as one. If no line is selected, both refuse before they prepare anything further from the
 * lines.
 */
#include "fees/payments/reports/mailings.h"

#include "fees/charges/rules/charge_lines.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

Rows openLines(const Reader& db, const MailingCriteria& criteria, const Order& order)
{
    Rows lines = db.rows(noticeLines()
                             .where(chargeLineNotClosed() && belongsTo(db, chargei.ctmno, criteria.members))
                             .where(narrowedTo(db, chargei.exdate, criteria.dueDates))
                             .where(narrowedTo(db, chargei.itemno, criteria.items)));
    lines.sort(order);
    return lines;
}

Variables mailingVariables(const Site& site, const MailingCriteria& criteria)
{
    Variables variables = selectionVariables(site, criteria.members);
    variables.insert(dueDateVariables(criteria.dueDates));
    variables.insert(itemVariables(criteria.items));
    return variables;
}

} // namespace

Outcome<std::vector<ReportJob>> paymentNotices(const Site& site, const MailingCriteria& criteria, NoticeFormat format,
                                               bool byMember)
{
    const Rows lines = openLines(site.db(), criteria, {chargei.ctmno, chargei.tradeno, chargei.exdate});
    if (lines.empty())
        return nothingToPrint();

    const Variables common = mailingVariables(site, criteria);
    // Formats other than the receipts keep all lines in one part. As the lines are not empty, at
    // least one job follows.
    const std::vector<Rows> parts = isReceiptFormat(format) ? lines.groupedBy({chargei.tradeno}) : std::vector{lines};
    const Progress progress = site.prompter().beginWork("報表資料整理中,請稍後!....");
    std::vector<ReportJob> jobs;
    for (const Rows& part : parts) {
        progress(std::ssize(jobs), std::ssize(parts));
        // The reference holds only until the next job is added, as the vector may then move its
        // elements.
        ReportJob& job = jobs.emplace_back(noticeJob(site, format, part, byMember));
        // A receipt's own `cGroupno`, its member's group, holds over the criterion of that name.
        const Variables own = std::exchange(job.variables, common);
        job.variables.insert(own);
    }
    return jobs;
}

Outcome<ReportJob> reminders(const Site& site, const MailingCriteria& criteria, const QString& text)
{
    ReportJob job{reminderLayout, openLines(site.db(), criteria, {chargei.ctmno, chargei.exdate}),
                  mailingVariables(site, criteria)};
    if (job.rows.empty())
        return nothingToPrint();
    // Works on the rows already in the job, so the amounts are there when it is returned.
    addAmountsStillDue(job.rows);
    job.variables["cAdvdata"] = trimBlanks(text);
    return job;
}

} // namespace kesta
