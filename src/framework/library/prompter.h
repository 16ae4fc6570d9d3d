#pragma once

#include "platform/core/error.h"
#include "platform/core/progress.h"

#include <QString>

#include <functional>
#include <vector>

namespace kesta {

class Site;

/// Each kind has a letter, with which the texts given to `msgbox` begin.
enum class MessageKind : char {
    Information = 'S',      ///< OK
    Warning = 'W',          ///< OK
    Confirmation = 'X',     ///< OK, Cancel
    Question = 'Y',         ///< Yes, No
    QuestionOrCancel = 'Z', ///< Yes, No, Cancel
    Retry = 'R',            ///< Retry, Cancel
    AbortRetryIgnore = 'I',
    Pause = 'D', ///< no buttons; waits for a key or a click
};

/// The numbers are those that scripts see.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString title;
    Answer defaultAnswer = Answer::Ok;

    /// The buttons, in order.
    std::vector<Answer> answers() const;
    /// What Escape answers; None where a button must be chosen.
    Answer escapeAnswer() const;
};

/// The one way in which the program speaks to the user. Windows implement it; tests script it.
class Prompter {
public:
    virtual ~Prompter() = default;

    /// Shows "S 存檔完畢" as its first letter says (see MessageKind; "C" is a status line; any other shows nothing).
    /// Waiting for the user inside a transaction would stop every workstation, and throws std::logic_error.
    /// The first button is the default unless another is named.
    Answer msgbox(const QString& text, Answer defaultAnswer = Answer::None);
    /// Whether a "Y" or "Z" question was answered with Yes, or an "X" one with OK.
    bool ask(const QString& text, Answer defaultAnswer = Answer::None);
    /// Shows the refusal, if it is one, and says whether it was: `if (prompter.refuses(check(slip))) return;`
    template <class Result>
    bool refuses(const Result& result)
    {
        if (result.refused())
            msgbox(result.message());
        return result.refused();
    }
    /// Shows a failure as a warning; says nothing of one that is Cancelled.
    void report(const Error& failure);
    /// Runs once a message that waited for the user is answered, or a wait is given up, as the caret comes back where
    /// it was.
    std::function<void()> answered;
    /// The caption of the screen in front, which a window of long work is titled with; "" where there is none.
    std::function<QString()> captionInFront;

    virtual Answer show(const Message& message) = 0;
    /// A line that does not wait, and stays until the next one.
    virtual void status(const QString& text) = 0;
    /// Shows long work, with a way to give up, for as long as the result or a copy of it lives. A total of 0 is
    /// unknown. Allowed inside a transaction.
    virtual Progress beginWork(const QString& caption) = 0;

    // These give "" when the user gives up. A filter reads "CSV (*.csv);;Excel (*.xls *.xlsx)".
    virtual QString chooseFileToOpen(const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString chooseFileToSave(const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& start) = 0;

protected:
    /// The site that speaks through this prompter; null until there is one.
    const Site* site() const { return site_; }

private:
    friend class Site;
    const Site* site_ = nullptr;
};

} // namespace kesta
