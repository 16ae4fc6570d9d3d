#pragma once

// The front-desk console without its widgets: the state its one input box works in, the kind of member lookup, the
// member on display with the unpaid total, and the payment panel with the member's open charge lines. The two console
// screens are drawn over one Console; everything a clerk does there is a call here, so it can be tested as a function.

#include "framework/library/site.h"
#include "frontdesk/rules/sale_lines.h"

namespace kesta {

/// What a confirmed entry in the input box does; the text of the box "目前狀態".
enum class ConsoleState {
    Lookup,     ///< "會員查詢"
    CheckIn,    ///< "上課報到"
    Collection, ///< "票券回收"
    Entry,      ///< "會員入場"
    Sale,       ///< "票卷銷售", the collection console only
    Payment,    ///< "繳費作業", the collection console only
};
QString stateText(ConsoleState state);

/// What a lookup compares the typed text with; the label of the input box.
enum class LookupKind {
    Code,     ///< "會員代號": code begins with it, else card number begins with it
    Name,     ///< "會員姓名": name contains it
    Phone,    ///< "會員電話": phone or mobile contains it
    Birthday, ///< "會員生日": birthday is the date
    Address,  ///< "會員地址": address contains it
    Ticket,   ///< "票券號碼": a ticket with a member whose number begins with it
};
QString kindLabel(LookupKind kind);

/// getunpaid: amount less paid over every charge line of the member, closed ones too; 0 for a blank code.
Decimal getunpaid(const Reader& db, const QString& member);

/// One member that a lookup found, with what the chooser shows of it.
struct LookupHit {
    QString member;
    QString name, phone, idNumber, address;
};

/// The members that the text finds by that kind, in code order, with the columns that the chooser shows. The text is
/// trimmed and taken as a value; a blank one, or an empty birthday, finds nobody. A code that begins no member's code
/// finds by card number.
Query memberLookup(const Reader& db, LookupKind kind, const QString& text, Date birthday = {});
std::vector<LookupHit> lookUpMembers(const Reader& db, LookupKind kind, const QString& text, Date birthday = {});

/// What a lookup found: the query of its hits for the chooser, and its first hits: of a code the first two with what
/// the panel shows, so that one hit is shown without reading it again and two or more open the chooser; of any other
/// kind the chooser's first page, which it lists without reading them again.
struct MemberHits {
    /// Of a code, only where `first` does not hold every hit.
    Query hits;
    Rows first;
    /// Whether `first` holds every hit.
    bool whole = false;
    /// Whether `first` holds what the panel shows, or only what the chooser does.
    bool panel = false;
};
/// Whether the member's row holds what the panel shows, as the rows of `firstMemberHits` and of its chooser do.
bool holdsPanel(const Row& member);
/// As memberLookup, but a code is tried on the members' codes by reading their first two hits, not asked first
/// whether any exists; the card numbers' hits are the first two in the card numbers' order. Any other kind reads its
/// first `page` hits.
MemberHits firstMemberHits(const Reader& db, LookupKind kind, const QString& text, Date birthday = {}, int page = 2);

/// "入會", "休會", "退會" or "復會"; blank for any other status.
QString statusText(int chgmode);

/// The member panel: what the console shows of the member on display. Empty when none is shown.
struct MemberPanel {
    QString member, name, phone, mobile, cardNumber, address, photo, status;
    Date joined, validUntil, changed;
    Decimal unpaid;

    bool shown() const { return !member.isEmpty(); }
};
MemberPanel memberPanel(const Reader& db, const Row& member, int decimals);
/// The same with the member's unpaid total read already.
MemberPanel memberPanel(const Row& member, Decimal unpaid, int decimals);

/// The warning that a lookup shows for a suspended or withdrawn member where the site asks for it, else blank.
QString inactiveWarning(const Settings& settings, const Row& member);

/// The cheque of the payment panel's cheque window.
struct Cheque {
    QString number, bank;
    Decimal face;
    Date cashDate, receivedDate, expectedDate;
    int days = 0;
    bool outOfTown = false;
};

/// The boxes of the payment panel.
struct PaymentPanel {
    Decimal due;      ///< "應收金額"
    Decimal cash;     ///< "現金"
    Decimal card;     ///< "刷卡"
    Decimal cheque;   ///< "期票"
    Decimal discount; ///< "折讓"
    Decimal credit;   ///< "簽帳"
    Decimal change;   ///< "找零金額"
    Decimal settled;  ///< "本次沖帳", not shown
    QString cardNumber;
    Cheque chequeInfo;

