#include "platform/core/paths.h"
#include "support/main/printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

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

} // namespace
} // namespace kesta
