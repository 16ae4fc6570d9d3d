// Reads comma-separated and fixed-width text.

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/sheet_formats.h"

#include <QStringDecoder>

namespace kesta {
namespace {

/// Old programs end their files with this.
constexpr char16_t endOfFileMark = 0x1A;

/// Of the line of bytes or characters that ends at `end`, a carriage return before its line feed left out.
template <class Text>
qsizetype lineLength(const Text& text, qsizetype end)
{
    return end - qsizetype(end > 0 && text[end - 1] == u'\r');
}

/// A file's text, a run of whole lines at a time, each ended by a line feed: only a piece of the file is held. Text is
/// UTF-16 when the file begins with its mark, else UTF-8 when the whole file is valid as that, else Big5.
class TextPieces {
public:
    explicit TextPieces(const QString& path) : path_(path)
    {
        requireBoundedSize(path);
        openToRead(file_, path);
        const QByteArray mark = file_.peek(utf8Mark.size());
        if (mark.startsWith("\xFF\xFE") || mark.startsWith("\xFE\xFF")) {
            utf16_.emplace(QStringDecoder::Utf16);
            return;
        }
        if (mark == utf8Mark) {
            file_.skip(utf8Mark.size());
            return;
        }
        // Whether the text is UTF-8 is known only once all of it has been seen, so the file is read twice rather than
        // held in between.
        while (!big5_ && !atEnd_) {
            const QByteArray bytes = nextBytes();
            big5_ = !isUtf8(bytes);
            lines_ += int(std::ranges::count(bytes, '\n'));
        }
        file_.seek(0);
        atEnd_ = false;
        carried_.clear();
        lines_ = 0;
    }

    /// Appends the next lines, with every line end made a line feed; false once there are none.
    bool next(QString& text)
    {
        if (atEnd_)
            return false;
        QString piece = decoded(nextBytes());
        if (utf16_) {
            piece.prepend(std::exchange(carriedText_, {}));
            // The line that this piece ends began in those before it; the others lie within it.
            const qsizetype firstFeed = piece.indexOf(u'\n');
            requireBoundedLine(lineLength(piece, firstFeed < 0 ? piece.size() : firstFeed));
            if (const qsizetype lastFeed = piece.lastIndexOf(u'\n'); !atEnd_) {
                carriedText_ = piece.sliced(lastFeed + 1);
                piece.truncate(lastFeed + 1);
                requireBoundedLine(carriedText_.size());
            }
        }
        if (atEnd_) {
            while (piece.endsWith(QChar(endOfFileMark)))
                piece.chop(1);
            if (!piece.isEmpty() && !piece.endsWith(u'\r') && !piece.endsWith(u'\n'))
                piece += u'\n';
        }
        piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        for (const QChar unreadable : {QChar(QChar::Null), QChar(QChar::ReplacementCharacter)}) {
            if (const qsizetype at = piece.indexOf(unreadable); at >= 0)
                throw lineError(path_, lines_ + int(QStringView(piece).first(at).count(u'\n')) + 1,
                                "含有無法辨識的字元");
        }
        lines_ += int(std::ranges::count(QStringView(piece), u'\n'));
        text += piece;
        return !piece.isEmpty() || !atEnd_;
    }

    bool atEnd() const { return atEnd_; }

    /// Throws once the line that follows those handed on, or the one given, holds more than a line may, in bytes or in
    /// characters.
    void requireBoundedLine(qsizetype length, std::optional<int> line = {}) const
    {
        if (length > sheetBounds::mostLineBytes)
            throw lineError(path_, line.value_or(lines_ + 1),
                            QString("超過 %1 MB 仍未換行，檔案過大或已損壞").arg(sheetBounds::mostLineBytes >> 20));
    }

private:
    /// What a read of the file brings, up to the last line feed in it; at the end, whatever is left.
    QByteArray nextBytes()
    {
        constexpr qint64 readBytes = 1 << 20;
        QByteArray piece = std::exchange(carried_, {});
        while (true) {
            const QByteArray read = file_.read(readBytes);
            if (file_.error() != QFile::NoError)
                throw fileError("無法讀取檔案", path_, failureOf(file_, FileAccess::Reading));
            if (read.isEmpty()) {
                atEnd_ = true;
                return piece;
            }
            // UTF-16 is split where its decoder has made text of it.
            const qsizetype lastFeed = utf16_ ? read.size() - 1 : read.lastIndexOf('\n');
            if (lastFeed < 0) {
                piece += read;
                requireBoundedLine(lineLength(piece, piece.size()));
                continue;
            }
            piece += QByteArrayView(read).first(lastFeed + 1);
            carried_ = read.sliced(lastFeed + 1);
            // The line that this read ends began in those before it; the others lie within this one.
            if (!utf16_)
                requireBoundedLine(lineLength(piece, piece.indexOf('\n')));
            return piece;
        }
    }

