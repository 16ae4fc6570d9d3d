#pragma once

// How payment lines move the paid amounts of the charge lines that they name.

#include "fees/charges/rules/charge_lines.h"
#include "schema/mq/payments.h"

#include <optional>
#include <set>

namespace kesta {

/// Free column of a payment line in memory: the row id of the charge line that it was made from. It tells apart charge
/// lines that share one key, and is not stored.
extern const NumberColumn ownChargeLine;

ChargeLineKey chargeKeyOf(const Row& paymentLine);

/// What a payment line leaves on its charge line besides the money.
struct SettlementMarks {
    enum class Closing {
        AsTicked, ///< closed if ticked or exactly paid, and open otherwise
        WhenPaid, ///< closed if exactly paid, and otherwise as it was
        Never,
    };

    Closing closing = Closing::AsTicked;
    bool note = true; ///< `clsnote` takes the payment line's
    bool date = true; ///< `actdate` takes the payment's
    /// Money goes first to the charge line that the payment line was made from, where several share its key.
    bool ownLineFirst = false;
};

/// A new identity for a charge line or a payment line, unlike any other that the site will see.
QString freshLineId();

/// What a payment line put on one charge line, or took back off it: the charge line by slip and identity.
struct Placed {
    QString tradeno;
    QString chargeline;
    Decimal amount;
};

/// The lines of the charge slips that some payment lines name, each read once, and the records of what payment lines
/// put on them.
///
/// A payment line's money goes by its key: where several charge lines share it, it fills the open ones in line order,
/// with the one that the payment line was made from even if it is closed, the last taking any excess. A payment line
/// that pays and closes nothing reaches the first of them. A payment line that closes its own charge line pays that
/// one first, because whatever it leaves there is waived. What it put on each line is recorded, by the lines'
/// identities, and a take-back gives back exactly that, whatever key, due date or line number the charge lines have
/// since been given.
class ChargeLedger {
public:
    /// To change anything, give it the transaction that it will be written in.
    explicit ChargeLedger(const Reader& db) : db_(db) {}

    /// Reads many slips at a time; a slip that was not announced is read when it is first needed.
    void readAhead(const QStringList& slipNumbers);
    /// The lines of each slip read so far, as changed since.
    const std::map<QString, Rows>& slips() const { return slips_; }
    /// Starts from slips' lines as they stand, such as those that a save has just stored, in place of reading them.
    void takeSlips(std::map<QString, Rows> slips) { slips_ = std::move(slips); }
    void readAhead(const Rows& paymentLines);
    /// Sends the reads that `readAhead` of the same lines makes, to go with the next statement that waits (see
    /// `Reader::readWithNext`), so that the ledger's read then takes their answers.
    void sendAhead(const Rows& paymentLines) const;

    /// The payment line's own charge line, else the first open one with its key, else the first; null if there is none.
    const Row* chargeLineOf(const Row& paymentLine);
    /// 0 for a payment line that names no charge line.
    Decimal balanceOf(const Row& paymentLine);
    /// What is open on the charge lines that the payment lines name, as read so far.
    Decimal sumOfBalances(const Rows& paymentLines);
    /// All the charge lines that share the payment line's key, in line order.
    std::vector<const Row*> linesOfKey(const Row& paymentLine);

    /// What taking a payment line back took off each charge line, the one that it came off first.
    using TakenBack = std::vector<Placed>;

