#include "framework/controls/row_table.h"

#include "framework/controls/caption.h"
#include "framework/controls/layout.h"
#include "framework/controls/picks.h"
#include "framework/controls/theme.h"
#include "framework/controls/values.h"
#include "framework/screens/screen.h"
#include "platform/core/text.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int lineHeight = 26;
constexpr int widestColumn = 24;
constexpr int narrowestText = 10;
constexpr int widestText = 44;
/// What a display 1366 pixels wide leaves a table beside a screen's margins and a grid's buttons.
constexpr int widestTable = 1280;
const QColor markedColumn{0xef, 0xf8, 0xef};
/// Whether the cell is a button.
constexpr int buttonRole = Qt::UserRole + 1;

/// Whether the text reaches no further than that width whatever its letters: no letter of any font that stands in for
/// the cell's is wider than two lines' height. A control character, such as a tab, may be, and is left to the measure.
bool surelyFits(const QFontMetrics& metrics, const QString& text, int width)
{
    const qsizetype widest = std::max(metrics.maxWidth(), 2 * metrics.height());
    return text.size() * widest <= width && std::ranges::none_of(text, [](QChar c) {
               return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
           });
}

} // namespace

/// Ticks stand in the middle of their cells. Each cell painted is remembered as it looked, so that a refresh repaints
/// only the cells that it changes.
class RowTable::Painter : public QStyledItemDelegate {
public:
    Painter(RowTable& table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Look look = lookOf(index);
        table_.painted_.insert({index.row(), index.column()}, look);

        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected || look.background.isValid())
            painter->fillRect(option.rect, selected ? colour::accentLight : look.background.value<QColor>());

        // A button cell that the keys have come to is drawn as a button that has the focus.
        if (option.state.testFlag(QStyle::State_HasFocus) && look.button) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(colour::accent, 2));
            painter->setBrush(Qt::white);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 4, 4);
            painter->restore();
        }

        QRect room = option.rect.adjusted(6, 0, -6, 0);
        if (look.swatch.isValid())
            painter->fillRect(QRect(room.left(), room.center().y() - 6, 14, 14), look.swatch.value<QColor>());
        if (look.tick.isValid()) {
            QStyleOption box;
            box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {15, 15}, room);
            box.state = QStyle::State_Enabled | (look.tick.toBool() ? QStyle::State_On : QStyle::State_Off);
            return option.widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
        }
        painter->setPen(look.ink.isValid() ? look.ink.value<QColor>() : colour::text);
        painter->drawText(room, look.alignment, fitted(option, look.text, room.width()));
    }

private:
    /// The text as it fits that width, cut short with an ellipsis where it does not. Eliding lays the text out, and
    /// drawing lays it out again; the texts of a column are often the same from row to row, and within one painting
    /// of the cells, all in the view's font, each is elided once.
    QString fitted(const QStyleOptionViewItem& option, const QString& text, int width) const
    {
        if (surelyFits(option.fontMetrics, text, width))
            return text;
        if (const auto known = elided_.constFind({text, width}); known != elided_.cend())
            return *known;
        return *elided_.insert({text, width}, option.fontMetrics.elidedText(text, Qt::ElideRight, width));
    }

public:
    /// A painting of the cells begins.
    void forgetElided() { elided_.clear(); }

private:
    RowTable& table_;
    mutable QHash<std::pair<QString, int>, QString> elided_;
};

class RowTable::Model : public QAbstractTableModel {
public:
    Model(RowTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return int(table_.fields_.size()); }
    bool canFetchMore(const QModelIndex&) const override { return table_.canFetchMore(); }
    void fetchMore(const QModelIndex&) override { table_.fetchMore(); }

    /// With `keepRows`, rows that go are taken from the end, and the view keeps the others, with its selection and
    /// heads, where otherwise it forgets them all.
    void resize(int rows, bool keepRows = false)
    {
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_ && keepRows) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        } else if (rows < rows_) {
            beginResetModel();
            rows_ = rows;
            endResetModel();
        }
    }

    QVariant headerData(int column, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::ForegroundRole)
            return column == table_.marked_ ? colour::accent : colour::quietText;
        return role == Qt::DisplayRole ? table_.headText(column) : QVariant();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // This runs while painting, where no message box may open: a failure shows in the cell instead.
        try {
            return index.row() < table_.rowCount() ? cell(index.row(), index.column(), role) : QVariant();
        } catch (const std::exception& error) {
            return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QString::fromUtf8(error.what()) : QVariant();
        }
    }

