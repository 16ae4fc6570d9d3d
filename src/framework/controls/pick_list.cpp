/*
 * Shows rows to choose from, either held in memory or fetched from a query page by page. Both
 * kinds go through pages_: rows in memory lie whole on page 0 with query_ empty, while a query
 * fills pages as rowAt() asks for them. count_ is the number of rows known so far and counted_
 * says whether that is final; fetchMore() extends it by a page, reachEnd() settles it with a
 * count. Seeking and the End key call reachEnd() first, since their target may lie beyond the rows
 * known.
 */
#include "framework/controls/pick_list.h"

#include "framework/screens/screen.h"

#include <QtWidgets>

namespace kesta {

namespace {
constexpr size_t pagesKept = 20;
constexpr int wholeAddress = 34;
} // namespace

PickList::PickList(Screen& screen, Fields fields, std::function<void()> choose, int rows)
    : RowTable(screen, std::move(fields), "showgrid1", rows), choose_(std::move(choose))
{
    keptCharacters_ = wholeAddress;
}

void PickList::hold(Rows rows)
{
    query_.reset();
    count_ = rows.size();
    counted_ = true;
    pages_ = {{0, std::move(rows)}};
}

void PickList::show(Rows rows)
{
    hold(std::move(rows));
    restart();
    measureTexts();
}

void PickList::showAgain(Rows rows)
{
    hold(std::move(rows));
    showMoved();
    setCurrentRow(0);
    view().scrollToTop();
    measureTexts();
}

void PickList::show(Query query)
{
    query_ = std::move(query);
    pages_.clear();
    count_ = page(0).size();
    // A short page is the last one: 45 rows settle the count, while a full 60 leave it open.
    counted_ = count_ < pageSize;
    restart();
    measureTexts();
}

void PickList::show(Query query, const Rows& beginning)
{
    query_ = std::move(query);
    pages_.clear();
    // Only whole pages are kept: a page cut short would mark the end of the rows.
    for (int number = 0; (number + 1) * pageSize <= beginning.size(); ++number) {
        Rows& rows = pages_.emplace(number, Rows(beginning.shape())).first->second;
        for (int index = number * pageSize; index < (number + 1) * pageSize; ++index)
            rows.add(beginning[index]);
    }
    // Of a beginning of 150 rows, pages 0 and 1 are kept and count_ is 120; the other 30 are
    // fetched again with page 2. With fewer than 60 rows nothing is kept and page 0 is fetched.
    count_ = pages_.empty() ? page(0).size() : int(pages_.size()) * pageSize;
    counted_ = count_ < pageSize;
    restart();
    measureTexts();
}

void PickList::restart()
{
    showAnew();
    setCurrentRow(0);
    view().scrollToTop();
}

Rows& PickList::page(int number)
{
    if (const auto known = pages_.find(number); known != pages_.end())
        return known->second;
    Rows rows = screen_.db().rows(query_->offset(qint64(number) * pageSize).limit(pageSize));
    // Once 20 pages are held, those more than two away from the wanted one are dropped. A row
    // pointer or page reference into them dies with them, so don't hold one across a call that may
    // fetch.
    if (pages_.size() >= pagesKept)
        std::erase_if(pages_, [number](const auto& entry) { return std::abs(entry.first - number) > 2; });
    return pages_[number] = std::move(rows);
}

Row* PickList::rowAt(int index)
{
    Rows& rows = page(query_ ? index / pageSize : 0);
    const int place = query_ ? index % pageSize : index;
    return place < rows.size() ? &rows[place] : nullptr;
}

void PickList::fetchMore()
{
    try {
        // While the count is open it is a multiple of the page size, so the division gives the
        // next page: 120 rows known means page 2. An empty page adds nothing and closes the count.
        const int more = page(count_ / pageSize).size();
        count_ += more;
        counted_ = more < pageSize;
        syncRowCount();
    } catch (const Error& error) {
        // Ends the list at the rows it has, so that canFetchMore() stops asking for the page that
        // failed. The report waits for the event loop instead of running inside the fetch.
        counted_ = true;
        QTimer::singleShot(0, this, [this, error] { screen_.site().prompter().report(error); });
    }
}

void PickList::reachEnd()
{
    // Counts at most once per query, and never for rows in memory, which arrive counted; query_ is
    // therefore set below.
    if (std::exchange(counted_, true))
        return;
    count_ = int(screen_.db().count(*query_));
    syncRowCount();
}

void PickList::markSorted(const Column& column)
{
    sorted_ = column;
    const auto shows = [&](const Field& field) { return field.model() == &column; };
    const auto field = std::ranges::find_if(fields_, shows);
    markColumn(field == fields_.end() ? -1 : int(field - fields_.begin()));
}

void PickList::sortBy(const Column& column)
{
    markSorted(column);
    if (query_) {
        // The pages held are in the old order and must go. The count stays, as sorting changes no
        // number of rows.
        query_ = query_->orderBy({column});
        pages_.clear();
        page(0);
    } else {
        pages_[0].sort({column});
    }
    restart();
}

void PickList::seek(const Value& value)
{
    reachEnd();
    const Condition before = *sorted_ < value;
    // The number of rows below the value is the index of the first that is not: among 10, 20, 20,
    // 30, seeking 20 finds one below and goes to index 1. A sorted column must have been marked
    // before.
    setCurrentRow(query_ ? int(screen_.db().count(query_->where(before))) : pages_[0].filtered(before).size());
    view().scrollTo(view().currentIndex(), QAbstractItemView::PositionAtTop);
}

void PickList::seekRow(const Column& column, const Value& value)
{
    reachEnd();
    int index = 0;
    if (!query_) {
        const Rows& rows = pages_[0];
        while (index < rows.size() && rows[index].value(column) != value)
            ++index;
    } else if (const Rows hit = screen_.db().rows(query_->where(column == value).limit(1)); hit.size()) {
        // Rows of one value in the sorted column come in the order of their ids, so the row is soon found among
        // those of its value.
        index = int(screen_.db().count(query_->where(*sorted_ < hit[0].value(*sorted_))));
        for (const Row* row = rowAt(index); row && row->id() != hit[0].id(); row = rowAt(++index)) {
        }
    } else {
        return;
    }
    // A search that ran past the last row found nothing, and the current row stays.
    if (index >= count_)
        return;
    setCurrentRow(index);
    view().scrollTo(view().currentIndex(), QAbstractItemView::PositionAtTop);
}

std::optional<Row> PickList::chosen()
{
    const Row* row = currentRow() < 0 ? nullptr : rowAt(currentRow());
    return row ? std::optional(*row) : std::nullopt;
}

void PickList::doubleClicked(int, int)
{
    screen_.act(choose_);
}

bool PickList::handleKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        choose_();
    } else if (event.key() == Qt::Key_End) {
        reachEnd();
        setCurrentRow(count_ - 1);
    } else if (event.key() == Qt::Key_Home) {
        setCurrentRow(0);
    } else {
        return false;
    }
    return true;
}

} // namespace kesta
