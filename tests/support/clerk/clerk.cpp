// The program runs on a fiber. Whenever it would wait for the user it pauses, and the test goes on with its next step.

#include "support/clerk/clerk.h"

#include "framework/controls/caption.h"
#include "framework/controls/grid.h"
#include "framework/controls/input.h"
#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/screens/screens.h"

#include <QtWidgets>

namespace kesta {

namespace {

// Thrown inside a step, the error is caught by `serve` and reported as a test failure; thrown by a
// method of the clerk outside a step, it leaves that method and ends the test. Being `noreturn`,
// it can close a method that must return a value, as in `pick`.
[[noreturn]] void fail(const QString& why)
{
    throw std::runtime_error(why.toStdString());
}

/// The key that types the character; 0 for one beyond ASCII, which only its text gives.
int keyOf(char32_t character)
{
    // Qt numbers the letter keys by their capitals, so "a" and "A" are both key 65 and differ only
    // in the text sent along.
    return character < 128 ? int(QChar::toUpper(character)) : 0;
}

/// Queues a key at the window, which hands it to what has the focus when the key is taken.
void postKey(QWindow& window, int key, const QString& text, Qt::KeyboardModifiers modifiers = {})
{
    // Qt deletes a posted event once it is delivered, hence `new` without an owner.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void postTyping(QWindow& window, const QString& text)
{
    // Taken as whole code points: a character that needs two UTF-16 units is still one key press,
    // with both units as its text.
    for (const char32_t character : text.toUcs4())
        postKey(window, keyOf(character), QString::fromUcs4(&character, 1));
}

/// A click at that point of the widget, queued at its window as the window system hands it on: Qt gives the focus for
/// it as for a click of the clerk's.
void postClick(QWidget& widget, const QPoint& point)
{
    QWidget& window = *widget.window();
    const QPointF at = widget.mapTo(&window, point);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The second button argument is the state after the event: the left button is down after
        // the press, and none is after the release.
        QCoreApplication::postEvent(window.windowHandle(),
                                    new QMouseEvent(type, at, at, window.mapToGlobal(at), Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    {}));
    }
}

/// The ground's box.
const TextColumn note{"note", 20};

std::unique_ptr<Workspace> workspaceOf(Site& site, const std::vector<Clerk::AddScreens>& modules)
{
    installTheme();
    Registry registry;
    for (const auto& add : modules)
        add(registry);
    auto workspace = std::make_unique<Workspace>(site, std::move(registry));
    workspace->resize(1366, 700);
    return workspace;
}

// Climbs from the widget to its window and turns every tab widget on the way, so a page within a
// page is reached too. The page's parent is the stack inside the `QTabWidget`, so the tab widget
// itself is two steps up.
void showPageOf(QWidget* widget)
{
    for (; widget->parentWidget(); widget = widget->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget()))
            pages->setCurrentWidget(widget);
    }
}

/// Hidden on purpose, as opposed to lying on a page that is not turned to.
bool isWithheld(const QWidget* widget)
{
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        const auto* pages = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
        const int page = pages ? pages->indexOf(widget) : -1;
        // A page that is not turned to is hidden by its stack, which says nothing about intent, so
        // for a page only its tab counts. Anything else is withheld if it was hidden itself. One
        // such widget on the way up is enough.
        if (page >= 0 ? !pages->isTabVisible(page) : widget->isHidden())
            return true;
    }
    return false;
}

} // namespace

Clerk::Clerk(Workstation& desk, const std::vector<AddScreens>& modules) : Clerk(desk, workspaceOf(desk.site, modules))
{
}

Clerk::Clerk(Workstation& desk, const std::vector<AddScreens>& modules, InMainWindow) : Clerk(desk, modules)
{
    mainWindow_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(mainWindow_.get());
    layout->setContentsMargins({});
    layout->addWidget(&workspace_);
    mainWindow_->resize(workspace_.size());
    // Qt hides a widget when its parent changes, so the workspace, already shown on its own by the
    // constructor before, has to be shown again.
    workspace_.show();
    mainWindow_->show();
}

Clerk::Clerk(Workstation& desk, std::unique_ptr<Workspace> workspace) : Clerk(desk, *workspace)
{
    // The workspace is used by reference until here; moving the pointer keeps it at the same
    // address, so `workspace_` stays valid.
    ownWorkspace_ = std::move(workspace);
}

