#include "platform/db/row.h"

#include "platform/core/error.h"

#include <QVarLengthArray>

namespace kesta {

namespace {

bool sameKind(const Column& a, const Column& b)
{
    return a.type() == b.type() || (a.isText() && b.isText()) || (a.isNumber() && b.isNumber());
}

} // namespace

Shape::Shape(const Table* table, Columns columns) : table_(table)
{
    columns_.reserve(columns.size());
    emptyValues_.reserve(qsizetype(columns.size()));
    for (const ColumnRef column : columns) {
        if (positions_.contains(column.get()))
            continue;
        positions_.insert(column.get(), int(columns_.size()));
        columns_.push_back(column);
        emptyValues_.append(column->emptyValue());
    }
}

int Shape::indexOf(const Column& column) const
{
    // Most rows begin with all columns of their table.
    const auto usual = std::size_t(column.position());
    if (usual < columns_.size() && columns_[usual].is(column))
        return column.position();
    return positions_.value(&column, -1);
}

int Shape::indexOf(QStringView name) const
{
    const bool qualified = name.contains(u'.');
    const auto found = std::ranges::find_if(columns_, [&](ColumnRef column) {
        return name.compare(qualified ? column->fullName() : column->name(), Qt::CaseInsensitive) == 0;
    });
    return found == columns_.end() ? -1 : int(found - columns_.begin());
}

std::shared_ptr<const Shape> Shape::with(const Columns& columns) const
{
    // A record read with the names beside its codes widens its wide shape by the same few columns at each read; the
    // shape made is kept, on each thread, for a shape of the same columns. Only of tables' columns, which last as
    // long as the program: a free column may be gone and another stand where it stood.
    const auto ofTable = [](const ColumnRef& column) { return column->table() != nullptr; };
    if (!table_ || !std::ranges::all_of(columns_, ofTable) || !std::ranges::all_of(columns, ofTable)) {
        Columns all = columns_;
        all.insert(all.end(), columns.begin(), columns.end());
        return std::make_shared<Shape>(table_, std::move(all));
    }
    thread_local QHash<size_t, std::shared_ptr<const Shape>> widened;
    size_t key = qHashMulti(qHash(this), table_, columns_.size());
    for (const ColumnRef& column : columns)
        key = qHashMulti(key, column.get());
    const auto same = [&](const Shape& made) {
        if (made.table_ != table_ || made.columns_.size() != columns_.size() + columns.size())
            return false;
        for (std::size_t at = 0; at < made.columns_.size(); ++at) {
            const ColumnRef& wanted = at < columns_.size() ? columns_[at] : columns[at - columns_.size()];
            if (made.columns_[at].get() != wanted.get())
                return false;
        }
        return true;
    };
    if (auto found = widened.find(key); found != widened.end() && same(**found))
        return *found;
    Columns all = columns_;
    all.insert(all.end(), columns.begin(), columns.end());
    if (widened.size() > 256)
        widened.clear();
    return widened[key] = std::make_shared<Shape>(table_, std::move(all));
}

namespace {

/// Hands `take` each place of the other shape that a copy into a row of this one takes, with its place here, in the
/// order that the copy takes them.
template <class Take>
void visitTaken(const Shape& mine, const Shape& other, Take take)
{
    QVarLengthArray<int, 16> strangers;
    const Columns& theirs = other.columns();
    for (int from = 0; from < int(theirs.size()); ++from) {
        if (const int to = mine.indexOf(*theirs[std::size_t(from)]); to >= 0)
            take(from, to);
        else
            strangers.push_back(from);
    }
    // Backwards, so that the first of several columns of one name wins.
    for (const int from : strangers | std::views::reverse) {
        const Column& stranger = *theirs[std::size_t(from)];
        for (int to = 0; to < int(mine.columns().size()); ++to) {
            const Column& column = *mine.columns()[std::size_t(to)];
            if (column.name() == stranger.name() && sameKind(column, stranger) && other.indexOf(column) < 0)
                take(from, to);
        }
    }
}

} // namespace

std::vector<std::pair<int, int>> Shape::placesTakenFrom(const Shape& other) const
{
    std::vector<std::pair<int, int>> places;
    visitTaken(*this, other, [&places](int from, int to) { places.emplace_back(from, to); });
    return places;
}

Row::Row()
{
    static const auto noColumns = std::make_shared<const Shape>(nullptr, Columns());
    shape_ = noColumns;
}

Row::Row(const Table& table) : Row(table.shape()) {}

Row::Row(Columns columns) : Row(std::make_shared<const Shape>(nullptr, std::move(columns))) {}

Row::Row(std::shared_ptr<const Shape> shape)
    : shape_(std::move(shape)), values_(shape_->emptyValues()), original_(values_)
{
}

Row::Row(std::shared_ptr<const Shape> shape, QList<Value> values, RowId id)
    : shape_(std::move(shape)), values_(std::move(values)), original_(values_), id_(id)
{
}

int Row::indexOf(const Column& column) const
{
    const int index = shape_->indexOf(column);
    if (index < 0)
        throw Error(QString("資料列沒有欄位 %1").arg(column.fullName()));
    return index;
}

const Value& Row::value(const Column& column) const
{
    return values_[indexOf(column)];
}

Value& Row::slot(const Column& column)
{
    return values_[indexOf(column)];
}

void Row::set(const Column& column, Value value)
{
    slot(column) = column.typed(std::move(value));
}

void Row::refillFrom(const Row& other)
{
    const qsizetype count = values_.size();
    if (other.values_.size() < count)
        throw Error(QString("資料列只有 %1 個欄位,少於 %2 個").arg(other.values_.size()).arg(count));
    Value* mine = values_.data();
    const Value* theirs = other.values_.constData();
    for (qsizetype at = 0; at < count; ++at)
        mine[at] = theirs[at];
}

void Row::copyFrom(const Row& other)
{
    // A row whose columns begin with all of these, as a table's row widened by looked-up columns does, gives each
    // column its own value, and none of the rest goes by name where the same column stands.
    const Columns& mine = columns();
    const Columns& theirs = other.columns();
    if (theirs.size() >= mine.size() &&
        std::ranges::equal(mine, theirs | std::views::take(mine.size()), {}, &ColumnRef::get, &ColumnRef::get)) {
        values_ = theirs.size() == mine.size() ? other.values_ : other.values_.first(qsizetype(mine.size()));
        return;
    }
    visitTaken(*shape_, *other.shape_, [&](int from, int to) { values_[to] = other.values_[from]; });
}

void Row::copyFrom(const Row& other, const std::vector<std::pair<int, int>>& places)
{
    for (const auto& [from, to] : places)
        values_[to] = other.values_[from];
}

void Row::addColumns(const Columns& columns)
{
    if (!std::ranges::all_of(columns, [this](ColumnRef column) { return has(*column); }))
        widenTo(shape_->with(columns));
}

void Row::widenTo(const std::shared_ptr<const Shape>& shape)
{
    const QList<Value> added = shape->emptyValues().mid(values_.size());
    const bool untouched = values_.isSharedWith(original_);
    values_.append(added);
    original_ = untouched ? values_ : original_ + added;
    shape_ = shape;
}

bool Row::isChanged() const
{
    return !values_.isSharedWith(original_) && !std::ranges::equal(values_, original_, std::equal_to<Value>());
}

bool Row::isChanged(const Column& column) const
{
    return isChanged(indexOf(column));
}

bool Row::isChanged(int index) const
{
    return values_[index] != original_[index];
}

Value Row::original(const Column& column) const
{
    return original_[indexOf(column)];
}

void Row::revert()
{
    values_ = original_;
}

Row Row::asNew() const
{
    Row row(shape_);
    row.values_ = values_;
    return row;
}

void Row::markStored(RowId id)
{
    id_ = id;
    original_ = values_;
}

void Row::takeStored(const Column& column, const Value& stored)
{
    const int index = indexOf(column);
    values_[index] = column.typed(stored);
    original_[index] = values_[index];
}

} // namespace kesta
