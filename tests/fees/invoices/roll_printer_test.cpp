/*
 * Checks the invoices for the roll printer at three depths: the text lines built for a page, the
 * bytes sent by whole runs, and the numbers those runs leave in the database. Most runs write to
 * the recording desktop of the fixture, while one goes through a pseudo-terminal so that a real
 * serial device is opened and read back. The format 9 of the purchase in the fixture selects the
 * roll printer. Runs in one test share the slips, so a slip that was numbered earlier is not sent
 * by the next run.
 */
#include "fees/invoices/invoice_site.h"
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/invoice_run.h"
#include "fees/invoices/rules/roll_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kesta {
namespace {

using namespace TaxKind;

/// Its serial port is a pseudo-terminal, whose other end plays the printer.
class WiredDesktop : public RecordingDesktop {
public:
    // The terminal is opened by the initializer of printer_, before this body runs. Access has to
    // be granted and unlocked before openSerialPort can open the other end by its name.
    WiredDesktop() { EXPECT_TRUE(printer_ >= 0 && grantpt(printer_) == 0 && unlockpt(printer_) == 0); }
    ~WiredDesktop() override { unplug(); }

    std::unique_ptr<SerialPort> openSerialPort(int number, int baudRate) override
    {
        openedAs = QString("%1 at %2").arg(number).arg(baudRate);
        auto port = openSerialDevice(ptsname(printer_), baudRate);
        // Closing the printer's end after the port was opened lets the opening succeed and makes
        // the writing fail.
        if (failsOnceOpen)
            unplug();
        return port;
    }

