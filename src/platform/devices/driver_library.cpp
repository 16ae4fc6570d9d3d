#include "platform/devices/driver_library.h"

#include "platform/core/error.h"
#include "platform/core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <deque>

#ifdef Q_OS_WIN
#define DRIVER_CALL __stdcall
#else
#define DRIVER_CALL
#endif

namespace kesta {
namespace {

constexpr size_t mostArguments = 16;

/// Whole numbers and pointers each travel in one machine word, so a signature follows from the count alone.
using Words = std::vector<qintptr>;

template <size_t... index>
int callWith(QFunctionPointer function, [[maybe_unused]] const Words& words, std::index_sequence<index...>)
{
    return reinterpret_cast<int(DRIVER_CALL*)(decltype(qintptr(index))...)>(function)(words[index]...);
}

template <size_t count = 0>
int callWith(QFunctionPointer function, const Words& words)
{
    if (words.size() == count)
        return callWith(function, words, std::make_index_sequence<count>());
    if constexpr (count < mostArguments)
        return callWith<count + 1>(function, words);
    throw Error("驅動程式函式的參數過多");
}

/// Where the system keeps its libraries. Windows would look in the working folder for a bare name too, so there it
/// is the full path into the system folder; elsewhere the bare name, which the dynamic linker looks for only in the
/// system's folders.
QString systemPath(const QString& stem)
{
#ifdef Q_OS_WIN
    return QDir(qEnvironmentVariable("SystemRoot", "C:\\Windows")).filePath("System32/" + stem);
#else
    return stem;
#endif
}

class SystemDriverLibrary : public DriverLibrary {
public:
    explicit SystemDriverLibrary(const QString& name) : name_(name)
    {
        const QString stem = name.endsWith(".dll", Qt::CaseInsensitive) ? QFileInfo(name).completeBaseName() : name;
        // A name with a folder in it would be looked for below the working folder.
        if (!stem.contains(u'/') && !stem.contains(u'\\')) {
            for (const QString& candidate :
                 {QDir(QCoreApplication::applicationDirPath()).filePath(stem), systemPath(stem)}) {
                library_.setFileName(candidate);
                if (library_.load())
                    return;
            }
        }
        throw Error(QString("找不到或無法載入驅動程式 %1，請先安裝").arg(name));
    }
    ~SystemDriverLibrary() override { library_.unload(); }

    int call(const QString& function, const std::vector<Argument>& arguments) override
    {
        const QFunctionPointer address = library_.resolve(function.toLatin1());
        if (!address)
            throw Error(QString("驅動程式 %1 沒有函式 %2").arg(name_, function));
        std::deque<QByteArray> texts;
        Words words;
        for (const Argument& argument : arguments) {
            const QString* text = std::get_if<QString>(&argument);
            words.push_back(text ? qintptr(texts.emplace_back(toBig5(*text)).data()) : std::get<int>(argument));
        }
        return callWith(address, words);
    }

private:
    QString name_;
    QLibrary library_;
};

} // namespace

std::unique_ptr<DriverLibrary> loadDriverLibrary(const QString& name)
{
    return std::make_unique<SystemDriverLibrary>(name);
}

} // namespace kesta
