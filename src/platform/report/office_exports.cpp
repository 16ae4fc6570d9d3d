/*
 * Saves laid-out pages as a spreadsheet or an RTF document, rebuilding rows and cells from where
 * the texts stand on the page. Both start from ownLines, which gives the lines of text, and
 * picturesOf, which renders drawings as images; a text whose middle lies in a drawing is left to
 * the image, so that it does not appear twice. For the spreadsheet, SheetColumns is built from all
 * pages first and then assigns texts to columns of one continuous sheet. For the document,
 * documentCells cuts a line into adjoining cells, and writeDocumentPage tracks the height used so
 * far to keep rows in place.
 */
#include "platform/report/exports.h"

#include "platform/files/rtf_writer.h"
#include "platform/files/xlsx_writer.h"
#include "platform/report/house_style.h"
#include "platform/report/painting.h"
#include "platform/report/text_metrics.h"

#include <QFontDatabase>

#include <algorithm>

namespace kesta {

namespace {

using TextLine = std::vector<const PageText*>;
constexpr int pictureDotsPerInch = 300;

/// The desktop's own font where it has one, so that the file also looks right on other desks.
QString installedFamily(Typeface face)
{
    const QStringList families = familiesOf(face);
    // Searches from the back of the list, so the last family that is installed wins. With none
    // installed, the last name is written anyway.
    const auto found = std::find_if(families.rbegin(), families.rend(), QFontDatabase::hasFamily);
    return found == families.rend() ? families.last() : *found;
}

CellStyle styleOf(const PageText& text)
{
    static const QString ming = installedFamily(Typeface::Ming);
    static const QString kai = installedFamily(Typeface::Kai);
    CellStyle style{text.font.face == Typeface::Kai ? kai : ming, text.font.size, text.font.bold};
    // The array is indexed by the number of the TextAlign, so it must keep the order of that enum.
    style.align =
        std::array{CellStyle::Align::Left, CellStyle::Align::Centre, CellStyle::Align::Right}[int(text.align)];
    return style;
}

/// The page's lines, without the texts that belong to a drawing. Texts whose boxes overlap get a line each.
std::vector<TextLine> ownLines(const Page& page)
{
    constexpr double touching = 0.5;
    std::vector<TextLine> lines;
    for (const TextLine& line : page.textLines()) {
        const PageText* before = nullptr;
        for (const PageText* text : line) {
            const QPointF middle = lineBox(*text, text->text, 0).center();
            if (std::ranges::any_of(page.drawings, [&](const QRectF& box) { return box.contains(middle); }))
                continue;
            // A new line starts with the first text kept, so back() is never called on an empty
            // list, and wherever a text begins more than 0.5 before the end of the one before.
            // After a text that ends at 50, one from 49.6 stays on the line and one from 49 gets
            // its own.
            if (!before || before->box.right() > text->box.left() + touching)
                lines.emplace_back();
            lines.back().push_back(before = text);
        }
    }
    return lines;
}

std::vector<PagePicture> picturesOf(const Page& page)
{
    std::vector<PagePicture> pictures = page.pictures;
    for (const QRectF& box : page.drawings) {
        // The box is cut to the page, and a drawing that lies wholly outside it gives no picture.
        if (const QRectF shown = box & QRectF(QPointF(), page.size); !shown.isEmpty())
            pictures.push_back({shown, pageImage(page, pictureDotsPerInch, shown)});
    }
    return pictures;
}

double heightOf(const TextLine& line)
{
    double height = 0;
    for (const PageText* text : line)
        height = std::max(height, linesOf(*text).size() * lineHeight(text->font));
    return height;
}

bool isTableRow(const TextLine& line)
{
    return std::ranges::any_of(line, &PageText::isCell);
}

/// The columns of a sheet: those of the tables or, where there are none, wherever a text begins.
class SheetColumns {
public:
    explicit SheetColumns(Pages pages)
    {
        // The first pass gathers the edges of table cells. The second, over all texts, runs only
        // if the first found none, so that titles and footers do not split a table's columns.
        for (const bool cellsOnly : {true, false}) {
            for (const Page& page : pages) {
                for (const TextLine& line : ownLines(page))
                    addEdges(line, cellsOnly);
            }
            if (!lefts_.empty())
                return;
        }
        // Without any text there is still one column, so at() and widthOf(0) have an edge to work
        // with.
        lefts_.push_back(0);
    }

    int count() const { return int(lefts_.size()); }
    double widthOf(int column) const { return (column + 1 < count() ? lefts_[column + 1] : right_) - lefts_[column]; }
    int at(double x) const
    {
        // Gives the last column that begins at or before x, with 1 mm of tolerance. With edges at
        // 10, 40 and 70, an x of 39.5 looks for the first edge past 40.5, finds index 2 and gives
        // column 1. Anything left of the first edge goes to column 0.
        return std::max(int(std::ranges::upper_bound(lefts_, x + sameEdge) - lefts_.begin()) - 1, 0);
    }
    // Taking off twice the tolerance outweighs the one that at() adds, so a text that runs less
    // than 1 mm into the next column does not claim it.
    int lastOf(const PageText& text) const { return at(text.box.right() - 2 * sameEdge); }

private:
    static constexpr double sameEdge = 1;

