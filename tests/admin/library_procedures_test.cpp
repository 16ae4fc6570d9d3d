/*
 * Calls the maintenance and outside service procedures directly, without screens, and checks their
 * result codes, the messages they raise and the bytes or files they leave. Expected messages are
 * queued on the prompter before the call that raises them. Mail, fax and server lookup run against
 * substitutes that record the call or give a fixed answer, so nothing leaves the computer.
 */
#include "admin/rules/outside_services.h"
#include "admin/rules/table_file_repair.h"
#include "admin/rules/weekly_backup.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class LibraryProcedures : public SiteTest {
protected:
    const QString path = siteFolder() + "/CTM.DBF";
};
KESTA_ON_BOTH_ENGINES(LibraryProcedures);

// Builds a table file whose header may lie. The count is stored in two words, low first: 70000 is
// 4464 and 1, as 65536 + 4464 = 70000. The size follows the true number of records, 97 bytes of
// header, 3 for each record and 1 at the end, whatever lengths the header claims.
QByteArray tableFile(char type, int storedCount, int records, int headerLength = 97, int recordLength = 3)
{
    const QByteArray head = type + QByteArray(3, 1) + Dec2Word(storedCount % 65536) + Dec2Word(storedCount / 65536) +
                            Dec2Word(headerLength) + Dec2Word(recordLength);
    return head.leftJustified(97 + records * 3 + 1, ' ');
}

TEST_P(LibraryProcedures, TableAndMemoHeadersAreRepairedFromTheFileSize)
{
    EXPECT_EQ(UFIXDBF(path), repair::fileNotFound);
    // Files that must come back byte for byte: a correct one, one cut to 64 bytes, one of an
    // unaccepted type, and three whose header or record length cannot be right. The header length
    // 500, for example, exceeds the whole file of 97 + 21 + 1 = 119 bytes.
    const std::pair<QByteArray, int> untouched[] = {
        {tableFile(0x30, 70000, 70000), 0}, {tableFile(0x30, 1, 1).left(64), -11}, {tableFile(0x01, 5, 7), -12},
        {tableFile(0x30, 5, 7, 64), -13},   {tableFile(0x30, 5, 7, 500), -13},     {tableFile(0x30, 5, 7, 97, 0), -13},
    };
    for (const auto& [bytes, result] : untouched) {
        writeFile(path, bytes);
        EXPECT_EQ(UFIXDBF(path), result);
        EXPECT_TRUE(readFile(path) == bytes);
    }
    writeFile(path, tableFile('\xF5', 5, 70000));
    // A repair returns the type byte, read as unsigned although char may be signed.
    EXPECT_EQ(UFIXDBF(path), 0xF5);
    EXPECT_TRUE(readFile(path) == tableFile('\xF5', 70000, 70000));

    writeFile(path, QByteArray::fromHex("0000000177770040").leftJustified(64 * 300 + 5));
    EXPECT_EQ(UFIXFPT(path), 0);
    // The memo file has 64 * 300 + 5 bytes and blocks of 0x40 = 64, so the next free block becomes
    // 300, or 0x12c, with the 5 odd bytes ignored. The two bytes after it are cleared, and the
    // ninth, a padding blank, stays.
    EXPECT_EQ(readFile(path).left(9).toHex(), "0000012c0000004020");
}

TEST_P(LibraryProcedures, FixTableKeepsACopyAndLeavesOurOwnContainersAlone)
{
    writeFile(path, tableFile(0x00, 5, 7));
    prompter.expectFileChoice(path);
    for (const char* step : {"檢查文件類型", "已修復", "共修覆    2個錯誤"})
        expectMessage(step);
    // Two errors: the type byte, which becomes 0x30, and the count of 5 for 7 records.
    EXPECT_EQ(FixTable(site, "", true, true), 2);
    EXPECT_EQ(readFile(path), tableFile(0x30, 7, 7));
    EXPECT_EQ(readFile(siteFolder() + "/CTM.FIX"), tableFile(0x00, 5, 7));
    EXPECT_EQ(FixTable(site, "CTM.DBF", false, false), 0);
    EXPECT_EQ(FixTable(site, "data/kd.sqlite", false, false), -2);
}

