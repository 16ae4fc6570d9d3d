#pragma once

#include "framework/controls/element.h"
#include "platform/db/query.h"
#include "platform/db/rows.h"

namespace kesta {

/// What a code refers to: the column it must stand in, the picker that F2 opens, and the column of its name.
/// The usual ones are in references.h.
struct Reference {
    ColumnRef key;
    QString picker;
    ColumnRef name;
};

/// One entry of an option group or a drop-down list.
struct Choice {
    Value value;
    QString text;
};

using Choices = std::vector<Choice>;

/// How a search dialog compares a criterion with its column.
enum class Match { Equal, BeginsWith, Contains };

/// One value on a screen: a labelled box in a form, or a column of a grid or list. The column's type decides the box.
/// A column that the screen's record lacks, such as a criterion, is added to it in memory.
///
///     Field{"摘要", charge.score}.phrase()
///     Field{"金額", chargei.amount}.amount().changed(addUp)
class Field {
public:
    enum class Kind { Box, Options, List, Tick };
    enum class Figure { Plain, Quantity, Price, Amount };
    enum class Pick { None, Phrase, Colour, Spreadsheet };

    struct Declaration {
        QString caption;
        ColumnRef column;
        Kind kind = Kind::Box;
        QString name;
        QString tip;

        Reference reference;
        bool ownKey = false;
        bool withName = false;
        Predicate anyCode;

        Compute compute;
        /// Of a computed field, the columns of its row that it reads, where it declares them: a list over a query then
        /// reads those alone, where it would read the rows whole.
        std::optional<Columns> reads;
        /// Of a name shown beside a code of the record: the column shown, the key that finds it, the code, and the
        /// order that takes the first of the key's rows, where it is not the first by row id.
        struct LookedUp {
            const Column* wanted = nullptr;
            const Column* key = nullptr;
            const Column* code = nullptr;
            Order order;
        } lookedUp;
        /// Gives a computed field its width and alignment.
        ColumnRef like;
        std::function<Choices(Screen&)> choices;
        /// Of choices that are the rows of a query: the query, and the choices that its rows give. On a server a box
        /// reads them with the refresh's other reads.
        struct ChoicesRead {
            Query query;
            std::function<Choices(const Rows&)> of;
            /// The codes that the rows hold, every code of their table with its name, which the screen keeps as the
            /// names beside those codes; none where the rows are not such a list.
            const Column* codes = nullptr;
        };
        std::optional<ChoicesRead> choicesRead;
        bool typedToo = false;
        bool dropsDown = false;
        int perRow = 0;

        Figure figure = Figure::Plain;
        std::optional<int> decimals;
        bool blankZero = false;
        QString mask;
        bool secret = false;
        bool chinese = false;
        bool keepsCase = false;
        bool capitals = false;
        Pick pick = Pick::None;
        QString phraseGroup;

        int width = 0;
        int lines = 0;
        int span = 1;
        Match match = Match::Equal;

        Compute initial;
        bool todayIfEmpty = false;
        bool mouseOnly = false;
        bool staysOnEnter = false;
        Predicate enabled;
        Predicate visible;
        Predicate highlighted;
        Hook entered, typed, changed, left, picked, rightClicked;
        Hook clicked;
        Check check;
        std::vector<std::pair<Qt::Key, Hook>> keys;
    };

    Field(QString caption, const Column& column);

    /// The control's name for site programs and tests; the column's name unless given.
    Field& name(QString name);
    Field& tip(QString text);
    /// In characters; a Chinese one counts two.
    Field& width(int characters);
    /// The height of a memo box.
    Field& lines(int count);
    /// Covers that many label-and-box pairs of its form. The last field of a row covers the rest by itself.
    Field& span(int pairs);
    /// How many options stand side by side.
    Field& perRow(int options);

    // A number with thousands marks and the site's decimals for its kind, or with decimals of its own.
    Field& quantity();
    Field& price();
    Field& amount();
    Field& decimals(int count);
    Field& blankZero();
    /// '9' stands for a digit: "99:99".
    Field& mask(QString pattern);
    Field& secret();
    /// Switches the keyboard to Chinese while it has the focus, where the site uses that.
    Field& chinese();
    /// A code that stays as it is typed even where the site types codes in capitals.
    Field& keepsCase();
    /// Takes its letters in capitals, however they are typed.
    Field& capitals();

    /// A double click or F2 appends a phrase of that group; the group is the caption unless given.
    Field& phrase(QString group = {});
    /// A double click or F2 opens the colour dialog.
    Field& colour();
    /// A double click or F2 opens the workbook whose path the box holds.
    Field& spreadsheet();
    /// Shows the code's name beside it.
    Field& withName();
    /// Accepts a code that is not on file.
    Field& anyCode(Predicate when = true);
    /// Options as a drop-down, which unlike a List has no blank entry.
    Field& dropDown();
    /// A list that also takes typed text.
    Field& orTyped();
    Field& matching(Match match);

    /// The value of a dialog's field at opening, or of a record's field at New.
    Field& initial(Value value);
    Field& initialFrom(Compute compute);
    /// An empty date takes the working date when it gets the focus.
    Field& todayIfEmpty();
    Field& readOnly();
    /// Enter and Tab pass it by; for a value that the program keeps and the user seldom corrects.
    Field& mouseOnly();
    Field& enabledIf(Predicate test);
    Field& visibleIf(Predicate test);
    /// Shows the value in the warning colour.
    Field& highlightedIf(Predicate test);
    /// Of a computed field: it reads only these columns of its row.
    Field& reads(Columns columns);
    /// Of a field of a form that shows what `Screen::lookUp(wanted, key, code, order)` gives, the first row in that
    /// order whose key holds the record's code, worked out by the field or set by a hook: the record's statement then
    /// reads it beside the record, as it reads a name beside a code.
    Field& readsBeside(const Column& wanted, const Column& key, const Column& code, Order order = {});

