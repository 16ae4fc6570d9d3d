/*
 * Sends finished label rows to the output chosen in the site's settings. `sendLabels` picks the
 * function: LabelView, Argox, Godex and Tsc call a driver library through `PrinterLink`, with
 * texts prepared by `LabelTexts`, while Sato and Csv write a file. The files carry `pnw` as it
 * stands, so the rows must have been through `finishLabels` first.
 */
#include "masterdata/rules/label_printers.h"

#include "platform/devices/desktop.h"
#include "platform/files/csv_writer.h"
#include "platform/files/fixed_width_writer.h"

namespace kesta {

namespace {

const char* const chineseFont = "細明體";

/// A row's texts as the printers get them.
struct LabelTexts {
    LabelTexts(const Site& site, const Row& row)
        : code(row[label::goodno].trimmed()), name(row[label::goodname].trimmed()),
          barcode(row[label::gbarcode].trimmed()), price(row[label::listprice].toString(site.decimals().price)),
          priceLine("售價" + price), copies(row[label::nw].toInt())
    {
    }

    // Members are initialised in the order of declaration, so `price` must stay ahead of
    // `priceLine`, which is built from it.
    QString code, name, barcode, price, priceLine;
    int copies;
};

/// Calls into a library, and closes its port whatever happens in between.
class PrinterLink {
public:
    // Loads the library but opens nothing: the caller does that with its first call. An empty
    // `closing` means that there is no port to close. Use it only for outputs that
    // `loadLabelDriver` lists.
    PrinterLink(const Site& site, QString closing)
        : driver_(loadLabelDriver(site).library), closing_(std::move(closing))
    {
    }
    ~PrinterLink()
    {
        // Destructors are noexcept by default, so an `Error` that got out of here would end the
        // program.
        try {
            if (!closing_.isEmpty())
                driver_->call(closing_, {});
        } catch (const Error&) {
            // The labels are out, or the failure that ended the run is already on its way to the user.
        }
    }

