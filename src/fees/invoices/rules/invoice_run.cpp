/*
 * Runs a batch of invoices from selection to paper. runInvoices checks the purchase, selects the
 * slips and finds the seller's format; InvoiceRun then takes the slips one by one, gets each a
 * number and prints it. Forms are collected as jobs and marked printed once they are put out,
 * while the roll printer gets its pages directly. A slip's step returns whether the run goes on,
 * and an error caught in the loop is reported and ends it.
 */
#include "fees/invoices/rules/invoice_run.h"

#include "fees/invoices/reports/invoice_form.h"
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/roll_printer.h"
#include "fees/invoices/rules/seller.h"
#include "schema/schema.h"

namespace kesta {

namespace {

Rows selectSlips(const Reader& db, const InvoiceCriteria& criteria, const Row& purchase)
{
    // The query narrows the dates to the years the purchase covers; coversDate then decides for
    // each row below. Asking for duplicates only and triplicates only together leaves no slip, as
    // both conditions must hold.
    Query query = from(paycharge)
                      .select({paycharge.cashino, paycharge.datadate, paycharge.recpno})
                      .where(within(paycharge.cashino, criteria.slipNumbers))
                      .where(within(paycharge.datadate, yearsCovered(purchase)))
                      .where(equalsIfGiven(paycharge.batchno, criteria.batchNumber))
                      .orderBy({paycharge.cashino});
    if (criteria.duplicatesOnly)
        query = query.where(paycharge.taxmark == TaxKind::Included);
    if (criteria.triplicatesOnly)
        query = query.where(paycharge.taxmark == TaxKind::Apart);
    if (criteria.skipPrinted)
        query = query.where(paycharge.rpmark != 1);

    // No list at all means no restriction, whereas a list that is given but empty selects nothing.
    // The optional itself is therefore tested below, not the set.
    const QStringList listed = criteria.among.value_or(QStringList());
    const QSet<QString> among(listed.begin(), listed.end());
    return db.rows(query).filtered([&](const Row& slip) {
        return coversDate(purchase, slip[paycharge.datadate]) &&
               (!criteria.among || among.contains(slip[paycharge.cashino]));
    });
}

class InvoiceRun {
public:
    InvoiceRun(const Site& site, const InvoiceCriteria& criteria, const InvoiceOutput& output, Row seller,
               InvoiceFormat format)
        : site_(site), criteria_(criteria), output_(output), seller_(std::move(seller)), format_(format),
          checkCodes_(site, seller_[company.chkrpno].toInt())
    {
    }

    void run(const Rows& slips)
    {
        if (format_.output == InvoiceFormat::Roll) {
            // Slips that already have a number are left out here, unlike on forms, where a
            // numbered slip can be printed again.
            eachOf(slips.filtered(isEmpty(paycharge.recpno)), &InvoiceRun::printOnRoll);
            return;
        }
        // Whatever a site may have broken shows before a number is spent.
        output_.tryLayout(format_.layout);
        // A made-up number tries out the check code. An error here arises outside eachOf, so it
        // goes to the caller and no slip is touched.
        checkCode("AA00000000");
        eachOf(slips, &InvoiceRun::printOnForm);
        // Runs even after an interruption or a reported error, so that slips numbered before the
        // stop are still put out. When putting out one by one nothing is left waiting, and the
        // call does nothing.
        putOutWaiting();
    }

private:
    /// `print` says whether to go on.
    void eachOf(const Rows& slips, bool (InvoiceRun::*print)(const Row&))
    {
        const Progress progress = site_.prompter().beginWork("發票列印處理中 (F4中斷列印)");
        try {
            for (int done = 0; done < slips.size(); ++done) {
                progress(done, slips.size());
                // The interruption is looked at between slips, so a slip once begun is carried
                // through.
                if (output_.interrupted() || !(this->*print)(slips[done]))
                    return;
            }
        } catch (const Error& failure) {
            site_.prompter().report(failure);
        }
    }

    /// Never ends in a clash: the user either tries again or ends the run.
    Allotment settle(const std::function<Allotment()>& attempt) const
    {
        Allotment allotment = attempt();
        // Each new attempt takes the track's following number, as the counter has moved past the
        // one in use: if 00000012 clashes, the next try is for 00000013. Declining returns a
        // refusal without a message, which ends the run and shows nothing further.
        while (allotment.kind == Allotment::Clash) {
            if (!site_.prompter().ask(allotment.message))
                return {Allotment::Refused};
            allotment = attempt();
        }
        if (!allotment.message.isEmpty())
            site_.prompter().msgbox(allotment.message);
        return allotment;
    }

