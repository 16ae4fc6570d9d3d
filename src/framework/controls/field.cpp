/*
 * Turns the description of a value on a screen into widgets. The chained setters and the
 * constructors of the derived kinds both write into one `Declaration`, and `build` reads it to
 * register the column with the screen, make the input and add the label and name. The derived
 * kinds only preset that declaration and add no members of their own, so they can be copied into a
 * plain `Field` without loss. Several of them keep references to columns, which must therefore
 * outlive the field.
 */
#include "framework/controls/field.h"

#include "framework/controls/button.h"
#include "framework/controls/caption.h"
#include "framework/controls/input.h"
#include "framework/controls/layout.h"
#include "framework/screens/screen.h"

namespace kesta {

namespace {

// Upper limit, in characters, for the name box beside a code: a name column of 40 gets a box of
// 24, one of 10 keeps 10.
constexpr int widestName = 24;

Compute constant(Value value)
{
    return [value](Screen&) { return value; };
}

// With `first`, the values count up from it: two texts and a `first` of 0 store 0 and 1. Without
// it each text is its own value. The list is built once, and each call hands out a copy.
std::function<Choices(Screen&)> fixedChoices(const QStringList& texts, std::optional<int> first)
{
    Choices choices;
    for (const QString& text : texts)
        choices.push_back({first ? Value((*first)++) : Value(text), text});
    return [choices](Screen&) { return choices; };
}

} // namespace

// Assigns one member of the declaration through a member pointer. The template's body is visible
// in this source file alone, so setters that use it belong here.
template <class T, class V>
Field& Field::with(T Declaration::*member, V&& value)
{
    declared_.*member = std::forward<V>(value);
    return *this;
}

Field::Field(QString caption) : declared_{.caption = std::move(caption)} {}
Field::Field(QString caption, const Column& column) : declared_{.caption = std::move(caption), .column = column} {}

// clang-format off
Field& Field::name(QString name)            { return with(&Declaration::name, name); }
Field& Field::tip(QString text)             { return with(&Declaration::tip, text); }
Field& Field::width(int characters)         { return with(&Declaration::width, characters); }
Field& Field::lines(int count)              { return with(&Declaration::lines, count); }
Field& Field::span(int pairs)               { return with(&Declaration::span, pairs); }
Field& Field::perRow(int options)           { return with(&Declaration::perRow, options); }
// The three figure kinds share one member, so the last one called wins.
Field& Field::quantity()                    { return with(&Declaration::figure, Figure::Quantity); }
Field& Field::price()                       { return with(&Declaration::figure, Figure::Price); }
Field& Field::amount()                      { return with(&Declaration::figure, Figure::Amount); }
Field& Field::decimals(int count)           { return with(&Declaration::decimals, count); }
Field& Field::blankZero()                   { return with(&Declaration::blankZero, true); }
Field& Field::mask(QString pattern)         { return with(&Declaration::mask, pattern); }
Field& Field::secret()                      { return with(&Declaration::secret, true); }
Field& Field::chinese()                     { return with(&Declaration::chinese, true); }
Field& Field::keepsCase()                   { return with(&Declaration::keepsCase, true); }
Field& Field::capitals()                    { return with(&Declaration::capitals, true); }
// `phrase`, `colour` and `spreadsheet` share `pick`, so a later call replaces an earlier one. The
// group is stored as given, even when empty.
Field& Field::phrase(QString group)         { return with(&Declaration::pick, Pick::Phrase).with(&Declaration::phraseGroup, group); }
Field& Field::colour()                      { return with(&Declaration::pick, Pick::Colour); }
Field& Field::spreadsheet()                 { return with(&Declaration::pick, Pick::Spreadsheet); }
Field& Field::withName()                    { return with(&Declaration::withName, true); }
Field& Field::anyCode(Predicate when)       { return with(&Declaration::anyCode, when); }
Field& Field::dropDown()                    { return with(&Declaration::dropsDown, true); }
Field& Field::orTyped()                     { return with(&Declaration::typedToo, true); }
Field& Field::matching(Match match)         { return with(&Declaration::match, match); }
Field& Field::initial(Value value)          { return initialFrom(constant(value)); }
Field& Field::initialFrom(Compute compute)  { return with(&Declaration::initial, compute); }
Field& Field::mouseOnly() { return with(&Declaration::mouseOnly, true); }
Field& Field::todayIfEmpty()                { return with(&Declaration::todayIfEmpty, true); }
// Uses the same predicate as `enabledIf`: whichever of the two is called last decides.
Field& Field::readOnly()                    { return enabledIf(false); }
Field& Field::enabledIf(Predicate test)     { return with(&Declaration::enabled, test); }
Field& Field::visibleIf(Predicate test)     { return with(&Declaration::visible, test); }
Field& Field::highlightedIf(Predicate test) { return with(&Declaration::highlighted, test); }
// Wrapped in an optional so that a declared but empty set differs from no declaration at all.
Field& Field::reads(Columns columns)        { return with(&Declaration::reads, std::optional(std::move(columns))); }
Field& Field::entered(Hook hook)            { return with(&Declaration::entered, hook); }
Field& Field::typed(Hook hook)              { return with(&Declaration::typed, hook); }
Field& Field::check(Check check)            { return with(&Declaration::check, check); }
Field& Field::changed(Hook hook)            { return with(&Declaration::changed, hook); }
Field& Field::left(Hook hook)               { return with(&Declaration::left, hook); }
Field& Field::picked(Hook hook)             { return with(&Declaration::picked, hook); }
Field& Field::rightClicked(Hook hook)       { return with(&Declaration::rightClicked, hook); }
// clang-format on

Field& Field::readsBeside(const Column& wanted, const Column& key, const Column& code, Order order)
{
    // Keeps the addresses of the columns, not copies. Only the look-up is declared here; the value
    // shown still comes from the field or a hook.
    declared_.lookedUp = {&wanted, &key, &code, std::move(order)};
    return *this;
}

Field& Field::onKey(Qt::Key key, Hook hook)
{
    // Adds to the list, unlike the other hooks, which replace the one set before.
    declared_.keys.emplace_back(key, std::move(hook));
    return *this;
}

// A given name comes first, then the name of the field's column or of its `like`, then the
// caption. Two computed fields with the same `like` thus share a name unless one is given.
QString Field::controlName() const
{
    if (!declared_.name.isEmpty())
        return declared_.name;
    return model() ? model()->name() : shownCaption(declared_.caption);
}

// Needs a column and a reference with a name if `withName` is set, since both are dereferenced.
Built Field::build(Screen& screen, QWidget* parent) const
{
    const Column* column = declared_.column.get();
    if (column)
        screen.provide(*column, declared_.initial);
    // Passes a function instead of a row, so the row is asked for when it is needed. A field
    // without a column works on the screen's record.
    Input& input =
        addInput(screen, *this, [&screen, column] { return column ? screen.rowOf(*column) : &screen.record(); });
    // A null `wanted` means that the field declares no look-up.
    if (const Declaration::LookedUp& name = declared_.lookedUp; name.wanted)
        screen.showsLookUp(*name.wanted, *name.key, *name.code, name.order);

    Built built{.body = &input.widget(), .span = declared_.span};
    if (declared_.kind != Kind::Tick && !declared_.caption.isEmpty())
        built.label = makeLabel(declared_.caption, controlName() + "_label", parent);
    if (declared_.withName) {
        const Reference& reference = declared_.reference;
        // The name is a field of its own, built by the same method. It does not set `withName`, so
        // the recursion ends there, and its build registers its look-up with the screen.
        const Field name = Shown{"", reference, *column}
                               .name(controlName() + "_name")
                               .width(std::min(reference.name->width(), widestName));
        built.body = sideBySide({built.body, name.build(screen).body}, parent);
    }
    // Comes after the name has joined the body, so that label, box and name are shown and hidden
    // together.
    showWhen(screen, declared_.visible, built);
    return built;
}

Key::Key(QString caption, const Column& column, QString picker) : Field(std::move(caption), column)
{
    // The key refers to its own column and has no name column; `ownKey` tells it from a code of
    // another table.
    declared_.reference = {column, std::move(picker)};
    declared_.ownKey = true;
}

Code::Code(QString caption, const Column& column, Reference reference) : Field(std::move(caption), column)
{
    declared_.reference = std::move(reference);
}

Shown::Shown(QString caption, Compute compute) : Field(std::move(caption))
{
    declared_.compute = std::move(compute);
}

Shown::Shown(QString caption, const Column& like, Compute compute) : Shown(std::move(caption), std::move(compute))
{
    declared_.like = like;
}

Shown::Shown(QString caption, const Reference& reference, const Column& code)
    : Shown(std::move(caption), *reference.name, *reference.key, code)
{
}

Shown::Shown(QString caption, const Column& wanted, const Column& key, const Column& code) : Field(std::move(caption))
{
    declared_.like = wanted;
    declared_.lookedUp = {&wanted, &key, &code, {}};
    // A row that holds the code supplies it, otherwise the screen does. An empty code gives the
    // empty value of `wanted` without a look-up.
    declared_.compute = [&wanted, &key, &code](Screen& screen, Row& row) {
        const Value value = row.has(code) ? row.value(code) : screen.value(code);
        return value.isEmpty() ? wanted.emptyValue() : screen.lookUp(wanted, key, value);
    };
}

CellButton::CellButton(QString caption, Compute text, Hook action) : Field(std::move(caption))
{
    declared_.compute = std::move(text);
    declared_.clicked = std::move(action);
}

Tick::Tick(QString caption, const Column& column) : Field(std::move(caption), column)
{
    declared_.kind = Kind::Tick;
}

Options::Options(QString caption, const Column& column, const QStringList& texts, int first)
    : Options(std::move(caption), column, fixedChoices(texts, first))
{
}

Options::Options(QString caption, const Column& column, std::function<Choices(Screen&)> choices)
    : Field(std::move(caption), column)
{
    declared_.kind = Kind::Options;
    declared_.choices = std::move(choices);
}

// A text column stores the chosen text; for another column three texts store 1, 2 and 3.
List::List(QString caption, const Column& column, const QStringList& texts)
    : List(std::move(caption), column, fixedChoices(texts, column.isText() ? std::nullopt : std::optional(1)))
{
}

// `codes` must belong to a table, which the query reads. The choice stores the code alone, while
// its text is the code, two spaces and the name.
List::List(QString caption, const Column& column, const Column& codes, ColumnRef order, ColumnRef name)
    : Field(std::move(caption), column)
{
    // Only the codes and their names are read.
    Declaration::ChoicesRead read{
        .query =
            from(*codes.table()).select(name ? Columns{codes, name} : Columns{codes}).orderBy({order ? *order : codes}),
        .of =
            [&codes, name](const Rows& rows) {
                Choices choices;
                for (const Row& row : rows) {
                    const Value& code = row.value(codes);
                    choices.push_back(
                        {code, name ? code.toString() + "  " + row.value(*name).toString() : code.toString()});
                }
                return choices;
            },
    };
    declared_.kind = Kind::List;
    // Must be set before the lambda below copies `read`, because that copy dereferences `codes`.
    read.codes = &codes;
    declared_.choices = [read](Screen& screen) {
        const Rows rows = screen.db().rows(read.query);
        screen.tookListed(rows, *read.codes);
        return read.of(rows);
    };
    // Moved only now, after the lambda has taken its copy. The choices can thus be had either by
    // calling `choices` or by running this query elsewhere and giving its rows to `of`.
    declared_.choicesRead = std::move(read);
    // The name adds at most 10 characters: a code of 6 with a name of 20 gives 16.
    declared_.width = codes.width() + (name ? std::min(name->width(), 10) : 0);
}

List::List(QString caption, const Column& column, std::function<Choices(Screen&)> choices)
    : Field(std::move(caption), column)
{
    declared_.kind = Kind::List;
    declared_.choices = std::move(choices);
}

List::List(QString caption, const Column& column, Query query, std::function<Choices(const Rows&)> of)
    : Field(std::move(caption), column)
{
    Declaration::ChoicesRead read{.query = std::move(query), .of = std::move(of)};
    declared_.kind = Kind::List;
    declared_.choices = [read](Screen& screen) { return read.of(screen.db().rows(read.query)); };
    // `codes` stays null, so these rows are not offered as names beside codes.
    declared_.choicesRead = std::move(read);
}

Scan::Scan(QString caption, const TextColumn& column, std::function<void(Screen&, const QString&)> act)
    : Field(std::move(caption), column)
{
    declared_.staysOnEnter = true;
    // The action sits in the `left` hook, so calling `left()` on a scan box replaces it.
    declared_.left = [&column, act](Screen& screen) {
        // Empties the column before acting, so leaving the box again without new input finds no
        // text and does nothing. Blanks around the text are cut, and blanks alone count as empty.
        if (const QString text = std::exchange(screen[column], {}).trimmed(); !text.isEmpty())
            act(screen, text);
    };
}

LineNumber::LineNumber(const Column& column, QString caption) : Field(std::move(caption), column)
{
    declared_.width = 4;
}

Value workingDate(Screen& screen)
{
    return screen.today();
}

Element addressField(const Field& box)
{
    // Copies the column and the name, since the button may be pressed long after `box` is gone.
    // The box must have a column.
    const auto append = [column = box->column, name = box.controlName()](Screen& screen) {
        // Without an answer the text stays as it was. Otherwise the address follows the trimmed
        // text directly, with no separator.
        if (const auto address = screen.choose("getaddr"))
            screen.set(*column, column->stored(screen.value(*column).toString().trimmed() + *address));
        // Runs after a cancelled choice too, so that typing goes on at the end of the box either
        // way.
        screen.focus(name, Screen::Caret::AtEnd);
    };
    return Horizontal{
        box, Button{"...", append}.name(box.controlName() + "_address").tip("按此鈕將出現地址輸入法").whileEditing()};
}

} // namespace kesta
