#pragma once

#include "framework/controls/control.h"
#include "framework/controls/element.h"
#include "framework/library/document.h"
#include "framework/library/site.h"
#include "framework/screens/opening.h"

#include <QFrame>
#include <QPointer>

#include <deque>
#include <map>
#include <set>

class QAbstractButton;

namespace kesta {

class Grid;
class Input;
class WindowFrame;

enum class Placement {
    Dialog,   ///< its opener waits
    Window,   ///< beside the others; but a screen that opens it waits
    Backdrop, ///< the desktop: no title, under all others
};

/// What few screens need to say about their window.
struct WindowOptions {
    /// Each family has its default.
    std::optional<Placement> placement;
    /// Governs the screen whatever cell it is opened with.
    MenuCell cell;
    /// Fills the workspace and has no title bar: a kiosk.
    bool fullScreen = false;
    /// The name of its site program and adjust window, when that is not its id.
    QString name;
    /// The caption of its adjust window, when that is not the usual one.
    QString adjustCaption;
    /// The help button opens this topic, and does nothing when it is blank.
    QString helpTopic = "CH05";
    /// Where F5 to F12 lead, by control name. By default F5 is the key field, F6 the first grid, F7 the first other
    /// box.
    std::map<Qt::Key, QString> focusKeys;
    /// Further entries of the right-click menu.
    std::vector<std::pair<QString, Hook>> shortcuts;
    /// Off for screens that open before anyone has logged in: no site program, no entry in the log.
    bool adjustable = true;
    /// Whether the log notes its opening.
    bool logged = true;
};

/// An open screen: the rows it shows, its mode and rights, and its way to the user. Hooks work on the rows; the
/// controls follow by themselves.
class Screen : public QFrame {
public:
    Screen(const Opening& opening, QString caption, WindowOptions options, Placement usualPlacement);
    ~Screen() override;

    Site& site() const { return opening_.site; }
    Database& db() const { return site().db(); }
    const Settings& settings() const { return site().settings(); }
    Date today() const { return site().today(); }
    Workspace& workspace() const { return opening_.workspace; }

