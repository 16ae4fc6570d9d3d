/*
 * Tries out the parts that an installation needs, one after another, on the site already open in
 * the window. A part that works adds a line to the report; the first that does not throws an
 * Error, and the rest are not tried.
 */
#include "app/installation_check.h"

#include "app/main_window.h"
#include "framework/library/passwords.h"
#include "framework/library/site.h"
#include "framework/screens/script_library.h"
#include "platform/devices/machine.h"
#include "platform/files/sheet_reader.h"
#include "platform/files/xlsx_writer.h"
#include "platform/report/barcode.h"
#include "platform/script/script_engine.h"

namespace kesta {

namespace {

void expect(bool holds, const QString& failure)
{
    if (!holds)
        throw Error(failure);
}

} // namespace

QStringList checkInstallation(const MainWindow& window)
{
    Site& site = window.site();
    QStringList lines{"folder: " + site.folder().path()};
    const auto* designer = window.findChild<QLabel*>("designer");
    // findChild() gives null when no such label exists, so this must come before its text is read.
    expect(designer, "桌面沒有開啟");
    lines += "desktop: " + designer->text();

    ScriptEngine engine;
    defineLibrary(engine, site);
    const QString version = engine.evaluate("_xverno", "check").toString();
    expect(version == programVersion, "調整程式傳回 " + version);
    lines += "site programs: " + version;

    const QString hash = hashPassword("密碼 1234");
    // The second password differs in its last digit, so a comparison that accepts everything fails
    // too.
    expect(passwordMatches(hash, "密碼 1234") && !passwordMatches(hash, "密碼 1235"), "密碼比對不符");
    // Reports the field between the first two $ signs, not the whole hash.
    lines += "passwords: " + hash.section(u'$', 1, 1);

    const QString workbook = site.folder().tempfile(".xlsx");
    XlsxWriter writer;
    writer.write(0, 0, Value("會員"));
    writer.write(1, 0, Value(Decimal(1200)));
    writer.save(workbook);
    const SheetLines read = readWorkbook(workbook);
    // Removed before the comparison, so a mismatch leaves no workbook behind.
    QFile::remove(workbook);
    expect(read.size() == 2 && read[0].cell(0).toString() == "會員", "試算表讀回不符");
    lines += QString("workbooks: %1 lines").arg(read.size());

    const double width = barcodeWidth("A123456", Symbology::Code128);
    expect(width > 0, "條碼沒有寬度");
    lines += QString("barcodes: %1").arg(width);

    const QString address = machineAddress();
    lines += "devices: network address " + (address.isEmpty() ? QString("none") : address);
    return lines;
}

} // namespace kesta
