// A club that today's program filled, every module of it, as the sample program does: rebuilt by the structure update,
// backed up, and restored into another folder or into its own through another path to it, it holds every value that it
// held.

#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "framework/library/first_start.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"
#include "sample/data/sample.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

/// Every value of every table, and the settings but for where the data are, which a restore leaves as they were.
QString everythingOf(const Site& site)
{
    Settings settings = site.settings();
    settings.set(setting::databaseUrl, "postgresql:///club");
    return contentsOf(site.db()) + "\n" + QString::fromUtf8(settings.toFile());
}

class TodaysClub : public EngineTest, public NewSiteFolder {
protected:
    TodaysClub() : NewSiteFolder(GetParam())
    {
        Workstation desk(siteFolder());
        fillSample(desk.site, 20);
    }

    /// A member more and another title, which the restore is to take back.
    void changeTheClub() const
    {
        Workstation desk(siteFolder());
        desk.addRow(ctm, {{ctm.ctmno, "Z99999"}, {ctm.ctmname, "備份後的會員"}});
        desk.site.settings().set(setting::companyTitle, "備份後的抬頭");
        desk.site.settings().save();
    }
};
KESTA_ON_BOTH_ENGINES(TodaysClub);

TEST_P(TodaysClub, RebuiltByTheStructureUpdateKeepsEveryValue)
{
    Workstation desk(siteFolder());
    const QString before = everythingOf(desk.site);
    ASSERT_GT(desk.db.count(from(paychaic)), 0) << "the sample paid nothing";
    const auto plan = planUpdate(desk.site, updateInPlace);
    ASSERT_FALSE(plan.refused()) << qPrintable(plan.message());
    const Verdict updated = updateStructure(desk.site, *plan);
    ASSERT_FALSE(updated.refused()) << qPrintable(updated.message());
    EXPECT_TRUE(isStructureCurrent(desk.site));
    EXPECT_EQ(everythingOf(desk.site), before);
    EXPECT_EQ(everythingOf(Workstation(siteFolder()).site), before);
}

TEST_P(TodaysClub, RestoredIntoAnotherFolderOrThroughAnotherPathToItsOwnHoldsEveryValueOfItsBackup)
{
    QString backedUp;
    {
        Workstation desk(siteFolder());
        ASSERT_FALSE(backUp(desk.site, {"data", "bak"}).refused());
        backedUp = everythingOf(desk.site);
    }
    {
        SCOPED_TRACE("into another folder");
        const NewSiteFolder other(GetParam());
        Workstation desk(other.siteFolder());
        const Verdict restored = restore(desk.site, {siteFolder() + "/bak", "data"});
        ASSERT_FALSE(restored.refused()) << qPrintable(restored.message());
        EXPECT_EQ(everythingOf(Workstation(other.siteFolder()).site), backedUp);
    }

    const QString name = QFileInfo(siteFolder()).fileName(), beside = siteFolder() + "-beside";
    const QString link = siteFolder() + "-連結";
    makeFolder(beside);
    ASSERT_TRUE(QFile::link(siteFolder(), link));
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(QFileInfo(siteFolder()).path());
    QStringList ways{link, beside + "/../" + name, name, "./" + name + "/../" + name};
    // On a server, its data reached by the other form of the address.
    if (GetParam() == Engine::Postgres) {
        Settings settings(siteFolder() + "/sysinit.ovl");
        settings.load();
        QString url = settings[setting::databaseUrl];
        ASSERT_TRUE(url.startsWith("postgresql://")) << qPrintable(url);
        settings.set(setting::databaseUrl, url.replace(0, int(strlen("postgresql")), "postgres"));
        settings.save();
        ways << siteFolder();
    }
    for (const QString& way : ways) {
        SCOPED_TRACE(qPrintable(way));
        changeTheClub();
        {
            Workstation desk(way);
            const Verdict restored = restore(desk.site, {"bak", "data"});
            ASSERT_FALSE(restored.refused()) << qPrintable(restored.message());
        }
        EXPECT_EQ(everythingOf(Workstation(siteFolder()).site), backedUp);
        EXPECT_EQ(everythingOf(Workstation(way).site), backedUp);
        EXPECT_EQ(leftoversIn(siteFolder()), QStringList());
    }
    QDir::setCurrent(workingFolder);
}

} // namespace
} // namespace kesta
