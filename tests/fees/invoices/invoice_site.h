#pragma once

#include "platform/core/text.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {

/// Company C1, whose invoices are printed in that format, and its purchase I00001 for March and April 2026:
/// AB00000100-199 and CD00000500-599, none given yet.
inline void addInvoicePurchase(Workstation& desk, int format)
{
    desk.addRow(
        company,
        {{company.titleno, "C1"}, {company.titlename, "康泰運動"}, {company.chkrpno, 1}, {company.recpform, format}});
    desk.addRow(recpseq, {{recpseq.tradeno, "I00001"},
                          {recpseq.titleno, "C1"},
                          {recpseq.brecpmoth, "11503"},
                          {recpseq.erecpmoth, "11504"},
                          {recpseq.rphead3, "AB"},
                          {recpseq.init3, "00000100"},
                          {recpseq.final3, "00000199"},
                          {recpseq.rphead2, "CD"},
                          {recpseq.init2, "00000500"},
                          {recpseq.final2, "00000599"}});
}

/// A site with one member and one fee item, to which a test adds its company, purchase and payment slips.
class InvoiceSite : public SiteTest {
protected:
    InvoiceSite()
    {
        addRow(ctm,
               {{ctm.ctmno, "M00001"}, {ctm.ctmname, "王小明"}, {ctm.ctmidno, "04595257"}, {ctm.salesno, "S00123"}});
        addRow(costi, {{costi.itemno, "FEE"}, {costi.itemname, "月費"}, {costi.rname, "健身服務"}});
    }

    /// Purchase I00001 of company C1, for March and April 2026: AB00000100-199 and CD00000500-599, none given yet.
    void addPurchase(int format = 3) { addInvoicePurchase(*this, format); }

    /// The next of P00001, P00002 ..., with lines of 1,000 each, and 5% on top where the tax is shown apart.
    void addSlip(int taxKind, Date date = Date(2026, 3, 16), int lines = 1)
    {
        Transaction tx(db);
        saveSlip(tx, taxKind, date, lines);
        tx.commit();
    }

    /// As many as addSlip adds one by one, in one transaction.
    void addSlips(int count, int taxKind)
    {
        Transaction tx(db);
        for (int slip = 0; slip < count; ++slip)
            saveSlip(tx, taxKind, Date(2026, 3, 16), 1);
        tx.commit();
    }

    void change(const std::vector<Assignment>& values, const Condition& where = {})
    {
        Transaction tx(db);
        tx.update(*values.front().column->table(), values, where);
        tx.commit();
    }

    /// The column in every row of its table, oldest first and with commas between.
    QString all(const Column& column)
    {
        QStringList texts;
        for (const Row& row : db.rows(from(*column.table())))
            texts << row.value(column).toString();
        return texts.join(u',');
    }

private:
    void saveSlip(Transaction& tx, int taxKind, Date date, int lines)
    {
        const QString number = u'P' + zeroFilled(++slips_, 5);
        const int net = 1000 * lines;
        const int tax = taxKind == TaxKind::Apart ? net / 20 : 0;
        Row slip(paycharge);
        for (const Assignment& given : std::vector<Assignment>{{paycharge.cashino, number},
                                                               {paycharge.datadate, date},
                                                               {paycharge.ctmno, "M00001"},
                                                               {paycharge.taxmark, taxKind},
                                                               {paycharge.amount, net},
                                                               {paycharge.tax, tax},
                                                               {paycharge.totamo, net + tax},
                                                               {paycharge.totpay, net + tax}})
            slip.set(*given.column, given.value);
        tx.save(slip);
        for (int line = 1; line <= lines; ++line) {
            Row item(paychai);
            item.set(paychai.cashino, number);
            item.set(paychai.line_no, line);
            item.set(paychai.itemno, "FEE");
            item.set(paychai.saleprice, 1000);
            tx.save(item);
        }
    }

    int slips_ = 0;
};

} // namespace kesta
