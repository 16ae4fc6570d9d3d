/*
 * Turns finished pages into XML and back. `xmlOf` sends the shapes, pictures and texts of a page
 * through small writers, and `xffOf` puts a mark before the compressed form of the same XML.
 * `readSavedReport` unpacks where it finds the mark, then walks the elements and rebuilds the
 * pages. Both sides know the element and attribute names as plain strings, so a name changed in a
 * writer must change in its reader too. What the readers reject ends in `damaged()`, which throws.
 */
#include "platform/report/saved_report.h"

#include "platform/core/error.h"
#include "platform/report/painting.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

namespace kesta {

namespace {

// The view's size leaves out the terminating null, so 12 bytes are written, tested for and cut
// off.
constexpr QByteArrayView xffMark = "KESTA-XFF-1\n";
constexpr quint32 largestUnpacked = 500'000'000;
constexpr double largestPaper = 2000;
constexpr double farthest = 1'000'000;

// Keeps nine significant digits: 12.3456789012 is stored as 12.3456789. `Attributes::numbers`
// splits at the same space.
QString joined(const QList<double>& numbers)
{
    QStringList texts;
    for (const double number : numbers)
        texts << QString::number(number, 'g', 9);
    return texts.join(u' ');
}

void writeBox(QXmlStreamWriter& xml, const QRectF& box)
{
    xml.writeAttribute("box", joined({box.x(), box.y(), box.width(), box.height()}));
}

void writeShape(QXmlStreamWriter& xml, const PageShape& shape)
{
    // Flattened to x y x y, so two points give four numbers. `readShape` pairs them up again and
    // so needs an even count.
    QList<double> points;
    for (const QPointF point : shape.points)
        points << point.x() << point.y();
    xml.writeEmptyElement(shape.closed ? "polygon" : "line");
    xml.writeAttribute("points", joined(points));
    xml.writeAttribute("fill", QString::number(shape.fill, 16));
    xml.writeAttribute("stroke", QString::number(shape.stroke, 16));
    xml.writeAttribute("width", joined({shape.strokeWidth}));
    if (shape.dashed)
        xml.writeAttribute("dashed", "1");
}

void writeText(QXmlStreamWriter& xml, const PageText& text)
{
    xml.writeStartElement("text");
    writeBox(xml, text.box);
    xml.writeAttribute("size", joined({text.font.size}));
    // A flag is written when it is set. Ming type, left alignment and a single line have none:
    // `readText` falls back to them where the other flags are missing.
    const std::pair<const char*, bool> flags[] = {{"kai", text.font.face == Typeface::Kai},
                                                  {"bold", text.font.bold},
                                                  {"center", text.align == TextAlign::Center},
                                                  {"right", text.align == TextAlign::Right},
                                                  {"wraps", text.wraps}};
    for (const auto& [name, set] : flags) {
        if (set)
            xml.writeAttribute(name, "1");
    }
    xml.writeCharacters(text.text);
    xml.writeEndElement();
}

[[noreturn]] void damaged()
{
    throw Error("這不是報表檔，或檔案已損壞");
}

/// The attributes of the present element.
class Attributes {
public:
    explicit Attributes(const QXmlStreamReader& xml) : all_(xml.attributes()) {}

    bool has(const char* name) const { return all_.hasAttribute(name); }
    // Missing or malformed digits give 0, a fully transparent ink, and no error.
    QRgb ink(const char* name) const { return all_.value(name).toUInt(nullptr, 16); }

    /// `count` 0 takes any even number of them.
    QList<double> numbers(const char* name, qsizetype count, double least, double most) const
    {
        QList<double> numbers;
        for (const QStringView text : all_.value(name).split(u' ', Qt::SkipEmptyParts)) {
            bool valid = false;
            numbers << text.toDouble(&valid);
            if (!valid || !(numbers.last() >= least && numbers.last() <= most))
                damaged();
        }
        if (count ? numbers.size() != count : numbers.size() % 2 != 0)
            damaged();
        return numbers;
    }

