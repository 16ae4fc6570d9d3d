// Files that come from outside or lie about on disk, damaged at random: each is read or refused with a message,
// never a crash. The sanitize preset shows what would otherwise pass unseen. Workbooks, DBF, CSV, layouts and saved
// reports are also damaged on their own in the tests of their readers; here they go all the way through an import.

#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tiles_fixture.h"
#include "fees/invoices/rules/track_import.h"
#include "frontdesk/reports/handover_report.h"
#include "masterdata/rules/importmap.h"
#include "members/rules/address_tree.h"
#include "platform/core/paths.h"
#include "platform/files/dbf.h"
#include "platform/files/xlsx_writer.h"
#include "platform/report/report_fixture.h"
#include "schema/schema.h"
#include "support/main/short_folder.h"
#include "support/site/site_test.h"

#include <QTemporaryDir>

namespace kesta {
namespace {

// Both helpers follow one pattern: 150 rounds, in each of which a freshly damaged copy is written,
// the tables are read as text before and after, and a refusal or an Error must leave them
// unchanged. A damaged copy that is accepted is not compared, as its data may rightly differ. The
// random generators start from fixed seeds, so a failing round comes back on the next run.
class DamagedFiles : public SqliteSiteTest {
protected:
    /// Each damaged copy of the sound file is imported or refused, and a refusal leaves the table as it was.
    void importDamaged(const QByteArray& sound, ImportOrder order)
    {
        const Table& table = *order.key.table();
        // Workbooks are written under the name xls whatever their format, so an xlsx file must be
        // recognised by its contents.
        const char* extension = order.kind == ImportFile::Csv          ? "csv"
                                : order.kind == ImportFile::FixedWidth ? "txt"
                                                                       : "xls";
        order.path = site.folder().temporary() + "/import." + extension;
        // The sound file goes in first. This shows that the order itself is right, so later
        // refusals are due to the damage, and it fills the table, so that a half-done import would
        // show.
        writeFile(order.path, sound);
        const auto imported = importmap(db, order);
        ASSERT_FALSE(imported.refused()) << qPrintable(imported.message());

        QRandomGenerator random(3);
        // Held until the function returns, to keep the messages of 150 failures out of the log.
        const auto quiet = quietLog();
        for (int round = 0; round < 150; ++round) {
            // Taken anew in each round, because an accepted copy may have changed the table.
            const QString before = contents({&table});
            writeFile(order.path, mutated(sound, random));
            try {
                const auto outcome = importmap(db, order);
                // There are two ways to fail, a refused outcome and a thrown Error, and both need
                // a message. An exception of another kind is not caught here and fails the test.
                if (outcome.refused()) {
                    EXPECT_FALSE(outcome.message().isEmpty());
                    EXPECT_EQ(contents({&table}), before) << "a refused file is imported all or not at all";
                }
            } catch (const Error& failure) {
                EXPECT_FALSE(failure.message().isEmpty());
                EXPECT_EQ(contents({&table}), before) << "a damaged file is imported all or not at all";
            }
        }
    }

    /// Every row of the tables as text, in a steady order.
    QString contents(const std::vector<const Table*>& tables) const
    {
        QStringList lines;
        for (const Table* table : tables) {
            for (const Row& row : db.rows(from(*table))) {
                // The table's name leads each line, so equal rows of two tables stay distinct.
                QStringList values{table->name()};
                for (int index = 0; index < int(row.columns().size()); ++index)
                    values += row.value(index).toString();
                lines += values.join('|');
            }
        }
        // The query asks for no order, so the lines are sorted; otherwise the same rows in another
        // order would look like a change.
        lines.sort();
        return lines.join('\n');
    }

