/*
 * Builds an RTF document by appending to one body as the calls come. Fonts and colours are
 * gathered in lists on the way, and the body names them by their place there. RTF wants those
 * tables ahead of the text, so bytes() writes them last but puts them first, and adds the closing
 * paragraph without changing the body, which can still grow afterwards.
 */
#include "platform/files/rtf_writer.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace kesta {
namespace {

/// A paragraph too low to see. Tables, frames and pages must end in one.
constexpr const char* closingParagraph = "\\pard\\plain\\sl-1\\fs2 ";

QByteArray word(const char* name, qsizetype number)
{
    // The brackets join name and number first; a char added to a plain char pointer would move the
    // pointer instead.
    return '\\' + (name + QByteArray::number(number));
}

QByteArray length(const char* name, double millimetres)
{
    // An inch is 1440 twips or 25.4 mm, so 210 mm becomes 11906.
    constexpr double twipsInMillimetre = 1440 / 25.4;
    return word(name, qRound(millimetres * twipsInMillimetre));
}

QByteArray escaped(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            bytes += word("u", qint16(c.unicode())) + '?';
        else if (c == u'\n' || c == u'\t')
            bytes += c == u'\n' ? "\\line " : "\\tab ";
        else if (c == u'\\' || c == u'{' || c == u'}')
            bytes.append('\\').append(c.toLatin1());
        else if (c >= u' ')
            bytes += c.toLatin1();
    }
    return bytes;
}

/// Word processors read a font's name in the font's code page.
QByteArray fontName(QString name)
{
    // A semicolon would end the entry in the font table. The bytes A4 A4 come out as \'a4\'a4.
    return "\\'" + toBig5(name.remove(u';')).toHex(' ').replace(" ", "\\'");
}

/// `owner` is "cl" for a cell's borders, and "" for a paragraph's.
QByteArray borders(const QByteArray& owner, const CellStyle::Edges& edges)
{
    // In twips, 20 to a point: half a point and one and a half.
    constexpr int thin = 10, medium = 30;
    const std::pair<char, CellStyle::Line> sides[] = {
        {'t', edges.top}, {'l', edges.left}, {'b', edges.bottom}, {'r', edges.right}};
    QByteArray bytes;
    for (const auto& [side, line] : sides) {
        if (line != CellStyle::Line::None)
            bytes +=
                '\\' + owner + "brdr" + side + "\\brdrs" + word("brdrw", line == CellStyle::Line::Thin ? thin : medium);
    }
    return bytes;
}

QByteArray section(const PaperFormat& paper)
{
    return "\\sectd\\sbkpage" + QByteArray(paper.width > paper.height ? "\\lndscpsxn" : "") +
           length("pgwsxn", paper.width) + length("pghsxn", paper.height) + length("marglsxn", paper.left) +
           length("margrsxn", paper.right) + length("margtsxn", paper.top) + length("margbsxn", paper.bottom) + '\n';
}

QByteArray frame(const QRectF& place)
{
    // The frame belongs to the paragraph whose properties these are. What follows must not begin
    // with \pard, which would undo it; that is why paragraph() leaves \pard to addParagraph.
    return "\\pard\\plain\\phpg\\pvpg" + length("posx", place.x()) + length("posy", place.y()) +
           length("absw", place.width()) + length("absh", place.height()) + "\\dxfrtext0\\wrapthrough";
}

// Places already written into the body must stay true, so entries are only added at the end and
// none is moved or removed.
template <class T>
qsizetype placeIn(QList<T>& list, const T& entry)
{
    if (!list.contains(entry))
        list += entry;
    return list.indexOf(entry);
}

} // namespace

RtfWriter::RtfWriter(const PaperFormat& paper) : firstPaper_(paper), body_(section(paper)) {}

void RtfWriter::addParagraph(const QString& text, const CellStyle& style)
{
    body_ += "\\pard\\plain" + paragraph(text, style);
}

