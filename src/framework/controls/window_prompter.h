#pragma once

#include "framework/library/prompter.h"

#include <QPointer>

class QLabel;
class QWidget;

namespace kesta {

/// Speaks to the user through message boxes, file dialogs and a progress window.
class WindowPrompter : public Prompter {
public:
    Answer show(const Message& message) override;
    void status(const QString& text) override;
    Progress beginWork(const QString& caption) override;
    QString chooseFileToOpen(const QString& caption, const QString& start, const QString& filter) override;
    QString chooseFileToSave(const QString& caption, const QString& start, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& start) override;

private:
    QString buttonText(Answer answer) const;

    QPointer<QLabel> status_;
};

} // namespace kesta