// The fiber runs `serve` as its outermost loop, which ends only once `leaving_` is set. Steps,
// messages and waits that come up later nest on the fiber's own stack.
Clerk::Clerk(Workstation& desk, Workspace& workspace)
    : desk_(desk), workspace_(workspace), program_([this] { serve([this] { return leaving_; }); })
{
    desk_.prompter.onOtherMessage = [this](const Message& message) { return waitForAnswer(message); };
    workspace_.window()->show();
    // Lets the program deal with the events of showing the window, until it finds no step and
    // pauses.
    program_.resume();
}

Clerk::~Clerk()
{
    dismissUnexpectedMessages();
    // Set only after the leftover messages were reported. From here on `waitForAnswer` takes the
    // escape answer without asking.
    leaving_ = true;
    // Each round closes the innermost modal window, or quits the current screen of a blocked
    // workspace, so that the waits on the fiber's stack end from the inside out and the outermost
    // loop can return. The limit of 50 keeps a window that refuses to close from hanging the test.
    for (int open = 0; !program_.hasEnded() && open < 50; ++open) {
        perform([this] {
            if (QWidget* window = QApplication::activeModalWidget())
                window->close();
            else if (workspace_.isBlocked())
                workspace_.current()->quit();
        });
    }
    // The hooks hold `this` and must not outlive the clerk.
    desk_.prompter.onOtherMessage = {};
    replaceWaiting({});
    if (pointerWas_)
        QCursor::setPos(*pointerWas_);
}

// The loop behind each wait: the fiber's outermost one, that for an answer and those begun inside
// a step, each with its own `done`. It works off events, pauses until the test hands over a step,
// runs it and asks `done` again. While a message is up no events are processed here, as the
// program stands still for the user.
void Clerk::serve(const std::function<bool()>& done)
{
    while (!done()) {
        // Queued work may open a message of its own, and be answered, before this goes on.
        if (!message_)
            QApplication::processEvents();
        if (done())
            return;
        // Control returns to the test here and comes back with the next `perform`, which has set
        // `step_`.
        if (!step_)
            program_.pause();
        try {
            // The step is taken out before it runs: it may wait and so enter this loop again,
            // which must find no step and pause instead of running the same one twice.
            std::exchange(step_, {})();
        } catch (const std::exception& error) {
            // A failed step is recorded and the fiber goes on, so the clerk can still be taken
            // down in order.
            ADD_FAILURE() << error.what();
        }
    }
}

Answer Clerk::waitForAnswer(const Message& message)
{
    if (leaving_)
        return message.escapeAnswer();
    // Only a step can wait for the clerk's answer: the test has run the program itself, outside `run`.
    if (!program_.isInside()) {
        ADD_FAILURE() << "A message came outside a step of the clerk: " << message.text.toStdString();
        return message.escapeAnswer();
    }
    message_ = message;
    // A nested loop on the same stack: the code that showed the message stays suspended in this
    // call until a step clears `message_`. The answer must therefore be set before the message is
    // cleared.
    serve([this] { return !message_; });
    return answer_;
}

