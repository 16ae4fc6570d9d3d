/*
 * Checks that the CSV, fixed-width and RTF writers give the expected output, and that the readers
 * return the right cells and line numbers from Big5 as from UTF-8. Files go through the fixture's
 * folder; the RTF is checked in memory alone.
 */
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/files/csv_writer.h"
#include "platform/files/files_test.h"
#include "platform/files/fixed_width_writer.h"
#include "platform/files/rtf_writer.h"

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(FilesTest, CsvKeepsTextsFromBecomingFormulasOrFigures)
{
    const TextColumn name{"name"};
    const NumberColumn price{"price", 10, 2};
    const DateColumn day{"day"};
    Rows rows(Columns{name, price, day});
    for (const char* text : {"王\"小\",明  ", "=1+1", " @SUM(A1)", "+886-2", "-5", "007", "115.12.28", "3樓"})
        rows.add()[name] = text;
    rows[0][price] = -1200.5_d;
    rows[0][day] = Date(2026, 12, 26);
    rows[1][price] = 0.125_d;
    writeCsv(folder.filePath("a.csv"), rows);
    // QString drops a byte order mark at the very start, so the ^ goes before it to keep it in the
    // comparison.
    EXPECT_EQ(QString(readFile(folder.filePath("a.csv")).prepend('^')),
              "^\uFEFFname,price,day\r\n\"王\"\"小\"\",明\",-1200.50,2026-12-26\r\n\"'=1+1\",0.125,\r\n"
              "\"' @SUM(A1)\",0.00,\r\n\"'+886-2\",0.00,\r\n\"-5\",0.00,\r\n\"=\"\"007\"\"\",0.00,\r\n"
              "\"=\"\"115.12.28\"\"\",0.00,\r\n\"3樓\",0.00,\r\n");
    EXPECT_THAT(readSheet(folder.filePath("a.csv")).at(6), isLine(7, {"007", "0.00"}));

    CsvWriter labels(CsvWriter::Encoding::Big5, CsvWriter::Reader::OtherProgram);
    labels.addLine({{"=許", 3}});
    EXPECT_EQ(labels.bytes(), "\"=\xB3\x5C\",3\r\n");
}

TEST_F(FilesTest, CsvIsReadInEitherEncodingWithItsLineNumbers)
{
    const QString text = "007,\"許功蓋\",\r\n\r\n , \n\"a,\"\"b\"\"\r\nc\" , \"d\",,5\"\rlast\x1A";
    for (const QByteArray& bytes : {text.toUtf8(), "\uFEFF" + text.toUtf8(), toBig5(text)}) {
        EXPECT_THAT(
            readSheet(fileWith("a.csv", bytes)),
            ElementsAre(isLine(1, {"007", "許功蓋"}), isLine(4, {"a,\"b\"\nc", "d", "", "5\""}), isLine(6, {"last"})));
    }
    EXPECT_THAT(readCsv(fileWith("a.csv", "")), ElementsAre());
}

TEST_F(FilesTest, DamagedCsvIsRefusedWithItsLine)
{
    // An unclosed quote, text after a closing quote, half a Big5 character and a zero byte. The
    // open quote runs on to the end, yet the line where it began is named.
    for (const QByteArray& line :
         {QByteArray("\"open,1"), QByteArray("\"a\"b,1"), QByteArray("\xB3,1"), QByteArray(1, 0)})
        EXPECT_THAT([&] { readCsv(fileWith("a.csv", "1\n" + line + "\n3\n")); }, failsWith("a.csv 第 2 行"));
    expectToSurviveDamage("a.csv", "\"a\"\"\",\"\"\n\"b\",c", qOverload<const QString&>(readCsv));
}

TEST_F(FilesTest, LongCsvIsReadWhole)
{
    const QByteArray line =
        toBig5(u"A000001,\"許功蓋\",1200.5,2026-12-26,\"台北市中正區忠孝東路一段1號\",0912345678\r\n");
    const SheetLines lines = readCsv(fileWith("a.csv", line.repeated(100'000)));
    ASSERT_EQ(lines.size(), 100'000u);
    EXPECT_EQ(lines.back().number, 100'000);
}

TEST_F(FilesTest, FixedWidthColumnsCountBytes)
{
    FixedWidthWriter writer;
    // Three characters are six Big5 bytes; two of them fit into five, and a space fills the fifth.
    writer.add("許功蓋", 5);
    writer.add(12.5_d, 6, 2);
    writer.add(Date(2026, 1, 2), 8);
    writer.endLine();
    writer.add("a\nb", 3);
    EXPECT_THROW(writer.add(1000, 3), Error);
    EXPECT_EQ(writer.bytes(), "\xB3\x5C\xA5\x5C  12.5020260102\r\na b");

    // Widths count Big5 bytes even where the file is UTF-8. A first column of 3 would split the
    // second character, so it is refused.
    for (const QByteArray& bytes : {writer.bytes(), fromBig5(writer.bytes()).toUtf8()}) {
        const QString path = fileWith("a.txt", bytes);
        EXPECT_THAT(readFixedWidth(path, {5, 6, 8}),
                    ElementsAre(isLine(1, {"許功", " 12.50", "20260102"}), isLine(2, {"a b"})));
        EXPECT_THAT([&] { readFixedWidth(path, {3, 6}); }, failsWith("a.txt 第 1 行"));
    }
}

TEST(RtfWriter, WritesAnyTextAsPlainAscii)
{
    RtfWriter document({.width = 254, .height = 127});
    // 許 is 35377, written as 35377 - 65536 = -30159; the last character takes two surrogates. Cell
    // edges add up in twips: 1440, then 1440 + 2880 = 4320.
    document.addParagraph("許{\\par}\n𠀀");
    document.addRow({{"a", 25.4}, {"b", 50.8}});
    const QByteArray bytes = document.bytes();
    EXPECT_TRUE(std::ranges::all_of(bytes, [](char c) { return c > 0; }));
    for (const char* piece :
         {R"(\u-30159?\{\\par\}\line \u-10176?\u-9216?)", R"(\paperw14400\paperh7200)", R"(\cellx1440\cellx4320)"})
        EXPECT_THAT(bytes.toStdString(), HasSubstr(piece));
}

} // namespace
} // namespace kesta
