/*
 * Reads the first sheet of a workbook archive and hands its rows to a LineSink one at a time. The
 * Workbook copies the file, opens the copy with the zip library and reads the parts in a set
 * order: catalogue, relations, shared texts, styles and then the sheet. The sheet comes last
 * because its cells hold only indexes into the texts and styles. Parts are parsed while they
 * unpack, through a PartStream that adds to one count of unpacked bytes, so the limits hold for
 * the workbook as a whole. Damage and excess end the reading with an exception.
 */
#include "platform/files/file_libraries.h"
#include "platform/files/scratch_file.h"
#include "platform/files/sheet_formats.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace kesta {
namespace {

constexpr int mostColumns = sheetBounds::mostColumns;
constexpr int mostDays = 3'000'000;

/// What a cell's number stands for, going by the format it is shown in.
enum class Meaning { Number, Day, TimeOfDay };

// The times are tested first because some of their ranges lie within those of the days: 20 is a
// time although 14 to 22 are days, and 22 itself is left to the days.
Meaning meaningOfBuiltInFormat(int id)
{
    const auto within = [id](int first, int last) { return id >= first && id <= last; };
    if (within(18, 21) || within(32, 35) || within(45, 47) || within(55, 56))
        return Meaning::TimeOfDay;
    return within(14, 22) || within(27, 36) || within(50, 58) ? Meaning::Day : Meaning::Number;
}

Meaning meaningOfFormat(QString code)
{
    // Quoted words, bracketed parts, escaped characters and exponents go first, as their letters
    // would pass for date parts. "0.00E+00" becomes "0.0000", a number, while "[$-404]e/mm/dd"
    // keeps its e and is a day. The pattern is in small letters, so the code is lowered before it.
    static const QRegularExpression noPartOfDate(R"("[^"]*"|\[[^\]]*\]|[\\_*].|general|e[+-])");
    code = code.toLower().remove(noPartOfDate);
    if (code.contains(u'y') || code.contains(u'd') || code.contains(u'e'))
        return Meaning::Day;
    return code.contains(u'h') || code.contains(u's') ? Meaning::TimeOfDay : Meaning::Number;
}

/// The text of a string item, in one piece or in runs, without its phonetic guide.
QString readText(QXmlStreamReader& xml)
{
    QString text;
    // The depth counts the open elements: the item itself and the run being read. Two runs with
    // "A" and "B" take it through 1, 2, 1, 2, 1, 0 and give "AB", with the reader left at the
    // item's end.
    for (int depth = 1; depth > 0 && !xml.hasError();) {
        if (!xml.readNextStartElement())
            --depth;
        else if (xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.name() == u"r")
            ++depth;
        else
            xml.skipCurrentElement();
    }
    // Characters that XML cannot hold are written as _x000D_.
    constexpr int escapeLength = 7;
    // The search goes on behind the character just put in, so that this one is not decoded twice:
    // "_x005F_x000D_" becomes the literal text "_x000D_".
    for (qsizetype at = text.indexOf(u"_x"); at >= 0; at = text.indexOf(u"_x", at + 1)) {
        bool isCode = false;
        const char16_t code = QStringView(text).mid(at + 2, 4).toUShort(&isCode, 16);
        if (isCode && at + escapeLength <= text.size() && text[at + escapeLength - 1] == u'_')
            text.replace(at, escapeLength, QChar(code));
    }
    return text;
}

/// "C7" is column 2; -1 if it names no column.
int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar letter : reference) {
        // The bound is checked before the multiplication, so a long run of letters stops growing
        // just past it and cannot overflow. "AB7" goes 1, 28 and gives column 27.
        if (letter < u'A' || letter > u'Z' || column > mostColumns)
            break;
        column = column * 26 + (letter.unicode() - u'A' + 1);
    }
    return column - 1;
}

