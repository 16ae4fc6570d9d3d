// The built program in a process of its own, on an X server of its own.

#include "support/main/printers.h"

namespace kesta {

namespace {

constexpr int patienceMs = 60'000;

class Process : public QProcess {
public:
    Process(const QString& program, const QStringList& arguments, const QString& display = {},
            const std::map<QString, QString>& settings = {})
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
        environment.insert("LC_ALL", "C.UTF-8");
        // The folder that the program remembers for the user's next start stays the user's own.
        environment.insert("XDG_CONFIG_HOME", configuration_.path());
        for (const auto& [name, value] : settings)
            environment.insert(name, value);
        setProcessEnvironment(environment);
        start(program, arguments);
    }
    ~Process() override
    {
        terminate();
        waitForFinished();
    }

    /// -1 if it crashed or does not end.
    int exitStatusOnceEnded()
    {
        const bool ended = waitForFinished(patienceMs) || (state() == NotRunning && error() != FailedToStart);
        return ended && exitStatus() == NormalExit ? exitCode() : -1;
    }

private:
    QTemporaryDir configuration_;
};

/// An X server of its own, at the size of a small office display.
struct XServer {
    XServer()
    {
        if (server.waitForReadyRead(patienceMs))
            name = ":" + QString(server.readAllStandardOutput()).trimmed();
    }

    Process server{"Xvfb", {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"}};
    /// Empty if it did not start.
    QString name;
};

} // namespace

TEST(RealProgram, AnswersWithoutADisplay)
{
    Process version(KESTA_PROGRAM, {"--version"});
    EXPECT_EQ(version.exitStatusOnceEnded(), 0);
    EXPECT_EQ(version.readAllStandardOutput(), "kesta 06.00.0208\n");
    EXPECT_EQ(Process(KESTA_PROGRAM, {"--menu", "other"}).exitStatusOnceEnded(), 2);
}

TEST(RealProgram, StartsInAnEmptyFolderAndLeavesThroughItsExitBar)
{
    const XServer server;
    ASSERT_FALSE(server.name.isEmpty()) << "Xvfb did not start";
    const QString& display = server.name;
    const QTemporaryDir folder;
    Process program(KESTA_PROGRAM, {"--folder", folder.path()}, display);

    // Alt reaches the menu bar; the exit bar is the last entry of the last pad.
    const QString steps = "search --sync --onlyvisible --class kesta windowfocus --sync sleep 1 "
                          "key --window 0 --delay 200 alt Left Down Up Return";
    ASSERT_EQ(Process("xdotool", steps.split(u' '), display).exitStatusOnceEnded(), 0);
    EXPECT_EQ(program.exitStatusOnceEnded(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("sysinit.ovl")));
    EXPECT_TRUE(QFile::exists(folder.filePath("data/co.sqlite")));
}

// Started as a start is timed, it ends by itself once its desktop is painted.
TEST(RealProgram, EndsOnceItsDesktopIsPaintedWhenAskedTo)
{
    const XServer server;
    ASSERT_FALSE(server.name.isEmpty()) << "Xvfb did not start";
    const QTemporaryDir folder;
    Process program(KESTA_PROGRAM, {"--folder", folder.path(), "--end-when-painted"}, server.name);
    EXPECT_EQ(program.exitStatusOnceEnded(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("data/co.sqlite")));
}

// Programs started in the same moment keep out of each other's way: two in folders of their own, and a second
// workstation in the first one's new folder, which is set up once.
TEST(RealProgram, StartAtOnceInTheSameOrOtherFolders)
{
    const XServer server;
    ASSERT_FALSE(server.name.isEmpty()) << "Xvfb did not start";
    const QTemporaryDir one, other;
    std::vector<std::unique_ptr<Process>> programs;
    for (const QTemporaryDir* folder : {&one, &other, &one})
        programs.push_back(std::make_unique<Process>(
            KESTA_PROGRAM, QStringList{"--folder", folder->path(), "--end-when-painted"}, server.name));
    for (const auto& program : programs)
        EXPECT_EQ(program->exitStatusOnceEnded(), 0) << program->readAllStandardError().toStdString();
    for (const QTemporaryDir* folder : {&one, &other})
        EXPECT_TRUE(QFile::exists(folder->filePath("data/co.sqlite")));
}

// What only some of the work needs is in modules loaded at its first use, so that the start reaches its desktop
// without any of them or their libraries.
TEST(RealProgram, PaintsItsDesktopWithoutTheLibrariesOfItsModules)
{
    const XServer server;
    ASSERT_FALSE(server.name.isEmpty()) << "Xvfb did not start";
    const QTemporaryDir folder;
    Process program(KESTA_PROGRAM, {"--folder", folder.path(), "--end-when-painted"}, server.name,
                    {{"LD_DEBUG", "files"}});
    ASSERT_EQ(program.exitStatusOnceEnded(), 0);
    const QString loaded = program.readAllStandardError();
    ASSERT_TRUE(loaded.contains("file=libQt6Widgets")) << "the loader named nothing it loaded";
    for (const char* library : {"libkesta-", "libxlsxwriter", "libfreexl", "libminizip", "libshp", "libzint",
                                "libsodium", "libQt6Qml", "libQt6Network", "libQt6Multimedia", "libcurl"})
        EXPECT_FALSE(loaded.contains(QString("file=") + library)) << library;
}

} // namespace kesta
