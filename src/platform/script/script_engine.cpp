#include "platform/script/script_engine.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/script/script_limits.h"
#include "platform/script/script_messages.h"
#include "platform/script/script_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QScopeGuard>

namespace kesta {
namespace {

using namespace std::chrono_literals;
using wire::Kind;
using wire::Member;

/// How long past the time limit a program that its worker cannot stop may go on, in its own time, before the worker
/// is ended.
constexpr std::chrono::seconds graceToStop{1};

QStringList keysOf(const Columns& columns)
{
    QStringList keys;
    for (const ColumnRef& column : columns) {
        const bool qualified = column->table() && keys.contains(column->name());
        keys += qualified ? column->table()->name() + u'.' + column->name() : column->name();
    }
    return keys;
}

Error cannotSet(const QObject& object, const QString& name, const QVariant& value)
{
    return Error(QString("%1.%2 無法設為 %3").arg(object.objectName(), name, value.toString()));
}

void writeProperty(QObject& object, const QString& name, const QVariant& value)
{
    const QByteArray key = name.toUtf8();
    const bool declared = object.metaObject()->indexOfProperty(key) >= 0;
    if (!object.setProperty(key, value) && declared)
        throw cannotSet(object, name, value);
}

/// Level by level, so that the nearest of several with one name is found.
QObject* findBelow(const QObject& object, const QString& name)
{
    QObjectList candidates = object.children();
    for (qsizetype next = 0; next < candidates.size() && !name.isEmpty(); ++next) {
        if (candidates[next]->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return candidates[next];
        candidates += candidates[next]->children();
    }
    return nullptr;
}

/// The slots, signals and invokable methods that a program may call, as JavaScript sees them.
std::vector<QMetaMethod> methodsCalled(const QObject& object, const QString& name)
{
    std::vector<QMetaMethod> methods;
    const QMetaObject& meta = *object.metaObject();
    const QByteArray key = name.toUtf8();
    for (int index = meta.methodCount() - 1; index >= 0; --index) {
        const QMetaMethod method = meta.method(index);
        if (method.name() == key && method.access() != QMetaMethod::Private &&
            method.methodType() != QMetaMethod::Constructor)
            methods.push_back(method);
    }
    return methods;
}

QVariant callMethod(QObject& object, const QString& name, QVariantList given)
{
    const std::vector<QMetaMethod> methods = methodsCalled(object, name);
    // The one that takes as many arguments as are given, or else the most that it can.
    const QMetaMethod* chosen = nullptr;
    for (const QMetaMethod& method : methods) {
        if (method.parameterCount() <= given.size() &&
            (!chosen || method.parameterCount() > chosen->parameterCount() ||
             (method.parameterCount() == chosen->parameterCount() && method.parameterCount() == given.size())))
            chosen = &method;
    }
    if (!chosen)
        throw Error(QString("%1.%2 的引數不足").arg(object.objectName(), name));
    constexpr int most = 10;
    if (chosen->parameterCount() > most)
        throw Error(QString("%1.%2 無法呼叫").arg(object.objectName(), name));
    const QList<QByteArray> types = chosen->parameterTypes();
    std::array<QGenericArgument, most> arguments{};
    for (int index = 0; index < chosen->parameterCount(); ++index) {
        QVariant& argument = given[index];
        if (chosen->parameterMetaType(index) != QMetaType::fromType<QVariant>() &&
            !argument.convert(chosen->parameterMetaType(index)))
            throw Error(QString("%1.%2 的第 %3 個引數不合").arg(object.objectName(), name).arg(index + 1));
        arguments[size_t(index)] = QGenericArgument(types[index].constData(),
                                                    chosen->parameterMetaType(index) == QMetaType::fromType<QVariant>()
                                                        ? static_cast<const void*>(&argument)
                                                        : argument.constData());
    }
    const QMetaType returned = chosen->returnMetaType();
    const bool gives = returned.isValid() && returned != QMetaType::fromType<void>();
    QVariant result = gives ? QVariant(returned) : QVariant();
    const QGenericReturnArgument into =
        gives ? QGenericReturnArgument(chosen->typeName(), result.data()) : QGenericReturnArgument();
    if (!chosen->invoke(&object, Qt::DirectConnection, into, arguments[0], arguments[1], arguments[2], arguments[3],
                        arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]))
        throw Error(QString("%1.%2 無法呼叫").arg(object.objectName(), name));
    return result;
}

} // namespace

/// What the desk holds of one engine: what it hands the worker's interpreter, and what that asks for back.
struct ScriptEngine::Desk {
    explicit Desk(quint32 id) : id(id) { all().insert(id, this); }
    ~Desk() { all().remove(id); }

