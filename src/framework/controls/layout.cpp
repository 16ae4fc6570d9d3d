#include "framework/controls/layout.h"

#include "framework/controls/caption.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int rowGap = 5;
constexpr int labelGap = 6;
constexpr int pairGap = 12;
constexpr int blockGap = 8;
constexpr int lineHeight = 26;

bool grows(const QWidget& widget, Qt::Orientation direction)
{
    return widget.sizePolicy().expandingDirections().testFlag(direction);
}

/// A container grows only in the directions in which something inside it does. It is made in its parent, and what it
/// holds is made in it.
template <class Layout>
class Block {
public:
    explicit Block(QWidget* parent = nullptr) : widget_(new QWidget(parent)), layout_(new Layout(widget_))
    {
        layout_->setContentsMargins({});
    }

    Layout* operator->() const { return layout_; }
    QWidget* widget() const { return widget_; }
    Built make(Screen& screen, const Element& element) const { return screen.make(element, widget_); }
    bool grows(Qt::Orientation direction) const { return directions_.testFlag(direction); }

    /// The alignment that keeps a widget at its own size in the directions in which it does not grow.
    Qt::Alignment holds(const QWidget& child)
    {
        directions_ |= child.sizePolicy().expandingDirections();
        return (kesta::grows(child, Qt::Horizontal) ? Qt::Alignment() : Qt::AlignLeft) |
               (kesta::grows(child, Qt::Vertical) ? Qt::Alignment() : Qt::AlignTop);
    }

    /// Adds what was made in the block, a body with its label beside it in a line of their own; the line is a layout
    /// of the block's, not a widget, so that the label and the body stay the block's children, each painted and shown
    /// as the widget that it is, with nothing between them and the block.
    void addWhole(const Built& built)
    {
        if (!built.label) {
            layout_->addWidget(built.body, 0, holds(*built.body));
            return;
        }
        auto* line = new QHBoxLayout;
        line->setContentsMargins({});
        line->setSpacing(labelGap);
        Qt::Orientations lineGrows;
        for (QWidget* part : {static_cast<QWidget*>(built.label), built.body}) {
            lineGrows |= part->sizePolicy().expandingDirections();
            line->addWidget(part, 0,
                            (kesta::grows(*part, Qt::Horizontal) ? Qt::Alignment() : Qt::AlignLeft) |
                                (kesta::grows(*part, Qt::Vertical) ? Qt::Alignment() : Qt::AlignTop));
        }
        // As a block of the line's own would be: of its own size in the directions in which nothing in it grows.
        directions_ |= lineGrows;
        layout_->addLayout(line);
        layout_->setAlignment(line, (lineGrows.testFlag(Qt::Horizontal) ? Qt::Alignment() : Qt::AlignLeft) |
                                        (lineGrows.testFlag(Qt::Vertical) ? Qt::Alignment() : Qt::AlignTop));
    }

    /// The same for a line that takes whatever width it is given.
    Qt::Alignment fillsWidth()
    {
        directions_ |= Qt::Horizontal;
        return Qt::AlignTop;
    }

    QWidget* finish() const
    {
        const auto policy = [&](Qt::Orientation direction) {
            return grows(direction) ? QSizePolicy::Expanding : QSizePolicy::Fixed;
        };
        widget_->setSizePolicy(policy(Qt::Horizontal), policy(Qt::Vertical));
        return widget_;
    }

private:
    QWidget* widget_;
    Layout* layout_;
    Qt::Orientations directions_;
};

/// Qt's tab widget paints all of its page again at each layout request from inside it, such as a label whose text
/// changed; it is asked only when the page or the tab bar wants another size.
class Pages : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            QWidget* page = currentWidget();
            const std::array hints{tabBar()->sizeHint(), tabBar()->minimumSizeHint(), page ? page->sizeHint() : QSize(),
                                   page ? page->minimumSizeHint() : QSize()};
            if (hints == hints_ && page == page_)
                return QWidget::event(event);
            hints_ = hints;
            page_ = page;
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            page_ = nullptr;
        }
        return QTabWidget::event(event);
    }