private:
    QVariant cell(int row, int column, int role) const
    {
        const Field& field = table_.fields_[column];
        switch (role) {
        case Qt::DisplayRole:
            return table_.cellText(row, column);
        case Qt::ToolTipRole:
            if (const QString text = table_.cellText(row, column);
                table_.view().fontMetrics().horizontalAdvance(text) > table_.view().columnWidth(column) - 12)
                return "<span>" + text.toHtmlEscaped() + "</span>";
            return {};
        case Qt::CheckStateRole:
            return field->kind == Field::Kind::Tick ? QVariant(!table_.cellValue(row, column).isEmpty()) : QVariant();
        case Qt::TextAlignmentRole:
            return int((isFigure(field) || (field->compute && table_.cellValue(row, column).is<Decimal>())
                            ? Qt::AlignRight
                            : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (column == table_.marked_)
                return markedColumn;
            if (Row* line = table_.shade_ ? table_.rowAt(row) : nullptr)
                if (const QColor shade = table_.shade_(*line); shade.isValid())
                    return shade;
            return {};
        case Qt::ForegroundRole:
            if (Row* line = table_.rowAt(row); line && field->highlighted && field->highlighted(table_.screen_, *line))
                return colour::warning;
            return field->clicked ? colour::accent : QVariant();
        case buttonRole:
            return bool(field->clicked);
        case Qt::DecorationRole:
            if (field->pick == Field::Pick::Colour && !table_.cellValue(row, column).isEmpty())
                return colourOf(table_.cellValue(row, column).toNumber());
            return {};
        default:
            return {};
        }
    }

    RowTable& table_;
    int rows_ = 0;
};

/// The grid's heads, one line high whatever their captions: the table asks for their size each time it lays itself
/// out, and Qt's own answer measures every caption again after each change of a column's width.
class Heads : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override { return {length(), lineHeight}; }
};

