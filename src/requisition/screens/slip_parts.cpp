/*
 * Supplies the parts that requisition and picking slip screens have in common. slipHeader puts the
 * caller's rows around those of memberParticulars, which finds the member through the code column
 * it is given and words the status with statusText. The two number references tie a slip number to
 * the lookup that finds it.
 */
#include "requisition/screens/slip_parts.h"

namespace kesta {

QString statusText(const Value& status)
{
    static const QStringList texts{"入會", "休會", "退會", "復會"};
    // The list counts from 0 and the codes from 1: code 2 reads texts[1], 休會. The range check
    // comes first, so a code outside the list gives a blank and never an index beyond it.
    const int code = status.toNumber().toInt();
    return code >= MemberStatus::Joined && code <= MemberStatus::Rejoined ? texts[code - 1] : QString();
}

// clang-format off
Elements memberParticulars(const TextColumn& code)
{
    const auto status = [&code](Screen& screen) {
        return Value(statusText(screen.db().lookUpValue(ctm.chgmode, ctm.ctmno == screen[code])));
    };
    return {
        Shown{"會員名稱", reference::member(), code}.width(20), Shown{"電        話", ctm.tel1, ctm.ctmno, code}.width(16),
        Shown{"異動狀態", status}.width(4), br,
        Shown{"地        址", ctm.addressc, ctm.ctmno, code}.width(60).span(3), br,
    };
}

Form slipHeader(Elements before, const TextColumn& member, Elements after)
{
    // Closes the caller's last row, so that the member's name starts a new one.
    before.push_back(br);
    std::ranges::move(memberParticulars(member), std::back_inserter(before));
    std::ranges::move(after, std::back_inserter(before));
    return Form(std::move(before));
}
// clang-format on

Reference requisitionNumber()
{
    return {gpreq.tradeno, "seekgpreq"};
}

Reference pickingNumber()
{
    return {gmop.tradeno, "seekgmop"};
}

} // namespace kesta
