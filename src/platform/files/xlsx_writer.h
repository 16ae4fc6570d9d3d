#pragma once

#include "platform/core/value.h"
#include "platform/files/cell_style.h"
#include "platform/files/scratch_file.h"

#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace kesta {

/// A workbook of one sheet. Rows and columns count from 0 and may be written in any order. Failures throw an Error.
class XlsxWriter {
public:
    /// A name that a sheet cannot have gives way to the usual one.
    explicit XlsxWriter(const QString& sheetName = {});
    XlsxWriter(const XlsxWriter&) = delete;
    ~XlsxWriter();

    /// Numbers and dates stay what they are. A text stays a text, whatever it looks like: "007" keeps its zeros, and
    /// "=A1" is no formula. A blank text or the empty date leaves only the style.
    void write(int row, int column, const Value& value, const CellStyle& style = {});
    /// The same, in a cell that spans several columns.
    void writeAcross(int row, int firstColumn, int lastColumn, const Value& value, const CellStyle& style = {});
    /// A PNG or JPEG picture with its top left corner in that cell, at its own size times `scale`.
    void addPicture(int row, int column, const QByteArray& picture, double scale = 1);

    /// In digits, which is about Big5 bytes.
    void setColumnWidth(int column, double width);
    void setRowHeight(int row, double points);
    /// On screen; they are shown unless switched off.
    void showGridLines(bool shown);
    /// These rows at the top stay in view, and are printed on every page.
    void keepHeading(int rows);
    /// Prints one page wide, turned and with margins as this paper.
    void setPaper(const PaperFormat& paper);
    void breakPageBefore(int row);

    /// Replaces the file in one step. Nothing can be added afterwards, but it can be saved again.
    void save(const QString& path);

private:
    struct Format {
        CellStyle style;
        QString numberFormat;
        lxw_format* format;
    };

    lxw_format* formatOf(const CellStyle& style, const Value& value);
    lxw_workbook* book() const;
    lxw_worksheet* sheet() const;

    ScratchFile scratch_{"book.xlsx"};
    lxw_workbook* book_ = nullptr;
    std::vector<Format> formats_;
    std::vector<quint32> pageBreaks_;
    QByteArray finished_;
};

} // namespace kesta
