/*
 * Works the invoice screens through a scripted clerk, from company and number track to printing,
 * voiding, resetting and importing, and checks what they leave behind. A test adds slips and a
 * purchase, presses buttons and acknowledges messages, then compares whole columns through all(),
 * where commas part the rows in stored order. What the screens print is caught in paper, or for
 * the roll printer in the desktop's recorded serial bytes. Database, clerk and paper carry over
 * from step to step within a test, so a number given early decides which number a later step
 * expects.
 */
#include "fees/invoices/invoice_site.h"
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/seller.h"
#include "fees/invoices/screens/invoices_screens.h"
#include "framework/library/operation_log.h"
#include "framework/printing/site_reports.h"
#include "platform/core/paths.h"
#include "platform/files/dbf.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

using namespace TaxKind;
using testing::HasSubstr;

class InvoiceScreens : public InvoiceSite {
protected:
    // Answering No to the question whether to go on ends the entry after this record; the voiding
    // test answers Yes itself where it enters a second one.
    Clerk& save() { return clerk.press("存檔").answer("是否繼續", Answer::No); }
    Clerk& openRun(Arguments arguments = {})
    {
        // The purchase number has to be typed before printing: without it the print button answers
        // 發票資料設定有誤, as the first test shows.
        return clerk.open("paytax", std::move(arguments)).type("發票設定序號", "I00001");
    }

    /// A table file with one triplicate track for each of the months.
    QString trackFile(const QStringList& months)
    {
        Rows tracks(rphitem);
        for (const QString& month : months) {
            Row& track = tracks.add();
            track[rphitem.monthno] = month;
            // size() already counts the row just added, so the rows are dated 1, 2, 3 January in
            // file order. The import test uses these dates to tell which row of a month was taken.
            track[rphitem.rpbdate] = Date(2026, 1, tracks.size());
            track[rphitem.taxtype] = "3";
            track[rphitem.recphead] = "NW";
        }
        const QString path = site.folder().tempfile(".dbf");
        writeDbf(path, tracks);
        return site.folder().stored(path);
    }

    CapturedOutput paper;
    Clerk clerk{*this, {addInvoiceScreens}};
};
KESTA_ON_BOTH_ENGINES(InvoiceScreens);

TEST_P(InvoiceScreens, FromTheCompanyToPrintedInvoices)
{
    addRow(busitype, {{busitype.busitypeno, filingByPeriod}, {busitype.busitypena, "按期申報"}});
    clerk.open("company").press("新增").type("公司代號", "C1").type("公司名稱", "康泰運動").choose("申報種類", "1");
    EXPECT_EQ(clerk.text("申報名稱"), "按期申報");
    // The check code alone is not enough: the save is refused until an invoice format is chosen as
    // well.
    clerk.choose("發票檢查碼", "1.").press("存檔").acknowledge("發票格式 或 檢查碼 沒有選擇");
    clerk.choose("recpform", "八行(不套表)");
    save().press("closebtn");

    clerk.open("recphead").press("新增").type("所屬年月", "11504");
    clerk.typeCell(0, "稅別", "3").typeCell(0, "字軌", "AB").typeCell(1, "稅別", "2").typeCell(1, "字軌", "CD");
    save().press("closebtn");
    // Both lines carry the month of their header and are numbered 1 and 2, though the clerk typed
    // neither into them.
    EXPECT_EQ(all(rphitem.monthno) + u' ' + all(rphitem.line_no), "11504,11504 1,2");

    // The start month 11503 is enough for the screen to fill in 11504 as the end month, since an
    // invoice period covers two months.
    clerk.open("recpseq").press("新增").type("公司代號", "C1").type("始迄月份", "11503");
    EXPECT_EQ(clerk.text("erecpmoth"), "11504");
    clerk.choose("rphead3", "AB").type("init3", "00000100").type("final3", "00000149").enter({""});
    EXPECT_EQ(clerk.focused(), "rphead2");
    // The tick puts the duplicate numbers together with the triplicate ones and hides final2,
    // which has nothing in it yet, so the save is refused. Unticking comes before typing because
    // final2 has to be shown again first.
    clerk.choose("rphead2", "CD").type("init2", "00000500").tick("三聯合併二聯序號");
    EXPECT_FALSE(clerk.isShown("final2"));
    clerk.press("存檔")
        .acknowledge("終止號碼不可小於啟始號碼")
        .tick("三聯合併二聯序號", false)
        .type("final2", "00000549");
    save().press("closebtn");

    // P00001 has its tax apart, P00002 is zero-rated and P00003 has its tax included. The order
    // matters: the first print numbers P00001, stops at P00002 and never reaches P00003.
    for (const int kind : {Apart, ZeroRated, Included})
        addSlip(kind);
    clerk.open("paytax").press("prtbtn").acknowledge("發票資料設定有誤");
    clerk.type("發票設定序號", "I00001").press("prtbtn").acknowledge("P00002 為零稅率,未勾選「印零稅率」不能配號");
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), "AB00000100,, 1,0,0");
    // The printed year 115 is 2026 less 1911, and 1,050 is the fee of 1,000 with 5% tax, given
    // once in figures and once in words.
    const std::string first = paper.outputs.at(0).report.text().toStdString();
    for (const char* text :
         {"康泰運動", "AB00000100", "115 年 3 月 16 日", "王小明", "月費 1 1,000 1,000", "1,050", "壹仟伍拾圓整"})
        EXPECT_THAT(first, HasSubstr(text));

    // A preview numbers and marks slips just as a print does. P00001 is not put out again, so two
    // new outputs make three in all. The zero-rated slip takes the next triplicate number,
    // AB00000101, and the one with tax included takes the first duplicate number, CD00000500.
    clerk.tick("印零稅率").press("prvbtn");
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), "AB00000100,AB00000101,CD00000500 1,1,1");
    ASSERT_EQ(paper.outputs.size(), 3);
    std::vector<ReportJob> invoices;
    for (const auto& output : paper.outputs)
        invoices.push_back(output.job);
    const QString pdf = site.folder().tempfile(".pdf");
    writePdf(site, invoices, pdf);
    const QByteArray file = readFile(pdf);
    EXPECT_TRUE(file.startsWith("%PDF"));
    // The line break in the pattern keeps the page tree's own "/Type /Pages" out of the count,
    // which leaves one match for each invoice.
    EXPECT_EQ(file.count("/Type /Page\n"), 3);
}

