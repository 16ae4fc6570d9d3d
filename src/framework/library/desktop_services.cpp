/*
 * Hands sounds and mail drafts to the site's desktop, and warns the user when no mail could be
 * composed.
 */
#include "framework/library/desktop_services.h"

#include "framework/library/site.h"

namespace kesta {

void bellbox(const Site& site, const QString& waveFile)
{
    const QString found = site.folder().search(waveFile);
    // A file that the search does not find is still passed on, under its resolved path, so
    // `playSound` is called either way.
    site.desktop().playSound(found.isEmpty() ? site.folder().resolve(waveFile) : found);
}

bool qxmail(const Site& site, const MailDraft& draft)
{
    if (site.desktop().composeMail(draft))
        return true;
    site.prompter().msgbox(
        site.text("W電子郵件服務程式未安裝完整,請洽硬體資訊人員",
                  "W The e-mail service is not install the full Please contact hardware information staff"));
    return false;
}

} // namespace kesta