class RowTable::View : public QTableView {
public:
    explicit View(RowTable& table) : table_(table)
    {
        setHorizontalHeader(new Heads(Qt::Horizontal, this));
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        setTabKeyNavigation(false);
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollMode(ScrollPerPixel);
        setItemDelegate(painter_ = new Painter(table, this));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // What the cells and heads leave (the scroll bars' room and the corner between them) is filled by the table
        // itself, in the colour that it has from the form around it. Otherwise, as a scroll bar comes or goes, that
        // room is painted again through every container of the form down from the nearest that fills its own.
        setAutoFillBackground(true);
        verticalHeader()->hide();
        verticalHeader()->setMinimumSectionSize(lineHeight);
        horizontalHeader()->setMinimumSectionSize(lineHeight);
        verticalHeader()->setDefaultSectionSize(lineHeight);
        horizontalHeader()->setFixedHeight(lineHeight);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionsClickable(false);
        // Qt paints every row again when rows come or go; a list shown again paints only those rows and the room they
        // leave, and compares the cells of the rows that stay at its refresh.
        disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int, int)), this, SLOT(rowCountChanged(int, int)));
        connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &View::countChanged);
    }

    QSize sizeHint() const override
    {
        int width = 0;
        for (int column = 0; column < int(table_.fields_.size()); ++column)
            width += isColumnHidden(column) ? 0 : table_.naturalWidth(column);
        const int scrollBar = verticalScrollBar()->sizeHint().width();
        return {std::clamp(width + scrollBar + 2, 300, widestTable),
                (table_.wantedRows_ + 1) * lineHeight + 2 + (width > widestTable ? scrollBar : 0)};
    }
    QSize minimumSizeHint() const override { return sizeHint().boundedTo({300, 4 * lineHeight}); }

    bool following = false;

    void countChanged(int before, int after)
    {
        if (!table_.movingRows_)
            return rowCountChanged(before, after);
        updateGeometries();
        if (verticalScrollMode() == ScrollPerItem)
            verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
        else
            verticalHeader()->setOffset(verticalScrollBar()->value());
        const int kept = std::min(before, after);
        const int top = kept == 0 ? 0 : rowViewportPosition(kept - 1) + rowHeight(kept - 1);
        if (top < viewport()->height())
            viewport()->update(0, std::max(top, 0), viewport()->width(), viewport()->height() - std::max(top, 0));
    }

    void fitGeometries() { updateGeometries(); }

    /// Rows added or taken away may show or hide a scroll bar. Qt decides that at the next turn of the events, and a
    /// scroll bar shown then is painted at that turn and again at the one after; decided now, it is painted once,
    /// with the rows. Where the rows still fit, or still do not, Qt's own layout at the next turn is left to it.
    void settleScrollBars()
    {
        const bool overflowing = model()->rowCount() * verticalHeader()->defaultSectionSize() > viewport()->height();
        if (overflowing == verticalScrollBar()->isVisible())
            return;
        updateGeometries();
        QEvent request(QEvent::LayoutRequest);
        QTableView::event(&request);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !table_.pressed(at.row(), at.column()))
            QTableView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (const QModelIndex at = indexAt(event->position().toPoint()); at.isValid())
            table_.doubleClicked(at.row(), at.column());
    }
    void currentChanged(const QModelIndex& now, const QModelIndex& before) override
    {
        QTableView::currentChanged(now, before);
        if (!following && now.isValid() && std::exchange(table_.current_, now.row()) != now.row())
            table_.currentRowChanged();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            table_.fitColumns();
    }
    void paintEvent(QPaintEvent* event) override
    {
        painter_->forgetElided();
        QTableView::paintEvent(event);
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        table_.cellsMoved();
    }
    void keyboardSearch(const QString&) override {}
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            table_.forgetWidths();
        QTableView::changeEvent(event);
    }

private:
    RowTable& table_;
    Painter* painter_ = nullptr;
};

RowTable::RowTable(Screen& screen, Fields fields, const QString& name, int wantedRows)
    : screen_(screen), fields_(std::move(fields)), view_(new View(*this)), model_(new Model(*this, view_)),
      wantedRows_(wantedRows)
{
    view_->setObjectName(name);
    for (const Field& field : fields_) {
        captions_.push_back(shownCaption(field->caption));
        choices_.push_back(field->choices ? field->choices(screen) : Choices());
        // A name looked up for each row is read ahead for the rows in sight, with the screen's other names.
        if (const Field::Declaration::LookedUp& name = field->lookedUp; name.wanted && !field->column)
            screen.showsLookUpOnRows(*name.wanted, *name.key, *name.code, [table = QPointer<RowTable>(this)] {
                return table ? table->rowsInSight() : std::vector<const Row*>();
            });
        ofRowAlone_.push_back(!field->compute && !field->highlighted);
        formatted_ |= field->column && (field->column->isNumber() || field->column->type() == ColumnType::Date);
    }
    // The captions are labels too, so that a site program changes them as it does a form's. They are never shown (the
    // view's header paints their texts), so they are made only when something seeks the screen's controls by name.
    screen.defer([this, view = QPointer<QWidget>(view_)] {
        if (view)
            makeHeads();
    });
    view_->setModel(model_);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { cellsMoved(); });
}

RowTable::~RowTable() = default;

std::vector<const Row*> RowTable::rowsInSight()
{
    const int first = std::max(0, view_->rowAt(0));
    int end = std::min(rowCount(), first + wantedRows_);
    if (view_->isVisible()) {
        const int last = view_->rowAt(view_->viewport()->height() - 1);
        end = last < 0 ? rowCount() : last + 1;
    }
    std::vector<const Row*> rows;
    for (int index = first; index < end; ++index) {
        if (const Row* row = rowAt(index))
            rows.push_back(row);
    }
    return rows;
}