/// The part of the archive that is open, as it unpacks. It stops with an error once the workbook has unpacked more than
/// the bounds allow, which the reader then finds in `refusal`.
class PartStream : public QIODevice {
public:
    PartStream(void* zip, qint64& unpacked, qint64 packed) : zip_(zip), unpacked_(unpacked), packed_(packed)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool failed() const { return failed_; }
    const std::optional<QString>& refusal() const { return refusal_; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        using namespace sheetBounds;
        // Less than an unbroken run, so that only a run that crosses from one read to the next can be one.
        constexpr qint64 mostAtOnce = mostUnbrokenBytes / 16;
        const int length = fileLibraries().unzReadCurrentFile(zip_, data, unsigned(std::min(most, mostAtOnce)));
        if (length < 0) {
            failed_ = true;
            return -1;
        }
        unpacked_ += length;
        const QByteArrayView read(data, length);
        if (const qsizetype first = read.indexOf('<'); first < 0) {
            unbroken_ += length;
        } else {
            // The bytes before the first tag still belong to the run from earlier reads. With 10
            // carried over, a read of 100 bytes with tags at 5 and 80 first makes 15 and then
            // leaves 19 for the next read. A run over the bound is not reset, so that the check
            // below sees it.
            unbroken_ += first;
            if (unbroken_ <= mostUnbrokenBytes)
                unbroken_ = length - read.lastIndexOf('<') - 1;
        }
        if (unbroken_ > mostUnbrokenBytes)
            refusal_ = QString("有超過 %1 MB 不分段的內容").arg(mostUnbrokenBytes >> 20);
        else if (unpacked_ > mostUnpackedBytes)
            refusal_ = QString("解壓縮後超過 %1 MB").arg(mostUnpackedBytes >> 20);
        else if (unpacked_ > ratioFreeBytes && unpacked_ / mostUnpackedRatio > packed_)
            refusal_ = unpackedTooMuch(packed_, unpacked_);
        return refusal_ ? -1 : length;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void* zip_;
    qint64& unpacked_;
    qint64 packed_;
    /// Since the last tag began.
    qint64 unbroken_ = 0;
    bool failed_ = false;
    std::optional<QString> refusal_;
};

/// Reads the parts as they unpack, so that only what the sheet's lines need is held: the shared texts and the styles.
class Workbook {
public:
    explicit Workbook(LineSink& sink) : sink_(sink), packed_(QFileInfo(sink.path()).size())
    {
        requireBoundedSize(sink_.path());
        copy_.copy(sink_.path());
        zip_.reset(fileLibraries().unzOpen64(copy_.nativePath().constData()));
        if (!zip_)
            throw damagedWorkbook(sink_.path());
    }

    void readFirstSheet()
    {
        const QString sheetId = readCatalogue();
        // One part unpacks at a time.
        QStringList textParts, styleParts;
        QString sheetPart;
        forEachElement("xl/_rels/workbook.xml.rels", [&](QXmlStreamReader& xml) {
            const QXmlStreamAttributes link = xml.attributes();
            const QString target = link.value("Target").toString();
            // A target counts from the archive's root if it starts with a slash, otherwise from
            // "xl/": both "/xl/styles.xml" and "styles.xml" give "xl/styles.xml".
            const QString part = QDir::cleanPath(target.startsWith(u'/') ? target.sliced(1) : "xl/" + target);
            if (link.value("Type").endsWith(u"/sharedStrings"))
                textParts += part;
            else if (link.value("Type").endsWith(u"/styles"))
                styleParts += part;
            else if (link.value("Id") == sheetId)
                sheetPart = part;
        });
        for (const QString& part : textParts)
            readSharedTexts(part);
        for (const QString& part : styleParts)
            readStyles(part);
        readSheet(sheetPart);
    }

private:
    // Calls `visit` at each start element that the loop reaches. A visitor may read the element to
    // its end, as for a text, or leave it open, as for a row, whose cells then reach the same
    // visitor. If something throws, the part is closed together with the archive.
    void forEachElement(const QString& part, const std::function<void(QXmlStreamReader&)>& visit)
    {
        constexpr int inAnyCase = 2;
        void* zip = zip_.get();
        if (fileLibraries().unzLocateFile(zip, part.toUtf8(), inAnyCase) != UNZ_OK ||
            fileLibraries().unzOpenCurrentFile(zip) != UNZ_OK)
            throw damagedWorkbook(sink_.path());
        PartStream stream(zip, unpacked_, packed_);
        QXmlStreamReader xml(&stream);
        while (!xml.atEnd() && !stream.refusal()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                visit(xml);
        }
        // Asked before the XML errors, because a refused read also cuts the XML short and would
        // otherwise be reported as damage.
        if (stream.refusal())
            throw sheetTooLarge(sink_.path(), *stream.refusal());
        // Closing checks the sum of what was read whole.
        if (fileLibraries().unzCloseCurrentFile(zip) != UNZ_OK || xml.hasError() || stream.failed())
            throw damagedWorkbook(sink_.path());
    }