    static QHash<quint32, Desk*>& all()
    {
        static QHash<quint32, Desk*> desks;
        return desks;
    }

    quint32 handleOf(QObject* object)
    {
        if (!object)
            return 0;
        if (const auto found = handles.constFind(object); found != handles.cend() && objects[*found - 1] == object)
            return *found;
        objects.emplace_back(object);
        return handles[object] = quint32(objects.size());
    }

    QObject& object(quint32 handle) const
    {
        QObject* object = handle > 0 && handle <= objects.size() ? objects[handle - 1].data() : nullptr;
        if (!object)
            throw Error("物件已不存在");
        return *object;
    }

    Member memberOf(const QVariant& value)
    {
        const QMetaType type = value.metaType();
        if (type.flags().testFlag(QMetaType::PointerToQObject))
            return {.sort = Member::Sort::Object, .handle = handleOf(value.value<QObject*>())};
        if (type.flags().testFlag(QMetaType::IsEnumeration))
            return {.sort = Member::Sort::Plain, .value = value.toLongLong()};
        // The worker knows the types of the core; of others it is given the text, if there is one.
        if (!value.isValid() || type.id() < QMetaType::FirstGuiType)
            return {.sort = Member::Sort::Plain, .value = value};
        return {.sort = Member::Sort::Plain, .value = value.canConvert<QString>() ? value.toString() : QVariant()};
    }

    Member readMember(QObject& object, const QString& name)
    {
        if (const QVariant property = object.property(name.toUtf8()); property.isValid())
            return memberOf(property);
        if (QObject* child = findBelow(object, name))
            return {.sort = Member::Sort::Object, .handle = handleOf(child)};
        return {.sort = methodsCalled(object, name).empty() ? Member::Sort::Missing : Member::Sort::Method};
    }

    /// The frame that answers what the worker asks.
    QByteArray answer(Kind kind, wire::Reader& asked)
    {
        switch (kind) {
        case Kind::CallFunction: {
            const auto function = asked.next<quint32>();
            const auto given = asked.next<QList<Value>>();
            return wire::frame(Kind::Done, functions.at(function)(Arguments(given.begin(), given.end())));
        }
        case Kind::ReadVariable:
            return wire::frame(Kind::Done, variables.at(asked.next<quint32>()).first());
        case Kind::WriteVariable: {
            const auto variable = asked.next<quint32>();
            variables.at(variable).second(asked.next<Value>());
            return wire::frame(Kind::Done);
        }
        case Kind::FindChild: {
            QObject& parent = object(asked.next<quint32>());
            return wire::frame(Kind::Done, Member{.sort = Member::Sort::Object,
                                                  .handle = handleOf(findBelow(parent, asked.next<QString>()))});
        }
        case Kind::ReadMember: {
            QObject& owner = object(asked.next<quint32>());
            return wire::frame(Kind::Done, readMember(owner, asked.next<QString>()));
        }
        case Kind::WriteMember: {
            QObject& owner = object(asked.next<quint32>());
            const auto name = asked.next<QString>();
            writeProperty(owner, name, asked.next<QVariant>());
            return wire::frame(Kind::Done);
        }
        case Kind::CallMethod: {
            QObject& owner = object(asked.next<quint32>());
            const auto name = asked.next<QString>();
            const QVariant result = callMethod(owner, name, asked.next<QVariant>().toList());
            return wire::frame(Kind::Done, result.isValid() ? memberOf(result) : Member{});
        }
        default:
            throw Error("調整程式的程序傳來無法辨識的要求");
        }
    }

    /// Sets each of the writes that the worker sent without waiting, in turn. The first that fails is kept to fail
    /// what the program asks next, or its end.
    void setMembers(wire::Reader& asked, quint64 start)
    {
        const auto bytes = asked.next<QByteArray>();
        wire::MemberWrites::Reader writes(bytes);
        quint32 handle = 0;
        QString name;
        QVariant value;
        // A run of writes to one property of one object finds it once.
        quint32 lastHandle = 0;
        QString lastName;
        QMetaProperty property;
        while (writes.next(handle, name, value)) {
            try {
                QObject& owner = object(handle);
                if (handle != lastHandle || name != lastName) {
                    const int index = owner.metaObject()->indexOfProperty(name.toUtf8());
                    property = index >= 0 ? owner.metaObject()->property(index) : QMetaProperty();
                    lastHandle = handle;
                    lastName = name;
                }
                if (!property.isWritable())
                    writeProperty(owner, name, value);
                else if (!property.write(&owner, value))
                    throw cannotSet(owner, name, value);
            } catch (const std::exception& failure) {
                // A program that the write ran may have ended the worker; what it threw then goes on through this.
                if (ScriptWorker::shared().current() != start)
                    throw;
                if (unansweredFailure.isEmpty())
                    unansweredFailure = QString::fromUtf8(failure.what());
            }
        }
    }