void RowTable::makeHeads()
{
    for (std::size_t column = 0; column < fields_.size(); ++column) {
        auto* head = new QLabel(view_);
        head->hide();
        head->setTextFormat(Qt::PlainText);
        head->setText(captions_[column]);
        head->setObjectName(fields_[column].controlName() + "_head");
        heads_.push_back(head);
    }
}

QString RowTable::headText(int column) const
{
    return heads_.empty() ? captions_[column] : heads_[column]->text();
}

QWidget& RowTable::widget() const
{
    return *view_;
}

QTableView& RowTable::view() const
{
    return *view_;
}

int RowTable::columnOf(const QString& name) const
{
    for (int column = 0; column < int(fields_.size()); ++column) {
        if (!view_->isColumnHidden(column) &&
            (headText(column) == shownCaption(name) || fields_[column].controlName() == name))
            return column;
    }
    return -1;
}

Value RowTable::cellValue(int row, int column)
{
    const Field& field = fields_[column];
    Row* line = rowAt(row);
    if (!line)
        return {};
    if (!field->compute)
        return line->value(*field->column);
    const auto known = computed_.constFind({row, column});
    return known != computed_.cend() ? *known : *computed_.insert({row, column}, field->compute(screen_, *line));
}

QString RowTable::cellText(int row, int column)
{
    const Field& field = fields_[column];
    const Value value = cellValue(row, column);
    if (field->kind == Field::Kind::Tick)
        return value.isEmpty() ? "" : "V";
    if (field->choices && !value.is<QString>()) {
        const auto found = std::ranges::find(choices_[column], value, &Choice::value);
        return found == choices_[column].end() ? QString() : shownCaption(found->text);
    }
    // A cell shows the first line of a text of several.
    QString text = formatValue(screen_.site(), field, value);
    if (const qsizetype end = text.indexOf(u'\n'); end >= 0)
        text.truncate(end);
    return text;
}

void RowTable::setCurrentRow(int row)
{
    current_ = std::clamp(row, 0, std::max(rowCount() - 1, 0));
    if (rowCount() == 0 || (view_->currentIndex().row() == current_ && view_->selectionModel()->hasSelection()))
        return;
    const QScopedValueRollback following(view_->following, true);
    const int scrolled = view_->horizontalScrollBar()->value();
    view_->setCurrentIndex(model_->index(current_, std::max(view_->columnAt(0), 0)));
    view_->horizontalScrollBar()->setValue(scrolled);
}

void RowTable::markColumn(int column)
{
    if (std::exchange(marked_, column) == column)
        return;
    view_->horizontalHeader()->viewport()->update();
    view_->viewport()->update();
}

void RowTable::measureTexts()
{
    bool changed = false;
    for (int column = 0; column < int(fields_.size()); ++column) {
        const Field& field = fields_[column];
        if (field->width > 0 || field->kind != Field::Kind::Box || (field.model() && !field.model()->isText()))
            continue;
        int widest = std::min(charactersOf(field), narrowestText);
        for (int row = 0; row < std::min(rowCount(), wantedRows_); ++row)
            widest = std::max(widest, big5Width(cellText(row, column)) + 1);
        const int width = std::min(widest, widestText);
        const auto [measured, first] = measured_.try_emplace(column, width);
        changed |= first || std::exchange(measured->second, width) != width;
    }
    // The same widths lay nothing out again.
    if (!changed)
        return;
    forgetWidths();
    view_->updateGeometry();
}

void RowTable::syncRowCount(bool keepRows)
{
    const QScopedValueRollback following(view_->following, true);
    const int before = model_->rowCount();
    model_->resize(rowCount(), keepRows);
    if (model_->rowCount() != before && view_->isVisible())
        view_->settleScrollBars();
}

RowTable::Look RowTable::lookOf(const QModelIndex& cell)
{
    return {
        .text = cell.data().toString(),
        .background = cell.data(Qt::BackgroundRole),
        .ink = cell.data(Qt::ForegroundRole),
        .tick = cell.data(Qt::CheckStateRole),
        .swatch = cell.data(Qt::DecorationRole),
        .alignment = cell.data(Qt::TextAlignmentRole).toInt(),
        .button = cell.data(buttonRole).toBool(),
    };
}

