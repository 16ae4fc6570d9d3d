/*
 * Lays out a grouped list of 10,000 rows, writes it as a PDF, and holds the processor time of that
 * against drawing the same texts with a bare QPainter. The engine's run leaves its Report in a
 * local that the bare run then reads, so the engine has to go first in each round. The limit is a
 * ratio of the two times, which keeps it independent of how fast the machine is.
 */
#include "platform/report/report_fixture.h"

#include "platform/report/painting.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <ctime>
#include <functional>
#include <iostream>

namespace kesta {
namespace {

/// What the same texts cost when they are put onto the same pages by hand, without any layout.
QByteArray barePdfOf(const std::vector<Page>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The first page's size is used for the whole document, so there must be at least one page.
    writer.setPageSize(QPageSize(pages.front().size, QPageSize::Millimeter));
    writer.setPageMargins({});
    QPainter painter(&writer);
    // Boxes are in millimetres and the painter works in dots, with 25.4 mm to the inch.
    const double scale = writer.logicalDpiX() / 25.4;
    QFont font("AR PL UMing TW");
    for (size_t index = 0; index < pages.size(); ++index) {
        // The writer starts out on its first page; a call for index 0 would leave a blank one in
        // front.
        if (index > 0)
            writer.newPage();
        for (const PageText& text : pages[index].texts) {
            // Points to dots: at 1200 dpi, 10 points give 166.7, rounded to 167.
            const int size = qRound(text.font.size / 72 * writer.logicalDpiY());
            if (size != font.pixelSize()) {
                font.setPixelSize(size);
                painter.setFont(font);
            }
            painter.drawText(text.box.bottomLeft() * scale, text.text);
        }
    }
    // Ending the painter completes the PDF in the buffer, which has to happen before the bytes are
    // returned.
    painter.end();
    return bytes;
}

/// The processor time that the work takes, in seconds: what the rest of a busy machine does adds nothing to it.
double processorSeconds(const std::function<void()>& work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    // The nanoseconds may come out negative and still add up: from 1.9 s to 2.1 s is 1 - 0.8 =
    // 0.2.
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

/// The least that each of the two takes over a few rounds, taken by turns so that a machine's changing load falls on
/// both alike.
std::pair<double, double> fastestByTurns(const std::function<void()>& one, const std::function<void()>& other)
{
    std::pair<double, double> fastest{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int round = 0; round < 2; ++round) {
        fastest.first = std::min(fastest.first, processorSeconds(one));
        fastest.second = std::min(fastest.second, processorSeconds(other));
    }
    return fastest;
}

TEST(Speed, ALongListCostsLittleMoreThanItsText)
{
    const TextColumn code{"code"}, name{"name"}, item{"item"}, note{"note"};
    const DateColumn day{"day"};
    const NumberColumn quantity{"quantity"}, price{"price", 14, 2}, amount{"amount"};
    Rows rows(Columns{code, name, day, item, quantity, price, amount, note});
    const QStringList names{"王小明", "李美玲", "陳志豪", "林淑芬", "張家豪"};
    for (int index = 0; index < 10'000; ++index) {
        Row& row = rows.add();
        // Twenty rows in a row share a code, and with it a name, which makes 500 groups: index 45
        // gives M00002.
        row[code] = QString("M%1").arg(index / 20, 5, 10, QChar('0'));
        row[name] = names[index / 20 % names.size()];
        // Days stop at 28, so the date exists in every month.
        row[day] = Date(2026, 1 + index % 12, 1 + index % 28);
        row[item] = index % 3 ? "月費" : "私人教練課程";
        row[quantity] = 1 + index % 4;
        row[price] = Decimal(1500 + index % 700);
        row[amount] = Decimal((1 + index % 4) * (1500 + index % 700));
        row[note] = index % 7 ? "" : "分期第二期";
    }
    const char* layout = R"(
title: 收費明細表
columns:
  - [代號, code]
  - [姓名, name]
  - [日期, day]
  - [科目, item]
  - [數量, quantity, quantity, sum]
  - [單價, price, price]
  - [金額, amount, amount, sum]
  - [備註, note]
groups:
  - by: code
    heading: "會員 {code} {name}"
)";

    Report report;
    QByteArray pdf;
    const auto [engine, bare] = fastestByTurns(
        [&] {
            // Kept outside the lambda because the bare run draws these pages.
            report = reportOf(layout, rows);
            pdf = pdfOf(report.pages, report.title);
        },
        [&] { barePdfOf(report.pages); });

    std::cout << "10,000 rows of 8 columns, " << report.pages.size() << " pages: the engine " << engine
              << " s, bare QPainter " << bare << " s\n";
    EXPECT_GT(report.pages.size(), 100u);
    EXPECT_LT(engine, 3 * bare);
}

} // namespace
} // namespace kesta