    /// Writes damaged copies of the sound file to `path`, one at a time, and runs `use` on each. It takes in the file
    /// (true), refuses it with a message (false) or throws an Error that names the file; unless it took it in, the
    /// tables are as they were.
    void useDamaged(const QString& path, const QByteArray& sound, const std::vector<const Table*>& tables,
                    const std::function<bool()>& use)
    {
        QRandomGenerator random(7);
        const auto quiet = quietLog();
        // An Error must tell the user which file is bad. Case is ignored in the comparison, since
        // the name may be reported in capitals.
        const QString name = QFileInfo(path).fileName();
        for (int round = 0; round < 150; ++round) {
            const QString before = contents(tables);
            writeFile(path, mutated(sound, random));
            try {
                if (!use())
                    EXPECT_EQ(contents(tables), before) << "a refused file is taken in all or not at all";
            } catch (const Error& failure) {
                EXPECT_TRUE(failure.message().contains(name, Qt::CaseInsensitive)) << failure.what();
                EXPECT_EQ(contents(tables), before) << "a damaged file is taken in all or not at all";
            }
        }
        // The sound file is put back, so that a later run over another file finds this one whole.
        writeFile(path, sound);
    }
};

TEST_F(DamagedFiles, ImportsOfMembersAndGoods)
{
    // M2 has quoted fields with doubled quotes inside, an empty phone and a year of two digits; M3
    // has no birthdate. The damage thus falls on several paths of the reader, not just on plain
    // fields.
    const QByteArray members = "ctmno,ctmname,tel1,birthdate,debt\n"
                               "M1,王小明,0912345678,1990/01/02,12.5\n"
                               "\"M2\",\"李\"\"大\"\"同\",,79/12/31,-3\n"
                               "M3,許功蓋堃,02-2345,,1000\n";
    const QStringList memberColumns{"ctmname", "tel1", "birthdate", "debt"};
    importDamaged(members, {.key = ctm.ctmno, .names = memberColumns, .kind = ImportFile::Csv});
    // The same text again with the kind left at its default and the order of the date given.
    importDamaged(members, {.key = ctm.ctmno, .names = memberColumns, .dateStyle = DateStyle::YearMonthDay});

    QByteArray fixed;
    // The fields go by position: the code is filled to ten characters, and the date is eight
    // digits without separators.
    for (const char* line : {"M1        王小明    19900102", "M2        李大同    20001231"})
        fixed += QByteArray(line) + "\r\n";
    importDamaged(fixed, {.key = ctm.ctmno, .names = {"ctmname", "birthdate"}, .kind = ImportFile::FixedWidth});

    // Their headings do not begin with the key's name, so they are imported as a record: the columns take any text.
    for (const char* book : {"goods.xls", "goods.xlsx"})
        importDamaged(readFile(QString(SAMPLE_FOLDER) + "/" + book),
                      {.key = goods.goodno, .names = {"goodname", "spec", "stocks"}, .kind = ImportFile::Workbook});
}

TEST_F(DamagedFiles, WorkbookWhoseHeadingsNameTheColumns)
{
    XlsxWriter book("會員");
    // The cells mix kinds on purpose: a birthdate as a Date, as text and missing, and debts as a
    // decimal and as whole numbers.
    const QList<QList<Value>> cells{{"ctmno", "ctmname", "birthdate", "debt"},
                                    {"M1", "王小明", Date(1990, 1, 2), 12.5_d},
                                    {"M2", "許功蓋堃", "79/12/31", -3},
                                    {"M3", "", Value(), 1000}};
    for (int row = 0; row < cells.size(); ++row)
        for (int column = 0; column < cells[row].size(); ++column)
            book.write(row, column, cells[row][column]);
    const QString path = site.folder().temporary() + "/members.xlsx";
    book.save(path);
    // The saved workbook is read back as bytes, because the damage is done to the file and not to
    // its cells.
    importDamaged(readFile(path), {.key = ctm.ctmno,
                                   .names = {"ctmname", "birthdate", "debt"},
                                   .kind = ImportFile::Workbook,
                                   .dateStyle = DateStyle::Roc});
}

TEST_F(DamagedFiles, StockProgramsTablesInTheHandoverReport)
{
    // These tables belong to the stock program, not to the site's schema, so their columns are
    // declared here with their names and widths.
    const TextColumn tradeno{"tradeno", 10}, schno{"schno", 10}, ctmno{"ctmno", 10}, goodno{"goodno", 20};
    const DateColumn tradedate{"tradedate"}, datadate{"datadate"};
    const NumberColumn outmark{"outmark", 1}, moneypay{"moneypay", 14, 2}, cashpay{"cashpay", 14, 2},
        tradeqty{"tradeqty", 10}, preamt{"preamt", 14, 2}, tamount{"tamount", 14, 2};
    const Date day(2026, 3, 16);
    Rows sales(Columns{tradeno, tradedate, schno, outmark, ctmno, moneypay, cashpay});
    Rows lines(Columns{tradeno, tradedate, goodno, tradeqty});
    // One sale in each shift that the report is asked for, with a single line of goods.
    for (const auto& [number, shift, money] : {std::tuple{"S1", "早班", 500}, {"S2", "晚班", 80}}) {
        Row& sale = sales.add();
        Row& line = lines.add();
        // The head and its line get the same number and date, which tie them together.
        for (Row* row : {&sale, &line}) {
            (*row)[tradeno] = number;
            (*row)[tradedate] = day;
        }
        sale[schno] = shift;
        sale[ctmno] = "A01";
        sale[moneypay] = money;
        sale[cashpay] = money + 100;
        line[goodno] = "G1";
        line[tradeqty] = 3;
    }
    Rows receipts(Columns{datadate, ctmno, preamt});
    Row& receipt = receipts.add();
    // The receipt and the return below have the report's day but no member, so the report also
    // meets an empty code.
    receipt[datadate] = day;
    receipt[preamt] = 300;
    Rows returns(Columns{tradedate, ctmno, tamount});
    Row& back = returns.add();
    back[tradedate] = day;
    back[tamount] = 60;

    const QTemporaryDir stock = shortScratchFolder(30); // the setting holds 30 characters
    // A longer path would not fit the setting, and the report would look in another folder, so the
    // test stops here.
    ASSERT_LE(stock.path().size(), 30);
    site.settings().set(setting::stockFolder, stock.path());
    site.settings().set(setting::stockLinked, true);
    // The member and the goods that the sales refer to by code.
    addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}});
    addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "毛巾"}});
    const std::vector<std::pair<QString, const Rows*>> tables{
        {"outp", &sales}, {"opitem", &lines}, {"preout", &receipts}, {"outback", &returns}};
    // All four tables are written before the first is damaged. The report then reads one bad file
    // among three sound ones, which works because useDamaged restores each file when it is done.
    for (const auto& [name, rows] : tables)
        writeDbf(stock.path() + "/" + name + ".dbf", *rows);
    for (const auto& [name, rows] : tables) {
        const QString path = stock.path() + "/" + name + ".dbf";
        // The list of tables is empty since the report changes none, so here the check is on the
        // Error and the name it gives.
        useDamaged(path, readFile(path), {}, [&] {
            // Both forms of the report are run on every damaged copy.
            for (const bool totals : {false, true})
                std::ignore = handoverReport(site, {.day = day, .shifts = {"早班", "晚班"}, .totals = totals});
            return true;
        });
    }
}

