#pragma once

// A layout file, read. docs/layouts.md describes each setting.

#include "platform/report/page.h"
#include "platform/report/text_template.h"

#include <QMarginsF>

#include <variant>

namespace kesta {

enum class Symbology { Code128, Code39 };

/// What a block or a field changes of the type around it.
struct TextLook {
    std::optional<double> size;
    std::optional<Typeface> face;
    bool bold = false;
    std::optional<TextAlign> align;
};

/// A column of a table, or a labelled value in a grid.
struct LayoutField {
    TextTemplate caption;
    TextTemplate value;
    TextLook look;
    LayoutConditions when;
    TextTemplate total; ///< What the column shows in total rows.
    int width = 0;      ///< ASCII characters; 0 fits the contents.
    int span = 1;
    int lines = 1;
    bool once = false;
    bool below = false;
    bool picture = false;
    std::optional<Symbology> barcode;
};

struct LayoutGroup {
    std::vector<ValueSource> keys;
    TextTemplate heading;
    std::optional<TextTemplate> total; ///< Nothing leaves it to the house style; an empty one means no total row.
    bool newPage = false;
};

struct LayoutBlock;

namespace layout {

struct Text {
    TextTemplate text;
    bool boxed = false;
};

struct Fields {
    std::vector<LayoutField> fields;
    int across = 2;
    bool grid = true;
    TextTemplate photo;
};

struct Table {
    std::vector<LayoutField> columns;
    std::vector<LayoutGroup> groups;
    std::optional<TextTemplate> total; ///< As in a group.
    LayoutConditions where;
    std::optional<bool> grid;
    bool details = true;
};

struct Totals {
    std::vector<LayoutField> fields;
};

struct Signatures {
    std::vector<TextTemplate> captions;
};

struct Space {
    double lines = 1;
};

struct Rule {
    bool dashed = false;
    double thickness = 0;
    bool closed = false; ///< A box.
};

struct Picture {
    TextTemplate path;
    double height = 0;
};

struct Barcode {
    TextTemplate value;
    Symbology symbology = Symbology::Code128;
    bool readable = true;
    double height = 0;
};

struct Chart {
    TextTemplate kind; ///< Gives the number of a ChartKind.
    TextTemplate caption;
    TextTemplate category;
    std::vector<LayoutField> series;
    double height = 0;
};

/// Placed blocks, printed once for each row and moved down by `step` each time.
struct Repeat {
    std::vector<LayoutBlock> blocks;
    double step = 0;
};

struct PageBreak {};

} // namespace layout

struct LayoutBlock {
    std::variant<layout::Text, layout::Fields, layout::Table, layout::Totals, layout::Signatures, layout::Space,
                 layout::Rule, layout::Picture, layout::Barcode, layout::Chart, layout::Repeat, layout::PageBreak>
        content;
    TextLook look;
    LayoutConditions when;
    std::optional<QRectF> at; ///< From the corner of the paper or label; a height of 0 is one line.
};

/// One of the lines under the title that say what was asked for.
struct LayoutCriterion {
    TextTemplate caption;
    std::vector<TextTemplate> values; ///< None, one, or the two ends of a range.
    LayoutConditions when;
};

struct LabelSheet {
    QSizeF size;
    int across = 1;
    int down = 0; ///< 0 is as many as fit.
    QSizeF gap{0, 0};
    std::optional<QPointF> origin; ///< Nothing centres the labels on the paper.
    bool outlined = false;
};

enum class LayoutStyle { List, Slip };

struct ReportLayout {
    LayoutStyle style = LayoutStyle::List;
    TextTemplate title;
    std::optional<TextTemplate> company;
    std::vector<LayoutCriterion> criteria;
    TextTemplate footer;
    std::vector<LayoutBlock> body;

    std::optional<QSizeF> paper; ///< Nothing is the paper of the printer set-up.
    bool landscape = false;
    std::optional<QMarginsF> margins;
    TextLook look;
    int copies = 0;
    std::optional<int> tray;

    bool eachRow = false;
    std::vector<ValueSource> each;
    TextTemplate rowsPerPage;
    std::vector<TextTemplate> parts;
    int perPage = 1;
    std::optional<LabelSheet> labels;
};

/// Throws an Error that names the file and the line.
ReportLayout readLayout(const QByteArray& yaml, const QString& fileName);

} // namespace kesta