TEST_P(InvoiceScreens, EveryFormatPrintsItsNumberOfLinesToAPage)
{
    addPurchase();
    addSlip(Apart, Date(2026, 3, 16), 13);
    writeFile(site.folder().programs() + "/Scr_paytax.js", "ooKey.preclineno = 4;");
    // The loop puts out the same slip seven times, and a preview marks it as printed, so the
    // screen must not leave out slips that were printed before.
    openRun().tick("排除已列", false);
    // If all pages but the last are full, 13 lines on two pages mean 7 to 12 lines a page, three
    // pages mean 5 or 6, and four pages mean 4 (4 + 4 + 4 + 1).
    for (const auto& [format, pages] : {std::pair(1, 2), {2, 4}, {3, 2}, {4, 3}, {5, 3}, {7, 3}, {10, 4}}) {
        // The screen stays open while the company changes, so the format has to be read anew at
        // each press of the button.
        change({{company.recpform, format}});
        clerk.press("prvbtn");
        const Report& report = paper.last().report;
        EXPECT_EQ(report.pages.size(), pages) << format;
        // Thirteen item names over all pages show that no line is lost or repeated at a page
        // break. The total, 13,000 plus 650 tax, must appear once and not on each page.
        EXPECT_EQ(report.text().count("月費"), 13) << format;
        EXPECT_EQ(report.text().count("13,650"), 1) << format;
    }
}

TEST_P(InvoiceScreens, ARunForOneSlipOrOneBatchEndsAtAFailureOrAtF4)
{
    addPurchase();
    for (int slip = 0; slip < 5; ++slip)
        addSlip(Apart);
    const QString layout = site.folder().layouts() + "/rprecpa.yaml";
    // The unclosed list makes the layout unreadable, and the run ends before a number is
    // registered. Once the file is removed, the same screen gets as far as the output.
    writeFile(layout, "body: [");
    openRun({.key = "P00002"}).press("prtbtn").acknowledge("rprecpa");
    EXPECT_EQ(all(id_recp.recpno), "");
    QFile::remove(layout);
    paper.failure = "印表機缺紙";
    clerk.press("prtbtn").acknowledge("印表機缺紙").press("exitbtn");
    // The number is stored before the output and the printed mark only after it succeeds. P00002
    // therefore keeps AB00000100 with mark 0 when the printer fails, and the next run prints it
    // under that number.
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), ",AB00000100,,, 0,0,0,0,0");

    openRun({.more = QStringList{"P00002", "P00004", "P00005"}});
    replaceOutput([&](OutputKind, const ReportJob& job, const Report&) {
        // The key is posted and not sent, so it is handled after this output has returned: P00004
        // is still numbered and marked, while P00005 is not reached. Qt deletes a posted event
        // itself, hence the new.
        if (job.variables["cCashino"] == "P00004")
            QApplication::postEvent(&clerk.screen(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F4, {}));
        return true;
    });
    clerk.press("prtbtn");
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), ",AB00000100,,AB00000101, 0,1,0,1,0");
}