    QRectF box() const
    {
        const auto sides = numbers("box", 4, -farthest, farthest);
        return {sides[0], sides[1], sides[2], sides[3]};
    }

private:
    QXmlStreamAttributes all_;
};

PageShape readShape(const Attributes& with, bool closed)
{
    // Asking for exactly one number makes `[0]` below certain to exist, since any other count has
    // thrown by then.
    constexpr double thickest = 10;
    PageShape shape{
        {}, closed, with.ink("fill"), with.ink("stroke"), with.numbers("width", 1, 0, thickest)[0], with.has("dashed")};
    const auto numbers = with.numbers("points", 0, -farthest, farthest);
    for (qsizetype index = 0; index < numbers.size(); index += 2)
        shape.points << QPointF(numbers[index], numbers[index + 1]);
    return shape;
}

PageText readText(const Attributes& with, const QString& text)
{
    constexpr double largestType = 300;
    const PrintFont font{with.numbers("size", 1, 1, largestType)[0], with.has("kai") ? Typeface::Kai : Typeface::Ming,
                         with.has("bold")};
    const TextAlign align = with.has("center")  ? TextAlign::Center
                            : with.has("right") ? TextAlign::Right
                                                : TextAlign::Left;
    return {with.box(), text, font, align, with.has("wraps")};
}

QImage readImage(const QString& base64)
{
    const QImage image = QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
    if (image.isNull())
        damaged();
    return image;
}

Page readPage(QXmlStreamReader& xml)
{
    const auto size = Attributes(xml).numbers("size", 2, 1, largestPaper);
    Page page{{size[0], size[1]}};
    // Ends at the closing tag of the page, which leaves the reader ready for the next one. It ends
    // in the same way on broken XML, so the caller has to ask for errors.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // Name and attributes are copied out before the content is read, because readElementText
        // moves the reader on to the closing tag.
        const Attributes with(xml);
        const QString content = xml.readElementText();
        if (name == u"text")
            page.texts.push_back(readText(with, content));
        else if (name == u"picture")
            page.pictures.push_back({with.box(), readImage(content)});
        else if (name == u"line" || name == u"polygon")
            page.shapes.push_back(readShape(with, name == u"polygon"));
        else
            damaged();
    }
    return page;
}

QByteArray unpacked(const QByteArray& bytes)
{
    if (!bytes.startsWith(xffMark))
        return bytes;
    const QByteArray packed = bytes.sliced(xffMark.size());
    // qCompress begins its output with the unpacked length, four bytes in big-endian order. It is
    // checked before qUncompress reserves memory by it, so a claim of 600,000,000 bytes is refused
    // at once.
    if (packed.size() <= qsizetype(sizeof(quint32)) || qFromBigEndian<quint32>(packed.data()) > largestUnpacked)
        damaged();
    // Gives an empty array when the data does not unpack. The XML reader then finds no root
    // element, and `readSavedReport` throws.
    return qUncompress(packed);
}

} // namespace

QByteArray xmlOf(Pages pages, const QString& title)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("report");
    xml.writeAttribute("title", title);
    for (const Page& page : pages) {
        xml.writeStartElement("page");
        xml.writeAttribute("size", joined({page.size.width(), page.size.height()}));
        for (const PageShape& shape : page.shapes)
            writeShape(xml, shape);
        for (const PagePicture& picture : page.pictures) {
            xml.writeStartElement("picture");
            writeBox(xml, picture.box);
            xml.writeCharacters(encodedImage(picture.image, "PNG").toBase64());
            xml.writeEndElement();
        }
        for (const PageText& text : page.texts)
            writeText(xml, text);
        xml.writeEndElement();
    }
    // Also closes the report element, which is still open here.
    xml.writeEndDocument();
    return bytes;
}

QByteArray xffOf(Pages pages, const QString& title)
{
    // The mark stays outside the compressed part, so that the first bytes tell the two forms
    // apart.
    return xffMark.toByteArray() + qCompress(xmlOf(pages, title));
}

Report readSavedReport(const QByteArray& bytes)
{
    QXmlStreamReader xml(unpacked(bytes));
    if (!xml.readNextStartElement() || xml.name() != u"report")
        damaged();
    Report report{xml.attributes().value("title").toString()};
    while (xml.readNextStartElement())
        report.pages.push_back(readPage(xml));
    // The loop above stops alike at the end of the report and at broken XML, so a file cut short
    // shows up here. A report without pages is refused too, even one that `xmlOf` wrote.
    if (xml.hasError() || report.pages.empty())
        damaged();
    return report;
}

} // namespace kesta
