/*
 * Builds a sample invoice for each format that prints through a layout, and fills the recpheadtran
 * screen by importing a file made from the site's own rphitem rows. An invoice goes from the
 * chosen paycharge row through readInvoice to invoiceForm.
 */
#include "fees/invoices/reports/invoice_form.h"
#include "fees/invoices/rules/seller.h"
#include "gallery/exhibits.h"
#include "platform/files/dbf.h"

namespace kesta {

namespace {

/// The largest triplicate invoice, which tends to have several lines.
ReportJob sampleInvoice(const Site& site, const InvoiceFormat& format)
{
    const Query issued = from(paycharge).where(!isEmpty(paycharge.recpno) && paycharge.taxmark == TaxKind::Apart);
    // Without a matching slip, a blank paycharge row keeps the later column reads valid.
    const Row slip = site.db().first(issued.orderBy({descending(paycharge.totamo)})).value_or(Row(paycharge));
    const Row seller = site.db().first(from(company)).value_or(Row(company));
    return invoiceForm(
        site, readInvoice(site, slip),
        {format.layout, format.linePlaces(), seller, chkrecpno(site, slip[paycharge.recpno], CheckMethod::Weighted)});
}

// The rows go to a temporary DBF file and its stored path into the trackfile field; only then is
// the load button pressed.
void loadStoredTracks(Screen& screen)
{
    const QString path = screen.site().folder().tempfile(".dbf");
    writeDbf(path, screen.db().rows(from(rphitem)));
    Row& form = screen.record();
    form.set(*form.columns().at(form.shape()->indexOf(u"trackfile")), screen.site().folder().stored(path));
    screen.press("載入資料");
}

} // namespace

void addInvoiceExhibits(Exhibits& exhibits)
{
    exhibits.screens["recpheadtran"].prepare = loadStoredTracks;
    for (const InvoiceFormat& format : invoiceFormats()) {
        // The format is captured by copy, as the lambda runs after the loop is over.
        if (format.output == InvoiceFormat::Layout)
            exhibits.layouts[format.layout] = [&site = exhibits.site, format] { return sampleInvoice(site, format); };
    }
}

const ExhibitRegistration registration(addInvoiceExhibits);

} // namespace kesta
