/*
 * Repairs the headers of DBF tables and memo files in place, so that the numbers stored there
 * agree with the file's size. UFIXDBF turns away a header that looks implausible, while FixTable
 * also replaces an unknown type byte and talks to the user; both read through TableHeader and
 * correct the count with mendCount. UFIXFPT does the like for a memo file's next free block. The
 * conversions at the end serve both byte orders.
 */
#include "admin/rules/table_file_repair.h"

#include "framework/library/site.h"
#include "platform/core/paths.h"

namespace kesta {

namespace {

constexpr int headerBytes = 32;
constexpr int shortestTable = 64;
constexpr int countOffset = 4;
constexpr int memoHeaderBytes = 8;
constexpr char usualType = 0x30;
constexpr std::array tableTypes{0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};

// A snapshot of the header as it was read; later writes to the file do not change it.
struct TableHeader {
    explicit TableHeader(QFile& file) : size(file.size())
    {
        // A file shorter than the header is padded with zeros, so that the fields below can be
        // taken without running past the end.
        const QByteArray bytes = file.read(headerBytes).leftJustified(headerBytes, '\0');
        type = quint8(bytes[0]);
        count = qFromLittleEndian<quint32>(bytes.constData() + countOffset);
        length = Word2Dec(bytes.mid(8, 2));
        recordLength = Word2Dec(bytes.mid(10, 2));
    }

    bool hasKnownType() const { return std::ranges::count(tableTypes, type) > 0; }
    /// Without a record length nothing can be said against the stored count.
    quint32 expectedCount() const
    {
        // With a size of 1322, a header of 321 and records of 50 bytes, 1001 / 50 gives 20; the
        // division drops the odd byte, such as an end-of-file mark. A file no longer than its
        // header has 0 records.
        return size <= length ? 0 : recordLength == 0 ? count : quint32((size - length) / recordLength);
    }

