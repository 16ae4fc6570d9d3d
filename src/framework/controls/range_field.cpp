/*
 * Builds the two boxes that ask for the lowest and highest value of a range. The setters just
 * record captions, starting values and changes; build then asks the screen for the column's two
 * end columns and makes a box for each from those records, so the setters must be called before
 * it. Search screens can be reached by a right click on the boxes or by buttons that a wrapper
 * adds to the finished row.
 */
#include "framework/controls/field.h"

#include "framework/controls/button.h"
#include "framework/controls/extras.h"
#include "framework/controls/layout.h"
#include "framework/screens/screen.h"

#include <QBoxLayout>
#include <QLabel>

namespace kesta {

namespace {

Hook searchInto(ColumnRef end, const QString& screenId)
{
    // The hook runs long after this call, so it holds copies. A search given up, or one with an
    // empty key, leaves the box as it was.
    return [end, screenId](Screen& screen) {
        if (const auto found = screen.open(screenId); found && !found->key.isEmpty())
            screen.set(*end, found->key);
    };
}

struct SearchableRange {
    RangeField range;
    QString searchId;

    Built build(Screen& screen) const
    {
        const Built built = range.build(screen);
        const auto button = [&](const Column* end) {
            return Button{"...", searchInto(*end, searchId)}
                .name(end->name() + "_search")
                .tip("查詢")
                .mouseOnly()
                .build(screen)
                .body;
        };
        const auto [first, last] = screen.rangeEnds(range.column());
        // The cast relies on RangeField::build giving a body laid out by a box layout with the low
        // box first. Index 1 then puts a button right after the low box, and the other goes after
        // the high one.
        auto* row = static_cast<QBoxLayout*>(built.body->layout());
        row->insertWidget(1, button(first));
        row->addWidget(button(last));
        return built;
    }
};

} // namespace

RangeField::RangeField(QString caption, Reference reference) : RangeField(std::move(caption), *reference.key, reference)
{
}

RangeField::RangeField(QString caption, const Column& column, Reference reference)
    : caption_(std::move(caption)), column_(column), reference_(std::move(reference))
{
    // A range over a reference starts as all that is on file, until from(), to() or toToday()
    // replaces an end.
    fromLowest().toHighest();
}

RangeField::RangeField(QString caption, const Column& column) : caption_(std::move(caption)), column_(column) {}

RangeField& RangeField::from(Value value)
{
    // The value and the flag must change together, since build ignores from_ while fromLowest_ is
    // set.
    from_ = [value](Screen&) { return value; };
    fromLowest_ = false;
    return *this;
}

RangeField& RangeField::to(Value value)
{
    to_ = [value](Screen&) { return value; };
    toHighest_ = false;
    return *this;
}

RangeField& RangeField::fromLowest()
{
    from_ = {};
    fromLowest_ = true;
    return *this;
}

RangeField& RangeField::toHighest()
{
    to_ = {};
    toHighest_ = true;
    return *this;
}

RangeField& RangeField::toToday()
{
    to_ = workingDate;
    toHighest_ = false;
    return *this;
}

RangeField& RangeField::between(QString caption)
{
    between_ = std::move(caption);
    return *this;
}

RangeField& RangeField::boxes(std::function<void(Field&)> change)
{
    changes_.push_back(std::move(change));
    return *this;
}

RangeField& RangeField::searchedBy(QString screenId)
{
    // The change is applied to both boxes, and box->column is the end that the box at hand holds,
    // so each search fills its own box.
    return boxes([screenId](Field& box) { box.rightClicked(searchInto(box->column, screenId)); });
}

Element withSearchButtons(const RangeField& range, const QString& searchId)
{
    return SearchableRange{range, searchId};
}

Field RangeField::box(Screen& screen, const QString& caption, const Column& end, const Compute& initial) const
{
    Field field = reference_.key ? Code{caption, end, reference_} : Field{caption, end};
    field.initialFrom(initial);
    // The ends are told apart by address. A right click on the high box copies the low end into
    // it.
    if (&end == screen.rangeEnds(*column_).second)
        field.rightClicked([column = column_, &end](Screen& screen) { screen.set(end, screen.range(*column).from); });
    // The changes run last, in the order they were added, on a field that already has its starting
    // value.
    for (const auto& change : changes_)
        change(field);
    return field;
}

Built RangeField::build(Screen& screen) const
{
    const auto [first, last] = screen.rangeEnds(*column_);
    // The lowest and highest on file, read with the other boxes' as the screen starts.
    const Column& source = reference_.key ? *reference_.key : *column_;
    // Ordered by the source column, the first row holds the lowest value and, reversed, the
    // highest: codes A01 to C09 start the boxes at A01 and C09. A column without a table is asked
    // of the database directly.
    const auto onFile = [&](bool highest) -> Compute {
        if (!source.table())
            return [&source, highest](Screen& screen) {
                return highest ? screen.db().highest(source) : screen.db().lowest(source);
            };
        const Query query = kesta::from(*source.table()).orderBy({source});
        return screen.startingRead(highest ? query.reversed() : query, source);
    };
    const Built low = box(screen, caption_, *first, fromLowest_ ? onFile(false) : from_).build(screen);
    const Built high = box(screen, between_, *last, toHighest_ ? onFile(true) : to_).build(screen);
    // A box may have no label; where there is one, a right click on it copies the low value into
    // the high box.
    for (QLabel* label : {low.label, high.label}) {
        if (!label)
            continue;
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(label, &QWidget::customContextMenuRequested, &screen,
                         [&screen, first, last] { screen.act([&] { screen.set(*last, screen.value(*first)); }); });
    }
    // The low box's label stands for the whole row, while the high one's sits between the boxes.
    return {low.label, sideBySide({low.body, high.label, high.body})};
}

} // namespace kesta
