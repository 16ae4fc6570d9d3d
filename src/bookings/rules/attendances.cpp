/*
 * Keeps an attendance in step with its charge slip, its booking, its ticket collections and its
 * payments. Fee lines with an item become charge lines, matched by pkno, and what the charge lines
 * have been paid is copied back to the fee lines. Numbering the slip comes before storing, since
 * storing brings a slip in line only when the header already names one. Checkout writes a payment
 * slip from the open charges and then refreshes the paid amounts, all in one transaction.
 */
#include "bookings/rules/attendances.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/schema.h"
#include "tickets/rules/till.h"

#include <map>

namespace kesta {

namespace {

bool isCharged(const Row& line)
{
    // Only a line with a fee item reaches the charge slip; an amount without an item does not.
    return !line[initem.itemno].trimmed().isEmpty();
}

bool hasChargedLine(const Document& attendance)
{
    const Rows& lines = attendance[initem];
    return std::ranges::any_of(lines, isCharged);
}

Rows chargeLinesOf(const Reader& db, const QString& slip)
{
    // A blank number yields no lines at all, so charge lines stored without a number are never
    // mistaken for this attendance's.
    if (slip.trimmed().isEmpty())
        return Rows(chargei);
    return db.rows(from(chargei).where(chargei.tradeno == slip.trimmed()).orderBy({chargei.line_no}));
}

Refusal paidLineRefusal(const Row& chargeLine)
{
    return Refusal{QString("S收費單 %1 第 %2 項已有繳費，不可刪除或變更科目、預計收款日")
                       .arg(chargeLine[chargei.tradeno], chargeLine[chargei.line_no].toString())};
}

// Describes the slip as the fee lines would have it. Each line carries the fee line's pkno, which
// is how the checks and the mirroring below pair the two sides, whatever their line numbers.
Rows wantedChargeLines(const Rows& feeLines)
{
    Rows wanted(chargei);
    for (const Row& fee : feeLines) {
        if (!isCharged(fee))
            continue;
        Row& line = wanted.add();
        line[chargei.itemno] = fee[initem.itemno];
        line[chargei.amount] = fee[initem.amount];
        line[chargei.exdate] = fee[initem.exdate];
        line[chargei.rem] = fee[initem.rem];
        line[chargei.pkno] = fee[initem.pkno];
    }
    return wanted;
}

/// A charge line that holds money, or that a payment or refund names, must keep its fee line, fee item and due date.
/// So must one that carries a receipt number, as older data may.
Verdict checkPaidFeeLinesKept(const Reader& db, const QString& slip, const Rows& feeLines)
{
    // Without a slip there is no charge that could have been paid.
    if (slip.isEmpty())
        return {};
    // Two passes follow: the payment rules look for lines that hold money or are named by a
    // payment, then the loop looks for lines that merely carry a receipt number.
    const Rows wanted = wantedChargeLines(feeLines);
    if (const std::optional<Row> paid = paidLineNotKept(db, slip, wanted))
        return paidLineRefusal(*paid);
    for (const Row& line : chargeLinesOf(db, slip)) {
        if (line[chargei.recpno].isEmpty())
            continue;
        const Row* kept = wanted.find(chargei.pkno == line[chargei.pkno]);
        // A missing line, another item or another due date is refused. The loop does not compare
        // the amount.
        if (!kept || (*kept)[chargei.itemno].trimmed() != line[chargei.itemno] ||
            (*kept)[chargei.exdate] != line[chargei.exdate])
            return paidLineRefusal(line);
    }
    return {};
}

/// Each fee line takes what its charge line has paid; a line without one has paid nothing.
void mirrorPayments(const Rows& chargeLines, Rows& feeLines)
{
    std::map<qint64, Decimal> paid;
    for (const Row& line : chargeLines)
        paid[line[chargei.pkno].toInt()] += line[chargei.payamo];
    for (Row& fee : feeLines) {
        const auto found = isCharged(fee) ? paid.find(fee[initem.pkno].toInt()) : paid.end();
        // Always written, so an amount left from before is reset to zero when the fee line has
        // lost its item or has no charge line.
        fee[initem.payamo] = found == paid.end() ? Decimal() : found->second;
    }
}

void releaseBooking(Transaction& tx, const QString& booking, const QString& attendance)
{
    if (booking.trimmed().isEmpty())
        return;
    // The second condition protects a booking that meanwhile points to another attendance: only
    // the link to this one is cleared.
    tx.update(boclass, {{boclass.intradeno, QString()}},
              boclass.tradeno == booking.trimmed() && boclass.intradeno == attendance.trimmed());
}

/// A booking is attended once. Another desk may have saved an attendance for it since this one was begun.
Verdict checkBookingFree(const Reader& tx, const QString& booking, const QString& bookedBefore, const QString& number)
{
    // No booking, or the same one as before, needs no check, so an attendance can be saved again
    // without being stopped by its own booking.
    if (booking.isEmpty() || booking == bookedBefore.trimmed())
        return {};
    const QString holder = tx.lookUp(boclass.intradeno, boclass.tradeno == booking).trimmed();
    // A booking that already points to this very number counts as free.
    if (!holder.isEmpty() && holder != number.trimmed())
        return Refusal{"S此會員已報到"};
    return {};
}

} // namespace

const Details& attendanceDetails()
{
    // Built once and shared by reading, writing and checkout, so all of them treat the lines
    // alike. A fee line is dropped only if it has neither item nor amount; one with an amount
    // alone stays on the attendance, although it is not charged.
    static const Details details{Detail{
        .view = initem_v,
        .dropIf = isEmpty(initem.itemno) && initem.amount == 0,
        .stamped = {initem.ctmno, initem.btradeno, initem.bodate, initem.datadate, initem.schjno, initem.tsalesno,
                    initem.goodno, initem.indate},
        .renumbered = true,
        .counter = &inclass.imaxno,
    }};
    return details;
}

Verdict checkAttendanceNumbering(const Site& site)
{
    // numberChargeSlip draws from the series and has no way to take a typed number, so the series
    // must be automatic.
    if (!isAutomatic(site, numbering::charge()))
        return Refusal{"S 請先將收費單號調整成流水號"};
    return {};
}

Verdict numberChargeSlip(Transaction& tx, const Site& site, Document& attendance)
{
    // A number once given is kept. An attendance without a charged line gets none, so the series
    // is not used up for empty slips.
    if (!attendance.header[inclass.gtradeno].trimmed().isEmpty() || !hasChargedLine(attendance))
        return {};
    const Outcome<QString> number = takeNumber(tx, site, numbering::charge());
    if (number.refused())
        return number.refusal();
    attendance.header[inclass.gtradeno] = *number;
    return {};
}

// Expects the charge slip's number to be in the header already and leaves the commit to its
// caller. The checks come before the first write, so a refusal has changed nothing in the database
// here.
Verdict storeAttendance(Transaction& tx, Document& attendance, const QStringList& collections)
{
    Row& header = attendance.header;
    Rows& lines = attendance[initem];
    // The booking as it was first read, needed below to tell whether the clerk has changed it. A
    // new attendance had none.
    const QString bookedBefore = header.isNew() ? QString() : header.original(inclass.btradeno).toString();
    if (!header.isNew()) {
        // The row is read again within the transaction, so that values changed elsewhere are taken
        // over where this editor left them alone. A row that has gone is passed on as no document.
        const auto stored = tx.reread(header);
        takeStoredWhereUnchanged(attendance,
                                 stored ? std::optional(readDocument(tx, *stored, attendanceDetails())) : std::nullopt,
                                 attendanceDetails());
    }
    // Read only after the merge, so that the checks and the slip work with the values that will be
    // stored.
    const QString number = header[inclass.tradeno];
    const QString slip = header[inclass.gtradeno].trimmed();
    const QString booking = header[inclass.btradeno].trimmed();

    if (const Verdict free = checkBookingFree(tx, booking, bookedBefore, number); free.refused())
        return free;
    if (const Verdict kept = checkPaidFeeLinesKept(tx, slip, lines); kept.refused())
        return kept;
    // Creates or adjusts the slip from the fee lines, with the header's member and date. When
    // every charged line has been removed, the wanted lines are empty but the slip is still
    // brought in line.
    if (!slip.isEmpty()) {
        Row chargeHeader(charge);
        chargeHeader[charge.tradeno] = slip;
        chargeHeader[charge.ctmno] = header[inclass.ctmno];
        chargeHeader[charge.datadate] = header[inclass.datadate];
        bringChargeSlipInLine(tx, chargeHeader, wantedChargeLines(lines));
    }
    // Must stand between the slip's update and the write: the charge lines are then up to date,
    // and the paid amounts are saved with the attendance.
    mirrorPayments(chargeLinesOf(tx, slip), lines);
    write(tx, attendance);

    // Clears the link on the booking that was given up, so that it can be attended by another
    // attendance.
    if (bookedBefore.trimmed() != booking)
        releaseBooking(tx, bookedBefore, number);
    // An attendance that kept its booking takes it back only if no other one has it.
    if (!booking.isEmpty())
        tx.update(boclass, {{boclass.intradeno, number}},
                  boclass.tradeno == booking && (isEmpty(boclass.intradeno) || boclass.intradeno == number.trimmed()));
    // Collections are stored before the attendance is, so they are given its final number here.
    relinkCollections(tx, collections, number);
    return {};
}

Verdict eraseAttendance(Transaction& tx, const Document& stored)
{
    const QString slip = stored.header[inclass.gtradeno].trimmed();
    // An empty set of fee lines asks for nothing to be kept, so any charge line that is paid or
    // bears a receipt number stops the deletion.
    if (const Verdict unpaid = checkPaidFeeLinesKept(tx, slip, Rows(initem)); unpaid.refused())
        return unpaid;
    if (!slip.isEmpty())
        deleteChargeSlip(tx, slip);
    // The link is cleared too, so the booking can be attended again.
    releaseBooking(tx, stored.header[inclass.btradeno], stored.header[inclass.tradeno]);
    erase(tx, stored);
    return {};
}

Decimal unpaidOfAttendance(const Reader& db, const Row& attendance)
{
    // A line that the payment slips closed with a balance is owed no more, and its checkout could not take it.
    Decimal unpaid;
    // A line of 1000 with 400 paid adds 600; a closed line with 50 left adds nothing.
    for (const Row& line : chargeLinesOf(db, attendance[inclass.gtradeno])) {
        if (line[chargei.clsmark] != ChargeLineState::Closed)
            unpaid += line[chargei.amount] - line[chargei.payamo];
    }
    return unpaid;
}

void relinkCollections(Transaction& tx, const QStringList& collections, const QString& attendance)
{
    // Without collections there is nothing to link, and no update is sent.
    if (collections.isEmpty())
        return;
    std::vector<Value> numbers(collections.begin(), collections.end());
    tx.update(tickback, {{tickback.intradeno, cutToWidth(attendance, tickback.intradeno.width())}},
              oneOf(tickback.tbackno, numbers));
}

// Works out the change twice: first outside the transaction, to refuse bad tenders early, then
// inside it on the balance read again, which is the one that counts. The attendance must already
// be stored, since it is found by its number.
Outcome<CheckoutResult> payAttendance(const Site& site, const QString& attendanceNumber, const Row& tenders)
{
    if (const Verdict numbering = checkTillNumbering(site); numbering.refused())
        return numbering.refusal();
    const auto attendance = site.db().find(inclass.tradeno, attendanceNumber.trimmed());
    if (!attendance)
        return Refusal{"S 查無此上課單"};
    const QString slipNumber = (*attendance)[inclass.gtradeno].trimmed();
    // A missing slip and a settled one get the same answer, as neither leaves anything to pay.
    if (slipNumber.isEmpty() || unpaidOfAttendance(site.db(), *attendance) <= Decimal())
        return Refusal{"S 此單據已繳費完成，無須再做繳費動作"};
    // A trial copy of the tenders: giving change may alter the header, and the real slip must
    // start from the tenders as typed.
    Row header(paycharge);
    header.copyFrom(tenders);
    if (const Outcome<Decimal> change = giveChangeFromCash(header, unpaidOfAttendance(site.db(), *attendance));
        change.refused())
        return change.refusal();
    if (header[paycharge.totpay] <= Decimal())
        return Refusal{"S 請輸入收款金額"};

    Transaction tx(site.db());
    // Read again under the writer lock: the payment screen or another till may have paid a line meanwhile.
    const Decimal unpaid = unpaidOfAttendance(tx, *attendance);
    if (unpaid <= Decimal())
        return Refusal{"S 此單據已繳費完成，無須再做繳費動作"};
    Document slip = emptyPayment();
    // Copied afresh from the tenders. If another till paid 200 of 600 in the meantime, the change
    // is now worked out against 400.
    slip.header.copyFrom(tenders);
    const Outcome<Decimal> change = giveChangeFromCash(slip.header, unpaid);
    if (change.refused())
        return change.refusal();
    // Taken after the refusals above, so that a number is drawn only once the tenders have been
    // accepted.
    const Outcome<QString> number = takeNumber(tx, site, numbering::payment());
    if (number.refused())
        return number.refusal();
    slip.header[paycharge.cashino] = *number;
    slip.header[paycharge.ctmno] = (*attendance)[inclass.ctmno];
    slip.header[paycharge.taxmark] = int(defaultTaxKind(site.settings()));
    slip.header[paycharge.taxrate] = defaultTaxRate(site.settings());
    slip.header[paycharge.datadate] = site.clock().today();
    slip.header[paycharge.insource] = "上課報到";
    slip.header[paycharge.schno] = site.session().shift;

    Rows& lines = slip[paychai];
    for (const Row& open : openChargesOfSlip(tx, slipNumber))
        addPaymentLine(lines, open)[paychai.insource] = "上課報到";
    // The total is spread over all open lines first; only then can the lines that received nothing
    // be removed, so that the slip names just the charges it pays.
    allocpay(tx, slip.header[paycharge.totpay], lines);
    lines.removeIf([](const Row& line) { return line[paychai.tpay].isZero(); });
    const SettlementMarks marks{.closing = SettlementMarks::Closing::WhenPaid, .note = false, .ownLineFirst = true};
    if (const Verdict stored =
            savePayment(tx, site, slip, {.tax = TaxRule::ByLine, .marks = marks, .posting = Posting::Never});
        stored.refused())
        return stored.refusal();

    // The payment has changed the charge lines, so the fee lines are read again and refreshed
    // before the commit. Payment and mirrored amounts are thus stored together or not at all.
    Document fees = readDocument(tx, *attendance, attendanceDetails());
    mirrorPayments(chargeLinesOf(tx, slipNumber), fees[initem]);
    tx.save(fees[initem]);
    tx.commit();
    return CheckoutResult{*number, *change};
}

TillRequest attendanceTill(const Reader& db, const Row& attendance)
{
    // Copied for the callback, which may run long after the row passed in has gone.
    const QString number = attendance[inclass.tradeno];
    return {
        .member = attendance[inclass.ctmno],
        .pay = [number](const Site& site, const Row& tenders) -> Outcome<QString> {
            // Paying goes by number and reads the balance anew, so the unpaid amount given below
            // is only what the till starts from. The till needs just the payment's number, so the
            // change is not passed on.
            const Outcome<CheckoutResult> paid = payAttendance(site, number, tenders);
            if (paid.refused())
                return paid.refusal();
            return paid->payment;
        },
        .due = attendance[inclass.tamount],
        .unpaid = unpaidOfAttendance(db, attendance),
        .particulars = {{"收費單號", attendance[inclass.gtradeno]},
                        {"上課單號", number},
                        {"客戶代號", attendance[inclass.ctmno]}},
        .cardAmount = false,
        .returns = false,
        .chequeParticulars = false,
    };
}

} // namespace kesta
