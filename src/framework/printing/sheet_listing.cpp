/*
 * Lists rows in a spreadsheet with titles, captions, grouped columns, subtotals and totals, then
 * saves and opens it. eprint parses the column descriptions and lets a SheetLister do the work:
 * list writes the head, then each row, and calls the listing's hooks between them. Rows and sums
 * alike are first put together as a text of cells, which listdata splits and writes with the help
 * of valueOf. The hooks share the lister's state, above all the present row, the next sheet row,
 * the counts and the sums.
 */
#include "framework/printing/sheet_listing.h"

#include "framework/library/office.h"
#include "framework/library/site.h"

namespace kesta {

namespace {

using Line = CellStyle::Line;
const QString titleFont = "標楷體";
const QString skippedCell = "@";

std::optional<SheetLister::Field> parseField(const QString& description)
{
    constexpr int commas = 7;
    constexpr double usualWidth = 8.38;
    if (description.count(u',') < commas)
        return {};
    const QStringList parts = description.split(u',');
    // A width that is zero, negative or not a number gives way to the usual one.
    const double width = Decimal::parseLeading(parts[2]).toDouble();
    // Font and size are brought to exactly two characters, because listdata finds the parts of a
    // cell by position. The value is all that follows the seventh comma, so it may hold commas:
    // "S,2,12,11,10,,Amount,round(a,2)" is a summed column with 2 decimals and the value
    // "round(a,2)".
    return SheetLister::Field{parts[0] == u"X",
                              parts[0] == u"S" || parts[0] == u"T",
                              std::clamp(parts[1].toInt(), 0, Decimal::places),
                              width > 0 ? width : usualWidth,
                              parts[3].leftJustified(2, u' ', true),
                              parts[4].rightJustified(2, u' ', true),
                              parts[6],
                              description.section(u',', commas).trimmed()};
}

/// The code's first digit is the font, its second the style. False if either is unknown.
bool applyFont(CellStyle& style, const QString& code, const QString& size)
{
    constexpr int bold = 2;
    constexpr int italic = 3;
    // A digit outside 1 to 3 gives an empty name, which leaves the font of the style alone and
    // makes the result false. "12" is the first font in bold.
    const QString font = QStringList{titleFont, "新細明體", "GRAMAN"}.value(code.left(1).toInt() - 1);
    const int look = code.mid(1).toInt();
    if (!font.isEmpty())
        style.font = font;
    style.bold = look == bold;
    style.italic = look == italic;
    if (size.toInt() > 0)
        style.size = size.toInt();
    return !font.isEmpty() && look >= 1 && look <= italic;
}

CellStyle::Edges bordersOf(int lineType, bool first, bool last)
{
    // The sign only tells listdata to wrap the text; the lines depend on the number alone.
    const int type = std::abs(lineType);
    const auto line = [](bool drawn) { return drawn ? Line::Thin : Line::None; };
    const bool sides = type == sideLines || type == allLines;
    const bool above = type == framedRow || type == allLines || type == topAndBottomLines;
    // The order is left, right, top, bottom. A framed row is one box around all its cells, so only
    // its first cell has a left line and only its last a right one.
    return {line(sides || (type == framedRow && first)), line(sides || (type == framedRow && last)),
            line(above || type == topLine), line(above || type == bottomLine)};
}

QString cellOf(const SheetLister::Field& field, const QString& value)
{
    // Font, comma, size and comma make six characters, and the value starts after them. The "#"
    // ends the cell, so a value must not contain one.
    return field.font + u',' + field.size + u',' + value + u'#';
}

} // namespace

QString eprint(Site& site, const Rows& rows, const SheetListing& listing)
{
    std::vector<SheetLister::Field> fields;
    for (const QString& description : listing.columns) {
        const auto field = parseField(description);
        if (!field) {
            site.prompter().msgbox(site.text("W欄位設定格式錯誤!", "WField is set to the malformed!") + description);
            // One malformed column ends the listing before a sheet is begun, and the empty path
            // tells the caller so.
            return {};
        }
        fields.push_back(*field);
    }
    SheetLister lister(site, listing, std::move(fields));
    lister.list(rows, site.prompter().beginWork(site.text("MS.Excel資料轉檔中,請稍待...........",
                                                          "MS.Excel please wait for data conversion....")));
    const QString path = site.folder().tempfile(".xlsx");
    lister.sheet_.save(path);
    excelopen(site, path);
    return path;
}

SheetLister::SheetLister(Site& site, const SheetListing& listing, std::vector<Field> columns)
    : fields(std::move(columns)), site_(site), listing_(listing)
{
    // A hidden column is still written, only too narrow to see, so that column numbers stay the
    // same for groups, sums and hooks.
    constexpr double hiddenWidth = 0.01;
    sheet_.showGridLines(false);
    for (int column = 0; column < int(fields.size()); ++column)
        sheet_.setColumnWidth(column, fields[column].hidden ? hiddenWidth : fields[column].width);
}

void SheetLister::list(const Rows& rows, const Progress& progress)
{
    listtitle();
    const bool grouped = listing_.groupedColumns > 0 && !fields.empty();
    const auto keyOf = [&](int index) {
        // valueOf reads from `row`, so it is pointed at the row in question for a moment and put
        // back afterwards, also when the evaluation throws.
        const auto restore = qScopeGuard([this, present = std::exchange(row, &rows[index])] { row = present; });
        return valueOf(fields[0].value);
    };
    for (int index = 0; index < rows.size() && !stopped_; ++index) {
        if (listing_.stopsAt && listing_.stopsAt(rows[index]))
            break;
        progress(index, rows.size());
        row = &rows[index];
        listRow();
        // A group ends at the last row or where the next row has another value in the first
        // column: A, A, B ends groups after the second and the third row. The rows must come
        // sorted by that column, or a value that returns starts a new group.
        if (!grouped || (index + 1 < rows.size() && keyOf(index) == keyOf(index + 1)))
            continue;
        ++groupsEnded;
        // The hook comes before the clearing below, as eprint_s reads the count and the sums of
        // the group just ended.
        if (listing_.subtotal)
            listing_.subtotal(*this);
        groupCount = 0;
        for (Field& field : fields)
            field.groupSum = 0;
    }
    if (listing_.end)
        listing_.end(*this);
}

void SheetLister::listRow()
{
    ++count;
    ++groupCount;
    QString description = "#";
    for (int column = 0; column < int(fields.size()); ++column)
        description +=
            cellOf(fields[column], groupCount > 1 && column < listing_.groupedColumns ? "NULL" : fields[column].value);
    if (listing_.beforeRow)
        listing_.beforeRow(*this, description);
    listdata(int(fields.size()), description, listing_.lineType);
    if (listing_.afterRow)
        listing_.afterRow(*this);
    for (Field& field : fields) {
        // Figures are rounded before they are added, so that a sum agrees with the cells above it:
        // with no decimals, 1.4 and 1.4 add up to 2. This follows the afterRow hook, which
        // therefore sees the sums without the present row.
        const Decimal figure = field.summed ? valueOf(field.value).toNumber().rounded(field.decimals) : 0;
        field.groupSum += figure;
        field.total += figure;
    }
}

void SheetLister::titleRow(const QString& text, double size, bool bold)
{
    // middleColumn counts from 1, and 0 stands for the middle of the fields: with 7 of them the
    // title goes into the fourth column.
    const int column = listing_.middleColumn > 0 ? listing_.middleColumn - 1 : int(fields.size()) / 2;
    sheet_.write(sheetRow++, column, text,
                 {.font = titleFont, .size = size, .bold = bold, .align = CellStyle::Align::Centre});
}

void SheetLister::listtitle()
{
    enum TypeSize { address = 9, printDate = 10, function = 14, companyName = 18 };
    const Company company = site_.company();
    // The listing may replace the company lines and the function title separately. Each hook must
    // move sheetRow on itself, or the next line is written over its own.
    if (listing_.titleBlock) {
        listing_.titleBlock(*this);
    } else {
        titleRow(company.title.trimmed(), companyName, true);
        if (!company.address.trimmed().isEmpty())
            titleRow(company.address.trimmed() + "     TEL:" + company.tel.trimmed() +
                         "     FAX:" + company.fax.trimmed(),
                     address, false);
        sheet_.write(sheetRow++, 0, QString("列印日期:" + site_.today().toString(site_.dateStyle()) + "/頁次:1"),
                     {.font = titleFont, .size = printDate});
    }
    if (listing_.functionTitle)
        listing_.functionTitle(*this);
    else
        titleRow(listing_.function, function, true);

    for (const QString& line : listing_.headLines) {
        // A leading "!" asks for wrapping and is not written.
        const bool wraps = line.startsWith(u'!');
        sheet_.write(sheetRow++, 0, line.mid(wraps ? 1 : 0), {.font = titleFont, .wrap = wraps});
    }
    if (listing_.headLines.isEmpty() && listing_.head)
        listing_.head(*this);
    if (listing_.captions)
        listCaptions();
    else if (listing_.content)
        listing_.content(*this);
}

void SheetLister::listCaptions()
{
    for (int column = 0; column < int(fields.size()); ++column) {
        CellStyle style{.font = titleFont, .borders = {Line::Thin, Line::Thin, Line::Medium, Line::Medium}};
        // The result is not needed here: with an unknown code the caption keeps the title font and
        // still takes the size.
        applyFont(style, fields[column].font, fields[column].size);
        sheet_.write(sheetRow, column, fields[column].caption, style);
    }
    ++sheetRow;
}

// Tries the fixed forms first: "NULL" is blank, "$12.5" a number, "@Total" plain text and "!" a
// date, empty if it cannot be read. Then comes a column of the present row, and whatever is left
// is evaluated as an expression.
Value SheetLister::valueOf(const QString& description)
{
    if (description == u"NULL")
        return {};
    if (description.startsWith(u'$'))
        return Decimal::parseLeading(description.mid(1));
    if (description.startsWith(u'@'))
        return description.mid(1);
    if (description.startsWith(u'!'))
        return Date::parse(description.mid(1), site_.dateStyle()).value_or(Date());
    if (const int column = row ? row->shape()->indexOf(description.toLower()) : -1; column >= 0)
        return row->value(column);

    // The columns become variables once, at the first expression that has a row. They read through
    // `row`, so later rows need no new definition, but the lister must stay at its address.
    // Assigning to such a variable leaves the row unchanged.
    if (row && !std::exchange(exposed_, true)) {
        for (int column = int(row->columns().size()) - 1; column >= 0; --column)
            expressions_.defineVariable(
                row->columns()[column]->name(), [this, column] { return row->value(column); }, [](const Value&) {});
    }
    return expressions_.evaluate(description);
}

void SheetLister::listdata(int columns, const QString& description, int lineType)
{
    constexpr int valueStart = 6;
    const QStringList cells = description.split(u'#');
    const bool lined = lineType != noLines && lineType != wrappedWithoutLines;
    // The text starts with "#", so the first piece is empty and column 0 is piece 1. The first
    // empty cell ends the row early.
    for (int column = 0; column < columns && !cells.value(column + 1).isEmpty(); ++column) {
        const QString& cell = cells[column + 1];
        CellStyle style;
        // An unknown code drops the size as well, so the cell falls back to the default style.
        // Wrapping, dates and borders are set afterwards for that reason.
        if (!applyFont(style, cell.left(2), cell.mid(3, 2)))
            style = {};
        style.wrap = lineType < 0 && cell != skippedCell;
        style.dates = site_.dateStyle();
        style.borders = bordersOf(lineType, column == 0, column + 1 == columns);
        // A skipped cell gets no value but still has its borders, which keeps the frame of the row
        // whole.
        sheet_.write(sheetRow, column, cell == skippedCell ? Value() : valueOf(cell.mid(valueStart)), style);
        // A blank beside the last cell keeps a long text from running on past the border.
        if (lined && column + 1 == columns)
            sheet_.write(sheetRow, columns, " ");
    }
    ++sheetRow;
}

void SheetLister::sumsRow(size_t captionColumn, const QString& caption, int rows, Decimal Field::*sum, int lineType)
{
    constexpr int countPlaces = 4;
    QString description = "#";
    for (size_t column = 0; column < fields.size(); ++column) {
        const Field& field = fields[column];
        if (column == captionColumn)
            description += cellOf(field, u'@' + caption.arg(rows, countPlaces));
        else
            description +=
                cellOf(field, field.summed && column > captionColumn ? u'$' + (field.*sum).toString() : "NULL");
    }
    listdata(int(fields.size()), description, lineType);
}

void SheetLister::eprint_s()
{
    // For the subtotal hook: after it, list clears the count and the sums used here. A listing
    // without lines gets none here either.
    sumsRow(1, site_.text("小計:共%1 筆", "Subtotal:%1 records"), groupCount, &Field::groupSum,
            listing_.lineType == noLines ? noLines : framedRow);
}

void SheetLister::eprint_e()
{
    // Takes the count and the totals of the whole listing, which list never clears, so it belongs
    // in the end hook.
    sumsRow(0, site_.text("總計:共%1 筆", "Total:%1 records"), count, &Field::total, framedRow);
}

void SheetLister::eprint_l()
{
    constexpr int columns = 7;
    // Seven cells in one frame, of which only the second has a value: ctmname, from the present
    // row if it has such a column.
    listdata(columns, "#@#00,11,ctmname#@#@#@#@#@#", framedRow);
}

} // namespace kesta
