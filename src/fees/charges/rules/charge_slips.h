#pragma once

// Every writer of charge slips goes through these. They work in the caller's transaction, and leave each line stamped
// with its slip's number, date and member, `tamount` the sum of the amounts and `pamount` the sum of what is paid.
// Take numbers beforehand, with `takeNumber` or `takeNumbers` and `numbering::charge()`.
//
// A header or line that is handed in may be a row of any table: its columns count by name.

#include "fees/charges/rules/charge_lines.h"

#include <span>

namespace kesta {

/// Stores a new slip, its lines numbered 1, 2, 3 ... in their order, and returns the stored header.
Row createChargeSlip(Transaction& tx, const Row& header, const Rows& lines);

/// The new slips of a batch run, which reads nothing of what it stores: each is stored as `createChargeSlip` stores
/// it, through one header and one line that are made once for the run and filled again for each slip and line.
class NewChargeSlips {
public:
    /// Every slip takes the header's columns, but for its number and member.
    NewChargeSlips(Transaction& tx, const Row& header);

    /// Stores the member's slip with these lines, in their order.
    void add(const QString& number, const QString& member, std::span<const Row* const> lines);

private:
    Transaction& tx_;
    Row header_;
    const Row blankLine_;
    Row line_;
    /// The shape of the lines handed in last, and whether it begins with all columns of the lines' table; if not, the
    /// places that a line takes from a row of that shape.
    std::shared_ptr<const Shape> checked_;
    bool whole_ = false;
    std::vector<std::pair<int, int>> taken_;
    /// The places in `line_` and `header_` of what each slip and line is stamped with, found once for the run.
    struct Places {
        int number, day, member, lineNumber, lineId, amount, paid;
    } linePlaces_;
    int day_ = 0, headerNumber_ = 0, headerMember_ = 0, total_ = 0, headerPaid_ = 0;
};

/// Makes the slip with the header's number hold the wanted lines, which are recognised by their `pkno`. A line that is
/// there keeps its place, what was paid on it and the columns that `wanted` lacks; a missing one is added at the end,
/// as given; any other is deleted. The header takes the columns that `header` has. A slip that is not stored is
/// created, and one left without lines is deleted. Returns whether the slip exists now.
bool bringChargeSlipInLine(Transaction& tx, const Row& header, const Rows& wanted);

/// Brings `tamount` and `pamount` up to date with the stored lines, and numbers the lines again in their order where
/// two desks saving the slip as each read it gave two lines one number. A missing slip is passed over.
void recomputeChargeSlip(Transaction& tx, const QString& slipNumber);

/// Deletes the header and all lines, paid or not. Payments and refunds that name them stay.
void deleteChargeSlip(Transaction& tx, const QString& slipNumber);

} // namespace kesta
