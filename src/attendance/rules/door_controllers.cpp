/*
 * Carries card numbers out to the door readers and brings swipes back as visits. One installed
 * driver serves the whole program; uploads reach a reader through `connectController`, so a driver
 * has to be installed first or the rows tried are marked "X". `controllerCard` gives the form of a
 * card number that the readers know, and both the upload and the search for a swipe's member
 * depend on it: change it for one and the other no longer matches. Swipes and saved card changes
 * are written to the database in transactions, while the upload touches only the list it is given.
 */
#include "attendance/rules/door_controllers.h"

#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/attendance.h"

namespace kesta {

namespace {

// A static inside a function is made on first use, so the driver can be installed without regard
// to the order in which other globals are set up.
ControllerDriver& installedDriver()
{
    static ControllerDriver driver;
    return driver;
}

// Works directly on a reader that it does not own, so cards, swipes and the read position outlast
// the connection and are there for the next one.
class SimulatedController : public DoorController {
public:
    explicit SimulatedController(SimulatedReader& reader) : reader_(reader) {}

    bool writeCard(const QString& card) override
    {
        if (!reader_.reachable)
            return false;
        // Writing a card twice leaves one entry and still counts as done.
        if (!reader_.cards.contains(card))
            reader_.cards << card;
        return true;
    }
    bool eraseCard(const QString& card) override
    {
        if (!reader_.reachable)
            return false;
        reader_.cards.removeAll(card);
        return true;
    }
    std::optional<std::vector<Swipe>> readSwipes() override
    {
        if (!reader_.reachable)
            return {};
        // `read` counts the swipes already handed out: with 5 held and 3 read, the last 2 are
        // returned and `read` becomes 5. The minimum keeps the start inside the list if it has
        // become shorter than `read`.
        std::vector<Swipe> unread(reader_.swipes.begin() + qsizetype(std::min(reader_.read, reader_.swipes.size())),
                                  reader_.swipes.end());
        reader_.read = reader_.swipes.size();
        return unread;
    }
    int heldSwipes() override { return reader_.reachable ? int(reader_.swipes.size()) : 0; }
    bool clearSwipes() override
    {
        if (!reader_.reachable)
            return false;
        reader_.swipes.clear();
        // Goes back with the list; a position left at 5 would hide the next five swipes.
        reader_.read = 0;
        return true;
    }

private:
    // Has to outlive the controller. A `std::map` does not move its elements when others are
    // added, so readers held in one stay valid.
    SimulatedReader& reader_;
};

/// The member whose card the readers know by this number; nobody for a blank one, which members without a card have.
std::optional<Row> cardHolder(const Reader& db, const Settings& settings, const QString& card)
{
    if (card.isEmpty())
        return {};
    // The whole number is tried first; if several members carry it, the lowest member code wins.
    if (auto exact = db.first(from(ctm).where(ctm.cardno == card).orderBy({ctm.ctmno})))
        return exact;
    // A longer stored number is known to the reader only by 8 of its characters. The query finds
    // numbers that contain them, and the loop keeps one whose own cut is equal, since a match in
    // the middle of a number is another card. At most 50 candidates are looked at, by member code.
    const Query longer = from(ctm).where(contains(ctm.cardno, card)).orderBy({ctm.ctmno});
    for (const Row& member : db.rows(longer.limit(50)))
        if (controllerCard(settings, member[ctm.cardno]) == card)
            return member;
    return {};
}

/// The hours and minutes of a swipe's time, if it has them.
std::optional<QTime> readTime(const QString& text)
{
    // Seconds are cut off: "08:15:30" reads as 08:15, while "25:00" gives nothing.
    const QTime time = QTime::fromString(text.left(5), "HH:mm");
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

std::vector<ControllerSetup> configuredControllers(const Settings& settings)
{
    std::vector<ControllerSetup> setups;
    int reader = 0;
    for (const auto& wanted : setting::cardReaders) {
        // Counted before blank readers are skipped, so a reader keeps its place: with the second
        // one blank, the third is still 3. `uploadMark` picks the column by this number.
        ++reader;
        const int port = settings[wanted.port];
        const int controller = settings[wanted.controller];
        if (port == 0 || controller == 0)
            continue;
        setups.push_back({.reader = reader,
                          .port = port,
                          .controller = QString("%1").arg(controller, 2, 10, QChar('0')),
                          .baudRate = settings[setting::readerBaudRate]});
    }
    return setups;
}

void installControllerDriver(ControllerDriver driver)
{
    installedDriver() = std::move(driver);
}

bool hasControllerDriver()
{
    return bool(installedDriver());
}

std::unique_ptr<DoorController> connectController(const ControllerSetup& setup)
{
    return installedDriver() ? installedDriver()(setup) : nullptr;
}

QString controllerCard(const Settings& settings, const QString& cardno)
{
    // Trimmed before it is measured, so padding does not count towards the 8. "1234567890" becomes
    // "34567890" or "12345678", depending on the setting.
    const QString card = cardno.trimmed();
    if (card.size() <= 8)
        return card;
    return settings[setting::cardUsesLastDigits] ? card.right(8) : card.left(8);
}

// The driver shares ownership of the map and so keeps it alive; its controllers hold just a
// reference. A controller number that is not in the map yet gets a new, empty reader.
ControllerDriver simulatedDriver(std::shared_ptr<std::map<QString, SimulatedReader>> readers)
{
    return [readers](const ControllerSetup& setup) -> std::unique_ptr<DoorController> {
        return std::make_unique<SimulatedController>((*readers)[setup.controller]);
    };
}

QStringList recordSwipes(Site& site, const std::vector<Swipe>& swipes, SwipeReading reading)
{
    QStringList entered;
    // Such visits get their `mltime` at once, equal to `mtime`.
    const bool closesAtOnce = reading == SwipeReading::Refresh || site.settings()[setting::automaticExit];
    for (const Swipe& swipe : swipes) {
        // One transaction for each swipe: if a later one fails, the visits before it stay stored.
        // The member is read anew within it, so two swipes of one card raise the count by 2.
        Transaction tx(site.db());
        auto member = cardHolder(tx, site.settings(), scannedCode(swipe.card));
        if (!member)
            continue;
        Row visit(mindata);
        visit[mindata.ctmno] = (*member)[ctm.ctmno];
        // Date and time fall back separately: a swipe with a readable date but no readable time
        // keeps its date.
        visit[mindata.tradedate] = swipe.date.isEmpty() ? site.clock().today() : swipe.date;
        visit[mindata.mtime] = readTime(swipe.time).value_or(site.clock().now().time()).toString("HH:mm");
        if (closesAtOnce)
            visit[mindata.mltime] = visit[mindata.mtime];
        if (reading == SwipeReading::Timer)
            visit[mindata.groupno] = (*member)[ctm.groupno];
        visit[mindata.schno] = site.session().shift;
        (*member)[ctm.incount] += 1;
        // The raised count and the visit are committed together, so neither is stored without the
        // other.
        tx.save(*member);
        tx.insert(visit);
        tx.commit();
        // After the commit, so the list names stored visits. A member who swiped twice is in it
        // twice.
        entered << (*member)[ctm.ctmno];
    }
    return entered;
}

} // namespace kesta

namespace kesta {

namespace {

const TextColumn& uploadMark(int reader)
{
    switch (reader) {
    case 1:
        return ascon.upmark;
    case 2:
        return ascon.upmark2;
    case 3:
        return ascon.upmark3;
    // Reader 4, and whatever lies outside 1 to 3.
    default:
        return ascon.upmark4;
    }
}

} // namespace

Row cardChange(const Row& member, const QString& kind, const QString& machno, const QDateTime& now)
{
    Row change(ascon_tv.query().shape());
    change[ascon.chmod] = kind;
    change[ascon.cardno] = member[ctm.cardno];
    change[ascon.ctmno] = member[ctm.ctmno];
    change[ascon.chdate] = Date(now.date());
    change[ascon.chtime] = now.time().toString("HH:mm:ss");
    // Trimmed because `uploadCardChanges` takes an empty number to mean all readers, and spaces
    // would not be empty.
    change[ascon.machno] = machno.trimmed();
    return change;
}

Rows selectCardHolders(const Reader& db, const CardSelection& selection, Date today)
{
    Query query = from(ctm)
                      .where(!isEmpty(ctm.cardno) && within(ctm.ctmno, selection.members) &&
                             within(ctm.datadate, selection.created) && within(ctm.indate, selection.joined))
                      .orderBy({ctm.ctmno});
    // A card valid until today has not expired yet. Members without a date are excluded
    // explicitly, so that a missing date does not pass for an old one.
    query = selection.expiredOnly ? query.where(!isEmpty(ctm.atvdate) && ctm.atvdate < today)
                                  : query.where(within(ctm.atvdate, selection.validUntil));
    if (!selection.kind.trimmed().isEmpty())
        query = query.where(ctm.ckindno == selection.kind.trimmed());
    return db.rows(query);
}

// The same test of expiry as the batch selection with `expiredOnly`, but without its ranges and
// card kind.
Rows expiredCardHolders(const Reader& db, Date today)
{
    return db.rows(
        from(ctm).where(!isEmpty(ctm.cardno) && !isEmpty(ctm.atvdate) && ctm.atvdate < today).orderBy({ctm.ctmno}));
}

// Goes reader by reader, so one connection serves all rows of the list. Rows that are skipped keep
// the mark they had.
void uploadCardChanges(const Settings& settings, Rows& list, bool retry)
{
    const auto setups = configuredControllers(settings);
    for (const ControllerSetup& setup : setups) {
        std::unique_ptr<DoorController> controller;
        for (Row& row : list) {
            const QString wanted = row[ascon.machno];
            // Compared as numbers, so "5" in the row matches the controller "05".
            if (!wanted.isEmpty() && wanted.toInt() != setup.controller.toInt())
                continue;
            QString& mark = row[uploadMark(setup.reader)];
            // An empty mark means done or not tried, and a retry leaves both alone.
            if (retry && mark != "X")
                continue;
            // Connects at the first row that needs this reader, so a reader without work is not
            // contacted. If no controller comes back, the next row tries again.
            if (!controller)
                controller = connectController(setup);
            const QString card = controllerCard(settings, row[ascon.cardno]);
            // Any kind other than "-" writes the card. Without a controller the row counts as
            // failed.
            const bool done =
                controller && (row[ascon.chmod] == "-" ? controller->eraseCard(card) : controller->writeCard(card));
            mark = done ? "" : "X";
        }
    }
}

void saveCardChanges(Site& site, const Rows& list, bool writeBack)
{
    // Read once, so all rows of the list bear the same stamp, in place of the time at which each
    // was put on the list.
    const QDateTime now = site.clock().now();
    Transaction tx(site.db());
    for (const Row& change : list) {
        Row stored(ascon);
        stored.copyFrom(change);
        // The log takes up to a width of 20, the member's record below 10, so a long number can be
        // stored longer here than there.
        stored[ascon.cardno] = cutToWidth(change[ascon.cardno], 20);
        stored[ascon.chdate] = Date(now.date());
        stored[ascon.chtime] = now.time().toString("HH:mm:ss");
        // The copy above brought the upload marks along; they are emptied for all four readers.
        for (int reader = 1; reader <= 4; ++reader)
            stored[uploadMark(reader)].clear();
        tx.insert(stored);
        if (writeBack)
            tx.update(ctm, {{ctm.cardno, cutToWidth(change[ascon.cardno], 10)}}, ctm.ctmno == change[ascon.ctmno]);
    }
    tx.commit();
}

} // namespace kesta

namespace kesta {

bool offersClearing(const Settings& settings, int held)
{
    const int capacity = settings[setting::readerCapacity];
    const int offerAt = settings[setting::readerClearAt];
    // With a capacity of 1000 and an offer at 800, 799 swipes give false and 800 give true. An
    // offer number equal to the capacity or above it turns the offer off.
    return capacity > 0 && offerAt > 0 && capacity > offerAt && held >= offerAt;
}

bool nearExpiry(const Settings& settings, const Row& member, Date today)
{
    const int days = settings[setting::expiryColourDays];
    const Date until = member[ctm.atvdate];
    // A setting of 0 or less turns the colour off, and a date already past is not near expiry.
    if (days <= 0 || until.isEmpty() || until < today)
        return false;
    // With 7 days set, a date 7 days ahead counts and one 8 days ahead does not; today itself is 0
    // days ahead and counts.
    return today.daysTo(until) <= days;
}

} // namespace kesta