TEST_F(DamagedFiles, InvoiceTrackFiles)
{
    // One month with one track is on file beforehand, so that an import meets existing rows as
    // well as new ones.
    addRow(rphead, {{rphead.monthno, "11502"}});
    addRow(rphitem, {{rphitem.monthno, "11502"}, {rphitem.recphead, "OD"}});
    Rows tracks(rphitem);
    for (const char* month : {"11502", "11504", "11504"}) {
        Row& track = tracks.add();
        track[rphitem.monthno] = month;
        // The size already includes the row just added, so the dates run from 1 to 3 January and
        // the two rows of 11504 differ.
        track[rphitem.rpbdate] = Date(2026, 1, tracks.size());
        track[rphitem.taxtype] = "3";
        track[rphitem.recphead] = "NW";
        track[rphitem.rem] = "第一期";
    }
    const QString path = site.folder().temporary() + "/tracks.dbf";
    writeDbf(path, tracks);
    useDamaged(path, readFile(path), {&rphitem, &rphead}, [&] {
        const auto loaded = loadTracks(path);
        // The order of the conditions matters: a refused load holds no tracks, so it may not be
        // dereferenced.
        return !loaded.refused() && !importTracks(db, *loaded).refused();
    });
}

TEST_F(DamagedFiles, AddressTables)
{
    const TextColumn city{"city", 6}, area{"area", 8}, road{"road", 20}, zipcode{"zipcode", 5}, zip3a{"zip3a", 3},
        scoop{"scoop", 40};
    // The national table is the source. buildAddressTree turns it into the exchange file, and
    // importAddressTree takes that file into addr.
    Rows national(Columns{city, area, road, zipcode, zip3a, scoop});
    for (const auto& [county, district, street, code] : {std::tuple{"臺北市", "中正區", "重慶南路一段", "10048"},
                                                         {"臺北市", "大安區", "和平東路", "10654"},
                                                         {"新北市", "板橋區", "文化路", "22041"}}) {
        Row& entry = national.add();
        entry[city] = county;
        entry[area] = district;
        entry[road] = street;
        entry[zipcode] = code;
        // The short code is the first three digits, 100 for 10048.
        entry[zip3a] = QString(code).left(3);
        entry[scoop] = "全";
    }
    const QString folder = site.folder().temporary();
    const QString nationalPath = folder + "/zip.dbf", exchangePath = folder + "/addr.dbf";
    writeDbf(nationalPath, national);
    ASSERT_FALSE(buildAddressTree(nationalPath, exchangePath).refused());
    // Kept in memory because the next rounds build the exchange file anew, and the last build may
    // come from a damaged source.
    const QByteArray exchange = readFile(exchangePath);
    // The sound import fills addr, so a later refusal that had already cleared the table would be
    // noticed.
    ASSERT_FALSE(importAddressTree(db, exchangePath).refused());

    // The damage is in the national table, but both steps run, since a damaged source may still
    // build a file that the import then has to judge.
    useDamaged(nationalPath, readFile(nationalPath), {&addr}, [&] {
        return !buildAddressTree(nationalPath, exchangePath).refused() &&
               !importAddressTree(db, exchangePath).refused();
    });
    useDamaged(exchangePath, exchange, {&addr}, [&] { return !importAddressTree(db, exchangePath).refused(); });
}

