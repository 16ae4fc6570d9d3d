/*
 * Runs the desktop, serial port, driver library and machine functions against what a Linux system
 * really offers. A shell script plays the opener, a pseudo-terminal the printer and the C library
 * a vendor's driver. The desktop fixture points the process's environment at a temporary folder,
 * so a program is found there only after a test has installed it. Environment and working folder
 * belong to the whole process, so tests that change them put them back for the tests that follow.
 */
#include "platform/devices/desktop.h"

#include "platform/core/paths.h"
#include "platform/devices/machine.h"
#include "support/main/printers.h"
#include "support/main/recording_desktop.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QScopeGuard>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kesta {
namespace {

// Stops the build, instead of some later test, when RecordingDesktop leaves a pure virtual
// function without an override.
static_assert(!std::is_abstract_v<RecordingDesktop>);

/// The only program on the path is an opener that writes down what it is handed.
class SystemDesktopTest : public testing::Test {
protected:
    // The members are initialised before this body runs, so environment still holds the real
    // values. The desktop is made before the change too, so the tests rely on it looking at PATH
    // when it is called.
    SystemDesktopTest()
    {
        qputenv("PATH", folder.path().toLocal8Bit());
        qputenv("HOME", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    }
    ~SystemDesktopTest() override
    {
        // Runs before folder is removed. Without it, later tests would search for programs in a
        // folder that is gone.
        for (const char* name : {"PATH", "HOME", "XDG_CONFIG_HOME"})
            qputenv(name, environment.value(name).toLocal8Bit());
    }

    void installOpener(int exitStatus)
    {
        // $0 is the script's own path, so the log lands beside it. printf, unlike echo, adds no
        // line break, which lets handedOver() be compared with the bare argument. The exit status
        // is how the opener says whether it took the file.
        writeFile(opener, "#!/bin/sh\nprintf %s \"$1\" > \"$0.log\"\nexit " + QByteArray::number(exitStatus));
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString handedOver() const { return readFile(opener + ".log"); }

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QTemporaryDir folder;
    // Built from folder, so it has to be declared after it.
    const QString opener = folder.filePath("xdg-open");
    const std::unique_ptr<Desktop> desktop = systemDesktop();
};

TEST_F(SystemDesktopTest, SaysWhetherAProgramTookTheFile)
{
    // A shell would split this name at the space and the semicolon and expand $c. It must arrive
    // as one unchanged argument.
    const QString path = folder.filePath("a b;$c.csv");
    writeFile(path, "");
    EXPECT_FALSE(desktop->open(path));
    EXPECT_FALSE(desktop->openCalculator());
    EXPECT_FALSE(desktop->start("missing", {}));
    // The opener now starts but exits with 3, so starting alone does not count as success.
    installOpener(3);
    EXPECT_FALSE(desktop->open(path));
    installOpener(0);
    EXPECT_TRUE(desktop->open(path));
    EXPECT_EQ(handedOver(), path);
    // The opener would accept both of these, so the refusals come from the desktop itself: one
    // file does not exist, the other text is a path and no web address.
    EXPECT_FALSE(desktop->open(path + "x"));
    EXPECT_FALSE(desktop->openWebPage(path));
}

TEST_F(SystemDesktopTest, ComposesAMailWithOnlyWhatIsGiven)
{
    installOpener(0);
    // The & in the subject must become %26, or the mail program would read a separate bcc field.
    // The body is only a space and counts as not given.
    EXPECT_TRUE(desktop->composeMail({.recipient = "a@b.tw", .subject = "王&bcc=c", .body = " "}));
    EXPECT_EQ(handedOver(), "mailto:a@b.tw?subject=%E7%8E%8B%26bcc%3Dc");
    EXPECT_TRUE(desktop->composeMail({}));
    EXPECT_EQ(handedOver(), "mailto:");
}

TEST_F(SystemDesktopTest, PutsAShortcutOnTheDesktop)
{
    desktop->createShortcut({.name = "kesta", .program = "/opt/my $club/kesta", .workingFolder = "/srv/club"});
    const std::string entry = readFile(folder.filePath("Desktop/kesta.desktop")).toStdString();
    // The path holds a space, so it is quoted. The file has two backslashes before the $: reading
    // the entry's value turns them into one, and the quoting rules of Exec then turn \$ into a
    // plain $.
    EXPECT_THAT(entry, testing::HasSubstr("Exec=\"/opt/my \\\\$club/kesta\"\nPath=/srv/club\n"));
}

TEST_F(SystemDesktopTest, PlaysOneSoundAtATime)
{
    // Counts the effects the application owns. No event loop runs between playing and counting, so
    // the earlier effect has to be gone at once; a deleteLater() would still show up here.
    const auto sounds = [] { return QCoreApplication::instance()->findChildren<QSoundEffect*>().size(); };
    const QString wave = folder.filePath("ding.wav");
    // A RIFF header of eight-bit mono at 8 kHz, and a few silent samples.
    QByteArray samples(64, '\x80');
    QByteArray header("RIFF");
    // Copies the first bytes of the number as they lie in memory, which on a little-endian machine
    // is the order RIFF wants.
    const auto number = [](quint32 value, int size) { return QByteArray(reinterpret_cast<const char*>(&value), size); };
    // The first size counts all that follows it: 4 bytes of WAVE, 24 of format and 8 of data
    // header make 36, and with 64 samples 100.
    header += number(36 + samples.size(), 4) + "WAVEfmt " + number(16, 4) + number(1, 2) + number(1, 2) +
              number(8000, 4) + number(8000, 4) + number(1, 2) + number(8, 2) + "data" + number(samples.size(), 4);
    writeFile(wave, header + samples);

    desktop->playSound(wave);
    desktop->playSound(wave);
    EXPECT_EQ(sounds(), 1);
    desktop->playSound(folder.filePath("missing.wav"));
    EXPECT_EQ(sounds(), 0);
}

TEST(SerialPort, SendsControlBytesUnchanged)
{
    // The test holds the master side as the printer, and the port opens the other side by its
    // device name.
    const int printer = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_TRUE(printer >= 0 && grantpt(printer) == 0 && unlockpt(printer) == 0);
    // The length is given because the text has a zero byte in it. The line break matters as well:
    // a terminal in its usual mode would send \n as \r\n.
    const QByteArray invoice("\x1B\x40\x00\r\n\xB3\x5C\x0C", 8);
    const auto port = openSerialDevice(ptsname(printer));
    port->write(invoice);

    // Waits five seconds at most, so a port that sends nothing fails the test instead of blocking
    // read().
    pollfd waiting{printer, POLLIN};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1);
    char received[32];
    EXPECT_EQ(QByteArray(received, read(printer, received, sizeof received)), invoice);

    close(printer);
    EXPECT_THROW(port->write(invoice), Error);
    EXPECT_THAT([] { openSerialDevice("ttyNone"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("ttyNone：找不到這個通訊埠")));
}

TEST(DriverLibrary, CallsFunctionsByNameWithBig5Texts)
{
    const auto library = loadDriverLibrary("libc.so.6");
    // Three characters of two bytes each give 6 in Big5; UTF-8 would give 9.
    EXPECT_EQ(library->call("strlen", {"許功蓋"}), 6);
    EXPECT_EQ(library->call("strlen", {""}), 0);
    // Texts and numbers can be mixed. With 2 as the length only AB is compared, hence 0.
    EXPECT_EQ(library->call("strncmp", {"AB1", "AB2", 2}), 0);
    EXPECT_EQ(library->call("abs", {-7}), 7);
    EXPECT_THROW(library->call("printlabel", {}), Error);
    EXPECT_THAT([] { loadDriverLibrary("none.dll"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("none.dll")));
}

/// Whatever a shared working folder holds, only the program's own folder and the system's give code to run.
TEST(DriverLibrary, AndProgramsComeOnlyFromTheProgramsFolderOrTheSystem)
{
    const QTemporaryDir working;
    const QString before = QDir::currentPath();
    QDir::setCurrent(working.path());
    // Declared after working, so it runs first and the process has left the folder before it is
    // deleted.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    // A copy of a real library would load, so a refusal can only be due to where it lies.
    const QByteArray library = readFile("/lib/x86_64-linux-gnu/libc.so.6");
    writeFile(working.filePath("planted.so"), library);
    for (const char* name : {"planted.so", "./planted.so", "planted.dll"})
        EXPECT_THROW(loadDriverLibrary(name), Error) << name;

    const QString own = QDir(QCoreApplication::applicationDirPath()).filePath("kesta-own-driver.so");
    writeFile(own, library);
    const auto removeOwn = qScopeGuard([&] { QFile::remove(own); });
    // A name ending in .dll finds the .so of the same name, which is why planted.dll is tried
    // above too.
    EXPECT_EQ(loadDriverLibrary("kesta-own-driver.dll")->call("abs", {-3}), 3);

    const QString planted = working.filePath("planted-program");
    writeFile(planted, "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(planted, QFile::permissions(planted) | QFile::ExeOwner);
    const auto desktop = systemDesktop();
    EXPECT_FALSE(desktop->start("planted-program", {}));
    EXPECT_FALSE(desktop->start("./planted-program", {}));
    // The same file starts once its full path is given, so the two refusals were about the name
    // and not the program.
    EXPECT_TRUE(desktop->start(planted, {}));

    // Started in a folder of its own, the program works there.
    const QTemporaryDir folder;
    ASSERT_TRUE(desktop->start(planted, {}, folder.path()));
    // start() does not wait for the program to end, so the file may appear later. This allows 100
    // times 20 ms, two seconds.
    for (int waited = 0; waited < 100 && !QFile::exists(folder.filePath("ran")); ++waited)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(folder.filePath("ran")));
}

TEST(Machine, NeverGivesTheLoopbackAddress)
{
    // An empty text makes a null address, which is not loopback either and passes.
    EXPECT_FALSE(QHostAddress(machineAddress()).isLoopback());
}

TEST(Machine, NamesTheAccountAlsoWithoutTheLoginsVariables)
{
    const QString named = accountName();
    // Keeps a variable that is unset apart from one that is empty, so USER is put back only if it
    // was there.
    const std::optional<QByteArray> user =
        qEnvironmentVariableIsSet("USER") ? std::optional(qgetenv("USER")) : std::nullopt;
    qunsetenv("USER");
    qunsetenv("USERNAME");
    EXPECT_FALSE(accountName().isEmpty());
    if (user) {
        // The name found without the variables must be the one found with them.
        EXPECT_EQ(accountName(), named);
        qputenv("USER", *user);
    }
}

} // namespace
} // namespace kesta
