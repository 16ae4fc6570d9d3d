/*
 * Keeps rows in memory under one shape, with a list of the stored rows taken out. Every removal
 * goes through `removeAt` or `removeIf`, which fill that list, and `isChanged` reads it together
 * with the state of the rows left. Sorting, grouping and totalling share one comparison by keys.
 * Filtering, grouping and totalling give new objects and leave this one as it was.
 */
#include "platform/db/rows.h"

namespace kesta {

namespace {

// The first key that differs decides, and a descending one swaps less and greater. With no keys
// all rows are equivalent.
std::weak_ordering compareRows(const Row& a, const Row& b, const Order& order)
{
    for (const SortKey& key : order) {
        const auto result = a.value(*key.column) <=> b.value(*key.column);
        if (result != 0)
            return key.descending ? 0 <=> result : result;
    }
    return std::weak_ordering::equivalent;
}

Rows::Test testOf(const Condition& condition)
{
    // Holds the condition by reference, so the test must not outlive it; the callers here use it
    // up within one call.
    return [&condition](const Row& row) { return condition.matches(row); };
}

bool areAlike(const Shape& a, const Shape& b)
{
    return a.table() == b.table() && std::ranges::equal(a.columns(), b.columns(), {}, &ColumnRef::get, &ColumnRef::get);
}

} // namespace

Rows::Rows() : shape_(Row().shape()) {}

Rows::Rows(const Table& table) : shape_(table.shape()) {}

Rows::Rows(Columns columns) : shape_(std::make_shared<const Shape>(nullptr, std::move(columns))) {}

Rows::Rows(std::shared_ptr<const Shape> shape) : shape_(std::move(shape)) {}

void Rows::addColumns(const Columns& columns)
{
    // Rows that share the old shape object all move to the one new object, so the quick pointer
    // comparison in `add` keeps working for them.
    const auto before = std::exchange(shape_, shape_->with(columns));
    for (Row& row : rows_) {
        if (row.shape() == before)
            row.widenTo(shape_);
        else
            row.addColumns(columns);
    }
}

Row& Rows::add()
{
    return rows_.emplace_back(shape_);
}

Row& Rows::add(const Row& row)
{
    if (row.shape() == shape_)
        return rows_.emplace_back(row);
    // Two runs of one query give equal shapes that are not the same object.
    if (areAlike(*shape_, *row.shape())) {
        // The copy keeps its id and original values; only the shape is swapped for the equal one
        // held here.
        rows_.emplace_back(row).shape_ = shape_;
        return rows_.back();
    }
    add().copyFrom(row);
    return rows_.back();
}

Row& Rows::insert(int index)
{
    // An index out of range is clamped: among three rows, -1 inserts at the front and 9 at the
    // end.
    return *rows_.emplace(rows_.begin() + std::clamp(index, 0, size()), shape_);
}

void Rows::removeAt(int index)
{
    // `at` throws on a bad index before anything has changed. A new row has nothing in storage to
    // delete, so it is not remembered.
    if (!rows_.at(index).isNew())
        removed_.push_back(rows_[index]);
    rows_.erase(rows_.begin() + index);
}

void Rows::removeIf(const Test& test)
{
    std::erase_if(rows_, [&](const Row& row) {
        const bool goes = test(row);
        if (goes && !row.isNew())
            removed_.push_back(row);
        return goes;
    });
}

void Rows::removeIf(const Condition& condition)
{
    removeIf(testOf(condition));
}

void Rows::clear()
{
    // Not a plain clearing of the list, which would forget the stored rows.
    removeIf(Condition());
}

int Rows::indexOf(const Row* row) const
{
    for (int at = 0; at < size(); ++at) {
        if (&rows_[at] == row)
            return at;
    }
    return -1;
}

Row* Rows::find(const Condition& condition)
{
    return const_cast<Row*>(std::as_const(*this).find(condition));
}

const Row* Rows::find(const Condition& condition) const
{
    const auto found = std::ranges::find_if(rows_, testOf(condition));
    return found == rows_.end() ? nullptr : &*found;
}

Rows Rows::filtered(const Test& test) const
{
    Rows result(shape_);
    // Rows left out are not removed ones: the result's own list of those starts empty.
    std::ranges::copy_if(rows_, std::back_inserter(result.rows_), test);
    return result;
}

Rows Rows::filtered(const Condition& condition) const
{
    return filtered(testOf(condition));
}

void Rows::sort(const Order& order)
{
    std::ranges::stable_sort(rows_, [&](const Row& a, const Row& b) { return compareRows(a, b, order) < 0; });
}

Decimal Rows::sum(const NumberColumn& column) const
{
    Decimal total;
    for (const Row& row : rows_)
        total += row[column];
    return total;
}

std::vector<Rows> Rows::groupedBy(const Columns& keys) const
{
    const Order order(keys.begin(), keys.end());
    Rows sorted = *this;
    sorted.sort(order);
    std::vector<Rows> groups;
    for (Row& row : sorted) {
        // After the sort equal keys are neighbours, so comparing with the last group is enough:
        // keys 2, 1, 2 give a group of one and a group of two.
        if (groups.empty() || compareRows(groups.back()[0], row, order) != 0)
            groups.emplace_back(shape_);
        groups.back().rows_.push_back(std::move(row));
    }
    return groups;
}

Rows Rows::totalledBy(const Columns& keys, const Columns& sums) const
{
    const Order order(keys.begin(), keys.end());
    Rows sorted = *this;
    sorted.sort(order);
    Rows totals(shape_);
    for (const Row& row : sorted) {
        if (totals.empty() || compareRows(totals.rows_.back(), row, order) != 0) {
            // The whole first row is copied, so columns outside `sums` keep its values; amounts 5
            // and 3 under one key end as 8.
            totals.rows_.push_back(row);
            continue;
        }
        Row& total = totals.rows_.back();
        for (const ColumnRef column : sums)
            total.set(*column, total.value(*column).toNumber() + row.value(*column).toNumber());
    }
    return totals;
}

void Rows::renumber(const NumberColumn& column)
{
    int number = 0;
    for (Row& row : rows_)
        row[column] = ++number;
}

bool Rows::isChanged() const
{
    // A new row counts even while all its values are empty.
    return !removed_.empty() ||
           std::ranges::any_of(rows_, [](const Row& row) { return row.isNew() || row.isChanged(); });
}

} // namespace kesta
