/*
 * Answers the program's messages and file choices from two queues that a test fills beforehand,
 * and reports what does not fit as a test failure. Messages are matched by text against the front
 * of their queue only, while file choices are handed out in order without a look at the caption.
 */
#include "support/site/scripted_prompter.h"

#include <gtest/gtest.h>

namespace kesta {

void ScriptedPrompter::expectMessage(const QString& part, Answer answer)
{
    expectedMessages_.emplace_back(part, answer);
}

void ScriptedPrompter::expectFileChoice(const QString& path)
{
    expectedChoices_ += path;
}

void ScriptedPrompter::verify()
{
    // Taking the queue out leaves it empty, so the destructor's own call does not report the same
    // expectations again.
    for (const auto& [part, answer] : std::exchange(expectedMessages_, {}))
        ADD_FAILURE() << "This message never came: " << part.toStdString();
    for (const QString& path : std::exchange(expectedChoices_, {}))
        ADD_FAILURE() << "Nothing asked for this file: " << path.toStdString();
}

Answer ScriptedPrompter::show(const Message& message)
{
    messages.push_back(message);
    const std::vector<Answer> buttons = message.answers();
    // A message that does not match leaves the expectation at the front, still waiting for a later
    // one.
    if (!expectedMessages_.empty() && message.text.contains(expectedMessages_.front().first)) {
        const Answer answer = expectedMessages_.front().second;
        expectedMessages_.pop_front();
        if (answer == Answer::None)
            return buttons.empty() ? Answer::None : message.defaultAnswer;
        // The scripted answer is returned even when no button offers it, after the failure is
        // recorded.
        if (std::ranges::count(buttons, answer) == 0)
            ADD_FAILURE() << "This message has no button " << int(answer) << ": " << message.text.toStdString();
        return answer;
    }
    if (onOtherMessage)
        return onOtherMessage(message);

    const QString instead = expectedMessages_.empty() ? "" : "\nExpected: " + expectedMessages_.front().first;
    ADD_FAILURE() << "Unexpected message: " << char(message.kind) << (message.text + instead).toStdString();
    // A loop that asks until it hears Yes would otherwise never end.
    constexpr size_t mostRepeats = 20;
    // The current message is already in the list, so the 21st with the same text throws.
    if (std::ranges::count(messages, message.text, &Message::text) > std::ptrdiff_t(mostRepeats))
        throw std::logic_error("The same unexpected message keeps coming");
    return buttons.empty() ? Answer::None : buttons.back();
}

Progress ScriptedPrompter::beginWork(const QString& caption)
{
    statuses += caption;
    return Progress([this](qint64 done, qint64 total) {
        if (onProgress)
            onProgress(done, total);
    });
}

QString ScriptedPrompter::choose(const QString& caption)
{
    if (!expectedChoices_.empty())
        return expectedChoices_.takeFirst();
    ADD_FAILURE() << "Unexpected choice of a file: " << caption.toStdString();
    return {};
}

} // namespace kesta
