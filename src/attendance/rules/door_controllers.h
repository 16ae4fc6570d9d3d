// The door controllers: card readers at the doors that keep a map of the cards they let through and a record of the
// swipes. Their driver is no part of this program. It reaches them through this interface, which a driver, or the
// tests and the sample site with simulated controllers, installs; without one every upload fails.
#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace kesta {

class Settings;
class Site;

/// One reader as the site has set it up. A reader whose port or controller number is blank or "00" is left out.
struct ControllerSetup {
    int reader = 1; ///< 1 to 4
    int port = 0;
    QString controller; ///< two digits
    int baudRate = 0;
};

std::vector<ControllerSetup> configuredControllers(const Settings& settings);

/// A swipe read back from a reader. Its date is empty when the reader gave none that could be read.
struct Swipe {
    QString card;
    Date date;
    QString time; ///< HH:MM
};

class DoorController {
public:
    virtual ~DoorController() = default;
    /// Whether the card now opens the doors; false when the reader could not be reached.
    virtual bool writeCard(const QString& card) = 0;
    virtual bool eraseCard(const QString& card) = 0;
    /// The swipes that it holds and that were not read before; nothing when it could not be reached.
    virtual std::optional<std::vector<Swipe>> readSwipes() = 0;
    /// How many swipes it holds, read or not.
    virtual int heldSwipes() = 0;
    virtual bool clearSwipes() = 0;
};

using ControllerDriver = std::function<std::unique_ptr<DoorController>(const ControllerSetup&)>;

/// Installs the driver for the whole program; an empty one uninstalls it.
void installControllerDriver(ControllerDriver driver);
bool hasControllerDriver();
/// The reader's controller; nothing without a driver.
std::unique_ptr<DoorController> connectController(const ControllerSetup& setup);

/// What the readers know of a member's card: its first or last 8 characters, as the site says.
QString controllerCard(const Settings& settings, const QString& cardno);

/// A reader held in memory, for the tests and the sample site. `reachable` false makes every call fail.
struct SimulatedReader {
    QStringList cards;
    std::vector<Swipe> swipes;
    size_t read = 0;
    bool reachable = true;
};

/// A driver over readers in memory, one for each controller number.
ControllerDriver simulatedDriver(std::shared_ptr<std::map<QString, SimulatedReader>> readers);

/// Where a swipe was read: the monitor's timer, or its refresh button.
enum class SwipeReading { Timer, Refresh };

/// Turns swipes into visits of the members whose cards they name: each raises the member's count of entries. A
/// swipe that matches no card, or whose card is blank, is passed over; one whose date or time cannot be read is taken
/// as swiped on the computer's. Gives the members let in, in order.
QStringList recordSwipes(Site& site, const std::vector<Swipe>& swipes, SwipeReading reading);

} // namespace kesta

namespace kesta {

/// A card change in the work list (`ascon_tv`): "+" enables the card, "-" disables it.
Row cardChange(const Row& member, const QString& kind, const QString& machno, const QDateTime& now);

/// What the batch selection takes: members with a card, within these.
struct CardSelection {
    Range members;
    Range created;
    Range joined;
    Range validUntil;
    /// In place of the valid-until range: only those whose valid-until date has passed.
    bool expiredOnly = false;
    QString kind = {};
};
Rows selectCardHolders(const Reader& db, const CardSelection& selection, Date today);

/// Every member with a card whose valid-until date lies before `today`.
Rows expiredCardHolders(const Reader& db, Date today);

/// Writes or erases each card in every reader set up, or only the one its row names; marks "X" where that failed.
/// With `retry`, only the readers marked "X" are tried again.
void uploadCardChanges(const Settings& settings, Rows& list, bool retry);

/// Appends the work list to `ascon`, stamped now, and with `writeBack` gives each member the card number of its row;
/// in one transaction. Upload marks are not kept.
void saveCardChanges(Site& site, const Rows& list, bool writeBack);

} // namespace kesta

namespace kesta {

/// Whether the reader, holding so many swipes, is to be offered a clearing: only when the site sets both a capacity
/// and a smaller number at which to offer it.
bool offersClearing(const Settings& settings, int held);

/// Whether the entry monitor paints the member: the valid-until date lies from 0 to the site's number of days ahead.
bool nearExpiry(const Settings& settings, const Row& member, Date today);

} // namespace kesta
