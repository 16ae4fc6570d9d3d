/*
 * Supplies what the member editors need on top of the plain member record: status captions, a
 * choice of lists, the status history, the checks before a save, and the visit rating. A status
 * number is a position, counted from 1, in one list of captions, and the history takes its text
 * from that same list. The history line is added to the document only, so it has to be in place
 * before the caller stores the member.
 */
#include "members/rules/member_edition.h"

#include "members/rules/member_record.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

QStringList memberStatusNames(bool withTransfer)
{
    QStringList names{"入會", "休會", "退會", "復會"};
    if (withTransfer)
        names += "移籍";
    return names;
}

QString memberStatusName(int status, bool withTransfer)
{
    const QStringList names = memberStatusNames(withTransfer);
    // Status 5 gives "移籍" with the transfer and blank without it; 0 is blank in both cases.
    return status >= 1 && status <= names.size() ? names[status - 1] : QString();
}

Details memberEditionDetails(const std::vector<const View*>& views)
{
    Details all = memberDetails();
    all.push_back({.view = ctmiitem_v, .dropIf = isEmpty(ctmiitem.instatus)});
    Details chosen;
    // Views are compared by address, and the result keeps the order of `all`, not that of `views`.
    for (const Detail& detail : all)
        if (std::ranges::find(views, &detail.view) != views.end())
            chosen.push_back(detail);
    return chosen;
}

void recordStatus(Document& member)
{
    const Row& header = member.header;
    const QString status = memberStatusName(header[ctm.chgmode].toInt(), false);
    Rows& history = member[ctmiitem];
    // All four must agree, so a changed date alone adds a further line for the same status.
    const Condition same = ctmiitem.instatus == status && ctmiitem.inbdate == header[ctm.indate] &&
                           ctmiitem.inedate == header[ctm.atvdate] && ctmiitem.ichgdate == header[ctm.chgdate];
    if (history.find(same))
        return;
    // Numbering goes on from the last line in the list: after 1, 2, 5 comes 6.
    const Decimal last = history.empty() ? Decimal() : history[history.size() - 1][ctmiitem.line_no];
    Row& line = history.add();
    line[ctmiitem.ctmno] = header[ctm.ctmno];
    line[ctmiitem.line_no] = last + 1;
    line[ctmiitem.instatus] = status;
    line[ctmiitem.inbdate] = header[ctm.indate];
    line[ctmiitem.inedate] = header[ctm.atvdate];
    line[ctmiitem.ichgdate] = header[ctm.chgdate];
}

Verdict checkRequiredFields(const Row& member)
{
    if (isBlank(member[ctm.ctmno]))
        return Refusal{"S 會員代號不可為空白,請檢查"};
    if (isBlank(member[ctm.ctmname]))
        return Refusal{"S 會員名稱不可為空白,請檢查"};
    if (isBlank(member[ctm.ckindno]))
        return Refusal{"S 會員類別不可為空白,請檢查"};
    if (member[ctm.birthdate].isEmpty())
        return Refusal{"S 會員生日不可為空白,請檢查"};
    if (member[ctm.indate].isEmpty())
        return Refusal{"S 入會日期不可為空白,請檢查"};
    // The bank fields matter for this one way of paying; any other leaves them optional.
    const bool byBank = trimBlanks(member[ctm.payment]) == "銀行";
    if (byBank && (isBlank(member[ctm.bkaccno]) || isBlank(member[ctm.bkname]) || isBlank(member[ctm.bkname2])))
        return Refusal{"S 因付款方式為銀行,故銀行相關資料必需建立完整"};
    return {};
}

QString getstatus(const Reader& db, const QString& member, Date today)
{
    // Sorted by date and then reversed, so the first row is the latest visit.
    const auto latest = db.first(from(mindata)
                                     .select({mindata.tradedate})
                                     .where(mindata.ctmno == member)
                                     .orderBy({mindata.tradedate})
                                     .reversed());
    return visitRisk(latest ? Date((*latest)[mindata.tradedate]) : Date(), today);
}

QString visitRisk(Date latest, Date today)
{
    if (latest.isEmpty())
        return "A";
    // After a visit on the 1st, the 6th gives 5 days and blank, the 7th gives 6 and "B", the 12th
    // gives 11 and "A". A visit dated after `today` counts negative and gives blank.
    const int days = latest.daysTo(today);
    if (days > 10)
        return "A";
    return days >= 6 ? "B" : "";
}

const Order& latestVisitFirst()
{
    // Static, because callers get a reference that must outlive the call.
    static const Order order{descending(mindata.tradedate)};
    return order;
}

int ageOf(Date birth, Date today)
{
    // A birth in December 2000 gives 24 throughout 2024, before the birthday too.
    return birth.isEmpty() ? 0 : today.year() - birth.year();
}

} // namespace kesta
