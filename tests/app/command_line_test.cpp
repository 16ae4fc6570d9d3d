#include "app/command_line.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "support/main/printers.h"

namespace kesta {

namespace {

CommandLine parsed(const QString& arguments)
{
    return parseCommandLine(QProcess::splitCommand("kesta " + arguments));
}

/// The user's own configuration, where the program remembers a folder, is a new one.
class CommandLines : public testing::Test {
protected:
    CommandLines() { qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8()); }
    ~CommandLines() override { qunsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir configuration;
};

} // namespace

TEST_F(CommandLines, ReadsItsOptions)
{
    const CommandLine line = parsed("--folder 青山 --menu member --database postgresql://desk@server:5433/club");
    EXPECT_EQ(line.folder, "青山");
    EXPECT_EQ(line.menu, MenuChoice::Member);
    EXPECT_EQ(line.database, "postgresql://desk@server:5433/club");
    EXPECT_EQ(parsed("--menu funiomeb2").menu, MenuChoice::MemberLauncher);
    EXPECT_EQ(parsed("--database=").database, "");
    EXPECT_EQ(parsed("-platform offscreen").database, std::nullopt);
    EXPECT_TRUE(parsed("").folder.endsWith("/kesta"));
    EXPECT_TRUE(parsed("--help").answer.contains("--database"));
    EXPECT_TRUE(parsed("--end-when-painted").endWhenPainted);
    EXPECT_FALSE(parsed("").endWhenPainted);
}

TEST_F(CommandLines, RefusesMistakesAndPasswords)
{
    for (const char* arguments : {"--menu other", "--folder", "--folder=", "--colour", "stray", "--database club.db",
                                  "--database postgresql://desk:secret@server/club",
                                  "--database postgresql://server/club?user=desk&%70assword=secret"})
        EXPECT_THROW(parsed(arguments), Error) << arguments;
}

// A start from the desktop's menu has no --folder, and must open the club's folder, not an empty one of its own.
TEST_F(CommandLines, StartsWithoutAFolderInTheOneOfTheLastStartWithOne)
{
    using enum CommandLine::Folder;
    EXPECT_EQ(parsed("").folderChoice, Usual);
    EXPECT_NO_THROW(checkRememberedFolder(parsed("")));
    EXPECT_EQ(parsed("--folder 青山").folderChoice, Given);

    rememberFolder("青山");
    EXPECT_EQ(readFile(rememberedFolderFile()), QDir::current().filePath("青山").toUtf8() + '\n')
        << "kept by its absolute path";
    EXPECT_TRUE(parsed("--help").answer.contains("/青山")) << "--help names it";
    const QTemporaryDir clubs;
    const QString club = clubs.filePath(" 青山 會館 ");
    ASSERT_TRUE(QDir().mkpath(club));
    rememberFolder(club);
    for (const char* arguments : {"", "--menu member", "--database="}) {
        EXPECT_EQ(parsed(arguments).folder, club) << arguments;
        EXPECT_EQ(parsed(arguments).folderChoice, Remembered) << arguments;
    }
    EXPECT_NO_THROW(checkRememberedFolder(parsed("")));
    EXPECT_EQ(parsed("--folder other").folder, "other");

    // A shared folder whose disk is not there is told, not set up anew.
    ASSERT_TRUE(QDir(club).removeRecursively());
    EXPECT_THROW(checkRememberedFolder(parsed("")), Error);
    EXPECT_NO_THROW(checkRememberedFolder(parsed("--folder \"" + club + "\"")));
}

TEST_F(CommandLines, SaysWhyAFolderCannotBeRemembered)
{
    writeFile(configuration.filePath("kesta"), "a file where the folder goes");
    EXPECT_THROW(rememberFolder("/srv/club"), Error);
    EXPECT_EQ(parsed("").folderChoice, CommandLine::Folder::Usual);
}

} // namespace kesta
