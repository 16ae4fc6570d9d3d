#pragma once

// What a member owes on one charge line, and how payments and refunds name that line.

#include "platform/db/database.h"
#include "schema/mq/charges.h"

namespace kesta {

/// The values of chargei.clsmark.
namespace ChargeLineState {
enum Code : int { Open, Closed };
}

/// Free column: `amount` less `payamo`.
extern const NumberColumn openBalance;

/// How a payment or refund line names a charge line. Two lines of a slip may share one key.
struct ChargeLineKey {
    QString tradeno;
    QString itemno;
    Date exdate;

    /// Holds of the rows of `chargei` that have this key.
    Condition matches() const;
    friend bool operator==(const ChargeLineKey&, const ChargeLineKey&) = default;
    friend bool operator<(const ChargeLineKey& a, const ChargeLineKey& b)
    {
        return std::tie(a.tradeno, a.itemno, a.exdate) < std::tie(b.tradeno, b.itemno, b.exdate);
    }
};

ChargeLineKey keyOfChargeLine(const Row& line);
Decimal balanceOfChargeLine(const Row& line);
/// Closes the line if exactly its amount is paid and opens it otherwise, as when what closed it is taken back.
void closeOnlyIfPaid(Row& line);
/// Makes a copy of a line a debt of its own: unpaid and open.
void forgetPayments(Row& line);
/// A new line is none of the stored ones, whatever it was copied from: it has no identity until a payment reaches it.
/// Before the lines are written.
void unshareLineIds(Rows& lines);

// A line can be closed with a balance (refunded, or waived), and paid without being closed.
Condition chargeLineNotClosed();
Condition chargeLineNotFullyPaid();
/// Neither closed nor fully paid.
Condition chargeLineOpen();

// These give whole rows of `chargei`, which can be written back, with `costi.itemname` and `openBalance`.

/// In the order of due date, slip and line.
Rows openChargesOfMember(const Reader& db, const QString& memberCode, const Condition& which = chargeLineOpen());
/// The query of `openChargesOfMember`, to be read beside others; `addBalances` then fills in its rows' balances.
Query openChargesOfMemberQuery(const QString& memberCode, const Condition& which = chargeLineOpen());
void addBalances(Rows& lines);
/// In line order.
Rows openChargesOfSlip(const Reader& db, const QString& slipNumber, const Condition& which = chargeLineOpen());
/// Only some of a line's columns, with `amount` and `payamo`, `costi.itemname` and `openBalance`: rows that name their
/// lines by row id, not to be written back. Made once, so that each read's statement and rows share one shape.
class ChargeLinesRead {
public:
    explicit ChargeLinesRead(Columns columns);
    const Query& query() const { return query_; }

private:
    Query query_;
};
/// In line order, as that read gives them.
Rows openChargesOfSlip(const Reader& db, const QString& slipNumber, const Condition& which,
                       const ChargeLinesRead& read);
/// The lines that share the key, in line order, open or not.
Rows chargeLinesAt(const Reader& db, const ChargeLineKey& key);

/// What makes a charge line paid, for `checkPaidLinesKept`.
enum class PaidBy {
    /// What it holds, or a payment or refund that names it.
    HeldOrNamed,
    /// Only a payment recorded on it or a refund that names it. For a document whose delete takes its slips, paid or
    /// not, with it: what a line holds that no payment is recorded on protects no payment, as the paid amount that a
    /// registration's transfer gave it.
    Named,
};

/// Whether the stored slip may be made to hold only the wanted lines, recognised by `pkno` as
/// `bringChargeSlipInLine` recognises them: a line that carries a payment, or on which a payment is recorded, or that a
/// refund names, may be neither dropped nor given another fee item or due date. The refusal names slip and line. No
/// wanted lines stands for deleting the slip.
Verdict checkPaidLinesKept(const Reader& db, const QString& slipNumber, const Rows& wanted = Rows(),
                           PaidBy paid = PaidBy::HeldOrNamed);
/// The first stored line that `checkPaidLinesKept` would refuse for, for a caller with a message of its own.
std::optional<Row> paidLineNotKept(const Reader& db, const QString& slipNumber, const Rows& wanted = Rows(),
                                   PaidBy paid = PaidBy::HeldOrNamed);

} // namespace kesta
