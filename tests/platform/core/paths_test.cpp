#include "platform/core/paths.h"
#include "support/main/printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <filesystem>

namespace kesta {
namespace {

TEST(Paths, AreStoredRelativeOnlyInsideTheBase)
{
    EXPECT_EQ(resolvePath("/site", "photo\\..\\rpt\\a.yaml"), "/site/rpt/a.yaml");
    EXPECT_EQ(storedPath("/site", "/site/photo/a.jpg"), "photo/a.jpg");
    EXPECT_EQ(storedPath("/site", "/site2/a.jpg"), "/site2/a.jpg");
}

TEST(Paths, CannotLeaveAFolderUnnoticed)
{
    const QTemporaryDir root;
    const QString site = root.filePath("site");
    makeFolder(site);
    QFile::link(root.path(), site + "/up");
    QFile::link(root.filePath("missing"), site + "/dangling");
    for (const char* path : {"", "/new/a.txt", "/up/site/a", "/..a"})
        EXPECT_TRUE(isInside(site, site + path)) << path;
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
    changedAt(folder.path(), now - 1h);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), program);
    QFile::remove(program);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), "");

    // A file system that keeps times to seconds gives a change in the same second as the one before the same time.
    changedAt(folder.path(), now - 1s);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), "");
    writeFile(program, "x");
    changedAt(folder.path(), now - 1s);
    EXPECT_EQ(findFile(folder.path(), "Scr_A.js"), program);
}

} // namespace
} // namespace kesta
