/*
 * Ties one workstation's settings, folder, session and database together. The database opens at
 * the first `db()` and is dropped by `closeDatabase`, so a new location takes effect with the next
 * opening. While a lock is held elsewhere the database calls back into the site, which shows a
 * message and lets the user give up.
 */
#include "framework/library/site.h"

#include "framework/library/operation_log.h"
#include "platform/core/paths.h"
#include "platform/devices/machine.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QTimer>

namespace kesta {

// `folder_` is given `settings_` before anything is loaded, so the order of the two members in the
// class matters.
Site::Site(const QString& folder, Prompter& prompter, Desktop& desktop)
    : settings_(WorkingFolder::settingsFileIn(resolvePath(QDir::currentPath(), folder))), folder_(folder, settings_),
      prompter_(prompter), desktop_(desktop)
{
    settings_.load();
    refreshWorkingDate();
    // Comes last: if loading throws, no destructor runs, and the prompter would be left pointing
    // at a site that does not exist.
    prompter_.site_ = this;
}

Site::~Site()
{
    closeDatabase();
    // Another site may have taken over the prompter since; its link must stay.
    if (prompter_.site_ == this)
        prompter_.site_ = nullptr;
}

Database& Site::db() const
{
    if (!database_) {
        database_.emplace(location(), containers());
        // The handler keeps `this`, which holds good because a site cannot be copied and owns the
        // database.
        database_->setWaitHandler([this](int waited) { return waitForLock(waited); });
    }
    return *database_;
}

// Returns true to go on waiting and false to give up. Once the user has given up, further waits
// end at once, unless the count is negative.
bool Site::waitForLock(int waited) const
{
    constexpr int unnoticedMs = 500;
    if (*gaveUpWaiting_)
        return waited < 0;
    // Short waits pass without a message, and the message of an earlier wait is cleared away here.
    if (waited < unnoticedMs) {
        lockWait_.reset();
        return true;
    }
    if (!lockWait_)
        lockWait_ = prompter_.beginWork(
            waitingForRecord_ ? text("目前記錄被鎖定,請重試", "The current record is locked, please try again")
                              : text("目前檔案被鎖定,請重試", "The current file is locked, please try again"));
    try {
        (*lockWait_)(0, 0);
        return true;
    } catch (const Cancelled&) {
        lockWait_.reset();
        // The flag is cleared by a timer that needs the event loop. Without an application it
        // would stay set and end all later waits, so it is not set at all.
        if (QCoreApplication::instance()) {
            *gaveUpWaiting_ = true;
            // Runs when control is back in the event loop. The weak pointer covers a site that is
            // destroyed before then.
            QTimer::singleShot(0, QCoreApplication::instance(), [gaveUp = std::weak_ptr<bool>(gaveUpWaiting_)] {
                if (const auto flag = gaveUp.lock())
                    *flag = false;
            });
        }
        if (prompter_.answered)
            prompter_.answered();
        return false;
    }
}

Lock Site::lockfdb(const Table& table) const
{
    return Lock::onTable(db(), table);
}

Lock Site::lockrdb(const Row& row) const
{
    waitingForRecord_ = true;
    // Resets the flag even when the wait ends in an exception, or a later wait for a table would
    // speak of a record.
    const auto done = qScopeGuard([this] { waitingForRecord_ = false; });
    return Lock::onRecord(db(), row);
}

Location Site::location() const
{
    Location location{folder_.data(), settings_[setting::databaseUrl]};
    // Linked folders count only without a database address; a link needs both its switch and a
    // folder.
    for (const setting::Link& link : setting::links)
        if (location.url.isEmpty() && settings_[link.on] && !settings_[link.folder].isEmpty())
            location.linked.insert(link.container, folder_.resolve(settings_[link.folder]));
    return location;
}

void Site::reloadSettings()
{
    // An open database stays where it is, even if the new settings name another place;
    // `reopenDatabase` moves it.
    settings_.load();
}

void Site::closeDatabase()
{
    // The records need the open database, so they are written before it is dropped. If none is
    // open they stay in the list.
    if (database_ && !logLeftForLater_.empty()) {
        // Nobody waits for these any more: what another workstation holds is given up at once.
        const bool gaveUp = std::exchange(*gaveUpWaiting_, true);
        writeLeftRecords(*this);
        *gaveUpWaiting_ = gaveUp;
    }
    database_.reset();
}

void Site::reopenDatabase()
{
    closeDatabase();
    // The new database is built in the same optional, hence at the same address, which keeps
    // earlier references good.
    db();
}

Company Site::company() const
{
    const Settings& s = settings_;
    return {
        .title = s[setting::companyTitle],
        .address = s[setting::companyAddress],
        .tel = s[setting::companyTel],
        .fax = s[setting::companyFax],
        .mail = s[setting::companyMail],
        .web = s[setting::companyWeb],
        .englishTitle = s[setting::companyEnglishTitle],
        .englishAddress1 = s[setting::companyEnglishAddress1],
        .englishAddress2 = s[setting::companyEnglishAddress2],
    };
}

DateStyle Site::dateStyle() const
{
    switch (settings_[setting::dateOrder]) {
    case DateOrder::MonthDayYear:
        return DateStyle::MonthDayYear;
    case DateOrder::YearMonthDay:
        return DateStyle::YearMonthDay;
    case DateOrder::DayMonthYear:
        return DateStyle::DayMonthYear;
    case DateOrder::Roc:
        break;
    }
    return DateStyle::Roc;
}

Decimals Site::decimals() const
{
    return {settings_[setting::quantityDecimals], settings_[setting::priceDecimals],
            settings_[setting::amountDecimals]};
}

Rights Site::rightsOf(MenuCell cell) const
{
    return settings_[setting::loginRequired] ? session_.rights.of(cell) : Rights();
}

QString workstationName()
{
    return QSysInfo::machineHostName();
}

QString systemUserName()
{
    return accountName();
}

} // namespace kesta
