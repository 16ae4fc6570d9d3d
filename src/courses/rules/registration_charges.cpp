#include "courses/rules/registration_charges.h"

#include "courses/rules/registration.h"
#include "fees/charges/rules/charge_slips.h"
#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "schema/schema.h"

#include <map>

namespace kesta {

namespace {

/// The charge columns that a transfer writes; on a line that is already there the others stay as they are.
const Columns& transferredLineColumns()
{
    static const Columns columns{chargei.pkno,   chargei.rpkno,   chargei.itemno, chargei.amount,   chargei.exdate,
                                 chargei.rem,    chargei.rem1,    chargei.rem2,   chargei.rem3,     chargei.rem4,
                                 chargei.payamo, chargei.regidno, chargei.ctmno,  chargei.sclassno, chargei.schjno};
    return columns;
}

/// The header of one of the registration's slips, stamped with its member, class and course. One that is not stored
/// is made, as a slip of that kind made today; so is one whose number was `taken` in this transaction, which nothing
/// can hold yet.
Row slipHeader(const Reader& db, const Row& registration, const QString& number, int source, Date today,
               bool taken = false)
{
    const bool stored = !taken && db.exists(from(charge).where(charge.tradeno == number));
    Columns columns{charge.tradeno, charge.ctmno, charge.sclassno, charge.schjno, charge.regidno};
    if (!stored)
        columns.insert(columns.end(), {charge.datadate, charge.regmark, charge.dsource});
    Row header(columns);
    header[charge.tradeno] = number;
    header[charge.ctmno] = registration[classreg.ctmno];
    header[charge.sclassno] = registration[classreg.sclassno];
    header[charge.schjno] = registration[classreg.schjno];
    header[charge.regidno] = registration[classreg.regidno];
    if (!stored) {
        header[charge.datadate] = today;
        header[charge.regmark] = 1;
        header[charge.dsource] = source;
    }
    return header;
}

/// Makes the slip hold the wanted lines, unless that would drop or re-key a paid one.
Verdict bringInLine(Transaction& tx, const Row& header, const Rows& wanted)
{
    const QString number = header[charge.tradeno];
    if (const Verdict kept = checkPaidLinesKept(tx, number, wanted); kept.refused())
        return kept;
    bringChargeSlipInLine(tx, header, wanted);
    return {};
}

/// The registration as it stands now, if it is stored.
std::optional<Document> storedNow(const Reader& tx, const Row& header)
{
    if (header.isNew())
        return std::nullopt;
    const auto now = tx.reread(header);
    return now ? std::optional(readDocument(tx, *now, registrationDetails())) : std::nullopt;
}

/// The slips go with the registration's fees, paid or not, but not under the payments and refunds that name their
/// lines. What a line holds that nothing names goes too: the paid amount that the transfer gave it from the
/// registration's own, or what a line re-keyed since kept of payments that name its old key.
Verdict deleteSlip(Transaction& tx, const QString& number)
{
    if (number.isEmpty())
        return {};
    if (const Verdict unpaid = checkPaidLinesKept(tx, number, Rows(), PaidBy::Named); unpaid.refused())
        return unpaid;
    deleteChargeSlip(tx, number);
    return {};
}

/// What a tuition line or an instalment puts on its charge line: both have these columns by the same names.
void copyFee(Row& line, const Row& fee, int decimals)
{
    const auto value = [&](const QString& name) { return fee.value(*fee.shape()->table()->column(name)); };
    line[chargei.itemno] = value("itemno").toString();
    line[chargei.amount] = value("amount").toNumber().rounded(decimals);
    line[chargei.exdate] = value("exdate").toDate();
    line[chargei.rem] = value("rem").toString();
    for (int n = 1; n <= 4; ++n)
        line.set(chargei.remark(n), value(QString("rem%1").arg(n)));
}

QString nextNumber(RegistrationSave& how)
{
    if (how.chargeNumbers.isEmpty())
        throw Error("收費單號不足，請重新存檔");
    return how.chargeNumbers.takeFirst();
}

void stampLine(Row& line, const Row& registration)
{
    line[chargei.regidno] = registration[classreg.regidno];
    line[chargei.ctmno] = registration[classreg.ctmno];
    line[chargei.sclassno] = registration[classreg.sclassno];
    line[chargei.schjno] = registration[classreg.schjno];
}

/// Instalments that leave their slips: those ticked for deletion and those whose fee is gone.
Verdict dropInstalments(Transaction& tx, Document& registration, Date today)
{
    std::map<QString, std::set<Decimal>> leaving;
    for (const Row& instalment : registration[critemo2]) {
        if (isDroppedInstalment(registration, instalment) && !instalment[critemo2.itradeno].isEmpty())
            leaving[instalment[critemo2.itradeno]].insert(instalment[critemo2.cpkno]);
    }
    for (const auto& [number, lines] : leaving) {
        Rows wanted = tx.rows(chargei_v.query(number));
        wanted.removeIf([&](const Row& line) { return lines.contains(line[chargei.pkno]); });
        const Row header = slipHeader(tx, registration.header, number, ChargeSource::SundryFees, today);
        if (const Verdict verdict = bringInLine(tx, header, wanted); verdict.refused())
            return verdict;
    }
    registration[critemo2].removeIf(
        [&](const Row& instalment) { return isDroppedInstalment(registration, instalment); });
    return {};
}

Verdict transferTuition(Transaction& tx, Document& registration, RegistrationSave& how)
{
    Row& header = registration.header;
    const Rows& tuition = registration[critems];
    if (tuition.empty())
        return {};
    QString number = header[classreg.tradeno];
    const bool taken = number.isEmpty();
    if (taken)
        number = nextNumber(how);
    Row slip = slipHeader(tx, header, number, ChargeSource::Tuition, how.today, taken);
    slip.addColumns({charge.imaxno});
    slip[charge.imaxno] = header[classreg.smaxno];
    Rows wanted(transferredLineColumns());
    for (const Row& fee : tuition) {
        Row& line = wanted.add();
        copyFee(line, fee, how.decimals);
        line[chargei.pkno] = line[chargei.rpkno] = fee[critems.pkno];
        line[chargei.payamo] = fee[critems.payamo].rounded(how.decimals);
        stampLine(line, header);
    }
    if (taken)
        how.tuitionSlipMade = {number, createChargeSlip(tx, slip, wanted)[charge.pamount]};
    else if (const Verdict verdict = bringInLine(tx, slip, wanted); verdict.refused())
        return verdict;
    header[classreg.tradeno] = number;
    return {};
}

Verdict transferSundryFees(Transaction& tx, Document& registration, RegistrationSave& how)
{
    const Row& header = registration.header;
    Rows& instalments = registration[critemo2];

    // The slips that hold some of them already, each brought in line with the instalments that point to it; a new
    // registration's number is one that no stored registration holds, and its slips went with the last that held it.
    std::set<QString> slips;
    if (!header.isNew()) {
        for (const Row& slip : tx.rows(
                 from(charge)
                     .select({charge.tradeno})
                     .where(charge.regidno == header[classreg.regidno] && charge.dsource == ChargeSource::SundryFees)))
            slips.insert(slip[charge.tradeno]);
    }
    for (const Row& instalment : instalments) {
        if (!instalment[critemo2.itradeno].isEmpty())
            slips.insert(instalment[critemo2.itradeno]);
    }
    for (const QString& number : slips) {
        Rows wanted(transferredLineColumns());
        for (const Row& instalment : instalments) {
            if (instalment[critemo2.itradeno] != number)
                continue;
            Row& line = wanted.add();
            copyFee(line, instalment, how.decimals);
            line[chargei.pkno] = instalment[critemo2.cpkno];
            line[chargei.rpkno] = instalment[critemo2.pkno];
            stampLine(line, header);
        }
        const Row slip = slipHeader(tx, header, number, ChargeSource::SundryFees, how.today);
        if (const Verdict verdict = bringInLine(tx, slip, wanted); verdict.refused())
            return verdict;
    }

    // The others go onto a new slip for each due date, the undated first.
    std::map<Date, std::vector<Row*>> byDate;
    for (Row& instalment : instalments) {
        if (instalment[critemo2.itradeno].isEmpty())
            byDate[instalment[critemo2.exdate]].push_back(&instalment);
    }
    for (auto& [due, group] : byDate) {
        Row slip = slipHeader(tx, header, nextNumber(how), ChargeSource::SundryFees, how.today, true);
        slip.addColumns({charge.imaxno});
        slip[charge.imaxno] = int(group.size());
        Rows lines(transferredLineColumns());
        for (Row* instalment : group) {
            Row& line = lines.add();
            copyFee(line, *instalment, how.decimals);
            line[chargei.pkno] = lines.size();
            line[chargei.rpkno] = (*instalment)[critemo2.pkno];
            stampLine(line, header);
            (*instalment)[critemo2.itradeno] = slip[charge.tradeno];
            (*instalment)[critemo2.cpkno] = lines.size();
        }
        createChargeSlip(tx, slip, lines);
    }
    return {};
}

Verdict transferFees(Transaction& tx, Document& registration, RegistrationSave& how)
{
    if (const Verdict tuition = transferTuition(tx, registration, how); tuition.refused())
        return tuition;
    return transferSundryFees(tx, registration, how);
}

/// Lines added here while another workstation saved lines of its own to the registration may hold identities that it
/// gave out too: those take fresh ones, after the highest given on either side, so that no two lines share one.
void takeFreshIdentities(Transaction& tx, Document& registration)
{
    Row& header = registration.header;
    // A new one has no lines stored: its number is free, or the save refused it.
    if (header.isNew())
        return;
    const auto stored = tx.find(classreg.regidno, header[classreg.regidno]);
    if (!stored)
        return;
    const auto renumber = [&](const Table& table, const TextColumn& owner, const NumberColumn& pkno,
                              const NumberColumn& counter) {
        std::map<Decimal, Decimal> moved;
        Decimal last = std::max(header[counter], (*stored)[counter]);
        std::set<Decimal> taken;
        for (const Row& row : tx.rows(from(table).select({pkno}).where(owner == header[classreg.regidno])))
            taken.insert(row[pkno]);
        for (Row& line : registration[table]) {
            if (!line.isNew())
                continue;
            if (taken.contains(line[pkno])) {
                last += 1;
                moved[line[pkno]] = last;
                line[pkno] = last;
            }
            taken.insert(line[pkno]);
        }
        header[counter] = std::max(last, *std::max_element(taken.begin(), taken.end()));
        return moved;
    };
    if (!registration[critems].empty())
        renumber(critems, critems.regidno, critems.pkno, classreg.smaxno);
    if (registration[critemo].empty())
        return;
    const std::map<Decimal, Decimal> moved = renumber(critemo, critemo.regidno, critemo.pkno, classreg.omaxno);
    for (Row& instalment : registration[critemo2]) {
        if (const auto to = moved.find(instalment[critemo2.opkno]); instalment.isNew() && to != moved.end())
            instalment[critemo2.opkno] = to->second;
    }
}

/// Steps the stored head count of the class by one, where it stands when the statement runs. Where `shown` asks for
/// columns, the class's row comes back into `counted` with them and its code as the statement left them, once the
/// transaction is committed, since nothing of the save needs them.
void countPlace(Transaction& tx, const QString& sclassno, int step, const Columns& shown = {}, Rows* counted = nullptr)
{
    if (counted)
        *counted = Rows();
    if (sclassno.isEmpty())
        return;
    const std::vector<Assignment> raise{Assignment::raised(sclass.speople, step)};
    if (shown.empty() || !counted) {
        tx.updateUncounted(sclass, raise, sclass.sclassno == sclassno);
        return;
    }
    Columns returned = shown;
    if (!holds(returned, sclass.sclassno))
        returned.push_back(sclass.sclassno);
    tx.updateReturningAfterwards(sclass, raise, sclass.sclassno == sclassno, returned, *counted);
}

} // namespace

Query rollCallsNaming(const Row& header)
{
    return from(ccitem).select({ccitem.regidno}).where(ccitem.regidno == header[classreg.regidno]).limit(1);
}

bool transfersOnSave(const Site& site)
{
    return site.settings()[setting::courseModule] && site.settings()[setting::registrationMakesCharges];
}

Verdict checkChargeNumbering(const Site& site)
{
    if (!isAutomatic(site, numbering::charge()))
        return Refusal{"S 收費單號不可為自行輸入"};
    return {};
}

void completeRegistration(Document& registration, int decimals)
{
    Rows& instalments = registration[critemo2];
    for (Row& fee : registration[critemo]) {
        const bool hasOne = std::ranges::any_of(instalments, [&](const Row& instalment) {
            return instalment[critemo2.opkno] == fee[critemo.pkno] && instalment[critemo2.delmark] != 1;
        });
        if (hasOne)
            continue;
        fee[critemo.omaxno2] += 1;
        Row& instalment = instalments.add();
        instalment[critemo2.opkno] = fee[critemo.pkno];
        instalment[critemo2.pkno] = fee[critemo.omaxno2];
        instalment[critemo2.itemno] = fee[critemo.itemno];
        instalment[critemo2.amount] = fee[critemo.amount];
        instalment[critemo2.exdate] = fee[critemo.exdate];
    }
    for (Row& instalment : instalments) {
        instalment[critemo2.regidno] = registration.header[classreg.regidno];
        instalment[critemo2.tradeqty] = 1;
    }
    addUpRegistration(registration, decimals);
}

int chargeSlipsNeeded(const Document& registration)
{
    std::set<Date> dates;
    for (const Row& instalment : registration[critemo2]) {
        if (!isDroppedInstalment(registration, instalment) && instalment[critemo2.itradeno].isEmpty())
            dates.insert(instalment[critemo2.exdate]);
    }
    const bool newTuitionSlip = !registration[critems].empty() && registration.header[classreg.tradeno].isEmpty();
    return int(dates.size()) + (newTuitionSlip ? 1 : 0);
}

Outcome<QStringList> takeChargeNumbers(const Site& site, const Document& registration)
{
    const int count = chargeSlipsNeeded(registration);
    if (count == 0)
        return QStringList();
    return takeNumbers(site, numbering::charge(), site.today(), count);
}

Outcome<QStringList> takeChargeNumbers(Transaction& tx, const Site& site, const Document& registration)
{
    const int count = chargeSlipsNeeded(registration);
    if (count == 0)
        return QStringList();
    return takeNumbers(tx, site, numbering::charge(), site.today(), count);
}

void sendChargeNumbersAhead(Transaction& tx, const Site& site, const Document& registration)
{
    sendNumbersAhead(tx, site, numbering::charge(), site.today(), chargeSlipsNeeded(registration));
}

Verdict storeRegistration(Transaction& tx, Document& registration, const std::optional<Document>& stored,
                          RegistrationSave& how)
{
    Row& header = registration.header;
    // A number typed for a new registration may be that of one deleted since, which roll calls still name: their
    // lessons would count on the new one.
    if (header.isNew() && !tx.rows(rollCallsNaming(header)).empty())
        return Refusal{"S 此報名單號已有點名記錄,請輸入其他單號"};
    // Another desk may have saved it since it was read: its slips follow its lines, so those must be as read.
    const std::optional<Document> current = storedNow(tx, header);
    expectLinesAsRead(registration, current);
    takeStoredWhereUnchanged(registration, current, registrationDetails());
    takeFreshIdentities(tx, registration);
    if (const Verdict dropped = dropInstalments(tx, registration, how.today); dropped.refused())
        return dropped;
    if (how.transfers) {
        if (const Verdict transferred = transferFees(tx, registration, how); transferred.refused())
            return transferred;
    }
    if (registration[critems].empty() && !header[classreg.tradeno].isEmpty()) {
        if (const Verdict deleted = deleteSlip(tx, header[classreg.tradeno]); deleted.refused())
            return deleted;
        header[classreg.tradeno] = QString();
    }
    const QString before = stored ? stored->header[classreg.sclassno] : QString();
    if (before != header[classreg.sclassno]) {
        countPlace(tx, before, -1);
        countPlace(tx, header[classreg.sclassno], 1, how.classShown, &how.classJoined);
    }
    write(tx, registration);
    return {};
}

Verdict transferRegistration(Transaction& tx, Document& registration, RegistrationSave& how)
{
    if (const Verdict transferred = transferFees(tx, registration, how); transferred.refused())
        return transferred;
    write(tx, registration);
    return {};
}

Verdict removeRegistration(Transaction& tx, const Document& stored)
{
    expectLinesAsRead(stored, storedNow(tx, stored.header));
    std::set<QString> slips;
    for (const Row& instalment : stored[critemo2])
        slips.insert(instalment[critemo2.itradeno]);
    slips.insert(stored.header[classreg.tradeno]);
    for (const QString& number : slips) {
        if (const Verdict deleted = deleteSlip(tx, number); deleted.refused())
            return deleted;
    }
    countPlace(tx, stored.header[classreg.sclassno], -1);
    erase(tx, stored);
    return {};
}

} // namespace kesta
