/*
 * Writes the same items as a separate requisition for each member. Refusals for empty lists or a
 * wrong numbering mode come before any number is taken. The rows are then built once and written
 * again and again in one transaction, committed after the last member.
 */
#include "requisition/rules/batch_requisitions.h"

#include "framework/library/numbering.h"
#include "framework/library/prompter.h"
#include "framework/library/site.h"
#include "requisition/rules/group_requisition.h"
#include "schema/kd/members.h"
#include "schema/mq/requisitions.h"

namespace kesta {

Outcome<QStringList> makeBatchRequisitions(const Site& site, const RequisitionBatch& batch)
{
    const Rows members = batch.members.filtered(!isEmpty(ctm.ctmno));
    const Rows items = batch.items.filtered(!isEmpty(gpreqi.goodno));
    if (members.empty())
        return Refusal{"S 無會員明細"};
    if (items.empty())
        return Refusal{"S 無品項明細"};
    if (numberMode(site, numbering::requisition()) != NumberMode::Serial)
        return Refusal{"S 請先將領用申請單改為流水號，否則無法整批產生"};
    // Takes as many numbers as there are members left after filtering, so `(*numbers)[index]`
    // belongs to `members[index]`. Counting before the filter would break that pairing.
    const auto numbers = takeNumbers(site, numbering::requisition(), site.today(), members.size());
    if (numbers.refused())
        return numbers;
    const Progress progress = site.prompter().beginWork("資料處理中，請耐心等候........");
    GroupRequisitionRows requisition(items, batch.group, site.decimals().amount, site.today());
    Transaction tx(site.db());
    for (int index = 0; index < members.size(); ++index) {
        progress(index, members.size());
        const Row& member = members[index];
        requisition.add(tx, (*numbers)[index], member[ctm.ctmno], member[ctm.rem]);
    }
    tx.commit();
    return numbers;
}

} // namespace kesta