TEST_F(DamagedFiles, SecondScreensTables)
{
    namespace screen = tiles::secondScreen;
    const QString folder = site.folder().temporary();
    const tiles::DisplayLine line{.goodsName = "毛巾", .quantity = 2, .price = 12.5_d, .key = 1, .kind = "1"};
    // Two lines with the keys 1 and 2 and a summary create the two files in their sound form.
    screen::addLine(folder, line);
    screen::addLine(folder, {.goodsName = "許功蓋", .quantity = 1, .price = 3, .key = 2});
    screen::showSummary(folder, line, 3, {.amount = 28, .tax = 0}, site.decimals(),
                        screen::SummaryCustomer{.ctmno = "A01", .ctmname = "王大明", .enddate = Date(2026, 12, 31)});
    Rows slip(tiles::opitem_v);
    Row& kept = slip.add();
    // The slip holds key 2 alone, so the resync below has to bring the file from two lines to one.
    kept[tiles::opitem_v.pkno] = 2;
    kept[tiles::opitem_v.goodno] = "G1";
    const auto nameOf = [](const QString& goods) { return goods; };

    // Like the other displays, the second screen never stops the sale: a damaged file is written anew.
    const auto writtenAnew = [](const QString& path, const std::function<void()>& show) {
        // The inner function outlives this call, so it keeps its own copies of the path and of the
        // action.
        return [path, show] {
            // An Error is caught here, before useDamaged sees it, and counts as a failure even if
            // it names the file: the display must repair itself without one.
            try {
                show();
                // Reading the file afterwards proves that it is a whole table again.
                std::ignore = readDbf(path);
            } catch (const Error& failure) {
                ADD_FAILURE() << failure.what();
            }
            return true;
        };
    };
    const QString lines = folder + "/" + screen::linesFile, summary = folder + "/" + screen::summaryFile;
    useDamaged(lines, readFile(lines), {}, writtenAnew(lines, [&] {
                   // The update is the first to meet the damage; the other three work on what it
                   // left behind.
                   screen::updateLine(folder, line);
                   screen::resync(folder, slip, nameOf, true);
                   screen::addLine(folder, line);
                   screen::removeLine(folder, 2);
               }));
    useDamaged(summary, readFile(summary), {}, writtenAnew(summary, [&] {
                   screen::showSummary(folder, line, 3, {.amount = 28}, site.decimals(), screen::SummaryCustomer{});
               }));
}

