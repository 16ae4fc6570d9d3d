/*
 * Lays the rows of a job out on paper. The rows are split into documents, each document is drawn
 * once for each part, and each sheet of it starts in the next free frame of the paper, or on a new
 * paper when the frames are used up. The job's values, the flow and the frame counter carry over
 * from one step to the next, so the documents have to be run in order. The number of pages is
 * known when a document ends, and is put in place of its mark then.
 */
#include "platform/report/paginate.h"

#include "platform/report/composition.h"

#include <deque>

namespace kesta {

namespace {

QSizeF paperOf(const ReportLayout& layout, const ReportSetting& setting)
{
    // A size in the layout wins over the site's. Paper that is already wider than high is left
    // alone, or landscape would turn it upright.
    const QSizeF paper = layout.paper.value_or(setting.paper);
    return layout.landscape && paper.width() < paper.height() ? paper.transposed() : paper;
}

std::vector<QRectF> labelFrames(const LabelSheet& labels, QSizeF paper)
{
    constexpr double roundingSlack = 0.01;
    const QSizeF pitch = labels.size + labels.gap;
    // The last label needs no gap below it, so one gap is added to the height: labels of 30 with
    // gaps of 3 on 297 give 300 / 33, which is 9 rows. The slack keeps a row that fits exactly
    // when the division falls just short of a whole number.
    const double free = paper.height() - labels.origin.value_or(QPointF()).y() + labels.gap.height();
    const int down = labels.down ? labels.down : std::max(int(free / pitch.height() + roundingSlack), 1);
    // What the labels leave over, again without a gap after the last. Three labels of 60 with gaps
    // of 5 on a width of 210 leave 210 + 5 - 195 = 20, so the sheet starts 10 from the left.
    // Labels too large for the paper start at its corner.
    const QSizeF spare = paper + labels.gap - QSizeF(labels.across * pitch.width(), down * pitch.height());
    const QPointF origin =
        labels.origin.value_or(QPointF(std::max(spare.width(), 0.0), std::max(spare.height(), 0.0)) / 2);
    std::vector<QRectF> frames;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < labels.across; ++column)
            frames.emplace_back(origin + QPointF(column * pitch.width(), row * pitch.height()), labels.size);
    }
    return frames;
}

/// The parts of the paper that each count as a page: labels, slips to be cut apart, or the whole of it.
std::vector<QRectF> framesOf(const ReportLayout& layout, QSizeF paper)
{
    if (layout.labels)
        return labelFrames(*layout.labels, paper);
    std::vector<QRectF> frames;
    const double height = paper.height() / layout.perPage;
    for (int index = 0; index < layout.perPage; ++index)
        frames.emplace_back(0, index * height, paper.width(), height);
    return frames;
}

QRectF insideMargins(const ReportLayout& layout, const QRectF& frame)
{
    constexpr double smallPaper = 160;
    const double usual = layout.labels                                          ? house::labelMargin
                         : std::min(frame.width(), frame.height()) < smallPaper ? house::smallPageMargin
                                                                                : house::pageMargin;
    // Slips span the full width of the paper, so their sides keep the page's margin even when
    // their low height earns a small one above and below.
    const double side = layout.perPage > 1 ? house::pageMargin : usual;
    const QRectF area = frame.marginsRemoved(layout.margins.value_or(QMarginsF(side, usual, side, usual)));
    // Margins that would leave less than a millimetre to print on are ignored.
    return area.width() < 1 || area.height() < 1 ? frame : area;
}

class Paginator {
public:
    Paginator(const ReportLayout& layout, const ReportJob& job, const ReportSetting& setting, const Progress& progress)
        : layout_(layout), job_{layout, JobValues(job, setting), {}, progress}, paper_(paperOf(layout, setting)),
          frames_(framesOf(layout, paper_)),
          font_(styled({layout.style == LayoutStyle::List ? house::listTypeSize : house::slipTypeSize}, layout.look))
    {
        // These point into the job's rows, so the job must stay unchanged until run() has
        // returned.
        for (const Row& row : job.rows)
            rows_.push_back(&row);
        job_.allRows = rows_;
    }

    Report run()
    {
        int number = 0;
        for (const RowSpan rows : documents()) {
            const RowScope scope(rows, rows.empty() ? nullptr : rows.front(), ++number);
            // A layout without parts gets one empty template, so that its documents are still
            // drawn once.
            for (const TextTemplate& part : layout_.parts.empty() ? std::vector<TextTemplate>(1) : layout_.parts) {
                job_.values.part = job_.values.text(part, scope);
                document(scope);
            }
            // Parts and trial drawings pass the same rows more than once, so the count is set to
            // where this document ends among all rows: three rows that start at offset 3 give 6.
            job_.rowsDone = rows.data() - rows_.data() + rows.size();
            job_.progress(job_.rowsDone, rows_.size());
        }
        const QString title = job_.values.text(layout_.title, RowSpan(rows_));
        return {title,
                {std::move_iterator(pages_.begin()), std::move_iterator(pages_.end())},
                layout_.copies,
                layout_.tray,
                job_.values.unknownNames()};
    }

private:
    std::vector<RowSpan> documents()
    {
        // Without rows there is still one empty document, even for a layout that wants one for
        // each row, and so there is still a page.
        if (rows_.empty() || (!layout_.eachRow && layout_.each.empty()))
            return {RowSpan(rows_)};
        if (!layout_.eachRow)
            return job_.values.runs(rows_, layout_.each);
        std::vector<RowSpan> single;
        // Must be a reference: the span takes the address of the element in rows_, and a copy
        // would be gone after each turn of the loop.
        for (const Row* const& row : rows_)
            single.emplace_back(&row, 1);
        return single;
    }

