/*
 * Tests the program's settings, which are kept as places in long strings inside a JSON file, with
 * secrets in a second file beside it. Tests change one Settings object, save it, and mostly look
 * at the result through a fresh object loaded from the file. That covers padding and defaults,
 * wide characters, copies that save after one another, damaged files and a save that was killed.
 * The last test covers password hashes alone.
 */
#include "framework/library/first_start.h"
#include "framework/library/passwords.h"
#include "framework/library/settings.h"
#include "platform/core/file_lock.h"
#include "platform/core/paths.h"
#include "support/main/printers.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kesta {

class SettingsTest : public testing::Test {
protected:
    // Reads the file anew, so what it returns was really saved and not merely held in memory by
    // the object under test.
    Settings loaded() const
    {
        Settings read(path);
        read.load();
        return read;
    }

    // The order of these members matters: the path is made from the folder, and the settings from
    // the path.
    QTemporaryDir folder;
    QString path = folder.filePath("sysinit.ovl");
    Settings settings{path};
};

TEST_F(SettingsTest, MakesShortStringsWhole)
{
    writeFile(path, R"({"_xsysmark": "01", "_xsysmarka": "xyz", "_xformrgb": 0, "_xprgver": "  "})");
    settings.load();
    EXPECT_EQ(settings.getmark(1, 3), "01 ");
    // A run that reaches past place 500 is cut short: five places from 499 give the two that are
    // left, and from 501 there are none.
    EXPECT_EQ(settings.getmark(499, 5), "  ");
    EXPECT_EQ(settings.getmark(501, 1), "");
    EXPECT_EQ(settings.get2mark(400, 2), "0 ");
    // The letter that picks the string is taken without its blanks and in either case, so " A"
    // finds _xsysmarka.
    EXPECT_EQ(settings.getNmark(" A", 2, 9), "yz");
    EXPECT_EQ(settings.getNmark("j", 500, 1), "0");
    EXPECT_EQ(settings.getNmark("k", 1, 1), "");
    EXPECT_EQ(settings[setting::formColour], "#ece9d8");
    EXPECT_EQ(settings[setting::tableMode], "DBF");
    EXPECT_EQ(settings[setting::dateOrder], DateOrder::Roc);
}

TEST_F(SettingsTest, ZerosAreBlankOnlyInATextOfSeveralCharacters)
{
    EXPECT_EQ(settings[setting::defaultStore], "");
    EXPECT_EQ(settings[setting::pictureFolder], "jpg\\");
    EXPECT_EQ(settings[setting::pickingNumbers.prefix], "0");
    EXPECT_EQ(settings[setting::labelSpecWidth], 10);
    // A text of zeros that was set on purpose reads back as it is and not as blank.
    settings.set(setting::defaultStore, "000");
    EXPECT_EQ(settings[setting::defaultStore], "000");
}

TEST_F(SettingsTest, ANumberIsTheNumberItsPlacesBeginWith)
{
    // Three places, 20 where they hold no number or nothing but zeros.
    const std::vector<std::pair<QString, int>> stored{
        {"  3", 3}, {"12 ", 12}, {"007", 7}, {" 4 ", 4},  {"   ", 20}, {"000", 20},
        {"1 2", 1}, {"-2 ", -2}, {"+5 ", 5}, {"x12", 20}, {"9x ", 9},  {"", 20},
    };
    for (const auto& [text, number] : stored) {
        settings.storeExactly(setting::transactionAttempts, text);
        EXPECT_EQ(settings[setting::transactionAttempts], number) << text.toStdString();
    }
    // A wide character that the run cuts in half reads as a blank.
    settings.storeExactly({1, 80, 2}, "永");
    settings.storeExactly({1, 82, 2}, "6");
    EXPECT_EQ(settings[setting::transactionAttempts], 6);
}

TEST_F(SettingsTest, ChineseTextShiftsNothing)
{
    applyInitialSettings(settings);
    settings.set(setting::stockLinked, true);
    settings.set(setting::visitsLockedToOwner, true);
    // Chinese characters take two places each. Three for the drive and 13 x 2 for the characters
    // make 29, and the next character no longer fits whole, so the text ends there and the
    // settings behind it keep their places.
    settings.set(setting::stockFolder, "D:\\進銷存資料的資料夾名稱實在太長了");
    settings.save();
    EXPECT_EQ(loaded()[setting::stockFolder], "D:\\進銷存資料的資料夾名稱實在");
    EXPECT_TRUE(loaded()[setting::stockLinked]);
    EXPECT_TRUE(loaded()[setting::visitsLockedToOwner]);

    // Place 304 is the second half of the first Chinese character. Its other half, in 303, turns
    // blank, and the character from 305 on stays where it was.
    settings.store({1, 304}, "x");
    EXPECT_EQ(settings.getmark(300, 7), "D:\\ x銷");
    settings.save();
    EXPECT_TRUE(loaded()[setting::stockLinked]);
}

