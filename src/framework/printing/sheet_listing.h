#pragma once

// Lists rows in a new workbook, under a title block and with subtotals, without any layout file.

#include "platform/core/progress.h"
#include "platform/db/rows.h"
#include "platform/files/xlsx_writer.h"
#include "platform/script/script_engine.h"

namespace kesta {

class Site;
class SheetLister;

/// The borders of a row of cells. The negative of a number also wraps the cells' text.
enum SheetLineType {
    noLines = 0,
    wrappedWithoutLines = -99,
    sideLines = 1,
    framedRow = 2,
    allLines = 3,
    topAndBottomLines = 4,
    topLine = 7,
    bottomLine = 8,
};

struct SheetListing {
    using Hook = std::function<void(SheetLister&)>;

    /// Each reads "S,2,  12,21,11,00,金額,tpay": X hidden, S or T summed; the decimals of its sums; its width; its font
    /// and style; the size; a spacing that has no effect; the caption; and a column's name or an expression.
    QStringList columns;
    QString function;      ///< The report's title.
    QStringList headLines; ///< One that begins with '!' wraps.
    int lineType = sideLines;
    int middleColumn = 0; ///< Where the titles are centred, from 1; 0 is the middle.
    bool captions = true;
    /// Above 0, a change in the first column ends a group, and that many columns stay empty in its later rows.
    int groupedColumns = 0;

    std::function<bool(const Row&)> stopsAt;
    /// May change the description of the row that is about to be written.
    std::function<void(SheetLister&, QString& description)> beforeRow;
    Hook afterRow;
    Hook subtotal; ///< The usual one is `&SheetLister::eprint_s`.
    Hook end;      ///< The usual one is `&SheetLister::eprint_e`.
    /// These take the place of the title block, the function title, absent head lines and absent captions.
    Hook titleBlock, functionTitle, head, content;
};

/// Writes the listing to a workbook and opens it. Gives its path, or "" after saying that a column is malformed.
QString eprint(Site& site, const Rows& rows, const SheetListing& listing);

/// One run of `eprint`, as its hooks see it.
class SheetLister {
public:
    struct Field {
        bool hidden, summed;
        int decimals;
        double width;
        QString font, size, caption, value;
        Decimal groupSum, total;
    };

    /// One row from a description, "#21,11,ctmno#@#21,11,$12.5#": for each cell its font and style, its size, and NULL,
    /// $number, @text, !date, a column or an expression. "@" alone skips a cell and an empty one ends the row.
    void listdata(int columns, const QString& description, int lineType = sideLines);
    void eprint_s(); ///< The subtotal row.
    void eprint_e(); ///< The total row.
    void eprint_l(); ///< A row with the member's name.
    /// Ends the listing after the present row.
    void stop() { stopped_ = true; }

    std::vector<Field> fields;
    const Row* row = nullptr; ///< Null before the first.
    int sheetRow = 0;
    int count = 0;
    int groupCount = 0;
    int groupsEnded = 0;

private:
    friend QString eprint(Site&, const Rows&, const SheetListing&);
    SheetLister(Site& site, const SheetListing& listing, std::vector<Field> fields);

    void list(const Rows& rows, const Progress& progress);
    void listtitle();
    void listCaptions();
    void listRow();
    void titleRow(const QString& text, double size, bool bold);
    void sumsRow(size_t captionColumn, const QString& caption, int rows, Decimal Field::*sum, int lineType);
    Value valueOf(const QString& description);

    Site& site_;
    const SheetListing& listing_;
    XlsxWriter sheet_;
    ScriptEngine expressions_;
    bool exposed_ = false;
    bool stopped_ = false;
};

} // namespace kesta
