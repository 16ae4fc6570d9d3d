#pragma once

// The other modules' work that takes money, tickets, lessons or stock, drawn at random beside the cashier's own steps.
// Each step goes through the module's own rules, as its screens do.

#include "support/money/random_cashier.h"

namespace kesta {

/// Tells that a step is about to store new slips of which it tells `SlipsStored` after its commit.
using SlipsStoring = std::function<void()>;
/// Tells which new charge or payment slips a step stored, after its commit.
using SlipsStored = std::function<void(const QStringList& slipNumbers)>;
/// Tells of a stored slip that a step is about to change or delete, inside its transaction and before its commit.
using SlipSaving = std::function<void(const Reader& tx, const Row& header, bool deleting)>;

/// Sells, pays, edits, deletes and collects tickets in the back office and at the ticket desk.
class TicketClerk {
public:
    using Result = RandomCashier::Result;
    static constexpr int ticketCount = 40;
    static QString ticketNumber(int index);

    explicit TicketClerk(Site& site) : site_(site) {}

    Result sell(QRandomGenerator& random);
    Result editSale(QRandomGenerator& random);
    Result deleteUnpaidSale(QRandomGenerator& random);
    Result pay(QRandomGenerator& random);
    Result sellAtDesk(QRandomGenerator& random);
    Result collectAtDesk(QRandomGenerator& random);
    Result collect(QRandomGenerator& random);
    Result deleteCollection(QRandomGenerator& random);

    SlipsStoring storing = [] {};
    SlipsStored stored = [](auto&&...) {};
    /// Another desk on the same site, which now and then holds the writer lock as a collection's save begins here, and
    /// collects one of its tickets while that save waits for it.
    Site* otherDesk = nullptr;
    /// The collections here that waited for the writer lock while the other desk held it and collected.
    int waitedForOtherDesk = 0;

private:
    Site& site_;
};

/// Saves, edits and checks out attendances of booked lessons. It drops no charged line: the cashier's payments begun
/// earlier may name it, and the payment service does not yet refuse a line that has gone since.
class AttendanceClerk {
public:
    using Result = RandomCashier::Result;
    explicit AttendanceClerk(Site& site) : site_(site) {}

    Result add(QRandomGenerator& random);
    Result edit(QRandomGenerator& random);
    Result pay(QRandomGenerator& random);
    /// Two desks check in one booking from the board and both save: the second is refused. A second save that is
    /// stored counts as a failure.
    Result checkInTwice(QRandomGenerator& random);

    /// The slot of the quick bookings.
    static constexpr const char* slot = "T1";

    SlipsStoring storing = [] {};
    SlipsStored stored = [](auto&&...) {};
    SlipSaving saving = [](auto&&...) {};

private:
    Result store(Document& attendance);
    Site& site_;
};

/// Takes, edits and deletes the roll calls of the registrations' class, and lessons at the front desk.
class RollCallClerk {
public:
    using Result = RandomCashier::Result;
    /// The class that the cashier's registrations are made in.
    static constexpr const char* classNumber = "K1";
    explicit RollCallClerk(Site& site) : site_(site) {}

    Result take(QRandomGenerator& random);
    Result edit(QRandomGenerator& random);
    Result erase(QRandomGenerator& random);
    Result atDesk(QRandomGenerator& random);

private:
    Site& site_;
};

/// Lends and takes back goods on the rental board and by slips, and edits and deletes those slips, also rentals that
/// returns were made on.
class RentalClerk {
public:
    using Result = RandomCashier::Result;
    static constexpr int goodsCount = 3;
    static constexpr int startingStock = 6;
    static QString goodsCode(int index);

    explicit RentalClerk(Site& site) : site_(site) {}

    Result lendOnBoard(QRandomGenerator& random);
    Result takeBackOnBoard(QRandomGenerator& random);
    Result rent(QRandomGenerator& random);
    Result editRental(QRandomGenerator& random);
    Result takeBack(QRandomGenerator& random);
    Result editReturn(QRandomGenerator& random);
    Result deleteRental(QRandomGenerator& random);
    Result deleteReturn(QRandomGenerator& random);

private:
    /// The clerk draws from a sequence of its own, seeded once from the steps' shared one, so that what rentals meet
    /// does not change what the other modules draw.
    QRandomGenerator& draws(QRandomGenerator& shared);
    /// Now and then the number of a deleted rental that returns still name, to be typed for a new one.
    std::optional<QString> deletedNumber();
    /// Now and then a return line typed by hand, of goods that its rental may not hold.
    void typeReturnLine(Document& itemReturn);
    /// Now and then one of the lines lends other goods, whether or not something came back on it.
    void giveOtherGoods(Rows& rentalLines);
    Site& site_;
    QRandomGenerator ownDraws_;
    bool seeded_ = false;
};

/// Asks for a group's goods, hands them out at the desk, and edits and deletes the picking slips.
class RequisitionClerk {
public:
    using Result = RandomCashier::Result;
    static constexpr const char* group = "GR1";
    explicit RequisitionClerk(Site& site) : site_(site) {}

    Result request(QRandomGenerator& random);
    Result pick(QRandomGenerator& random);
    Result editPicking(QRandomGenerator& random);
    Result deletePicking(QRandomGenerator& random);

private:
    Site& site_;
};

/// Lets members in and out at the kiosk and at the back office's desk, each scan reading the member with her open
/// visit in the visit's own transaction.
class VisitClerk {
public:
    using Result = RandomCashier::Result;
    explicit VisitClerk(Site& site) : site_(site) {}

    Result scan(QRandomGenerator& random);

    /// Another desk on the same site, which now and then holds the writer lock as a scan begins here, and scans the
    /// same member while that scan waits for it: the scan must read her again under the lock.
    Site* otherDesk = nullptr;
    /// The scans here that waited for the writer lock while the other desk held it and scanned.
    int waitedForOtherDesk = 0;

private:
    Site& site_;
};

/// Every module's clerk on one site, joined to a cashier's draw, which then also registers in classes and sells
/// tickets at the console.
class ModuleSteps {
public:
    /// Adds the tickets, goods and group goods that the clerks work on, beside the cashier's members and fee items.
    static void furnish(Database& db);

    /// Sets what the modules read of the site's settings.
    explicit ModuleSteps(Site& site);
    /// The steps' slips are told to the cashier's `afterBatch`, as it stands when they are stored.
    void join(RandomCashier& cashier);

    TicketClerk tickets;
    AttendanceClerk attendances;
    RollCallClerk rollCalls;
    RentalClerk rentals;
    RequisitionClerk requisitions;
    VisitClerk visits;
};

} // namespace kesta
