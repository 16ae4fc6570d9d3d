#pragma once

#include "app/main_window.h"
#include "app/start_up.h"
#include "framework/screens/dialog.h"
#include "support/site/site_test.h"

namespace kesta {

/// The program on a folder, with stand-ins for its screens that note how they were opened.
class RunningProgram {
public:
    explicit RunningProgram(const QString& folder) : site(folder, prompter, desktop) {}

    /// A screen that stays open.
    void addScreen(const QString& id, Placement placement = Placement::Window)
    {
        add(id, {.caption = id, .window = {.placement = placement}});
    }
    /// A dialog in which the user does that, and then leaves.
    void addDialog(const QString& id, std::function<bool(Site&)> accepted)
    {
        add(id, {.caption = id, .opened = [=](Screen& s) { accepted(s.site()) ? s.accept() : s.quit(); }});
    }

    bool start(const CommandLine& line = {})
    {
        window.emplace(site, std::move(registry));
        return startUp(*window, line);
    }

    /// The entry at the end of the path, once its menus have dropped down.
    QAction& entry(const QStringList& path)
    {
        QWidget* holder = window->menuBar();
        QAction* action = nullptr;
        for (const QString& caption : path) {
            if (action)
                Q_EMIT static_cast<QMenu*>(holder = action->menu())->aboutToShow();
            const auto actions = holder->actions();
            action = actions.value(std::ranges::find(actions, caption, &QAction::text) - actions.begin());
            if (!action)
                throw std::logic_error("no menu entry " + caption.toStdString());
        }
        return *action;
    }

    void choose(const QStringList& path)
    {
        entry(path).trigger();
        QCoreApplication::processEvents();
    }

    ScriptedPrompter prompter;
    RecordingDesktop desktop;
    Site site;
    Registry registry;
    /// "meb 01-01", or "advmark 09-02 page 12".
    QStringList opened;
    std::optional<MainWindow> window;

private:
    void add(const QString& id, const Dialog& dialog)
    {
        registry.add(id, [=, this](const Opening& opening) {
            const Arguments& arguments = opening.arguments;
            opened += id + (arguments.cell.isEmpty() ? "" : " " + arguments.cell.funno()) +
                      (arguments.page ? QString(" page %1").arg(arguments.page) : "");
            return dialog;
        });
    }
};

/// On a site that has been started before.
class ProgramTest : public testing::Test, public NewSiteFolder, public RunningProgram {
protected:
    ProgramTest() : RunningProgram(siteFolder()) {}

    Settings savedSettings() const
    {
        Settings saved(site.settings().path());
        saved.load();
        return saved;
    }

    Settings& settings = site.settings();
};

} // namespace kesta
