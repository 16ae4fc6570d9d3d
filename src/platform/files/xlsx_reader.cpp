#include "platform/files/scratch_file.h"
#include "platform/files/sheet_formats.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include <cmath>

namespace kesta {
namespace {

constexpr unsigned largestPart = 512 << 20;
constexpr int mostColumns = 16'384;
constexpr int mostDays = 3'000'000;

/// What a cell's number stands for, going by the format it is shown in.
enum class Meaning { Number, Day, TimeOfDay };

Meaning meaningOfBuiltInFormat(int id)
{
    const auto within = [id](int first, int last) { return id >= first && id <= last; };
    if (within(18, 21) || within(32, 35) || within(45, 47) || within(55, 56))
        return Meaning::TimeOfDay;
    return within(14, 22) || within(27, 36) || within(50, 58) ? Meaning::Day : Meaning::Number;
}

Meaning meaningOfFormat(QString code)
{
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
        if (letter < u'A' || letter > u'Z' || column > mostColumns)
            break;
        column = column * 26 + (letter.unicode() - u'A' + 1);
    }
    return column - 1;
}

class Workbook {
public:
    Workbook(const QString& path, const QByteArray& contents) : path_(path)
    {
        copy_.write(contents);
        zip_.reset(unzOpen64(copy_.nativePath().constData()));
        if (!zip_)
            throw damagedWorkbook(path_);
    }

    SheetLines firstSheet()
    {
        const QString sheetId = readCatalogue();
        QString sheetPart;
        forEachElement("xl/_rels/workbook.xml.rels", [&](QXmlStreamReader& xml) {
            const QXmlStreamAttributes link = xml.attributes();
            const QString target = link.value("Target").toString();
            const QString part = QDir::cleanPath(target.startsWith(u'/') ? target.sliced(1) : "xl/" + target);
            if (link.value("Type").endsWith(u"/sharedStrings"))
                readSharedTexts(part);
            else if (link.value("Type").endsWith(u"/styles"))
                readStyles(part);
            else if (link.value("Id") == sheetId)
                sheetPart = part;
        });
        return readSheet(sheetPart);
    }

private:
    QByteArray unpack(const QString& part)
    {
        constexpr int inAnyCase = 2;
        void* zip = zip_.get();
        unz_file_info64 entry{};
        if (unzLocateFile(zip, part.toUtf8(), inAnyCase) != UNZ_OK ||
            unzGetCurrentFileInfo64(zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            entry.uncompressed_size > largestPart || unzOpenCurrentFile(zip) != UNZ_OK)
            throw damagedWorkbook(path_);
        QByteArray contents(qsizetype(entry.uncompressed_size), Qt::Uninitialized);
        const int length = unzReadCurrentFile(zip, contents.data(), unsigned(contents.size()));
        // Closing checks the sum.
        if (unzCloseCurrentFile(zip) != UNZ_OK || length != contents.size())
            throw damagedWorkbook(path_);
        return contents;
    }

    void forEachElement(const QString& part, const std::function<void(QXmlStreamReader&)>& visit)
    {
        QXmlStreamReader xml(unpack(part));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                visit(xml);
        }
        if (xml.hasError())
            throw damagedWorkbook(path_);
    }

    /// Gives the id of the first sheet.
    QString readCatalogue()
    {
        QString sheetId;
        forEachElement("xl/workbook.xml", [&](QXmlStreamReader& xml) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == u"date1904" && (attribute.value() == u"1" || attribute.value() == u"true"))
                    dayZero_ = Date(1904, 1, 1);
                if (xml.name() == u"sheet" && attribute.name() == u"id" && sheetId.isEmpty())
                    sheetId = attribute.value().toString();
            }
        });
        return sheetId;
    }

    void readSharedTexts(const QString& part)
    {
        forEachElement(part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"si")
                sharedTexts_ += readText(xml);
        });
    }

    void readStyles(const QString& part)
    {
        QHash<int, Meaning> ownFormats;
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

    SheetLines readSheet(const QString& part)
    {
        SheetLines lines;
        SheetLine line;
        forEachElement(part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"row") {
                const int number = xml.attributes().value("r").toInt();
                keepLine(lines, std::exchange(line, {number > 0 ? number : line.number + 1}));
            } else if (xml.name() == u"c") {
                const qsizetype column = std::max<qsizetype>(columnOf(xml.attributes().value("r")), line.cells.size());
                if (column >= mostColumns)
                    throw damagedWorkbook(path_);
                line.cells.resize(column);
                line.cells.append(readCell(xml, line.number));
            }
        });
        keepLine(lines, std::move(line));
        return lines;
    }

    Value readCell(QXmlStreamReader& xml, int line) const
    {
        const QString type = xml.attributes().value("t").toString();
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
        if (!isNumber || (type == u"s" && !(number >= 0 && number < double(sharedTexts_.size()))))
            throw lineError(path_, line, "儲存格已損壞");
        if (type == u"s")
            return sharedTexts_[qsizetype(number)];
        return type == u"b" ? Value(number != 0) : meant(number, meaning, line);
    }

    Value meant(double number, Meaning meaning, int line) const
    {
        constexpr int secondsInDay = 24 * 60 * 60;
        if (meaning == Meaning::Number || !(std::abs(number) < mostDays))
            return sheetNumber(path_, line, number);
        if (meaning == Meaning::TimeOfDay)
            return QTime(0, 0).addSecs(qRound((number - std::floor(number)) * secondsInDay)).toString(Qt::ISODate);
        return number == 0 ? Date() : dayZero_.addDays(int(std::floor(number)));
    }

    QString path_;
    ScratchFile copy_{"book.xlsx"};
    std::unique_ptr<void, decltype(&unzClose)> zip_{nullptr, unzClose};
    Date dayZero_{1899, 12, 30};
    QStringList sharedTexts_;
    QList<Meaning> meaningOfStyle_;
};

} // namespace

SheetLines parseXlsx(const QString& path, const QByteArray& contents)
{
    return Workbook(path, contents).firstSheet();
}

} // namespace kesta
