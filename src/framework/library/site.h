#pragma once

#include "framework/library/prompter.h"
#include "framework/library/rights.h"
#include "framework/library/settings.h"
#include "framework/library/working_folder.h"
#include "platform/core/clock.h"
#include "platform/db/database.h"
#include "platform/db/lock.h"

namespace kesta {

class Desktop;

inline constexpr const char* programName = "kesta";
inline constexpr const char* programTitle = "會員管理系統";
inline constexpr const char* programVersion = "06.00.0208";
/// What a settings file of this program holds in `setting::programId`, from its third character on.
inline constexpr const char* programFamily = "KESTAV060";

/// Who works at this workstation, and since when.
struct Session {
    QString user = "單機作業"; ///< `usermark.logno`; this text while there is no login
    QString userName;
    QString staffCode; ///< the user's `salesno`
    QString shift;     ///< `possch.schno`, stamped on payments, collections and visits
    bool frontDesk = false;
    RightsTable rights;
    Date workingDate;
    QDateTime loginTime;
    QString runId = uniqueName();   ///< noted in every record of the operation log
    QString exitKey = uniqueName(); ///< the document number under which leaving the program is logged
};

struct Company {
    QString title, address, tel, fax, mail, web, englishTitle, englishAddress1, englishAddress2;

    /// As windows show it: without the blanks that space it out in print.
    QString compactTitle() const { return QString(title).remove(u' '); }
};

struct Decimals {
    int quantity = 0;
    int price = 0;
    int amount = 0;
};

/// One workstation's view of a site: the one object that rules and screens are handed.
class Site {
public:
    /// Reads the folder's settings, if it has any. Nothing is created, and the database is opened at its first use.
    Site(const QString& folder, Prompter& prompter, Desktop& desktop);
    Site(const Site&) = delete;
    ~Site();

    Database& db() const;
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const WorkingFolder& folder() const { return folder_; }
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Prompter& prompter() const { return prompter_; }
    Desktop& desktop() const { return desktop_; }

    /// The working date: the default date of every document.
    Date today() const { return session_.workingDate; }
    /// Brings the working date up to the clock, as the opening of every screen does.
    void refreshWorkingDate() { session_.workingDate = clock_.today(); }

    Company company() const;
    DateStyle dateStyle() const;
    Decimals decimals() const;
    bool english() const { return settings_[setting::english]; }
    QString text(const QString& chinese, const QString& inEnglish) const { return english() ? inEnglish : chinese; }
    /// Everything while login is off.
    Rights rightsOf(MenuCell cell) const;

    /// The lock of a whole table, or of one record, for a change that other workstations must not make meanwhile. It
    /// waits while another workstation holds it, and says so after a moment; giving up throws Cancelled.
    Lock lockfdb(const Table& table) const;
    Lock lockrdb(const Row& row) const;

    /// Where the settings say that the containers are.
    Location location() const;
    /// Reads the settings file again, forgetting what was not saved.
    void reloadSettings();
    /// Lets go of the files or the server, until the next `db()`.
    void closeDatabase();
    /// Closes and opens again at `location()`. References to `db()` stay good.
    void reopenDatabase();

    /// Records of the operation log that are made but not yet written: the next record written takes them along.
    std::vector<Row>& logLeftForLater() const { return logLeftForLater_; }

private:
    bool waitForLock(int waited) const;
    friend class Prompter;
    bool inTransaction() const { return database_ && database_->inTransaction(); }

    Settings settings_;
    WorkingFolder folder_;
    Session session_;
    Clock clock_;
    Prompter& prompter_;
    Desktop& desktop_;
    mutable std::optional<Progress> lockWait_;
    mutable bool waitingForRecord_ = false;
    /// The user gave a wait up, and every wait that follows before the program next waits for the user gives up too:
    /// the save and what it notes go back to the form at once.
    std::shared_ptr<bool> gaveUpWaiting_ = std::make_shared<bool>(false);
    mutable std::vector<Row> logLeftForLater_;
    mutable std::optional<Database> database_;
};

/// The computer's network name and the name of its user.
QString workstationName();
QString systemUserName();

} // namespace kesta
