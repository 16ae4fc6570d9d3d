/*
 * Keeps the mark on payment slips in line with the list of voided invoice numbers. Saving or
 * deleting a voiding changes badrecp first and then marks the slips with that number; a slip whose
 * own number changes looks its mark up instead. Both ways ask isVoided.
 */
#include "fees/invoices/rules/voiding.h"

#include "fees/invoices/rules/invoice_number.h"
#include "platform/core/text.h"
#include "schema/kd/codes.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// A typed number can stand on several slips; a blank one stands for no invoice.
void remarkSlips(Transaction& tx, const QString& invoiceNumber)
{
    // The mark is looked up afresh, so after a deletion it stays if another row of badrecp still
    // holds the number.
    if (!isBlank(invoiceNumber))
        tx.update(paycharge, {{paycharge.outmark, isVoided(tx, invoiceNumber)}},
                  holdsInvoiceNumber(paycharge.recpno, invoiceNumber));
}

} // namespace

bool isVoided(const Reader& db, const QString& invoiceNumber)
{
    return !isBlank(invoiceNumber) && db.exists(from(badrecp).where(holdsInvoiceNumber(badrecp.recpno, invoiceNumber)));
}

void followInvoiceNumber(const Reader& db, Row& slip)
{
    if (!slip.isNew() && !slip.isChanged(paycharge.recpno))
        return;
    if (const QString number = slip[paycharge.recpno]; number != storedInvoiceNumber(number))
        slip.set(paycharge.recpno, storedInvoiceNumber(number));
    slip.set(paycharge.outmark, isVoided(db, slip[paycharge.recpno]));
}

Verdict saveVoiding(Transaction& tx, Row& voiding)
{
    if (isBlank(voiding[badrecp.recpno]))
        return Refusal{"W發票號碼不可空白", badrecp.recpno.name()};
    if (const QString number = voiding[badrecp.recpno]; number != storedInvoiceNumber(number))
        voiding.set(badrecp.recpno, storedInvoiceNumber(number));
    // The row must be stored before the slips are marked, because isVoided reads badrecp through
    // the same transaction.
    tx.save(voiding);
    remarkSlips(tx, voiding[badrecp.recpno]);
    return {};
}

void deleteVoiding(Transaction& tx, const Row& voiding)
{
    tx.remove(voiding);
    remarkSlips(tx, voiding[badrecp.recpno]);
}

} // namespace kesta