    QByteArray received()
    {
        QByteArray bytes;
        char buffer[1024];
        // Reading goes on until the other end is closed and read fails, or until five seconds pass
        // without a byte, so a run that sends too little fails the comparison and does not hang.
        pollfd waiting{printer_, POLLIN};
        for (ssize_t size = 0; poll(&waiting, 1, 5000) == 1 && (size = read(printer_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size);
        return bytes;
    }

    QString openedAs;
    bool failsOnceOpen = false;

private:
    // The descriptor is replaced by -1, so the destructor does not close a number that may by then
    // belong to another file.
    void unplug() { close(std::exchange(printer_, -1)); }

    int printer_ = posix_openpt(O_RDWR | O_NOCTTY);
};

class RollPrinterTest : public InvoiceSite {
protected:
    RollPrinterTest() { addPurchase(9); }

    void run(const Site& at) { runInvoices(at, {.slipNumbers = slips, .purchase = "I00001"}, {}); }

    const Range slips{"P00001", "P99999"};
    const QByteArray start = QByteArray::fromHex("1B703032FA 1B40 1B7A01 1B6404");
    const QByteArray pageBreak = QByteArray::fromHex("1B640E 1B6F 0C 1B6404");
};
KESTA_ON_BOTH_ENGINES(RollPrinterTest);

TEST(RollLines, KeepToTheirColumnsWhateverTheItemsHold)
{
    Invoice invoice{Row(paycharge), Row(ctm), noInvoiceLines()};
    const RollStyle style{.station = "7", .decimals = {.quantity = 1, .price = 2}};
    EXPECT_EQ(recpline24(invoice, style).at(0).at(2), "序:           頁:1/0    ");

    // The first name is 25 columns wide, one too many; the second holds control characters; the
    // third is empty and its numbers are too long for their columns.
    const std::tuple<const char*, Decimal, Decimal> items[] = {
        {"A一二三四五六七八九十百千", 1234.56_d, 12}, {"毛\x1B@巾\n堃", 1.5_d, 2}, {"", 1'000'000, 10}};
    for (const auto& [name, price, quantity] : items) {
        Row& line = invoice.lines.add();
        line[invoiceLine::goodname] = name;
        line[invoiceLine::saleprice] = price;
        line[invoiceLine::tradeqty] = quantity;
        line[invoiceLine::amount] = price * quantity;
    }
    // The first three lines are the page head. The last character of the first name is dropped
    // whole and one space fills the line; control characters become spaces; an empty name gets no
    // line. 1234.56 is shortened to 1234.6, yet the amount is 1234.56 × 12 = 14,814.72, shown as
    // 14815. Numbers that do not fit become stars.
    EXPECT_EQ(recpline24(invoice, style).at(0).sliced(3),
              QStringList({"A一二三四五六七八九十百 ", "$1234.6*12        14815T", "毛 @巾 堃               ",
                           "$1.50*2.0             3T", "$*******10      *******T", "合計:                 $0"}));
}

TEST_P(RollPrinterTest, SendsEveryByteOfATwoPageInvoiceOverThePort)
{
    // A page takes seven items, so the eighth goes to a second page, which alone has the sums:
    // 8,000, tax 400 and 8,400.
    addSlip(Apart, Date(2026, 3, 16), 8);
    WiredDesktop wired;
    ScriptedPrompter user;
    Site till(site.folder().path(), user, wired);
    till.settings().set(setting::invoicePrinterPort, "3");
    till.settings().set(setting::invoicePrinterBaudRate, "19200");
    run(till);

    const QString item = "月費                    \n$1000*1            1000T\n";
    const QString first = "20260316  機:01         \n統編:04595257 人員:S0012\n序:P00001     頁:1/2    \n" +
                          item.repeated(7) + "                *續下頁*\n";
    const QString second = "115.03.16  機:01        \n人員:S0012              \n序:P00001     頁:2/2    \n" + item +
                           "小計:              $8000\n稅金:               $400\n合計:              $8400\n";
    EXPECT_EQ(wired.received(), start + toBig5(first) + pageBreak + toBig5(second) + '\x0C');
    EXPECT_EQ(wired.openedAs, "3 at 19200");
    // Two numbers are registered, one for each page, and the slip keeps that of its last page.
    EXPECT_EQ(all(id_recp.recpno), "AB00000100,CD00000500");
    EXPECT_EQ(all(paycharge.recpno) + all(paycharge.rpmark) + all(recpseq.rpdate2), "CD000005000");

    addSlip(Included);
    addSlip(Included);
    // P00001 has its number and is passed over. P00002 keeps CD00000501 although its printing
    // failed, and the run ends there, leaving P00003 without a number.
    wired.failsOnceOpen = true;
    user.expectMessage("繳款單 P00002 的發票 CD00000501 未印完");
    run(till);
    EXPECT_EQ(all(paycharge.recpno), "CD00000500,CD00000501,");
}

TEST_P(RollPrinterTest, EveryPageHasARegisteredNumberWhichAResetFrees)
{
    change({{recpseq.rfixmark, 1}});
    // Fifteen items need three pages (7 + 7 + 1), numbered 100, 102 and 103 because 101 is voided;
    // the second slip gets 104. The second run sends nothing more, so there are still two starts
    // and the two page breaks of the first slip.
    addSlip(Included, Date(2026, 3, 16), 15);
    addSlip(Included, Date(2026, 3, 16), 7);
    addRow(badrecp, {{badrecp.recpno, "AB00000101"}});
    expectMessage("是否重抓? (AB00000101)", Answer::Yes);
    run(site);
    run(site);
    EXPECT_EQ(desktop.serialBytes.count(start), 2);
    EXPECT_EQ(desktop.serialBytes.count(pageBreak), 2);
    EXPECT_EQ(all(paycharge.recpno), "AB00000103,AB00000104");
    EXPECT_EQ(all(id_recp.recpno), "AB00000100,AB00000102,AB00000103,AB00000104");

    resetInvoiceNumbers(db, {"P00002", "P00001"});
    resetInvoiceNumbers(db, {"P00000", "P00002"});
    resetInvoiceNumbers(db, {"P00001", "P00001"});
    // The three numbers of P00001 are freed, also those of its first two pages, which the slip
    // itself does not show. P00002 keeps its own.
    EXPECT_EQ(all(id_recp.recpno), "AB00000104");
}

TEST_P(RollPrinterTest, StopsWithoutAPortOrWhenTheTrackRunsOut)
{
    addSlip(Included, Date(2026, 3, 16), 8);
    addSlip(Apart);
    desktop.equipped = false;
    expectMessage("通訊埠");
    run(site);
    // A port that cannot be opened ends the run before a number is drawn from the track.
    EXPECT_EQ(all(recpseq.nowcount2), "");

    desktop.equipped = true;
    // The track now holds a single number, enough for the first of the two pages. The output
    // therefore ends at the page break, and the second slip is not begun.
    change({{recpseq.final2, "00000500"}});
    expectMessage("發票號碼已用完");
    run(site);
    EXPECT_TRUE(desktop.serialBytes.endsWith(pageBreak));
    EXPECT_EQ(all(paycharge.recpno), "CD00000500,");
}

TEST_P(RollPrinterTest, AZeroRatedSlipEndsTheRunAsOnTheForms)
{
    for (const int kind : {Included, ZeroRated, Included})
        addSlip(kind);
    expectMessage("P00002 為零稅率");
    run(site);
    EXPECT_EQ(all(paycharge.recpno), "CD00000500,,");
    EXPECT_EQ(desktop.serialBytes.count(start), 1);
}

} // namespace
} // namespace kesta
