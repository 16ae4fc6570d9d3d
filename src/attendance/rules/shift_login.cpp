/*
 * Checks a clerk's account and password and moves the running session over to that clerk, and
 * steps the shift letter typed on the keypad. The two functions share no state: takeOverDesk
 * changes the site's session, while stepLetter works on its arguments alone.
 */
#include "attendance/rules/shift_login.h"

#include "framework/library/passwords.h"
#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/mq/administration.h"

namespace kesta {

Outcome<QString> takeOverDesk(Site& site, const QString& account, const QString& password)
{
    // Both inputs are cut to length before their blanks are trimmed, and a blank account is
    // refused without a lookup.
    const QString code = trimBlanks(account.left(10));
    const QString typed = trimBlanks(password.left(20));
    const auto user = code.isEmpty() ? std::nullopt : site.db().find(usermark.logno, code);
    const bool passes =
        user && (isPasswordHash((*user)[usermark.logid]) ? passwordMatches((*user)[usermark.logid], typed)
                                                         : trimBlanks((*user)[usermark.logid]) == typed);
    if (!passes)
        return Refusal{"S 無法通過驗證"};
    if (site.settings()[setting::loginRequired]) {
        // Only the cells the clerk has rows for change; the others keep what they had.
        for (const Row& grant : site.db().rows(from(useritem).where(useritem.logno == code)))
            site.session().rights.set(MenuCell::fromFunno(grant[useritem.funno]), Rights(grant[useritem.usright]));
    }
    // The session is touched only after the check has passed, so a failed login leaves the
    // previous clerk in place.
    site.session().user = code;
    site.session().userName = (*user)[usermark.logname];
    // What the new clerk collects and sells is stamped with the new clerk's staff code.
    site.session().staffCode = (*user)[usermark.salesno];
    return code;
}

// With step 1, "12B" gives "12C" and the letter C; "12Z" comes back unchanged with the letter
// shown before.
std::pair<QString, QChar> stepLetter(const QString& text, QChar shown, int step)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {text, shown};
    const QChar last = trimmed.back();
    const bool steps = step > 0 ? last >= u'A' && last <= u'Y' : last >= u'B' && last <= u'Z';
    if (!steps)
        return {text, shown};
    const QChar next(last.unicode() + (step > 0 ? 1 : -1));
    return {trimmed.left(trimmed.size() - 1) + next, next};
}

} // namespace kesta
