/*
 * Shows report pages in one scrolling column and keeps track of the current page and the last text
 * found. arrange turns the zoom and the window size into scale_ and the page positions in tops_;
 * painting, searching and scrolling read these, so it has to run after a change of pages, zoom or
 * size. Moving a scroll bar comes back through scrollContentsBy, which picks the current page by
 * position, so methods that aim at a certain page call setCurrent after they scroll.
 */
#include "framework/printing/page_view.h"

#include "framework/controls/theme.h"
#include "platform/report/painting.h"
#include "platform/report/text_metrics.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int gap = 16;
constexpr int scrollStep = 40;
const QColor marker{0xff, 0xe0, 0x66};

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("pages");
    setFrameShape(NoFrame);
    // A bar that came and went would change the width that the pages are fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(scrollStep);
    horizontalScrollBar()->setSingleStep(scrollStep);
}

void PageView::setPages(Pages pages)
{
    pages_ = pages;
    // The hit is an index into the old pages, so it goes with them. With tops_ empty, arrange
    // keeps the scroll position in pixels, as far as the new range allows; a caller that wants the
    // start calls showPage(1).
    hit_ = {};
    tops_.clear();
    arrange();
    setCurrent(pageAt(verticalScrollBar()->value()));
}

void PageView::setZoom(int zoom)
{
    zoom_ = zoom;
    arrange();
}

int PageView::shownPercent() const
{
    return qRound(scale_ * millimetresPerInch / logicalDpiX() * 100);
}

void PageView::arrange()
{
    constexpr double smallestScale = 0.2;
    QSizeF largest(1, 1);
    for (const Page& page : pages_)
        largest = largest.expandedTo(page.size);
    const QSizeF room = viewport()->size() - QSize(2 * gap, 2 * gap);
    const double before = scale_;
    // At 96 dots to the inch, a zoom of 100 gives 96 / 25.4, about 3.78 pixels to the millimetre.
    // Fitted to the width, 968 pixels of room for paper 210 mm wide give about 4.61.
    scale_ = zoom_ > 0 ? logicalDpiX() / millimetresPerInch * zoom_ / 100 : room.width() / largest.width();
    if (zoom_ == fitPage)
        scale_ = std::min(scale_, room.height() / largest.height());
    // A tiny window can leave no room at all. The floor keeps scale_ above zero, which matters
    // because the next call divides by it.
    scale_ = std::max(scale_, smallestScale);

    // The same place on the same page stays at the top.
    const int topPage = pageAt(verticalScrollBar()->value());
    // Needs the old tops_, so it comes before they are cleared. A position 100 pixels into a page
    // at scale 2 becomes 200 pixels at scale 4.
    const double into = tops_.empty() ? verticalScrollBar()->value()
                                      : (verticalScrollBar()->value() - tops_[topPage] + gap) * scale_ / before;
    // Setting the bars below can call scrollContentsBy, which changes current_ and reads tops_.
    // Hence this copy, and hence tops_ is filled before the ranges are set.
    const int shown = current_;
    tops_.clear();
    int bottom = gap;
    for (const Page& page : pages_) {
        tops_.push_back(bottom);
        bottom += qRound(page.size.height() * scale_) + gap;
    }
    width_ = qRound(largest.width() * scale_) + 2 * gap;
    horizontalScrollBar()->setRange(0, std::max(width_ - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(bottom - viewport()->height(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setValue(tops_.empty() ? 0 : tops_[topPage] - gap + qRound(into));
    setCurrent(shown);
    viewport()->update();
}

int PageView::pageAt(int y) const
{
    // Finds the last page whose top is at or above y + gap, so the gap above a page belongs to
    // that page: with tops 16 and 832, position 815 is on page 0 and 816 on page 1. Without pages
    // the result is 0.
    return std::max(int(std::ranges::upper_bound(tops_, y + gap) - tops_.begin()) - 1, 0);
}

QRect PageView::placeOf(int page) const
{
    const QSize size = (pages_[page].size * scale_).toSize();
    const int left = (std::max(width_, viewport()->width()) - size.width()) / 2;
    return {QPoint(left - horizontalScrollBar()->value(), tops_[page] - verticalScrollBar()->value()), size};
}

void PageView::setCurrent(int page)
{
    current_ = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    if (onPageChanged)
        onPageChanged();
}

void PageView::showPage(int number)
{
    if (pages_.empty())
        return;
    const int page = std::clamp(number, 1, pageCount()) - 1;
    verticalScrollBar()->setValue(tops_[page] - gap);
    setCurrent(page);
}

bool PageView::findNext(const QString& words)
{
    // Goes on after the last hit if that is on the current page, otherwise from the top of the
    // current page. The loop takes one turn more than there are pages, so the starting page is
    // read again from its first text, and a sole match is found anew.
    Hit at = hit_.page == current_ ? hit_ : Hit{current_};
    for (int turned = 0; turned <= pageCount() && !pages_.empty() && !words.isEmpty(); ++turned) {
        const auto& texts = pages_[at.page].texts;
        while (++at.text < int(texts.size())) {
            if (!texts[at.text].text.contains(words, Qt::CaseInsensitive))
                continue;
            hit_ = at;
            const QPointF place = texts[at.text].box.topLeft() * scale_ + placeOf(at.page).topLeft();
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(place.y()) - viewport()->height() / 3);
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(place.x()) - viewport()->width() / 3);
            setCurrent(at.page);
            viewport()->update();
            return true;
        }
        at = {(at.page + 1) % pageCount()};
    }
    return false;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), colour::workspace);
    pagesPainted = 0;
    for (int index = pageAt(verticalScrollBar()->value()); index < pageCount(); ++index) {
        const QRect place = placeOf(index);
        if (place.top() > event->rect().bottom())
            break;
        painter.fillRect(place.adjusted(-1, -1, 1, 2), colour::border);
        painter.fillRect(place, Qt::white);
        painter.save();
        painter.setClipRect(place);
        painter.translate(place.topLeft());
        paintPage(painter, pages_[index], scale_);
        if (index == hit_.page && hit_.text >= 0) {
            const PageText& text = pages_[index].texts[hit_.text];
            painter.scale(scale_, scale_);
            // Multiplying tints the white paper and leaves black text black, although the marker
            // is painted over it.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            int number = 0;
            for (const QString& line : linesOf(text))
                painter.fillRect(lineBox(text, line, number++), marker);
        }
        painter.restore();
        ++pagesPainted;
    }
}

void PageView::resizeEvent(QResizeEvent*)
{
    arrange();
}

void PageView::scrollContentsBy(int, int)
{
    const QScrollBar& bar = *verticalScrollBar();
    const bool atEnd = bar.value() > 0 && bar.value() == bar.maximum();
    // The current page is the one a third of the way down the window, or less near the top: at
    // position 100 in a window 900 high, the point is 200, not 400. At the end the last page
    // counts, even if it is too short to reach that point.
    setCurrent(atEnd ? pageCount() - 1 : pageAt(bar.value() + std::min(bar.value(), viewport()->height() / 3)));
    viewport()->update();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) && onZoomStep && event->angleDelta().y() != 0)
        onZoomStep(event->angleDelta().y() > 0 ? 1 : -1);
    else
        QAbstractScrollArea::wheelEvent(event);
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        showPage(event->key() == Qt::Key_Home ? 1 : pageCount());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

} // namespace kesta