    // Hooks run only while the field can be edited, and the screen is refreshed after them.
    Field& entered(Hook hook);
    /// After each keystroke.
    Field& typed(Hook hook);
    /// On leaving; a refusal is shown and keeps the focus here.
    Field& check(Check check);
    /// On leaving with another value than it was entered with; at once for ticks, options and lists.
    Field& changed(Hook hook);
    /// On every leaving, after `changed`.
    Field& left(Hook hook);
    /// In place of what a double click or F2 would do.
    Field& picked(Hook hook);
    /// In place of the edit menu.
    Field& rightClicked(Hook hook);
    Field& onKey(Qt::Key key, Hook hook);

    const Declaration* operator->() const { return &declared_; }
    /// The column that gives the field its type; null for a computed one without a model.
    const Column* model() const { return declared_.column ? declared_.column.get() : declared_.like.get(); }
    QString controlName() const;
    Built build(Screen& screen, QWidget* parent = nullptr) const;

protected:
    explicit Field(QString caption);
    Declaration declared_;

private:
    template <class T, class V>
    Field& with(T Declaration::*member, V&& value);
};

using Fields = std::vector<Field>;

/// The record's own key: typed only in a new record, and refused when it is already on file.
struct Key : Field {
    Key(QString caption, const Column& column, QString picker = {});
};

/// A code of another table: picked with F2 or a double click, and refused when it is not on file.
struct Code : Field {
    Code(QString caption, const Column& column, Reference reference);
};

/// A value that is worked out or looked up, never typed.
struct Shown : Field {
    Shown(QString caption, Compute compute);
    /// Worked out, and shown with the width and alignment of `like`.
    Shown(QString caption, const Column& like, Compute compute);
    /// The name that belongs to the code in `code`.
    Shown(QString caption, const Reference& reference, const Column& code);
    /// `wanted` of the row whose `key` equals `code`: `Shown{"電話", ctm.tel1, ctm.ctmno, charge.ctmno}`.
    Shown(QString caption, const Column& wanted, const Column& key, const Column& code);
};

/// A column of a grid whose cells act on a click, in any mode.
struct CellButton : Field {
    CellButton(QString caption, Compute text, Hook action);
};

/// A check box over a flag, or over a number that is 1 or 0.
struct Tick : Field {
    Tick(QString caption, const Column& column);
};

/// An option group; a drop-down in a grid. The options store `first`, `first` + 1 ...; any other number is no option.
struct Options : Field {
    Options(QString caption, const Column& column, const QStringList& texts, int first = 1);
    Options(QString caption, const Column& column, std::function<Choices(Screen&)> choices);
};

/// A drop-down list with a blank entry on top.
struct List : Field {
    /// Stores the text in a text column, and 1, 2, 3 ... in a number column.
    List(QString caption, const Column& column, const QStringList& texts);
    /// The codes of a table, in their own order unless another is given, each with its name if one is given.
    List(QString caption, const Column& column, const Column& codes, ColumnRef order = {}, ColumnRef name = {});
    List(QString caption, const Column& column, std::function<Choices(Screen&)> choices);
    /// The choices that `of` gives of the rows of the query, which a screen on a server reads with its other reads.
    List(QString caption, const Column& column, Query query, std::function<Choices(const Rows&)> of);
};

/// A box for a card or barcode reader: it acts once on Enter or on leaving, and empties itself for the next.
struct Scan : Field {
    Scan(QString caption, const TextColumn& column, std::function<void(Screen&, const QString&)> act);
};

/// The usual first column of a grid. Lines are numbered as they are added, so Enter and Tab pass it by.
struct LineNumber : Field {
    explicit LineNumber(const Column& column, QString caption = "項次");
};

/// For `initialFrom`.
Value workingDate(Screen& screen);

/// The box with a button that appends an address from the address input.
Element addressField(const Field& box);

/// Two boxes, "from" and "至"; `screen.range(column)` and `screen.within(column)` read them.
class RangeField {
public:
    /// Codes, preset to the lowest and the highest on file.
    RangeField(QString caption, Reference reference);
    /// The same under a column of its own, for a screen with two ranges of one kind of code.
    RangeField(QString caption, const Column& column, Reference reference);
    /// Dates, numbers or texts; both boxes start empty.
    RangeField(QString caption, const Column& column);

    RangeField& from(Value value);
    RangeField& to(Value value);
    /// Presets from the column's table.
    RangeField& fromLowest();
    RangeField& toHighest();
    RangeField& toToday();
    /// In place of "至".
    RangeField& between(QString caption);
    /// Changes both boxes: `.boxes([](Field& box) { box.amount(); })`.
    RangeField& boxes(std::function<void(Field&)> change);
    /// A right click on either box opens this search dialog and takes its answer.
    RangeField& searchedBy(QString screenId);

    const Column& column() const { return *column_; }
    Built build(Screen& screen) const;

private:
    Field box(Screen& screen, const QString& caption, const Column& end, const Compute& initial) const;

    QString caption_;
    QString between_ = "至";
    ColumnRef column_;
    Reference reference_;
    Compute from_, to_;
    bool fromLowest_ = false, toHighest_ = false;
    std::vector<std::function<void(Field&)>> changes_;
};

} // namespace kesta
