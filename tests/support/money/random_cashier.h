#pragma once

#include "fees/payments/rules/payment_slips.h"

#include <QRandomGenerator>

namespace kesta {

struct Numbering;
class Console;

/// The number that a new document's screen gives it as it is saved: the next of its series where the program numbers
/// it, else one that the clerk types, fresh and as long as the box takes. Nothing when the series has run out.
std::optional<QString> screenNumber(const Site& site, const Numbering& numbering, QRandomGenerator& random,
                                    Date date = {});
/// Whether a new document's number is in use by now, which its screen refuses in the save's transaction: another desk
/// may have stored it since it was typed.
bool numberInUse(const Reader& tx, const Numbering& numbering, const QString& number);
/// The number taken where the program gives it, or nothing when the series has run out: the quick desks and the
/// checkout take a serial one even where the site has numbers typed.
std::optional<QString> deskNumber(const Site& site, const Numbering& numbering, Date date = {});

/// How a record screen saves a document of its kind, by the rules that its hooks call.
struct RecordSave {
    /// The screen's name, which gives its saves their kind.
    QString screen;
    const Numbering& numbering;
    const TextColumn& key;
    /// The details by which the screen tidied the lines and stamps them with the number that it takes.
    Details details;
    /// Sends the reads that the save makes, to go with the transaction's first statement that waits.
    std::function<void(const Reader&, const Document&)> readAhead = [](auto&&...) {};
    std::function<Verdict(Transaction&, Document&)> save;
    /// Once the save has stored the document, before the commit.
    std::function<void(Transaction&, const Document&)> stored = [](auto&&...) {};
};
/// Saves the document as a record screen does: in a transaction of the screen's kind, which on a server sends its
/// beginning, the writer lock's try and the reads of `readAhead` with its first statement that waits; a new document
/// takes its number there where the program gives it, or else its key is tested there, and an edited one is refused
/// where another desk has deleted it meanwhile. A refusal rolls back what the save had written, and a failure once the
/// number is taken keeps that number used.
Verdict saveAsRecordScreen(Site& site, Document& document, const RecordSave& how);

/// Runs `save` at this desk while the other desk holds the writer lock, taken before it, and does `meanwhile` there,
/// under that lock, once this desk waits for it; the other desk then commits, or where `meanwhile` throws a WriteError
/// keeps nothing of it, and lets the lock go. Where `save` never waits, `meanwhile` is not done. Says whether it
/// waited. This desk waits from then on as long as it takes, asking nothing.
bool whileOtherDeskHolds(Site& here, Site& there, const std::function<void()>& meanwhile,
                         const std::function<void()>& save);

/// Raises charges and refunds, and takes, edits and deletes payments by every path, at random from a seed. It keeps
/// slips open while it goes on with others, so it meets stale ones even when it works alone. Several may share a site.
class RandomCashier {
public:
    enum class Result { Stored, Refused, Failed, Idle };
    struct Step {
        QString name;
        Result result;
    };

    /// Adds the few members and fee items that all cashiers of a site work on.
    static void furnish(Database& db);

    /// Switches the site's cash-book posting on, and gives it the decimals, tax and numbering drawn by
    /// `drawSiteSettings`: from `seed`, but the numbering from `siteSeed` where several desks work on one site at
    /// once, which must number alike: one site has one numbering, and a desk that types the number that another's
    /// series has given out meets it only where the two are set up apart.
    RandomCashier(Site& site, quint32 seed, std::optional<quint32> siteSeed = std::nullopt);
    Step step();
    /// The extra step of that name, run at once as `step` runs it when it draws it: a walk that must do that work
    /// whatever its draws do takes it so.
    Step step(const QString& extra);

    /// Told of the charge or payment slip that a step is about to store or delete, inside the step's transaction and
    /// before its commit, so that a test can keep a ledger of what each reported save left.
    std::function<void(const Reader& tx, const Row& header, bool deleting)> beforeCommit = [](auto&&...) {};
    /// Steps of other modules that take money, which join the draw with their weights. A step's WriteError counts as
    /// a failure, as the cashier's own do.
    struct Extra {
        QString name;
        int weight;
        std::function<Result(QRandomGenerator& random)> run;
    };
    std::vector<Extra> extras;
    /// The sources of payment slips that those steps keep up, which the cashier leaves alone.
    QStringList foreignSources;
    /// The charge lines that those steps keep in step with documents of their own, which the cashier does not change.
    Condition foreignChargeLines = Condition::never();