void Clerk::perform(std::function<void()> step)
{
    // Installed with each step, so that a wait the step begins runs in this clerk's loop.
    replaceWaiting([this](const std::function<bool()>& done) { serve(done); });
    // Without an active window Qt has no focus to give, and a step that sets the focus or sends
    // keys depends on it.
    if (QWidget* window = front().window(); !window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    step_ = std::move(step);
    // Returns when the fiber pauses again: either the step is finished, or it is waiting inside
    // for a message or a modal window.
    program_.resume();
}

void Clerk::dismissUnexpectedMessages()
{
    // Escaping one message may bring up the next, so this repeats, but at most ten times. Each one
    // fails the test.
    for (int count = 0; message_ && count < 10; ++count) {
        ADD_FAILURE() << "Unexpected message: " << message_->text.toStdString();
        answer_ = message_->escapeAnswer();
        perform([this] { message_.reset(); });
    }
}

// The way for steps that expect no message: one left over is reported and escaped first, as
// otherwise the step would run inside the wait for its answer. `answer` goes by `perform` directly
// because it must act while the message is up.
Clerk& Clerk::run(std::function<void()> step)
{
    dismissUnexpectedMessages();
    perform(std::move(step));
    return *this;
}

Clerk& Clerk::answer(const QString& part, Answer answer)
{
    if (!message_)
        fail("No message is shown; expected: " + part);
    // A wrong text fails the test but is answered all the same, so the program does not stay stuck
    // in the message.
    EXPECT_TRUE(message_->text.contains(part))
        << "Expected: " << part.toStdString() << "\nShown: " << message_->text.toStdString();
    answer_ = answer;
    perform([this] { message_.reset(); });
    return *this;
}

QString Clerk::message() const
{
    if (!message_)
        fail("No message is shown");
    return message_->text;
}

Clerk& Clerk::open(const QString& id, Arguments arguments)
{
    // If opening waits for the user, `result_` is set only when a later step lets `open` return,
    // not by the time this method does.
    return run([this, id, arguments] { result_ = workspace_.open(id, arguments); });
}

// Finding things

QString Clerk::screenId() const
{
    return workspace_.current() ? workspace_.current()->id() : QString();
}

Screen& Clerk::screen() const
{
    if (!workspace_.current())
        fail("No screen is open");
    return *workspace_.current();
}

Clerk& Clerk::growWindow(const QSize& by)
{
    QWidget& window = *workspace_.window();
    run([&window, by] {
        // The events are processed within the step, so the new size is laid out when the test goes
        // on.
        window.resize(window.size() + by);
        QApplication::processEvents();
    });
    return *this;
}

Clerk& Clerk::pointerAway()
{
    // Only the first call remembers the place, so the destructor puts the pointer back where it
    // was before the test moved it.
    if (!pointerWas_)
        pointerWas_ = QCursor::pos();
    run([this] {
        QCursor::setPos(workspace_.mapToGlobal(QPoint(2, workspace_.height() - 3)));
        QApplication::processEvents();
    });
    return *this;
}

// Counts the pixels on which the window as painted so far differs from the screen painted afresh;
// more than 0 means that some change was not followed by a repaint.
int Clerk::stalePixels()
{
    int stale = 0;
    run([this, &stale] {
        // Paints that are already due are carried out first, so that only what nobody asked to
        // repaint counts as stale.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        Screen& shown = screen();
        QWidget& window = *shown.window();
        const auto* pixels = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        if (!pixels)
            fail("The window has no pixels of its own");
        // Only the screen's part of the window is compared, and both pictures are brought to one
        // format so that their pixel values are comparable.
        const QImage seen =
            pixels->copy(QRect(shown.mapTo(&window, QPoint()), shown.size())).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                stale += seen.pixel(x, y) != fresh.pixel(x, y);
    });
    return stale;
}

// Registers a minimal screen under the id "ground", placed as the backdrop: one box that can take
// the focus and one button that does nothing.
void Clerk::addGround(Registry& registry)
{
    registry.add("ground", [] {
        return Dialog{.caption = "桌面",
                      .form = Form{Field{"備忘", note}, Label{"桌面"}},
                      .foot = Dialog::Foot::None,
                      .buttons = {Button{"說明", [](Screen&) {}}},
                      .window = {.placement = Placement::Backdrop}};
    });
}

// What the clerk has before them: a modal window before the current screen, and the bare workspace
// if no screen is open. Searches, keys and error texts all start from here.
QWidget& Clerk::front() const
{
    if (QWidget* window = QApplication::activeModalWidget())
        return *window;
    return workspace_.current() ? static_cast<QWidget&>(*workspace_.current()) : workspace_;
}

// Tells whether anything new was made, which is the callers' sign to search again. Behind a modal
// window nothing is made, since the screen is not in front then.
bool Clerk::makeWaitingParts() const
{
    if (&front() != workspace_.current() || !workspace_.current())
        return false;
    // As a clerk who looks through the pages: those never turned to are made.
    return screen().makeDeferred();
}

Input* Clerk::findInput(const QString& name) const
{
    // Parts that wait to be made are made only if the name is not found, so a mere lookup does not
    // change a screen that already has it.
    Input* found = findInputMade(name);
    return found || !makeWaitingParts() ? found : findInputMade(name);
}

Input* Clerk::findInputMade(const QString& name) const
{
    if (&front() != workspace_.current())
        return nullptr;
    // Of two with one caption, the one in view is meant, or else the one on another page.
    const auto distance = [](const Input* input) {
        // 0 for an input in view, 1 for one on a page not turned to, 2 for one that is withheld.
        // The smallest wins, and of equals the first.
        return input->widget().isVisible() ? 0 : 1 + isWithheld(&input->widget());
    };
    const QString caption = shownCaption(name);
    Input* found = nullptr;
    for (const auto& control : screen().controls()) {
        auto* input = dynamic_cast<Input*>(control.get());
        // The inputs inside grid cells are passed over; they are reached through `goToCell`.
        if (!input || input->isCell() ||
            (input->widget().objectName() != name && shownCaption(input->field()->caption) != caption))
            continue;
        if (!found || distance(input) < distance(found))
            found = input;
    }
    return found;
}

QWidget* Clerk::find(const QString& name) const
{
    QWidget* found = findMade(name);
    return found || !makeWaitingParts() ? found : findMade(name);
}

QWidget* Clerk::findMade(const QString& name) const
{
    if (Input* input = findInputMade(name))
        return &input->widget();
    const QString wanted = shownCaption(name);
    QWidget* found = nullptr;
    for (QWidget* widget : front().findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        bool named = widget->objectName() == name;
        if (!named && button) {
            // The part from the parenthesis on is cut off: a button "Save(S)" is found as "Save".
            // The full text matches too, and a button without a caption goes by its tooltip.
            const QString caption = shownCaption(button->text().section('(', 0, 0));
            named = caption == wanted || button->text() == name || (caption.isEmpty() && button->toolTip() == name);
        }
        // The first match stands unless it is out of sight and a later one is visible.
        if (named && (!found || (!found->isVisible() && widget->isVisible())))
            found = widget;
    }
    return found;
}

QWidget& Clerk::reach(const QString& name)
{
    dismissUnexpectedMessages();
    QWidget* widget = find(name);
    if (!widget || isWithheld(widget))
        fail(QString("'%1' is not shown on '%2'").arg(name, front().objectName()));
    // Turning the page is a step like any other, so whatever the program does on it runs on the
    // fiber.
    if (!widget->isVisible())
        run([widget] { showPageOf(widget); });
    return *widget;
}

// An empty column or name matches any list, and a visible list is preferred to a hidden one. If
// nothing fits, waiting parts are made and the search starts over.
RowTable& Clerk::table(const QString& column, const QString& name) const
{
    RowTable* found = nullptr;
    for (const auto& control : screen().controls()) {
        auto* table = dynamic_cast<RowTable*>(control.get());
        if (table && (name.isEmpty() || table->widget().objectName() == name) &&
            (column.isEmpty() || table->columnOf(column) >= 0) &&
            (!found || (!found->widget().isVisible() && table->widget().isVisible())))
            found = table;
    }
    if (!found && makeWaitingParts())
        return table(column, name);
    if (!found)
        fail(QString("'%1' has no list with the column '%2'").arg(screenId(), column));
    return *found;
}

// Acting

void Clerk::sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    run([this, key, modifiers, text] {
        QWidget* window = front().window();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // The press may close the window and delete the widget; the guarded pointer then turns
        // null and the release is not sent.
        const QPointer<QWidget> target = window->focusWidget() ? window->focusWidget() : window;
        QApplication::sendEvent(target, &event);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        if (target)
            QApplication::sendEvent(target, &release);
    });
}

