/*
 * Builds the pages on which settings are edited, as a Dialog made from a SettingsPage. A control
 * gets a column on the screen; boundColumn fills it from the running settings and hangs a Binding
 * on the screen that can put the value back. On OK, save runs the Bindings on a copy of the
 * settings, writes that to file and then puts it in place. Counters go another way: counterBox
 * writes them to the database as they change, with no Binding. A Setting collects its changes
 * first and makes its Field in build, once there is a screen.
 */
#include "framework/screens/settings_page.h"

#include "framework/controls/button.h"
#include "framework/controls/layout.h"
#include "framework/controls/picks.h"
#include "framework/screens/dialog.h"
#include "platform/core/text.h"
#include "platform/db/structure.h"

#include <QtWidgets>

namespace kesta {

namespace {

// Set on the widget that counterBox makes, so that quit can tell it from other boxes.
const char* const counterProperty = "counter";

/// Carries one field's value into the settings. It lives as a child of its screen.
struct Binding : QObject {
    using Store = std::function<void(Settings&, const Value&)>;

    // The screen as parent does two jobs: it deletes the binding along with itself, and it lets
    // save find the binding among its children. The column is held by reference, so it must live
    // as long as the binding is used.
    Binding(Screen& screen, const Column& column, Store store)
        : QObject(&screen), column(column), store(std::move(store))
    {
    }

