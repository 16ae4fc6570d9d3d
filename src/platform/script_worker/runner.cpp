#include "platform/script_worker/runner.h"

#include "platform/core/error.h"
#include "platform/script/script_limits.h"
#include "platform/script_worker/interpreter.h"

#include <QScopeGuard>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace kesta {

using wire::Kind;
using wire::Member;

namespace {

/// `levels` of arrays are spread; deeper ones, such as an array that holds itself, become text.
void spread(const QJSValue& value, int levels, QList<Value>& arguments)
{
    if (!value.isArray() || levels == 0) {
        arguments.push_back(Interpreter::toValue(value));
        return;
    }
    for (quint32 index = 0, count = value.property("length").toUInt(); index < count; ++index)
        spread(value.property(index), levels - 1, arguments);
}

} // namespace

/// The interpreter of one of the desk's engines, whose functions, variables and screen objects are the desk's.
class Runner {
public:
    Runner(Worker& worker, quint32 id, std::unique_ptr<Interpreter> interpreter)
        : worker_(worker), id_(id), interpreter_(std::move(interpreter))
    {
        access_ = interpreter_->engine().newObject();
        access_.setProperty("method", interpreter_->engine().newObject());
        // What a program does with the objects' properties is its own time; what their methods do is not.
        const auto offer = [this](const char* name, Kind kind, bool counted, auto give) {
            const auto asking = [this, kind, give](const QJSValue& given) {
                return give(ask(wire::frame(kind, id_, given.property(0).toUInt(), given.property(1).toString(),
                                            Interpreter::toVariant(given.property(2)))));
            };
            access_.setProperty(name, counted ? interpreter_->counted(asking) : interpreter_->function(asking));
        };
        offer("find", Kind::FindChild, true, [this](wire::Reader answer) { return member(answer.next<Member>()); });
        offer("read", Kind::ReadMember, true, [this](wire::Reader answer) { return member(answer.next<Member>()); });
        // The texts that a method is handed are bounded as a property's are: a label's setText() lays its text out.
        access_.setProperty("call", interpreter_->function([this](const QJSValue& given) {
            const QString name = given.property(1).toString();
            const QVariant arguments = Interpreter::toVariant(given.property(2));
            refuseLongText(name, arguments, "未呼叫");
            return member(
                ask(wire::frame(Kind::CallMethod, id_, given.property(0).toUInt(), name, arguments)).next<Member>());
        }));
        access_.setProperty("write", interpreter_->counted([this](const QJSValue& given) {
            writeMember(given.property(0).toUInt(), given.property(1).toString(),
                        Interpreter::toVariant(given.property(2)));
            return QJSValue();
        }));
        access_.setProperty("send", interpreter_->counted([this](const QJSValue&) {
            sendUnsent();
            return QJSValue();
        }));
    }

    /// Until its run ends, when the desk closes it in one.
    int runs = 0;
    bool closed = false;

    void handle(Kind kind, wire::Reader& given)
    {
        switch (kind) {
        case Kind::SetTimeLimit:
            interpreter_->setTimeLimit(std::chrono::milliseconds(given.next<qint64>()));
            break;
        case Kind::ExposeValue: {
            const auto name = given.next<QString>();
            interpreter_->setGlobal(name, interpreter_->toScript(given.next<Value>()));
            break;
        }
        case Kind::ExposeObject: {
            const auto name = given.next<QString>();
            const auto handle = given.next<quint32>();
            interpreter_->setGlobal(name, handle ? interpreter_->wrap(handle, access_) : QJSValue::NullValue);
            break;
        }
        case Kind::ExposeRows:
            exposeRows(given);
            break;
        case Kind::Define:
            define(given);
            break;
        case Kind::DefineVariable:
            defineVariable(given);
            break;
        case Kind::Declare:
            declare(given.next<QString>());
            break;
        default:
            break;
        }
    }

    Value run(const QString& program, const QString& name)
    {
        if (!declarationFailure_.isEmpty())
            throw Error(name + "：" + declarationFailure_);
        // What it set before it ended, however it ended, is done.
        const auto sent = qScopeGuard([this] { sendUnsent(); });
        const QJSValue result = interpreter_->run(program, name);
        try {
            return Interpreter::toValue(result);
        } catch (const Error& failure) {
            throw Error(name + "：" + failure.message());
        }
    }

    /// Stops the program that runs, if any, at its next step, past whatever catches it.
    void stop() { interpreter_->engine().setInterrupted(true); }