Clerk& Clerk::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // An edit box inserts an event's text, not its key, so the space bar has to bring its blank
    // along.
    sendKey(key, modifiers, key == Qt::Key_Space ? " " : "");
    return *this;
}

Clerk& Clerk::keyThenType(Qt::Key key, const QString& text)
{
    // Everything is queued in one step, before the program has handled the first key, like a clerk
    // who types ahead. With `key` and `keys` the program would come to rest after each one.
    return run([this, key, text] {
        QWindow& window = *front().window()->windowHandle();
        postKey(window, key, key == Qt::Key_Space ? " " : "");
        postTyping(window, text);
    });
}

Clerk& Clerk::keysThenType(std::initializer_list<QKeyCombination> keys, const QString& text)
{
    // Copied into a vector because the array behind an initializer list dies with the caller's
    // expression, while a step that waits can still be running after `run` has returned.
    return run([this, keys = std::vector(keys), text] {
        QWindow& window = *front().window()->windowHandle();
        for (const QKeyCombination key : keys)
            postKey(window, key.key(), key.key() == Qt::Key_Space ? " " : "", key.keyboardModifiers());
        postTyping(window, text);
    });
}

Clerk& Clerk::keyThenClick(Qt::Key key, QWidget& widget)
{
    return run([this, key, &widget] {
        // Both are queued before either is handled, so the click is aimed at where the widget lies
        // before the key takes effect.
        postKey(*front().window()->windowHandle(), key, "");
        postClick(widget, widget.rect().center());
    });
}

Clerk& Clerk::runThenClick(std::function<void()> step, QWidget& widget)
{
    return run([step = std::move(step), &widget] {
        // The click is queued only when the step returns; if it waits, that is after the wait has
        // ended.
        step();
        postClick(widget, widget.rect().center());
    });
}

