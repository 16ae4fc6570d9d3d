/*
 * Turns a text whose first letter names its kind into a message, has the derived class show it,
 * and returns the answer. Questions and failure reports take the same path through `msgbox`, so
 * its rules hold for them too. A letter that names neither a kind nor a status line shows nothing
 * and gives None.
 */
#include "framework/library/prompter.h"

#include "framework/library/site.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

constexpr char statusLetter = 'C';
// Has to agree with the values of MessageKind, because `msgbox` casts a letter found here straight
// to that type.
constexpr std::string_view kindLetters = "SWXYZRID";

QString titleOf(MessageKind kind, bool english)
{
    using enum MessageKind;
    if (kind == Pause)
        return {};
    if (english)
        return "Message window";
    if (kind == Warning || kind == Confirmation)
        return "警示視窗";
    return kind == Question || kind == QuestionOrCancel ? "選擇視窗" : "訊息視窗";
}

} // namespace

std::vector<Answer> Message::answers() const
{
    switch (kind) {
    case MessageKind::Information:
    case MessageKind::Warning:
        return {Answer::Ok};
    case MessageKind::Confirmation:
        return {Answer::Ok, Answer::Cancel};
    case MessageKind::Question:
        return {Answer::Yes, Answer::No};
    case MessageKind::QuestionOrCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case MessageKind::Retry:
        return {Answer::Retry, Answer::Cancel};
    case MessageKind::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case MessageKind::Pause:
        break;
    }
    return {};
}

Answer Message::escapeAnswer() const
{
    // A lone button is also what Escape answers; among several, only a Cancel in last place is.
    // Yes/No, Abort/Retry/Ignore and the buttonless Pause therefore give None.
    const auto buttons = answers();
    return buttons.size() == 1 || (!buttons.empty() && buttons.back() == Answer::Cancel) ? buttons.back()
                                                                                         : Answer::None;
}

Answer Prompter::msgbox(const QString& text, Answer defaultAnswer)
{
    const char letter = text.isEmpty() ? ' ' : text.front().toUpper().toLatin1();
    const QString body = trimBlanks(text.mid(1));
    // The status letter is not among the kind letters, so the next test returns None. That comes
    // before the transaction check, which is why a status line may be shown inside a transaction.
    if (letter == statusLetter)
        status(body);
    if (kindLetters.find(letter) == std::string_view::npos)
        return Answer::None;
    if (site_ && site_->inTransaction())
        throw std::logic_error("A message inside a transaction: " + text.toStdString());

    const auto kind = MessageKind(letter);
    Message message{kind, body, titleOf(kind, site_ && site_->english()), defaultAnswer};
    // Pause is left out because its list of buttons is empty, and `front` of an empty vector is
    // undefined.
    if (defaultAnswer == Answer::None && kind != MessageKind::Pause)
        message.defaultAnswer = message.answers().front();
    const Answer answer = show(message);
    if (answered)
        answered();
    return answer;
}

bool Prompter::ask(const QString& text, Answer defaultAnswer)
{
    const Answer answer = msgbox(text, defaultAnswer);
    return answer == Answer::Yes || answer == Answer::Ok;
}

void Prompter::report(const Error& failure)
{
    if (!dynamic_cast<const Cancelled*>(&failure))
        msgbox("W" + failure.message());
}

} // namespace kesta
