#pragma once

// The till: one payment of a stored ticket sale, or of an expired ticket's surcharge, stored as a payment slip whose
// lines settle no charge line.

#include "framework/library/site.h"

#include <functional>

namespace kesta {

/// The sale's lines of one ticket type and fee item.
struct TicketGroup {
    QString ticketno;
    QString itemno;
    Decimal amount;
    Decimal count;
    /// Each ticket's type name and number, each followed by a comma.
    QString note;
    /// Each ticket's number followed by a comma.
    QString numbers;
};
/// In order of type and fee item; a type without a fee item takes the site's default one.
std::vector<TicketGroup> saleGroups(const Reader& db, const Settings& settings, const QString& sale,
                                    int amountDecimals);

/// The till takes its payment numbers from the series; where they are typed it refuses at once.
Verdict checkTillNumbering(const Site& site);

/// What the till is handed over: a payment slip's header with the tenders, the card number and the cheque's
/// particulars filled in.
struct TillPayment {
    QString member;
    /// The slip's tax kind; by default the sale's, else the site's.
    int taxKind = 0;
    QString source = "票券";
    Row tenders;
};

/// The change for the tenders on what the sale still owes; refused where the cash cannot give it.
Outcome<Decimal> tillChange(const Row& sale, Row tenders);

/// Stores one payment of the sale, after the earlier ones: its lines take this payment's share of each group, in
/// order, after what the earlier payments covered; the sale's paid amount and discount grow by this payment's; the
/// cash kept is the cash less the change. Returns the payment's number.
Outcome<QString> payTicketSale(const Site& site, const QString& sale, const TillPayment& payment);

/// What the site asks for a ticket used `daysOver` days (at least 1) after its last valid day, by its three rows of
/// days and amounts: up to the first row's days, up to the second's, or beyond the third's; 0 in between.
Decimal expiredSurcharge(const Settings& settings, int daysOver);
/// Stores the surcharge payment of one expired ticket: a slip of its buyer with one line of the surcharge fee item,
/// noted "補差價", which settles no charge line. The cash is kept as typed. Returns the payment's number.
Outcome<QString> payTicketSurcharge(const Site& site, const QString& ticketNumber, const Row& tenders);

} // namespace kesta

namespace kesta {

/// A box that the till window shows above the amounts, read only.
struct TillParticular {
    QString caption;
    QString text;
};

/// What the till window is opened with, in `arguments.more`. It hands back the payment's number as its key.
struct TillRequest {
    QString sale;
    QString member;
    int taxKind = 0;
    /// Instead of a sale: the surcharge of an expired ticket, proposed as cash. The window then hands back the total
    /// taken in `result.more`, a Decimal.
    QString surchargedTicket = {};
    Decimal proposed = {};
    /// Instead of a sale: another module's document, which stores the payment of the tenders itself and returns its
    /// number. The window then shows these amounts and particulars.
    std::function<Outcome<QString>(const Site& site, const Row& tenders)> pay = {};
    Decimal due = {};
    Decimal unpaid = {};
    std::vector<TillParticular> particulars = {};
    /// The tenders that such a document takes besides cash, cheque and discount.
    bool cardAmount = true;
    bool returns = true;
    bool chequeParticulars = true;
};

} // namespace kesta