    void document(const RowScope& scope)
    {
        constexpr int mostFixedRows = 200;
        // Zero, which is also what a text that is no number gives, lets the rows flow over as many
        // pages as they need.
        const int fixed = std::clamp(job_.values.text(layout_.rowsPerPage, scope).toInt(), 0, mostFixedRows);
        // The document may begin in a free frame of the last paper, so that paper is included.
        // Marks of earlier documents on it have been replaced already.
        const size_t firstPage = pages_.empty() ? 0 : pages_.size() - 1;
        job_.values.page = 0;
        flow_.turnPage = [&] { startPage(scope); };
        size_t done = 0;
        // Runs at least once, so that an empty document gets its page. With 25 rows at 10 to a
        // page the sheets hold 10, 10 and 5 rows.
        do {
            const size_t left = scope.rows.size() - done;
            const size_t count = fixed ? std::min<size_t>(fixed, left) : left;
            // Set before startPage(), which draws the headings with these values.
            job_.values.lastPage = count == left;
            startPage(scope);
            const Sheet sheet{scope, scope.rows.subspan(done, count), int(done), fixed};
            if (layout_.labels || fixed)
                drawFitted(sheet);
            else
                drawBlocks(job_, flow_, layout_.body, sheet, font_);
            done += count;
        } while (done < scope.rows.size());
        fillInPageCount(firstPage);
    }

    void startPage(const RowScope& scope)
    {
        // The very first page is opened without moving the frame counter. After that, three slips
        // to a paper use frames 0, 1 and 2, and the fourth start opens a new paper.
        if (pages_.empty() || ++frame_ == frames_.size()) {
            pages_.push_back({paper_});
            frame_ = 0;
        }
        const QRectF frame = frames_[frame_];
        flow_.page = &pages_.back();
        flow_.origin = frame.topLeft();
        flow_.area = insideMargins(layout_, frame);
        flow_.y = flow_.area.top();
        if (layout_.labels && layout_.labels->outlined)
            flow_.canvas().frame(frame, house::hairline);
        else if (!layout_.labels && frame_ + 1 < frames_.size())
            flow_.canvas().rule(frame.bottomLeft(), frame.bottomRight(), house::cutLine);

        // Pages are counted by frame, not by paper, and from 1 in each document. What the headings
        // draw counts as repeated from the second on.
        flow_.repeated = ++job_.values.page > 1;
        drawHeadings(job_, flow_, scope, font_);
        flow_.repeated = false;
        // Taken after the headings, so that top marks where the body begins.
        flow_.top = flow_.y;
    }

    /// A label, or a slip with a fixed number of rows, keeps to its one frame: when it is too full it is set smaller.
    void drawFitted(const Sheet& sheet)
    {
        constexpr double smallestScale = 0.55;
        constexpr double scaleStep = 0.05;
        const auto draw = [&](Page& page, double drop) {
            // This flow is given no turnPage, unlike flow_, so the blocks stay on the page passed
            // in and what does not fit shows as negative room.
            Flow flow{&page, flow_.origin, flow_.area, flow_.y + drop, flow_.y + drop};
            drawBlocks(job_, flow, layout_.body, sheet, font_);
            return flow.room();
        };
        Page trial;
        job_.scale = 1;
        double room = draw(trial, 0);
        // Goes down from 1 in steps of 0.05 to about 0.55. What is still too full then is drawn at
        // that size all the same.
        while (room < 0 && job_.scale > smallestScale) {
            job_.scale -= scaleStep;
            room = draw(trial, 0);
        }
        // A label's lines stand in its middle, clear of the edges that a printer cannot reach.
        draw(*flow_.page, layout_.labels ? std::max(room, 0.0) / 2 : 0);
    }

    void fillInPageCount(size_t firstPage)
    {
        // The counter still holds the number of the document's last page, so this has to run
        // before the next document resets it.
        const QString count = QString::number(job_.values.page);
        for (size_t index = firstPage; index < pages_.size(); ++index) {
            for (PageText& text : pages_[index].texts) {
                if (text.text.contains(JobValues::pageCountMark))
                    text.text.replace(JobValues::pageCountMark, count);
            }
        }
    }

    const ReportLayout& layout_;
    std::vector<const Row*> rows_;
    Composition job_;
    // Declared before frames_, whose initialiser reads it.
    const QSizeF paper_;
    const std::vector<QRectF> frames_;
    const PrintFont font_;
    // Adding to the end of a deque leaves the earlier pages where they are, so a pointer to a page
    // survives the next page turn.
    std::deque<Page> pages_;
    size_t frame_ = 0;
    Flow flow_;
};

} // namespace

double Composition::rowPadding() const
{
    // The square makes padding give way faster than the scale itself: at 0.8 it is down to 0.64 of
    // its usual height.
    return (layout.style == LayoutStyle::List ? house::listRowPadding : house::slipRowPadding) * scale * scale;
}

void Composition::countRow()
{
    // The same row can be counted again when its sheet is redrawn, so what is reported stops at
    // the total.
    const auto total = qint64(allRows.size());
    progress(std::min(++rowsDone, total), total);
}

Report paginate(const ReportLayout& layout, const ReportJob& job, const ReportSetting& setting,
                const Progress& progress)
{
    return Paginator(layout, job, setting, progress).run();
}

} // namespace kesta
