#pragma once

#include "platform/core/value.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kesta {

/// How a value crosses between the desk and the worker, exactly.
QDataStream& operator<<(QDataStream& out, const Value& value);
QDataStream& operator>>(QDataStream& in, Value& value);

} // namespace kesta

namespace kesta::wire {

// The desk and the worker that runs the site's programs speak in frames: the length, then what the frame holds, as
// QDataStream writes it. The first thing in a frame is its kind. A frame that asks for an answer (Run, CheckSyntax and
// all that the worker asks) is answered by Done or Failed; while it waits, either side serves what the other asks of
// it, so that a call made by a program may run another program.
enum class Kind : quint8 {
    // Desk to worker. Open, Close, SetTimeLimit, the exposures, the definitions and the declarations ask for no answer.
    Open,           ///< runner
    Close,          ///< runner
    SetTimeLimit,   ///< runner, milliseconds
    ExposeValue,    ///< runner, name, Value
    ExposeObject,   ///< runner, name, handle (0 for none)
    ExposeRows,     ///< runner, name, keys, rows of Values
    Define,         ///< runner, name, function
    DefineVariable, ///< runner, name, variable
    Declare,        ///< runner, program: run before the next Run, which fails if it did
    Run,            ///< runner, program, name: Done with a Value
    CheckSyntax,    ///< program, name: Done

    // Worker to desk.
    CallFunction,  ///< runner, function, Values: Done with a Value
    ReadVariable,  ///< runner, variable: Done with a Value
    WriteVariable, ///< runner, variable, Value: Done
    FindChild,     ///< runner, handle, name: Done with a Member
    ReadMember,    ///< runner, handle, name: Done with a Member
    WriteMember,   ///< runner, handle, name, QVariant: Done
    SetMembers,    ///< runner, MemberWrites: unanswered; a failure fails what the runner next asks, or its run
    CallMethod,    ///< runner, handle, name, QVariantList: Done with a Member

    // Either way.
    Done,   ///< what was asked for
    Failed, ///< failureFrame()
};

/// What a member of a screen object is, as it crosses.
struct Member {
    enum class Sort : quint8 { Missing, Plain, Object, Method };
    Sort sort = Sort::Missing;
    /// Of a plain member.
    QVariant value;
    /// Of an object; 0 for none.
    quint32 handle = 0;
};

QDataStream& operator<<(QDataStream& out, const Member& member);
QDataStream& operator>>(QDataStream& in, Member& member);

/// Plain writes of properties (texts, numbers, flags, null) that wait for no answer, gathered so that a program's
/// many cross as one frame. They are laid out flat, in the machine's own order, since both ends are one build on one
/// machine: each is its handle, its name (its length in UTF-16 units and those, or all ones for the name of the write
/// before it) and its value (its sort, then a number, a flag or a text as a length and UTF-16 units); a value of
/// another sort follows as QDataStream writes it.
class MemberWrites {
public:
    void add(quint32 handle, const QString& name, const QVariant& value);
    bool isEmpty() const { return bytes_.empty(); }
    /// What was added, which is then no longer kept.
    QByteArray take();

    /// Reads them back in the order they were added.
    class Reader {
    public:
        explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
        /// The next one, or false past the last.
        bool next(quint32& handle, QString& name, QVariant& value);

    private:
        template <class T>
        T take();
        QByteArrayView bytes_;
        qsizetype at_ = 0;
        QString name_;
    };

private:
    template <class T>
    void put(const T& part);
    void put(const QString& text);
    std::string bytes_;
    QString name_;
};

/// A frame of that kind holding those parts.
template <class... Parts>
QByteArray frame(Kind kind, const Parts&... parts)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(0) << quint8(kind);
    ((out << parts), ...);
    out.device()->seek(0);
    out << quint32(bytes.size() - sizeof(quint32));
    return bytes;
}

/// Reads one frame's parts in order, after its kind.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(std::make_unique<QDataStream>(bytes)) { *in_ >> kind_; }

    Kind kind() const { return Kind(kind_); }
    template <class T>
    T next()
    {
        T part{};
        *in_ >> part;
        return part;
    }

private:
    std::unique_ptr<QDataStream> in_;
    quint8 kind_ = 0;
};

/// What a Failed frame says of the failure: its message, whether it was a Cancelled, and, of a program's failure, how
/// deep and what the innermost said.
QByteArray failureFrame(const std::exception& failure);
/// Throws what the Failed frame says, read after its kind.
[[noreturn]] void throwFailure(Reader& failed);

/// The length of the frame that the bytes begin with, once its length has come.
std::optional<qsizetype> frameLength(QByteArrayView bytes);

} // namespace kesta::wire