    void addEdges(const TextLine& line, bool cellsOnly)
    {
        for (const PageText* text : line) {
            if (cellsOnly && !text->isCell)
                continue;
            // Edges within 1 mm of each other count as one, and the first one met stays. With 10
            // known, a text at 10.6 adds nothing. Inserting at `next` keeps the list sorted, which
            // the binary searches rely on.
            const auto next = std::ranges::lower_bound(lefts_, text->box.left() - sameEdge);
            if (next == lefts_.end() || *next > text->box.left() + sameEdge)
                lefts_.insert(next, text->box.left());
            right_ = std::max(right_, text->box.right() + house::cellPadding);
        }
    }

    std::vector<double> lefts_;
    double right_ = 0;
};

void writeSheetRow(XlsxWriter& sheet, int row, const TextLine& line, const SheetColumns& columns)
{
    int free = 0;
    for (size_t index = 0; index < line.size(); ++index) {
        const PageText& text = *line[index];
        // `free` is the first column not yet used in this row; it moves a text to the right when
        // the one before has already filled its column.
        const int first = std::max(columns.at(text.box.left()), free);
        int last = text.isCell ? first : columns.lastOf(text);
        // A text that is not a cell may spread over several columns, but stops before the one
        // where the next text begins. If it reaches column 3 and the next starts in column 2, it
        // covers 0 to 1. `last` can fall below `first`; the text then gets a single cell.
        if (index + 1 < line.size())
            last = std::min(last, columns.at(line[index + 1]->box.left()) - 1);
        CellStyle style = styleOf(text);
        style.wrap = linesOf(text).size() > 1;
        if (text.number) {
            // The number format is read off the printed text: "1,234.50" gives two decimals and
            // grouping. The cell itself receives the number, so that the sheet can calculate with
            // it.
            style.decimals = int(text.text.section(u'.', 1).size());
            style.grouped = text.text.contains(u',');
        }
        if (text.isCell && text.font.bold)
            style.borders = {.top = CellStyle::Line::Thin, .bottom = CellStyle::Line::Thin};
        const Value value = text.number ? Value(*text.number) : Value(text.text);
        if (last > first)
            sheet.writeAcross(row, first, last, value, style);
        else
            sheet.write(row, first, value, style);
        if (style.wrap)
            sheet.setRowHeight(row, heightOf(line) / millimetresPerPoint);
        free = std::max(first, last) + 1;
    }
}

/// Returns the next free row.
int writeSheetPage(XlsxWriter& sheet, int row, const Page& page, const SheetColumns& columns)
{
    constexpr double screenDotsPerInch = 96;
    constexpr double usualRowHeight = 5;
    auto pictures = picturesOf(page);
    // placePicturesAbove walks the pictures once with a shared iterator, so they must be in order
    // from top to bottom.
    std::ranges::stable_sort(pictures, {}, [](const PagePicture& picture) { return picture.box.top(); });
    auto picture = pictures.begin();
    const auto placePicturesAbove = [&](double y) {
        double tallest = 0;
        for (; picture != pictures.end() && picture->box.top() < y; ++picture) {
            QImage image = picture->image;
            // Sets the resolution to 96 dots per inch, the one the scale below is worked out in. A
            // picture 25.4 mm wide with 300 pixels should cover 96 dots, so its scale is 0.32.
            image.setDotsPerMeterX(qRound(screenDotsPerInch / millimetresPerInch * 1000));
            image.setDotsPerMeterY(image.dotsPerMeterX());
            sheet.addPicture(row, columns.at(picture->box.left()), encodedImage(image, "PNG"),
                             picture->box.width() / millimetresPerInch * screenDotsPerInch / image.width());
            tallest = std::max(tallest, picture->box.height());
        }
        // Pictures placed in the same call share one starting row, and the tallest decides how
        // many rows are skipped: 22 mm over rows of 5 mm gives 5.
        row += int(std::ceil(tallest / usualRowHeight));
    };
    for (TextLine& line : ownLines(page)) {
        // The pages follow one another on a single sheet, so texts marked as repeated are left out
        // here. This can empty a line, and front() below needs at least one text.
        std::erase_if(line, [](const PageText* text) { return text->repeated; });
        if (line.empty())
            continue;
        placePicturesAbove(line.front()->box.top());
        writeSheetRow(sheet, row++, line, columns);
    }
    // Places the pictures that stand below the last line of text.
    placePicturesAbove(page.size.height());
    return row;
}

/// The cells of one line of a document, from `left` to `right`. Gaps between the texts become empty cells.
std::vector<RtfWriter::Cell> documentCells(const TextLine& line, double left, double right)
{
    constexpr double narrowestCell = 3;
    CellStyle empty{.size = line.front()->font.size};
    empty.borders.bottom = isTableRow(line) ? CellStyle::Line::Thin : CellStyle::Line::None;
    std::vector<RtfWriter::Cell> cells;
    double x = left;
    const auto add = [&](const QString& text, double until, CellStyle style) {
        style.borders = empty.borders;
        // Cells adjoin, and x is the right edge of the last one. The minimum of 1 keeps a cell's
        // width positive when a text begins or ends left of x.
        cells.push_back({text, std::max(until - x, 1.0), style});
        x += cells.back().width;
    };
    for (size_t index = 0; index < line.size(); ++index) {
        const PageText& text = *line[index];
        // Cells have no padding of their own, so a figure would touch the text after it.
        const bool followsFigure =
            index > 0 && line[index - 1]->align == TextAlign::Right && text.align == TextAlign::Left;
        // Gaps of up to 3 mm get no cell of their own; the text's cell then begins at x and takes
        // them in.
        if (followsFigure || text.box.left() - house::cellPadding - x > narrowestCell)
            add({}, text.box.left(), empty);
        CellStyle style = styleOf(text);
        // A text that must stay on one line is shrunk to its box, though not below 0.3 of its
        // size: a box of 40 for a text 50 wide turns 10 points into 8.
        if (!text.wraps)
            style.size *= std::clamp(text.box.width() / textWidth(text.text, text.font), 0.3, 1.0);
        const double next = index + 1 < line.size() ? line[index + 1]->box.left() : right;
        add(text.text, std::min(text.box.right() + house::cellPadding, next), style);
    }
    // Fills the line up to the right edge, so that the rule under a table row runs its full width.
    if (right - x > narrowestCell)
        add({}, right, empty);
    return cells;
}

void writeDocumentPage(RtfWriter& document, const Page& page, const PaperFormat& paper)
{
    constexpr double smallestSpace = 3;
    for (const auto& [box, image] : picturesOf(page))
        document.placePicture(box, encodedImage(image, "PNG"));
    QRectF extent;
    // The extent covers all texts of the page, so its rows share the same left and right edges.
    for (const PageText& text : page.texts)
        extent |= text.box.adjusted(-house::cellPadding, 0, house::cellPadding, 0);

    const auto lines = ownLines(page);
    double y = paper.top;
    for (size_t index = 0; index < lines.size(); ++index) {
        // y is where the next row would land. Real space is written out as such; less than 3 mm is
        // left to the row heights.
        if (const double space = lines[index].front()->box.top() - y; space >= smallestSpace) {
            document.addSpace(space);
            y += space;
        }
        // A row reaches down to the next, unless there is real space between them.
        double height = heightOf(lines[index]);
        if (const double next = index + 1 < lines.size() ? lines[index + 1].front()->box.top() - y : 0;
            next < height + smallestSpace)
            height = std::max(height, next);
        document.addRow(documentCells(lines[index], extent.left(), extent.right()),
                        {.indent = extent.left() - paper.left, .height = height});
        y += height;
    }
}

PaperFormat paperOf(const Page& page, double margin)
{
    return {page.size.width(), page.size.height(), margin, margin, margin, margin};
}

} // namespace

void saveSpreadsheet(Pages pages, const QString& title, const QString& path)
{
    constexpr double digitWidth = 1.7;
    // Columns come from all pages before a row is written, so that tables running over several
    // pages keep the same columns.
    const SheetColumns columns(pages);
    XlsxWriter sheet(title);
    // Converts millimetres to characters at 1.7 mm each, so 34 mm gives 20. The minimum covers a
    // sheet without texts, whose one column is 0 wide.
    for (int column = 0; column < columns.count(); ++column)
        sheet.setColumnWidth(column, std::max(columns.widthOf(column) / digitWidth, 1.0));
    if (!pages.empty())
        sheet.setPaper(paperOf(pages.front(), house::pageMargin));
    int row = 0;
    for (const Page& page : pages)
        row = writeSheetPage(sheet, row, page, columns);
    sheet.save(path);
}

void saveDocument(Pages pages, const QString& path)
{
    // Narrow margins leave each page some slack; the rows themselves keep the report's distances from the edges.
    constexpr double margin = 3;
    RtfWriter document(pages.empty() ? PaperFormat{} : paperOf(pages.front(), margin));
    for (const Page& page : pages) {
        // Comparing addresses tells the first page from the others; this needs the loop variable
        // to stay a reference.
        if (&page != pages.data())
            document.newPage();
        writeDocumentPage(document, page, paperOf(page, margin));
    }
    document.save(path);
}

} // namespace kesta