    /// Deals the payment line's money and records it. A line of an edit that was stored before (`asStored`: what its
    /// take-back took off, or nothing where it names another key now) pays first the charge lines that it was taken
    /// back off, as far as they have room, wherever they stand now, and the rest by its key. Of those, the ones that
    /// the take-back left further past nothing than they stood come first. Lowered by exactly what it put on one of
    /// them, as a refusal asks, it puts back on each of the others what it took off there. What it put on charge lines
    /// that are gone since stays recorded there and is part of its amount, whatever key it names now: it deals only
    /// what it pays beyond that, and lowered below that, those records go down.
    void apply(const Row& paymentLine, const SettlementMarks& marks = {},
               const std::optional<TakenBack>& asStored = std::nullopt);
    /// Takes a stored payment line back: each charge line that it is recorded on gives back what the record says, and
    /// the record goes. A line lowered by other means stops at nothing, or past nothing at what the other payments'
    /// records put on it, which `takeBacksVerdict` then refuses; what it holds beyond its records stays. A record whose
    /// charge line is gone is passed over.
    TakenBack reverse(const Row& paymentLine);
    /// Asked once everything is taken back and dealt again, before anything is written: refuses where that leaves a
    /// charge line further past nothing than it stood, below nothing on a line that charges or above it on one that
    /// grants a reduction. Only another payment's record can have taken that money off the line since, and the
    /// refusal names that payment and the line; once it is changed or deleted, the take-back goes through. Where that
    /// payment's deletion would in turn be refused because of this one, the refusal says to change its amount there.
    Verdict takeBacksVerdict();
    /// Asked once everything is dealt, before anything is written: refuses where a charge line that a payment line
    /// reached is paid more than its column holds, or its slip in all, named by the slip and the line.
    Verdict widthsVerdict() const;
    /// Puts a payment line's money back where it was just taken back, with its key and amount as they were: on the
    /// very lines that it came off, and records it there again.
    void putBack(const Row& paymentLine, const TakenBack& takenBack);
    /// Then leaves on those lines the marks that `apply` leaves. A save marks its payment lines in their order, put
    /// back or applied, so that the last to reach a charge line marks it.
    void markPutBack(const Row& paymentLine, const TakenBack& takenBack, const SettlementMarks& marks = {});
    /// Drops the records of the payment slip's lines that it no longer has: none for a slip that is deleted. What they
    /// put on charge lines that stand must have been taken back.
    void keepRecordsOnlyOf(const QString& paymentSlip, const std::set<QString>& paymentLines);
    /// Stores the changed charge lines, the paid total of every slip that a payment line has reached, and the records
    /// of the payment slips whose lines it has applied or taken back.
    void write(Transaction& tx);

private:
    struct Records {
        bool read = false;
        bool changed = false;
        std::map<QString, std::vector<Placed>> byLine;
        /// The payment lines in the order in which they were first recorded, so that they are stored in that order.
        std::vector<QString> order;
    };

    std::vector<Row*> linesNamedBy(const Row& paymentLine);
    /// The charge line of that slip and identity, of any key; null if it has gone.
    Row* lineById(const QString& slipNumber, const QString& id);
    /// What of `amount` is left once the payment line's records on charge lines that are gone keep their part of it.
    Decimal beyondGoneLines(const Row& paymentLine, Decimal amount);
    Records& recordsOf(const QString& paymentSlip, bool stored);
    void record(const Row& paymentLine, Row& chargeLine, Decimal amount);
    /// What all the payments' records put on the charge line, as stored and changed since; read on the first call for
    /// the line's slip.
    Decimal& recordedOn(const QString& slipNumber, const QString& id);
    struct Taker {
        QString payment;
        /// What all its records put on the line.
        Decimal onLine;
    };
    /// The payment slips whose records take the money off that line: below nothing on one that charges, above it on
    /// one that grants a reduction. Those that this ledger did not change first, and of each the one whose record took
    /// most first.
    std::vector<Taker> takersOf(const QString& slipNumber, const QString& id, bool reduction);
    /// The first of `takersOf`; none where no record takes.
    std::optional<Taker> takerOf(const QString& slipNumber, const QString& id, bool reduction);
    /// Where the taker's own deletion, as things are stored, would be refused in turn: the slip and line, named as a
    /// refusal names them, whose money a payment that this ledger changed took off; none where it would go. Payments
    /// that keep each other so are untied by changing an amount that one of them took off: that take-back moves its
    /// line back towards nothing, and is never refused. `alone`: every line where the taker is kept back, listed as a
    /// refusal lists them, where on each of them those payments' records alone keep it back, so that changing them
    /// there frees it; none where another payment keeps it back on any line, for changing those frees nothing whole.
    QStringList whereKeptBackHere(const QString& taker, bool alone) const;
    /// Where more payments than one took off a line that this ledger's take-back leaves further past nothing: every
    /// line where the payments that it changed alone keep some of those back, so that changing them there frees enough
    /// of them for the take-back to go; none where it frees too few.
    QStringList whereChangesFreeTheTakers(const std::vector<Taker>& takers, Decimal paid, Decimal paidBefore,
                                          Decimal amount) const;

    const Reader& db_;
    /// The reads of the slips not read yet, many slips to a read.
    std::vector<Query> readsOf(const QStringList& slipNumbers) const;

    std::map<QString, Rows> slips_;
    std::set<QString> reached_;
    std::map<QString, Records> records_;
    std::set<QString> recordedRead_;
    std::map<std::pair<QString, QString>, Decimal> recordedOn_;
    /// What each charge line that a take-back reached was paid before the first one, by slip and identity.
    std::map<std::pair<QString, QString>, Decimal> paidBeforeTakeBack_;
    /// The lines that a take-back left further past nothing than it found them.
    std::set<std::pair<QString, QString>> takenPastNothing_;
};

/// Applies the lines of a new payment, in the caller's transaction.
void settlecharge(Transaction& tx, const Rows& paymentLines, const SettlementMarks& marks = {});

/// What is open now on the charge lines that the payment lines name.
Decimal sumOfBalances(const Reader& db, const Rows& paymentLines);

} // namespace kesta
