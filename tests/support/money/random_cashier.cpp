#include "support/money/random_cashier.h"

#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/charges/rules/edited_slips.h"
#include "fees/charges/rules/fee_items.h"
#include "fees/invoices/rules/invoice_hold.h"
#include "fees/invoices/rules/invoice_number.h"
#include "fees/monthly/rules/barcode_payment.h"
#include "fees/monthly/rules/monthly_runs.h"
#include "fees/payments/rules/batch_settlement.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "frontdesk/rules/console.h"
#include "frontdesk/rules/console_tickets.h"
#include "schema/co/registrations.h"
#include "schema/kd/codes.h"
#include "schema/kd/members.h"
#include "schema/mq/monthly.h"
#include "schema/mq/tickets.h"

#include <QScopeGuard>

namespace kesta {

namespace {

/// The places that a money box takes where the site sets `decimals`: no finer than its column keeps, however many the
/// settings page lets a site set.
int boxPlaces(int decimals)
{
    return std::min(decimals, paychai.tpay.decimals());
}

// So few that charge lines often share a key, and payments a charge line.
constexpr int memberCount = 4;
constexpr int itemCount = 2;
constexpr int monthCount = 2;

/// Fits a payment line, but no charge line or slip can hold two of it.
const Decimal hugeAmount = 99'999'999'999;

QString memberCode(int index)
{
    return QString("R%1").arg(index);
}

QString itemCode(int index)
{
    return QString("F%1").arg(index);
}

/// The kinds of document that the cashier and the other modules' clerks make, each numbered as the seed draws.
std::vector<Numbering> drawnNumberings()
{
    namespace kinds = numbering;
    return {kinds::charge(),       kinds::refund(),     kinds::payment(),          kinds::cashVoucher(),
            kinds::registration(), kinds::ticketSale(), kinds::ticketCollection(), kinds::bookedAttendance(),
            kinds::booking(),      kinds::rollCall(),   kinds::rental(),           kinds::rentalReturn(),
            kinds::requisition(),  kinds::picking()};
}

} // namespace

std::optional<QString> deskNumber(const Site& site, const Numbering& numbering, Date date)
{
    const Outcome<QString> number = takeNumber(site, numbering, date);
    return number.refused() ? std::nullopt : std::optional(*number);
}

bool numberInUse(const Reader& tx, const Numbering& numbering, const QString& number)
{
    return tx.find(*numbering.key, number).has_value();
}

std::optional<QString> screenNumber(const Site& site, const Numbering& numbering, QRandomGenerator& random, Date date)
{
    if (isAutomatic(site, numbering))
        return deskNumber(site, numbering, date);
    // Half the time the clerk types the number that the series would give next, which the program's own numbers must
    // then pass over; else a code of the clerk's own. The screen refuses one in use, and the clerk types another.
    const TextColumn& key = *numbering.key;
    QString typed = random.bounded(2) ? peekNumber(site, numbering) : QString();
    while (typed.isEmpty() || site.db().find(key, typed))
        typed = ("M" + QString::number(random.bounded(100'000'000))).left(key.width());
    return typed;
}

bool whileOtherDeskHolds(Site& here, Site& there, const std::function<void()>& meanwhile,
                         const std::function<void()>& save)
{
    std::optional<Transaction> held(std::in_place, there.db());
    bool waited = false;
    // This desk waits as long as it takes, and asks nothing.
    here.db().setWaitHandler([&](int) {
        if (held) {
            waited = true;
            try {
                meanwhile();
                held->commit();
            } catch (const WriteError&) {
            }
            held.reset();
        }
        return true;
    });
    const auto done = qScopeGuard([&] {
        here.db().setWaitHandler([](int) { return true; });
        held.reset();
    });
    save();
    return waited;
}

Verdict saveAsRecordScreen(Site& site, Document& document, const RecordSave& how)
{
    std::optional<QString> taken;
    try {
        Transaction tx(site.db(), "save " + how.screen);
        how.readAhead(tx, document);
        Row& header = document.header;
        if (header.isNew() && isAutomatic(site, how.numbering)) {
            const Outcome<QString> number = takeNumber(tx, site, how.numbering);
            if (number.refused())
                return number.refusal();
            taken = *number;
            header[how.key] = *number;
            stampKey(document, how.details);
        } else if (header.isNew() ? tx.find(how.key, header[how.key]).has_value() : !tx.reread(header)) {
            return Refusal{header.isNew() ? "W此編號已存在檔內" : "S 本筆資料已被其他使用者刪除,無法存檔"};
        }
        if (const Verdict verdict = how.save(tx, document); verdict.refused())
            return verdict;
        how.stored(tx, document);
        tx.commit();
        return {};
    } catch (...) {
        if (taken)
            keepNumberUsed(site, how.numbering, *taken);
        throw;
    }
}

void RandomCashier::furnish(Database& db)
{
    Transaction tx(db);
    const auto add = [&](const TextColumn& key, const QString& code) {
        Row row(*key.table());
        row[key] = code;
        tx.insert(row);
    };
    for (int index = 0; index < memberCount; ++index)
        add(ctm.ctmno, memberCode(index));
    for (int index = 0; index < itemCount; ++index)
        add(costi.itemno, itemCode(index));
    tx.commit();
}

RandomCashier::RandomCashier(Site& site, quint32 seed, std::optional<quint32> siteSeed)
    : site_(site), random_(seed), kinds_(seed ^ 0x7a13u)
{
    site.settings().set(setting::cashBookModule, true);
    site.settings().set(setting::paymentWritesVoucher, true);
    drawSiteSettings(site.settings(), seed, siteSeed.value_or(seed));
}

void RandomCashier::drawSiteSettings(Settings& settings, quint32 seed, quint32 numberingSeed)
{
    // Sites keep the console's amounts and the totals at 0, 1 or 2 decimals, each on its own: a charge line that a
    // slip left finer than the console is paid there. A fifth of the sites set three or four, as the settings page
    // lets them, finer than the money columns keep: the rules then work at the site's places and the boxes take the
    // columns'. Those come from a sequence of their own, so that the rest of what a seed draws stays as it was.
    settings.set(setting::amountDecimals, below(3));
    settings.set(setting::cashDecimals, below(3));
    QRandomGenerator placesDraw(seed ^ 0x51d3u);
    for (const setting::Number decimals : {setting::amountDecimals, setting::cashDecimals}) {
        if (placesDraw.bounded(5) == 0)
            settings.set(decimals, 3 + int(placesDraw.bounded(2)));
    }
    // And the tax kind that a new payment starts with: added, included or zero-rated. It comes from a sequence of its
    // own, so that the rest of what a seed draws stays as it was.
    QRandomGenerator taxDraw(seed ^ 0x7a11u);
    settings.set(setting::defaultTax, DefaultTax(taxDraw.bounded(3)));
    // A third of the sites tax at a rate of their own, typed with up to two decimals, and now and then left at 0.
    if (taxDraw.bounded(3) == 0) {
        settings.set(setting::useCustomTaxRate, true);
        settings.set(setting::customTaxRate,
                     taxDraw.bounded(4) == 0 ? Decimal() : Decimal::fromScaled(taxDraw.bounded(1, 2500), 2));
    }
    // Whether the full payment screen drops the lines that pay nothing as it saves, from a sequence of its own, and one
    // for the site.
    QRandomGenerator dropDraw(numberingSeed ^ 0x2d5cu);
    settings.set(setting::dropZeroPaymentLines, dropDraw.bounded(2) == 0);
    // And how each kind of document is numbered, from a sequence of its own too. Half the sites keep the serial
    // numbers that they were set up with; on the others each kind is serial, typed by the clerk, or by day or by month
    // where it allows those. Under this constant the single seeds of the smaller sequences, which must reach every
    // save, keep the numbering as set up, and of the three seeds of the small run over every module one does.
    QRandomGenerator numberDraw(numberingSeed ^ 0x4ef9u);
    if (numberDraw.bounded(2) == 0)
        return;
    for (const Numbering& kind : drawnNumberings()) {
        const int drawn = int(numberDraw.bounded(kind.periods.counter ? 5 : 3));
        settings.set(kind.style.mode, "00123"[drawn]);
    }
}

const RandomCashier::Operation* RandomCashier::operations()
{
    static constexpr Operation all[]{
        {"charge", &RandomCashier::raiseCharge, 4},
        {"edit charge slip", &RandomCashier::editChargeSlip, 1},
        {"edit under charge", &RandomCashier::editUnderCharge, 1},
        {"item away", &RandomCashier::moveItemAway, 1},
        {"item back", &RandomCashier::moveItemBack, 1},
        {"decimals", &RandomCashier::changeDecimals, 1},
        {"refund", &RandomCashier::raiseRefund, 1},
        {"begin payment", &RandomCashier::beginPayment, 4},
        {"begin edit", &RandomCashier::beginEdit, 4},
        {"save", &RandomCashier::saveDraft, 7},
        {"delete", &RandomCashier::deleteSlip, 2},
        {"batch", &RandomCashier::runBatch, 1},
        {"monthly", &RandomCashier::runMonthly, 1},
        {"scanned", &RandomCashier::payScanned, 1},
        {"registration", &RandomCashier::registerInClass, 3},
        {"console", &RandomCashier::payAtConsole, 2},
        {"console sale", &RandomCashier::sellTicketsAtConsole, 3},
        {"coarse till", &RandomCashier::payAtCoarseTill, 2},
        {"two desks", &RandomCashier::payAtTwoDesks, 2},
        {"raise past key", &RandomCashier::raisePastKey, 1},
        {"spread past", &RandomCashier::spreadPast, 1},
        {"take back raised", &RandomCashier::takeBackRaised, 1},
        {"same payment at two desks", &RandomCashier::saveAtBothDesks, 2},
        {nullptr, nullptr, 0},
    };
    return all;
}

RandomCashier::Step RandomCashier::step()
{
    std::vector<const Operation*> lots;
    for (const Operation* operation = operations(); operation->name; ++operation) {
        if ((registers || operation->run != &RandomCashier::registerInClass) &&
            (sellsTickets || operation->run != &RandomCashier::sellTicketsAtConsole) &&
            (changesDecimals || operation->run != &RandomCashier::changeDecimals) &&
            (otherDesk || operation->run != &RandomCashier::saveAtBothDesks) &&
            (detachesPaidLines ||
             (operation->run != &RandomCashier::moveItemAway && operation->run != &RandomCashier::moveItemBack)))
            lots.insert(lots.end(), operation->weight, operation);
    }
    std::vector<const Extra*> extraLots;
    for (const Extra& extra : extras)
        extraLots.insert(extraLots.end(), extra.weight, &extra);
    const int drawn = below(int(lots.size() + extraLots.size()));
    if (drawn >= int(lots.size()))
        return run(extraLots[drawn - lots.size()]->name, [&] { return extraLots[drawn - lots.size()]->run(random_); });
    return run(lots[drawn]->name, [&] { return (this->*lots[drawn]->run)(); });
}

RandomCashier::Step RandomCashier::step(const QString& extra)
{
    const auto found = std::ranges::find(extras, extra, &Extra::name);
    if (found != extras.end())
        return run(extra, [&] { return found->run(random_); });
    for (const Operation* operation = operations(); operation->name; ++operation) {
        if (extra == operation->name)
            return run(extra, [&] { return (this->*operation->run)(); });
    }
    throw std::logic_error("no step " + extra.toStdString());
}

RandomCashier::Step RandomCashier::run(const QString& name, const std::function<Result()>& operation)
{
    typedOverInStep.clear();
    try {
        return {name, operation()};
    } catch (const WriteError&) {
        return {name, Result::Failed};
    }
}

Decimal RandomCashier::anyAmount()
{
    return typedAmount(site_.decimals().amount);
}

Decimal RandomCashier::consoleAmount()
{
    return typedAmount(site_.settings()[setting::cashDecimals]);
}

Decimal RandomCashier::typedAmount(int decimals)
{
    // Mostly round, so that payments often match exactly; sometimes with all the decimals that the box takes.
    return oneIn(5) ? Decimal::fromScaled(below(900'000), 3).rounded(boxPlaces(decimals)) : Decimal(100 * below(10));
}

Decimal RandomCashier::inBox(Decimal shown, Decimal wanted)
{
    // The box shows the cents on file, to four places at most, and takes as many as it shows.
    int decimals = boxPlaces(site_.decimals().amount);
    while (shown.rounded(decimals) != shown && decimals < 4)
        ++decimals;
    return wanted.truncated(decimals);
}

Decimal RandomCashier::chargeLineAmount()
{
    // Instalments and percent discounts leave cents on a line whatever the boxes take: a typed amount in two to four
    // parts, or with 5 to 30 percent off.
    if (!oneIn(3))
        return anyAmount();
    const Decimal typed = typedAmount(2);
    return oneIn(2) ? (typed / Decimal(2 + below(3))).rounded(2)
                    : (typed * Decimal(95 - 5 * below(6)) * Decimal::fromScaled(1, 2)).rounded(2);
}

RandomCashier::Path RandomCashier::anyPath()
{
    return oneIn(2) ? Path::Full : oneIn(2) ? Path::Checkout : Path::Plain;
}

QString RandomCashier::anyMember()
{
    return memberCode(below(memberCount));
}

std::optional<Row> RandomCashier::anyRow(const Table& table, const Condition& unless)
{
    Query query = from(table).where(!unless);
    if (&table == &paycharge && !foreignSources.empty()) {
        std::vector<Value> sources(foreignSources.begin(), foreignSources.end());
        query = query.where(!oneOf(paycharge.insource, sources));
    }
    const Rows recent = site_.db().rows(query.reversed().limit(6));
    return recent.empty() ? std::nullopt : std::optional(recent[below(recent.size())]);
}

RandomCashier::Result RandomCashier::raiseCharge()
{
    const auto number = screenNumber(site_, numbering::charge(), random_);
    if (!number)
        return Result::Refused;
    Row header(charge);
    header[charge.tradeno] = *number;
    header[charge.ctmno] = anyMember();
    Rows lines(chargei);
    for (int count = 1 + below(4); count > 0; --count) {
        Row& line = lines.add();
        line[chargei.itemno] = itemCode(below(itemCount));
        line[chargei.exdate] = site_.today().addMonths(below(monthCount));
        line[chargei.amount] = oneIn(12) ? Decimal(-100) : chargeLineAmount();
    }
    if (oneIn(5)) {
        // A second line of the first one's key, now and then of nothing, as a slip may hold.
        const Row first = lines[0];
        Row& twin = lines.add(first);
        twin[chargei.amount] = oneIn(2) ? Decimal() : chargeLineAmount();
        if (oneIn(2))
            lines[0][chargei.amount] = 0;
    }
    Transaction tx(site_.db());
    if (numberInUse(tx, numbering::charge(), *number))
        return Result::Refused;
    beforeCommit(tx, createChargeSlip(tx, header, lines), false);
    tx.commit();
    return Result::Stored;
}

RandomCashier::Result RandomCashier::editChargeSlip()
{
    // Mostly a slip of a line that carries a payment, as the clerk finds it on the screen.
    const auto chosen = anyRow(chargei, foreignChargeLines || (oneIn(4) ? Condition::never() : chargei.payamo == 0));
    auto edited = chosen ? editChargeLine(*chosen) : std::nullopt;
    if (!edited)
        return Result::Idle;
    Document& slip = edited->slip;
    const Row& header = slip.header;
    Rows& lines = slip[chargei];
    const int at = edited->at;

    const int decimals = boxPlaces(site_.decimals().amount);
    Row& line = lines[at];
    const Decimal paid = line[chargei.payamo];
    // Only the three in the middle leave the line on its key, and its slip there.
    switch (detachesPaidLines ? below(7) : 3 + below(3)) {
    case 0: // Ctrl+Del on the line
        lines.removeAt(at);
        break;
    case 1: // another fee item, whose amount comes in only where the line charges nothing, or the key of another line
        if (const int other = below(int(lines.size())); other != at && oneIn(2)) {
            line[chargei.itemno] = lines[other][chargei.itemno];
            line[chargei.exdate] = lines[other][chargei.exdate];
        } else {
            line[chargei.itemno] = itemCode(line[chargei.itemno] == itemCode(0) ? 1 : 0);
            takeDefaultCharge(site_.db(), line);
        }
        break;
    case 2: {
        const Date due = site_.today().addMonths(below(monthCount + 1));
        line[chargei.exdate] = due == line[chargei.exdate] ? due.addMonths(1) : due;
        break;
    }
    case 3: // below what it was paid, as the box takes it
        line[chargei.amount] = paid > Decimal() && !oneIn(3) ? (paid / Decimal(2)).truncated(decimals) : Decimal();
        break;
    case 4:
        line[chargei.amount] = (Decimal(line[chargei.amount]) + Decimal(100 * (1 + below(5)))).truncated(decimals);
        break;
    case 5: { // a line of the same key, typed or copied, which the grid numbers after the last
        Row& twin = lines.add(line.asNew());
        twin.set(chargei.line_no, chargei.line_no.emptyValue());
        twin.set(chargei.pkno, chargei.pkno.emptyValue());
        forgetPayments(twin);
        if (oneIn(2))
            twin[chargei.amount] = anyAmount();
        break;
    }
    default: {
        Transaction tx(site_.db());
        const auto now = tx.reread(header);
        if (!now)
            return Result::Idle;
        erase(tx, readDocument(tx, *now, chargeDetails()));
        beforeCommit(tx, *now, true);
        tx.commit();
        return Result::Stored;
    }
    }
    return saveEditedCharge(slip);
}

std::optional<RandomCashier::EditedCharge> RandomCashier::editChargeLine(const Row& chosen)
{
    const auto header = site_.db().find(charge.tradeno, chosen[chargei.tradeno]);
    if (!header)
        return std::nullopt;
    EditedCharge edited{readDocument(site_.db(), *header, chargeDetails())};
    Rows& lines = edited.slip[chargei];
    while (edited.at < lines.size() && lines[edited.at].id() != chosen.id())
        ++edited.at;
    if (edited.at == lines.size())
        return std::nullopt;
    for (const Row& line : lines)
        mayCreditPast(keyOfChargeLine(line));
    for (const Row& payment : site_.db().rows(from(paychai).where(paychai.tradeno == (*header)[charge.tradeno]))) {
        if (std::ranges::find(underEdited_, payment[paychai.cashino]) == underEdited_.end())
            underEdited_.push_back(payment[paychai.cashino]);
    }
    return edited;
}

RandomCashier::Result RandomCashier::saveEditedCharge(Document& slip)
{
    for (const Row& after : slip[chargei])
        mayCreditPast(keyOfChargeLine(after));
    tidyLines(slip, chargeDetails());
    addUpCharges(slip);
    Transaction tx(site_.db());
    saveChargeSlip(tx, slip);
    if (const auto stored = tx.find(charge.tradeno, slip.header[charge.tradeno]))
        beforeCommit(tx, *stored, false);
    tx.commit();
    return Result::Stored;
}

RandomCashier::Result RandomCashier::moveItemAway()
{
    const auto chosen = anyRow(chargei, foreignChargeLines || chargei.payamo == 0);
    auto edited = chosen ? editChargeLine(*chosen) : std::nullopt;
    if (!edited)
        return Result::Idle;
    Row& line = edited->slip[chargei][edited->at];
    movedItems_.push_back({line[chargei.tradeno], line.id(), line[chargei.itemno], line[chargei.exdate]});
    line[chargei.itemno] = itemCode(line[chargei.itemno] == itemCode(0) ? 1 : 0);
    takeDefaultCharge(site_.db(), line);
    return saveEditedCharge(edited->slip);
}

RandomCashier::Result RandomCashier::moveItemBack()
{
    if (movedItems_.empty())
        return Result::Idle;
    const int at = below(int(movedItems_.size()));
    const MovedItem moved = movedItems_[at];
    movedItems_.erase(movedItems_.begin() + at);
    const auto chosen = site_.db().first(from(chargei).where(chargei.tradeno == moved.slip && hasRowId(moved.line)));
    auto edited = chosen ? editChargeLine(*chosen) : std::nullopt;
    if (!edited)
        return Result::Idle;
    Row& line = edited->slip[chargei][edited->at];
    line[chargei.itemno] = moved.item;
    line[chargei.exdate] = moved.due;
    return saveEditedCharge(edited->slip);
}

RandomCashier::Result RandomCashier::editUnderCharge()
{
    if (underEdited_.empty())
        return Result::Idle;
    const int at = below(int(underEdited_.size()));
    const auto stored = findPayment(site_.db(), underEdited_[at]);
    if (!stored || foreignSources.contains(stored->header[paycharge.insource])) {
        underEdited_.erase(underEdited_.begin() + at);
        return Result::Idle;
    }
    if (oneIn(5)) {
        underEdited_.erase(underEdited_.begin() + at);
        return deleteAsRead(*stored);
    }
    Draft draft{*stored, Path::Full};
    Rows& lines = draft.slip[paychai];
    readMissingBalances(site_.db(), lines);
    if (lines.empty())
        return save(std::move(draft));
    const int which = below(int(lines.size()));
    Row& line = lines[which];
    switch (below(4)) {
    case 0:
        line[paychai.tpay] = anyAmount();
        draft.typed.insert(chargeKeyOf(line));
        break;
    case 1:
        draft.typed.insert(chargeKeyOf(line));
        lines.removeAt(which);
        break;
    case 2:
        line[paychai.clsmark] = 1;
        break;
    default:
        line[paychai.clsmark] = 0;
        break;
    }
    return save(std::move(draft));
}

RandomCashier::Result RandomCashier::changeDecimals()
{
    site_.settings().set(setting::amountDecimals, below(5));
    site_.settings().set(setting::cashDecimals, below(5));
    if (!coarse_.empty() && !oneIn(3))
        return coarseTill(true);
    const auto header = anyRow(paycharge);
    if (!header)
        return Result::Stored;
    Draft draft{readDocument(site_.db(), *header, paymentDetails()), Path::Full};
    readMissingBalances(site_.db(), draft.slip[paychai]);
    // The decimals were stored, whether the payment is then saved or not.
    (void)save(std::move(draft));
    return Result::Stored;
}

RandomCashier::Result RandomCashier::raiseRefund()
{
    const auto number = screenNumber(site_, numbering::refund(), random_);
    if (!number)
        return Result::Refused;
    Row refund(chargeb);
    refund[chargeb.tradeno] = *number;
    refund[chargeb.ctmno] = anyMember();
    refund[chargeb.paymark] = RefundState::Unpaid;
    refund[chargeb.tamount] = anyAmount();
    Transaction tx(site_.db());
    if (numberInUse(tx, numbering::refund(), *number))
        return Result::Refused;
    tx.insert(refund);
    tx.commit();
    return Result::Stored;
}

RandomCashier::Result RandomCashier::beginPayment()
{
    Draft draft{emptyPayment(), anyPath()};
    Document& slip = draft.slip;
    slip.header[paycharge.datadate] = site_.today();
    slip.header[paycharge.ctmno] = anyMember();
    if (draft.path == Path::Full)
        startPayment(site_, slip.header);
    if (const auto scanned = anyRow(charge); scanned && draft.path != Path::Checkout && oneIn(4)) {
        (void)bringScannedSlip(site_, slip, (*scanned)[charge.tradeno]);
    } else {
        draft.path == Path::Checkout ? bringLinesByDueDate(site_, slip) : bringOpenLines(site_.db(), slip);
        slip.header[paycharge.cashpay] = (anyAmount() * 3).rounded(2);
        allocpay(site_.db(), slip.header[paycharge.cashpay], slip[paychai]);
    }
    if (draft.path == Path::Full)
        disturb(draft);
    drafts_.push_back(std::move(draft));
    return Result::Idle;
}

RandomCashier::Result RandomCashier::beginEdit()
{
    const auto header = anyRow(paycharge);
    if (!header)
        return Result::Idle;
    seen_.push_back(*header);
    Draft& draft = drafts_.emplace_back(readDocument(site_.db(), *header, paymentDetails()), anyPath());
    // The lines are paid from the balances shown as the edit begins.
    readMissingBalances(site_.db(), draft.slip[paychai]);
    disturb(draft);
    return Result::Idle;
}

void RandomCashier::mayTakeBack(const Reader& db, const Document& stored, const Rows* edited)
{
    std::map<ChargeLineKey, Decimal> less;
    for (const Row& line : stored[paychai])
        less[chargeKeyOf(line)] += line[paychai.tpay];
    if (edited) {
        for (const Row& line : *edited)
            less[chargeKeyOf(line)] -= line[paychai.tpay];
    }
    for (const auto& [key, amount] : less) {
        if (edited && amount.isZero())
            continue;
        mayCreditPast(key);
        // What is taken back comes off the lines that the records name, whatever key they have now.
        for (const Row& line : stored[paychai]) {
            if (chargeKeyOf(line) == key)
                mayCreditPastOnRecords(db, line);
        }
    }
}

void RandomCashier::mayCreditPastOnRecords(const Reader& db, const Row& paymentLine)
{
    const Condition ofLine =
        paychaic.cashino == paymentLine[paychai.cashino] && paychaic.payline == paymentLine[paychai.lineid];
    for (const Row& record : db.rows(from(paychaic).where(ofLine))) {
        const Condition named =
            chargei.tradeno == record[paychaic.tradeno] && chargei.lineid == record[paychaic.chargeline];
        for (const Row& charged : db.rows(from(chargei).where(named)))
            mayCreditPast(keyOfChargeLine(charged));
    }
}

void RandomCashier::mayCreditPast(const ChargeLineKey& key)
{
    typedOver.insert(key);
    typedOverInStep.insert(key);
}

void RandomCashier::disturb(Draft& draft)
{
    Document& slip = draft.slip;
    Rows& lines = slip[paychai];
    // A line dropped takes back what it credited, as one typed over does.
    lines.removeIf(
        [&](const Row& line) { return oneIn(5) && draft.typed.insert(chargeKeyOf(line)).first != draft.typed.end(); });
    const auto typeAmount = [&](Row& line, Decimal amount) {
        line[paychai.tpay] = amount;
        draft.typed.insert(chargeKeyOf(line));
    };
    if (const auto charged = anyRow(chargei); charged && oneIn(3))
        typeAmount(addPaymentLine(lines, *charged), anyAmount());
    for (Row& line : lines) {
        if (oneIn(3))
            typeAmount(line, anyAmount());
        if (oneIn(6))
            line[paychai.clsmark] = below(2);
    }
    if (!lines.empty() && oneIn(12)) {
        typeAmount(lines[0], hugeAmount);
        lines.add(lines[0].asNew());
    }
    if (oneIn(2))
        slip.header[paycharge.crdpay] = anyAmount().rounded(2);
    bringUnpaidRefunds(site_.db(), slip);
    if (const auto refund = anyRow(chargeb); refund && oneIn(4))
        slip[paychaib].add(*refund);
    for (Row& link : slip[paychaib])
        link[paychaib.cashmark] = below(2);
}

RandomCashier::Result RandomCashier::saveDraft()
{
    if (drafts_.empty())
        return Result::Idle;
    std::swap(drafts_[below(int(drafts_.size()))], drafts_.back());
    Draft draft = std::move(drafts_.back());
    drafts_.pop_back();
    return save(std::move(draft));
}

RandomCashier::Result RandomCashier::save(Draft draft)
{
    return save(std::move(draft), site_);
}

RandomCashier::Result RandomCashier::save(Draft draft, Site& desk)
{
    auto& [slip, path, typed] = draft;
    for (const ChargeLineKey& key : typed)
        mayCreditPast(key);
    if (const auto stored = slip.header.isNew() ? std::nullopt : findPayment(desk.db(), slip.header[paycharge.cashino]))
        mayTakeBack(desk.db(), *stored, &slip[paychai]);
    // The full screen numbers a new slip as it saves it where the program numbers them, and its number box then takes
    // nothing typed.
    const bool atScreen = path == Path::Full;
    if (slip.header.isNew() && !(atScreen && isAutomatic(desk, numbering::payment()))) {
        // The checkout numbers its slips itself, as a desk does; the other screens take what the clerk types where the
        // site has payment numbers typed.
        const auto used = oneIn(15) ? anyRow(paycharge) : std::nullopt;
        const auto number = used                     ? std::optional<QString>((*used)[paycharge.cashino])
                            : path == Path::Checkout ? deskNumber(desk, numbering::payment())
                                                     : screenNumber(desk, numbering::payment(), random_);
        if (!number)
            return Result::Refused;
        slip.header[paycharge.cashino] = *number;
    }
    const Details details = paymentDetails(path == Path::Full ? idlePaymentLine(desk.settings()) : linePayingNothing());
    tidyLines(slip, details);
    if (typesInvoiceNumbers && path != Path::Plain && oneIn(2))
        typeInvoiceNumber(slip.header);
    if (oneIn(2)) {
        // A careful clerk makes the cash up to the lines, as far as the box's decimals let it.
        Decimal credited;
        for (const Row& line : slip[paychai])
            credited += line[paychai.tpay];
        Row& header = slip.header;
        const Decimal others = header[paycharge.checkpay] + header[paycharge.crdpay] + header[paycharge.dispay] +
                               header[paycharge.backpay];
        header[paycharge.cashpay] = std::max(credited - others, Decimal()).rounded(boxPlaces(desk.decimals().amount));
    }
    // Now and then the clerk picks another tax kind on the slip, new or edited, than the one it has: at the full
    // screen among added, included and exempt, at the checkout among the invoice kinds.
    if (path != Path::Plain && kinds_.bounded(4) == 0) {
        slip.header[paycharge.taxmark] = TaxKind::Code(TaxKind::Apart + int(kinds_.bounded(3)));
        if (path == Path::Full)
            followTaxKind(desk, slip);
        else
            chooseInvoiceKind(desk, slip);
    }
    if (path == Path::Full)
        preparePayment(desk, slip);

    // The screens store tenders apart from the lines when the clerk wants it: the full screen after its question over
    // the totals as they are stored, the quick checkout and the older screen as they are, which on an edit also keep
    // the tenders and lines that they do not show. A slip stored without that question takes what its lines credit.
    bool apart = false;
    const auto stored = [&](const Reader& tx) {
        const Document stored = *findPayment(tx, slip.header[paycharge.cashino]);
        const Row& header = stored.header;
        const bool asked = path != Path::Full || asksOverTotals(desk, stored);
        apart = asked && header[paycharge.totpay] != stored[paychai].sum(paychai.tpay);
        // A typed amount goes first to the charge lines that its line's records name, whatever key they have now, and
        // where its key names no line any more, all of it goes there: those lines are typed over too.
        const std::set<ChargeLineKey> typedKeys = typedOverInStep;
        for (const Row& line : stored[paychai]) {
            const ChargeLineKey key = chargeKeyOf(line);
            const auto ofKey = [&](const Row& charged) { return keyOfChargeLine(charged) == key; };
            if (typedKeys.contains(key) &&
                std::ranges::none_of(tx.rows(from(chargei).where(chargei.tradeno == key.tradeno)), ofKey))
                mayCreditPastOnRecords(tx, line);
        }
        beforeCommit(tx, slip.header, false);
    };
    Verdict verdict;
    bool storedThere = false;
    if (atScreen) {
        // Another desk may hold the writer lock as the save begins, and save the member's lines or this very slip
        // while the save waits for it: on a server the lock's try then misses, and what the save sent ahead with it is
        // read again once the lock is ours.
        std::optional<Draft> there;
        if (otherDesk && &desk == &site_ && (meanwhile_ || oneIn(3)))
            there = meanwhile_ ? std::exchange(meanwhile_, std::nullopt) : thereMeanwhile(slip);
        PaymentOptions options = fullPaymentOptions;
        options.inRecordSave = true;
        const auto saveHere = [&] {
            verdict = saveAsRecordScreen(
                desk, slip,
                {.screen = "paycharge2",
                 .numbering = numbering::payment(),
                 .key = paycharge.cashino,
                 .details = details,
                 .readAhead =
                     [](const Reader& tx, const Document& document) {
                         if (document.header.isNew())
                             ChargeLedger(tx).sendAhead(document[paychai]);
                     },
                 .save = [&](Transaction& tx, Document& document) { return savePayment(tx, desk, document, options); },
                 .stored = [&](Transaction& tx, const Document&) { stored(tx); }});
        };
        // A line that the other desk deleted and this one changed fails the save, and what that desk stored stands.
        try {
            if (there)
                waitedForOtherDesk += whileOtherDeskHolds(
                    site_, *otherDesk, [&] { storedThere = save(std::move(*there), *otherDesk) == Result::Stored; },
                    saveHere);
            else
                saveHere();
        } catch (const WriteError&) {
            if (!storedThere)
                throw;
            return Result::Stored;
        }
    } else {
        Transaction tx(desk.db());
        verdict = path == Path::Checkout ? saveCheckout(tx, desk, slip) : savePlainPayment(tx, desk, slip);
        if (!verdict.refused())
            stored(tx);
        // Even after a refusal, which must have left nothing behind.
        tx.commit();
    }
    if (!verdict.refused()) {
        if (apart)
            typedApart.insert(slip.header[paycharge.cashino]);
        else
            typedApart.erase(slip.header[paycharge.cashino]);
        // Saved here, a slip of the coarse till keeps the discount that it shows as the clerk's own where the clerk
        // makes the cash up to the lines: it is no longer one of only cash and a waiver, as the coarse till edits them.
        std::erase(coarse_, slip.header[paycharge.cashino]);
    }
    return verdict.refused() && !storedThere ? Result::Refused : Result::Stored;
}

RandomCashier::Draft RandomCashier::thereMeanwhile(const Document& slip)
{
    // The other desk works on the site as it is set up now.
    otherDesk->settings() = site_.settings();
    const auto stored =
        slip.header.isNew() ? std::nullopt : findPayment(otherDesk->db(), slip.header[paycharge.cashino]);
    if (!stored || oneIn(2))
        return slipOfAllOwed(slip.header[paycharge.ctmno], *otherDesk);
    // The same slip, read there as it is stored now and edited otherwise: the later save replaces the earlier.
    return editedThere(*stored);
}

RandomCashier::Draft RandomCashier::editedThere(const Document& stored)
{
    Draft draft{stored, Path::Full};
    readMissingBalances(otherDesk->db(), draft.slip[paychai]);
    disturb(draft);
    return draft;
}

RandomCashier::Result RandomCashier::saveAtBothDesks()
{
    const auto header = anyRow(paycharge);
    if (!header)
        return Result::Idle;
    seen_.push_back(*header);
    // Both desks read the slip before either saves it.
    otherDesk->settings() = site_.settings();
    const auto there = findPayment(otherDesk->db(), (*header)[paycharge.cashino]);
    Draft here{readDocument(site_.db(), *header, paymentDetails()), Path::Full};
    if (!there)
        return Result::Idle;
    readMissingBalances(site_.db(), here.slip[paychai]);
    disturb(here);
    Draft edited = editedThere(*there);
    // The other desk saves first, or while this one's save waits for the writer lock that it holds.
    if (oneIn(2)) {
        meanwhile_ = std::move(edited);
        return save(std::move(here));
    }
    const bool storedThere = save(std::move(edited), *otherDesk) == Result::Stored;
    try {
        return save(std::move(here)) == Result::Stored || storedThere ? Result::Stored : Result::Refused;
    } catch (const WriteError&) {
        // A line that the other desk deleted and this one changed fails the save; what that desk stored stands.
        if (!storedThere)
            throw;
        return Result::Stored;
    }
}

void RandomCashier::typeInvoiceNumber(Row& header)
{
    // Typed ones come from a head that the site's purchases do not give, which the invoice run would meet as used.
    const QString typedHead = "WC";
    QString typed;
    if (const int kind = below(6); kind < 2) {
        // Another slip's, and now and then one that was typed there, which the register does not hold.
        const Condition unless = kind == 0 ? isEmpty(paycharge.recpno) : !startsWith(paycharge.recpno, typedHead);
        if (const auto other = anyRow(paycharge, unless))
            typed = (*other)[paycharge.recpno];
    } else if (kind < 4) {
        if (const auto voided = anyRow(badrecp))
            typed = (*voided)[badrecp.recpno];
    } else if (kind == 4) {
        typed = typedHead + QString("%1").arg(below(100000000), 8, 10, QChar(u'0'));
    }
    header[paycharge.recpno] = storedInvoiceNumber(oneIn(2) ? typed.toLower() : typed);
}

bool RandomCashier::takesCashAndWaiverOnly(const Document& slip) const
{
    const Row& header = slip.header;
    return !typedApart.contains(header[paycharge.cashino]) && header[paycharge.checkpay].isZero() &&
           header[paycharge.crdpay].isZero() && header[paycharge.backpay].isZero() && slip[paychaib].empty();
}

RandomCashier::Result RandomCashier::payAtCoarseTill()
{
    return coarseTill(!coarse_.empty() && oneIn(2));
}

RandomCashier::Result RandomCashier::coarseTill(bool edit)
{
    const int decimals = site_.decimals().amount;
    std::optional<Document> slip;
    if (edit) {
        // One of its payments edited, which others may have changed since.
        const int at = below(int(coarse_.size()));
        slip = findPayment(site_.db(), coarse_[at]);
        if (!slip || !takesCashAndWaiverOnly(*slip)) {
            coarse_.erase(coarse_.begin() + at);
            return Result::Idle;
        }
        if (oneIn(5)) {
            coarse_.erase(coarse_.begin() + at);
            return deleteAsRead(*slip);
        }
    } else {
        slip = emptyPayment();
        slip->header[paycharge.datadate] = site_.today();
        slip->header[paycharge.ctmno] = anyMember();
        startPayment(site_, slip->header);
        bringOpenLines(site_.db(), *slip);
        // What the member is owed back is left for another slip: a spread fills the lines in their order, and one that
        // pays out would leave those after it as they were.
        ChargeLedger ledger(site_.db());
        (*slip)[paychai].removeIf([&](const Row& line) { return ledger.balanceOf(line) <= 0; });
    }
    Row& header = slip->header;
    Rows& lines = (*slip)[paychai];
    // The whole due as the till asks it, spread over the lines: the part finer than the till is waived.
    const auto spreadAll = [&] {
        header[paycharge.cashpay] = dueAtTill(sumOfBalances(site_.db(), lines), decimals);
        spreadPayment(site_, *slip);
    };
    if (header.isNew())
        spreadAll();
    // A line fewer or a line changed, and then the cash typed again as the till asks what the lines credit, or the
    // whole due spread again.
    const bool changes = !lines.empty() && (!header.isNew() || oneIn(2));
    if (changes && lines.size() > 1 && oneIn(2))
        lines.removeAt(below(lines.size()));
    if (changes && oneIn(2)) {
        Row& line = lines[below(lines.size())];
        line[paychai.tpay] = oneIn(2) ? Decimal() : (line[paychai.tpay] / Decimal(2)).truncated(boxPlaces(decimals));
    }
    if (changes && header.isNew() && oneIn(2))
        spreadAll();
    else if (changes)
        header[paycharge.cashpay] = dueAtTill(roundedSum(lines, paychai.tpay, Decimal::places), decimals);
    tidyLines(*slip, paymentDetails(idlePaymentLine(site_.settings())));
    if (lines.empty())
        return Result::Idle;
    if (header.isNew()) {
        const auto number = screenNumber(site_, numbering::payment(), random_);
        if (!number)
            return Result::Refused;
        header[paycharge.cashino] = *number;
    }
    const bool isNew = header.isNew();
    if (const auto stored = isNew ? std::nullopt : findPayment(site_.db(), header[paycharge.cashino]))
        mayTakeBack(site_.db(), *stored, &lines);
    preparePayment(site_, *slip);
    Transaction tx(site_.db());
    Verdict verdict = savePayment(tx, site_, *slip, fullPaymentOptions);
    // An edit that its printed invoice holds is saved once the back office has voided the invoice.
    if (verdict.refused() && !isNew && voidedInvoice(tx, header)) {
        verdict = savePayment(tx, site_, *slip, fullPaymentOptions);
        if (verdict.refused())
            return Result::Refused;
    }
    if (!verdict.refused())
        beforeCommit(tx, slip->header, false);
    tx.commit();
    if (verdict.refused())
        return Result::Refused;
    // Only cash, as the till asks it of what the lines credit: the slip settles just that, and no more is asked.
    typedApart.erase(slip->header[paycharge.cashino]);
    if (isNew)
        coarse_.push_back(slip->header[paycharge.cashino]);
    return Result::Stored;
}

RandomCashier::Result RandomCashier::raisePastKey()
{
    const auto header = anyRow(paycharge);
    const auto stored = header ? findPayment(site_.db(), (*header)[paycharge.cashino]) : std::nullopt;
    if (!stored || foreignSources.contains(stored->header[paycharge.insource]))
        return Result::Idle;
    Draft draft{*stored, Path::Full};
    Rows& lines = draft.slip[paychai];
    readMissingBalances(site_.db(), lines);
    ChargeLedger ledger(site_.db());
    std::vector<Row*> naming;
    for (Row& line : lines) {
        const ChargeLineKey key = chargeKeyOf(line);
        if (!ledger.linesOfKey(line).empty() &&
            !site_.db().exists(from(chargei).where(foreignChargeLines && key.matches())))
            naming.push_back(&line);
    }
    if (naming.empty())
        return Result::Idle;
    // Past all that the lines of its key still owe: the last of them takes the rest.
    Row& line = *naming[below(int(naming.size()))];
    Decimal owed;
    for (const Row* charged : ledger.linesOfKey(line))
        owed += std::max(balanceOfChargeLine(*charged), Decimal());
    line[paychai.tpay] = inBox(line[paychai.tpay], line[paychai.tpay] + owed + Decimal(100 * (1 + below(5))));
    draft.typed.insert(chargeKeyOf(line));
    const QString number = stored->header[paycharge.cashino];
    const Result result = save(std::move(draft));
    if (result == Result::Stored && std::ranges::find(raisedPast_, number) == raisedPast_.end())
        raisedPast_.push_back(number);
    return result;
}

std::optional<Document> RandomCashier::anyRaisedPast(int& at)
{
    if (raisedPast_.empty())
        return std::nullopt;
    at = below(int(raisedPast_.size()));
    auto raised = findPayment(site_.db(), raisedPast_[at]);
    if (!raised)
        raisedPast_.erase(raisedPast_.begin() + at);
    return raised;
}

RandomCashier::Result RandomCashier::spreadPast()
{
    int at = 0;
    const auto raised = anyRaisedPast(at);
    if (!raised)
        return Result::Idle;
    QStringList named;
    for (const Row& line : (*raised)[paychai]) {
        if (const QString number = chargeKeyOf(line).tradeno; !number.isEmpty())
            named += number;
    }
    if (named.isEmpty())
        return Result::Idle;
    // A new slip at the full screen of every line of one of those charge slips that is not closed, the one paid past
    // its amount among them with what it owes back, and a total spread over them.
    const QString chargeSlip = named[below(int(named.size()))];
    Draft draft{emptyPayment(), Path::Full};
    Document& slip = draft.slip;
    slip.header[paycharge.datadate] = site_.today();
    slip.header[paycharge.ctmno] = site_.db().lookUp(charge.ctmno, charge.tradeno == chargeSlip);
    startPayment(site_, slip.header);
    for (const Row& open : openChargesOfSlip(site_.db(), chargeSlip, chargeLineNotClosed()))
        addPaymentLine(slip[paychai], open);
    if (slip[paychai].empty())
        return Result::Idle;
    const Decimal owed = sumOfBalances(site_.db(), slip[paychai]);
    slip.header[paycharge.cashpay] = oneIn(2) ? inBox(Decimal(), std::max(owed, Decimal())) : anyAmount();
    allocpay(site_.db(), slip.header[paycharge.cashpay], slip[paychai]);
    return save(std::move(draft));
}

RandomCashier::Result RandomCashier::takeBackRaised()
{
    int at = 0;
    const auto stored = anyRaisedPast(at);
    if (!stored)
        return Result::Idle;
    if (oneIn(4)) {
        const Result result = deleteAsRead(*stored);
        if (result == Result::Stored)
            raisedPast_.erase(raisedPast_.begin() + at);
        return result;
    }
    // One of its lines lowered, to nothing now and then, or raised again.
    Draft draft{*stored, Path::Full};
    Rows& lines = draft.slip[paychai];
    if (lines.empty())
        return Result::Idle;
    readMissingBalances(site_.db(), lines);
    Row& line = lines[below(lines.size())];
    const Decimal paid = line[paychai.tpay];
    line[paychai.tpay] = oneIn(4)   ? paid + anyAmount()
                         : oneIn(3) ? Decimal()
                                    : (paid / Decimal(2 + below(3))).rounded(boxPlaces(site_.decimals().amount));
    draft.typed.insert(chargeKeyOf(line));
    return save(std::move(draft));
}

RandomCashier::Result RandomCashier::deleteAsRead(const Document& slip)
{
    mayTakeBack(site_.db(), slip, nullptr);
    Transaction tx(site_.db());
    const bool deleted = deleteAsClerk(tx, slip.header);
    if (deleted)
        beforeCommit(tx, slip.header, true);
    // Even after a refusal, which must have left nothing behind.
    tx.commit();
    return deleted ? Result::Stored : Result::Refused;
}

RandomCashier::Result RandomCashier::deleteSlip()
{
    const auto header = !seen_.empty() && oneIn(2) ? seen_[below(int(seen_.size()))] : anyRow(paycharge);
    if (!header)
        return Result::Idle;
    seen_.push_back(*header);
    Transaction tx(site_.db());
    if (const auto stored = findPayment(tx, (*header)[paycharge.cashino]))
        mayTakeBack(site_.db(), *stored, nullptr);
    const bool deleted = deleteAsClerk(tx, *header);
    if (deleted)
        beforeCommit(tx, *header, true);
    tx.commit();
    return deleted ? Result::Stored : Result::Refused;
}

bool RandomCashier::voidedInvoice(Transaction& tx, const Row& header)
{
    const auto stored = tx.reread(header);
    if (!stored || liveInvoiceNumbers(tx, *stored).empty())
        return false;
    voidInvoiceOf(tx, *stored, site_.today());
    return true;
}

bool RandomCashier::deleteAsClerk(Transaction& tx, const Row& header)
{
    const Verdict first = deletePayment(tx, header);
    if (!first.refused())
        return true;
    // The voiding stands only with the delete that it lets through.
    Transaction attempt(site_.db());
    if (!voidedInvoice(attempt, header))
        return false;
    if (const Verdict again = deletePayment(attempt, header); again.refused()) {
        if (again.message() == first.message())
            throw Error(QString("payment %1 is refused even with its invoice voided: %2")
                            .arg(QString(header[paycharge.cashino]), again.message()));
        return false;
    }
    attempt.commit();
    return true;
}

RandomCashier::Result RandomCashier::runBatch()
{
    Rows lines = loadBatch(site_.db(), {.members = {memberCode(0), memberCode(memberCount)},
                                        .items = {itemCode(0), itemCode(itemCount)},
                                        .dueDates = {Date(), site_.today().addMonths(monthCount)}});
    for (Row& line : lines) {
        static const NumberColumn* const ways[]{&batch::inCash, &batch::byCheque, &batch::byCard};
        const NumberColumn* way = oneIn(2) ? nullptr : ways[below(3)];
        selectBatchLine(line, way);
        if (way && oneIn(10)) {
            // The way's tick taken off again: the line stays selected, paid in no way.
            line[*way] = 0;
            followBatchWay(line, *way);
        }
        if (oneIn(5)) {
            line[batch::toPay] = anyAmount();
            mayCreditPast(keyOfChargeLine(line));
        }
        if (oneIn(5))
            line[batch::dueDate] = Date();
    }
    // The last member's lines each as much as the box takes, which the slip's totals cannot hold where there are two:
    // the run is refused.
    if (!lines.empty() && oneIn(5)) {
        const QString member = lines[lines.size() - 1][chargei.ctmno];
        for (Row& line : lines) {
            if (line[chargei.ctmno] != member)
                continue;
            selectBatchLine(line, &batch::inCash);
            line[batch::toPay] = hugeAmount;
            mayCreditPast(keyOfChargeLine(line));
        }
    }
    beforeBatch();
    const auto numbers = settleBatch(site_, lines, 1 + below(3), proposeBatchNumber(site_));
    if (numbers.refused())
        return Result::Refused;
    afterBatch(*numbers);
    return Result::Stored;
}

RandomCashier::Result RandomCashier::runMonthly()
{
    const Date today = site_.today();
    Row setting(payset);
    setting[payset.ctmno] = anyMember();
    setting[payset.itemno] = itemCode(below(itemCount));
    setting[payset.amount] = anyAmount();
    setting[payset.mset(today.month())] = 1;
    setting[payset.dset(today.day())] = 1;
    Transaction tx(site_.db());
    tx.insert(setting);
    tx.commit();
    beforeBatch();
    const auto numbers = chargeMonthly(site_, {.members = {memberCode(0), memberCode(memberCount)},
                                               .items = {itemCode(0), itemCode(itemCount)},
                                               .skipStopped = false,
                                               .month = today.month(),
                                               .day = today.day()});
    if (numbers.refused())
        return Result::Refused;
    afterBatch(*numbers);
    return Result::Stored;
}

RandomCashier::Result RandomCashier::payScanned()
{
    Rows grid = emptyScanGrid();
    for (int scans = 1 + below(3); scans > 0; --scans) {
        if (const auto slip = anyRow(charge))
            (void)scanSlip(site_, grid, (*slip)[charge.tradeno]);
    }
    spreadOverGrid(grid, anyAmount() * below(4));
    for (Row& line : grid) {
        if (oneIn(4)) {
            line[paychai.tpay] = anyAmount();
            mayCreditPast(keyOfChargeLine(line));
        }
    }
    beforeBatch();
    const auto numbers = payScannedSlips(site_, grid, {.taxKind = TaxKind::Code(1 + below(3))});
    if (numbers.refused() || numbers->isEmpty())
        return Result::Refused;
    afterBatch(*numbers);
    return Result::Stored;
}

RandomCashier::Result RandomCashier::registerInClass()
{
    const auto recent = anyRow(classreg);
    std::optional<Document> stored;
    if (recent && !oneIn(3))
        stored = readDocument(site_.db(), *recent, registrationDetails());
    // What the registration's slips were, so that those that it changes or deletes are told of.
    std::vector<Row> slipsBefore;
    const auto noteSlip = [&](const QString& number) {
        if (const auto header = site_.db().find(charge.tradeno, number))
            slipsBefore.push_back(*header);
    };
    if (stored) {
        noteSlip(stored->header[classreg.tradeno]);
        for (const Row& instalment : (*stored)[critemo2])
            noteSlip(instalment[critemo2.itradeno]);
    }
    const auto tell = [&](const Reader& tx, const Document& registration) {
        std::set<QString> told;
        for (const Row& before : slipsBefore) {
            if (!told.insert(before[charge.tradeno]).second)
                continue;
            const auto now = tx.find(charge.tradeno, before[charge.tradeno]);
            beforeCommit(tx, now ? *now : before, !now);
        }
        QStringList numbers{registration.header[classreg.tradeno]};
        for (const Row& instalment : registration[critemo2])
            numbers << instalment[critemo2.itradeno];
        for (const QString& number : numbers) {
            if (number.isEmpty() || !told.insert(number).second)
                continue;
            if (const auto now = tx.find(charge.tradeno, number))
                beforeCommit(tx, *now, false);
        }
        // A registration charges its fees anew, paid or not.
        for (const QString& number : told) {
            for (const Row& line : tx.rows(from(chargei).where(chargei.tradeno == number)))
                mayCreditPast(keyOfChargeLine(line));
        }
    };

    if (stored && oneIn(6)) {
        Transaction tx(site_.db());
        if (removeRegistration(tx, *stored).refused())
            return Result::Refused;
        tell(tx, Document{Row(classreg), {Rows(critems), Rows(critemo), Rows(critemo2)}});
        tx.commit();
        return Result::Stored;
    }

    // The screen charges the fees as it saves, which it refuses before all else where charge numbers are typed.
    if (checkChargeNumbering(site_).refused())
        return Result::Refused;
    Document registration = stored ? *stored : Document{Row(classreg), {Rows(critems), Rows(critemo), Rows(critemo2)}};
    Row& header = registration.header;
    Rows& tuition = registration[critems];
    Rows& fees = registration[critemo];
    Rows& instalments = registration[critemo2];
    const auto addTuition = [&] {
        Row& line = tuition.add();
        line[critems.itemno] = itemCode(below(itemCount));
        line[critems.amount] = anyAmount();
        line[critems.exdate] = site_.today().addMonths(below(monthCount));
        giveIdentity(header, line);
    };
    if (!stored) {
        const auto number = screenNumber(site_, numbering::registration(), random_, header[classreg.datadate]);
        if (!number)
            return Result::Refused;
        header[classreg.regidno] = *number;
        header[classreg.ctmno] = anyMember();
        header[classreg.sclassno] = "K1";
        for (int count = 1 + below(2); count > 0; --count)
            addTuition();
        Row& fee = fees.add();
        fee[critemo.itemno] = itemCode(below(itemCount));
        fee[critemo.tnum] = 1 + below(2);
        fee[critemo.othprice] = anyAmount();
        fee[critemo.exdate] = site_.today();
        spreadSundryFee(fee, SundryBox::Each, site_.decimals().amount);
        giveIdentity(header, fee);
        const auto made = sundryInstalments(fee,
                                            {.kind = DateSeries::Kind::Sundry,
                                             .by = DateSeries::By::Count,
                                             .months = true,
                                             .interval = 1,
                                             .count = below(3),
                                             .start = site_.today()},
                                            fee[critemo.itemno], fee[critemo.othprice]);
        if (!made.refused()) {
            for (const Row& instalment : *made)
                instalments.add(instalment);
        } else {
            // No series: the clerk types one instalment in the fee's editor, which numbers it as the cursor reaches it.
            Rows edited(critemo2);
            Row& typed = edited.add();
            startInstalment(fee, edited, typed);
            typed[critemo2.itemno] = fee[critemo.itemno];
            typed[critemo2.amount] = fee[critemo.othprice];
            typed[critemo2.exdate] = site_.today();
            replaceInstalments(registration, fee, edited);
        }
    } else {
        if (!tuition.empty() && oneIn(3))
            tuition.removeAt(below(tuition.size()));
        if (!tuition.empty() && oneIn(3))
            tuition[below(tuition.size())][critems.exdate] = site_.today().addMonths(below(monthCount));
        if (!tuition.empty() && oneIn(2))
            tuition[below(tuition.size())][critems.amount] = anyAmount();
        if (oneIn(3))
            addTuition();
        if (!instalments.empty() && oneIn(3))
            instalments[below(instalments.size())][critemo2.delmark] = 1;
        if (!instalments.empty() && oneIn(3))
            instalments[below(instalments.size())][critemo2.amount] = anyAmount();
        if (!fees.empty() && oneIn(6))
            fees.removeAt(0);
        if (oneIn(4))
            header[classreg.ctmno] = anyMember();
    }
    tidyLines(registration, registrationDetails());
    const int decimals = site_.decimals().amount;
    completeRegistration(registration, decimals);
    RegistrationSave how{.today = site_.today(), .decimals = decimals, .transfers = true};
    const auto chargeNumbers = takeChargeNumbers(site_, registration);
    if (chargeNumbers.refused())
        return Result::Refused;
    how.chargeNumbers = *chargeNumbers;
    Transaction tx(site_.db());
    if ((!stored && numberInUse(tx, numbering::registration(), header[classreg.regidno])) ||
        storeRegistration(tx, registration, stored, how).refused())
        return Result::Refused;
    tell(tx, registration);
    tx.commit();
    return Result::Stored;
}

std::shared_ptr<Console> RandomCashier::consoleReadyToPay(const QString& member)
{
    auto console = std::make_shared<Console>(site_);
    console->show(member);
    console->enterPayment();
    const int decimals = boxPlaces(site_.settings()[setting::cashDecimals]);
    const auto typeCash = [&](Decimal amount) {
        console->panel.cash = amount.rounded(decimals);
        console->leave(Tender::Cash);
    };
    if (oneIn(4)) {
        // The tenders first, the due or another amount, then spread over the lines in their order.
        typeCash(oneIn(2) ? console->panel.due : consoleAmount());
        console->autoSpread();
    } else {
        if (oneIn(4)) {
            console->selectAll();
        } else {
            for (int line = 0; line < console->openLines.size(); ++line) {
                if (oneIn(2)) {
                    console->tick(line, true);
                } else if (oneIn(3)) {
                    console->setApplied(line, consoleAmount());
                    mayCreditPast(keyOfChargeLine(console->openLines[line]));
                }
            }
        }
        // The cash that the lines put in its box, typed over as the box shows it.
        if (oneIn(3))
            typeCash(console->panel.cash);
    }
    if (oneIn(3)) {
        // Too much handed over: the change makes up for it, or the save refuses.
        const Decimal more = consoleAmount();
        console->panel.cash += more;
        console->panel.change = oneIn(2) ? more : Decimal();
    }
    return console;
}

RandomCashier::Result RandomCashier::payAtConsole()
{
    const std::shared_ptr<Console> console = consoleReadyToPay(anyMember());
    beforeBatch();
    const auto number = oneIn(5) ? console->payInCash() : console->confirm();
    if (number.refused())
        return Result::Refused;
    afterBatch({*number});
    return Result::Stored;
}

RandomCashier::Draft RandomCashier::slipOfAllOwed(const QString& member, Site& desk)
{
    Draft draft{emptyPayment(), Path::Full};
    Document& slip = draft.slip;
    Row& header = slip.header;
    startPayment(desk, header);
    header[paycharge.ctmno] = member;
    takeMemberParticulars(desk.db(), header);
    bringOpenLines(desk.db(), slip);
    noteDebt(desk.db(), slip);
    followLines(desk, slip);
    // A member who is owed is paid out what the lines owe back, as the till asks it.
    header[paycharge.cashpay] = dueAtTill(header[paycharge.tunpay], desk.decimals().amount);
    addUpTenders(header);
    spreadPayment(desk, slip);
    return draft;
}

RandomCashier::Result RandomCashier::payAtTwoDesks()
{
    const QString member = anyMember();
    // Both desks have read the lines before either pays them.
    std::shared_ptr<Console> consoles[2];
    std::optional<Draft> slips[2];
    for (int desk = 0; desk < 2; ++desk) {
        if (oneIn(2))
            consoles[desk] = consoleReadyToPay(member);
        else
            slips[desk] = slipOfAllOwed(member, site_);
    }
    bool stored = false;
    try {
        for (int desk = 0; desk < 2; ++desk) {
            if (consoles[desk]) {
                beforeBatch();
                const auto number = consoles[desk]->confirm();
                if (!number.refused()) {
                    afterBatch({*number});
                    stored = true;
                }
            } else {
                stored = save(std::move(*slips[desk])) == Result::Stored || stored;
            }
        }
    } catch (const WriteError&) {
        // What the first desk stored stands.
        if (!stored)
            throw;
    }
    return stored ? Result::Stored : Result::Refused;
}

RandomCashier::Result RandomCashier::sellTicketsAtConsole()
{
    const Rows unsold = site_.db().rows(from(tpubitem).where(isEmpty(tpubitem.salesdate)).limit(6));
    Console console(site_);
    console.show(anyMember());
    console.enterSale();
    for (int count = below(4); count > 0 && !unsold.empty(); --count)
        (void)console.scan(unsold[below(unsold.size())][tpubitem.tnum]);
    Rows& lines = console.sale.lines;
    if (!lines.empty() && oneIn(6))
        lines.add(lines[below(lines.size())]); // a copied line, which the save refuses
    for (int line = 0; line < lines.size(); ++line) {
        if (oneIn(3))
            console.sale.setCollect(line, true);
        if (oneIn(5)) {
            lines[line][sendmk] = 1;
            console.followGift(line);
        }
    }
    const Decimal due = console.panel.due;
    switch (below(4)) {
    case 0:
        console.panel.cash = due;
        break;
    case 1: // too much: change from the cash
        console.panel.cash = due + consoleAmount();
        break;
    case 2: // too little: the rest on credit
        console.panel.cash = std::min(due, consoleAmount());
        break;
    default: // by card, maybe beyond the due, when there is no cash to give change from
        console.panel.card = due + (oneIn(2) ? Decimal(100) : Decimal());
        break;
    }
    console.leave(Tender::Cash);
    beforeBatch();
    const Outcome<ConsoleSaleNumbers> sold =
        sellAtConsole(site_, {.member = console.member.member, .lines = lines, .panel = console.panel});
    if (sold.refused())
        return Result::Refused;
    afterBatch(sold->charge.isEmpty() ? QStringList{sold->payment} : QStringList{sold->payment, sold->charge});
    return Result::Stored;
}

} // namespace kesta
