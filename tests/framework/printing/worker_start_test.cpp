// Where the worker that runs the site's programs cannot be started, a screen's program and a site button keep their
// own messages, and the first of them in a session adds why. Seen from a copy of these tests laid out with the worker
// missing, or there but not executable, so that the build's own programs stay as they are.

#include "framework/printing/printer_setup.h"
#include "framework/screens/screens.h"
#include "platform/core/modules.h"
#include "platform/core/paths.h"
#include "support/clerk/clerk.h"

#include <QProcess>
#include <QTemporaryDir>

namespace kesta {
namespace {

const char* const causeVariable = "KESTA_TEST_WORKER_CAUSE";
const QString missing = "程式安裝不完整：找不到執行調整程式的程式 kesta-script-worker";
const QString notExecutable = "程式安裝不完整：執行調整程式的程式 kesta-script-worker 不是可執行的檔案";

// Run only by the copy that the test below lays out; the variable holds the cause it expects, and whether the button
// comes first.
class WithoutTheWorker : public SqliteSiteTest {
protected:
    WithoutTheWorker()
    {
        writeFile(site.folder().programs() + "/Scr_pnames.js", "ooKey.caption = '名冊';");
        writeFile(site.folder().programs() + "/btnmark_click.js", "msgbox('S標記完成');");
    }

    Clerk& openScreen() { return clerk.open("pnames"); }
    Clerk& pressButton()
    {
        return clerk.run([this] {
            const std::unique_ptr<QPushButton> button(udfbtn(site, "btnmark"));
            button->click();
        });
    }

    Clerk clerk{*this, {[](Registry& registry) {
                    registry.add("pnames", [] {
                        return ReportDialog{.caption = "名冊",
                                            .criteria = Form{RangeField{"會員代號 從", reference::member()}},
                                            .run = [](Screen&, const OutputRequest&) -> Outcome<Printout> {
                                                return Refusal{"S無資料"};
                                            }};
                    });
                    addLookups(registry, {.picker = "seekctm"}, [](const Opening&) {
                        return Lookups{.key = ctm.ctmno, .columns = {Field{"代號", ctm.ctmno}}};
                    });
                }}};
};

TEST_F(WithoutTheWorker, DISABLED_TheFirstMessageOfTheSessionSaysWhy)
{
    const QStringList given = qEnvironmentVariable(causeVariable).split(u'|');
    ASSERT_EQ(given.size(), 2);
    const QString& cause = given[0];
    const bool buttonFirst = given[1] == "button";
    const QString screenSays = "調整程式prg/Scr_pnames.js有誤,請修正";
    const QString buttonSays = "程式檔btnmark_click未建立,請先建立!";

    if (buttonFirst) {
        EXPECT_EQ(pressButton().message(), buttonSays + '\n' + cause);
        clerk.acknowledge(buttonSays);
    }
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(openScreen().message(), screenSays + (time == 0 && !buttonFirst ? '\n' + cause : QString()));
        clerk.acknowledge(screenSays).press("exitbtn");
    }
    EXPECT_EQ(pressButton().message(), buttonSays);
    clerk.acknowledge(buttonSays);
}

TEST(WorkerStart, AnIncompleteInstallationIsToldOnceWithTheWorkersFileAndWhy)
{
    // The copy lies as the build lays the tests out: the worker's folder is where it would be beside them.
    const QDir own(QCoreApplication::applicationDirPath());
    const QString workerFolder = own.relativeFilePath(programFolders().front());
    QString worker;
    for (const QString& folder : programFolders()) {
        if (QFileInfo(QDir(folder).filePath("kesta-script-worker")).isExecutable()) {
            worker = QDir(folder).filePath("kesta-script-worker");
            break;
        }
    }
    ASSERT_FALSE(worker.isEmpty());

    const struct {
        bool present;
        const char* first;
        const QString& cause;
    } cases[] = {{false, "screen", missing}, {true, "button", notExecutable}};
    for (const auto& [present, first, cause] : cases) {
        QTemporaryDir copy;
        ASSERT_TRUE(copy.isValid());
        const QDir tests(copy.filePath("tests"));
        const QDir workers(QDir::cleanPath(tests.filePath(workerFolder)));
        ASSERT_TRUE(QDir().mkpath(tests.path()) && QDir().mkpath(workers.path()));
        const QString program = tests.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
        if (present) {
            const QString copied = workers.filePath("kesta-script-worker");
            ASSERT_TRUE(QFile::copy(worker, copied));
            ASSERT_TRUE(QFile::setPermissions(copied, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(causeVariable, cause + '|' + first);
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(program, {"--gtest_also_run_disabled_tests", "--gtest_brief=1",
                            "--gtest_filter=WithoutTheWorker.DISABLED_TheFirstMessageOfTheSessionSaysWhy"});
        ASSERT_TRUE(run.waitForFinished(120'000));
        const QString said = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains("1 test")) << said.toStdString();
    }
}

} // namespace
} // namespace kesta