TEST_P(InvoiceScreens, TheRollPrinterIsSetUpTestedAndGivenOnlyDuplicateInvoices)
{
    addPurchase(9);
    for (const int kind : {Apart, Included, ZeroRated})
        addSlip(kind);
    openRun().press("發票機設定").type("pComport", "4").type("機台代號", "B2").press("okbtn");
    desktop.equipped = false;
    clerk.press("測試通訊埠").acknowledge("硬體未安裝通訊套件");
    desktop.equipped = true;
    clerk.press("prtbtn");
    EXPECT_EQ(desktop.serialPorts, std::vector({4, 4}));
    EXPECT_TRUE(desktop.started.empty());
    const QByteArray start = QByteArray::fromHex("1B703032FA 1B40 1B7A01 1B6404");
    // Lines are filled to 24 columns, a Chinese character taking two: 20260316 is 8, two spaces,
    // 機:B2 is 5, then nine spaces. The staff number S00123 loses its last digit, because 人員:S0012
    // already ends at column 24.
    const auto head = [](const char* slip) {
        return QString("20260316  機:B2         \n統編:04595257 人員:S0012\n序:%1     頁:1/1    \n"
                       "月費                    \n$1000*1            1000T\n")
            .arg(slip);
    };
    // Only the slip with tax included is sent, as the screen starts with 只印二聯 ticked for this
    // format. Its total stands alone, without the subtotal and tax lines that P00001 gets below.
    EXPECT_EQ(desktop.serialBytes, start + toBig5(head("P00002") + "合計:              $1000\n\f"));
    EXPECT_EQ(all(paycharge.recpno), ",CD00000500,");

    // The other kinds, once asked for, take the triplicate track; a slip that has its number is not sent again.
    desktop.serialBytes.clear();
    clerk.tick("只印二聯", false).tick("印零稅率").press("prtbtn");
    EXPECT_EQ(desktop.serialBytes,
              start +
                  toBig5(head("P00001") +
                         "小計:              $1000\n稅金:                $50\n合計:              $1050\n\f") +
                  start + toBig5(head("P00003") + "合計:              $1000\n\f"));
    // The marks stay 0 after printing on the roll, unlike on the forms, so here the stored number
    // is what shows that a slip was done.
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), "AB00000100,CD00000500,AB00000101 0,0,0");
}

