#pragma once

// How payment lines move the paid amounts of the charge lines that they name.

#include "fees/charges/rules/charge_lines.h"
#include "schema/mq/payments.h"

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

/// The lines of the charge slips that some payment lines name, each read once.
///
/// Where several charge lines share a key, money fills the open ones in line order, with the one that the payment line
/// was made from even if it is closed, the last taking any excess, and is taken back in the opposite order, each line
/// giving back what payments of its key paid on it: not what it carried from a fee item or due date that it had
/// before. A payment line that pays and closes nothing reaches the first of them both ways.
/// A payment line that closes its own charge line pays that one first, because whatever it leaves there is waived.
class ChargeLedger {
public:
    /// To change anything, give it the transaction that it will be written in.
    explicit ChargeLedger(const Reader& db) : db_(db) {}

    /// Reads many slips at a time; a slip that was not announced is read when it is first needed.
    void readAhead(const QStringList& slipNumbers);
    void readAhead(const Rows& paymentLines);

    /// The payment line's own charge line, else the first open one with its key, else the first; null if there is none.
    const Row* chargeLineOf(const Row& paymentLine);
    /// 0 for a payment line that names no charge line.
    Decimal balanceOf(const Row& paymentLine);
    /// All the charge lines that share the payment line's key, in line order.
    std::vector<const Row*> linesOfKey(const Row& paymentLine);

    /// What taking a payment line back took off each charge line, by row id, the one that it came off first.
    using TakenBack = std::vector<std::pair<RowId, Decimal>>;

    void apply(const Row& paymentLine, const SettlementMarks& marks = {});
    /// Takes a stored payment line back, as far as its key's lines hold its money and past nothing no further than the
    /// key's other payment lines credit: what is missing went with a charge line that was deleted or given another
    /// fee item or due date, and is not taken from anywhere. Nothing where it names no charge line.
    TakenBack reverse(const Row& paymentLine);
    /// Puts a payment line's money back where it was just taken back, with its key and amount as they were: on the
    /// very lines that it came off. Applying it anew could move money from one line of its key to another, or past
    /// what a line charges where the key holds reductions too.
    void putBack(const Row& paymentLine, const TakenBack& takenBack);
    /// Then leaves on those lines the marks that `apply` leaves. A save marks its payment lines in their order, put
    /// back or applied, so that the last to reach a charge line marks it.
    void markPutBack(const Row& paymentLine, const TakenBack& takenBack, const SettlementMarks& marks = {});
    /// Stores the changed charge lines, and the paid total of every slip that a payment line has reached.
    void write(Transaction& tx);

private:
    std::vector<Row*> linesNamedBy(const Row& paymentLine);
    /// The charge line of the payment line's key with that row id; null if it has gone.
    Row* lineOfKey(const Row& paymentLine, RowId id);
    /// What the stored payment lines of the line's key credit, less what this ledger has taken back of them.
    Decimal& creditedOn(const Row& paymentLine);

    const Reader& db_;
    std::map<QString, Rows> slips_;
    std::set<QString> reached_;
    std::set<QString> creditRead_;
    std::map<ChargeLineKey, Decimal> credited_;
};

/// Applies the lines of a new payment, in the caller's transaction.
void settlecharge(Transaction& tx, const Rows& paymentLines, const SettlementMarks& marks = {});

/// What is open now on the charge lines that the payment lines name.
Decimal sumOfBalances(const Reader& db, const Rows& paymentLines);

} // namespace kesta
