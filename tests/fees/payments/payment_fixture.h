/*
 * Seeds the members, fee items and number prefixes that payment tests share, and gives them short
 * calls to raise charges and refunds and to read tables back as one line of text. Charges go
 * through the real charge slip rule in a transaction of their own, while refunds are plain rows.
 * All of it works on the desk passed in.
 */
#pragma once

#include "fees/charges/rules/charge_slips.h"
#include "fees/payments/rules/payment_slips.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {

/// Two members and three fee items, and short ways to charge them and to read the books.
class FeeBooks {
public:
    // An entry such as {"A", 100} falls due on 16 March 2026 unless a date is given.
    struct Due {
        const char* item;
        Decimal amount;
        Date date = Date(2026, 3, 16);
    };

    // Writes to the desk at once, so its database and settings must be ready before this runs.
    explicit FeeBooks(Workstation& desk) : desk_(desk)
    {
        desk.addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.payment, "轉帳"}, {ctm.bkaccno, "012-345"}});
        desk.addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李美玲"}, {ctm.ckindno, "VIP"}});
        desk.addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "月費"}, {costi.eamt, 1050}});
        desk.addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "置物櫃"}});
        desk.addRow(costi, {{costi.itemno, "C"}, {costi.itemname, "教練課"}});
        // With these prefixes payments are numbered from P00001 and vouchers from V00001.
        desk.site.settings().set(setting::paymentNumbers.prefix, "P");
        desk.site.settings().set(setting::cashVoucherNumbers.prefix, "V");
    }

    void raiseCharge(const QString& number, const QString& member, const std::vector<Due>& dues)
    {
        Row header(charge);
        header[charge.tradeno] = number;
        header[charge.ctmno] = member;
        Rows lines(chargei);
        for (const Due& due : dues) {
            Row& line = lines.add();
            line[chargei.itemno] = due.item;
            line[chargei.amount] = due.amount;
            line[chargei.exdate] = due.date;
        }
        // Committed before returning, so a screen opened next finds the slip.
        Transaction tx(desk_.db);
        createChargeSlip(tx, header, lines);
        tx.commit();
    }

    void raiseRefund(const QString& number, const QString& member, Decimal amount)
    {
        desk_.addRow(chargeb, {{chargeb.tradeno, number},
                               {chargeb.ctmno, member},
                               {chargeb.tamount, amount},
                               {chargeb.paymark, RefundState::Unpaid}});
    }

    // Call it before the payments that are to post a voucher.
    void postToCashBook()
    {
        desk_.site.settings().set(setting::cashBookModule, true);
        desk_.site.settings().set(setting::paymentWritesVoucher, true);
    }

    /// The values of each row with blanks between them, and " / " between the rows. An empty text reads "-".
    static QString textOf(const Rows& rows, const Columns& columns)
    {
        // Rows (P1, 100) and (P2, empty) read "P1 100 / P2 -". A zero reads "0", and no rows give
        // an empty text.
        QStringList texts;
        for (const Row& row : rows) {
            QStringList values;
            for (const ColumnRef column : columns)
                values += row.value(*column).toString().isEmpty() ? "-" : row.value(*column).toString();
            texts += values.join(' ');
        }
        return texts.join(" / ");
    }
    // The first column names the table, so the list must not be empty and its columns must belong
    // to that one table.
    QString stored(const Columns& columns) const { return textOf(desk_.db.rows(from(*columns[0]->table())), columns); }

    /// What is paid on each charge line; a star marks the closed ones.
    QString paid() const
    {
        // Covers the lines of all slips. A star does not mean paid in full: a line of 300 closed
        // short at 250 reads "250*".
        QStringList texts;
        for (const Row& line : desk_.db.rows(from(chargei)))
            texts += line[chargei.payamo].toString() + (line[chargei.clsmark] == 1 ? "*" : "");
        return texts.join(' ');
    }

private:
    // Not owned; the desk must outlive this object.
    Workstation& desk_;
};

} // namespace kesta
