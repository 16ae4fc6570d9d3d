/*
 * Turns one invoice that has already been read into a report job: a layout name, lines padded to
 * whole pages, and a flat set of variables. The helpers each build one group of variables, and
 * invoiceForm inserts the groups into the job in turn. The only database access is the search for
 * the salesperson, and nothing is stored.
 */
#include "fees/invoices/reports/invoice_form.h"

#include "framework/library/formats.h"
#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int numeralPlaces = 8;
constexpr int quantityMaskWidth = 13;
constexpr int amountMaskWidth = 14;

Rows filledUp(Rows lines, int places)
{
    if (lines.size() % places != 0)
        lines.add()[invoiceLine::goodname] = "     ----- 以下空白 -----";
    while (lines.size() % places != 0)
        lines.add();
    return lines;
}

Variables slipValues(const Site& site, const Row& slip)
{
    const Date date = slip[paycharge.datadate];
    return {
        {"cRecpno", slip[paycharge.recpno]},
        {"cCashino", slip[paycharge.cashino]},
        {"dDatadate", date},
        {"lcYear", QString::number(site.dateStyle() == DateStyle::Roc ? date.rocYear() : date.year())},
        {"lcMon", QString::number(date.month())},
        {"lcDay", QString::number(date.day())},
        {"cCtmno", slip[paycharge.ctmno]},
        {"cPayment", slip[paycharge.payment]},
        {"cRemark", slip[paycharge.remark]},
        {"nTaxmark", slip[paycharge.taxmark]},
        {"nAmount", slip[paycharge.amount]},
        {"nTax", slip[paycharge.tax]},
    };
}

Variables buyerValues(const Row& member, const Row& salesperson)
{
    return {
        {"cCtmname", isBlank(member[ctm.ctmnamer]) ? member[ctm.ctmname] : member[ctm.ctmnamer]},
        {"cAddresss", member[ctm.addressc]},
        {"cIdno", member[ctm.ctmidno]},
        {"cTel", member[ctm.tel1]},
        {"cFax", member[ctm.fax1]},
        {"cSalesno", member[ctm.salesno]},
        {"cSalesname", salesperson[sales.salesname]},
    };
}

Variables totalValues(Decimal total)
{
    Variables values{{"nTamount", total}, {"cCapprice", capprice(total)}, {"cGtsign", total < 0 ? "負" : ""}};
    // The total is also given one numeral at a time for forms with a box per place: cGtamo1 takes
    // the first character and cGtamo8 the last. The loop reads eight characters, so capdigits has
    // to return at least that many.
    const QString numerals = capdigits(total, numeralPlaces);
    for (int place = 0; place < numeralPlaces; ++place)
        values.insert(QString("cGtamo%1").arg(place + 1), QString(numerals[place]));
    return values;
}

Variables maskValues(const Decimals& decimals)
{
    return {{"cQtypic", getimk(quantityMaskWidth, decimals.quantity)},
            {"cPripic", getimk(amountMaskWidth, decimals.price)},
            {"cAmopic", getimk(amountMaskWidth, decimals.amount)}};
}

Variables columnValues(const Row& row)
{
    Variables values;
    // Keys are full column names, which keeps the seller's, the member's and the salesperson's
    // columns apart in the one set.
    for (const ColumnRef column : row.columns())
        values.insert(column->fullName(), row.value(*column));
    return values;
}

} // namespace

ReportJob invoiceForm(const Site& site, const Invoice& invoice, const InvoicePaper& paper)
{
    // A salesperson who is not found becomes an empty row, so the invoice still gets its form.
    const Row salesperson = site.db().find(sales.salesno, invoice.member[ctm.salesno]).value_or(Row(sales));
    ReportJob job{paper.layout,
                  filledUp(invoice.lines, paper.linePlaces),
                  {{"cChkrecpno", paper.checkCode}, {"nLineplaces", paper.linePlaces}}};
    for (const Variables& values :
         {slipValues(site, invoice.slip), buyerValues(invoice.member, salesperson), totalValues(invoice.total()),
          maskValues(site.decimals()), columnValues(paper.seller), columnValues(invoice.member),
          columnValues(salesperson)})
        job.variables.insert(values);
    return job;
}

} // namespace kesta