void RowTable::refresh()
{
    computed_.clear();
    syncRowCount();
    setCurrentRow(current_);
    repaintChanged();
}

void RowTable::showMoved()
{
    computed_.clear();
    movingRows_ = true;
    syncRowCount(true);
}

void RowTable::showAnew()
{
    computed_.clear();
    painted_.clear();
    held_.clear();
    heldFirst_ = -1;
    movingRows_ = false;
    syncRowCount();
    setCurrentRow(current_);
    view_->viewport()->update();
}

namespace {

/// The same value to the character, where equal values may differ in their trailing blanks.
bool identical(const Value& one, const Value& other)
{
    if (one.is<QString>() && other.is<QString>())
        return one.as<QString>() == other.as<QString>();
    return one == other;
}

} // namespace

void RowTable::repaintChanged()
{
    QWidget& sight = *view_->viewport();
    // What is out of sight is painted whole when it comes into sight.
    if (!sight.isVisible() || rowCount() == 0) {
        painted_.clear();
        held_.clear();
        heldFirst_ = -1;
        return;
    }
    const int firstRow = std::max(view_->rowAt(0), 0);
    const int lastRow = view_->rowAt(sight.height() - 1) < 0 ? rowCount() - 1 : view_->rowAt(sight.height() - 1);
    const int firstColumn = std::max(view_->columnAt(0), 0);
    const int lastColumn =
        view_->columnAt(sight.width() - 1) < 0 ? int(fields_.size()) - 1 : view_->columnAt(sight.width() - 1);
    const auto inSight = [&](int row, int column) {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn &&
               !view_->isColumnHidden(column);
    };
    painted_.removeIf([&](decltype(painted_)::iterator cell) { return !inSight(cell.key().first, cell.key().second); });
    // Once every cell in sight has been painted, a row that holds what it held, in columns that its values alone
    // make, has nothing to compare.
    std::vector<int> columnsInSight;
    bool allOfRowAlone = true;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!view_->isColumnHidden(column)) {
            columnsInSight.push_back(column);
            allOfRowAlone &= ofRowAlone_[column];
        }
    }
    const bool allPainted = !columnsInSight.empty() &&
                            painted_.size() == qsizetype(lastRow - firstRow + 1) * qsizetype(columnsInSight.size());
    // A row that holds what it held at the last refresh, of a table that shades no rows, looks as it did then in each
    // column that only its values and the site's formats make, as long as those formats are the same.
    bool sameFormats = !shade_;
    if (formatted_) {
        const Decimals decimals = screen_.site().decimals();
        const std::array<int, 4> formats{int(screen_.site().dateStyle()), decimals.quantity, decimals.price,
                                         decimals.amount};
        sameFormats &= std::exchange(heldFormats_, formats) == formats;
    }
    if (std::exchange(heldFirst_, firstRow) != firstRow)
        held_.clear();
    held_.resize(lastRow - firstRow + 1);
    const auto hold = [&](int row, const Row* line, bool same) {
        if (!same)
            held_[row - firstRow] = line ? line->held() : Row::Held();
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const Row* line = rowAt(row);
        const Row::Held before = held_[row - firstRow];
        const bool sameRow = sameFormats && line && line->stillHolds(before);
        hold(row, line, sameRow);
        if (sameRow && allOfRowAlone && allPainted)
            continue;
        // A row written since, such as one stored and stamped, still looks as it did in each column that its values
        // alone make where the column's value is the same as then.
        const bool sameShape = sameFormats && line && before.shape == line->shape();
        const auto sameValue = [&](int column) {
            const Column* shown = fields_[column]->column.get();
            const int index = shown ? line->shape()->indexOf(*shown) : -1;
            return index >= 0 && index < before.values.size() && identical(before.values[index], line->value(index));
        };
        bool allChanged = true;
        for (const int column : columnsInSight) {
            const QModelIndex cell = model_->index(row, column);
            const auto known = painted_.constFind({row, column});
            const bool same = ofRowAlone_[column] && (sameRow || (sameShape && sameValue(column)));
            const bool changed = known == painted_.cend() || (!same && *known != lookOf(cell));
            if (changed)
                sight.update(view_->visualRect(cell));
            allChanged &= changed;
        }
        // Where the first row in sight is another row, such as another member's lines, so are the rest, which are
        // painted whole without comparing them one by one; not so in a list shown again, whose rows move by those
        // that came or went.
        if (row == firstRow && allChanged && lastRow > firstRow && !movingRows_) {
            for (int rest = row + 1; rest <= lastRow; ++rest)
                hold(rest, rowAt(rest), false);
            return sight.update();
        }
    }
}

