#pragma once

// What the parts of the paginator share.

#include "platform/report/canvas.h"

#include <map>

namespace kesta {

/// How a table's columns share its width. Worked out once over all the job's rows, so every page and slip agrees.
struct ColumnPlan {
    struct Slot {
        const LayoutField* field;
        double left;
        double width;
        TextAlign align;
        bool wraps;
        double gutter = 0; ///< Keeps figures clear of a text that follows them.
    };
    std::vector<Slot> columns;
    std::vector<const LayoutField*> below;
    PrintFont font;
    double padding = 0; ///< On each side of a cell.
};

/// One job on its way to pages.
struct Composition {
    const ReportLayout& layout;
    JobValues values;
    RowSpan allRows;
    Progress progress;
    std::map<std::pair<const layout::Table*, double>, ColumnPlan> plans = {}; ///< By table and size of type.
    qint64 rowsDone = 0;
    /// Below 1 while a label or a slip that is too full is tried again.
    double scale = 1;

    double rowPadding() const;
    void countRow();
};

/// One pass over the body: a whole document or, with a fixed number of rows, one page of it.
struct Sheet {
    RowScope document;
    RowSpan rows;
    int rowsBefore = 0;
    int fixedRows = 0;
};

/// Draws the house heading and the footer of a page, and narrows the flow to what lies between.
void drawHeadings(Composition& job, Flow& flow, const RowScope& document, const PrintFont& font);
void drawBlocks(Composition& job, Flow& flow, const std::vector<LayoutBlock>& blocks, const Sheet& sheet,
                const PrintFont& font);
void drawTable(Composition& job, Flow& flow, const layout::Table& table, const Sheet& sheet, const PrintFont& font);
void drawFields(Composition& job, Flow& flow, const layout::Fields& block, const RowScope& scope,
                const PrintFont& font);
void drawTotals(Composition& job, Flow& flow, const layout::Totals& block, const RowScope& scope,
                const PrintFont& font);
void drawSignatures(Composition& job, Flow& flow, const layout::Signatures& block, const RowScope& scope,
                    const PrintFont& font);

/// Runs a text down the flow over as many pages as it takes, `indent` from the left.
void flowText(Flow& flow, const FilledText& text, const PrintFont& font, TextAlign align, double indent = 0);
/// `left` and `width` of the slots are measured within `width`.
ColumnPlan planColumns(Composition& job, const layout::Table& table, const PrintFont& font, double width);

} // namespace kesta
