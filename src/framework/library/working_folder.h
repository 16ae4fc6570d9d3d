#pragma once

#include <QString>

namespace kesta {

/// Files whose mere presence in the working folder switches something on.
namespace marker {
inline constexpr const char* supportConsole = "sysinit.exe";
inline constexpr const char* maintenanceButtons = "sysinit.set";
inline constexpr const char* customPictures = "vipid.key";
inline constexpr const char* mailIcon = "odm.ini";
inline constexpr const char* anySystem = "sysinit.pas"; ///< lets the program start on a system it does not know
} // namespace marker

class Settings;

/// The folder that holds a site's settings, data, layouts and programs. All paths given out are absolute.
class WorkingFolder {
public:
    WorkingFolder(const QString& path, const Settings& settings);

    const QString& path() const { return path_; }
    static QString settingsFileIn(const QString& folder) { return folder + "/sysinit.ovl"; }
    QString settingsFile() const { return settingsFileIn(path_); }
    QString data() const { return path_ + "/data"; }
    QString layouts() const { return path_ + "/rpt"; }
    QString programs() const { return path_ + "/prg"; }
    QString pictures() const { return path_ + "/jpg"; }
    QString backups() const { return path_ + "/bak"; }
    QString archives() const { return path_ + "/upd"; }
    QString temporary() const;
    /// Makes those of the above that are missing.
    void makeFolders() const;

    /// A typed or stored path, with '\' or '/'; a relative one starts here.
    QString resolve(const QString& path) const;
    /// The form to store: relative when the path lies inside this folder.
    QString stored(const QString& path) const;
    /// A file named without a folder is sought along the search path, in any case. "" if it is nowhere.
    QString search(const QString& name) const;
    bool hasMarker(const char* name) const;

    /// A path in the temporary folder that nothing uses yet; `suffix` is like ".csv".
    QString tempfile(const QString& suffix = {}) const;
    /// Deletes the temporary files of that name, whatever their suffix.
    void erasetemp(const QString& name) const;

private:
    QString path_;
    const Settings& settings_;
};

/// An underscore and nine letters or digits that this program has not given before.
QString uniqueName();

} // namespace kesta
