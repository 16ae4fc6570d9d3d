/*
 * Lays an invoice out as pages of narrow text lines and turns those into the bytes for a roll
 * printer. recpline24 puts a head on each page, fills it with item lines and ends the last one
 * with the totals; recpprinter encodes the pages in Big5 and sets the printer's commands around
 * them. Widths are measured in Big5, where a Chinese character takes two columns. RollStyle
 * carries what the site's settings contribute.
 */
#include "fees/invoices/rules/roll_printer.h"

#include "framework/library/formats.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"
#include "schema/kd/members.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

constexpr int lineWidth = 24;
constexpr int itemsPerPage = 7;

namespace width {
// The head line with the buyer fills the paper exactly: 5 for its caption, 8, a blank, 5 for the
// clerk's caption and 5 make 24. Widening either field breaks that line.
constexpr int station = 2, buyer = 8, clerk = 5, slip = 10, price = 6, quantity = 3, amount = 7, total = 8;
}

namespace command {
constexpr QByteArrayView openDrawer = "\x1B\x70\x30\x32\xFA";
constexpr QByteArrayView initialise = "\x1B\x40";
constexpr QByteArrayView printBothRolls = "\x1B\x7A\x01";
constexpr QByteArrayView skipHead = "\x1B\x64\x04";
constexpr QByteArrayView skipFoot = "\x1B\x64\x0E";
constexpr QByteArrayView stamp = "\x1B\x6F";
constexpr QByteArrayView endPage = "\x0C";
} // namespace command

QString spread(const QString& left, const QString& right)
{
    // A caption of 5 columns and an amount of 9 get 10 blanks between them. A pair that is too
    // wide gets none, as max stops the count at 0.
    return left + QString(std::max(lineWidth - big5Width(left) - big5Width(right), 0), u' ') + right;
}

QStringList pageHead(const Invoice& invoice, const RollStyle& style, int page, int pages)
{
    const Date date = invoice.slip[paycharge.datadate];
    const QString station = "  機:" + padRight(style.station, width::station);
    const QString clerk = "人員:" + cutToWidth(invoice.member[ctm.salesno], width::clerk);
    const QString slip =
        "序:" + padRight(invoice.slip[paycharge.cashino], width::slip) + QString(" 頁:%1/%2").arg(page).arg(pages);
    // Both heads have three lines, so the items start at the same height on every page. Only the
    // first page shows the buyer's number.
    if (page > 1)
        return {date.toString(style.dates) + station, clerk, slip};
    return {date.toDigits() + station,
            "統編:" + padRight(invoice.member[ctm.ctmidno].trimmed(), width::buyer) + u' ' + clerk, slip};
}

QStringList itemLines(const Row& item, const Decimals& decimals)
{
    const QString price = figure(item[invoiceLine::saleprice], width::price, decimals.price);
    const QString quantity = figure(item[invoiceLine::tradeqty], width::quantity, decimals.quantity);
    return {item[invoiceLine::goodname],
            spread(u'$' + price + u'*' + quantity, figure(item[invoiceLine::amount], width::amount) + u'T')};
}

QStringList totalLines(const Invoice& invoice)
{
    const auto line = [](const char* caption, Decimal amount) {
        return spread(caption, u'$' + figure(amount, width::total));
    };
    QStringList lines;
    // The net amount and the tax are listed only where the tax is charged apart; otherwise the
    // total stands alone.
    if (invoice.slip[paycharge.taxmark] == TaxKind::Apart)
        lines << line("小計:", invoice.slip[paycharge.amount]) << line("稅金:", invoice.slip[paycharge.tax]);
    return lines << line("合計:", invoice.total());
}

/// A control character in a name would be a command to the printer.
QString printable(QString line)
{
    std::ranges::replace_if(
        line, [](QChar character) { return character.category() == QChar::Other_Control; }, QChar(u' '));
    return padRight(line, lineWidth);
}

} // namespace

RollStyle rollStyle(const Site& site)
{
    return {site.settings()[setting::invoiceStation], site.dateStyle(), site.decimals()};
}

std::unique_ptr<SerialPort> openRollPrinter(const Site& site)
{
    const Settings& settings = site.settings();
    return site.desktop().openSerialPort(settings[setting::invoicePrinterPort].toInt(),
                                         settings[setting::invoicePrinterBaudRate].toInt());
}

std::vector<QStringList> recpline24(const Invoice& invoice, const RollStyle& style)
{
    // Rounds up: 7 items give 13 / 7 = 1 page, 8 give 14 / 7 = 2.
    const int pageCount = (invoice.lines.size() + itemsPerPage - 1) / itemsPerPage;
    std::vector pages{pageHead(invoice, style, 1, pageCount)};
    for (int item = 0; item < invoice.lines.size(); ++item) {
        // A page is opened only when there is an item to put on it, so exactly seven items share
        // one page with the totals.
        if (item > 0 && item % itemsPerPage == 0) {
            pages.back() << spread({}, "*續下頁*");
            pages.push_back(pageHead(invoice, style, int(pages.size()) + 1, pageCount));
        }
        pages.back() << itemLines(invoice.lines[item], style.decimals);
    }
    pages.back() << totalLines(invoice);
    for (QStringList& lines : pages) {
        // Control characters turn into blanks before the blank lines are dropped, so a name that
        // consists of nothing else leaves no line behind.
        std::ranges::transform(lines, lines.begin(), printable);
        lines.removeIf(isBlank);
    }
    return pages;
}

QByteArrayList recpprinter(const Invoice& invoice, const RollStyle& style)
{
    using namespace command;
    QByteArrayList pages;
    for (const QStringList& lines : recpline24(invoice, style)) {
        // The commands between two pages are added to the earlier one once a later one is known to
        // follow. The last page therefore gets only endPage, after the loop.
        if (!pages.empty())
            pages.back().append(skipFoot).append(stamp).append(endPage).append(skipHead);
        pages << toBig5(lines.join(u'\n') + u'\n');
    }
    // There is a first page to prepend to even without items, because recpline24 starts with one.
    pages.front().prepend(QByteArray().append(openDrawer).append(initialise).append(printBothRolls).append(skipHead));
    pages.back().append(endPage);
    return pages;
}

} // namespace kesta