class DamagedSecondScreen : public tiles::TileTest {};
KESTA_ON_BOTH_ENGINES(DamagedSecondScreen);

TEST_P(DamagedSecondScreen, IsWrittenAnewAndTheTouchGoesOn)
{
    site.settings().set(tiles::setting::assemblyLines, true);
    site.settings().set(tiles::setting::secondScreen, '1');
    site.settings().set(tiles::setting::secondScreenLines, true);
    const auto& t = tiles::localTables();
    addGoods("SET", 300, {{t.goods.cobmk, 1}});
    addGoods("CUP", 50);
    // A set made of two cups, so that one touch yields more than one line.
    addRow(t.bom, {{t.bom.prodno, "SET"}});
    addRow(t.bitem, {{t.bitem.prodno, "SET"}, {t.bitem.line_no, 1}, {t.bitem.goodno, "CUP"}, {t.bitem.bomqty, 2}});
    const QString lines = folder.path() + "/" + tiles::secondScreen::linesFile;
    // The file must be spoilt before the touch, which then finds no table in it.
    writeFile(lines, "not a table");
    touchTile("SET");
    EXPECT_EQ(host.lines.size(), 2) << "the set and its cups";
    // The cups belong to the set and add nothing to its price; 300 stays 300 and does not become
    // 400.
    EXPECT_EQ(host.box(tiles::Box::Amount), Value(Decimal(300)));
    // Both lines are in the new file, so the touch that found it damaged lost nothing.
    EXPECT_EQ(readDbf(lines).records.size(), 2u);
}

TEST_F(DamagedFiles, SettingsFilesOfASite)
{
    const QString path = site.folder().settingsFile();
    // Every round starts from this sound text, so the damage does not pile up from one round to
    // the next.
    const QByteArray sound = readFile(path);
    QRandomGenerator random(5);
    const auto quiet = quietLog();
    for (int round = 0; round < 150; ++round) {
        writeFile(path, mutated(sound, random));
        try {
            // A new workstation in each round reads the file afresh. It is made inside the try
            // block because opening it may already throw.
            Workstation desk(siteFolder());
            const Settings& settings = desk.site.settings();
            // The sums mean nothing; they make the settings be read and converted, as numbers and
            // as text, which is where a damaged value would show.
            std::ignore = settings[setting::amountDecimals] + settings[setting::transactionAttempts];
            std::ignore = settings[setting::customTaxRate].toString() + settings[setting::formColour] +
                          settings[setting::databaseUrl];
        } catch (const Error& failure) {
            // A message is enough here. The file need not be named and no tables are compared.
            EXPECT_FALSE(failure.message().isEmpty());
        }
    }
}

} // namespace
} // namespace kesta