    const QString& id() const { return opening_.id; }
    /// What its site programs are named after.
    QString name() const { return options_.name.isEmpty() ? id() : options_.name; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    const Arguments& arguments() const { return opening_.arguments; }
    const Rights& rights() const { return opening_.rights; }
    const WindowOptions& options() const { return options_; }

    Mode mode() const { return mode_; }
    bool isEditing() const { return mode_ != Mode::View; }
    bool isNew() const { return mode_ == Mode::New; }
    void setMode(Mode mode);

    // The rows on screen.
    Document& document() { return document_; }
    Row& record() { return document_.header; }
    Rows& lines(const Table& table) { return document_[table]; }
    /// The line that the grid over these rows stands on, or null.
    Row* currentLine(const Rows& lines);
    /// Takes that grid back to its first line. Given a column, it also moves the focus there.
    void rewind(const Rows& lines, ColumnRef column = {});
    /// Moves that grid to the line at `row`, kept within its lines, as a click on it would.
    void goToLine(const Rows& lines, int row);
    /// A field of the form, whether it is the record's, its extension row's or a criterion.
    template <class T>
    T& operator[](const TypedColumn<T>& column)
    {
        return holderOf(column)[column];
    }
    Value value(const Column& column) { return holderOf(column).value(column); }
    void set(const Column& column, Value value) { holderOf(column).set(column, std::move(value)); }
    /// The wanted column of the first row whose key holds the code, as a looked-up name shows it. Each refresh shows
    /// every such name again, and an opening refreshes several times, so it is read once for them all: again after
    /// the clerk's next key or click, once this desk has written its table, and every time inside a write. With an
    /// order, the first row in it: `{descending(mindata.tradedate)}` reads the member's latest visit.
    Value lookUp(const Column& wanted, const Column& key, const Value& code, const Order& order = {});
    /// Whether the key's table holds the code, as far as the names beside codes read it: found by `lookUp`, or by a
    /// refresh reading ahead, and kept as long as those names are. False where nothing says so, though it may be.
    bool knowsOnFile(const Column& key, const Value& code);
    /// Takes what a row read just now holds of the key's table, by `Query::lookUp(columns, key == code)` or by a left
    /// join on the same whose order takes that table's first row, as what `lookUp` reads for the row's code, kept as
    /// long, so that the names' fields that show it read nothing of their own. Nothing is taken inside a write. With
    /// an order, as what `lookUp` reads by it.
    void tookLookUps(const Row& row, const Column& key, const Column& code, const Order& order = {});
    /// The columns that the names beside codes have read so far of a row found by the key, all read together, where
    /// they take the key's first row by row id.
    static const Columns& shownOf(const Column& key);
    /// Takes the rows of the whole of the key's table that a list of choices read just now, its codes and their names,
    /// as what `lookUp` reads for each code, kept as long: a code standing twice keeps its first row's.
    void tookListed(const Rows& rows, const Column& key);
    /// The query with the names that the form shows beside the codes of its first table looked up in it, as
    /// `showsLookUp` declared them, so that a record and those names are read in one statement; `tookNamesBeside`
    /// then takes them from the row that it read. A table that the query reads already is left to the names' own
    /// reads.
    Query withNamesBeside(const Query& query);
    void tookNamesBeside(const Query& query, const Row& row);
    /// The rows of each query, of its shape, read with the names that the grids show beside the codes of its first
    /// table, as `showsLookUpOnRows` declared them, in the same statement: the grid's name columns then read nothing
    /// of their own. A table that the query reads already is left to the names' own reads. On a server the queries
    /// go in one message.
    std::vector<Rows> rowsWithNamesBeside(const std::vector<Query>& queries);
    /// A name shown beside a code: the column shown, the key that finds its row, the code, and the order that takes
    /// the first of the key's rows (none for the first by row id), one for every equal order.
    struct ShownLookUp {
        const Column* wanted;
        const Column* key;
        const Column* code;
        const Order* order = nullptr;
    };
    /// That a field of the form shows the wanted column of the row that the record's code finds, by `lookUp`, so that
    /// a refresh on a server reads it ahead, with the other such names and the reads ahead that it is given, in one
    /// message. With an order, the first row in it, as `lookUp` takes it.
    void showsLookUp(const Column& wanted, const Column& key, const Column& code, const Order& order = {});
    /// The same for a column of a grid or a list: `inSight` gives the rows whose names are in sight, each of which
    /// shows the wanted column of the row that its own code finds.
    void showsLookUpOnRows(const Column& wanted, const Column& key, const Column& code,
                           std::function<std::vector<const Row*>()> inSight);
    /// A read that each refresh on a server makes ahead of its controls, with the names beside codes not yet read:
    /// `ask` says what it wants read, if anything, without reading it, and `take` is handed its rows. A read that
    /// `lists` the whole of a key's table, its codes with their names, is taken as `tookListed` takes it, and the
    /// names that it gives are not read beside it. A read that `needsNoRecord`, as a choice's list, goes on a server
    /// with the read of the record, ahead of the refresh (`readsAlongsideRecord`).
    void onReadAhead(std::function<std::optional<Query>()> ask, std::function<void(Rows)> take,
                     const Column* lists = nullptr, bool needsNoRecord = false)
    {
        readsAhead_.push_back({std::move(ask), std::move(take), lists, needsNoRecord});
    }
    /// On a server, the reads ahead that need nothing of the record and are still wanted, for the record's read to
    /// send in its message; `tookAlongside` then hands each its rows, so that the refresh reads them no more. None on
    /// a file, where a read waits for nothing.
    Reader::Alongside readsAlongsideRecord();
    void tookAlongside(Reader::Alongside& alongside);
    /// What a computed field reads to show itself, kept as a looked-up name is, for as long: one made by `make` is
    /// shared by the refreshes until the clerk's next key or click or until anything is written, and inside a write
    /// each asks for one of its own. `what` tells them apart, the address of something of the field's own.
    template <class T, class Make>
    std::shared_ptr<T> keptRead(const void* what, const Make& make)
    {
        if (!forgetReadsIfWritten())
            return std::make_shared<T>(make());
        std::shared_ptr<void>& kept = keptReads_[what];
        if (!kept)
            kept = std::make_shared<T>(make());
        return std::static_pointer_cast<T>(kept);
    }
    /// Keeps in place of that read one that the caller made of what it has just written, as `keptRead` keeps its own.
    template <class T>
    void keepRead(const void* what, std::shared_ptr<T> read)
    {
        if (forgetReadsIfWritten())
            keptReads_[what] = std::move(read);
    }
    void forgetLookUps()
    {
        lookUps_.clear();
        onFile_.clear();
        keptReads_.clear();
    }
    /// What a box starts from that is read from the file: the column of the first row that the query finds, such as
    /// the lowest or highest code on file. Those of a screen's boxes are read as it starts, on a server all in one
    /// message; read any later, each reads its own.
    Compute startingRead(Query query, const Column& column);
    /// Rows that the screen shows from its start, such as a board's list of the day, read as it starts, before it
    /// opens, on a server in the message of what its boxes start from; `take` is handed them.
    void startsWithRows(Query query, std::function<void(Rows)> take)
    {
        startingRows_.emplace_back(std::move(query), std::move(take));
    }
    /// The two boxes of the RangeField over that column.
    Range range(const Column& column);
    Condition within(const Column& column) { return kesta::within(column, range(column)); }

    // The user.
    Answer msgbox(const QString& text) { return site().prompter().msgbox(text); }
    bool ask(const QString& text) { return site().prompter().ask(text); }
    /// Shows the refusal, if it is one: `if (screen.refuses(outcome)) return;` The box that it names gets the focus.
    template <class T>
    bool refuses(const T& outcome)
    {
        if (outcome.refused() && !outcome.refusal().box.isEmpty())
            focus(outcome.refusal().box);
        return site().prompter().refuses(outcome);
    }
    /// For a save's hook that stops where the document's rules have its number taken already: the number that the
    /// save would have taken is used up, and the screen shows the next. Nothing on a screen that numbers no new record.
    virtual void useUpNumber() {}
    /// Opens another screen and waits for it.
    std::optional<Result> open(const QString& id, Arguments arguments = {});
    /// The key chosen there; nothing if it was quit or found none.
    std::optional<QString> choose(const QString& id, Arguments arguments = {});
    /// Opens a dialog over the record as it stands, in this screen's mode, and takes over what the user confirms.
    bool editRecordIn(const QString& id);
    enum class Caret { SelectsAll, AtEnd };
    /// Moves the focus to a control once the present action is over.
    void focus(const QString& controlName, Caret caret = Caret::SelectsAll);
    void focus(const Column& column) { focus(column.name()); }
    /// The box gets the caret after its whole text when the focus next comes to it, by whatever way.
    void keepCaretAtEnd(QWidget& box) { caretAtEnd_ = &box; }
    /// Presses a button by name, as the user would; nothing happens if it is hidden or disabled.
    void press(const QString& buttonName);
    /// A record in the operation log under this screen's caption.
    void log(const QString& document, const QString& command, const QString& mark = {});
    /// The same, written with the next record of the log: for what the user gave up a wait for.
    void logWithTheNext(const QString& document, const QString& command, const QString& mark);

    /// What the screen will hand back if it is accepted.
    Result& result() { return result_; }
    void accept();
    void quit();
    bool isClosed() const { return closed_; }
    /// Whether closing it now would lose what was typed.
    virtual bool holdsUnsavedWork() const { return false; }

    // For elements and families.

    /// Runs something the user started: a failure is shown, and the controls are brought up to date afterwards.
    void act(const std::function<void()>& action);
    void refresh();
    /// Says that nothing that the action under way did since the screen's last refresh changed what it shows, so
    /// that the action's end need not refresh it again: where no other action ran since that refresh and no move of
    /// the focus waits.
    void settled();
    /// Runs at each refresh.
    void onRefresh(std::function<void()> update) { refreshers_.push_back(std::move(update)); }
    /// Runs at each refresh and after each keystroke, so it must not ask the database.
    void onStateChange(std::function<void()> update) { stateUpdaters_.push_back(std::move(update)); }
    /// Runs whenever another record is shown or the shown one is read again.
    void onRecordChange(std::function<void()> update) { recordWatchers_.push_back(std::move(update)); }
    void refreshStates();
    /// The boxes made since the `first` of the controls stand in `part`, which the screen's state shows and hides:
    /// while it is hidden, a refresh and a change of state pass them by, unless a site program may read them. As the
    /// state updater that shows it runs, `cameIntoSight` shows their values, and the change of state their states.
    void refreshedInSight(const QWidget& part, std::size_t first);
    void cameIntoSight(const QWidget& part);
    /// Whether pages of tabs out of sight wait to be made, with `defer`; a family whose code reaches every control of
    /// its form at once keeps them all made.
    bool defersPages() const { return defersPages_; }
    /// A part of the form that is made only when it is first wanted: when it comes into sight, or when a control of the
    /// screen is sought by name, a key or a site program. The function handed back makes it, the first time only.
    std::function<void()> defer(std::function<void()> make);
    /// Makes every part still waiting, so that each control of the screen exists; false if none was.
    bool makeDeferred();
    /// Makes an element's widgets in `parent`, where they stay: a container makes its own there and those of what it
    /// holds in it, and what a piece makes on its own joins `parent` as soon as it is made. (A widget moved into a
    /// parent has its font and palette resolved again, with all that it holds.)
    Built make(const Element& element, QWidget* parent);
    /// Whether the site has a program for the screen, which may reach any of its controls.
    bool isProgrammed() const { return programmed_; }

    /// Makes sure that the form has a value for the column, and notes how it starts.
    void provide(const Column& column, const Compute& initial = {});
    /// A column that lives as long as the screen, for fields made from a table at run time.
    const Column& ownColumn(const QString& name, ColumnType type, int width, int decimals = 0);
    std::pair<const Column*, const Column*> rangeEnds(const Column& column);
    Row* rowOf(const Column& column);
    /// The caption of the box or grid column that shows the column, as shown; empty where none does.
    QString captionOf(const Column& column) const;

    template <class T>
    T& adopt(std::unique_ptr<T> control)
    {
        T& adopted = static_cast<T&>(*controls_.emplace_back(std::move(control)));
        this->adopted(adopted);
        return adopted;
    }
    const std::deque<std::unique_ptr<Control>>& controls() const { return controls_; }
    void addAccessKey(QChar key, QAbstractButton& button);

    /// Leaves the field being edited; false if it refuses, and then it keeps the focus.
    bool finishEditing();
    /// Forgets what is half typed.
    void abandonEditing();
    /// Makes an input the one being edited, after finishing any other.
    bool takeOver(Input& input);
    bool isBeingEdited(const Input& input) const { return editing_ == &input; }
    /// Leaves and enters fields until the one being edited is the one with the focus.
    void followFocus();
    /// To the next control in reading order. Enter passes buttons and page tabs by, and ends on the main button.
    void moveFocus(QWidget* from, bool forward, bool byEnter);
    /// A grid has changed a line.
    virtual void linesEdited() {}
    void showEditMenu(QWidget& box, const QPoint& place);

protected:
    /// Lays the window out. Any of the three may be empty. A form that scrolls itself, such as a list alone, is laid
    /// in the window as it is, with no room to scroll it in: a display too small for the window shrinks the list.
    void compose(const Element& bar, const Element& form, const Element& foot, bool formScrollsItself = false);
    /// Shows another document; criteria and other values that belong to no table stay.
    void setDocument(Document document);
    void applyInitialValues(bool ofRecord);
    void focusFirstField();
    /// After the site program has run, before the window shows.
    virtual void opened() {}
    /// Each control as it joins the screen, whether with the window or with a part made later.
    virtual void adopted(Control&) {}

    /// The buttons that Enter ends on and that Escape presses, by name.
    QString mainButton_, escapeButton_;
    /// The one that F3 presses.
    QString saveButton_ = "savebtn";
    /// The tables of the extension rows.
    std::vector<const Table*> extensions_;
    bool defersPages_ = false;

    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// The screen draws nothing of its own that shows whether it has the focus: taking it or giving it up, as it does
    /// when the box that had it turns read-only, paints nothing again, where Qt's widget would paint its ground again.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    friend class Workspace;

    void start();
    void runSiteProgram(const QString& path);
    void attempt(const std::function<void()>& action);
    /// Moves the focus where it is wanted, refreshing the screen before each move. True where the screen still shows
    /// what that refresh showed: the caret stayed in the control that it was wanted in, whose entering changed nothing.
    bool applyWantedFocus();
    void finish(bool accepted);
    Row& holderOf(const Column& column);
    Grid* gridOver(const Rows& lines) const;
    Control* controlOf(const QWidget* widget) const;
    QAbstractButton* usableButton(const QString& name);
    QAbstractButton* accessButton(const QKeyEvent& event) const;
    /// Whether the key presses a button of the screen that keeps the names beside codes: by its access key, or F3 the
    /// save.
    bool keyKeepsNames(const QKeyEvent& event);
    QWidget* focusKeyTarget(Qt::Key key);
    bool handleKey(QWidget& target, const QKeyEvent& event);
    bool handleScreenKey(QWidget& target, const QKeyEvent& event);
    void turnPage(bool forward);
    void queueFollowFocus();
    void caretArrived(QWidget& widget, Qt::FocusReason reason);
    void caretLeft(QWidget& widget, Qt::FocusReason reason);
    /// The program gives the caret back to where it stood, as after a message.
    void caretBroughtBack();
    /// Finds a widget by name, making the waiting parts when it is not there yet. What it finds is kept for the next
    /// look while it stays in the screen under that name, until a waiting part is made: a look through every widget
    /// reaches memory all over the screen, and a desk looks for the box to put the caret back in at every scan.
    template <class T = QWidget>
    T* named(const QString& name)
    {
        QPointer<QObject>& kept = namedWidgets_[{&T::staticMetaObject, name}];
        if (auto* found = qobject_cast<T*>(kept.data()); found && found->objectName() == name && isAncestorOf(found))
            return found;
        T* found = findChild<T*>(name);
        if (!found && makeDeferred())
            found = findChild<T*>(name);
        // Sought again: making the waiting parts forgets what was kept.
        namedWidgets_[{&T::staticMetaObject, name}] = found;
        return found;
    }

    Opening opening_;
    QString caption_;
    WindowOptions options_;
    Placement placement_;
    Mode mode_ = Mode::View;
    Result result_;
    bool closed_ = false;
    bool accepted_ = false;
    bool programmed_ = false;

    std::deque<Column> ownColumns_;
    std::map<const Column*, std::pair<const Column*, const Column*>> ranges_;
    Document document_;
    Columns added_;
    std::vector<std::pair<ColumnRef, Compute>> initialValues_;

    WindowFrame* frame_ = nullptr;
    std::deque<std::unique_ptr<Control>> controls_;
    /// The grids among the controls, and how many of the controls have been looked at for them: controls are only
    /// ever added, so each is looked at once.
    mutable std::vector<Grid*> grids_;
    mutable std::size_t gridsSought_ = 0;
    /// The parts that the screen's state hides, each with the boxes that stand in it, by their place among the
    /// controls; and, for each control, whether a part that holds it is hidden now.
    struct HiddenPart {
        const QWidget* part;
        std::vector<std::size_t> boxes;
    };
    std::vector<HiddenPart> hideable_;
    std::vector<char> outOfSight_;
    /// Marks the controls that a hidden part holds; false where none does, or a site program may read them.
    bool markOutOfSight();
    // Deques, so that a part made while they run may add to them.
    std::deque<std::function<void()>> refreshers_, stateUpdaters_, recordWatchers_;
    std::vector<std::function<void()>> deferred_;
    std::multimap<QChar, QAbstractButton*> accessKeys_;
    Input* editing_ = nullptr;
    QPointer<QWidget> wantedFocus_;
    Caret wantedCaret_ = Caret::SelectsAll;
    /// The box that had the focus when another window took the keyboard; it gets its caret back as it was.
    QPointer<QWidget> leftForWindow_;
    /// Whether following the focus is queued already.
    bool followingFocus_ = false;
    QPointer<QWidget> caretAtEnd_;
    int actions_ = 0;
    /// How many actions have begun, and how many had when the screen was last refreshed.
    int actionsBegun_ = 0, refreshedAfter_ = -1;
    /// What `named` found, by the kind and the name sought.
    std::map<std::pair<const QMetaObject*, QString>, QPointer<QObject>> namedWidgets_;
    /// Whether the action under way left the screen as its last refresh showed it.
    bool settled_ = false;
    /// Whether what was read may be kept: not inside a write. What was read before the last write began is dropped.
    bool forgetReadsIfWritten();

    /// Reads together what the refresh is about to read of the names beside codes, and the reads ahead.
    void readAhead();
    /// A name that the form shows beside a code of the query's first table, with its key and that code: one for each
    /// table that the query does not read already.
    std::vector<ShownLookUp> codesBeside(const Query& query) const;
    /// The same for the names that the grids show beside the codes of their rows.
    std::vector<ShownLookUp> codesOnRowsBeside(const Query& query) const;
    /// Reads together, on a server, what the boxes start from and the rows that the screen shows from its start.
    void readStartsTogether();

    /// By the column shown, the key, the code and the order.
    std::map<std::tuple<const Column*, const Column*, Value, const Order*>, Value> lookUps_;
    /// The codes that the look-ups found a row of, by their key.
    std::set<std::pair<const Column*, Value>> onFile_;
    std::vector<ShownLookUp> shownLookUps_;
    struct ShownOnRows {
        const Column* wanted;
        const Column* key;
        const Column* code;
        std::function<std::vector<const Row*>()> inSight;
    };
    std::vector<ShownOnRows> shownOnRows_;
    struct ReadAhead {
        std::function<std::optional<Query>()> ask;
        std::function<void(Rows)> take;
        const Column* lists = nullptr;
        bool needsNoRecord = false;
    };
    std::vector<ReadAhead> readsAhead_;
    /// The reads ahead, by their places, whose queries `readsAlongsideRecord` gave last.
    std::vector<std::size_t> alongside_;
    struct StartingRead {
        Query query;
        ColumnRef column;
        std::shared_ptr<std::optional<Value>> value;
    };
    std::vector<StartingRead> startingReads_;
    std::vector<std::pair<Query, std::function<void(Rows)>>> startingRows_;
    std::map<const void*, std::shared_ptr<void>> keptReads_;
    quint64 lookUpsSince_ = 0;
};

} // namespace kesta
