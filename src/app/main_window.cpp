/*
 * The main window: it builds the menu bar from menu entries, opens their screens in the workspace
 * and carries out the exit. Leaving takes two steps, because a dialog may still be waited for: a
 * request sets exitWanted_, and exitIfWanted() acts on it once the workspace is not blocked. The
 * window then hides and sets ended_, for which the start's waiting loop looks.
 */
#include "app/main_window.h"

#include "framework/controls/theme.h"
#include "framework/library/operation_log.h"

#include <QtWidgets>

namespace kesta {

MainWindow::MainWindow(Site& site, Registry registry) : workspace_(new Workspace(site, std::move(registry)))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setWindowIcon(icon("groups"));
    setWindowTitle(programTitle);
    // The window takes ownership of the workspace here, which was created without a parent.
    setCentralWidget(workspace_);
    resize(QSize(1366, 768).boundedTo(screen()->availableSize()));

    workspace_->onExitRequested = [this] {
        exitWanted_ = true;
        exitIfWanted();
    };
    workspace_->onBlockedChanged = [this] {
        menuBar()->setEnabled(!workspace_->isBlocked());
        // A dialog that asks for the exit is still being waited for at that moment.
        QTimer::singleShot(0, this, [this] { exitIfWanted(); });
    };
}

void MainWindow::dress()
{
    setWindowTitle(
        QString("%1 公司名稱:%2   軟體版本:V%3").arg(programTitle, site().company().compactTitle(), programVersion));
    statusBar()->setVisible(site().settings()[setting::statusBar]);
    if (const QPixmap background(site().folder().search("jpg/dorvanbak.jpg")); !background.isNull()) {
        QPalette colours = workspace_->palette();
        colours.setBrush(QPalette::Window, background);
        workspace_->setPalette(colours);
    }
}

void MainWindow::installMenu(const std::vector<MenuEntry>& pads)
{
    for (const MenuEntry& pad : pads)
        fill(*menuBar()->addMenu(pad.caption), pad.entries);
}

void MainWindow::fill(QMenu& menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        // A line parts an entry from the one before it unless the entry is marked as joined; the
        // first entry has none above it.
        if (!menu.isEmpty() && !entry.joined)
            menu.addSeparator();
        QAction* action = nullptr;
        if (entry.entries.empty()) {
            // The actions hold references to the entries, not copies, so the menu given to
            // installMenu() must outlive the window's use of it.
            action = menu.addAction(entry.caption.trimmed(), this, [this, &entry] { choose(entry); });
            action->setObjectName(entry.action == MenuAction::Exit ? "exit" : entry.screen);
        } else {
            QMenu* subMenu = menu.addMenu(entry.caption);
            fill(*subMenu, entry.entries);
            action = subMenu->menuAction();
        }
        // Asked anew whenever the menu opens, since settings, rights and open screens change while
        // the program runs.
        connect(&menu, &QMenu::aboutToShow, action, [this, action, &entry] { action->setEnabled(isAvailable(entry)); });
    }
}

bool MainWindow::isAvailable(const MenuEntry& entry) const
{
    const Settings& settings = site().settings();
    return (!entry.module || !settings.isOff(*entry.module)) && site().rightsOf(entry.cell).allows(Right::Open) &&
           !workspace_->isOpen(entry.screenFor(settings));
}

void MainWindow::choose(const MenuEntry& entry)
{
    statusBar()->setVisible(site().settings()[setting::statusBar]);
    if (entry.action == MenuAction::Exit)
        workspace_->requestExit();
    else if (entry.action == MenuAction::OpenThenExit && workspace_->registry().has(entry.screen))
        maintainAndExit(entry);
    else if (!entry.screen.isEmpty())
        workspace_->open(entry.screenFor(site().settings()), {.cell = entry.cell, .page = entry.page});
}

void MainWindow::maintainAndExit(const MenuEntry& entry)
{
    // If a screen stays open, the maintenance is dropped and the program runs on.
    if (!workspace_->closeAll())
        return;
    workspace_->open(entry.screen, {.cell = entry.cell});
    insertlog(site(), entry.exitEvent, site().session().exitKey, entry.exitCommand);
    workspace_->requestExit();
}

void MainWindow::exitIfWanted()
{
    if (!exitWanted_ || workspace_->isBlocked())
        return;
    // Cleared before closing the screens, so that an exit refused by one of them is over;
    // otherwise the next unblocking would try it again.
    exitWanted_ = false;
    if (!workspace_->closeAll())
        return;
    ended_ = true;
    hide();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window has no close box, but some desktops draw one anyway, and all close windows when the user logs off.
    event->ignore();
    if (!workspace_->isBlocked())
        workspace_->requestExit();
}

} // namespace kesta