    /// Whether it also makes, edits and deletes class registrations, whose fees are charged as they are saved.
    bool registers = false;
    /// Whether its edits of charge slips also delete paid lines, give them another fee item or due date, or the key of
    /// another of their slip's lines, and delete their slips. Else it only changes what lines charge and adds lines of
    /// a key.
    bool detachesPaidLines = false;
    /// Whether it also changes the site's decimals between two saves of a payment.
    bool changesDecimals = false;
    /// Whether the full screen and the checkout also type invoice numbers now and then, each as their box holds it:
    /// another slip's, a voided one, a fresh one or none, its letters typed in either case.
    bool typesInvoiceNumbers = false;
    /// Whether it also sells the site's unsold tickets at the collection console, with change, credit, gifts and
    /// tickets collected at once. Its payments have the source "票卷", which the caller may keep from the others.
    bool sellsTickets = false;
    /// The payments that a slip screen last stored with tenders that the clerk typed apart from what the lines credit,
    /// which the screens allow: the full screen after its question, the quick checkout and the older screen as they
    /// are. Every other payment takes what its lines credit.
    std::set<QString> typedApart;
    /// The charge lines, by key, on which a clerk typed an amount to pay at a screen, or whose amount was changed: only
    /// they may be credited past what they charge. `typedOverInStep` holds those of the last step alone.
    std::set<ChargeLineKey> typedOver;
    std::set<ChargeLineKey> typedOverInStep;
    /// Adds the key to both, for a step that changes what a charge line charges, or types an amount to pay on it.
    void mayCreditPast(const ChargeLineKey& key);
    /// Adds the present keys of the charge lines that the payment line's stored records name.
    void mayCreditPastOnRecords(const Reader& db, const Row& paymentLine);
    /// A slip edited (into `edited`) or deleted (null) takes back what its stored version credited a key that it now
    /// credits otherwise, even where the key's lines charge less by now.
    void mayTakeBack(const Reader& db, const Document& stored, const Rows* edited);
    /// Another desk on the same site, whose saves then come between this one's: now and then it holds the writer lock
    /// as a save at the full screen begins here, and stores the member's lines or the same slip while that save waits
    /// for it (this desk then waits without asking); and it saves the payments that this one edits, the later save
    /// replacing the earlier. Set before the first step, as the step joins the draw.
    Site* otherDesk = nullptr;
    /// The saves here that waited for the writer lock while the other desk held it and saved.
    int waitedForOtherDesk = 0;
    /// Told that a step is about to run a batch, which numbers and stores slips of its own: before anything of it is
    /// committed. `afterBatch` is told of its slips once they are.
    std::function<void()> beforeBatch = [] {};
    /// Told of the payment or charge slips that a batch run has stored, after its commit.
    std::function<void(const QStringList& slipNumbers)> afterBatch = [](auto&&...) {};

private:
    enum class Path { Full, Checkout, Plain };
    struct Operation {
        const char* name;
        Result (RandomCashier::*run)();
        int weight;
    };
    /// Every step that `step` draws, with its weight, up to one without a name.
    static const Operation* operations();
    /// Runs a step's operation, a WriteError counting as its failure.
    Step run(const QString& name, const std::function<Result()>& operation);
    struct Draft {
        Document slip;
        Path path;
        /// The charge lines that amounts were typed on.
        std::set<ChargeLineKey> typed = {};
    };

    int below(int limit) { return random_.bounded(limit); }
    bool oneIn(int chances) { return below(chances) == 0; }
    /// The decimals of the boxes that the cashier types amounts in, the tax kind that a payment starts with and the
    /// site's own tax rate, and how each kind of document that the sequence makes is numbered, as a site may set them,
    /// drawn from the seed.
    void drawSiteSettings(Settings& settings, quint32 seed, quint32 numberingSeed);
    /// An amount as a clerk types it: in a box of a slip, or at the console.
    Decimal anyAmount();
    Decimal consoleAmount();
    Decimal typedAmount(int decimals);
    /// What a clerk who wants `wanted` gets into an amount box of a slip that shows `shown`: no finer fraction than the
    /// box takes, the site's decimals or the cents that it shows, since it refuses a key past them.
    Decimal inBox(Decimal shown, Decimal wanted);
    /// A charge line's amount: typed, or as the rules that split and discount leave it.
    Decimal chargeLineAmount();
    Path anyPath();
    QString anyMember();
    std::optional<Row> anyRow(const Table& table, const Condition& unless = Condition::never());