QStringList Clerk::focusAfter(std::initializer_list<Qt::Key> keys)
{
    QStringList reached;
    for (const Qt::Key pressed : keys)
        reached << key(pressed).focused();
    return reached;
}

Clerk& Clerk::tabTo(const QString& control, int mostTabs)
{
    QStringList passed;
    // At most `mostTabs` presses, so a tab order that never comes to the control ends in an error
    // that lists the controls passed.
    for (int tab = 0; tab < mostTabs && focused() != control; ++tab) {
        passed << focused();
        key(Qt::Key_Tab);
    }
    if (focused() != control)
        fail("Tab never reached " + control + " but only " + passed.join(' '));
    return *this;
}

Clerk& Clerk::keys(const QString& text)
{
    for (const char32_t character : text.toUcs4())
        sendKey(keyOf(character), {}, QString::fromUcs4(&character, 1));
    return *this;
}

Clerk& Clerk::enter(const QStringList& texts)
{
    for (const QString& text : texts)
        keys(text).key(Qt::Key_Return);
    return *this;
}

Clerk& Clerk::goTo(const QString& field)
{
    QWidget& widget = reach(field);
    // What is typed in the field being left may be what opens this one.
    if (&front() == workspace_.current() && !widget.hasFocus())
        run([this] { screen().act([this] { screen().finishEditing(); }); });
    dismissUnexpectedMessages();
    if (!isUsable(field))
        fail(QString("'%1' cannot be entered on '%2'").arg(field, front().objectName()));
    return run([&widget] { widget.setFocus(Qt::MouseFocusReason); });
}

// Sets the value the way its kind of control is used: a check box by the space bar, a closed list
// by choosing, options by a click, and anything else by typing over what is there.
Clerk& Clerk::setFocusedValue(const QString& text)
{
    QWidget* widget = front().window()->focusWidget();
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->isChecked() == text.isEmpty() ? key(Qt::Key_Space) : *this;
    if (auto* list = qobject_cast<QComboBox*>(widget); list && !list->isEditable()) {
        const int exact = list->findText(text);
        // An exact entry goes first: "1" takes the entry "1" even if "10" stands before it.
        const int index = exact >= 0 ? exact : list->findText(text, Qt::MatchStartsWith);
        if (index < 0)
            fail("The list has no entry " + text);
        return run([list, index] {
            list->setCurrentIndex(index);
            // Setting the index from code does not emit `activated`, which Qt keeps for a choice
            // by the user, so it is emitted by hand.
            Q_EMIT list->activated(index);
        });
    }
    for (QRadioButton* option : widget->findChildren<QRadioButton*>()) {
        if (option->text() == shownCaption(text))
            return run([option] { option->click(); });
    }
    if (widget->findChild<QRadioButton*>())
        fail("There is no option " + text);
    key(Qt::Key_A, Qt::ControlModifier).key(Qt::Key_Delete);
    return keys(text);
}

Clerk& Clerk::type(const QString& field, const QString& text)
{
    goTo(field).setFocusedValue(text);
    // Return would only start a new line in a text of several lines, so that one is left by Tab.
    return key(qobject_cast<QPlainTextEdit*>(front().window()->focusWidget()) ? Qt::Key_Tab : Qt::Key_Return);
}

Clerk& Clerk::choose(const QString& field, const QString& option)
{
    return goTo(field).setFocusedValue(option);
}

Clerk& Clerk::tick(const QString& field, bool on)
{
    return goTo(field).setFocusedValue(on ? "V" : "");
}

Clerk& Clerk::press(const QString& name)
{
    return press(button(name));
}

QAbstractButton& Clerk::button(const QString& name)
{
    auto* button = qobject_cast<QAbstractButton*>(&reach(name));
    if (!button || !button->isEnabled())
        fail(QString("'%1' cannot be pressed on '%2'").arg(name, front().objectName()));
    return *button;
}

Clerk& Clerk::press(QAbstractButton& button)
{
    if (!button.isEnabled())
        fail(QString("'%1' cannot be pressed on '%2'").arg(button.text(), front().objectName()));
    return run([button = &button] { button->click(); });
}

Clerk& Clerk::click(const QString& control)
{
    // Goes through the queue as a mouse click, so the focus moves as well; `press` calls the
    // button's `click` and leaves the focus alone.
    return run([widget = &reach(control)] { postClick(*widget, widget->rect().center()); });
}