void RowTable::refreshState()
{
    bool changed = false;
    for (int column = 0; column < int(fields_.size()); ++column) {
        const Predicate& visible = fields_[column]->visible;
        const bool hidden = visible && !visible(screen_, screen_.record());
        if (hidden == view_->isColumnHidden(column))
            continue;
        changed = true;
        view_->setColumnHidden(column, hidden);
    }
    if (changed) {
        view_->updateGeometry();
        fitColumns();
    }
}

int RowTable::naturalWidth(int column) const
{
    // A site program may retitle a column at any time.
    const QString head = headText(column);
    if (natural_.size() != fields_.size())
        natural_.assign(fields_.size(), {QString(), -1});
    auto& [measuredHead, width] = natural_[column];
    if (width >= 0 && measuredHead == head)
        return width;
    const Field& field = fields_[column];
    const QFontMetrics metrics = view_->fontMetrics();
    int characters =
        field->width > 0 ? field->width : std::min(charactersOf(field), isFigure(field) ? 10 : widestColumn);
    if (measured_.contains(column))
        characters = measured_.at(column);
    if (field->kind == Field::Kind::Tick)
        characters = 2;
    if (field->choices && field->width == 0 && !field->column->isText()) {
        characters = 4;
        for (const Choice& choice : choices_[column])
            characters = std::max(characters, big5Width(shownCaption(choice.text)) + 2);
    }
    const int sign = pickIcon(field).isEmpty() ? 0 : 12;
    measuredHead = head;
    return width = std::max(pixelsFor(metrics, characters) + sign, metrics.horizontalAdvance(head) + 16);
}

/// Spare room goes to the wide text columns, and they give way first when there is too little.
void RowTable::fitColumns()
{
    const int narrowest = pixelsFor(view_->fontMetrics(), 14);
    std::map<int, int> widths;
    int spare = view_->viewport()->width();
    for (int column = 0; column < int(fields_.size()); ++column) {
        if (!view_->isColumnHidden(column))
            spare -= widths[column] = naturalWidth(column);
    }
    std::vector<int> elastic;
    for (const auto& [column, width] : widths) {
        if (width > narrowest && !isFigure(fields_[column]))
            elastic.push_back(column);
    }
    if (elastic.empty() && spare > 0)
        std::ranges::copy(std::views::keys(widths), std::back_inserter(elastic));
    for (int left = int(elastic.size()); const int column : elastic) {
        const int wanted = widths[column] + spare / left--;
        const int least =
            std::max(std::min(pixelsFor(view_->fontMetrics(), keptCharacters_), widths[column]), narrowest);
        const int width =
            spare >= 0 ? wanted : std::max({wanted, least, view_->horizontalHeader()->sectionSizeHint(column)});
        spare -= width - std::exchange(widths[column], width);
    }
    bool resized = false;
    {
        // At the next turn of events the view would lay out its scroll bars for the new widths and repaint the resized
        // columns, after the table has been painted with them already: they are repainted here instead, with whatever
        // else is to be painted, and only the scroll bars are left to the next turn.
        const QSignalBlocker quiet(view_->horizontalHeader());
        for (const auto& [column, width] : widths) {
            resized |= view_->columnWidth(column) != width;
            view_->setColumnWidth(column, width);
        }
    }
    if (!resized)
        return;
    QMetaObject::invokeMethod(
        view_, [view = view_] { view->fitGeometries(); }, Qt::QueuedConnection);
    view_->viewport()->update();
    cellsMoved();
}

} // namespace kesta
