// The invoice run. It reads `arguments.key`, one slip to print, and `arguments.more`, a QStringList of the slips of a
// batch just settled. A site program may set the property `preclineno`, the lines of the formats that have no fixed
// number.

#include "fees/invoices/rules/invoice.h"
#include "fees/invoices/rules/invoice_run.h"
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/roll_printer.h"
#include "fees/invoices/rules/seller.h"
#include "fees/invoices/screens/invoice_parts.h"
#include "framework/controls/stop_key.h"
#include "framework/printing/site_reports.h"

namespace kesta {

namespace {

// These columns name boxes of the screen, not fields of a stored table. They live as long as the
// program, which tickClearing relies on.
const TextColumn purchaseNumber{"purchaseno", 10};
const TextColumn batchNumber{"batchno", 15};
const FlagColumn zeroRatedToo{"zerorated"};
const FlagColumn duplicatesOnly{"onlyduplicate"};
const FlagColumn triplicatesOnly{"onlytriplicate"};
const FlagColumn skipPrinted{"skipprinted"};
const FlagColumn batchOnly{"batchonly"};

// The widths come from the settings, so a box takes no more than the setting it is saved to.
const TextColumn portNumber{"pComport", setting::invoicePrinterPort.width};
const TextColumn baudRate{"baudrate", setting::invoicePrinterBaudRate.width};
const TextColumn station{"station", setting::invoiceStation.width};

QStringList batchSlips(const Arguments& arguments)
{
    // Given a pointer, any_cast returns null for an empty or different content instead of
    // throwing, so a run opened without a batch gets an empty list.
    const auto* slips = std::any_cast<QStringList>(&arguments.more);
    return slips ? *slips : QStringList();
}

InvoiceCriteria criteriaOf(Screen& screen)
{
    // The batch is tested before the tick, because the form has the batchOnly box only when there
    // is a batch. Without one, or with the box unticked, among stays empty and does not narrow the
    // run.
    const QStringList batch = batchSlips(screen.arguments());
    return {
        .slipNumbers = screen.range(paycharge.cashino),
        .purchase = screen[purchaseNumber],
        .batchNumber = screen[batchNumber].trimmed(),
        .zeroRatedToo = screen[zeroRatedToo],
        .duplicatesOnly = screen[duplicatesOnly],
        .triplicatesOnly = screen[triplicatesOnly],
        .skipPrinted = screen[skipPrinted],
        .among = !batch.empty() && screen[batchOnly] ? std::optional(batch) : std::nullopt,
        .linesPerInvoice = screen.property("preclineno").toInt(),
    };
}

Outcome<Printout> run(Screen& screen, const OutputRequest& request)
{
    Site& site = screen.site();
    StopKey stopKey;
    // The callbacks refer to locals of this function, so they may be used only while runInvoices
    // is running. For a printer each invoice goes out by itself; other kinds of output receive
    // them together.
    runInvoices(
        site, criteriaOf(screen),
        {
            .putOut = [&](const std::vector<ReportJob>& jobs) { return xReport2(site, &screen, request, jobs); },
            .oneByOne = request.kind == OutputKind::Printer,
            .tryLayout =
                [&](const QString& layout) {
                    // Lays the form out once without invoice lines. The pages are thrown away;
                    // what counts is whether this throws.
                    paginate(site, std::vector{ReportJob{layout, noInvoiceLines()}});
                },
            .interrupted = [&] { return stopKey.wasPressed(); },
        });
    // The invoices have already gone out through putOut, so nothing is left for the dialog to
    // print.
    return Printout(std::vector<ReportJob>());
}

/// The roll takes only duplicate invoices, and the small form only triplicate ones.
void followFormat(Screen& screen)
{
    const Row seller = sellerOf(screen.db(), readPurchase(screen.db(), screen[purchaseNumber]));
    const Decimal format = seller[company.recpform];
    // Format 9 ticks duplicates and clears triplicates, format 10 does the reverse. Other formats
    // leave both ticks as the user set them.
    if (format == InvoiceFormat::duplicateRoll || format == InvoiceFormat::smallTriplicate) {
        screen[duplicatesOnly] = format == InvoiceFormat::duplicateRoll;
        screen[triplicatesOnly] = format == InvoiceFormat::smallTriplicate;
    }
}

void chooseBatch(Screen& screen)
{
    const bool anyBatch = screen.db().exists(from(paycharge).where(!isEmpty(paycharge.batchno)));
    // The list is offered only if some slip has a batch number. Leaving it without a choice
    // empties the box, and a blank box means any batch.
    screen[batchNumber] = anyBatch ? screen.choose("lookpaycha2").value_or(QString()) : QString();
}

void testPort(Screen& screen)
{
    try {
        // The returned port is dropped at once, which closes it again and leaves it free for a
        // run. The test uses the settings as they are stored.
        openRollPrinter(screen.site());
    } catch (const Error& failure) {
        screen.msgbox("W硬體未安裝通訊套件,請洽電腦硬體人員\n" + failure.message());
        return;
    }
    screen.msgbox("S通訊埠可以使用");
}

Field tickClearing(QString caption, const FlagColumn& column, const FlagColumn& cleared)
{
    // The columns are captured by reference because the handler runs long after this function has
    // returned; pass only columns that outlive the screen. Unticking a box leaves the other one
    // alone.
    return Tick{std::move(caption), column}.changed([&column, &cleared](Screen& screen) {
        if (screen[column])
            screen[cleared] = false;
    });
}

// clang-format off
Element criteria(const Arguments& arguments)
{
    RangeField slips{"繳款單號", reference::paymentSlip()};
    // A run opened for one slip starts with that slip at both ends of the range.
    if (!arguments.key.isEmpty())
        slips.from(arguments.key).to(arguments.key);
    Elements rows{
        slips, br,
        Code{"發票設定序號", purchaseNumber, {recpseq.tradeno, "seekrecpseq"}}.anyCode().left(followFormat), br,
        Field{"沖帳批號", batchNumber}.picked(chooseBatch), br,
        Horizontal{tickClearing("只印三聯", triplicatesOnly, duplicatesOnly),
                   tickClearing("只印二聯", duplicatesOnly, triplicatesOnly),
                   Tick{"印零稅率", zeroRatedToo},
                   tickClearing("排除已列", skipPrinted, duplicatesOnly).initial(true)},
    };
    // The batch box starts ticked, so a run opened after a settlement keeps to those slips until
    // the user unticks it. The list is copied into the lambda, as the text is asked for after this
    // function ends.
    if (const QStringList batch = batchSlips(arguments); !batch.empty()) {
        rows.insert(rows.end(), {
            br, tickClearing("針對整批沖帳", batchOnly, duplicatesOnly).initial(true),
            br, Shown{"整批明細", [batch](Screen&) { return Value(batch.join(u' ')); }}.width(48).lines(3),
        });
    }
    return Form(rows);
}

Element printerTools()
{
    return Horizontal{
        Label{"F4中斷列印"}, Stretch{},
        Button{"發票機設定", [](Screen& screen) { screen.open("paytaxport"); }}
            .icon("settings").needs(maySetUp).mouseOnly(),
        Button{"測試通訊埠", testPort}.icon("settings_input_component").tip("註冊通訊元件mscomm32").mouseOnly(),
    };
}
// clang-format on

ReportDialog invoiceRun(const Opening& opening)
{
    // Opened for a single slip it appears as a dialog, otherwise as a window of its own.
    ReportDialog dialog{
        .caption = "繳款發票列印處理",
        .criteria = Vertical{criteria(opening.arguments), printerTools()},
        .run = run,
        .leaving = [](Screen& screen) { screen.log("NOTVALUE", "exitbtn", "END_EXIT"); },
        .window = {.placement = opening.arguments.key.isEmpty() ? Placement::Window : Placement::Dialog},
    };
    for (const InvoiceFormat& format : invoiceFormats()) {
        // Only formats with a layout are offered. Format 9 goes to the roll printer, and 6 and 8
        // have no layout to choose.
        if (format.output == InvoiceFormat::Layout)
            dialog.layouts.push_back({format.layout, format.caption});
    }
    return dialog;
}

Verdict savePrinterSettings(Screen& screen)
{
    // Blank or non-numeric text converts to 0 and is refused here, before any setting is touched.
    // The station is not tested and may stay blank.
    if (screen[portNumber].toInt() <= 0 || screen[baudRate].toInt() <= 0)
        return Refusal{"W請輸入通訊埠及傳輸速率"};
    Settings& settings = screen.site().settings();
    settings.set(setting::invoicePrinterPort, screen[portNumber]);
    settings.set(setting::invoicePrinterBaudRate, screen[baudRate]);
    settings.set(setting::invoiceStation, screen[station]);
    settings.save();
    return {};
}

// clang-format off
Dialog printerSettings(const Opening& opening)
{
    const Settings& settings = opening.site.settings();
    const QStringList rates{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    // The boxes start with the stored settings, so accepting the dialog unchanged keeps them.
    return {
        .caption = "二聯式發票列印機設定",
        .form = Form{
            Field{"通訊埠 COM", portNumber}.mask("99").initial(settings[setting::invoicePrinterPort]), br,
            List{"傳輸速率", baudRate, rates}.initial(settings[setting::invoicePrinterBaudRate]), br,
            Field{"機台代號", station}.initial(settings[setting::invoiceStation]),
        },
        .accept = savePrinterSettings,
    };
}
// clang-format on

} // namespace

void addInvoiceRunScreens(Registry& registry)
{
    // The second name is the one that the settings button in printerTools opens, so the two must
    // be changed together.
    registry.add("paytax", invoiceRun);
    registry.add("paytaxport", printerSettings);
}

} // namespace kesta