    Result raiseCharge();
    /// A charge slip edited at its screen, mostly one of a paid line: the line charging less than it was paid or more,
    /// a line of its key added, and where `detachesPaidLines` the line deleted, given another fee item or due date, or
    /// the whole slip deleted. The payments that name the slip are kept for `editUnderCharge`.
    Result editChargeSlip();
    /// One of those payments edited at the full screen, a line changed or a line fewer, `結案` ticked or cleared, or
    /// deleted.
    Result editUnderCharge();
    /// A charge slip as its screen reads it for an edit of the line, the payments that name the slip kept for
    /// `editUnderCharge`; nothing where the line or its slip is gone.
    struct EditedCharge {
        Document slip;
        int at = 0;
    };
    std::optional<EditedCharge> editChargeLine(const Row& chosen);
    Result saveEditedCharge(Document& slip);
    /// A paid charge line given the other fee item, and later its own item and due date again, each saved at the slip's
    /// screen, with the payments that name it edited in between by `editUnderCharge`.
    Result moveItemAway();
    Result moveItemBack();
    /// The site's decimals of the totals and of the console changed, and a stored payment then saved again: one taken
    /// at a coarse till with the cash typed again as the till now asks it, or another as it stands.
    Result changeDecimals();
    Result raiseRefund();
    Result beginPayment();
    Result beginEdit();
    Result saveDraft();
    Result save(Draft draft);
    /// At that desk. A slip saved at the full screen of this one may meet the other desk's save of the member's lines
    /// or of the same slip, held under the writer lock as the save begins, and done while the save waits for it.
    Result save(Draft draft, Site& desk);
    /// What the other desk saves meanwhile: all that the slip's member owes, or the same slip as stored there, edited.
    Draft thereMeanwhile(const Document& slip);
    Draft editedThere(const Document& stored);
    /// The same stored payment read at both desks and edited at each: the other desk saves first, or while this one's
    /// save waits for the writer lock that it holds, and the later save replaces the earlier.
    Result saveAtBothDesks();
    /// Two desks read the same member's lines, each at the console or the full payment screen, and pay them one after
    /// the other.
    Result payAtTwoDesks();
    /// A new slip of all that the member owes at the full screen, its cash typed as the lines' balance and spread.
    Draft slipOfAllOwed(const QString& member, Site& desk);
    /// A console in the payment of the member, with lines ticked, selected, typed or spread.
    std::shared_ptr<Console> consoleReadyToPay(const QString& member);
    /// A stored payment edited at the full screen, one of its lines raised past all that the lines of its key still
    /// owe, which the last of them takes; it is kept for the two steps below.
    Result raisePastKey();
    /// A new payment at the full screen spread over a charge slip that one of those names, of which a line is paid past
    /// its amount: the spread takes that back off it.
    Result spreadPast();
    /// One of those payments edited, a line lowered, to nothing now and then, or raised, or deleted: refused where
    /// another payment has since taken the money off the line that it would take back.
    Result takeBackRaised();
    /// One of those payments as stored now, and where it is among them; nothing where it is gone, which forgets it.
    std::optional<Document> anyRaisedPast(int& at);
    Result deleteSlip();
    /// Voids the stored slip's invoice where it is given out and not voided, as the back office does before a clerk may
    /// change or delete the slip; says whether it did.
    bool voidedInvoice(Transaction& tx, const Row& header);
    /// Deletes the payment, refused while its invoice is live, and then again once that is voided; says whether it did.
    /// A delete that another payment's records forbid is refused, and leaves the invoice as it was.
    bool deleteAsClerk(Transaction& tx, const Row& header);
    /// Deletes a payment as the screen read it, at the payment screen.
    Result deleteAsRead(const Document& slip);
    Result runBatch();
    Result runMonthly();
    Result payScanned();
    /// A class registration made, edited or deleted, with its charge slips.
    Result registerInClass();
    Result payAtConsole();
    Result sellTicketsAtConsole();
    /// A payment at the full screen of a site whose boxes are coarser than the lines: the whole due spread as the till
    /// asks it, or one made so before edited, with a line fewer or changed and the cash typed again, or spread again,
    /// or deleted.
    Result payAtCoarseTill();
    Result coarseTill(bool edit);
    /// Whether the slip's tenders are only its cash and what the program waived: nobody typed any other.
    bool takesCashAndWaiverOnly(const Document& slip) const;
    void disturb(Draft& draft);
    void typeInvoiceNumber(Row& header);

    Site& site_;
    QRandomGenerator random_;
    /// Whether a clerk chooses another tax kind on a slip: a sequence of its own, so that the rest stays as it was.
    QRandomGenerator kinds_;
    std::vector<Draft> drafts_;
    /// The other desk's save to be done while the next save at the full screen waits for the lock.
    std::optional<Draft> meanwhile_;
    /// Headers that were once seen, and may be gone by now.
    std::vector<Row> seen_;
    /// The payments taken at a coarse till, which may be gone or changed by now.
    std::vector<QString> coarse_;
    /// The payments that named a charge slip as it was edited, which may be gone or changed by now.
    std::vector<QString> underEdited_;
    /// The payments of which `raisePastKey` raised a line, which may be gone or changed by now.
    std::vector<QString> raisedPast_;
    /// The charge lines that `moveItemAway` gave another item, with the item and due date that they had.
    struct MovedItem {
        QString slip;
        RowId line;
        QString item;
        Date due;
    };
    std::vector<MovedItem> movedItems_;
};

} // namespace kesta