// A run whose check code takes all the memory, or will not stop, is ended with the worker, by the screen as a clerk
// works it: the clerk is told why, what was numbered before keeps its numbers, and the next run goes on in a fresh
// worker with the slips that are left.
TEST_P(InvoiceScreens, ARunWhoseCheckCodeIsEndedKeepsWhatItNumberedAndTheNextGoesOn)
{
    addPurchase();
    change({{company.chkrpno, CheckMethod::SiteProgram}});
    addSlips(8, Apart);
    const QString program = site.folder().programs() + "/udfchkrecno.js";
    // The 3600 seconds keep the time limit from ending the run before the memory limit does, and
    // the 1 second does the reverse for the endless loop. The first case comes again at the end to
    // show that memory is still limited after a run was ended for its time.
    const struct {
        const char* stop;
        int seconds;
        const char* message;
    } cases[] = {
        {"return n.repeat(2 ** 26)", 3600, "prg/udfchkrecno.js：使用記憶體超過 512 MB，已停止"},
        {"for (;;) {}", 1, "prg/udfchkrecno.js 第 2 行：執行超過 1 秒，已停止"},
        {"return n.repeat(2 ** 26)", 3600, "prg/udfchkrecno.js：使用記憶體超過 512 MB，已停止"},
    };
    for (const auto& [stop, seconds, message] : cases) {
        // Each case has to start from the same state: no slip numbered and the counter empty, so
        // that the first number is AB00000100 again.
        resetInvoiceNumbers(db, {"P00001", "P99999"});
        change({{recpseq.nowcount3, ""}});
        site.settings().set(setting::siteProgramSeconds, seconds);
        writeFile(
            program,
            QString("var calls = 0;\nfunction udfchkrecno(n) { if (++calls == 4) %1; return '7' }").arg(stop).toUtf8());
        openRun().press("prtbtn").acknowledge(message);
        EXPECT_EQ(all(paycharge.recpno), "AB00000100,AB00000101,AB00000102,,,,,") << message;
        EXPECT_EQ(all(id_recp.recpno), "AB00000100,AB00000101,AB00000102");
        // The counter holds the last number that was completed. The fourth, 00000103, was still
        // being checked when the run ended, so it is not used up and goes to the next slip below.
        EXPECT_EQ(all(recpseq.nowcount3), "00000102");

        writeFile(program, "function udfchkrecno(n) { return '7' }");
        clerk.press("prtbtn").press("exitbtn");
        EXPECT_EQ(all(paycharge.recpno), "AB00000100,AB00000101,AB00000102,AB00000103,AB00000104,AB00000105,"
                                         "AB00000106,AB00000107");
        EXPECT_EQ(db.count(from(id_recp)), 8);
    }
}

// The voiding is one of the screens whose program is named after their form set, not after the screen.
TEST_P(InvoiceScreens, TheVoidingRunsTheProgramOfItsFormSet)
{
    // The two programs write different texts into the same label, so the text shown tells which of
    // them ran.
    writeFile(site.folder().programs() + "/Scr_stdforms.js", "ooKey.rem_label.text = '作廢原因';");
    writeFile(site.folder().programs() + "/Scr_badrecp.js", "ooKey.rem_label.text = '不該執行';");
    clerk.open("badrecp");
    EXPECT_EQ(clerk.front().findChild<QLabel*>("rem_label")->text(), "作廢原因");
}

TEST_P(InvoiceScreens, VoidListResetAndRunAgain)
{
    addPurchase();
    for (const int kind : {Apart, Apart, ZeroRated})
        addSlip(kind);
    openRun().press("prtbtn").acknowledge("P00003 為零稅率").press("exitbtn");

    // The log is switched on only now, so that it holds the work on the voiding screen and not the
    // print run before it.
    site.settings().set(setting::operationLog, true);
    clerk.open("badrecp").press("新增");
    EXPECT_EQ(clerk.text("帳單單號"), "");
    clerk.press("存檔").acknowledge("不可空白");
    EXPECT_EQ(clerk.focused(), "recpno");
    // The number is typed in small letters and still finds AB00000101, whose slip and total are
    // filled in on Return.
    clerk.keys("ab00000101").key(Qt::Key_Return);
    EXPECT_EQ(clerk.text("帳單單號") + u' ' + clerk.text("收款總計"), "P00002 1,050");
    clerk.press("存檔").answer("是否繼續", Answer::Yes).type("發票號碼", "AB00000100");
    save();
    EXPECT_EQ(all(paycharge.outmark), "1,1,0");
    clerk.press("seabtn").type("發票號碼", "AB00000101").press("okbtn");
    clerk.press("刪除").answer("確定刪除", Answer::Yes).press("closebtn");
    EXPECT_EQ(all(paycharge.outmark), "1,0,0");
    // The refused blank save gives START ABORT; the two saved voidings and the deletion give one
    // START COMMIT each. Rows without a mark are left out by the split.
    EXPECT_EQ(all(sysqxlog.okmark).split(u',', Qt::SkipEmptyParts).join(u' '),
              "START ABORT START COMMIT START COMMIT START COMMIT");

    clerk.open("precp").press("prvbtn");
    const std::string list = paper.last().report.text().toStdString();
    // The sums of 2,000, 100 and 2,100 include the voided invoice; the total of valid invoices
    // counts just AB00000101, 1,050.
    for (const char* text : {"AB00000100 115.03.16 P00001 M00001 王小明 04595257 外加 1,000 50 1,050 作廢",
                             "2,000 100 2,100", "有效發票總計 1,050"})
        EXPECT_THAT(list, HasSubstr(text));
    clerk.tick("排除發票作廢").press("prvbtn").press("exitbtn");
    EXPECT_EQ(paper.last().job.rows.size(), 1);

    clerk.open("delrecp").press("重置發票號碼").answer("確定重置", Answer::No).acknowledge("放棄重置作業");
    // The check after this joins four columns without separators: ",," for the slip numbers,
    // nothing for the registered numbers, then the marks 0,0,0 and 1,0,0.
    clerk.press("重置發票號碼").answer("確定重置", Answer::Yes).acknowledge("重置完成");
    // The slip whose invoice was voided still shows it until it is numbered again.
    EXPECT_EQ(all(paycharge.recpno) + all(id_recp.recpno) + all(paycharge.rpmark) + all(paycharge.outmark),
              ",,0,0,01,0,0");
    // nowcount3 holds the last number given, so 00000099 makes the next run begin at 00000100
    // again.
    clerk.press("發票購買設定").press("修改").type("nowcount3", "00000099");
    save().press("closebtn").press("結束離開作業");
    clerk.open("precp").press("prvbtn").acknowledge("無資料").press("exitbtn");

    // AB00000100 is still listed as voided, so the run asks whether to draw another and P00001
    // gets AB00000101. That number is free because its voiding was deleted, and P00002 follows
    // with AB00000102.
    openRun()
        .press("prtbtn")
        .answer("是否重抓? (AB00000100)", Answer::Yes)
        .acknowledge("P00003 為零稅率")
        .press("exitbtn");
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.outmark), "AB00000101,AB00000102, 0,0,0");
    EXPECT_EQ(db.count(from(sysqxlog).where(sysqxlog.sysname == "繳款發票列印處理" && sysqxlog.tradeno == "NOTVALUE" &&
                                            sysqxlog.okmark == "END_EXIT")),
              1);
}