    /// Gives the id of the first sheet.
    QString readCatalogue()
    {
        QString sheetId;
        forEachElement("xl/workbook.xml", [&](QXmlStreamReader& xml) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == u"date1904" && (attribute.value() == u"1" || attribute.value() == u"true"))
                    dayZero_ = Date(1904, 1, 1);
                // The name comes without its prefix, so this finds "r:id" but not "sheetId". Only
                // the first sheet fills the empty id.
                if (xml.name() == u"sheet" && attribute.name() == u"id" && sheetId.isEmpty())
                    sheetId = attribute.value().toString();
            }
        });
        return sheetId;
    }

    void readSharedTexts(const QString& part)
    {
        forEachElement(part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"si") {
                sink_.count(1);
                sharedTexts_ += readText(xml).toUtf8();
                sharedEnds_.push_back(quint32(sharedTexts_.size()));
            }
        });
    }

    void readStyles(const QString& part)
    {
        QHash<int, Meaning> ownFormats;
        // Elements named xf stand in more than one list, but a cell's style index counts only
        // those in cellXfs. The workbook's own formats precede that list in the part, so they are
        // known by the time its styles look them up.
        bool amongCellStyles = false;
        forEachElement(part, [&](QXmlStreamReader& xml) {
            const int format = xml.attributes().value("numFmtId").toInt();
            if (xml.name() == u"numFmt")
                ownFormats[format] = meaningOfFormat(xml.attributes().value("formatCode").toString());
            else if (xml.name().endsWith(u"Xfs"))
                amongCellStyles = xml.name() == u"cellXfs";
            else if (xml.name() == u"xf" && amongCellStyles)
                meaningOfStyle_ += ownFormats.value(format, meaningOfBuiltInFormat(format));
        });
    }

    void readSheet(const QString& part)
    {
        SheetLine line;
        forEachElement(part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"row") {
                const int number = xml.attributes().value("r").toInt();
                // A row's start hands on the line before it, and the last line follows after the
                // loop. The new number is worked out before the old line is moved away: a row
                // without "r" after row 3 becomes 4.
                sink_.add(std::exchange(line, {number > 0 ? number : line.number + 1}));
            } else if (xml.name() == u"c") {
                // A cell never lands on one already read: without a usable reference, or with one
                // that points back, it goes next in line. After A1, a cell D1 gives column 3, and
                // the gap is filled with two empty values.
                const qsizetype column = std::max<qsizetype>(columnOf(xml.attributes().value("r")), line.cells.size());
                sink_.makeRoom(line, column + 1);
                line.cells.resize(column);
                line.cells.append(readCell(xml, line.number));
            }
        });
        sink_.add(std::move(line));
    }

    Value readCell(QXmlStreamReader& xml, int line) const
    {
        const QString type = xml.attributes().value("t").toString();
        // Taken before the children are read, as the attributes are those of the current element.
        // A cell without a style uses style 0, and an index past the list means a plain number.
        const Meaning meaning = meaningOfStyle_.value(xml.attributes().value("s").toInt());
        QString text;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v")
                text = xml.readElementText();
            else if (xml.name() == u"is")
                text = readText(xml);
            else
                xml.skipCurrentElement();
        }
        if (text.isEmpty() || type == u"str" || type == u"inlineStr" || type == u"e")
            return text;
        if (type == u"d")
            return Date(QDateTime::fromString(text, Qt::ISODate).date());

        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        // The index is checked while still a double, before the cast. The negated form also
        // catches a NaN, which fails both comparisons.
        if (!isNumber || (type == u"s" && !(number >= 0 && number < double(sharedEnds_.size()))))
            throw lineError(sink_.path(), line, "儲存格已損壞");
        if (type == u"s")
            return sharedText(qsizetype(number));
        return type == u"b" ? Value(number != 0) : meant(number, meaning, line);
    }

    QString sharedText(qsizetype index) const
    {
        const quint32 start = index > 0 ? sharedEnds_[index - 1] : 0;
        return QString::fromUtf8(QByteArrayView(sharedTexts_).sliced(start, sharedEnds_[index] - start));
    }

    Value meant(double number, Meaning meaning, int line) const
    {
        constexpr int secondsInDay = 24 * 60 * 60;
        // Written as a negation so that a NaN is not taken for a day either. What passes is small
        // enough for the cast to int below.
        if (meaning == Meaning::Number || !(std::abs(number) < mostDays))
            return sheetNumber(sink_.path(), line, number);
        // Only the fraction of the day counts: 1.75 gives "18:00:00". The floor keeps it positive
        // for negative numbers, and a fraction that rounds up to a whole day wraps to midnight.
        if (meaning == Meaning::TimeOfDay)
            return QTime(0, 0).addSecs(qRound((number - std::floor(number)) * secondsInDay)).toString(Qt::ISODate);
        return number == 0 ? Date() : dayZero_.addDays(int(std::floor(number)));
    }

    LineSink& sink_;
    qint64 packed_;
    qint64 unpacked_ = 0;
    // Declared before `zip_`, so that it is destroyed after it: the archive is closed while its
    // copy still exists.
    ScratchFile copy_{"book.xlsx"};
    std::unique_ptr<void, decltype(&unzClose)> zip_{nullptr, fileLibraries().unzClose};
    // Spreadsheets count a February 29 in 1900 that never was. From this day their numbers come
    // out right from March 1, 1900 on, which is 61; 45292 is January 1, 2024. The catalogue may
    // replace it, so it is read before any cell.
    Date dayZero_{1899, 12, 30};
    /// The texts that cells share, one after another in UTF-8, and where each ends: never more than the part that
    /// holds them unpacks to, which the bounds keep within 32-bit places.
    QByteArray sharedTexts_;
    std::vector<quint32> sharedEnds_;
    QList<Meaning> meaningOfStyle_;
};

} // namespace

void parseXlsx(LineSink& sink)
{
    Workbook(sink).readFirstSheet();
}

} // namespace kesta
