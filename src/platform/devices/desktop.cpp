#include "platform/devices/desktop.h"

#include "platform/core/paths.h"
#include "platform/devices/device_module.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace kesta {
namespace {

/// A bare name is found in the program's own folder and then on the search path, never in the working folder, which
/// anyone who shares it may write to. A name with a folder in it but no root would depend on the working folder too.
QString fullPathOf(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return program;
    if (program.contains(u'/') || program.contains(u'\\'))
        return {};
    const QString own = QStandardPaths::findExecutable(program, {QCoreApplication::applicationDirPath()});
    return own.isEmpty() ? QStandardPaths::findExecutable(program) : own;
}

bool startFirstOf(const QStringList& programs, const QStringList& arguments = {})
{
    for (const QString& program : programs) {
        if (const QString path = QStandardPaths::findExecutable(program); !path.isEmpty())
            return QProcess::startDetached(path, arguments);
    }
    return false;
}

#ifdef Q_OS_WIN

bool handOver(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void activateLayout(KeyboardLayout layout)
{
    ActivateKeyboardLayout(LoadKeyboardLayoutW(layout == KeyboardLayout::Chinese ? L"00000404" : L"00000409", 0), 0);
}

void writeShortcut(const QString& pathWithoutExtension, const Shortcut& shortcut)
{
    const QString path = pathWithoutExtension + ".lnk";
    QFile program(shortcut.program);
    if (!program.link(path))
        throw fileError("無法建立捷徑", path, failureOf(program));
}

#else

/// Qt reports success as soon as the opener starts, even if that then finds no program; its exit status tells.
bool handOver(const QUrl& url)
{
    // Some openers stay until the user closes the document, but all fail quickly.
    constexpr int failsWithinMs = 1000;
    auto opener = std::make_unique<QProcess>();
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->start("xdg-open", {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (!opener->waitForStarted())
        return false;
    if (opener->waitForFinished(failsWithinMs))
        return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    QProcess* running = opener.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

void activateLayout(KeyboardLayout layout)
{
    startFirstOf({"fcitx5-remote", "fcitx-remote"}, {layout == KeyboardLayout::Chinese ? "-o" : "-c"});
}

void writeShortcut(const QString& pathWithoutExtension, const Shortcut& shortcut)
{
    const auto entry = [](const char* key, QString value) {
        return key + ('=' + value.replace('\\', "\\\\").replace('\n', "\\n") + '\n');
    };
    QString program = shortcut.program;
    program.replace(QRegularExpression(R"((["`$\\]))"), R"(\\1)").replace('%', "%%");
    const QString path = pathWithoutExtension + ".desktop";
    writeFile(path, ("[Desktop Entry]\nType=Application\n" + entry("Name", shortcut.name) +
                     entry("Comment", shortcut.description) + entry("Exec", '"' + program + '"') +
                     entry("Path", shortcut.workingFolder) + entry("Icon", shortcut.icon))
                        .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

#endif

QUrl mailtoUrl(const MailDraft& draft)
{
    QByteArrayList fields;
    const auto add = [&](const char* name, const QString& value) {
        if (!value.trimmed().isEmpty())
            fields += name + ('=' + QUrl::toPercentEncoding(value));
    };
    add("subject", draft.subject);
    add("body", draft.body);
    add("attach", draft.attachment);
    const QByteArray query = fields.isEmpty() ? QByteArray() : '?' + fields.join('&');
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(draft.recipient.trimmed(), "@,") + query);
}

class SystemDesktop : public Desktop {
public:
    bool open(const QString& path) override
    {
        const QFileInfo file(path);
        return file.exists() && handOver(QUrl::fromLocalFile(file.absoluteFilePath()));
    }

    bool openWebPage(const QString& address) override
    {
        const QUrl url = QUrl::fromUserInput(address);
        return (url.scheme() == "http" || url.scheme() == "https") && handOver(url);
    }

    using Desktop::start;
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        const QString path = fullPathOf(program);
        return !path.isEmpty() && QProcess::startDetached(path, arguments, workingFolder);
    }

    bool openCalculator() override
    {
        return startFirstOf({"calc.exe", "gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"});
    }

    bool composeMail(const MailDraft& draft) override { return handOver(mailtoUrl(draft)); }

    void createShortcut(const Shortcut& shortcut) override
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        makeFolder(folder);
        writeShortcut(QDir(folder).filePath(QFileInfo(shortcut.name).fileName()), shortcut);
    }

    void switchKeyboard(KeyboardLayout layout) override { activateLayout(layout); }

    void bell() override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    }

    void playSound(const QString& wavePath) override
    {
        if (!QFileInfo(wavePath).isFile()) {
            if (sound_)
                sound_->play({}, {});
            return bell();
        }
        if (!sound_)
            sound_ = deviceModule().soundPlayer();
        sound_->play(QFileInfo(wavePath).absoluteFilePath(), [this] { bell(); });
    }

    void sendMail(const MailAccount& account, const Mail& mail) override { sendBySmtp(account, mail); }

    std::unique_ptr<SerialPort> openSerialPort(int number, int baudRate) override
    {
        return openSerialDevice(serialDeviceName(number), baudRate);
    }

    std::unique_ptr<Camera> openCamera(Camera::Listener listener) override
    {
        return openDefaultCamera(std::move(listener));
    }

    std::unique_ptr<DriverLibrary> loadDriver(const QString& name) override { return loadDriverLibrary(name); }

private:
    std::unique_ptr<SoundPlayer> sound_;
};

} // namespace

std::unique_ptr<Desktop> systemDesktop()
{
    return std::make_unique<SystemDesktop>();
}

} // namespace kesta
