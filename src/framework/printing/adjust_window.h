#pragma once

#include <QStringList>

#include <vector>

class QWidget;

namespace kesta {

class Site;

/// What can be adjusted of one screen.
struct Adjustable {
    struct Layout {
        QString name;
        QString caption = {}; ///< As the screen offers it; the name if blank.
    };

    QString screenId;
    QString screenCaption = {};
    std::vector<Layout> layouts = {};
    int firstLayout = 0; ///< The one chosen at the start.
    bool hasExport = false;
    QString windowCaption = {}; ///< Where it is not the usual one.
};

/// The one window through which a site edits a screen's layouts, its adjustment program and its export program.
void openAdjustWindow(Site& site, QWidget* parent, const Adjustable& screen);
/// The same, offering the layouts by their names.
void openAdjustWindow(Site& site, QWidget* parent, const QString& screenId, const QString& caption,
                      const QStringList& layouts, bool hasExport);

/// Edits the adjustment program of a screen that has nothing else to adjust.
void adjustScreenProgram(Site& site, QWidget* parent, const QString& screenId);

} // namespace kesta
