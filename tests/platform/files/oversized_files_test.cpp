// Files that would hold far more than they weigh: each is refused, or read, within a small and bounded memory.

#include "platform/files/dbf.h"
#include "platform/files/files_test.h"
#include "platform/files/xlsx_writer.h"
#include "support/main/peak_memory.h"

#include <minizip/zip.h>

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

namespace kesta {
namespace {

/// A workbook of one sheet, whose contents are `repeats` times the piece between its head and its tail; its cells share
/// as many texts as asked, each of 11 characters.
QByteArray workbookOf(const QByteArray& head, const QByteArray& piece, qint64 repeats, const QByteArray& tail,
                      int sharedTexts = 0)
{
    const QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("a.xlsx"));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    const auto add = [&](const char* name, int level,
                         const std::function<void(const std::function<void(QByteArrayView)>&)>& write) {
        zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 1);
        write([&](QByteArrayView bytes) { zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())); });
        zipCloseFileInZip(zip);
    };
    const auto whole = [](QByteArrayView text) { return [text](const auto& write) { write(text); }; };
    add("xl/workbook.xml", Z_BEST_COMPRESSION,
        whole(R"(<workbook xmlns:r="r"><sheets><sheet name="a" sheetId="1" r:id="s"/></sheets></workbook>)"));
    add("xl/_rels/workbook.xml.rels", Z_BEST_COMPRESSION,
        whole(R"(<Relationships><Relationship Id="s" Type="/worksheet" Target="worksheets/a.xml"/>)"
              R"(<Relationship Id="t" Type="/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"));
    add("xl/sharedStrings.xml", Z_BEST_SPEED, [&](const auto& write) {
        write("<sst>");
        QByteArray texts;
        for (int text = 0; text < sharedTexts; ++text) {
            texts += "<si><t>共用文字" + QByteArray::number(text).rightJustified(7, '0') + "</t></si>";
            if (texts.size() > (1 << 20) || text + 1 == sharedTexts)
                write(std::exchange(texts, {}));
        }
        write("</sst>");
    });
    add("xl/worksheets/a.xml", Z_BEST_COMPRESSION, [&](const auto& write) {
        write(head);
        constexpr qint64 chunkPieces = 1 << 16;
        const QByteArray chunk = piece.repeated(qsizetype(std::min(repeats, chunkPieces)));
        for (qint64 written = 0; written < repeats; written += chunkPieces)
            write(QByteArrayView(chunk).first(piece.size() * std::min(repeats - written, chunkPieces)));
        write(tail);
    });
    zipClose(zip, nullptr);
    return readFile(folder.filePath("a.xlsx"));
}

QByteArray lastColumnInEachRow(int rows)
{
    const QTemporaryDir folder;
    XlsxWriter book;
    for (int row = 0; row < rows; ++row)
        book.write(row, sheetBounds::mostColumns - 2, "x");
    book.save(folder.filePath("a.xlsx"));
    return readFile(folder.filePath("a.xlsx"));
}

/// The sample workbook, saved by a spreadsheet program, whose sheet claims to reach that far.
QByteArray xlsReaching(quint32 rows, quint16 columns)
{
    QByteArray book = readFile(QStringLiteral(SAMPLE_FOLDER "/goods.xls"));
    const qsizetype dimensions = book.indexOf(QByteArray::fromHex("00020e00")) + 4;
    qToLittleEndian(rows, book.data() + dimensions + 4);
    qToLittleEndian(columns, book.data() + dimensions + 10);
    return book;
}

/// A table of one-character fields, as many records as asked.
QByteArray dbfOf(int fields, int records)
{
    constexpr int headLength = 32;
    QByteArray head(headLength, '\0');
    head[0] = 3;
    qToLittleEndian<quint32>(records, head.data() + 4);
    qToLittleEndian<quint16>(headLength * (fields + 1) + 1, head.data() + 8);
    qToLittleEndian<quint16>(fields + 1, head.data() + 10);
    for (int field = 0; field < fields; ++field) {
        QByteArray described = QByteArray("F" + QByteArray::number(field)).leftJustified(11, '\0');
        described += "C" + QByteArray(4, '\0') + '\1' + QByteArray(15, '\0');
        head += described;
    }
    return head + '\r' + (' ' + QByteArray(fields, 'x')).repeated(records) + '\x1A';
}

class OversizedFiles : public FilesTest {
protected:
    /// Reads the file as an import does, keeping a few cells of each line.
    void readAsImported(const QString& path, int widths = 0)
    {
        const TakeLine keepFew = [this](SheetLine line) { kept_.push_back(line.cells.mid(0, 5)); };
        if (path.contains(".xls"))
            readWorkbook(path, keepFew);
        else if (widths > 0)
            readFixedWidth(path, std::vector<int>(widths, 10), keepFew);
        else
            readCsv(path, keepFew);
    }

    std::vector<QList<Value>> kept_;
};

TEST_F(OversizedFiles, AreRefusedOrReadWithinBoundedMemory)
{
    constexpr qint64 megabyte = 1 << 20;
    const QByteArray commas(megabyte, ',');
    const QByteArray commaLines = (QByteArray(16'000, ',') + "x\n").repeated(1'300);
    const struct {
        const char* name;
        QByteArray contents;
        int widths;
        const char* refusal; ///< nothing if it is read
    } cases[]{
        {"a.xlsx", lastColumnInEachRow(4'000), 0, "到第 1221 列 XFC 欄已超過 2000 萬個儲存格"},
        {"b.xlsx", workbookOf("<worksheet><sheetData>", "<row/>", 64 * megabyte / 6, "</sheetData></worksheet>"), 0,
         "解壓縮後已有 16.1 MB，超過檔案的 100 倍"},
        {"c.xlsx", workbookOf("<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>", "x", 400 * megabyte, "</t>"), 0,
         "有超過 1 MB 不分段的內容"},
        {"a.xls", xlsReaching(65'536, 256), 0, "工作表的範圍到第 65536 列 IV 欄，檔案 0.1 MB 解壓縮後已有 256.0 MB"},
        {"b.xls", xlsReaching(0xFFFF'FFFF, 0xFFFF), 0, "範圍到第 4294967295 列 CRXO 欄，超過 2000 萬個儲存格"},
        {"c.xls", xlsReaching(4'096, 256), 0, nullptr},
        {"a.csv", commas, 0, "a.csv 第 1 行：超過 16384 欄"},
        {"b.csv", commaLines, 0, "到第 1250 行第 14752 欄已超過 2000 萬個儲存格"},
        {"c.csv", "a,\"" + QByteArray(20 * megabyte, '\n'), 0, "c.csv 第 1 行：超過 16 MB 仍未換行"},
        {"a.txt", QByteArray(20 * megabyte, '\n'), 3, "第 6666667 行第 3 欄已超過 2000 萬個儲存格"},
        {"b.txt", QByteArray(12 * megabyte, 'x'), 3, nullptr},
        {"c.txt", "x\n" + QByteArray(20 * megabyte, 'x'), 3, "c.txt 第 2 行：超過 16 MB 仍未換行"},
        // To the byte, wherever the line ends in the pieces read; its line end is not of it.
        {"d.csv", QByteArray(16 * megabyte, 'x') + "\r\n", 0, nullptr},
        {"e.csv", QByteArray(16 * megabyte + 1, 'x') + "\n", 0, "e.csv 第 1 行：超過 16 MB 仍未換行"},
        {"d.txt", "x\n" + QByteArray(16 * megabyte, 'x') + "\nx\n", 3, nullptr},
        {"e.txt", "x\n" + QByteArray(16 * megabyte + 1, 'x') + "\r\nx\n", 3, "e.txt 第 2 行：超過 16 MB 仍未換行"},
    };
    // As many cells as a sheet may hold, the blanks before each row's last counted, and millions of shared texts.
    constexpr int sharedTexts = 1'000'000;
    const QByteArray lastColumnInEachRow = R"(<row><c t="s"><v>7</v></c><c r="XFD1" t="s"><v>999999</v></c></row>)";
    const QByteArray filled =
        workbookOf("<worksheet><sheetData>", lastColumnInEachRow, sheetBounds::mostCells / sheetBounds::mostColumns,
                   "</sheetData></worksheet>", sharedTexts);
    const QString path = fileWith("filled.xlsx", filled);
    const auto peak = peakGrowthOf([&] { readAsImported(path); });
    ASSERT_EQ(kept_.size(), 1'220u);
    EXPECT_EQ(kept_.back().first(), "共用文字0000007");
    // The texts are held as compactly as their part holds them.
    constexpr qint64 textsUnpacked = qint64(sharedTexts) * 35;
    if (peak)
        EXPECT_LT(*peak, peakAllowedFor(textsUnpacked + 32 * megabyte)) << "the file weighs " << filled.size();
    kept_.clear();

    for (const auto& [name, contents, widths, refusal] : cases) {
        SCOPED_TRACE(name);
        const QString path = fileWith(name, contents);
        std::optional<Error> refused;
        const auto peak = peakGrowthOf([&] {
            try {
                readAsImported(path, widths);
            } catch (const Error& failure) {
                refused = failure;
            }
        });
        if (refusal) {
            ASSERT_TRUE(refused);
            EXPECT_THAT(refused->message().toStdString(), testing::HasSubstr(refusal));
        } else {
            EXPECT_FALSE(refused) << refused->what();
        }
        // In proportion to the file as it weighs, never to what it would unpack or spread into.
        if (peak)
            EXPECT_LT(*peak, peakAllowedFor(4 * contents.size() + 16 * megabyte))
                << "the file weighs " << contents.size();
        kept_.clear();
    }

    // A table is walked a record at a time, up to the bound on values.
    for (const int records : {79'000, 81'000}) {
        SCOPED_TRACE(records);
        const QByteArray table = dbfOf(250, records);
        const QString path = fileWith("a.dbf", table);
        std::optional<Error> refused;
        qsizetype walked = 0;
        const auto peak = peakGrowthOf([&] {
            try {
                DbfReader(path).forEach([&](const QList<Value>& record) { walked += record.size() == 250; });
            } catch (const Error& failure) {
                refused = failure;
            }
        });
        if (records * 250 > sheetBounds::mostCells) {
            ASSERT_TRUE(refused);
            EXPECT_THAT(refused->message().toStdString(), testing::HasSubstr("a.dbf：超過 2000 萬個欄位值"));
            EXPECT_EQ(walked, 0);
        } else {
            EXPECT_FALSE(refused) << refused->what();
            EXPECT_EQ(walked, records);
        }
        // Neither the table nor the file is ever held whole.
        if (peak)
            EXPECT_LT(*peak, peakAllowedFor(16 * megabyte));
    }
    EXPECT_EQ(readDbf(fileWith("b.dbf", dbfOf(250, 2))).records.size(), 2u);

    // Too large to be read at all.
    QFile huge(folder.filePath("huge.csv"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(sheetBounds::mostFileBytes + 1));
    huge.close();
    EXPECT_THAT([&] { readAsImported(huge.fileName()); },
                failsWith("huge.csv：檔案有 128.1 MB，超過 128 MB，檔案過大或已損壞"));
}

TEST_F(OversizedFiles, ThatArePipesAreRefusedUnread)
{
    // A pipe that nobody writes would keep a read waiting for ever.
    for (const QString name : {"a.csv", "a.txt", "a.xlsx", "a.xls", "a.dbf"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const auto read = [&] {
            if (name.endsWith(".dbf"))
                readDbf(path);
            else
                readAsImported(path, name.endsWith(".txt") ? 3 : 0);
        };
        EXPECT_THAT(read, failsWith((QDir::toNativeSeparators(path) + "：不是一般檔案").toStdString()));
        EXPECT_THAT([&] { readSheet(path); }, failsWith("不是一般檔案"));
    }
}

} // namespace
} // namespace kesta