private:
    std::array<QSize, 4> hints_;
    QWidget* page_ = nullptr;
};

/// The room before a block in a row, there only where the block stands taller than two lines. It is decided when the
/// row is first laid out, by the block's size then, and kept: asked as the row is made, the block's size would be
/// worked out before its window is filled, and again once it is.
class GapBeforeBlock : public QSpacerItem {
public:
    explicit GapBeforeBlock(QWidget* block) : QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), block_(block)
    {
    }

    QSize sizeHint() const override { return decided().QSpacerItem::sizeHint(); }
    QSize minimumSize() const override { return decided().QSpacerItem::minimumSize(); }
    QSize maximumSize() const override { return decided().QSpacerItem::maximumSize(); }

private:
    const GapBeforeBlock& decided() const
    {
        if (block_) {
            auto& self = const_cast<GapBeforeBlock&>(*this);
            if (block_->sizeHint().height() > 2 * lineHeight)
                self.changeSize(pairGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            self.block_ = nullptr;
        }
        return *this;
    }

    QPointer<QWidget> block_;
};

std::vector<std::vector<Built>> buildRows(Screen& screen, const Elements& elements, QWidget* parent)
{
    std::vector<std::vector<Built>> rows(1);
    for (const Element& element : elements) {
        if (!element.isEmpty())
            rows.back().push_back(screen.make(element, parent));
        else if (!rows.back().empty())
            rows.emplace_back();
    }
    return rows;
}

/// Lets a box, or the boxes that stand side by side in one cell, grow beyond their own widths. False if there is none.
bool loosen(QWidget& widget)
{
    if (qobject_cast<QLineEdit*>(&widget) || qobject_cast<QComboBox*>(&widget)) {
        widget.setMaximumWidth(QWIDGETSIZE_MAX);
        widget.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return true;
    }
    auto* row = qobject_cast<QHBoxLayout*>(widget.layout());
    bool any = false;
    for (int index = 0; row && index < row->count(); ++index) {
        if (QWidget* child = row->itemAt(index)->widget(); child && loosen(*child)) {
            row->setAlignment(child, Qt::AlignTop);
            row->setStretch(index, 1);
            widget.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            any = true;
        }
    }
    return any;
}

/// Fills a page or a window from its top left corner.
QWidget* padded(Screen& screen, const Element& content, const QMargins& margins, QWidget* parent)
{
    // A page of tabs made later, with the window on show, is given no parent: its content is made whole on its own and
    // then put in, as the window is fitted to it; made inside the page, it would fit the window to another size.
    QWidget* made = parent ? nullptr : whole(content.make(screen));
    Block<QVBoxLayout> page(parent);
    page->setContentsMargins(margins);
    if (!made)
        made = whole(page.make(screen, content), page.widget());
    page->addWidget(made, 0, page.holds(*made));
    QWidget* widget = page.finish();
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return widget;
}

} // namespace

QLabel* makeLabel(const QString& caption, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(shownCaption(caption));
    label->setObjectName(name);
    label->setMinimumHeight(lineHeight);
    setTextColour(*label, colour::quietText);
    return label;
}

QWidget* sideBySide(const std::vector<QWidget*>& widgets, QWidget* parent)
{
    Block<QHBoxLayout> row(parent);
    row->setSpacing(labelGap);
    for (QWidget* widget : widgets) {
        if (widget)
            row->addWidget(widget, 0, row.holds(*widget));
    }
    return row.finish();
}

QWidget* whole(const Built& built, QWidget* parent)
{
    return built.label ? sideBySide({built.label, built.body}, parent) : built.body;
}

