/*
 * Resolves paths against the site's folder and hands them, or the details of a shortcut, to its
 * desktop, which does the opening and creating.
 */
#include "framework/library/office.h"

#include "framework/library/site.h"
#include "platform/devices/desktop.h"

namespace kesta {

void handToDesktop(const Site& site, const QString& path)
{
    const QString file = site.folder().resolve(path);
    const QString shown = QDir::toNativeSeparators(file);
    // Tested first, so that a missing file throws, and the message below is left for a file that
    // exists but that the desktop did not open.
    if (!QFileInfo::exists(file))
        throw Error("找不到檔案 " + shown);
    if (!site.desktop().open(file))
        site.prompter().msgbox(
            site.text("S這部電腦沒有可開啟它的程式，檔案已存於\n", "SNo program here opens it. The file is\n") + shown);
}

void genlnk(const Site& site, const QString& name, const QString& target, const QString& icon,
            const QString& workingFolder)
{
    const QString description = site.text(programTitle, programName) + " 2005.05.10";
    site.desktop().createShortcut({name, target, workingFolder, icon, description});
}

} // namespace kesta