    /// Serves one thing that the worker asks while a program runs, and answers it if it asks for an answer.
    static void serve(wire::Reader& asked, quint64 start)
    {
        ScriptWorker& worker = ScriptWorker::shared();
        const Kind kind = asked.kind();
        Desk* desk = all().value(asked.next<quint32>());
        if (kind == Kind::SetMembers) {
            if (desk)
                desk->setMembers(asked, start);
            return;
        }
        QByteArray answer;
        try {
            if (!desk)
                throw Error("物件已不存在");
            // A write that was not waited on and failed fails what comes next.
            if (!desk->unansweredFailure.isEmpty())
                throw Error(std::exchange(desk->unansweredFailure, {}));
            answer = desk->answer(kind, asked);
        } catch (const std::exception& caught) {
            // A program that the call ran may have ended the worker; what it threw then goes on through this one too.
            if (worker.current() != start)
                throw;
            answer = wire::failureFrame(caught);
        }
        worker.send(answer);
    }

    const quint32 id;
    /// Each gives its frame when it is handed over, all of them again to a worker started anew.
    std::vector<std::function<QByteArray()>> handOvers;
    size_t handedOver = 0;
    /// The worker's start in which the interpreter was opened; 0 before.
    quint64 start = 0;
    std::chrono::milliseconds timeLimit = defaultTimeLimit;
    std::vector<Function> functions;
    std::vector<std::pair<std::function<Value()>, std::function<void(const Value&)>>> variables;
    std::vector<QPointer<QObject>> objects;
    QHash<QObject*, quint32> handles;
    int runs = 0;
    ScriptWorker::Allowance allowance;
    /// What the first of the writes that were not waited on said, when it failed.
    QString unansweredFailure;
};

namespace {

quint32 nextId()
{
    static quint32 last = 0;
    return ++last;
}

} // namespace

ScriptEngine::ScriptEngine() : desk_(std::make_unique<Desk>(nextId())) {}

ScriptEngine::~ScriptEngine()
{
    if (desk_->start != 0 && desk_->start == ScriptWorker::shared().current())
        ScriptWorker::shared().send(wire::frame(Kind::Close, desk_->id));
}

bool ScriptEngine::isStarted() const
{
    return desk_->start != 0;
}

void ScriptEngine::expose(const QString& name, QObject& object)
{
    desk_->handOvers.push_back([this, name, object = QPointer(&object)] {
        return wire::frame(Kind::ExposeObject, desk_->id, name, desk_->handleOf(object.data()));
    });
}

void ScriptEngine::expose(const QString& name, const Value& value)
{
    desk_->handOvers.push_back([this, name, value] { return wire::frame(Kind::ExposeValue, desk_->id, name, value); });
}

void ScriptEngine::expose(const QString& name, const Rows& rows)
{
    QList<QList<Value>> values;
    values.reserve(rows.size());
    const qsizetype columns = rows.columns().size();
    for (int index = 0; index < rows.size(); ++index) {
        QList<Value>& row = values.emplace_back();
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.push_back(rows[index].value(column));
    }
    desk_->handOvers.push_back([this, name, keys = keysOf(rows.columns()), values = std::move(values)] {
        return wire::frame(Kind::ExposeRows, desk_->id, name, keys, values);
    });
}

void ScriptEngine::define(const QString& name, Function function)
{
    const auto index = quint32(desk_->functions.size());
    desk_->functions.push_back(std::move(function));
    desk_->handOvers.push_back([this, name, index] { return wire::frame(Kind::Define, desk_->id, name, index); });
}

void ScriptEngine::defineVariable(const QString& name, std::function<Value()> read,
                                  std::function<void(const Value&)> write)
{
    const auto index = quint32(desk_->variables.size());
    desk_->variables.emplace_back(std::move(read), std::move(write));
    desk_->handOvers.push_back(
        [this, name, index] { return wire::frame(Kind::DefineVariable, desk_->id, name, index); });
}

void ScriptEngine::declare(const QString& program)
{
    desk_->handOvers.push_back([this, program] { return wire::frame(Kind::Declare, desk_->id, program); });
}

void ScriptEngine::runFile(const QString& path, const QString& name)
{
    QByteArray bytes;
    bool tooLarge = false;
    try {
        QFile file;
        openToRead(file, path);
        // The desk holds several copies of a program on its way to the worker; one that the worker could not compile
        // would take the desk's memory for nothing.
        tooLarge = file.size() > script::longestProgramFile;
        if (!tooLarge)
            bytes = file.read(script::longestProgramFile + 1);
        if (file.error() != QFile::NoError)
            throw fileError("無法讀取檔案", path, failureOf(file, FileAccess::Reading));
    } catch (const Error& failure) {
        // Told by the program's name, as everything of it is, and not by where the club's folder is on this computer.
        throw Error(failure.message().replace(QDir::toNativeSeparators(path), name));
    }
    if (tooLarge || bytes.size() > script::longestProgramFile)
        throw Error(QString("%1：程式檔超過 %2 MB，未執行").arg(name).arg(script::longestProgramFile >> 20));
    const QString program = decodeText(bytes);
    // A byte that is neither UTF-8 nor Big5 would reach the program's texts as a stand-in character.
    if (const qsizetype lost = program.indexOf(QChar::ReplacementCharacter); lost >= 0 && !isUtf8(bytes))
        throw Error(script::placeOf(name, int(QStringView(program).first(lost).count(u'\n')) + 1) +
                    "：含有不是 UTF-8 或 Big5 的字元，未執行");
    run(program, name);
}

void ScriptEngine::run(const QString& program, const QString& name)
{
    runInWorker(program, name);
}

Value ScriptEngine::evaluate(const QString& expression, const QString& name)
{
    return runInWorker(expression, name);
}

void ScriptEngine::checkSyntax(const QString& program, const QString& name)
{
    ScriptWorker& worker = ScriptWorker::shared();
    ScriptWorker::Allowance allowance{
        .left = defaultTimeLimit, .program = name, .limit = defaultTimeLimit, .start = worker.ensureStarted()};
    worker.send(wire::frame(Kind::CheckSyntax, program, name));
    wire::Reader answer = worker.receive(allowance);
    if (answer.kind() == Kind::Failed)
        wire::throwFailure(answer);
}

void ScriptEngine::setTimeLimit(std::chrono::milliseconds limit)
{
    desk_->timeLimit = limit;
    if (isStarted())
        ScriptWorker::shared().send(wire::frame(Kind::SetTimeLimit, desk_->id, qint64(limit.count())));
}

Value ScriptEngine::runInWorker(const QString& program, const QString& name)
{
    Desk& desk = *desk_;
    ScriptWorker& worker = ScriptWorker::shared();
    const quint64 start = worker.ensureStarted();
    if (desk.start != start) {
        desk.start = start;
        desk.handedOver = 0;
        worker.send(wire::frame(Kind::Open, desk.id));
        worker.send(wire::frame(Kind::SetTimeLimit, desk.id, qint64(desk.timeLimit.count())));
    }
    for (; desk.handedOver < desk.handOvers.size(); ++desk.handedOver)
        worker.send(desk.handOvers[desk.handedOver]());

    // A run inside a function that a run called counts towards that run.
    const ScriptWorker::Allowance outer = desk.allowance;
    if (desk.runs == 0)
        desk.allowance = {.left = desk.timeLimit + graceToStop, .limit = desk.timeLimit, .start = start};
    desk.allowance.program = name;
    ++desk.runs;
    const auto ended = qScopeGuard([&] {
        if (--desk.runs > 0)
            desk.allowance.program = outer.program;
    });
    worker.send(wire::frame(Kind::Run, desk.id, program, name));
    for (;;) {
        wire::Reader answer = worker.receive(desk.allowance);
        switch (answer.kind()) {
        case Kind::Done:
            if (!desk.unansweredFailure.isEmpty())
                throw Error(name + "：" + std::exchange(desk.unansweredFailure, {}));
            return answer.next<Value>();
        case Kind::Failed:
            desk.unansweredFailure.clear();
            wire::throwFailure(answer);
        default:
            Desk::serve(answer, start);
        }
    }
}

QString causeToShow(const Error& failure, bool ownCause)
{
    if (dynamic_cast<const WorkerUnavailable*>(&failure) == nullptr)
        return ownCause ? failure.message() : QString();
    static bool told = false;
    return std::exchange(told, true) ? QString() : failure.message();
}

} // namespace kesta