void showWhen(Screen& screen, const Predicate& test, const Built& built, std::optional<std::size_t> firstControl)
{
    if (!test)
        return;
    if (firstControl)
        screen.refreshedInSight(*built.body, *firstControl);
    // Only a change of the answer is applied, so that what a site program hid stays hidden.
    screen.onStateChange([&screen, test, built, firstControl, shown = true]() mutable {
        if (test(screen, screen.record()) == shown)
            return;
        shown = !shown;
        built.body->setVisible(shown);
        if (built.label)
            built.label->setVisible(shown);
        if (shown && firstControl)
            screen.cameIntoSight(*built.body);
    });
}

Form& Form::justified()
{
    isJustified = true;
    return *this;
}

Built Form::build(Screen& screen, QWidget* parent) const
{
    Block<QGridLayout> grid(parent);
    const auto rows = buildRows(screen, elements, grid.widget());
    int pairs = 1;
    for (const auto& row : rows)
        pairs = std::max(pairs,
                         std::accumulate(row.begin(), row.end(), 0, [](int n, const Built& b) { return n + b.span; }));

    grid->setHorizontalSpacing(labelGap);
    grid->setVerticalSpacing(rowGap);
    for (int row = 0; row < int(rows.size()); ++row) {
        int pair = 0;
        for (const Built& cell : rows[row]) {
            const int span = &cell == &rows[row].back() ? pairs - pair : cell.span;
            if (cell.label) {
                cell.label->setContentsMargins(pair > 0 ? pairGap : 0, 0, 0, 0);
                grid->addWidget(cell.label, row, 2 * pair, Qt::AlignRight | Qt::AlignTop);
            }
            const auto place = isJustified && loosen(*cell.body) ? grid.fillsWidth() : grid.holds(*cell.body);
            grid->addWidget(cell.body, row, 2 * pair + 1, 1, 2 * span - 1, place);
            pair += span;
        }
    }
    // What a wide box needs beyond the columns above it goes to the last one, so the others stay close together.
    for (int pair = isJustified ? 0 : pairs - 1; pair < pairs; ++pair)
        grid->setColumnStretch(2 * pair + 1, 1);
    return {.body = grid.finish()};
}

Built Vertical::build(Screen& screen, QWidget* parent) const
{
    Block<QVBoxLayout> column(parent);
    column->setSpacing(blockGap);
    for (const Element& element : elements) {
        if (element.isEmpty())
            continue;
        column.addWhole(column.make(screen, element));
    }
    return {.body = column.finish()};
}

Built Horizontal::build(Screen& screen, QWidget* parent) const
{
    Built result;
    Block<QHBoxLayout> row(parent);
    row->setSpacing(labelGap);
    for (const Element& element : elements) {
        if (element.isEmpty())
            continue;
        const Built built = row.make(screen, element);
        if (row->isEmpty() && !result.label && row->count() == 0)
            result.label = built.label;
        else if (built.label || built.labelled)
            row->addSpacing(pairGap);
        else if (built.body->layout())
            row->addItem(new GapBeforeBlock(built.body));
        if (built.label && built.label != result.label)
            row->addWidget(built.label, 0, Qt::AlignTop);
        row->addWidget(built.body, 0, row.holds(*built.body));
    }
    result.body = row.finish();
    return result;
}

Built Stretch::build(Screen&, QWidget* parent) const
{
    auto* room = new QWidget(parent);
    room->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return {.body = room};
}

Built Group::build(Screen& screen, QWidget* parent) const
{
    Block<QVBoxLayout> block(parent);
    QLabel* heading = makeLabel(title, {}, block.widget());
    heading->setMinimumHeight(0);
    setBold(*heading);
    setTextColour(*heading, colour::accentDark);
    auto* rule = new QFrame(block.widget());
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    setTextColour(*rule, colour::line);

    auto* head = new QHBoxLayout;
    head->addWidget(heading);
    head->addWidget(rule, 1);
    block->setSpacing(rowGap);
    block->addLayout(head);
    block.addWhole(block.make(screen, content));
    QWidget* widget = block.finish();
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
    return {.body = widget};
}

Tabs& Tabs::listed()
{
    atSide = true;
    return *this;
}

