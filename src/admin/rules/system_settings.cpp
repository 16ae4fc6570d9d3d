/*
 * Completes the edited system settings in place, then returns the first refusal that applies:
 * linked folders while the data are on a server, or a login that would lock everybody out.
 */
#include "admin/rules/system_settings.h"

#include "admin/rules/users.h"

namespace kesta {

Verdict completeSystemSettings(const Database& db, Settings& edited)
{
    const QString folder = edited[setting::temporaryFolder].trimmed();
    // Either slash at the end is accepted: "D:/tmp/" stays as it is, while "D:\tmp" gains a
    // backslash.
    edited.set(setting::temporaryFolder, folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\');
    edited.set(setting::firstMemberLayout, true);
    constexpr setting::Mark retiredOption{1, 288};
    edited.set(retiredOption, '0');

    const auto isOn = [&](const setting::Link& link) { return edited[link.on]; };
    if (!db.location().url.isEmpty() && std::ranges::any_of(setting::links, isOn))
        return Refusal{"W資料存放於 PostgreSQL 時,不可連結其他系統的資料夾"};
    return checkNobodyIsLockedOut(db, edited);
}

} // namespace kesta