    const Column& column;
    Store store;
};

const Column& boundColumn(Screen& screen, const Column& column, const Value& now, Binding::Store store)
{
    screen.provide(column);
    screen.set(column, now);
    new Binding(screen, column, std::move(store));
    return column;
}

// Group A, position 12 gives "markA_12", so different places get different column names.
QString nameOf(setting::Place place)
{
    return QString("mark%1_%2").arg(QChar(place.group)).arg(place.position);
}

/// A box that was left alone keeps its characters, be they the zeros of a setting that was never filled in.
template <class Which>
const Column& boxColumn(Screen& screen, const Column& column, Which which)
{
    // The value at the time the page was built, copied into the store below. A box that was edited
    // and then put back to it also counts as left alone.
    const Value shown = screen.settings()[which];
    return boundColumn(screen, column, shown, [=](Settings& settings, const Value& value) {
        if (value == shown)
            return;
        // Decided at compile time: kinds derived from Place go through store and the others
        // through set, so a Which need only fit its own branch.
        if constexpr (std::derived_from<Which, setting::Place>)
            settings.store(which, value.toString());
        else
            settings.set(which, value.toString());
    });
}

template <class Which>
Field numberField(Screen& screen, const QString& caption, Which which, int decimals)
{
    const Column& column = screen.ownColumn(nameOf(which), ColumnType::Number, which.width, decimals);
    // 0 passes and -1 is refused. The capture refers to the column itself and not to the local
    // reference, so it still holds after this function returns.
    const auto notNegative = [&column](const Row& row) {
        return row.value(column).toNumber() < 0 ? Refusal{"W不可輸入負數"} : Verdict();
    };
    return Field{caption, boxColumn(screen, column, which)}.check(notNegative);
}

// The page's own complete runs after the bindings, so it judges the edited values and can still
// refuse them before anything is logged or written.
Verdict save(Screen& screen, const SettingsPage& declared)
{
    // On a copy, so that a refusal or a file that cannot be written leaves the running program as it was.
    Settings edited = screen.settings();
    for (QObject* child : screen.children()) {
        // Binding has no Q_OBJECT macro, which qobject_cast would need, hence dynamic_cast. The
        // screen's other children are passed over.
        if (const auto* binding = dynamic_cast<Binding*>(child))
            binding->store(edited, screen.value(binding->column));
    }
    if (const Verdict verdict = declared.complete ? declared.complete(screen, edited) : Verdict(); verdict.refused())
        return verdict;

    const auto log = [&](const char* mark) {
        if (!declared.logCommand.isEmpty())
            screen.log({}, declared.logCommand, mark);
    };
    // If edited.save() throws, the log has START without END and the running settings are not
    // replaced. The file must therefore be written before the assignment.
    log("START");
    edited.save();
    screen.site().settings() = std::move(edited);
    log("END");
    screen.msgbox(declared.savedMessage);
    return {};
}

void quit(Screen& screen)
{
    // Counters do not wait for OK, so neither does the one that is just being typed.
    const QWidget* box = screen.focusWidget();
    // With a counter in focus, the page closes only if finishEditing succeeds. For any other box
    // the test stops earlier, and its edit is not finished.
    if (!box || !box->property(counterProperty).toBool() || screen.finishEditing())
        screen.quit();
}

void turnToWantedPage(Screen& screen)
{
    // Pages count from 1, and 0 asks for none: page 3 turns to index 2. A screen without tabs
    // stays as it is.
    if (auto* pages = screen.findChild<QTabWidget*>(); pages && screen.arguments().page > 0)
        pages->setCurrentIndex(screen.arguments().page - 1);
}

QWidget* counterBox(Screen& screen, const TextColumn& counter)
{
    const Column& column = screen.ownColumn(counter.name(), ColumnType::Text, counter.width());
    // The page must open even if a link leads nowhere, since it is the place to mend that.
    const bool reachable = tableExists(screen.db(), *counter.table());
    // Runs on a change, in a transaction of its own, so the new number stands even if the page is
    // then left without OK. The counter is held by reference and must outlive the screen.
    const auto store = [&counter, &column](Screen& screen) {
        Transaction tx(screen.db());
        setCounter(tx, counter, screen.value(column).toString());
        tx.commit();
    };
    Field field{"", column};
    // If the table is not there it is not looked up, and the box comes up blank and disabled.
    field.initial(reachable ? screen.db().lookUp(counter, {}) : QString())
        .enabledIf(reachable)
        .changed(store)
        .width(15);
    QWidget* box = field.build(screen).body;
    box->setProperty(counterProperty, true);
    return box;
}

Label head(const QString& text)
{
    return {text, Label::Tone::Heading};
}

/// The heads of the column of captions and of the one beside it.
struct FirstHeads {
    Built build(Screen& screen) const
    {
        // The cast relies on a heading's body being a QLabel.
        return {.label = static_cast<QLabel*>(head("單號名稱").build(screen).body),
                .body = head("功能選擇").build(screen).body};
    }
};

} // namespace

std::unique_ptr<Screen> makeScreen(const Opening& opening, SettingsPage declared)
{
    // No setting of a page has a letter of its own, so O is free for OK; F3 saves, as on every other screen.
    const QString okCaption =
        declared.okCaption.isEmpty() ? opening.site.text("確定", "OK") + "\\<O" : declared.okCaption;
    // accept gets its own copy of declared, because it runs when OK is pressed, after this
    // function has returned.
    return makeScreen(opening, Dialog{.caption = declared.caption,
                                      .form = declared.form,
                                      .accept = [declared](Screen& screen) { return save(screen, declared); },
                                      .quit = quit,
                                      .okCaption = okCaption,
                                      .quitCaption = declared.quitCaption,
                                      .endsByF3 = true,
                                      .opened = turnToWantedPage,
                                      .window = declared.window});
}

Setting::Setting(QString caption, setting::Place place, const QStringList& options)
{
    make_ = [=](Screen& screen) -> Field {
        // A digit beyond the list falls back to the first option: with three options, 2 stays 2
        // but 5 becomes 0.
        const int digit = screen.settings().stored(place).toInt();
        const auto store = [place](Settings& settings, const Value& value) { settings.store(place, value.toString()); };
        const Column& column = screen.ownColumn(nameOf(place), ColumnType::Integer, 0);
        return Options{caption, boundColumn(screen, column, digit < options.size() ? digit : 0, store), options, 0};
    };
}

Setting::Setting(QString caption, setting::Switch which)
{
    make_ = [=](Screen& screen) -> Field {
        // The switch is on when the column is not empty, so a flag without its tick has to count
        // as empty.
        const auto store = [which](Settings& settings, const Value& value) { settings.set(which, !value.isEmpty()); };
        const Column& column = screen.ownColumn(nameOf(which), ColumnType::Flag, 0);
        return Tick{caption, boundColumn(screen, column, screen.settings()[which], store)};
    };
}

Setting::Setting(QString caption, setting::Text which)
{
    make_ = [=](Screen& screen) {
        return Field{caption, boxColumn(screen, screen.ownColumn(nameOf(which), ColumnType::Text, which.width), which)};
    };
}

// The box is at least as wide as the present value: a width of 10 with a value 14 wide gives 14. A
// width of 0 is passed on as 0.
Setting::Setting(QString caption, setting::Named which)
{
    make_ = [=](Screen& screen) {
        // A longer value that came from elsewhere is not cut.
        const int width = which.width == 0 ? 0 : std::max(which.width, big5Width(screen.settings()[which]));
        return Field{caption, boxColumn(screen, screen.ownColumn(which.name, ColumnType::Text, width), which)};
    };
}

Setting::Setting(QString caption, setting::NamedNumber which)
{
    make_ = [=](Screen& screen) {
        // The largest number allowed sets the width: a most of 120 gives three digits.
        const int digits = int(QString::number(which.most).size());
        const Column& column = screen.ownColumn(which.name, ColumnType::Number, digits, 0);
        const auto store = [which](Settings& settings, const Value& value) {
            settings.set(which, value.toNumber().toInt());
        };
        // Both bounds are themselves allowed: with 1 to 120, the check refuses 0 and 121 but lets
        // 120 through.
        const auto withinBounds = [&column, which, caption](const Row& row) {
            const Decimal number = row.value(column).toNumber();
            return number < which.least || number > which.most ? Refusal{"W" + caption + boundsText(which)} : Verdict();
        };
        return Field{caption, boundColumn(screen, column, screen.settings()[which], store)}.check(withinBounds);
    };
}

Setting::Setting(QString caption, setting::Number which)
{
    make_ = [=](Screen& screen) { return numberField(screen, caption, which, 0); };
}

Setting::Setting(QString caption, setting::Amount which, int decimals)
{
    make_ = [=](Screen& screen) { return numberField(screen, caption, which, decimals); };
}

// A most of 3 offers 0, 1, 2 and 3, so an option's index is also the number that is stored.
// Passing a list selects the constructor for options, which takes the number as a plain Place.
Setting Setting::upTo(QString caption, setting::Number which, int most)
{
    QStringList numbers;
    for (int number = 0; number <= most; ++number)
        numbers << QString::number(number);
    return Setting(std::move(caption), which, numbers).dropDown().width(2);
}

Setting& Setting::note(QString text)
{
    note_ = std::move(text);
    return *this;
}

Setting& Setting::width(int characters)
{
    return field([characters](Field& box) { box.width(characters); });
}

Setting& Setting::dropDown()
{
    return field([](Field& box) { box.dropDown(); });
}

// There is no Field until build has a screen, so changes wait here and are applied in the order
// they were asked for. Of two widths, the later one is applied last.
Setting& Setting::field(std::function<void(Field&)> change)
{
    changes_.push_back(std::move(change));
    return *this;
}

Built Setting::build(Screen& screen) const
{
    Field control = make_(screen);
    for (const auto& change : changes_)
        change(control);
    return note_.isEmpty() ? control.build(screen) : Horizontal{control, Label{note_}}.build(screen);
}

Built ColourSetting::build(Screen& screen) const
{
    const Column& column = boxColumn(screen, screen.ownColumn(which.name, ColumnType::Text, 0), which);

    QLabel* sample = makeLabel(sampleText, which.name);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameStyle(QFrame::StyledPanel);
    sample->setAutoFillBackground(true);
    sample->setFixedWidth(72);
    // Painted from the column and not from the settings, so the sample can show a colour that has
    // been chosen but not yet saved.
    screen.onRefresh([&screen, &column, sample] {
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, QColor(screen.value(column).toString()));
        sample->setPalette(palette);
    });

