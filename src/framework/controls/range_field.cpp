#include "framework/controls/field.h"

#include "framework/controls/layout.h"
#include "framework/screens/screen.h"

#include <QLabel>

namespace kesta {

RangeField::RangeField(QString caption, Reference reference) : RangeField(std::move(caption), *reference.key, reference)
{
}

RangeField::RangeField(QString caption, const Column& column, Reference reference)
    : caption_(std::move(caption)), column_(column), reference_(std::move(reference))
{
    fromLowest().toHighest();
}

RangeField::RangeField(QString caption, const Column& column) : caption_(std::move(caption)), column_(column) {}

RangeField& RangeField::from(Value value)
{
    from_ = [value](Screen&) { return value; };
    return *this;
}

RangeField& RangeField::to(Value value)
{
    to_ = [value](Screen&) { return value; };
    return *this;
}

RangeField& RangeField::fromLowest()
{
    from_ = [source = reference_.key ? reference_.key : column_](Screen& screen) {
        return screen.db().lowest(*source);
    };
    return *this;
}

RangeField& RangeField::toHighest()
{
    to_ = [source = reference_.key ? reference_.key : column_](Screen& screen) { return screen.db().highest(*source); };
    return *this;
}

RangeField& RangeField::toToday()
{
    to_ = workingDate;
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
    return boxes([screenId](Field& box) {
        box.rightClicked([screenId, end = box->column](Screen& screen) {
            if (const auto found = screen.open(screenId); found && !found->key.isEmpty())
                screen.set(*end, found->key);
        });
    });
}

Field RangeField::box(Screen& screen, const QString& caption, const Column& end, const Compute& initial) const
{
    Field field = reference_.key ? Code{caption, end, reference_} : Field{caption, end};
    field.initialFrom(initial);
    if (&end == screen.rangeEnds(*column_).second)
        field.rightClicked([column = column_, &end](Screen& screen) { screen.set(end, screen.range(*column).from); });
    for (const auto& change : changes_)
        change(field);
    return field;
}

Built RangeField::build(Screen& screen) const
{
    const auto [first, last] = screen.rangeEnds(*column_);
    const Built low = box(screen, caption_, *first, from_).build(screen);
    const Built high = box(screen, between_, *last, to_).build(screen);
    for (QLabel* label : {low.label, high.label}) {
        if (!label)
            continue;
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(label, &QWidget::customContextMenuRequested, &screen,
                         [&screen, first, last] { screen.act([&] { screen.set(*last, screen.value(*first)); }); });
    }
    return {low.label, sideBySide({low.body, high.label, high.body})};
}

} // namespace kesta