    Allotment number(const Row& slip) const
    {
        return settle([&] { return allotInvoiceNumber(site_, criteria_.purchase, slip, criteria_.zeroRatedToo); });
    }

    QString checkCode(const QString& invoiceNumber) { return checkCodes_.of(invoiceNumber); }

    bool printOnForm(const Row& selected)
    {
        const Allotment allotment = number(selected);
        // A slip that was passed over lets the run go on; a refused or halted one ends it.
        if (allotment.kind != Allotment::Given && allotment.kind != Allotment::AlreadyNumbered)
            return !allotment.endsRun();
        const Row& slip = allotment.slip;
        // Another workstation may have printed it since the slips were selected.
        if (allotment.kind == Allotment::AlreadyNumbered && criteria_.skipPrinted && slip[paycharge.rpmark] == 1)
            return true;
        QString code;
        try {
            code = checkCode(slip[paycharge.recpno]);
        } catch (const Error& failure) {
            // The slip keeps its number, and the next run that takes it prints its invoice.
            throw Error(QString("繳款單:%1 的發票 %2 已配號但未列印,發票列印到此停止\n%3")
                            .arg(slip[paycharge.cashino], slip[paycharge.recpno], failure.message()));
        }
        // jobs_ and waiting_ grow together, so that the slips marked later are those whose
        // invoices were put out.
        jobs_.push_back(invoiceForm(site_, readInvoice(site_, slip),
                                    {format_.layout, format_.linePlaces(criteria_.linesPerInvoice), seller_, code}));
        waiting_.push_back(slip);
        return !output_.oneByOne || putOutWaiting();
    }

    bool putOutWaiting()
    {
        // Both lists are emptied before the output is tried. If it fails, the closing call in run
        // does not put the same invoices out a second time.
        const std::vector<Row> slips = std::exchange(waiting_, {});
        if (slips.empty() || !output_.putOut(std::exchange(jobs_, {})))
            return false;
        // Marked only after the output reports success. Otherwise the slips keep their numbers
        // unmarked, and a later run that skips printed slips still takes them.
        markInvoicesPrinted(site_.db(), slips);
        return true;
    }

    bool printOnRoll(const Row& selected)
    {
        // Opened before a number is asked for, so that a printer that cannot be opened costs no
        // number.
        const auto port = openRollPrinter(site_);
        Allotment allotment = number(selected);
        // A slip that was numbered elsewhere since the selection is skipped here and the run goes
        // on.
        if (allotment.kind != Allotment::Given)
            return !allotment.endsRun();
        try {
            const QByteArrayList pages = recpprinter(readInvoice(site_, allotment.slip), rollStyle(site_));
            port->write(pages.front());
            // The first page uses the number just given, and each further page takes one more
            // before it is sent. Three pages use three numbers, and the slip ends up carrying the
            // third. Passing on the slip from the latest allotment keeps its stored state current
            // from page to page.
            for (const QByteArray& page : pages.sliced(1)) {
                allotment = settle([&] { return allotPageNumber(site_, criteria_.purchase, allotment.slip); });
                if (allotment.kind != Allotment::Given)
                    return false;
                port->write(page);
            }
        } catch (const Error& failure) {
            // No later run sends a numbered slip again, so the clerk has to know which one it is.
            throw Error(QString("繳款單 %1 的發票 %2 未印完,請作廢此號碼並重置該繳款單後再列印\n%3")
                            .arg(selected[paycharge.cashino], allotment.slip[paycharge.recpno], failure.message()));
        }
        return true;
    }

    const Site& site_;
    const InvoiceCriteria& criteria_;
    const InvoiceOutput& output_;
    // Has to stay declared before checkCodes_: members are initialised in the order of
    // declaration, and checkCodes_ is built from this row.
    Row seller_;
    InvoiceFormat format_;
    CheckCodes checkCodes_;
    /// The slips that are numbered but not put out yet, and their invoices.
    std::vector<Row> waiting_;
    std::vector<ReportJob> jobs_;
};

} // namespace

void runInvoices(const Site& site, const InvoiceCriteria& criteria, const InvoiceOutput& output)
{
    const Row purchase = readPurchase(site.db(), criteria.purchase);
    if (site.prompter().refuses(checkFilledIn(purchase)))
        return;
    const Rows slips = selectSlips(site.db(), criteria, purchase);
    // Nothing selected ends the run silently, before the seller and the format are looked at.
    if (slips.empty())
        return;
    const Row seller = sellerOf(site.db(), purchase);
    if (const auto format = printableFormat(seller); !site.prompter().refuses(format))
        InvoiceRun(site, criteria, output, seller, *format).run(slips);
}

} // namespace kesta
