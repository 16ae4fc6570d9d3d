/*
 * Gathers what an invoice says from the stored slip: the member, then the goods lines, then the
 * fee lines, all brought into one common set of line columns. Both kinds of line are read by slip
 * number in line order and appended to the same rows. The total comes from the slip itself and not
 * from the lines.
 */
#include "fees/invoices/rules/invoice.h"

#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

void addGoodsLines(const Reader& db, const QString& slipNumber, Rows& lines)
{
    const Query sold = from(paychaig)
                           .lookUp({goods.goodname}, goods.goodno == paychaig.goodno)
                           .where(paychaig.cashino == slipNumber)
                           .orderBy({paychaig.line_no});
    for (const Row& row : db.rows(sold)) {
        Row& line = lines.add(row);
        line[invoiceLine::rem] = row[paychaig.rem1];
        // Each line is rounded by itself. The invoice's total does not depend on this, as it is
        // the slip's amount plus tax.
        line[invoiceLine::amount] = (row[paychaig.saleprice] * row[paychaig.tradeqty]).rounded();
    }
}

void addFeeLines(const Site& site, const Reader& db, const QString& slipNumber, Rows& lines)
{
    // The setting chooses which name of the fee item is printed. The lookup fetches that column
    // alone, so the loop has to read the name through the same reference.
    const TextColumn& name = site.settings()[setting::invoiceByInvoiceItem] ? costi.rname : costi.itemname;
    const Query paid = from(paychai)
                           .lookUp({name}, costi.itemno == paychai.itemno)
                           .where(paychai.cashino == slipNumber)
                           .orderBy({paychai.line_no});
    for (const Row& row : db.rows(paid)) {
        Row& line = lines.add(row);
        line[invoiceLine::goodno] = row[paychai.itemno];
        // Cut to the width of the line's column, 40, since the item's name may be longer.
        line[invoiceLine::goodname] = cutToWidth(row[name], invoiceLine::goodname.width());
        // A fee counts as one piece, which makes its amount equal to its price.
        line[invoiceLine::tradeqty] = 1;
        line[invoiceLine::amount] = row[paychai.saleprice];
        line[invoiceLine::rem] = row[paychai.clsnote];
    }
}

} // namespace

Decimal Invoice::total() const
{
    return slip[paycharge.amount] + slip[paycharge.tax];
}

Rows noInvoiceLines()
{
    using namespace invoiceLine;
    return Rows(Columns{cashino, line_no, goodno, goodname, tradeqty, saleprice, amount, rem});
}

Invoice readInvoice(const Site& site, const Row& slip)
{
    return readInvoice(site, site.db(), slip);
}

Invoice readInvoice(const Site& site, const Reader& db, const Row& slip)
{
    Invoice invoice{slip, db.find(ctm.ctmno, slip[paycharge.ctmno]).value_or(Row(ctm)), noInvoiceLines()};
    addGoodsLines(db, slip[paycharge.cashino], invoice.lines);
    addFeeLines(site, db, slip[paycharge.cashino], invoice.lines);
    return invoice;
}

} // namespace kesta
