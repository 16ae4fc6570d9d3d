#pragma once

#include "framework/library/menus.h"
#include "framework/screens/workspace.h"

#include <QMainWindow>

namespace kesta {

/// The menu bar over the workspace.
class MainWindow : public QMainWindow {
public:
    MainWindow(Site& site, Registry registry);

    Site& site() const { return workspace_->site(); }
    Workspace& workspace() const { return *workspace_; }

    /// Takes the caption, the background and the status bar from the settings.
    void dress();
    /// Each bar's action is named after the screen that it opens; the exit bar's is "exit".
    void installMenu(const std::vector<MenuEntry>& pads);
    /// Whether one of the program's exits has been taken.
    bool hasEnded() const { return ended_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(QMenu& menu, const std::vector<MenuEntry>& entries);
    bool isAvailable(const MenuEntry& entry) const;
    void choose(const MenuEntry& entry);
    void maintainAndExit(const MenuEntry& entry);
    void exitIfWanted();

    Workspace* workspace_;
    bool exitWanted_ = false;
    bool ended_ = false;
};

} // namespace kesta
