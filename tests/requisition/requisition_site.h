#pragma once

// A few members, goods and a group with requisitions to pick from, and the check that picking must keep.

#include "schema/schema.h"
#include "support/site/site_test.h"

#include <QStringList>

namespace kesta {

/// Each requisition line whose `shipqty` differs from what the stored picking lines that draw on it hold, each
/// number given twice, and each line without its header; empty when all is sound.
QStringList requisitionFaults(const Reader& db);

class RequisitionSite : public SiteTest {
protected:
    RequisitionSite();

    /// A requisition line of member A01, group G1, dated in March.
    Row addRequested(const QString& number, int pkno, const QString& goods, int quantity, int picked = 0, int day = 1);
    /// A requisition line as it is stored now.
    Row requested(const QString& number, int pkno) const;
    Decimal pickedOf(const QString& number, int pkno) const { return requested(number, pkno)[gpreqi.shipqty]; }
    /// Each row of the columns' table as their values, with a blank between them, in stored order.
    QStringList stored(const Columns& columns, const Condition& where = {}) const;
};

} // namespace kesta