    /// A function without a result.
    void call(const QString& function, const std::vector<DriverLibrary::Argument>& arguments = {})
    {
        driver_->call(function, arguments);
    }
    void check(const QString& function, const std::vector<DriverLibrary::Argument>& arguments = {})
    {
        // Only a negative result is a failure; zero and above pass. The throw leaves the caller's
        // loop over the rows, so no further labels are sent, and the destructor then closes the
        // port.
        if (const int result = driver_->call(function, arguments); result < 0)
            throw Error(QString("條碼機回報錯誤 %1 (%2),列印已停止").arg(result).arg(function));
    }

private:
    std::shared_ptr<DriverLibrary> driver_;
    QString closing_;
};

// Opens one design file and reuses it for all rows, filling its fields by name and printing after
// each. The first design takes barcode, name and price; the second has code, `spec` and `size1` in
// place of the name. A field name used here must exist in the design that is open.
void toLabelView(const Site& site, const Rows& labels)
{
    const bool second = site.settings()[setting::secondLabelDesign];
    PrinterLink document(site, {});
    document.check("Open",
                   {QDir::toNativeSeparators(site.folder().layouts() + (second ? "/glabel2.lbl" : "/glabel.lbl")), 1});
    const auto fill = [&](const char* field, const QString& text) { document.check("Item", {field, text}); };
    // A blank text goes out as one full-width space. It is put in after the trimming, which would
    // strip it again.
    const auto neverBlank = [](const QString& text) { return text.trimmed().isEmpty() ? "　" : text.trimmed(); };
    for (const Row& row : labels) {
        const LabelTexts label(site, row);
        if (second)
            fill("goodno", label.code);
        fill("gbarcode", label.barcode);
        if (!second)
            fill("goodname", label.name);
        fill("listprice", label.price);
        if (second) {
            fill("spec", neverBlank(row[label::spec_]));
            fill("size1", neverBlank(row[label::size1]));
        }
        document.check("printlabel", {label.copies});
    }
}

// Writes one line for each row, however many copies it has: the count goes along as `pnw`. The
// order and widths of the fields are a contract with the program that reads the file.
void toSato(const Site& site, const Rows& labels)
{
    const Settings& settings = site.settings();
    FixedWidthWriter file;
    for (const Row& row : labels) {
        file.add(row[label::gbarcode], settings[setting::labelBarcodeWidth]);
        file.add(row[label::goodname], settings[setting::labelNameWidth]);
        file.add(row[label::listprice], settings[setting::labelPriceWidth], site.decimals().price);
        file.add(row[label::pnw], label::pnw.width());
        file.add(row[label::goodno], label::goodno.width());
        file.endLine();
    }
    const QString path = site.folder().temporary() + "/barcode.txt";
    // Saved before the program starts, which gets the path as an argument. The name is fixed, so
    // each run uses the same file. If the start fails, the file stays and the message says where
    // it is.
    file.save(path);
    if (!site.desktop().start("HTCLE", {"GLABEL.INI", QDir::toNativeSeparators(path)}))
        throw Error("找不到條碼程式 HTCLE,資料檔在 " + path);
}

void toArgox(const Site& site, const Rows& labels)
{
    // Made before `A_CreatePrn`, so that the closing call is made even if a later step throws.
    PrinterLink printer(site, "A_ClosePrn");
    printer.check("A_CreatePrn", {1, "bacode.prn"});
    printer.check("A_Set_Darkness", {10});
    for (const Row& row : labels) {
        const LabelTexts label(site, row);
        printer.check("A_Prn_Text_TrueType_W", {60, 62, 25, 11, "Arial", 1, 10, 0, 0, 0, "AB1", label.priceLine, 1});
        printer.check("A_Prn_Text_TrueType", {8, 9, 25, "Arial", 1, 10, 0, 0, 0, "AB2", label.code, 1});
        printer.check("A_Prn_Text_TrueType", {8, 1, 20, "Arial", 1, 10, 0, 0, 0, "AB3", label.name, 1});
        printer.check("A_Prn_Barcode", {10, 22, 1, 65, 2, 6, 30, 78, 0, label.barcode});
        // Prints what the calls above have placed, so it must come last for each row; the count
        // makes the copies, not a loop.
        printer.check("A_Print_Out", {1, 1, label.copies, 1});
    }
}

void toGodex(const Site& site, const Rows& labels)
{
    PrinterLink printer(site, "closeport");
    printer.call("openport", {site.settings()[setting::labelPrinter]});
    for (const Row& row : labels) {
        const LabelTexts label(site, row);
        printer.check("beginjob", {30, 5, 2, 0, 3, 0});
        // Each row is a job of its own between `beginjob` and `endjob`, so the setup is sent again
        // every time. `^L` has to stay last in the list, as the label's fields follow it, up to
        // the `E` below.
        for (const char* command :
             {"^Q30,3", "^W50", "^H10", "^S4", "^AT", "^C1", "^R0", "~Q+0", "^O0", "^D0", "^E12", "~R200", "^L"})
            printer.check("sendcommand", {command});
        // The count is joined to its command: 3 copies give `^P3`.
        printer.check("sendcommand", {"^P" + QString::number(label.copies)});
        printer.check("sendcommand", {"BA,24,126,2,4,58,0,1," + label.barcode});
        printer.check("ecTextOut", {26, 94, 28, chineseFont, label.name});
        printer.check("ecTextOut", {24, 60, 28, chineseFont, label.code});
        printer.check("ecTextOut", {218, 26, 28, chineseFont, label.priceLine});
        printer.check("sendcommand", {"E"});
        printer.check("endjob");
    }
}

// Returns the message that tells the user where the file is; the other outputs have nothing to
// report. As in `toSato`, copies are a column and not repeated lines.
QString toCsv(const Site& site, const Rows& labels)
{
    CsvWriter file(CsvWriter::Encoding::Big5, CsvWriter::Reader::OtherProgram);
    // In the order of the `add` calls below; change both together.
    file.addHeading({"gbarcode", "goodname", "listprice", "pnw"});
    for (const Row& row : labels) {
        file.add(row[label::gbarcode]);
        file.add(row[label::goodname]);
        file.add(row[label::listprice], site.decimals().price);
        file.add(row[label::pnw]);
        file.endLine();
    }
    const QString path = site.folder().temporary() + "/barcode.CSV";
    file.save(path);
    return "W轉檔完成,檔名:" + QDir::toNativeSeparators(path);
}

void toTsc(const Site& site, const Rows& labels)
{
    PrinterLink printer(site, "closeport");
    printer.call("openport", {site.settings()[setting::labelPrinter]});
    for (const Row& row : labels) {
        const LabelTexts label(site, row);
        printer.call("Setup", {"50", "30", "2", "10", "0", "2", "0"});
        // Without this, the fields of the row before would still be in the buffer and print on
        // this label too.
        printer.call("clearbuffer");
        printer.call("barcode", {"26", "45", "39", "80", "1", "0", "2", "4", label.barcode});
        printer.call("windowsfont", {26, 150, 35, 0, 0, 0, chineseFont, label.name});
        printer.call("windowsfont", {24, 10, 35, 0, 0, 0, "Arial", label.code});
        printer.call("windowsfont", {180, 4, 40, 0, 0, 0, "Arial", label.priceLine});
        // This function takes its numbers as text, as `Setup` and `barcode` do, whereas
        // `windowsfont` takes its first six arguments as integers. Keep the types as they are,
        // since the library receives them as given.
        printer.call("printlabel", {"1", QString::number(label.copies)});
    }
}

} // namespace

// Looks up the library for the output that is set and returns it with the names of its functions.
// Outputs that work through a file, Sato and Csv, are not in the table and get an empty driver.
LabelDriver loadLabelDriver(const Site& site)
{
    // The names are split at single blanks, so where a list runs over several literals, each but
    // the last must end with one, or two names would merge.
    static const std::map<LabelOutput, std::pair<QString, QString>> libraries{
        {LabelOutput::LabelView, {"Lblvw.Document", "Open Item printlabel"}},
        {LabelOutput::Argox,
         {"WINPPLA.dll", "A_CreatePrn A_Prn_Text_TrueType A_Prn_Text_TrueType_W A_Prn_Text A_Prn_Barcode "
                         "A_Get_Graphic A_Set_Darkness A_Print_Out A_ClosePrn"}},
        {LabelOutput::Godex,
         {"ezweb.dll", "openport beginjob sendcommand intloadimage extloadimage closeport endjob getjobcount "
                       "ecTextOut ectextoutr ectextdownload putimage downloadimage ectextoutfine"}},
        {LabelOutput::Tsc,
         {"tsclib.dll", "openport closeport clearbuffer formfeed nobackfeed sendcommand Setup downloadpcx barcode "
                        "printerfont printlabel windowsfont"}},
    };
    const auto found = libraries.find(site.settings()[setting::labelOutput]);
    if (found == libraries.end())
        return {};
    return {site.desktop().loadDriver(found->second.first), found->second.second.split(' ')};
}

// An empty string means that the labels were sent and there is nothing to tell the user.
Outcome<QString> sendLabels(const Site& site, const Rows& labels)
{
    const LabelOutput output = site.settings()[setting::labelOutput];
    // These two pass the printer's name to `openport`, so a missing name is refused before a
    // library is loaded.
    if ((output == LabelOutput::Godex || output == LabelOutput::Tsc) &&
        site.settings()[setting::labelPrinter].isEmpty())
        return Refusal{"W參數設定之條碼機名稱位設定!"};
    if (output == LabelOutput::Csv)
        return toCsv(site, labels);
    const std::map<LabelOutput, void (*)(const Site&, const Rows&)> printers{
        {LabelOutput::LabelView, toLabelView}, {LabelOutput::Sato, toSato}, {LabelOutput::Argox, toArgox},
        {LabelOutput::Godex, toGodex},         {LabelOutput::Tsc, toTsc},
    };
    // `at` throws for an output that the table lacks. Csv has returned by now, as its function has
    // another result type; a new output needs an entry here, and one in `loadLabelDriver` if it
    // uses a library.
    printers.at(output)(site, labels);
    return QString();
}

} // namespace kesta