TEST_P(InvoiceScreens, AnImportReplacesItsYearAndItsMonthsOnly)
{
    // The file brings 11502 twice and 11602. Of these four months 11506 goes because the whole
    // year 115 is replaced, and 11602 because the file holds that month; 11412 and 11604 stay.
    for (const char* month : {"11412", "11506", "11602", "11604"}) {
        addRow(rphead, {{rphead.monthno, month}});
        addRow(rphitem, {{rphitem.monthno, month}, {rphitem.recphead, "OD"}});
    }
    const auto load = [&](const QString& path) -> Clerk& { return clerk.type("發票字軌檔", path).press("載入資料"); };
    clerk.open("recpheadtran")
        .press("載入資料")
        .acknowledge("找不到檔案")
        .press("匯入資料")
        .acknowledge("沒有要匯入的資料");
    // This table holds period headers instead of track lines, so it is refused while loading. A
    // blank month is found later, at the import itself.
    writeDbf(site.folder().resolve("periods.dbf"), db.rows(from(rphead)));
    load("periods.dbf").acknowledge("所選擇的匯入檔不對");
    load(trackFile({"11502", ""})).press("匯入資料").acknowledge("第 2 筆的所屬年月空白");
    Rows tooMany(rphitem);
    // The loop ends at 10,001 rows, one more than the limit.
    while (tooMany.size() <= 10'000)
        tooMany.add()[rphitem.monthno] = "11502";
    writeDbf(site.folder().resolve("many.dbf"), tooMany);
    load("many.dbf").acknowledge("有 10001 筆，超過 10000 筆");

    // The second round must leave the same rows as the first, which shows that an import replaces
    // its own earlier result and does not add to it.
    for (int time = 0; time < 2; ++time) {
        load(trackFile({"11502", "11502", "11602"}))
            .press("匯入資料")
            .answer("[ 115 ]", Answer::Yes)
            .acknowledge("匯入成功");
        EXPECT_EQ(all(rphitem.monthno), "11412,11604,11502,11502,11602");
        // A month that comes twice gets one header, dated by its first row: 11502 has 1 January
        // and not 2 January, and 11602 has the date of the third row. The old headers have no
        // date.
        EXPECT_EQ(all(rphead.monthno) + u' ' + all(rphead.rpbdate), "11412,11604,11502,11602 ,,2026-01-01,2026-01-03");
    }
    EXPECT_TRUE(clerk.column("字軌").isEmpty());
}

} // namespace
} // namespace kesta
