#pragma once

#include "platform/core/value.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <chrono>
#include <memory>
#include <optional>

// Whether the address sanitizer is built in, which takes address space beyond any bound and fails allocations its
// own way.
#if defined(__SANITIZE_ADDRESS__)
#define KESTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTA_ADDRESS_SANITIZER 1
#endif
#endif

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
    // Desk to worker. Open, Close, SetTimeLimit, the exposures and the definitions ask for no answer.
    Open,           ///< runner
    Close,          ///< runner
    SetTimeLimit,   ///< runner, milliseconds
    ExposeValue,    ///< runner, name, Value
    ExposeObject,   ///< runner, name, handle (0 for none)
    ExposeRows,     ///< runner, name, keys, rows of Values
    Define,         ///< runner, name, function
    DefineVariable, ///< runner, name, variable
    Run,            ///< runner, program, name: Done with a Value
    CheckSyntax,    ///< program, name: Done

    // Worker to desk.
    CallFunction,  ///< runner, function, Values: Done with a Value
    ReadVariable,  ///< runner, variable: Done with a Value
    WriteVariable, ///< runner, variable, Value: Done
    FindChild,     ///< runner, handle, name: Done with a Member
    ReadMember,    ///< runner, handle, name: Done with a Member
    WriteMember,   ///< runner, handle, name, QVariant: Done
    CallMethod,    ///< runner, handle, name, QVariantList: Done with a Member

    // Either way.
    Done,   ///< what was asked for
    Failed, ///< the message, and whether it was a Cancelled
};

/// The largest address space of the worker that runs the site's programs.
inline constexpr qint64 scriptWorkerMegabytes = 512;

/// How the worker ends when it runs out of memory; any other end but the desk's own is a crash.
inline constexpr int outOfMemoryExit = 3;
inline constexpr int crashExit = 4;

/// The program's name, and the line where it is known: "scr_meb.js 第 3 行". Line 0 is none.
QString placeOf(const QString& program, int line);
/// "<place>：執行超過 60 秒，已停止"
QString pastItsTime(const QString& place, std::chrono::milliseconds limit);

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

/// The length of the frame that the bytes begin with, once its length has come.
std::optional<qsizetype> frameLength(const QByteArray& bytes);

} // namespace kesta::wire
