#pragma once

#include "framework/library/prompter.h"

#include <QStringList>

#include <deque>

namespace kesta {

/// Stands in for the user. A message or a file choice that was not expected fails the test, and so does an expectation
/// that is still open at the end.
class ScriptedPrompter : public Prompter {
public:
    ~ScriptedPrompter() override { verify(); }

    /// The next message must contain that text; it gets that answer, or else its default one. Expectations queue up.
    void expectMessage(const QString& part, Answer answer = Answer::None);
    /// The next choice of a file or folder gets that path; "" gives it up.
    void expectFileChoice(const QString& path);
    /// Fails now for whatever is still expected, and forgets it.
    void verify();

    /// Everything shown so far, oldest first.
    std::vector<Message> messages;
    /// Status lines and the captions of long work.
    QStringList statuses;
    /// Called at each step of long work and while waiting for a lock; it may throw Cancelled.
    std::function<void(qint64 done, qint64 total)> onProgress;
    /// Answers the messages that no expectation is waiting for, which then do not fail the test.
    std::function<Answer(const Message&)> onOtherMessage;

    Answer show(const Message& message) override;
    void status(const QString& text) override { statuses += text; }
    Progress beginWork(const QString& caption) override;
    QString chooseFileToOpen(const QString& caption, const QString&, const QString&) override
    {
        return choose(caption);
    }
    QString chooseFileToSave(const QString& caption, const QString&, const QString&) override
    {
        return choose(caption);
    }
    QString chooseFolder(const QString& caption, const QString&) override { return choose(caption); }

private:
    QString choose(const QString& caption);

    std::deque<std::pair<QString, Answer>> expectedMessages_;
    QStringList expectedChoices_;
};

} // namespace kesta