    Decimal tenders() const { return cash + card + cheque + discount; }
};

/// The panel box that the clerk has just left.
enum class Tender { Cash, Card, Cheque, Discount, Credit, ChequeFace };

/// Which of the collection console's three grids is in view, in the one place they share.
enum class ConsoleGrid { OpenLines, SaleLines, PaymentLines };

/// The console of one station: its state, the member on display and, in the collection console, the payment panel
/// over the member's open charge lines (rows of `chargei2_tv`, each with `chmk` and `amount2`) or over the ticket
/// sale being scanned.
class Console {
public:
    /// A console that lists no open lines (the standard one, which has no grid for them) reads none at a lookup.
    explicit Console(Site& site, bool listsOpenLines = true);

    ConsoleState state = ConsoleState::Lookup;
    LookupKind kind = LookupKind::Code;
    MemberPanel member;
    PaymentPanel panel;
    Rows openLines;
    SaleLines sale;
    ConsoleGrid grid = ConsoleGrid::OpenLines;

    /// Shows the member with that code, and unless told otherwise, in a console that lists them, lists the member's
    /// open charge lines; a code nobody has shows nothing new. Returns the warning to show, if any.
    QString show(const QString& code, bool listLines = true);
    /// The same with the member's row as a lookup read it, with what the panel shows.
    QString show(const Row& found, bool listLines = true);
    /// Blanks the member panel and the payment panel, and empties the list of open lines.
    void clear();

    /// The open charge lines of the member on display, each unticked with nothing applied.
    void readOpenLines();
    /// What is open now on the stored charge line that a listed line is.
    Decimal balanceOf(const Row& line) const;

    // The ticket sale.
    /// "票券銷售": the sale's lines in view; those there stay.
    void enterSale();
    /// A number scanned into the input box: its unsold tickets become lines, and the whole sale is on credit until
    /// the tenders are typed. Returns the messages to show.
    QStringList scan(const QString& number);
    void addTile(const QString& ticketType, bool collect, bool gift);
    /// After the gift mark of a line was changed in the grid: the price moves to or from `taxamt`.
    void followGift(int line);
    void removeSaleLine(int line);
    /// The amount due after the lines were changed in the grid: each line rounded to the console's decimals.
    void retotalSale();
    /// A mode button: the sale stays in view while it has lines or is in view already; otherwise back to the list
    /// of open lines with nothing due.
    void arrangeForLookup();
    /// After an entry in the input box that ran to its end: back to the sale while a member is shown and the sale
    /// has lines or is in view.
    void resumeSale();

    // The payment panel.
    void enterPayment();
    void leave(Tender box);
    void tick(int line, bool ticked);
    void setApplied(int line, Decimal amount);
    void selectAll();
    void clearAll();
    void autoSpread();
    /// "結束": the tenders and the change back to 0.
    void clearTenders();
    /// "現金結帳": all in cash, then "確定". Returns what "確定" returned.
    Outcome<QString> payInCash();
    /// "確定": in "繳費作業" the charge-line payment, in "票卷銷售" the ticket sale, whose lines are gone afterwards
    /// whatever came of it. The panel is always cleared. Returns the payment's number.
    Outcome<QString> confirm();

private:
    int decimals() const;
    /// What the listed lines have open now.
    Decimal openBalance() const;
    void retotal();
    /// `balanceOf`, which the line notes as read: its payment refuses where another desk has paid it since.
    Decimal readBalance(Row& line);
    /// After a refused payment: the listed lines' amounts as stored now, with what is ticked and applied as it was.
    void showBalancesNow();
    void afterConfirm();

    Site& site_;
    bool listsOpenLines_;
};

/// What the listed lines are applied, `amount2` of each.
Decimal appliedToLines(const Rows& lines);

/// What the charge-line payment is handed: the panel and the listed lines with what each is applied.
struct ChargeLinePayment {
    QString member;
    PaymentPanel panel;
    Rows lines;
};

/// The charge-line payment: one payment slip of source "前檯繳費" that settles the listed lines by the amounts applied
/// to them. Returns its number.
Outcome<QString> payChargeLines(Site& site, const ChargeLinePayment& payment);

} // namespace kesta

namespace kesta {

/// The class check-in's list: the member's registrations in classes that are not finished and that have lessons left,
/// with the class's name and dates, each unpicked and not a gift (`inclass`, `sendmk`).
Rows classCheckInList(const Reader& db, const QString& member);

/// The lesson that the check-in chooser picked: one more on that registration, as a gift or paid.
void countConsoleLesson(Site& site, const QString& regidno, bool gift);

} // namespace kesta
