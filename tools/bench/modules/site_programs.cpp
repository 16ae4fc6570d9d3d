#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "fees/invoices/invoice_site.h"
#include "fees/invoices/rules/invoice_run.h"
#include "fees/invoices/rules/seller.h"
#include "platform/core/paths.h"
#include "platform/script/script_engine.h"

#include <QJSEngine>
#include <QLabel>

namespace kesta {

namespace {

const QString firstSlip = "V0000001";

/// A seller and its purchase of triplicate numbers enough for every slip, and the slips, none numbered yet.
void addInvoicedSlips(const SitePlace& place)
{
    Workstation desk(place.folder);
    addInvoicePurchase(desk, 3);
    const QString member = desk.db.rows(from(ctm).select({ctm.ctmno}).limit(1))[0][ctm.ctmno];
    Transaction tx(desk.db);
    const auto save = [&](const Table& table, const std::vector<Assignment>& values) {
        Row row(table);
        for (const Assignment& given : values)
            row.set(*given.column, given.value);
        tx.save(row);
    };
    tx.update(recpseq, {{recpseq.final3, "09999999"}}, {});
    for (int slip = 1; slip <= amounts.invoicedSlips; ++slip) {
        const QString number = u'V' + zeroFilled(slip, 7);
        save(paycharge, {{paycharge.cashino, number},
                         {paycharge.datadate, Date(2026, 3, 16)},
                         {paycharge.ctmno, member},
                         {paycharge.taxmark, TaxKind::Apart},
                         {paycharge.amount, 1000},
                         {paycharge.tax, 50},
                         {paycharge.totamo, 1050},
                         {paycharge.totpay, 1050}});
        save(paychai,
             {{paychai.cashino, number}, {paychai.line_no, 1}, {paychai.itemno, "FEE"}, {paychai.saleprice, 1000}});
    }
    tx.commit();
}

/// The invoice run over every slip of the site that `addInvoicedSlips` made, by that check-code method.
Repetition invoiceRun(BenchContext& context, int method)
{
    return [&context, method](int) {
        const SitePlace kept = context.sites.kept(context.small, "invoices", addInvoicedSlips);
        const SitePlace copy = context.sites.copy(kept, "copy");
        double ms = 0;
        {
            Workstation desk(copy.folder);
            Transaction tx(desk.db);
            tx.update(company, {{company.chkrpno, method}}, {});
            tx.commit();
            writeFile(desk.site.folder().programs() + "/udfchkrecno.js",
                      "var given = 0;\nfunction udfchkrecno(number) {\n    given++;\n"
                      "    return String(number.charCodeAt(9) % 10);\n}\n");
            int putOut = 0;
            const InvoiceCriteria criteria{.slipNumbers = {firstSlip, "V9999999"}, .purchase = "I00001"};
            ms = timed([&] {
                runInvoices(desk.site, criteria, {.putOut = [&](const std::vector<ReportJob>& jobs) {
                                putOut += int(jobs.size());
                                return true;
                            }});
            });
            if (putOut != amounts.invoicedSlips)
                throw Error(
                    QString("The invoice run put out %1 invoices of %2").arg(putOut).arg(amounts.invoicedSlips));
        }
        context.sites.remove(copy);
        return ms;
    };
}

/// Sets a label's text 500 times, as a program that fills a screen's labels sets their properties.
const QString labelProgram = "const title = window.title;\nfor (let i = 0; i < 500; ++i) title.text = 'n' + i;";

/// A window with the label "title", which stays for every repetition.
std::pair<std::shared_ptr<QWidget>, QLabel*> labelledWindow()
{
    auto window = std::make_shared<QWidget>();
    auto* label = new QLabel(window.get());
    label->setObjectName("title");
    return {window, label};
}

void checkSet(const QLabel& label)
{
    if (label.text() != "n499")
        throw Error("The program did not set the label");
}

Repetition labelsInTheWorker(BenchContext&)
{
    return [shown = labelledWindow()](int) {
        ScriptEngine engine;
        engine.expose("window", *shown.first);
        // The worker started and the engine's interpreter made before the clock, as a screen's program finds them.
        engine.evaluate("1");
        const double ms = timed([&] { engine.run(labelProgram, "bench.js"); });
        checkSet(*shown.second);
        return ms;
    };
}

Repetition labelsInTheDesk(BenchContext&)
{
    return [shown = labelledWindow()](int) {
        QJSEngine engine;
        QJSValue reached = engine.newObject();
        reached.setProperty("title", engine.newQObject(shown.second));
        QJSEngine::setObjectOwnership(shown.second, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("window", reached);
        engine.evaluate("1");
        const double ms = timed([&] { engine.evaluate(labelProgram, "bench.js"); });
        checkSet(*shown.second);
        return ms;
    };
}

} // namespace

/// Site programs: a long invoice run that calls the site's check code, against the same run with a built-in method,
/// and a program that sets a control's property 500 times, against the same program in an engine of the desk's own
/// process. Their bounds are their own: 1.5 and 3 times.
BenchModule siteProgramBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"invoice-run-own-check-code", 3, [](Context& c) { return invoiceRun(c, CheckMethod::SiteProgram); },
                 [](Context& c) { return invoiceRun(c, CheckMethod::Weighted); }},
                {"site-program-500-writes", 10, labelsInTheWorker, labelsInTheDesk},
            },
    };
}

} // namespace kesta