void RtfWriter::addRow(const std::vector<Cell>& cells, const RowOptions& options)
{
    constexpr double padding = 0.4;
    if (cells.empty())
        return addSpace(options.height);
    // A negative height is exact, a positive one the least: 10 mm gives \trrh-567 or \trrh567.
    body_ += "\\trowd" + length("trgaph", padding) + length("trleft", options.indent) +
             length("trrh", options.exact ? -options.height : options.height) + (options.heading ? "\\trhdr" : "");
    // \cellx wants each cell's right edge, not its width: an indent of 5 and widths of 20 and 30
    // give 25 and 55. All edges must come before the first cell's text, hence two loops.
    double edge = options.indent;
    for (const Cell& cell : cells) {
        if (cell.style.background)
            body_ += colourWord("clcbpat", *cell.style.background);
        body_ += borders("cl", cell.style.borders) + length("cellx", edge += cell.width);
    }
    for (const Cell& cell : cells)
        body_ += "\n\\pard\\plain\\intbl" + styled(cell.text, cell.style) + "\\cell";
    body_ += "\\row\n";
}

void RtfWriter::addSpace(double height)
{
    // The negative line height is exact. Zero would mean automatic height, so no paragraph is
    // written for it.
    if (height > 0)
        body_ += "\\pard\\plain\\fs2" + length("sl", -height) + "\\par\n";
}

void RtfWriter::placeText(const QRectF& place, const QString& text, const CellStyle& style)
{
    body_ += frame(place) + paragraph(text, style);
}

void RtfWriter::placePicture(const QRectF& place, const QByteArray& png)
{
    body_ += frame(place) + "\\fs2{\\pict\\pngblip" + length("picwgoal", place.width()) +
             length("pichgoal", place.height()) + '\n' + png.toHex() + "}\\par\n";
}

void RtfWriter::newPage()
{
    // The first low paragraph ends a table or frame on the old page; the second carries the break
    // before it and so opens the new page.
    body_.append(closingParagraph).append("\\par").append(closingParagraph).append("\\pagebb\\par\n");
}

void RtfWriter::newPage(const PaperFormat& paper)
{
    body_.append(closingParagraph).append("\\par\\sect").append(section(paper));
}

QByteArray RtfWriter::bytes() const
{
    QByteArray head = "{\\rtf1\\ansi\\ansicpg950\\deff0\\deflang1033\\deflangfe1028\\uc1\n{\\fonttbl";
    // The place in the list is the number that \f and \af use in the body.
    for (qsizetype index = 0; index < fonts_.size(); ++index)
        head += '{' + word("f", index) + "\\fnil\\fcharset136 " + fontName(fonts_[index]) + ";}";
    head += "}\n{\\colortbl;";
    for (const quint32 colour : colours_)
        head +=
            word("red", quint8(colour >> 16)) + word("green", quint8(colour >> 8)) + word("blue", quint8(colour)) + ';';
    // The document's own measures are those of the first paper; each section repeats its own in
    // the body.
    head += "}\n" + length("paperw", firstPaper_.width) + length("paperh", firstPaper_.height) +
            length("margl", firstPaper_.left) + length("margr", firstPaper_.right) + length("margt", firstPaper_.top) +
            length("margb", firstPaper_.bottom) + '\n';
    return head + body_ + closingParagraph + "\\par}\n";
}

void RtfWriter::save(const QString& path) const
{
    writeFile(path, bytes());
}

QByteArray RtfWriter::paragraph(const QString& text, const CellStyle& style)
{
    const QByteArray shading = style.background ? colourWord("cbpat", *style.background) : QByteArray();
    return borders("", style.borders) + shading + styled(text, style) + "\\par\n";
}

QByteArray RtfWriter::styled(const QString& text, const CellStyle& style)
{
    // Indexed by the value of the alignment, so the order must follow that enumeration, and a new
    // value needs an entry here.
    constexpr const char* alignments[] = {"\\ql", "\\ql", "\\qc", "\\qr"};
    // A style without a font gets entry 0, the default style's font, which the list holds from the
    // start.
    const qsizetype font = style.font.isEmpty() ? 0 : placeIn(fonts_, style.font);
    // Sizes count in half points, so 10.5 becomes \fs21. The blank before the text ends the last
    // control word; without it, a text beginning with a digit would run into that word's number.
    return alignments[int(style.align)] + word("f", font) + "\\dbch" + word("af", font) + "\\loch" +
           word("fs", qRound(style.size * 2)) + (style.bold ? "\\b" : "") + (style.italic ? "\\i" : "") +
           (style.underline ? "\\ul" : "") + (style.colour != 0 ? colourWord("cf", style.colour) : QByteArray()) + ' ' +
           escaped(text);
}

QByteArray RtfWriter::colourWord(const char* name, quint32 colour)
{
    // The table's first entry is the automatic colour.
    return word(name, placeIn(colours_, colour) + 1);
}

} // namespace kesta
