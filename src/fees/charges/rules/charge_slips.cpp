#include "fees/charges/rules/charge_slips.h"

#include "fees/charges/rules/charge_lines.h"

namespace kesta {

namespace {

Rows storedLines(const Reader& db, const QString& slipNumber)
{
    return db.rows(chargei_v.query(slipNumber));
}

void addUp(Row& header, const Rows& lines)
{
    header[charge.tamount] = lines.sum(chargei.amount);
    header[charge.pamount] = lines.sum(chargei.payamo);
}

/// The lines go first, since they are rounded as they are stored.
void store(Transaction& tx, Row& header, Rows& lines)
{
    lines.renumber(chargei.line_no);
    for (Row& line : lines) {
        line[chargei.tradeno] = header[charge.tradeno];
        line[chargei.datadate] = header[charge.datadate];
        line[chargei.ctmno] = header[charge.ctmno];
    }
    unshareLineIds(lines);
    tx.save(lines);
    addUp(header, lines);
    tx.save(header);
}

Row asChargeLine(const Row& source)
{
    Row line(chargei);
    line.copyFrom(source);
    return line;
}

void rewriteKeepingPayments(Row& line, const Row& wanted)
{
    line.copyFrom(wanted);
    for (const ColumnRef& column :
         Columns{chargei.payamo, chargei.clsmark, chargei.clsnote, chargei.actdate, chargei.recpno, chargei.lineid})
        line.set(*column, line.original(*column));
}

} // namespace

Row createChargeSlip(Transaction& tx, const Row& header, const Rows& lines)
{
    Row slip(charge);
    slip.copyFrom(header);
    Rows own(chargei);
    for (const Row& line : lines)
        own.add(asChargeLine(line));
    store(tx, slip, own);
    return slip;
}

NewChargeSlips::NewChargeSlips(Transaction& tx, const Row& header)
    : tx_(tx), header_(charge), blankLine_(chargei), line_(blankLine_)
{
    header_.copyFrom(header);
    const auto placeIn = [](const Row& row, const Column& column) { return row.shape()->indexOf(column); };
    linePlaces_ = {placeIn(line_, chargei.tradeno), placeIn(line_, chargei.datadate), placeIn(line_, chargei.ctmno),
                   placeIn(line_, chargei.line_no), placeIn(line_, chargei.lineid),   placeIn(line_, chargei.amount),
                   placeIn(line_, chargei.payamo)};
    day_ = placeIn(header_, charge.datadate);
    headerNumber_ = placeIn(header_, charge.tradeno);
    headerMember_ = placeIn(header_, charge.ctmno);
    total_ = placeIn(header_, charge.tamount);
    headerPaid_ = placeIn(header_, charge.pamount);
}

// The rows are only added, which on a server need not wait for the ids that a stored row is handed back with; each
// line is stamped and rounded as `store` stamps it and a save rounds it, and the header adds up what was stored.
void NewChargeSlips::add(const QString& number, const QString& member, std::span<const Row* const> lines)
{
    header_.at<QString>(headerNumber_) = number;
    header_.at<QString>(headerMember_) = member;
    const Date day = header_.value(day_).as<Date>();
    Decimal total, paid;
    int lineNumber = 0;
    for (const Row* source : lines) {
        // A row that holds every column of the lines' table already is written as it stands but for what the slip
        // stamps on it; another gives its columns by name, found once for all rows of its shape. Each line then takes
        // the same columns, and the stamps, so nothing of the line before stays in the rest.
        if (source->shape() != checked_) {
            checked_ = source->shape();
            whole_ =
                std::ranges::equal(chargei.columns(), checked_->columns() | std::views::take(chargei.columns().size()),
                                   {}, &ColumnRef::get, &ColumnRef::get);
            line_ = blankLine_;
            taken_ = whole_ ? std::vector<std::pair<int, int>>() : line_.shape()->placesTakenFrom(*checked_);
        }
        if (whole_)
            line_.refillFrom(*source);
        else
            line_.copyFrom(*source, taken_);
        // The line's table's own shape, whatever shape the source has, so each column stands where it was found.
        line_.at<QString>(linePlaces_.number) = number;
        line_.at<Date>(linePlaces_.day) = day;
        line_.at<QString>(linePlaces_.member) = member;
        line_.at<Decimal>(linePlaces_.lineNumber) = ++lineNumber;
        line_.at<QString>(linePlaces_.lineId).clear();
        Decimal& amount = line_.at<Decimal>(linePlaces_.amount);
        Decimal& payment = line_.at<Decimal>(linePlaces_.paid);
        // Rounded as they are stored, which checks that they fit.
        amount = amount.rounded(chargei.amount.decimals());
        payment = payment.rounded(chargei.payamo.decimals());
        total += amount;
        paid += payment;
        tx_.insert(line_);
    }
    header_.at<Decimal>(total_) = total;
    header_.at<Decimal>(headerPaid_) = paid;
    tx_.insert(header_);
}

bool bringChargeSlipInLine(Transaction& tx, const Row& header, const Rows& wanted)
{
    Row slip(charge);
    slip.copyFrom(header);
    const QString number = slip[charge.tradeno];
    if (wanted.empty()) {
        deleteChargeSlip(tx, number);
        return false;
    }
    if (const auto stored = tx.find(charge.tradeno, number)) {
        slip = *stored;
        slip.copyFrom(header);
    }

    Rows lines = storedLines(tx, number);
    std::set<RowId> kept;
    for (const Row& source : wanted) {
        const Row fresh = asChargeLine(source);
        const auto line = std::ranges::find_if(lines, [&](const Row& stored) {
            return !stored.isNew() && !kept.contains(stored.id()) && stored[chargei.pkno] == fresh[chargei.pkno];
        });
        if (line == lines.end()) {
            lines.add(fresh);
        } else {
            rewriteKeepingPayments(*line, source);
            kept.insert(line->id());
        }
    }
    lines.removeIf([&](const Row& line) { return !line.isNew() && !kept.contains(line.id()); });
    store(tx, slip, lines);
    return true;
}

void recomputeChargeSlip(Transaction& tx, const QString& slipNumber)
{
    auto header = tx.find(charge.tradeno, slipNumber);
    if (!header)
        return;
    // Two desks that each save the slip as they read it may have given a line of each one number: the lines are
    // numbered again in their order, the older first of two with one number.
    Rows lines = tx.rows(from(chargei)
                             .select({chargei.line_no, chargei.amount, chargei.payamo})
                             .where(chargei.tradeno == slipNumber)
                             .orderBy({chargei.line_no}));
    lines.renumber(chargei.line_no);
    tx.save(lines);
    addUp(*header, lines);
    tx.save(*header);
}

void deleteChargeSlip(Transaction& tx, const QString& slipNumber)
{
    tx.remove(chargei, chargei.tradeno == slipNumber);
    tx.remove(charge, charge.tradeno == slipNumber);
}

} // namespace kesta
