// Reads comma-separated and fixed-width text.

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/sheet_formats.h"

#include <QStringDecoder>

namespace kesta {
namespace {

/// Old programs end their files with this.
constexpr char16_t endOfFileMark = 0x1A;

/// The text with every line ended by a line feed. The bytes are let go of once they are read.
QString linesOf(const QString& path, QByteArray contents)
{
    const bool utf16 = contents.startsWith("\xFF\xFE") || contents.startsWith("\xFE\xFF");
    QString text = utf16 ? QString(QStringDecoder(QStringDecoder::Utf16)(contents)) : decodeText(contents);
    contents.clear();
    while (text.endsWith(QChar(endOfFileMark)))
        text.chop(1);
    text.replace("\r\n", "\n").replace(u'\r', u'\n');
    for (const QChar unreadable : {QChar(QChar::Null), QChar(QChar::ReplacementCharacter)}) {
        if (const qsizetype at = text.indexOf(unreadable); at >= 0)
            throw lineError(path, int(QStringView(text).first(at).count(u'\n')) + 1, "含有無法辨識的字元");
    }
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

class CsvParser {
public:
    CsvParser(const QString& text, LineSink& sink)
        : path_(sink.path()), sink_(sink), at_(text.begin()), end_(text.end())
    {
    }

    void read()
    {
        qsizetype lastLength = 0;
        for (; at_ != end_; ++lineNumber_) {
            SheetLine line{lineNumber_};
            line.cells.reserve(lastLength);
            do {
                sink_.makeRoom(line, line.cells.size() + 1);
                line.cells.append(cell());
            } while (*at_++ == u',');
            lastLength = line.cells.size();
            sink_.add(std::move(line));
        }
    }

private:
    // The text ends with a line feed, so only a quoted cell can run into its end.
    bool atCellEnd() const { return *at_ == u',' || *at_ == u'\n'; }
    void skipBlanks()
    {
        while (*at_ == u' ')
            ++at_;
    }

    QString cell()
    {
        const QChar* first = at_;
        skipBlanks();
        if (*at_ == u'"')
            return textOfFormula(quotedCell());
        while (!atCellEnd())
            ++at_;
        return textOfFormula(QString(first, at_ - first));
    }

    /// A spreadsheet shows ="007" as the text 007.
    static QString textOfFormula(QString cell)
    {
        if (cell.size() < 3 || !cell.startsWith(u"=\"") || !cell.endsWith(u'"'))
            return cell;
        QString inner = cell.sliced(2, cell.size() - 3);
        if (QString(inner).remove(QStringLiteral("\"\"")).contains(u'"'))
            return cell;
        return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }

    QString quotedCell()
    {
        const int firstLine = lineNumber_;
        QString text;
        while (true) {
            const QChar* first = ++at_;
            for (; at_ != end_ && *at_ != u'"'; ++at_)
                lineNumber_ += *at_ == u'\n';
            if (at_ == end_)
                throw lineError(path_, firstLine, "引號未成對");
            text.append(first, at_ - first);
            if (*++at_ != u'"')
                break;
            text += u'"';
        }
        skipBlanks();
        if (!atCellEnd())
            throw lineError(path_, firstLine, "引號未成對");
        return text;
    }

    const QString& path_;
    LineSink& sink_;
    const QChar* at_;
    const QChar* end_;
    int lineNumber_ = 1;
};

} // namespace

void parseCsv(QByteArray contents, LineSink& sink)
{
    const QString text = linesOf(sink.path(), std::move(contents));
    CsvParser(text, sink).read();
}

void readFixedWidth(const QString& path, const std::vector<int>& widths, const TakeLine& take)
{
    LineSink sink(path, take);
    const QString text = linesOf(path, readBoundedFile(path));
    int number = 0;
    for (qsizetype start = 0, end = 0; start < text.size(); start = end + 1) {
        end = text.indexOf(u'\n', start);
        QStringView rest = QStringView(text).sliced(start, end - start);
        SheetLine line{++number};
        for (const int width : widths) {
            // A column is never wider in characters than in bytes.
            const QString cell = cutToWidth(rest.first(std::min<qsizetype>(width, rest.size())).toString(), width);
            if (cell.size() < rest.size() && big5Width(cell) < width)
                throw lineError(path, number,
                                QString("第 %1 欄的結尾切到中文字，請檢查欄位長度").arg(line.cells.size() + 1));
            rest = rest.sliced(cell.size());
            line.cells.append(trimRight(cell));
        }
        sink.add(std::move(line));
    }
}

} // namespace kesta
