#pragma once

// The payment service: whatever takes, changes or deletes a payment goes through here, in its own transaction.
// A slip is a Document of `paycharge` with its payment lines, refund links and goods lines. Its caller fills the header
// (number, date, member, tenders, shift, source) and the lines, and says in the options what else it wants.

#include "fees/payments/rules/payment_tax.h"
#include "fees/payments/rules/settlement.h"

namespace kesta {

/// The value of paychaib.cashmark.
inline constexpr int refundOffset = 1;

enum class Posting {
    Never,
    KeepUp, ///< only rewrites a voucher that the slip has
    Always,
};

struct PaymentOptions {
    TaxRule tax = TaxRule::ByLine;
    SettlementMarks marks = {};
    /// Counts only while the site posts payments to the cash book.
    Posting posting = Posting::KeepUp;
    /// Set by a record screen's save: a refusal there undoes its whole transaction, in which the screen has taken a
    /// new slip's number or found it free. The save then tests the number no more and keeps no savepoint of its own.
    bool inRecordSave = false;
    /// A new slip notes what its lines owed before it (`totdebt`), as its transaction reads them.
    bool notesDebt = false;
    /// Where given, gets the lines of the charge slips that the save read, as it stored them.
    std::map<QString, Rows>* chargeLinesStored = nullptr;
    /// What the caller's screen calls the total that it shows, which names a total too large for its column.
    const char* totalCaption = nullptr;
};

/// How the three kinds of line hang on a slip, and which payment lines a save drops.
Details paymentDetails(const Condition& dropLineIf = Condition::never());

Document emptyPayment();
std::optional<Document> findPayment(const Reader& db, const QString& number);

/// Appends a line that names the charge line and pays nothing yet.
Row& addPaymentLine(Rows& paymentLines, const Row& chargeLine);
/// The columns of a charge line that a payment line has by name, which `addPaymentLine` takes of it.
const Columns& chargeColumnsOfPaymentLine();
/// Makes one of the payment lines name that charge line, whose open balance it notes as read (see `PaidElsewhere`); its
/// amounts stay.
void nameChargeLine(Rows& paymentLines, Row& line, const Row& chargeLine);

/// Stores a new or edited slip and settles what it names; an edit first takes back the version that is stored now.
/// The slip then holds what was stored. A refusal leaves both it and the data as they were. It refuses where another
/// desk has paid a charge line since the slip's lines read it, and this payment would credit the line past what it
/// owes, and where what the edit takes back, less what its lines put back there, would leave a charge line past
/// nothing because another payment has taken that money off it since (see `ChargeLedger::takeBacksVerdict`).
Verdict savePayment(Transaction& tx, const Site& site, Document& slip, const PaymentOptions& options = {});
/// On a server, as the save's transaction begins: sends the move of the voucher's counter that `savePayment` of the
/// slip with these options makes, to go with the next statement that waits.
void sendPaymentNumbersAhead(Transaction& tx, const Site& site, const Document& slip, const PaymentOptions& options);

/// Takes back all that the stored slip did, and deletes it with its lines and its voucher. A slip that is gone already
/// is passed over. A slip whose invoice is given out and not voided is refused, as is a save that changes what that
/// invoice prints (see `InvoiceHold`), and a slip whose take-back another payment's records forbid, as an edit's is.
/// A refusal writes nothing.
Verdict deletePayment(Transaction& tx, const Row& header);

/// A caller's test inside a batch run's transaction, before anything is written; a refusal stores nothing.
using BatchCheck = std::function<Verdict(Transaction&)>;

/// A whole batch run: numbers the new slips, whose tenders are filled in, and stores them in one transaction. Their
/// tax is split by TaxRule::FromTotal and no voucher is posted. A line naming a charge line that is no longer there, as
/// read in that transaction, refuses the run, as does one that another desk has paid since, as `savePayment` does.
/// A slip whose total is too large for its column refuses the run, named by its member and `totalCaption`, what the
/// run's screen calls the total that it shows. Returns the numbers in the slips' order.
Outcome<QStringList> saveBatchOfPayments(const Site& site, std::vector<Document> slips, const SettlementMarks& marks,
                                         const QString& totalCaption, const BatchCheck& check = {});
/// What to tell the user when that run fails.
QString batchFailureMessage(const Error& failure);

} // namespace kesta
