/*
 * Builds the member name and phone fields and the starting hook that the charge and refund screens
 * share.
 */
#include "fees/charges/screens/slip_fields.h"

namespace kesta {

Field memberNameOf(const TextColumn& code)
{
    return Shown{"名　　稱", reference::member(), code}.width(20);
}

Field memberPhoneOf(const TextColumn& code)
{
    return Shown{"電　　話", ctm.tel1, ctm.ctmno, code};
}

Hook forGivenMember(const TextColumn& code)
{
    // The hook keeps a reference to the column, so the column has to outlive it.
    return [&code](Screen& screen) { screen[code] = screen.arguments().member.trimmed(); };
}

} // namespace kesta