TEST_F(SettingsTest, AStaleCopySavesOnlyWhatItChanged)
{
    applyInitialSettings(settings);
    settings.save();
    Settings other = loaded();
    other.set(setting::loginRequired, true);
    other.set(setting::companyTitle, "青山健身");
    other.set(setting::formColour, "#102030");
    other.save();

    // These two already have the values set here in this older object, so they do not count as
    // changes, and the save leaves what the other copy wrote.
    settings.set(setting::loginRequired, false);
    settings.set(setting::companyTitle, "");
    settings.set(setting::amountDecimals, 2);
    settings.save();

    EXPECT_TRUE(loaded()[setting::loginRequired]);
    EXPECT_EQ(loaded()[setting::companyTitle], "青山健身");
    // The colour is stored with blue in the highest byte and red in the lowest, so #102030 becomes
    // 0x302010. The name is found whatever its case.
    EXPECT_EQ(loaded().named("_XFORMRGB"), QString::number(0x302010));
    EXPECT_EQ(loaded()[setting::amountDecimals], 2);
}

TEST_F(SettingsTest, ReportsAFileThatCannotBeReadOrWritten)
{
    writeFile(path, R"({"_xsysmark": "00)");
    EXPECT_THROW(settings.load(), Error);
    // A save also fails on a file it cannot read and leaves the broken text as it was, instead of
    // replacing it with this object's values.
    EXPECT_THROW(settings.save(), Error);
    EXPECT_EQ(readFile(path), R"({"_xsysmark": "00)");
    EXPECT_THROW(Settings(folder.filePath("missing/sysinit.ovl")).save(), Error);
}

TEST_F(SettingsTest, ASaveKilledOnItsWayHoldsNobodyUpAndLeavesNothingBeside)
{
    settings.set(setting::companyTitle, "舊的");
    settings.save();
    // A workstation killed as it saved: it held the lock, and had begun the new file beside the old.
    const pid_t saver = ::fork();
    // SIGKILL runs no destructors, so the child leaves behind whatever it had put into the folder.
    if (saver == 0) {
        LockFile lock(path + ".lock");
        lock.trySet(0, LockFile::Mode::Exclusive);
        writeFile(path + ".aB3dE9", "half a file");
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(saver, nullptr, 0);
    // A copy that somebody keeps beside.
    writeFile(path + ".bak", "a copy of the settings");

    QElapsedTimer waited;
    waited.start();
    settings.set(setting::companyTitle, "新的");
    settings.save();
    EXPECT_LT(waited.elapsed(), 1000);
    EXPECT_EQ(loaded()[setting::companyTitle], "新的");
    // The save clears away the half-written file and the lock, but a name of another form, such as
    // .bak, is left alone.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"sysinit.ovl", "sysinit.ovl.bak"}));
}

TEST_F(SettingsTest, SecretsAreSetButNeverShown)
{
    // While no password is set nothing matches, not even an empty one.
    EXPECT_FALSE(settings.matches(setting::singleAccountPassword, ""));
    EXPECT_TRUE(settings.setNamed("_xsinglepwd", "open-sesame"));
    EXPECT_TRUE(settings.setNamed("_xsmtppwd", "mail-secret"));
    EXPECT_FALSE(settings.setNamed("_xnothing", "1"));
    settings.save();

    EXPECT_FALSE(readFile(path).contains("open-sesame") || readFile(path).contains("mail-secret"));
    EXPECT_EQ(loaded().named("_xsmtppwd"), "");
    EXPECT_EQ(loaded().named("_xsinglepwd"), "");
    EXPECT_EQ(loaded().reveal(setting::smtpPassword), "mail-secret");
    // Blanks around the typed password are ignored, but a part of it does not match.
    EXPECT_TRUE(loaded().matches(setting::singleAccountPassword, " open-sesame "));
    EXPECT_FALSE(loaded().matches(setting::singleAccountPassword, "open"));
    // The secrets are kept in this second file, so without it the password is gone while the
    // settings still load.
    QFile::remove(folder.filePath("sysinit.sec"));
    EXPECT_EQ(loaded().reveal(setting::smtpPassword), "");
}

TEST(Passwords, AreSaltedAndToldFromClearOnes)
{
    const QString hash = hashPassword("");
    // The salt makes two hashes of the same password differ, so hashes can be checked only through
    // passwordMatches, not by comparing them.
    EXPECT_NE(hash, hashPassword(""));
    EXPECT_TRUE(passwordMatches(hash, ""));
    EXPECT_FALSE(isPasswordHash("$argon2id$1234"));
    // A password stored in clear does not match even itself, since only a real hash is accepted.
    EXPECT_FALSE(passwordMatches("1234", "1234"));
}

} // namespace kesta