    // which and atOnce are copied, so that the button does not depend on this ColourSetting still
    // existing when it is pressed.
    const auto choose = [&column, which = which, atOnce = atOnce](Screen& screen) {
        const QColor stored(screen.settings()[which]);
        const QString chosen = pickColour(screen, stored).value_or(stored).name();
        screen.set(column, chosen);
        // The running settings take the colour here, without waiting for OK.
        if (atOnce)
            screen.site().settings().set(which, chosen);
    };
    return {.label = caption.isEmpty() ? nullptr : makeLabel(caption, {}),
            .body = sideBySide({sample, Button{"更改顏色", choose}.icon("palette").build(screen).body})};
}

Built NumberingTable::build(Screen& screen) const
{
    // The widest mode of all the lines sets the width of every drop-down, so that they match:
    // widths of 6 and 10 give 10 for both.
    int modeWidth = 0;
    for (const Line& line : lines) {
        for (const QString& mode : line.modes)
            modeWidth = std::max(modeWidth, big5Width(mode));
    }
    // FirstHeads supplies both a label and a body, so these three cells give four heads: for the
    // caption, the mode, the prefix and the counter.
    Elements cells{FirstHeads{}, head("起始字元"), head("目前編號")};
    for (const auto& [caption, numbering, modes] : lines) {
        // br begins a new row for the line. The lambda copies the pointer to the counter, since
        // Custom calls it later, when the form is built.
        cells.insert(cells.end(),
                     {br, Setting{caption, numbering.style.mode, modes}.dropDown().width(modeWidth),
                      Setting{"", numbering.style.prefix}.width(6),
                      Custom{[counter = numbering.counter](Screen& screen) { return counterBox(screen, *counter); }}});
    }
    return Form(cells).build(screen);
}

} // namespace kesta
