// Files that come from outside or lie about on disk, damaged at random: each is read or refused with a message,
// never a crash. The sanitize preset shows what would otherwise pass unseen. Workbooks, DBF, CSV, layouts and saved
// reports are also damaged on their own in the tests of their readers; here they go all the way through an import.

#include "masterdata/rules/importmap.h"
#include "platform/core/paths.h"
#include "platform/report/report_fixture.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class DamagedFiles : public SqliteSiteTest {
protected:
    /// Each damaged copy of the sound file is imported or refused, and a refusal leaves the table as it was.
    void importDamaged(const QByteArray& sound, ImportOrder order)
    {
        const Table& table = *order.key.table();
        const char* extension = order.kind == ImportFile::Csv          ? "csv"
                                : order.kind == ImportFile::FixedWidth ? "txt"
                                                                       : "xls";
        order.path = site.folder().temporary() + "/import." + extension;
        writeFile(order.path, sound);
        const auto imported = importmap(db, order);
        ASSERT_FALSE(imported.refused()) << qPrintable(imported.message());

        QRandomGenerator random(3);
        const auto quiet = quietLog();
        for (int round = 0; round < 150; ++round) {
            const qint64 before = db.count(from(table));
            writeFile(order.path, mutated(sound, random));
            try {
                const auto outcome = importmap(db, order);
                if (outcome.refused()) {
                    EXPECT_FALSE(outcome.message().isEmpty());
                    EXPECT_EQ(db.count(from(table)), before) << "a refused file is imported all or not at all";
                }
            } catch (const Error& failure) {
                EXPECT_FALSE(failure.message().isEmpty());
            }
        }
    }
};

TEST_F(DamagedFiles, ImportsOfMembersAndGoods)
{
    const QByteArray members = "ctmno,ctmname,tel1,birthdate,debt\n"
                               "M1,王小明,0912345678,1990/01/02,12.5\n"
                               "\"M2\",\"李\"\"大\"\"同\",,79/12/31,-3\n"
                               "M3,許功蓋堃,02-2345,,1000\n";
    const QStringList memberColumns{"ctmname", "tel1", "birthdate", "debt"};
    importDamaged(members, {.key = ctm.ctmno, .names = memberColumns, .kind = ImportFile::Csv});
    importDamaged(members, {.key = ctm.ctmno, .names = memberColumns, .dateStyle = DateStyle::YearMonthDay});

    QByteArray fixed;
    for (const char* line : {"M1        王小明    19900102", "M2        李大同    20001231"})
        fixed += QByteArray(line) + "\r\n";
    importDamaged(fixed, {.key = ctm.ctmno, .names = {"ctmname", "birthdate"}, .kind = ImportFile::FixedWidth});

    // Their headings do not begin with the key's name, so they are imported as a record: the columns take any text.
    for (const char* book : {"goods.xls", "goods.xlsx"})
        importDamaged(readFile(QString(SAMPLE_FOLDER) + "/" + book),
                      {.key = goods.goodno, .names = {"goodname", "spec", "stocks"}, .kind = ImportFile::Workbook});
}

TEST_F(DamagedFiles, SettingsFilesOfASite)
{
    const QString path = site.folder().settingsFile();
    const QByteArray sound = readFile(path);
    QRandomGenerator random(5);
    const auto quiet = quietLog();
    for (int round = 0; round < 150; ++round) {
        writeFile(path, mutated(sound, random));
        try {
            Workstation desk(siteFolder());
            const Settings& settings = desk.site.settings();
            std::ignore = settings[setting::amountDecimals] + settings[setting::transactionAttempts];
            std::ignore = settings[setting::customTaxRate].toString() + settings[setting::formColour] +
                          settings[setting::databaseUrl];
        } catch (const Error& failure) {
            EXPECT_FALSE(failure.message().isEmpty());
        }
    }
}

} // namespace
} // namespace kesta
