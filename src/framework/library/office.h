#pragma once

#include <QString>

namespace kesta {

class Site;

/// Hands a file or folder to the desktop's program for it. Where there is none, the user is told where it lies.
void handToDesktop(const Site& site, const QString& path);

/// Opens a workbook or a CSV file in the spreadsheet program.
inline void excelopen(const Site& site, const QString& path)
{
    handToDesktop(site, path);
}

/// Opens a document in the word processor.
inline void wordopen(const Site& site, const QString& path)
{
    handToDesktop(site, path);
}

/// Puts a shortcut to a program on the user's desktop.
void genlnk(const Site& site, const QString& name, const QString& target, const QString& icon,
            const QString& workingFolder);

} // namespace kesta
