// The walk runs on an X server of its own at the size of a small office display, so that the window system decides
// where each key goes, as it does at a desk.

#include <QApplication>
#include <QProcess>
#include <gmock/gmock.h>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    QProcess server;
    // The server ends with this program, even when a failure ends it early.
    server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"});
    if (!server.waitForReadyRead(60'000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + server.readAllStandardOutput().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qputenv("LC_ALL", "C.UTF-8");
    int status = 0;
    {
        QApplication application(argc, argv);
        status = RUN_ALL_TESTS();
    }
    server.terminate();
    server.waitForFinished();
    return status;
}
