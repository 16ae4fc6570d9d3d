/*
 * Checks the path and file helpers against a real file system: which paths count as inside a
 * folder, how a failed operation is told, and what is left on the disk after it. Folders are
 * temporary, and the tests that lower a limit of the process do so in a child, which reports back
 * through say and hear, so that the other tests keep their own limits.
 */
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "support/main/printers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <filesystem>
#include <sys/resource.h>

namespace kesta {
namespace {

TEST(Paths, AreStoredRelativeOnlyInsideTheBase)
{
    // Backslashes count as separators, and the step up through photo is folded away.
    EXPECT_EQ(resolvePath("/site", "photo\\..\\rpt\\a.yaml"), "/site/rpt/a.yaml");
    EXPECT_EQ(storedPath("/site", "/site/photo/a.jpg"), "photo/a.jpg");
    // The text of /site2 begins with /site, but a base matches only up to a whole folder name, so
    // the path stays absolute.
    EXPECT_EQ(storedPath("/site", "/site2/a.jpg"), "/site2/a.jpg");
}

TEST(Paths, CannotLeaveAFolderUnnoticed)
{
    const QTemporaryDir root;
    const QString site = root.filePath("site");
    makeFolder(site);
    // The link up leads to the parent of site, so up/site/a comes back inside while up/a does not.
    // The link dangling points outside at something that does not exist, and must still count as
    // outside.
    QFile::link(root.path(), site + "/up");
    QFile::link(root.filePath("missing"), site + "/dangling");
    for (const char* path : {"", "/new/a.txt", "/up/site/a", "/..a"})
        EXPECT_TRUE(isInside(site, site + path)) << path;
    // Links are followed before a step up is taken: up/../site goes to the root's own parent,
    // although folding the text alone would give site/site, which looks inside.
    for (const char* path : {"2", "/../a", "\\..\\a", "/up/a", "/up/../site", "/dangling"})
        EXPECT_FALSE(isInside(site, site + path)) << path;
}

TEST(Paths, FindReadAndWriteFilesOrNameTheOneThatFailed)
{
    const QTemporaryDir folder;
    writeFile(folder.filePath("Logo.BMP"), "x");
    EXPECT_EQ(readFile(findFile(folder.path(), "logo.bmp")), "x");
    EXPECT_EQ(findFile(folder.path(), "other"), "");
    const auto namesFile = testing::ThrowsMessage<Error>(testing::HasSubstr("a.txt"));
    EXPECT_THAT([&] { readFile(folder.filePath("a.txt")); }, namesFile);
    EXPECT_THAT([&] { writeFile(folder.filePath("none/a.txt"), "x"); }, namesFile);
}

TEST(Paths, TheSystemsRefusalsAreToldInTheProgramsWords)
{
    using enum FileAccess;
    // The same code may need other words by what was tried: ENOENT means a missing file when
    // reading, but a missing folder when writing, since a write would create the file itself.
    const std::tuple<int, FileAccess, QString> codes[] = {
        {ENOSPC, Writing, "磁碟空間不足"},
        {EDQUOT, Writing, "磁碟空間不足"},
        {EIO, Reading, "磁碟讀寫失敗"},
        {EACCES, Reading, "沒有讀取權限"},
        {EACCES, Writing, "資料夾唯讀或沒有寫入權限"},
        {EROFS, Writing, "資料夾唯讀或沒有寫入權限"},
        {ENOENT, Reading, "檔案不存在"},
        {ENOENT, Writing, "資料夾不存在"},
        {ENAMETOOLONG, Reading, "檔名或路徑太長"},
        {EMFILE, Writing, "同時開啟的檔案太多"},
        {EXDEV, Writing, "不能搬移到另一個磁碟"},
        // One that the program has no words for keeps the system's after its own.
        {ENODEV, Writing, "系統拒絕 (" + qt_error_string(ENODEV) + ")"},
    };
    for (const auto& [code, access, told] : codes)
        EXPECT_EQ(causeOfCode(code, access), told) << code;

    // Qt's refusals of a file, whether the system's or its own.
    const QTemporaryDir folder;
    writeFile(folder.filePath("a.txt"), "x");
    // Takes the file as a QFileDevice so that QFile and QSaveFile go through the same check. The
    // cause is asked of the object that failed, while it still holds its error.
    const auto refusedOpen = [](QFileDevice&& file, QIODevice::OpenMode mode, FileAccess access) {
        EXPECT_FALSE(file.open(mode)) << file.fileName().toStdString();
        return failureOf(file, access);
    };
    EXPECT_EQ(refusedOpen(QFile(folder.filePath("none.txt")), QIODevice::ReadOnly, Reading), "檔案不存在");
    EXPECT_EQ(refusedOpen(QFile(folder.filePath("a.txt/b.txt")), QIODevice::ReadOnly, Reading),
              "路徑中有一段不是資料夾");
    EXPECT_EQ(refusedOpen(QFile(folder.filePath(QString(300, 'n'))), QIODevice::WriteOnly, Writing), "檔名或路徑太長");
    EXPECT_EQ(refusedOpen(QFile(folder.path()), QIODevice::WriteOnly, Writing), "已有同名的資料夾");
    EXPECT_EQ(refusedOpen(QSaveFile(folder.path()), QIODevice::WriteOnly, Writing), "已有同名的資料夾");
    QFile moved(folder.filePath("a.txt"));
    EXPECT_FALSE(moved.rename(folder.filePath("none/a.txt")));
    // With no access given, failureOf answers in the words for writing: the missing folder, not a
    // missing file.
    EXPECT_EQ(failureOf(moved), "資料夾不存在");
    EXPECT_THAT([&] { writeFile(folder.path(), "x"); },
                testing::ThrowsMessage<Error>(testing::EndsWith("：已有同名的資料夾")));

    // Qt tells a file that no more can be opened as it tells a full disk; its cause is another.
    ChildProcess child([&](const ChildProcess::Say& say) {
        // With a limit of 3 only descriptors 0 to 2 may be used, which the standard streams hold,
        // so the next open fails with EMFILE. The hard limit is lowered too, and an ordinary
        // process cannot raise that again.
        const rlimit limit{3, 3};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        QFile file(folder.filePath("a.txt"));
        file.open(QIODevice::ReadOnly);
        say(failureOf(file, Reading).toStdString());
    });
    EXPECT_EQ(child.hear(), "同時開啟的檔案太多");
}

TEST(Paths, AWriteOrACopyThatTheDiskRefusesLeavesTheOldFileAndNoOther)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("a.txt"), larger = folder.filePath("larger.txt");
    writeFile(file, "old");
    writeFile(larger, QByteArray(8192, 'x'));
    // A process that may write no file beyond 4 KiB is refused the rest, as by a full disk.
    ChildProcess child([&](const ChildProcess::Say& say) {
        const rlimit limit{4096, 4096};
        // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets
        // the write fail with EFBIG, which the helpers can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Both ways of replacing a.txt need 8192 bytes where 4096 are allowed, so each must throw;
        // a "done" would fail the match in the parent.
        for (const auto& write : {std::function<void()>([&] { writeFile(file, QByteArray(8192, 'y')); }),
                                  std::function<void()>([&] { copyFile(larger, file); })}) {
            try {
                write();
                say("done");
            } catch (const Error& failure) {
                say(failure.message().toStdString());
            }
        }
    });
    for (int written = 0; written < 2; ++written)
        EXPECT_THAT(child.hear(),
                    testing::AllOf(testing::HasSubstr("a.txt"), testing::HasSubstr("檔案超過系統允許的大小")));
    EXPECT_EQ(readFile(file), "old");
    // Hidden files are listed as well, so that a temporary file left by a refused write would
    // show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt", "larger.txt"}));
}

/// Sets a folder's time of change, as a change made at that time leaves it.
void changedAt(const QString& folder, std::filesystem::file_time_type time)
{
    std::filesystem::last_write_time(folder.toStdString(), time);
}

TEST(Paths, FindFilesPutIntoAFolderOrTakenOutSinceItWasLookedIn)
{
    using namespace std::chrono_literals;
    const QTemporaryDir folder;
    const QString program = folder.filePath("scr_a.JS");
    const auto now = std::filesystem::file_time_type::clock::now();
    changedAt(folder.path(), now - 1h);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), "");
    writeFile(program, "x");
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), program);
    // Puts the folder back to the very time at which the first lookup found nothing. That earlier
    // answer must not return, now that the file is there.
    changedAt(folder.path(), now - 1h);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), program);
    QFile::remove(program);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), "");

    // A file system that keeps times to seconds gives a change in the same second as the one before the same time.
    changedAt(folder.path(), now - 1s);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), "");
    writeFile(program, "x");
    // The folder now shows the same time as at the lookup before the file was written, so an
    // answer kept by that time alone would still say that there is none. A time this recent cannot
    // prove the folder unchanged.
    changedAt(folder.path(), now - 1s);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), program);
}

} // namespace
} // namespace kesta
