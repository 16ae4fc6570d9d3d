/*
 * Builds a workbook of one sheet with libxlsxwriter, whose functions are called through the table
 * from fileLibraries(). A write finds or makes the format for its style and value, then calls the
 * library's function for that kind of value, and require() turns error codes into exceptions. The
 * library's output goes to a scratch file, which save() reads back into memory before it writes
 * the wanted path. Closing the workbook clears `book_`, after which whatever needs the book or the
 * sheet throws, while save() can repeat from the bytes it kept.
 */
#include "platform/files/xlsx_writer.h"

#include "platform/files/file_libraries.h"

namespace kesta {
namespace {

/// Of a workbook that could not be made, in the program's words.
const char* causeOf(lxw_error result)
{
    switch (result) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "記憶體不足";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "無法寫入暫存檔";
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED:
        return "文字太長";
    case LXW_ERROR_IMAGE_DIMENSIONS:
        return "圖片無法放入";
    default:
        return cause::systemRefused;
    }
}

void require(lxw_error result)
{
    // The library's own text names what it could not do.
    if (result != LXW_NO_ERROR)
        throw Error(
            QString("無法產生活頁簿：%1").arg(withSystemText(causeOf(result), fileLibraries().lxw_strerror(result))));
}

/// The library takes columns as 16 bits, in which one far outside the sheet would land inside it.
lxw_col_t columnAt(int column)
{
    // LXW_COL_MAX is one past the last column, so the library refuses it with an error. Without
    // this, 65537 cut to 16 bits would write to column 1.
    return lxw_col_t(column < 0 ? LXW_COL_MAX : std::min(column, LXW_COL_MAX));
}

/// Spreadsheet programs agree on their count of days only from March 1900 on.
bool isSheetDate(const Value& value)
{
    return value.is<Date>() && value.as<Date>() >= Date(1900, 3, 1);
}

// The result depends on the value as well as the style: with the same Roc style, a date whose year
// in that era is not positive falls back to "yyyy/mm/dd". An empty result means that no number
// format is set.
QString numberFormatOf(const CellStyle& style, const Value& value)
{
    if (isSheetDate(value)) {
        if (style.dates == DateStyle::Roc && value.as<Date>().rocYear() > 0)
            return QStringLiteral("[$-404]e/mm/dd");
        return style.dates == DateStyle::MonthDayYear ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("yyyy/mm/dd");
    }
    if (!value.is<Decimal>())
        return value.is<QString>() && !value.isEmpty() ? QStringLiteral("@") : QString();
    if (!style.decimals)
        return {};
    // Grouped with two decimals gives "#,##0.00"; with none the point is left out too.
    return (style.grouped ? "#,##0" : "0") + (*style.decimals > 0 ? u'.' + QString(*style.decimals, u'0') : QString());
}

quint8 borderOf(CellStyle::Line line)
{
    // Indexed by the enumerator, so the order here has to follow that of CellStyle::Line. The
    // alignments below depend on CellStyle in the same way.
    constexpr quint8 borders[] = {LXW_BORDER_NONE, LXW_BORDER_THIN, LXW_BORDER_MEDIUM};
    return borders[int(line)];
}

void applyFont(lxw_format* format, const CellStyle& style)
{
    if (!style.font.isEmpty())
        fileLibraries().format_set_font_name(format, style.font.toUtf8());
    fileLibraries().format_set_font_size(format, std::clamp(style.size, LXW_MIN_FONT_SIZE, LXW_MAX_FONT_SIZE));
    if (style.bold)
        fileLibraries().format_set_bold(format);
    if (style.italic)
        fileLibraries().format_set_italic(format);
    if (style.underline)
        fileLibraries().format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.colour != 0)
        fileLibraries().format_set_font_color(format, style.colour);
}

void applyFrame(lxw_format* format, const CellStyle& style)
{
    constexpr quint8 alignments[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    fileLibraries().format_set_align(format, alignments[int(style.align)]);
    if (style.wrap) {
        fileLibraries().format_set_text_wrap(format);
        // The library keeps horizontal and vertical alignment apart, so this second call leaves
        // the one above in force.
        fileLibraries().format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    }
    // To the library 0 means that no colour is set, so black needs its own constant. For the font,
    // 0 is simply left at the default colour.
    if (style.background)
        fileLibraries().format_set_bg_color(format,
                                            *style.background != 0 ? *style.background : quint32(LXW_COLOR_BLACK));
    fileLibraries().format_set_left(format, borderOf(style.borders.left));
    fileLibraries().format_set_right(format, borderOf(style.borders.right));
    fileLibraries().format_set_top(format, borderOf(style.borders.top));
    fileLibraries().format_set_bottom(format, borderOf(style.borders.bottom));
}

} // namespace