Built Tabs::build(Screen& screen, QWidget* parent) const
{
    auto* tabs = new Pages(parent);
    tabs->setUsesScrollButtons(false);
    tabs->setTabPosition(atSide ? QTabWidget::West : QTabWidget::North);
    const QMargins margins = atSide ? QMargins(2 * blockGap, 0, 0, 0) : QMargins(0, blockGap, 0, 0);
    tabs->setFocusPolicy(Qt::TabFocus);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // On a screen that defers them, only the first page is made with the window, each other one when it first comes
    // into sight.
    auto makers = std::make_shared<std::vector<std::function<void()>>>();
    // The pages whose lists were read for another record than the one on show.
    auto stale = std::make_shared<std::vector<char>>(pages.size(), true);
    for (const Tab& page : pages) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins({});
        const int index = tabs->addTab(holder, shownCaption(page.title));
        const auto make = [&screen, layout, content = page.content, margins](QWidget* parent) {
            QWidget* made = padded(screen, content, margins, parent);
            layout->addWidget(made);
            // Added to a window on show, Qt would show it only once the events have run: the focus may go there now.
            made->show();
        };
        const bool now = index == 0 || !screen.defersPages();
        if (now)
            make(holder);
        makers->push_back(now ? std::function<void()>() : screen.defer([make] { make(nullptr); }));
        if (page.visible)
            screen.onStateChange([&screen, tabs, index, test = page.visible] {
                if (const bool wanted = test(screen, screen.record()); wanted != tabs->isTabVisible(index))
                    tabs->setTabVisible(index, wanted);
            });
        if (page.read) {
            screen.onRecordChange([stale, index] { (*stale)[index] = true; });
            screen.onRefresh([&screen, tabs, stale, index, read = page.read] {
                if ((*stale)[index] && tabs->currentIndex() == index) {
                    (*stale)[index] = false;
                    read(screen, screen.record());
                }
            });
        }
    }
    QObject::connect(tabs, &QTabWidget::currentChanged, &screen, [&screen, pages = pages, makers, stale](int index) {
        if (index < 0)
            return;
        if (const auto& make = (*makers)[index])
            make();
        if (pages[index].shown || (pages[index].read && (*stale)[index]))
            screen.act([&] {
                if (pages[index].read && std::exchange((*stale)[index], false))
                    pages[index].read(screen, screen.record());
                if (pages[index].shown)
                    pages[index].shown(screen, screen.record());
            });
    });
    return {.body = tabs};
}

Built When::build(Screen& screen, QWidget* parent) const
{
    if (!later || !test || !screen.defersPages()) {
        const std::size_t first = screen.controls().size();
        const Built built = content.make(screen, parent);
        showWhen(screen, test, built, first);
        return built;
    }
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins({});
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    holder->hide();
    const auto make = screen.defer([&screen, holder, layout, content = content] {
        // Made later, with the window on show, it is put in whole, as a page of tabs is.
        QWidget* made = whole(content.make(screen));
        holder->setSizePolicy(made->sizePolicy());
        layout->addWidget(made);
    });
    // As showWhen does: only a change of the answer is applied.
    screen.onStateChange([&screen, holder, make, test = test, shown = false]() mutable {
        if (test(screen, screen.record()) == shown)
            return;
        shown = !shown;
        if (shown)
            make();
        holder->setVisible(shown);
    });
    return {.body = holder, .labelled = true};
}

Built Span::build(Screen& screen, QWidget* parent) const
{
    Built built = content.make(screen, parent);
    built.span = pairs;
    return built;
}

Built Label::build(Screen& screen, QWidget* parent) const
{
    QLabel* label = makeLabel({}, {}, parent);
    label->setText(text.contains('\n') ? text : shownCaption(text));
    if (tone == Tone::Heading)
        setBold(*label);
    if (tone != Tone::Quiet)
        setTextColour(*label, tone == Tone::Warning ? colour::warning : colour::accentDark);
    if (compute)
        screen.onRefresh(
            [&screen, label, compute = compute] { label->setText(compute(screen, screen.record()).toString()); });
    return {.body = label};
}

} // namespace kesta