    QString decoded(const QByteArray& bytes)
    {
        if (utf16_)
            return (*utf16_)(bytes);
        return big5_ ? fromBig5(bytes) : QString::fromUtf8(bytes);
    }

    const QString& path_;
    QFile file_;
    std::optional<QStringDecoder> utf16_;
    bool big5_ = false;
    bool atEnd_ = false;
    QByteArray carried_;
    QString carriedText_;
    /// The line feeds handed on.
    int lines_ = 0;
};

class CsvParser {
public:
    explicit CsvParser(LineSink& sink) : path_(sink.path()), sink_(sink), text_(sink.path()) {}

    /// Reads a piece of the file at a time; a line whose quoted cell runs past the piece is read again with the next.
    void read()
    {
        QString held;
        // A line that runs out is read again once the text held has doubled, so that a long one is read a few times.
        qsizetype wanted = 0;
        while (text_.next(held)) {
            if (held.size() < wanted && !text_.atEnd()) {
                text_.requireBoundedLine(held.size(), lineNumber_);
                continue;
            }
            const QChar* begin = held.constBegin();
            at_ = begin;
            end_ = held.constEnd();
            qsizetype lineStart = 0;
            int lineNumber = lineNumber_;
            try {
                for (; at_ != end_; lineStart = at_ - begin, lineNumber = lineNumber_)
                    readLine();
                held.clear();
            } catch (const RanOut&) {
                lineNumber_ = lineNumber;
                held.remove(0, lineStart);
                text_.requireBoundedLine(held.size(), lineNumber);
                wanted = 2 * held.size();
            }
        }
        if (!held.isEmpty()) {
            text_.requireBoundedLine(held.size(), lineNumber_);
            throw lineError(path_, lineNumber_, "引號未成對");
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

    void readLine()
    {
        SheetLine line{lineNumber_};
        line.cells.reserve(lastLength_);
        do {
            sink_.makeRoom(line, line.cells.size() + 1);
            line.cells.append(cell());
        } while (*at_++ == u',');
        lastLength_ = line.cells.size();
        sink_.add(std::move(line));
        ++lineNumber_;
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
        if (cell.size() < 3 || cell.front() != u'=' || cell[1] != u'"' || cell.back() != u'"')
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
                throw RanOut();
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

    /// A quoted cell that the text held so far does not close.
    struct RanOut {};

    const QString& path_;
    LineSink& sink_;
    TextPieces text_;
    const QChar* at_ = nullptr;
    const QChar* end_ = nullptr;
    int lineNumber_ = 1;
    qsizetype lastLength_ = 0;
};

SheetLine fixedWidthLine(const QString& path, int number, QStringView rest, const std::vector<int>& widths)
{
    SheetLine line{number};
    for (const int width : widths) {
        // A column is never wider in characters than in bytes.
        const QString cell = cutToWidth(rest.first(std::min<qsizetype>(width, rest.size())).toString(), width);
        if (cell.size() < rest.size() && big5Width(cell) < width)
            throw lineError(path, number,
                            QString("第 %1 欄的結尾切到中文字，請檢查欄位長度").arg(line.cells.size() + 1));
        rest = rest.sliced(cell.size());
        line.cells.append(trimRight(cell));
    }
    return line;
}

} // namespace

void parseCsv(LineSink& sink)
{
    CsvParser(sink).read();
}

void readFixedWidth(const QString& path, const std::vector<int>& widths, const TakeLine& take)
{
    LineSink sink(path, take);
    TextPieces text(path);
    int number = 0;
    for (QString piece; text.next(piece); piece.clear()) {
        for (qsizetype start = 0, end = 0; start < piece.size(); start = end + 1) {
            end = piece.indexOf(u'\n', start);
            sink.add(fixedWidthLine(path, ++number, QStringView(piece).sliced(start, end - start), widths));
        }
    }
}

} // namespace kesta
