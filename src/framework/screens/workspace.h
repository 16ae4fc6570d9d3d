#pragma once

#include "framework/screens/registry.h"

namespace kesta {

class HeldInput;

/// The inside of the main window: the desktop, and the open screens over it.
class Workspace : public QWidget {
public:
    Workspace(Site& site, Registry registry);
    ~Workspace() override;

    Site& site() const { return site_; }
    const Registry& registry() const { return registry_; }

    /// Opens a screen if it exists and the user has the right to, and says so if not. It waits for the screen, and
    /// gives its result, when the screen is a dialog or when another screen is the `opener`. A window that is open
    /// already comes to the front.
    std::optional<Result> open(const QString& id, Arguments arguments = {}, const Screen* opener = nullptr);
    bool isOpen(const QString& id) const;
    /// The screen in front; null when there is none.
    Screen* current() const;
    /// Whether someone waits for the screen in front, so that nothing else may be used.
    bool isBlocked() const { return waiting_ > 0; }
    /// Whether some screen is in the middle of an action, so that a timer must leave the database alone.
    bool isBusy() const;

    bool holdsUnsavedWork() const { return std::ranges::any_of(screens_, &Screen::holdsUnsavedWork); }
    /// Closes every screen. If one is waited for or holds unsaved work, brings that to the front and closes none.
    bool closeAll();
    /// Asks the main window to end the program once the present action is over.
    void requestExit();

    std::function<void()> onExitRequested;
    /// `isBlocked()` has changed; the menu bar follows it.
    std::function<void()> onBlockedChanged;

    /// Keeps a screen within reach and large enough for its form.
    void fit(Screen& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Screen;

    Rights rightsFor(const Arguments& arguments, const Screen* opener) const;
    std::unique_ptr<Screen> start(const Opening& opening);
    void present(Screen& screen);
    std::optional<Result> waitFor(std::unique_ptr<Screen> screen);
    void bringToFront(Screen& screen);
    void closed(Screen& screen);
    void discardClosed();
    void setWaiting(int count);
    Screen* screenOf(QObject* object) const;
    /// Where the screen goes, at `at` or as near as keeps it within reach and large enough for its form.
    QRect fitted(const Screen& screen, const QPoint& at) const;

    Site& site_;
    Registry registry_;
    std::unique_ptr<HeldInput> heldInput_;
    /// The open screens, the one in front last.
    std::vector<Screen*> screens_;
    /// Those that nobody waits for; a closed one stays until its last action is over.
    std::vector<std::unique_ptr<Screen>> owned_;
    int waiting_ = 0;
};

} // namespace kesta