XlsxWriter::XlsxWriter(const QString& sheetName) : book_(fileLibraries().workbook_new(scratch_.nativePath()))
{
    // The library gives no reason along with a null, so it is reported as a lack of memory.
    if (!book_)
        require(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const QByteArray name = sheetName.simplified().toUtf8();
    // A name that the library refuses, such as one with a slash or of more than 31 characters, is
    // replaced and raises no error.
    const bool allowed = !name.isEmpty() && fileLibraries().workbook_validate_sheet_name(book_, name) == LXW_NO_ERROR;
    fileLibraries().workbook_add_worksheet(book_, allowed ? name.constData() : "工作表1");
}

XlsxWriter::~XlsxWriter()
{
    // Frees a workbook that was never saved. Closing has already freed a saved one, which is why
    // save() clears the pointer.
    fileLibraries().lxw_workbook_free(book_);
}

void XlsxWriter::write(int row, int column, const Value& value, const CellStyle& style)
{
    lxw_format* format = formatOf(style, value);
    if (value.is<Decimal>())
        return require(fileLibraries().worksheet_write_number(sheet(), row, columnAt(column),
                                                              value.as<Decimal>().toDouble(), format));
    if (value.is<bool>())
        return require(
            fileLibraries().worksheet_write_boolean(sheet(), row, columnAt(column), value.as<bool>(), format));
    // Dates before March 1900 do not pass this test and are written as text below.
    if (isSheetDate(value)) {
        lxw_datetime day{value.as<Date>().year(), value.as<Date>().month(), value.as<Date>().day()};
        return require(fileLibraries().worksheet_write_datetime(sheet(), row, columnAt(column), &day, format));
    }
    // XML cannot hold the last two.
    const QString text = value.toString().remove(u'\r').remove(QChar(u'\uFFFE')).remove(QChar(u'\uFFFF'));
    require(fileLibraries().worksheet_write_string(sheet(), row, columnAt(column), text.toUtf8(), format));
}

void XlsxWriter::writeAcross(int row, int firstColumn, int lastColumn, const Value& value, const CellStyle& style)
{
    // The library refuses to merge a single cell, so a span of one column is just written. A real
    // merge comes before the write, because it fills the whole range with blanks and would wipe
    // out the value.
    if (lastColumn > firstColumn) {
        lxw_format* format = formatOf(style, value);
        require(fileLibraries().worksheet_merge_range(sheet(), row, columnAt(firstColumn), row, columnAt(lastColumn),
                                                      "", format));
    }
    write(row, firstColumn, value, style);
}

void XlsxWriter::addPicture(int row, int column, const QByteArray& picture, double scale)
{
    lxw_image_options options{.x_scale = scale, .y_scale = scale};
    const auto* bytes = reinterpret_cast<const unsigned char*>(picture.constData());
    require(fileLibraries().worksheet_insert_image_buffer_opt(sheet(), row, columnAt(column), bytes, picture.size(),
                                                              &options));
}

void XlsxWriter::setColumnWidth(int column, double width)
{
    require(fileLibraries().worksheet_set_column(sheet(), columnAt(column), columnAt(column), width, nullptr));
}

void XlsxWriter::setRowHeight(int row, double points)
{
    require(fileLibraries().worksheet_set_row(sheet(), row, points, nullptr));
}

void XlsxWriter::showGridLines(bool shown)
{
    sheet()->screen_gridlines = shown;
}

void XlsxWriter::keepHeading(int rows)
{
    // With 2 rows, the panes freeze above row 2 and rows 0 to 1 repeat in print; with none, `rows
    // - 1` would name no row.
    if (rows < 1)
        return;
    fileLibraries().worksheet_freeze_panes(sheet(), rows, 0);
    require(fileLibraries().worksheet_repeat_rows(sheet(), 0, rows - 1));
}

void XlsxWriter::setPaper(const PaperFormat& paper)
{
    constexpr double inch = 25.4;
    constexpr quint8 a4 = 9;
    fileLibraries().worksheet_set_paper(sheet(), a4);
    if (paper.width > paper.height)
        fileLibraries().worksheet_set_landscape(sheet());
    // The library takes margins in inches, and the paper gives them in millimetres: 12.7 becomes
    // 0.5.
    fileLibraries().worksheet_set_margins(sheet(), paper.left / inch, paper.right / inch, paper.top / inch,
                                          paper.bottom / inch);
    // One page across; the 0 lets the sheet run to as many pages down as it needs.
    fileLibraries().worksheet_fit_to_pages(sheet(), 1, 0);
}

void XlsxWriter::breakPageBefore(int row)
{
    // Row 0 is left out because a 0 marks the end of the list that save() hands over. Breaks
    // beyond the library's limit are dropped without an error.
    if (row > 0 && pageBreaks_.size() < LXW_BREAKS_MAX)
        pageBreaks_.push_back(row);
}

void XlsxWriter::save(const QString& path)
{
    if (finished_.isEmpty()) {
        if (!pageBreaks_.empty()) {
            pageBreaks_.push_back(0);
            require(fileLibraries().worksheet_set_h_pagebreaks(sheet(), pageBreaks_.data()));
        }
        const lxw_error result = fileLibraries().workbook_close(book());
        // Closing frees the workbook even when it fails, so the pointer is cleared before
        // require() can throw; otherwise the destructor would free it again. After a failure
        // `finished_` stays empty, and another save() throws as well.
        book_ = nullptr;
        require(result);
        finished_ = scratch_.read();
    }
    writeFile(path, finished_);
}

lxw_workbook* XlsxWriter::book() const
{
    if (!book_)
        throw Error("活頁簿已關閉");
    return book_;
}

lxw_worksheet* XlsxWriter::sheet() const
{
    return STAILQ_FIRST(book()->worksheets);
}

lxw_format* XlsxWriter::formatOf(const CellStyle& style, const Value& value)
{
    const QString numberFormat = numberFormatOf(style, value);
    // Formats are shared between cells, so that a large sheet does not add one for each cell. The
    // library owns them and frees them with the workbook. Callers pass the result on together with
    // sheet(), which throws once the book is closed, so no format is used after that.
    for (const Format& known : formats_) {
        if (known.numberFormat == numberFormat && known.style == style)
            return known.format;
    }
    lxw_format* format = fileLibraries().workbook_add_format(book());
    applyFont(format, style);
    applyFrame(format, style);
    if (!numberFormat.isEmpty())
        fileLibraries().format_set_num_format(format, numberFormat.toUtf8());
    formats_.push_back({style, numberFormat, format});
    return format;
}

} // namespace kesta
