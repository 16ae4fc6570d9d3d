#pragma once

#include "framework/library/prompter.h"

#include <QStringList>

#include <functional>

namespace kesta {

/// For programs without a user: it notes each message, gives the default answer, and chooses no file.
class ConsolePrompter : public Prompter {
public:
    QStringList messages;

    Answer show(const Message& message) override
    {
        messages << message.text;
        return message.defaultAnswer;
    }
    void status(const QString&) override {}
    Progress beginWork(const QString&) override { return {}; }
    QString chooseFileToOpen(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFileToSave(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

/// Runs a tool without a display. A failure is printed, and gives the exit code 1.
int runTool(int argc, char** argv, const std::function<int()>& body);

} // namespace kesta
