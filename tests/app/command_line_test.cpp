#include "app/command_line.h"
#include "platform/core/error.h"
#include "support/main/printers.h"

namespace kesta {

namespace {

CommandLine parsed(const QString& arguments)
{
    return parseCommandLine(QProcess::splitCommand("kesta " + arguments));
}

} // namespace

TEST(CommandLine, ReadsItsOptions)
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

TEST(CommandLine, RefusesMistakesAndPasswords)
{
    for (const char* arguments : {"--menu other", "--folder", "--folder=", "--colour", "stray", "--database club.db",
                                  "--database postgresql://desk:secret@server/club",
                                  "--database postgresql://server/club?user=desk&%70assword=secret"})
        EXPECT_THROW(parsed(arguments), Error) << arguments;
}

} // namespace kesta
