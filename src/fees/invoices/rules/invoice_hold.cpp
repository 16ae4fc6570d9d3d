/*
 * Guards a slip whose invoice has been given out. Live numbers are collected from the register and
 * the slip, less the voided ones, and both the refusals and the voiding work from that list.
 * InvoiceHold takes a copy of the invoice before an edit is stored and compares it with the stored
 * slip afterwards, so it has to be constructed before the edit and asked after it.
 */
#include "fees/invoices/rules/invoice_hold.h"

#include "fees/invoices/rules/invoice_number.h"
#include "fees/invoices/rules/voiding.h"
#include "platform/core/text.h"
#include "schema/kd/codes.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// What the invoice prints of the slip itself: the member stands for the name, tax number and address printed.
const Columns& printedOfSlip()
{
    static const Columns columns{paycharge.datadate, paycharge.ctmno, paycharge.taxmark,
                                 paycharge.amount,   paycharge.tax,   paycharge.recpno};
    return columns;
}

/// And of each line, in their order.
const Columns& printedOfLine()
{
    using namespace invoiceLine;
    // The name of the goods or fee item is not among these, so renaming an item does not by itself
    // count as a change to the invoice.
    static const Columns columns{goodno, tradeqty, saleprice, amount, rem};
    return columns;
}

// One text for each slip column, then one for each line, such as "A01|2|100|200|". Comparing two
// such lists therefore also catches lines that were added, removed or put in another order.
QStringList printedText(const Invoice& invoice)
{
    QStringList texts;
    for (const ColumnRef column : printedOfSlip())
        texts += invoice.slip.value(*column).toString();
    for (const Row& line : invoice.lines) {
        QStringList values;
        for (const ColumnRef column : printedOfLine())
            values += line.value(*column).toString();
        texts += values.join(u'|');
    }
    return texts;
}

} // namespace

QStringList liveInvoiceNumbers(const Reader& db, const Row& slip)
{
    QStringList numbers;
    for (const Row& entry : db.rows(from(id_recp).where(id_recp.tradeno == slip[paycharge.cashino])))
        numbers += entry[id_recp.recpno];
    const QString carried = slip[paycharge.recpno];
    // A number that the slip carries without a register entry counts only once the slip is marked
    // printed. Until then it can still be changed freely.
    if (slip[paycharge.rpmark] == 1 && !isBlank(carried) && !numbers.contains(carried))
        numbers += carried;
    numbers.removeIf([&](const QString& number) { return isBlank(number) || isVoided(db, number); });
    numbers.sort();
    return numbers;
}

Verdict checkInvoiceVoided(const Reader& db, const Row& slip)
{
    const QStringList live = liveInvoiceNumbers(db, slip);
    if (live.empty())
        return {};
    return Refusal{QString("S 本單已開立發票 %1,請先至發票作廢處理系統作廢後再修改或刪除").arg(live.join(u'、'))};
}

void voidInvoiceOf(Transaction& tx, const Row& slip, Date date)
{
    // The list is complete before the first voiding is saved, so the voidings made here cannot
    // disturb the loop.
    for (const QString& number : liveInvoiceNumbers(tx, slip)) {
        Row voiding(badrecp);
        voiding[badrecp.recpno] = number;
        voiding[badrecp.datadate] = date;
        // Only a blank number is refused, and a live one never is.
        static_cast<void>(saveVoiding(tx, voiding));
    }
}

Verdict checkTypedInvoiceNumber(const Reader& db, const Row& slip)
{
    const QString number = storedInvoiceNumber(slip[paycharge.recpno]);
    // A stored slip whose number was not touched passes unchecked, so that other edits are not
    // held up by an old number.
    if (isBlank(number) || (!slip.isNew() && !slip.isChanged(paycharge.recpno)))
        return {};
    // The slip's own row and register entries are left out of the search; otherwise a slip could
    // not be given back a number registered to it.
    const QString own = slip[paycharge.cashino];
    const auto refused = [](const QString& message) { return Refusal{message, paycharge.recpno.name()}; };
    if (const QString other =
            db.lookUp(paycharge.cashino, holdsInvoiceNumber(paycharge.recpno, number) && paycharge.cashino != own);
        !other.isEmpty())
        return refused(QString("S 發票號碼 %1 已開給繳款單 %2,不可重複使用").arg(number, other));
    if (const QString other =
            db.lookUp(id_recp.tradeno, holdsInvoiceNumber(id_recp.recpno, number) && id_recp.tradeno != own);
        !other.isEmpty())
        return refused(QString("S 發票號碼 %1 已配號給繳款單 %2,不可重複使用").arg(number, other));
    if (isVoided(db, number))
        return refused(QString("S 發票號碼 %1 已作廢,不可重複使用").arg(number));
    return {};
}

InvoiceHold::InvoiceHold(const Site& site, const Reader& db, const Row& slip) : site_(site)
{
    const auto stored = slip.isNew() ? std::nullopt : db.reread(slip);
    // Without a live invoice printed_ stays empty, and verdict then lets every edit through.
    if (stored && !liveInvoiceNumbers(db, *stored).empty())
        printed_ = readInvoice(site, db, *stored);
}

Verdict InvoiceHold::verdict(const Reader& db, const Row& slip) const
{
    if (!printed_)
        return {};
    const auto stored = db.reread(slip);
    if (stored && printedText(readInvoice(site_, db, *stored)) == printedText(*printed_))
        return {};
    // Reached when the printed content differs or the slip is gone. The live numbers are looked up
    // again from the slip as it was before the edit, so an invoice voided in the meantime no
    // longer blocks the change.
    return checkInvoiceVoided(db, printed_->slip);
}

} // namespace kesta