TEST_P(LibraryProcedures, TheWeeklyBackupReplacesOnlyItsOwnWeekday)
{
    const QTemporaryDir disk;
    site.settings().set(setting::backupDrive, disk.filePath("unplugged"));
    expectMessage("備份磁碟不存在");
    EXPECT_FALSE(backup7(site));
    site.settings().set(setting::backupDrive, disk.path());
    expectMessage("KESTAV060]", Answer::No);
    EXPECT_FALSE(backupcld(site));

    // A Sunday, which goes to folder 7.
    setNow(Date(2026, 3, 22));
    writeFile(site.folder().programs() + "/old.js", "1");
    expectMessage("產生備份目錄", Answer::Yes);
    expectMessage("備份完成");
    EXPECT_TRUE(backup7(site));
    // Renamed between two backups of the same day: old.js must vanish from the backup, which shows
    // that the folder is replaced and not added to.
    QFile::rename(site.folder().programs() + "/old.js", site.folder().programs() + "/new.js");
    addRow(ctm, {{ctm.ctmno, "M1"}});
    expectMessage("備份完成");
    EXPECT_TRUE(backup7(site));
    const QString sunday = disk.filePath("QX_BACK/KESTAV060/7");
    EXPECT_THAT(QDir(sunday + "/prg").entryList(QDir::Files), ElementsAre("new.js"));
    EXPECT_TRUE(QFile::exists(sunday + "/sysinit.ovl"));
    EXPECT_EQ(containerFilesIn(sunday + "/data", containers()).count(from(ctm)), 1);
    EXPECT_TRUE(prompter.statuses.contains("資料整理中>1>>2--3--4--5--6--7--OK"));
}

TEST_P(LibraryProcedures, MailUsesTheStoredAccountAndReportsFailure)
{
    site.settings().set(setting::smtpHost, "mail.example");
    site.settings().set(setting::smtpPassword, "hunter2");
    writeFile(path, "x");
    const MailOrder order{"a@example.tw", "b@example.tw;c@example.tw", "通知", "<html>您好",
                          "gone.txt;CTM.DBF;;sysinit.ovl"};
    expectMessage("郵件已傳送成功至\nb@example.tw;c@example.tw");
    EXPECT_TRUE(SendMailByGmail(site, order));
    const auto& [account, mail] = desktop.mails.at(0);
    EXPECT_TRUE(account.secure && account.port == 465 && account.password == "hunter2" && mail.html);
    // Of the four entries only CTM.DBF is attached; the missing file and the blank entry do not
    // stop the mail.
    EXPECT_THAT(mail.attachments, ElementsAre(path));
    EXPECT_THAT(mail.blindCopies, ElementsAre("a@example.tw"));

    desktop.equipped = false;
    expectMessage("錯誤訊息: ");
    EXPECT_FALSE(SendMailByGmail(site, order));
}

TEST_P(LibraryProcedures, FaxStepsSucceedOnlyInOrder)
{
    struct Server : FaxServer {
        int send(const FaxJob& job) override { return job.number.toInt(); }
    };
    // Knows FAX1 alone, so "FAX1 office" connects only if the name is cut at the blank.
    Fax fax(site, [](const QString& name) { return name == "FAX1" ? std::make_unique<Server>() : throw Error(name); });
    QList<int> marks;
    writeFile(path, "x");
    for (const char* server : {"FAX2", "FAX1 office"}) {
        fax.MSFaxon(server);
        marks << fax.npassokmark;
        fax.MSFaxSetdoc(path);
        marks << fax.npassokmark;
        fax.MSFaxsend("王", "42");
        marks << fax.npassokmark;
    }
    expectMessage("未設定傳真號碼");
    fax.MSFaxsend("王", "");
    // Each step leaves its number, negative on failure, and without a server the later steps fail
    // too. The last send lacks a fax number, giving -3, while 42 is still the job of the send
    // before.
    EXPECT_THAT(marks << fax.npassokmark << fax.njobno, ElementsAre(-1, -2, -3, 1, 2, 3, -3, 42));
}

TEST_P(LibraryProcedures, ServersAndSystemsAreNamed)
{
    const auto browse = [](const QString& driver) {
        return driver.contains("Native") ? "SERVER={b, ,A};{x}" : "SERVER={a,C}";
    };
    // The lists of both drivers are merged: a and A count as one, the blank name is dropped, and
    // capitals sort before b.
    EXPECT_THAT(GetSQLServersList(site, browse), ElementsAre("A", "C", "b"));
    // The first flag tells a workstation from a server of the same version number, the second 64
    // from 32 bits.
    EXPECT_EQ(getOS({"Windows 6.01", true, true}), "WIN7 (64-bit)");
    EXPECT_EQ(getOS({"Windows 6.01", false, false}), "WIN2008R2 (32-bit)");
    EXPECT_EQ(getOS({"Windows 6.02", false, true}), "(Unknown) (64-bit)");
    EXPECT_EQ(getOS({"Linux 24.04", true, true}), "(Unknown) (64-bit)");
}

} // namespace
} // namespace kesta