    void sendUnsent()
    {
        const auto [starts, values] = interpreter_->takeUnsent();
        if (values.isEmpty())
            return;
        wire::MemberWrites writes;
        for (qsizetype start = 0; start + 2 < starts.size(); start += 3) {
            const quint32 handle = starts[start + 1].toUInt();
            const QString name = starts[start + 2].toString();
            const qsizetype end = start + 3 < starts.size() ? starts[start + 3].toLongLong() : values.size();
            for (qsizetype index = starts[start].toLongLong(); index < std::min(end, values.size()); ++index)
                writes.add(handle, name, values[index]);
        }
        worker_.tell(wire::frame(Kind::SetMembers, id_, writes.take()));
    }

private:
    QJSValue member(const Member& member)
    {
        switch (member.sort) {
        case Member::Sort::Plain:
            return interpreter_->engine().toScriptValue(member.value);
        case Member::Sort::Object:
            return member.handle ? interpreter_->wrap(member.handle, access_) : QJSValue(QJSValue::NullValue);
        case Member::Sort::Method:
            return access_.property("method");
        case Member::Sort::Missing:
            break;
        }
        return QJSValue();
    }

    void writeMember(quint32 handle, const QString& name, const QVariant& value)
    {
        refuseLongText(name, value, "未設定");
        ask(wire::frame(Kind::WriteMember, id_, handle, name, value));
    }

    /// Before it costs the desk anything. `undone` says what was not done.
    static void refuseLongText(const QString& name, const QVariant& value, const char* undone)
    {
        if (const qsizetype length = textLength(value); length > script::longestPropertyText)
            throw Error(QString("%1 的文字有 %2 個字元，超過 %3 個，%4")
                            .arg(name)
                            .arg(length)
                            .arg(script::longestPropertyText)
                            .arg(undone));
    }

    /// What the program asks of the desk comes after the writes that it made before.
    wire::Reader ask(const QByteArray& frame)
    {
        sendUnsent();
        return worker_.ask(frame);
    }

    static qsizetype textLength(const QVariant& value)
    {
        qsizetype length = 0;
        if (value.typeId() == QMetaType::QString)
            length = value.toString().size();
        else if (value.typeId() == QMetaType::QVariantList)
            for (const QVariant& item : value.toList())
                length += textLength(item);
        else if (value.typeId() == QMetaType::QVariantMap)
            for (const auto& [key, item] : value.toMap().asKeyValueRange())
                length += key.size() + textLength(item);
        return length;
    }

    void exposeRows(wire::Reader& given)
    {
        const auto name = given.next<QString>();
        const auto keys = given.next<QStringList>();
        const auto rows = given.next<QList<QList<Value>>>();
        QJSValue array = interpreter_->engine().newArray(quint32(rows.size()));
        for (quint32 index = 0; index < quint32(rows.size()); ++index) {
            QJSValue object = interpreter_->engine().newObject();
            for (qsizetype column = 0; column < keys.size(); ++column)
                object.setProperty(keys[column], interpreter_->toScript(rows[index].value(column)));
            array.setProperty(index, object);
        }
        interpreter_->setGlobal(name, array);
    }

    void define(wire::Reader& given)
    {
        const auto name = given.next<QString>();
        const auto function = given.next<quint32>();
        interpreter_->setGlobal(name, interpreter_->function([this, function](const QJSValue& given) {
            QList<Value> arguments;
            spread(given, 2, arguments);
            return interpreter_->toScript(ask(wire::frame(Kind::CallFunction, id_, function, arguments)).next<Value>());
        }));
    }

    void declare(const QString& program)
    {
        try {
            interpreter_->run(program, "宣告");
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& failure) {
            if (declarationFailure_.isEmpty())
                declarationFailure_ = QString::fromUtf8(failure.what());
        }
    }

    void defineVariable(wire::Reader& given)
    {
        const auto name = given.next<QString>();
        const auto variable = given.next<quint32>();
        interpreter_->setGlobal(
            name,
            [this, variable](const QJSValue&) {
                return interpreter_->toScript(ask(wire::frame(Kind::ReadVariable, id_, variable)).next<Value>());
            },
            [this, variable](const QJSValue& given) {
                ask(wire::frame(Kind::WriteVariable, id_, variable, Interpreter::toValue(given.property(0))));
                return QJSValue();
            });
    }

    Worker& worker_;
    const quint32 id_;
    std::unique_ptr<Interpreter> interpreter_;
    QJSValue access_;
    /// What the first declaration that failed said.
    QString declarationFailure_;
};

namespace {

/// What calls the desk once it has closed its end.
class DeskClosed : public Error {
public:
    DeskClosed() : Error("程式已結束") {}
};

void checkSyntax(const QString& program, const QString& name)
{
    // The whole text is compiled before its first statement runs, and that statement leaves.
    Interpreter interpreter;
    interpreter.setGlobal("$leave", interpreter.function([](const QJSValue&) -> QJSValue { throw Cancelled(); }));
    try {
        interpreter.run("$leave(); " + program, name);
    } catch (const Cancelled&) {
    }
}

} // namespace