    qint64 size;
    int type;
    quint32 count;
    int length;
    int recordLength;
};

bool openExisting(QFile& file)
{
    // ReadWrite alone would create a missing file; ExistingOnly makes that a failure.
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

int openFailure(const QFile& file)
{
    return file.exists() ? repair::accessDenied : repair::fileNotFound;
}

void overwrite(QFile& file, qint64 offset, const QByteArray& bytes)
{
    if (!file.seek(offset) || !writeAll(file, bytes))
        throw fileError("無法寫入檔案", file.fileName(), failureOf(file));
    putOnDisk(file, file.fileName());
}

bool mendCount(QFile& file, const TableHeader& header)
{
    const quint32 expected = header.expectedCount();
    // The low word goes first, and each word has its low byte first: 70000, hex 11170, is written
    // as 70 11 01 00.
    if (expected != header.count)
        overwrite(file, countOffset, Dec2Word(int(expected & 0xffff)) + Dec2Word(int(expected >> 16)));
    return expected != header.count;
}

} // namespace

int UFIXDBF(const QString& path)
{
    QFile file(path);
    if (!openExisting(file))
        return openFailure(file);
    const TableHeader header(file);
    if (header.size <= shortestTable)
        return repair::tooShort;
    if (!header.hasKnownType())
        return repair::unknownType;
    // These tests come before the count is touched: a header length beyond the end of the file
    // would make the expected count 0 and wipe out the stored one.
    if (header.length > header.size || header.length <= shortestTable || header.recordLength == 0)
        return repair::badLengths;
    // No known type is 0, so a corrected table cannot be mistaken for a sound one.
    return mendCount(file, header) ? header.type : repair::sound;
}

int UFIXFPT(const QString& path)
{
    QFile file(path);
    if (!openExisting(file))
        return openFailure(file);
    if (file.size() < memoHeaderBytes)
        return repair::tooShort;
    const QByteArray blockSize = file.read(memoHeaderBytes).right(2);
    // A stored block size of 0 is taken as 1, so that the division cannot fail. With blocks of 64
    // bytes, a file of 6400 bytes has 100 as its next free block.
    const qint64 nextFree = file.size() / std::max<qint64>(UnMSBLSB(blockSize), 1);
    // All eight header bytes are written, even if they were right: four for the block number, two
    // zeros, and the block size as it was read.
    overwrite(file, 0, ToMSBLSB(nextFree, 4) + ToMSBLSB(0, 2) + blockSize);
    return repair::sound;
}

int FixTable(const Site& site, const QString& name, bool makeCopy, bool showSteps)
{
    constexpr int noFile = -1;
    constexpr int notOpened = -2;
    const auto step = [&](const QString& chinese, const QString& english) {
        if (showSteps)
            site.prompter().msgbox(site.text(chinese, english));
    };
    const QString chosen =
        !name.trimmed().isEmpty()
            ? name
            : site.prompter().chooseFileToOpen(site.text("選擇需要修復的表格", "Select need to fix table"),
                                               site.folder().path(), site.text("表格名稱", "Table name") + " (*)");
    if (chosen.isEmpty())
        return noFile;
    QFile file(site.folder().resolve(chosen));
    // Copied before the file is opened for writing, so the copy has the bytes from before the
    // repair: "orders.dbf" gives "orders.FIX".
    if (const QFileInfo place(file); makeCopy && file.exists())
        writeFile(place.dir().filePath(place.completeBaseName() + ".FIX"), readFile(file.fileName()));
    // The chooser offers every file, and this "repair" would ruin one of our own containers.
    if (!openExisting(file) || file.size() < headerBytes || file.peek(headerBytes).startsWith("SQLite format")) {
        // Files under 32 bytes and SQLite containers end here too, with the same result as one
        // that cannot be opened.
        step("W表格開啟確誤!", "WTable open error!");
        return notOpened;
    }

    step("D------開始檢查文件錯誤\n1、檢查文件類型字節", "D------Start check the file error\n1、check file type");
    // The peek above did not move the read position, so the header is still read from offset 0.
    const TableHeader header(file);
    if (!header.hasKnownType())
        overwrite(file, 0, QByteArray(1, usualType));
    const bool recounted = mendCount(file, header);
    file.close();
    if (recounted)
        step("D 2、檢查表記錄數目     錯誤！！已修復！",
             "D 2、Check the number of table records     error！！fiexed！");
    else
        step("D 2、檢查表記錄數目     正常", "D 2、Check the number of table records     normal");

    // `header` still has the type byte as first read, so a type repair made above is counted here.
    // The result is 0, 1 or 2.
    const int repairs = int(!header.hasKnownType()) + int(recounted);
    const QString number = QString::number(repairs).rightJustified(5);
    if (repairs == 0)
        step("S檢查無誤,或無法修覆", "SCheck, or repair can not be covered");
    else
        step("S共修覆" + number + "個錯誤,修覆完成", "STotal fiexed" + number + "errors,revised cover is complete");
    return repairs;
}

QByteArray Dec2Word(int number)
{
    const QByteArray bytes = ToMSBLSB(number, 2);
    return bytes.right(1) + bytes.left(1);
}

int Word2Dec(const QByteArray& bytes)
{
    return int(UnMSBLSB(bytes.mid(1, 1) + bytes.left(1)));
}

QByteArray ToMSBLSB(qint64 number, int count)
{
    QByteArray bytes;
    // The low byte is taken first and each later one goes in front: 300 in two bytes gives 01 2C.
    // What does not fit is dropped, so 300 in one byte gives 2C.
    for (; bytes.size() < count; number >>= CHAR_BIT)
        bytes.prepend(char(number));
    return bytes;
}

qint64 UnMSBLSB(const QByteArray& bytes)
{
    qint64 number = 0;
    // Without the cast a byte from 80 hex up could count as negative and set all the higher bits.
    // No bytes give 0.
    for (const char byte : bytes)
        number = number << CHAR_BIT | quint8(byte);
    return number;
}

} // namespace kesta
