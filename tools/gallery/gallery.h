/*
 * Declares the object that `main` builds from the registered screens, the exhibits and a prompter,
 * then runs once through `write`, whose result decides the exit status.
 */
#pragma once

#include "framework/screens/workspace.h"
#include "gallery/exhibits.h"
#include "support/console_prompter.h"

#include <QSet>

namespace kesta {

class Gallery {
public:
    Gallery(Registry registry, Exhibits exhibits, ConsolePrompter& prompter, QString out);

    /// Everything, or only those ids. Prints what is wrong, and returns whether nothing was.
    bool write(const QStringList& ids);

private:
    void showScreen(const QString& id);
    void examine(Screen& screen);
    void photograph(Screen& screen, const QString& name);
    void tryReports(Screen& screen);
    void tryOptions(Screen& screen, std::span<Input* const> options);
    void showLayout(const QString& name);
    void print(const ReportJob& job);
    void complain(const QString& id, const QString& what);

    Exhibits exhibits_;
    Workspace workspace_;
    // A reference, unlike the registry and exhibits taken by value, so the prompter must outlive
    // the gallery.
    ConsolePrompter& prompter_;
    QString out_;
    QSet<QString> printed_;
    int pictures_ = 0;
    int complaints_ = 0;
};

} // namespace kesta
