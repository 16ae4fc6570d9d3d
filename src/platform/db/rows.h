#pragma once

#include "platform/db/condition.h"
#include "platform/db/row.h"

#include <deque>
#include <functional>

namespace kesta {

/// Rows of one shape in memory: a query's result, a slip's lines, a report's data. It remembers the stored rows that
/// were removed from it, so that Transaction::save can delete them. Adding at the end keeps references to rows valid.
class Rows {
public:
    using Test = std::function<bool(const Row&)>;

    Rows();
    explicit Rows(const Table& table);
    explicit Rows(Columns columns);
    explicit Rows(std::shared_ptr<const Shape> shape);

    const std::shared_ptr<const Shape>& shape() const { return shape_; }
    const Columns& columns() const { return shape_->columns(); }
    /// Adds empty columns to every row, unless they have them.
    void addColumns(const Columns& columns);

    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    Row& operator[](int index) { return rows_.at(index); }
    const Row& operator[](int index) const { return rows_.at(index); }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// Appends an empty row.
    Row& add();
    /// Appends a row of this shape as it is; a row of another shape becomes a new row through Row::copyFrom.
    Row& add(const Row& row);
    Row& insert(int index);
    void removeAt(int index);
    void removeIf(const Test& test);
    void removeIf(const Condition& condition);
    void clear();

    /// The place of that row among these, or -1. The rows are not in one block, so no address can be subtracted.
    int indexOf(const Row* row) const;
    /// The first row that matches, or null.
    Row* find(const Condition& condition);
    const Row* find(const Condition& condition) const;
    Rows filtered(const Test& test) const;
    Rows filtered(const Condition& condition) const;
    /// Stable.
    void sort(const Order& order);
    Decimal sum(const NumberColumn& column) const;
    /// The rows of each distinct key, in key order, each group in its present order.
    std::vector<Rows> groupedBy(const Columns& keys) const;
    /// One row for each distinct key, in key order: the group's first, with the `sums` added up.
    Rows totalledBy(const Columns& keys, const Columns& sums) const;
    /// Numbers the rows 1, 2, 3 ... in that column.
    void renumber(const NumberColumn& column);

    bool isChanged() const;
    const std::vector<Row>& removed() const { return removed_; }
    void forgetRemoved() { removed_.clear(); }

private:
    std::shared_ptr<const Shape> shape_;
    std::deque<Row> rows_;
    std::vector<Row> removed_;
};

} // namespace kesta
