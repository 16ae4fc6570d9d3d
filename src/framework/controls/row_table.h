#pragma once

#include "framework/controls/control.h"
#include "framework/controls/field.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <array>

class QTableView;

namespace kesta {

/// Rows under column heads: what a grid and a pick list have in common. Only the cells in view are worked out.
class RowTable : public Control {
public:
    RowTable(Screen& screen, Fields fields, const QString& name, int wantedRows);
    ~RowTable() override;

    QWidget& widget() const override;
    void refresh() override;
    void refreshState() override;

    const Fields& fields() const { return fields_; }
    virtual int rowCount() const = 0;
    /// -1 when there is none.
    int currentRow() const { return current_ < rowCount() ? current_ : -1; }
    void setCurrentRow(int row);
    /// The column with that caption or control name, or -1.
    int columnOf(const QString& name) const;
    QString cellText(int row, int column);
    QTableView& view() const;
    /// Gives each row the background that it returns, asked whenever the row is painted; an invalid colour leaves the
    /// usual one.
    void shadeRows(std::function<QColor(const Row&)> shade) { shade_ = std::move(shade); }

protected:
    /// Null if the row has gone meanwhile.
    virtual Row* rowAt(int index) = 0;
    /// The view has scrolled to its end.
    virtual bool canFetchMore() const { return false; }
    virtual void fetchMore() {}
    /// Return true to keep the click from the view.
    virtual bool pressed(int /*row*/, int /*column*/) { return false; }
    virtual void doubleClicked(int /*row*/, int /*column*/) {}
    virtual void currentRowChanged() {}
    /// Cells have scrolled or changed their size.
    virtual void cellsMoved() {}

    /// Tints one column, such as the one that a list is sorted by; -1 for none.
    void markColumn(int column);
    /// Sizes the text columns by what the first rows hold, rather than by what they could hold.
    void measureTexts();
    /// Tells the view that `rowCount()` has changed; with `keepRows`, that the rows before the count are still those
    /// rows to the view, which keeps its selection where rows go, rather than forgetting them all.
    void syncRowCount(bool keepRows = false);
    /// As `refresh`, for rows that are all others, where comparing each cell in sight with what it showed is waste.
    void showAnew();
    /// For the same list read again, whose rows may have moved up or down by some that came or went: the rows that
    /// came or went in sight are painted with the room they leave, and at the next refresh each other cell in sight
    /// is compared with what it showed, and only those that would look otherwise are painted again.
    void showMoved();

    Screen& screen_;
    Fields fields_;
    /// A column is not squeezed below this to save scrolling.
    int keptCharacters_ = 0;

private:
    class Model;
    class View;
    class Painter;

    /// What a cell is painted with, apart from the selection and the focus, which the view repaints itself.
    struct Look {
        QString text;
        QVariant background;
        QVariant ink;
        QVariant tick;
        QVariant swatch;
        int alignment = 0;
        bool button = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const QModelIndex& cell);
    /// Marks for painting the cells in sight that would not look as they were painted last.
    void repaintChanged();
    /// The rows in sight, or those that will be once the table is on show.
    std::vector<const Row*> rowsInSight();

    /// Makes the labels of the captions, which a site program reaches by name.
    void makeHeads();
    /// The caption over the column, as its label holds it once that is made.
    QString headText(int column) const;
    Value cellValue(int row, int column);
    void fitColumns();
    int naturalWidth(int column) const;
    /// Forgets the natural widths, after what they are worked out from has changed.
    void forgetWidths() { natural_.clear(); }

    View* view_;
    Model* model_;
    int current_ = 0;
    int marked_ = -1;
    int wantedRows_;
    std::vector<QString> captions_;
    std::vector<QLabel*> heads_;
    std::vector<Choices> choices_;
    std::map<int, int> measured_;
    /// Each column's natural width with the head that it was worked out for: the layouts ask for them often, and
    /// measuring a head's text is dear.
    mutable std::vector<std::pair<QString, int>> natural_;
    std::function<QColor(const Row&)> shade_;
    /// Of the cells in sight.
    QHash<std::pair<int, int>, Value> computed_;
    QHash<std::pair<int, int>, Look> painted_;
    /// Whether a column's cells look as their row's values and the site's formats make them, and nothing else does.
    std::vector<bool> ofRowAlone_;
    /// Whether a column shows dates or figures, which the site's formats write.
    bool formatted_ = false;
    /// The rows in sight from the first, as they stood when their cells were last compared with how they were
    /// painted, and the site's formats then: the order of dates and the decimals of quantities, prices and amounts.
    std::vector<Row::Held> held_;
    int heldFirst_ = -1;
    /// Rows shown again may have moved, so that a first row changed says nothing of those after it.
    bool movingRows_ = false;
    std::array<int, 4> heldFormats_{};
};

} // namespace kesta
