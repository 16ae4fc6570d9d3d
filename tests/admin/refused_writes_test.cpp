#include "admin/rules/backup.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/maintenance.h"
#include "platform/db/small_disk.h"
#include "platform/files/csv_writer.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

#include <QDirIterator>

namespace kesta {
namespace {

constexpr auto filler = "filler";
constexpr auto diskFull = "磁碟空間不足";
constexpr qint64 diskBytes = 32 << 20;

/// Each file below the folder with its contents, but the one that fills the disk.
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); each.hasNext();) {
        const QString path = each.next();
        if (each.fileName() != filler)
            files[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

/// What differs between the two, by name, or "".
std::string differences(const std::map<QString, QByteArray>& found, const std::map<QString, QByteArray>& expected)
{
    std::string said;
    for (const auto& [name, contents] : found)
        if (!expected.contains(name) || expected.at(name) != contents)
            said += " " + name.toStdString() + (expected.contains(name) ? " changed" : " is new");
    for (const auto& [name, contents] : expected)
        if (!found.contains(name))
            said += " " + name.toStdString() + " is gone";
    return said;
}

class RefusedWrites : public SiteTest {
protected:
    /// What a child says, one line after the other, that works at a desk of its own with `folder` a small disk; only
    /// "skip: " and why, where it cannot mount one.
    std::vector<std::string> onSmallDisk(const QString& folder,
                                         const std::function<void(Workstation&, const ChildProcess::Say&)>& work)
    {
        db.close();
        std::vector<std::string> heard;
        {
            ChildProcess child([&](const ChildProcess::Say& say) {
                if (const std::string why = mountSmallDisk(folder, diskBytes); !why.empty()) {
                    say("skip: " + why);
                    return;
                }
                Workstation desk(siteFolder());
                work(desk, say);
            });
            for (std::string said = child.hear(); !said.empty(); said = child.hear())
                heard.push_back(said);
        }
        db.reopen();
        return heard;
    }

    /// Fills the folder's disk to that room, and says what the work threw or "done", then a blank and what differs in
    /// the folder from `expected` (the blank alone where nothing does: an empty line would end the hearing).
    static void tryWith(const QString& folder, qint64 room, const std::function<void()>& work,
                        const std::map<QString, QByteArray>& expected, const ChildProcess::Say& say)
    {
        fillDisk(folder + u'/' + filler, room);
        std::string outcome = "done";
        try {
            work();
        } catch (const Error& failure) {
            outcome = failure.message().toStdString();
        }
        QFile::remove(folder + u'/' + filler);
        say(outcome);
        say(" " + differences(filesIn(folder), expected));
    }
};
KESTA_ON_BOTH_ENGINES(RefusedWrites);

TEST_P(RefusedWrites, ASaveOrAnExportThatTheDiskRefusesLeavesTheOldFileAndSaysWhy)
{
    addRow(ctm, {{ctm.ctmno, "M00001"}, {ctm.ctmname, "王小明"}});
    const QString disk = siteFolder() + "/disk";
    makeFolder(disk);
    writeFile(disk + "/sysinit.ovl", readFile(site.folder().settingsFile()));
    writeFile(disk + "/members.csv", "舊的匯出");
    const auto before = filesIn(disk);
    const std::vector<std::string> heard = onSmallDisk(disk, [&](Workstation& desk, const ChildProcess::Say& say) {
        const auto save = [&] {
            Settings settings(disk + "/sysinit.ovl");
            settings.load();
            settings.set(setting::companyTitle, QString(3000, u'新'));
            settings.save();
        };
        const auto exportMembers = [&] { writeCsv(disk + "/members.csv", desk.db.rows(from(ctm))); };
        tryWith(disk, 0, save, before, say);
        // Room for the lock of the settings, but not for the settings.
        tryWith(disk, 4096, save, before, say);
        tryWith(disk, 0, exportMembers, before, say);
    });
    if (heard.size() == 1 && heard[0].starts_with("skip: "))
        GTEST_SKIP() << heard[0];
    ASSERT_EQ(heard.size(), 6);
    for (size_t said = 0; said < heard.size(); said += 2) {
        SCOPED_TRACE(said);
        EXPECT_THAT(heard[said], testing::HasSubstr(diskFull));
        EXPECT_EQ(heard[said + 1], " ") << "the old files as they were, and no other";
    }
}

TEST_P(RefusedWrites, ABackupIsReplacedWholeOrNotAtAll)
{
    addRow(ctm, {{ctm.ctmno, "M00001"}, {ctm.ctmname, "王小明"}});
    const QString bak = site.folder().backups();
    ASSERT_FALSE(backUp(site, {"data", "bak"}).refused());
    const auto old = filesIn(bak);
    addRow(ctm, {{ctm.ctmno, "M00002"}, {ctm.ctmname, "李大同"}});
    site.settings().set(setting::companyTitle, "新的抬頭");
    site.settings().save();

    const std::vector<std::string> heard = onSmallDisk(bak, [&](Workstation& desk, const ChildProcess::Say& say) {
        const auto backUpNow = [&] { std::ignore = backUp(desk.site, {"data", "bak"}); };
        // The room that the new backup takes beside the old.
        const qint64 before = roomOn(bak);
        makeFolder(bak + "/trial");
        std::ignore = backUp(desk.site, {"data", "bak/trial"});
        const qint64 needed = before - roomOn(bak);
        QDir(bak + "/trial").removeRecursively();
        // Among them room for the new data files, but not for the settings beside them.
        const qint64 settings = QFileInfo(desk.site.folder().settingsFile()).size();
        for (const qint64 room : {qint64(0), needed / 2, needed - settings, needed - 1})
            tryWith(bak, room, backUpNow, old, say);
        // With room enough, also for what a backup writes on the way.
        tryWith(bak, 3 * needed, backUpNow, {}, say);
        say(containerFilesIn(bak, containers()).exists(from(ctm).where(ctm.ctmno == "M00002")) &&
                    readFile(bak + "/sysinit.ovl") == readFile(desk.site.folder().settingsFile())
                ? "new"
                : "not the new backup");
    });
    if (heard.size() == 1 && heard[0].starts_with("skip: "))
        GTEST_SKIP() << heard[0];
    ASSERT_EQ(heard.size(), 11);
    for (size_t said = 0; said < 8; said += 2) {
        SCOPED_TRACE(said);
        EXPECT_THAT(heard[said], testing::HasSubstr(diskFull));
        EXPECT_EQ(heard[said + 1], " ") << "the old backup as it was, and no other file";
    }
    EXPECT_EQ(heard[8], "done");
    EXPECT_EQ(heard[10], "new");
}

} // namespace
} // namespace kesta