Clerk& Clerk::rightClick(const QString& control)
{
    return run([widget = &reach(control)] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, {2, 2}, widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &event);
    });
}

Clerk& Clerk::turnTo(const QString& page)
{
    for (QTabWidget* pages : front().findChildren<QTabWidget*>()) {
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->tabText(index) == shownCaption(page) && pages->isTabVisible(index))
                return run([pages, index] { pages->setCurrentIndex(index); });
        }
    }
    fail("There is no page " + page);
}

Clerk& Clerk::goToCell(int row, const QString& column, const QString& name)
{
    dismissUnexpectedMessages();
    // Throws if the list found is not a `Grid`, as only a grid has cells to enter.
    auto& grid = dynamic_cast<Grid&>(table(column, name));
    return run([this, &grid, row, column] {
        showPageOf(&grid.widget());
        screen().act([&] { grid.goTo(row, grid.columnOf(column)); });
    });
}

Clerk& Clerk::typeCell(int row, const QString& column, const QString& text, const QString& name)
{
    goToCell(row, column, name);
    const RowTable& grid = table(column, name);
    // A cell that takes input puts an editor named after its field into focus. If the row or that
    // name is not as expected, the text would land elsewhere.
    if (grid.currentRow() != row || focused() != grid.fields()[grid.columnOf(column)].controlName() + "_cell")
        fail(QString("The cell '%1' of row %2 cannot be edited").arg(column).arg(row));
    setFocusedValue(text);
    // A message brought up by the typing is left for the test to answer. `run` would report it as
    // unexpected.
    return message_ ? *this : run([this] { screen().act([this] { screen().finishEditing(); }); });
}

Clerk& Clerk::clickThenType(int row, const QString& column, const QString& text, const QString& name)
{
    dismissUnexpectedMessages();
    RowTable& grid = table(column, name);
    return run([&grid, row, column, text] {
        showPageOf(&grid.widget());
        QTableView& view = grid.view();
        // Scrolled to first, because the place of a cell is only of use for a click once it is in
        // view.
        view.scrollTo(view.model()->index(row, grid.columnOf(column)));
        postClick(*view.viewport(), view.visualRect(view.model()->index(row, grid.columnOf(column))).center());
        postTyping(*view.window()->windowHandle(), text);
    });
}

Clerk& Clerk::pick(const QString& text, const QString& name)
{
    dismissUnexpectedMessages();
    RowTable& list = table({}, name);
    for (int row = 0; row < list.rowCount(); ++row) {
        for (int column = 0; column < int(list.fields().size()); ++column) {
            // The whole text must match; rows are searched from the top, and the first hit is
            // taken with Return.
            if (list.cellText(row, column) != text)
                continue;
            run([&list, row] {
                list.widget().setFocus();
                list.setCurrentRow(row);
            });
            return key(Qt::Key_Return);
        }
    }
    fail(QString("'%1' does not list '%2'").arg(screenId(), text));
}

// Seeing

QString Clerk::text(const QString& field)
{
    QWidget* widget = find(field);
    if (!widget)
        fail(QString("'%1' has no '%2'").arg(front().objectName(), field));
    if (const auto* box = qobject_cast<QCheckBox*>(widget))
        return box->isChecked() ? "V" : "";
    for (const QRadioButton* option : widget->findChildren<QRadioButton*>()) {
        if (option->isChecked())
            return option->text();
    }
    // The first property the widget has decides. Check boxes and options are dealt with above
    // because their `text` is the caption and not the value.
    for (const char* property : {"currentText", "plainText", "text"}) {
        if (const QVariant text = widget->property(property); text.isValid())
            return text.toString();
    }
    return {};
}

QStringList Clerk::column(const QString& caption, const QString& grid)
{
    RowTable& list = table(caption, grid);
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.cellText(row, list.columnOf(caption));
    return texts;
}

bool Clerk::isUsable(const QString& control)
{
    const Input* input = findInput(control);
    // `isShown` has to come first: it makes sure that `find` has a result before its state is
    // asked.
    return isShown(control) && (input ? input->isEditable() : find(control)->isEnabled());
}

bool Clerk::isShown(const QString& control)
{
    // A control on a page not turned to counts as shown, since the clerk could turn to it.
    const QWidget* widget = find(control);
    return widget && !isWithheld(widget);
}

QString Clerk::focused()
{
    const QWidget* widget = front().window()->focusWidget();
    return widget ? widget->objectName() : QString();
}

} // namespace kesta
