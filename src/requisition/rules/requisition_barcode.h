#pragma once

// The barcode that tells the front desk whose pickup is due. The site says which parts it has and how long they are.
// It is never stored: it is built from the tables as they are, and read back against them.

#include "platform/db/database.h"

#include <map>

namespace kesta {

class Settings;

struct RequisitionBarcode {
    QString member = {};
    /// The member's oldest open requisition in the group.
    QString requisition = {};
    QString group = {};
    /// How often the member has checked in at the group.
    int checkInOrder = 0;

    friend bool operator==(const RequisitionBarcode&, const RequisitionBarcode&) = default;
};

/// Where some members stand in their groups, read once for all of them.
class GroupStanding {
public:
    GroupStanding(const Reader& db, const std::vector<Value>& members);

    /// The member's row of `ctmgpitem`; an empty one if the group does not list the member.
    Row listing(const QString& member, const QString& group) const;
    RequisitionBarcode barcode(const QString& member, const QString& group) const;

private:
    using MemberInGroup = std::pair<QString, QString>;
    std::map<MemberInGroup, Row> listings_;
    std::map<MemberInGroup, QString> oldestOpen_;
};

/// A receipt keeps the blanks after the check-in order; a check-in slip does not.
enum class BarcodeOn { Receipt, CheckInSlip };
QString barcodeText(const Settings& settings, const RequisitionBarcode& barcode, BarcodeOn paper);

/// The parts of a scanned text. One that is switched off, starts at 0, or names nothing on file, is blank.
RequisitionBarcode readRequisitionBarcode(const Reader& db, const Settings& settings, const QString& scanned);
/// Refuses a barcode that was not printed at or after the member's latest check-in, where barcodes carry the order.
Verdict checkCheckIn(const Reader& db, const Settings& settings, const RequisitionBarcode& barcode);

} // namespace kesta
