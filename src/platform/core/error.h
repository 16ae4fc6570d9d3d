#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <variant>

namespace kesta {

/// A failure of the engine, a file or a device. The message is for the user and names the cause.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

namespace cause {
/// Of a write that the disk refused, by a file or an engine.
inline constexpr auto diskFull = "磁碟空間不足";
/// Of a read or write that a failing disk could not do.
inline constexpr auto diskFailing = "磁碟讀寫失敗";
/// Of a refusal by the system or a library that the program has no words of its own for: its text follows.
inline constexpr auto systemRefused = "系統拒絕";
} // namespace cause

/// A cause in the program's words, with the text of the system or library that met it after them, for what only that
/// text can name: the server's answer to a mail, the name that a library lacks.
inline QString withSystemText(const QString& cause, const QString& said)
{
    const QString text = said.simplified();
    return text.isEmpty() ? cause : QString("%1 (%2)").arg(cause, text);
}

/// The user gave up a wait or a long run. It unwinds like a failure, but there is nothing to report.
class Cancelled : public Error {
public:
    Cancelled() : Error("已取消") {}
};

/// What a refusal is, where a screen answers one kind otherwise than by showing its words.
enum class RefusalKind {
    Plain,
    /// A membership past its valid-until date: a desk may ring for it where the site wants that.
    Expired,
};

/// The business says no. The message starts with its message-box letter: "S 請輸入會員代號".
/// An empty message stops the operation without a word, for when the user has just answered a question.
struct Refusal {
    QString message;
    /// The box that it is about, by control name, where it is about one: the screen brings the focus there.
    QString box = {};
    RefusalKind kind = RefusalKind::Plain;
};

/// The answer of a check: `return {};` accepts, `return Refusal{"S ..."};` refuses.
class [[nodiscard]] Verdict {
public:
    Verdict() = default;
    Verdict(Refusal refusal) : refusal_(std::move(refusal)) {}

    bool refused() const { return refusal_.has_value(); }
    const Refusal& refusal() const { return refusal_.value(); }
    QString message() const { return refusal_ ? refusal_->message : QString(); }

private:
    std::optional<Refusal> refusal_;
};

/// A result, or the refusal that stands in its place.
template <class T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Refusal refusal) : state_(std::move(refusal)) {}

    bool refused() const { return std::holds_alternative<Refusal>(state_); }
    const Refusal& refusal() const { return std::get<Refusal>(state_); }
    QString message() const { return refused() ? refusal().message : QString(); }

    T& operator*() { return std::get<T>(state_); }
    const T& operator*() const { return std::get<T>(state_); }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

private:
    std::variant<T, Refusal> state_;
};

} // namespace kesta
