#pragma once

#include "framework/controls/row_table.h"
#include "platform/db/rows.h"

namespace kesta {

/// A read-only list to choose a row from. Over a query it fetches only the pages that come into view.
class PickList : public RowTable {
public:
    /// The rows that it fetches at a time, and takes whole from the beginning that it is given.
    static constexpr int pageSize = 60;

    /// `rows` is how many lines it wants to show.
    PickList(Screen& screen, Fields fields, std::function<void()> choose, int rows = 14);

    void show(Rows rows);
    /// The same list read again, kept at its top: only the cells in sight that show otherwise are painted again.
    void showAgain(Rows rows);
    void show(Query query);
    /// Over the query, whose first rows have been fetched already.
    void show(Query query, const Rows& beginning);
    /// Counts the rows, so that the scroll bar and End reach the last one.
    void reachEnd();
    /// Says that the rows come in the order of that column.
    void markSorted(const Column& column);
    void sortBy(const Column& column);
    /// Goes to the first row whose value in the sorted column is not below this one.
    void seek(const Value& value);
    /// Goes to the first row that holds the value in the column, in the present order; stays where it is if none does.
    void seekRow(const Column& column, const Value& value);

    int rowCount() const override { return count_; }
    std::optional<Row> chosen();
    bool handleKey(const QKeyEvent& event) override;

private:
    Row* rowAt(int index) override;
    bool canFetchMore() const override { return !counted_; }
    void fetchMore() override;
    void doubleClicked(int, int) override;
    Rows& page(int number);
    void restart();
    /// Those rows in memory, in place of any query.
    void hold(Rows rows);

    std::function<void()> choose_;
    std::optional<Query> query_;
    /// Rows in memory are all on page 0.
    std::map<int, Rows> pages_;
    ColumnRef sorted_;
    int count_ = 0;
    bool counted_ = true;
};

} // namespace kesta