Worker::Worker(int input, int output)
{
    if (!input_.open(input, QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !output_.open(output, QIODevice::WriteOnly | QIODevice::Unbuffered))
        std::exit(EXIT_FAILURE);
}

Worker::~Worker() = default;

void Worker::serve()
{
    // Long enough that a desk which sends on at once, as a screen runs its first program once its engine is open, is
    // not held up; short beside the pauses between a clerk's steps.
    constexpr int quietMilliseconds = 20;
    try {
        for (;;) {
            // Once the desk has had nothing for it a while, it does what would otherwise hold up the next program:
            // the interpreters that were closed are put away, and one is made ready for the next engine.
            if ((!closed_.empty() || !spare_) && !inputWaiting(quietMilliseconds)) {
                closed_.clear();
                if (!spare_)
                    spare_ = std::make_unique<Interpreter>();
            }
            wire::Reader asked = nextFrame();
            serveOne(asked);
        }
    } catch (const DeskClosed&) {
    }
}

bool Worker::inputWaiting(int milliseconds)
{
#ifdef Q_OS_UNIX
    pollfd waiting{.fd = input_.handle(), .events = POLLIN, .revents = 0};
    return poll(&waiting, 1, milliseconds) != 0;
#else
    return true;
#endif
}

void Worker::tell(const QByteArray& frame)
{
    // Sent with what goes next, so that a program that sets a thousand properties does not cross a thousand times.
    constexpr qsizetype mostKept = 64 << 10;
    unsent_ += frame;
    if (unsent_.size() >= mostKept)
        write({});
}

wire::Reader Worker::ask(const QByteArray& frame)
{
    write(frame);
    for (;;) {
        wire::Reader answer = nextFrame();
        if (answer.kind() == Kind::Done)
            return answer;
        if (answer.kind() == Kind::Failed)
            wire::throwFailure(answer);
        serveOne(answer);
    }
}

wire::Reader Worker::nextFrame()
{
    if (!unsent_.isEmpty())
        write({});
    const auto readAll = [this](qint64 size) {
        QByteArray bytes;
        while (bytes.size() < size) {
            const QByteArray part = deskClosed_ ? QByteArray() : input_.read(size - bytes.size());
            if (part.isEmpty()) {
                // The desk has closed its end, or is gone. A program that waits on it here is stopped, and so is each
                // that waits on a call under it, as the failure goes back out through their calls; serve() then ends.
                deskClosed_ = true;
                for (const auto& [id, runner] : runners_)
                    runner->stop();
                throw DeskClosed();
            }
            bytes += part;
        }
        return bytes;
    };
    const QByteArray length = readAll(sizeof(quint32));
    return wire::Reader(readAll(*wire::frameLength(length)));
}

void Worker::write(const QByteArray& frame)
{
    const QByteArray bytes = unsent_.isEmpty() ? frame : std::exchange(unsent_, {}) + frame;
    for (qint64 written = 0; !deskClosed_ && written < bytes.size();) {
        const qint64 part = output_.write(bytes.constData() + written, bytes.size() - written);
        // The desk is gone: the next frame that is read says so.
        if (part <= 0)
            deskClosed_ = true;
        written += part;
    }
}

void Worker::serveOne(wire::Reader& asked)
{
    const Kind kind = asked.kind();
    if (kind == Kind::CheckSyntax) {
        const auto program = asked.next<QString>();
        const auto name = asked.next<QString>();
        try {
            checkSyntax(program, name);
            write(wire::frame(Kind::Done));
        } catch (const std::bad_alloc&) {
            std::_Exit(script::outOfMemoryExit);
        } catch (const std::exception& failure) {
            write(wire::failureFrame(failure));
        }
        return;
    }
    const auto id = asked.next<quint32>();
    if (kind == Kind::Open) {
        // However soon the desk opens the next engine, the closed ones' memory is given back before.
        closed_.clear();
        runners_[id] =
            std::make_unique<Runner>(*this, id, spare_ ? std::move(spare_) : std::make_unique<Interpreter>());
        return;
    }
    const auto found = runners_.find(id);
    if (found == runners_.end()) {
        if (kind == Kind::Run)
            write(wire::failureFrame(Error("調整程式的直譯器已不存在")));
        return;
    }
    Runner& runner = *found->second;
    if (kind == Kind::Close) {
        runner.closed = true;
    } else if (kind != Kind::Run) {
        runner.handle(kind, asked);
    } else {
        const auto program = asked.next<QString>();
        const auto name = asked.next<QString>();
        ++runner.runs;
        try {
            const Value result = runner.run(program, name);
            --runner.runs;
            write(wire::frame(Kind::Done, result));
        } catch (const std::bad_alloc&) {
            // The engine is not whole after an allocation that failed inside it.
            std::_Exit(script::outOfMemoryExit);
        } catch (const std::exception& failure) {
            --runner.runs;
            write(wire::failureFrame(failure));
        }
    }
    if (runner.closed && runner.runs == 0) {
        closed_.push_back(std::move(found->second));
        runners_.erase(found);
    }
}

} // namespace kesta
