#pragma once

#include "framework/screens/workspace.h"
#include "support/clerk/fiber.h"
#include "support/site/site_test.h"

class QAbstractButton;

namespace kesta {

class Input;
class RowTable;

/// Works the real screens as a user does, so that a story reads like a clerk's instructions:
///
///     clerk.open("sales").press("新增").type("業務代號", "S01").type("業務名稱", "林美玲");
///     clerk.press("存檔").answer("存檔完畢", Answer::No);
///
/// Each step returns when the program waits for the user again, even if that is inside a dialog or a message that the
/// step has opened. Steps act on whatever is in front. A message that the next step does not answer fails the test.
/// Fields, buttons, columns and pages are named by their caption or their control name.
class Clerk {
public:
    using AddScreens = std::function<void(Registry&)>;

    /// With the screens of those modules.
    Clerk(Workstation& desk, const std::vector<AddScreens>& modules);
    /// The workspace fills a window of its own, as it fills the main window, which lays it out as the window's size
    /// changes.
    struct InMainWindow {};
    Clerk(Workstation& desk, const std::vector<AddScreens>& modules, InMainWindow);
    /// In a window that is there already.
    Clerk(Workstation& desk, Workspace& workspace);
    ~Clerk();

    Clerk& open(const QString& id, Arguments arguments = {});
    /// Any other step, as if the user had started it.
    Clerk& run(std::function<void()> step);

    /// Goes to the field, types over what is there, and presses Enter.
    Clerk& type(const QString& field, const QString& text);
    /// Types each text where the focus is, and presses Enter after it; "" only presses Enter.
    Clerk& enter(const QStringList& texts);
    /// Types where the focus is, and stays there.
    Clerk& keys(const QString& text);
    Clerk& key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// Presses the key and then types the text, all queued at the window as the window system hands them on when
    /// they come faster than the program runs: each goes to what has the focus when it is taken, and work that the
    /// program put off waits until after the last.
    Clerk& keyThenType(Qt::Key key, const QString& text);
    /// Presses each key, with its modifiers, and then types the text, all queued as `keyThenType` queues them.
    Clerk& keysThenType(std::initializer_list<QKeyCombination> keys, const QString& text = {});
    /// Presses the key and then clicks the middle of the widget, which may lie under the screen in front, both queued
    /// at the window as `keyThenType` queues them.
    Clerk& keyThenClick(Qt::Key key, QWidget& widget);
    /// Runs the step and then clicks the middle of the widget, queued at the window as a click that comes just after:
    /// before the program has painted what the step changed.
    Clerk& runThenClick(std::function<void()> step, QWidget& widget);
    /// Presses each key in turn: the control that has the focus after each.
    QStringList focusAfter(std::initializer_list<Qt::Key> keys);
    Clerk& goTo(const QString& field);
    /// Presses Tab alone until the control has the focus; fails if it never comes. A grid's cell is "<column>_cell".
    Clerk& tabTo(const QString& control, int mostTabs = 80);
    /// An option, or an entry of a list, by the beginning of its text.
    Clerk& choose(const QString& field, const QString& option);
    Clerk& tick(const QString& field, bool on = true);
    Clerk& press(const QString& button);
    /// The button that `press` would press, for pressing it again and again without seeking it each time.
    QAbstractButton& button(const QString& name);
    Clerk& press(QAbstractButton& button);
    /// Clicks the middle of a button, a box or a label, through the window as the clerk's click comes.
    Clerk& click(const QString& control);
    Clerk& rightClick(const QString& control);
    Clerk& turnTo(const QString& page);

    // Rows count from 0. `grid` may be left out where only one in view has the column.
    Clerk& goToCell(int row, const QString& column, const QString& grid = {});
    /// Types, chooses or (with "V" or "") ticks, and leaves the cell. The row after the last adds a line.
    Clerk& typeCell(int row, const QString& column, const QString& text, const QString& grid = {});
    /// Clicks the cell and then types the text, queued at the window as `keyThenType` queues them.
    Clerk& clickThenType(int row, const QString& column, const QString& text, const QString& grid = {});
    /// Chooses the first row of a list that has a cell with that text; `list` may be left out where there is one.
    Clerk& pick(const QString& text, const QString& list = {});

    /// The message on screen must contain that text.
    Clerk& answer(const QString& part, Answer answer);
    Clerk& acknowledge(const QString& part) { return answer(part, Answer::Ok); }
    /// The whole text of the message on screen, which stays there to be answered.
    QString message() const;

    // What the clerk sees.
    /// A field's text, its chosen option, or "V" for a tick.
    QString text(const QString& field);
    QStringList column(const QString& caption, const QString& grid = {});
    /// Whether a field takes input or a button can be pressed.
    bool isUsable(const QString& control);
    bool isShown(const QString& control);
    /// The control name of what has the focus; a grid's cell is "<column>_cell".
    QString focused();
    /// The id of the screen in front, or "".
    QString screenId() const;
    Screen& screen() const;
    /// The window that blocks all others, such as a preview, or else the screen in front.
    QWidget& front() const;
    Workspace& workspace() const { return workspace_; }
    /// What the dialog that `open` opened last has handed back.
    const std::optional<Result>& result() const { return result_; }

    // What the window shows.
    /// Grows the window, with what is open in it, as a window manager does that maximises it.
    Clerk& growWindow(const QSize& by = {120, 60});
    /// Sets the pointer down in the workspace's corner, off every screen but the one at the bottom, where a clerk who
    /// works by keys leaves it.
    Clerk& pointerAway();
    /// The pixels of the screen in front that the window shows otherwise than the screen painted anew, once all that
    /// waits has been painted.
    int stalePixels();
    /// A ground for the screens of a test to open over, as the desktop lies under them: "ground", of boxes and buttons.
    static void addGround(Registry& registry);

private:
    Clerk(Workstation& desk, std::unique_ptr<Workspace> workspace);
    void serve(const std::function<bool()>& done);
    Answer waitForAnswer(const Message& message);
    void perform(std::function<void()> step);
    void dismissUnexpectedMessages();

    QWidget* find(const QString& name) const;
    QWidget* findMade(const QString& name) const;
    Input* findInputMade(const QString& name) const;
    /// Makes the parts of the screen in front that wait to be made; false if there is no such screen.
    bool makeWaitingParts() const;
    Input* findInput(const QString& name) const;
    QWidget& reach(const QString& name);
    RowTable& table(const QString& column, const QString& name) const;
    void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    Clerk& setFocusedValue(const QString& text);

    Workstation& desk_;
    /// The window that holds the workspace, where that is not a window itself; it goes after the workspace.
    std::unique_ptr<QWidget> mainWindow_;
    std::unique_ptr<Workspace> ownWorkspace_;
    Workspace& workspace_;
    Fiber program_;
    std::function<void()> step_;
    std::optional<Message> message_;
    Answer answer_ = Answer::None;
    std::optional<Result> result_;
    bool leaving_ = false;
    /// Where the pointer was before the clerk set it down elsewhere, and goes back to.
    std::optional<QPoint> pointerWas_;
};

} // namespace kesta
