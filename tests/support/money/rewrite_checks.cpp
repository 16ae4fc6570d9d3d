/*
 * Raises charge slips and pays them through the program's own rules, so that a test starts from a
 * ledger such as the screens would leave, and then reads that ledger back as sorted text. A caller
 * takes the text before and after a rewrite and compares the two lists. The last function goes
 * further and changes the data: it commits an edit of each payment that has lines, then deletes
 * the payments, gathering faults as text instead of stopping at the first.
 */
#include "support/money/rewrite_checks.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/site.h"
#include "schema/schema.h"
#include "support/money/every_payment_deleted.h"
#include "support/money/money_checks.h"

#include <gtest/gtest.h>

namespace kesta {

void raiseChargeSlip(Site& site, const QString& number, const QString& member,
                     const std::vector<std::pair<QString, Decimal>>& lines)
{
    Row header(charge);
    header[charge.tradeno] = number;
    header[charge.ctmno] = member;
    header[charge.datadate] = site.today();
    Rows rows(chargei);
    for (const auto& [item, amount] : lines) {
        Row& line = rows.add();
        line[chargei.itemno] = item;
        line[chargei.amount] = amount;
        line[chargei.exdate] = site.today();
    }
    Transaction tx(site.db());
    createChargeSlip(tx, header, rows);
    tx.commit();
}

void payOpenLines(Site& site, const QString& number, const QString& member, Decimal cash)
{
    Document slip = emptyPayment();
    slip.header[paycharge.datadate] = site.today();
    slip.header[paycharge.ctmno] = member;
    startPayment(site, slip.header);
    // The slip is the only place where this call can find the member, so the header must be filled
    // by now.
    bringOpenLines(site.db(), slip);
    slip.header[paycharge.cashpay] = cash;
    spreadPayment(site, slip);
    // Lines that the cash did not reach are dropped before the save: with 100 spread in order over
    // lines of 80, 50 and 30, they take 80, 20 and 0, and the third goes.
    slip[paychai].removeIf([](const Row& line) { return line[paychai.tpay].isZero(); });
    slip.header[paycharge.cashino] = number;
    preparePayment(site, slip);
    Transaction tx(site.db());
    const Verdict saved = savePayment(tx, site, slip, fullPaymentOptions);
    // A refusal ends this function before the commit, but not the test that called it, which runs
    // on unless it checks for the failure itself.
    ASSERT_FALSE(saved.refused()) << qPrintable(saved.message());
    tx.commit();
}

QStringList ledgerIdentities(const Reader& db)
{
    QStringList all;
    for (const Row& record : db.rows(from(paychaic)))
        all += QStringList{"record",
                           record[paychaic.cashino],
                           record[paychaic.payline],
                           record[paychaic.tradeno],
                           record[paychaic.chargeline],
                           record[paychaic.amount].toString()}
                   .join(u' ');
    // Charge lines without an identity are left out, so a rewrite that gives them one adds entries
    // here.
    for (const Row& line : db.rows(from(chargei).where(chargei.lineid != "")))
        all += QStringList{"charge line", line[chargei.lineid], line[chargei.tradeno], line[chargei.payamo].toString()}
                   .join(u' ');
    for (const Row& line : db.rows(from(paychai)))
        all += QStringList{"payment line", line[paychai.lineid], line[paychai.cashino], line[paychai.tpay].toString()}
                   .join(u' ');
    // Sorting makes two lists comparable whatever order the rows were read in.
    all.sort();
    return all;
}

QStringList recordsByLineNumbers(const Reader& db)
{
    // Charge and payment lines share this one map, keyed by identity; a record whose line is not
    // in it shows an empty name on that side.
    std::map<QString, QString> names;
    for (const Row& line : db.rows(from(chargei)))
        names[line[chargei.lineid]] =
            QString("%1/%2").arg(QString(line[chargei.tradeno])).arg(line[chargei.line_no].toInt());
    for (const Row& line : db.rows(from(paychai)))
        names[line[paychai.lineid]] =
            QString("%1/%2").arg(QString(line[paychai.cashino])).arg(line[paychai.line_no].toInt());
    QStringList records;
    for (const Row& record : db.rows(from(paychaic)))
        records += QString("%1 > %2 %3")
                       .arg(names[record[paychaic.payline]], names[record[paychaic.chargeline]],
                            record[paychaic.amount].toString());
    records.sort();
    return records;
}

QStringList everyPaymentEditedAndDeletedFaults(Site& site)
{
    QStringList faults;
    const int decimals = site.decimals().amount;
    for (const Row& header : site.db().rows(from(paycharge).orderBy({descending(paycharge.cashino)}))) {
        const QString number = header[paycharge.cashino];
        Document slip = readDocument(site.db(), header, paymentDetails());
        Rows& lines = slip[paychai];
        if (lines.empty())
            continue;
        // Truncating keeps the half within the site's decimals: with none, 75 becomes 37, and 1
        // becomes 0, in which case the line stays on the slip with nothing paid.
        lines[0][paychai.tpay] = (lines[0][paychai.tpay] / Decimal(2)).truncated(decimals);
        // The cash is worked out from the lowered lines, so this has to follow the change above.
        slip.header[paycharge.cashpay] = dueAtTill(roundedSum(lines, paychai.tpay, Decimal::places), decimals);
        readMissingBalances(site.db(), lines);
        preparePayment(site, slip);
        Transaction tx(site.db());
        // A refusal is noted and the loop goes on, so the later payments and the deletes are still
        // tried.
        if (const Verdict edited = savePayment(tx, site, slip, fullPaymentOptions); edited.refused())
            faults += QString("payment %1 edited is refused: %2").arg(number, edited.message());
        tx.commit();
        // Checking after each commit ties a new fault to the payment whose edit brought it; one
        // that lasts is listed again for the payments after it.
        for (const QString& fault : moneyFaults(site.db()))
            faults += QString("after payment %1 is edited: %2").arg(number, fault);
    }
    // Payments without lines, which the loop skipped, are still there for this step.
    Transaction tx(site.db());
    faults += deleteEveryPayment(tx, site);
    tx.commit();
    faults += moneyFaults(site.db());
    faults += chargeLinesLeftFaults(site.db());
    return faults;
}

} // namespace kesta
