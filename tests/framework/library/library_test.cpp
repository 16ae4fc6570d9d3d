/*
 * Runs the shared helpers against a real site in a test folder: messages, rights, files, settings,
 * locks, the operation log, lookups and member selection. Tests of LibraryTest are repeated on
 * both database engines, while the plain ones make a site of their own where they need one.
 * Another workstation on the same data plays the colleague who holds a lock, and the prompter
 * stands in for the clerk: it records messages and statuses and gives the answers. Messages that a
 * test expects must be announced before the call that shows them.
 */
#include "framework/library/member_selection.h"
#include "support/site/site_test.h"

#include "framework/library/first_start.h"
#include "framework/library/lookups.h"
#include "framework/library/operation_log.h"
#include "framework/library/server_helpers.h"
#include "framework/library/settings_changes.h"
#include "framework/library/work_table.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/lock.h"
#include "platform/db/structure.h"
#include "schema/schema.h"

namespace kesta {

class LibraryTest : public SiteTest {
protected:
    // The quotes in the name are there for the archive test, which checks that they are doubled in
    // the exported file.
    void fillLog(int records)
    {
        Transaction tx(db);
        Row record(sysqxlog);
        record[sysqxlog.sysname] = "會員\"管理\"";
        for (int i = 0; i < records; ++i)
            tx.insert(record);
        tx.commit();
    }

    void startWithoutSettingsFile()
    {
        // The address is kept before the file goes, because reloading forgets it and setUpSite
        // must find the same data again.
        const QString url = site.settings()[setting::databaseUrl];
        QFile::remove(site.folder().settingsFile());
        site.reloadSettings();
        site.settings().set(setting::databaseUrl, url);
        setUpSite(site);
        // Read once more, so that the tests see what was stored in the file and not only what is
        // in memory.
        site.reloadSettings();
    }
};
KESTA_ON_BOTH_ENGINES(LibraryTest);

TEST(Messages, TheFirstLetterChoosesTheBox)
{
    TestSite test;
    auto& prompter = test.prompter;
    // Every box is answered as if the clerk pressed Escape, so the answers below show what each
    // kind of box returns then.
    prompter.onOtherMessage = [](const Message& message) { return message.escapeAnswer(); };
    // The letter may be small, and ordinary blanks around the text are cut off. The wide blank in
    // the next message stays.
    EXPECT_EQ(prompter.msgbox("s 單號不可空白 "), Answer::Ok);
    EXPECT_EQ(prompter.messages.back().text, "單號不可空白");
    EXPECT_EQ(prompter.msgbox("X　日期"), Answer::Cancel);
    EXPECT_EQ(prompter.messages.back().text, "　日期");
    EXPECT_EQ(prompter.messages.back().title, "警示視窗");
    test.site.settings().set(setting::english, true);
    // Escape gives no answer here although Yes is the default, so leaving the box does not count
    // as consent.
    EXPECT_EQ(prompter.msgbox("Y是否刪除"), Answer::None);
    EXPECT_EQ(prompter.messages.back().title, "Message window");
    EXPECT_EQ(prompter.messages.back().defaultAnswer, Answer::Yes);

    // An empty text, an unknown letter and a text without a letter show nothing. The letter C only
    // sets the status line, so the count stays at the three boxes above.
    for (const char* silent : {"", "Q什麼", "存檔", "C整理中 "})
        EXPECT_EQ(prompter.msgbox(silent), Answer::None);
    EXPECT_EQ(prompter.messages.size(), 3);
    EXPECT_EQ(prompter.statuses, QStringList{"整理中"});

    // No box may open while a transaction is held, since others would wait for as long as the
    // clerk does.
    const Transaction tx(test.db);
    EXPECT_THROW(prompter.msgbox("S存檔"), std::logic_error);
}

TEST(Rights, ApplyOnlyWhileLoginIsOn)
{
    TestSite test;
    // The same rights are asked for before and after login is switched on. Without login they are
    // not applied, so New is allowed at first and refused later.
    test.site.session().rights.set({1, 1}, Rights("1000010000"));
    EXPECT_TRUE(test.site.rightsOf({1, 1}).allows(Right::New));
    test.site.settings().set(setting::loginRequired, true);
    EXPECT_FALSE(test.site.rightsOf({1, 1}).allows(Right::New));
    EXPECT_TRUE(test.site.rightsOf({1, 1}).allows(Right::Print));
    // A program for which no rights were set gets ten ones, so nothing is refused there.
    EXPECT_EQ(test.site.rightsOf({3, 2}).toString(), "1111111111");
}

TEST(WorkingFolder, FindsFilesAndErasesOnlyItsTemporaryOnes)
{
    TestSite test;
    const WorkingFolder& folder = test.site.folder();
    // The search ignores case and accepts a folder with a backslash, but returns the name as it is
    // on disk.
    writeFile(folder.pictures() + "/Logo.JPG", "x");
    EXPECT_EQ(folder.search("logo.jpg"), folder.pictures() + "/Logo.JPG");
    EXPECT_EQ(folder.search("jpg\\logo.jpg"), folder.pictures() + "/Logo.JPG");
    EXPECT_EQ(folder.search("other.jpg"), "");

    const QString first = folder.tempfile();
    const QString second = folder.tempfile(".csv");
    for (const QString& path : QStringList{first + ".dbf", first + ".fpt", second})
        writeFile(path, "x");
    // The name has no ending, and both files that begin with it are erased. The asterisk is not
    // taken as a pattern, so the second file is left.
    folder.erasetemp(first);
    folder.erasetemp("*");
    EXPECT_EQ(QDir(folder.temporary()).entryList(QDir::Files), QStringList{QFileInfo(second).fileName()});
}

TEST(WorkTables, AreMadeFromDefinitions)
{
    const auto table = createdbf({"itemno C(10)", "JAN N(14,2) NULL", "datadate D"});
    const Columns& columns = table->rows.columns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0]->width(), 10);
    EXPECT_EQ(columns[1]->decimals(), 2);
    // A new row holds a blank date in the date column, not a missing value.
    EXPECT_EQ(table->rows.add().value(2), Value(Date()));
    // A text column must state its width.
    EXPECT_THROW(createdbf({"itemno C"}), Error);
}

TEST(SettingChanges, AreListedByGroupAndPosition)
{
    TestSite test;
    Settings& settings = test.site.settings();
    // This has to be a copy, because the settings themselves are changed below.
    const Settings before = settings;
    EXPECT_EQ(chksysMark(test.site, before), "");
    settings.set(setting::courseModule, true);
    settings.set(setting::dateOrder, DateOrder::MonthDayYear);
    // Each change is written as group, position and old value/new value, so 31:0/1 went from 0 to
    // 1.
    EXPECT_EQ(chksysMark(test.site, before), "<參 >  31:0/1,<參8>  58:0/1,");
    settings.set(setting::showSettingChanges, true);
    // With equal settings on both sides there is nothing to list, and the clerk is told so.
    test.expectMessage("參數無異動");
    chksysMark(test.site, settings);
}

TEST_P(LibraryTest, WaitingForAnotherWorkstationShowsItselfAndCanBeGivenUp)
{
    const auto other = otherWorkstation();
    // Throwing from the progress call is how the clerk gives up waiting.
    prompter.onProgress = [](qint64, qint64) { throw Cancelled(); };
    {
        const Transaction busy(other->db);
        EXPECT_THROW(addRow(ckind, {}), Cancelled);
        // What the same action writes next, such as the note of how it ended, waits no more.
        EXPECT_THROW(addRow(ckind, {}), Cancelled);
    }
    // One status for two attempts shows that the second did not begin to wait.
    EXPECT_EQ(prompter.statuses, QStringList{"目前檔案被鎖定,請重試"});
    const Row kind = addRow(ckind, {});
    // The count of 1 also shows that the two attempts given up left no row behind.
    EXPECT_EQ(db.count(from(ckind)), 1);

    // Each of the clerk's actions waits again.
    const Lock elsewhere = other->site.lockrdb(kind);
    // Going through the event loop ends the clerk's action. Without it the next lock would still
    // count as part of the one that was given up.
    QCoreApplication::processEvents();
    EXPECT_THROW(const Lock mine = site.lockrdb(kind), Cancelled);
    QCoreApplication::processEvents();
    // A single locked row is enough to keep the whole table from being locked.
    EXPECT_THROW(const Lock mine = site.lockfdb(ckind), Cancelled);
    EXPECT_EQ(prompter.statuses.mid(1), (QStringList{"目前記錄被鎖定,請重試", "目前檔案被鎖定,請重試"}));
}

TEST_P(LibraryTest, DataWithoutSettingsAreKeptAndGuarded)
{
    startWithoutSettingsFile();
    // Without any users there is nobody who could log in, so login stays off.
    EXPECT_FALSE(site.settings()[setting::loginRequired]);

    // One stored user is enough for a site that lost its settings to ask for login again, so its
    // data do not stand open.
    addRow(usermark, {{usermark.logno, "admin"}});
    startWithoutSettingsFile();
    EXPECT_TRUE(site.settings()[setting::loginRequired]);
    EXPECT_FALSE(site.settings()[setting::singleAccount]);
    EXPECT_EQ(site.settings()[setting::dataVersion], programVersion);
    EXPECT_EQ(db.count(from(usermark)), 1);
}

TEST(FirstStart, GivesANewSiteTheDevelopmentTemplateOnce)
{
    TestLocation empty(Engine::Sqlite);
    Workstation desk(empty.folder());
    setUpSite(desk.site);
    const auto lines = [&](const char* page) { return desk.db.count(from(aposamp).where(aposamp.funno == page)); };
    EXPECT_EQ(lines("A01"), 20);
    EXPECT_EQ(lines("A05"), 4);
    EXPECT_EQ(desk.db.lookUp(aposamp.mname, aposamp.funno == "A04"), "初回來店者屬性");
    const qint64 all = desk.db.count(from(aposamp));
    // Only the settings go and the data stay. Setting up again must notice the template lines and
    // not add them twice.
    QFile::remove(desk.site.folder().settingsFile());
    desk.site.reloadSettings();
    setUpSite(desk.site);
    EXPECT_EQ(desk.db.count(from(aposamp)), all);
}

TEST_P(LibraryTest, TheLogRecordsOnlyWhileItIsOn)
{
    // The log is still off, so this note is dropped and does not turn up later.
    insertlog(site, "會員", "M00001", "savebtn");
    site.settings().set(setting::operationLog, true);
    // The button is recognised despite the blank and the capitals and is logged as 存檔. A button
    // without such a name, like closebtn, is logged as it is.
    insertlog(site, "會員基本資料建立系統處理", "M00002", " SaveBtn", "COMMIT");
    insertlog(site, "會員", "M00003", "closebtn");

    const Rows log = db.rows(from(sysqxlog));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][sysqxlog.sysname], "會員基本資料建立系統");
    EXPECT_EQ(log[0][sysqxlog.cmdname], "存檔");
    EXPECT_EQ(log[0][sysqxlog.dbuser], "單機作業");
    EXPECT_EQ(log[0][sysqxlog.transnote], site.today().toDigits() + "/" + site.session().runId);
    EXPECT_EQ(log[1][sysqxlog.cmdname], "closebtn");
}

// A note that the clerk would otherwise wait for is kept, with the time it was made, and written with the next one, or
// as the site lets go of the data.
TEST_P(LibraryTest, ANoteLeftForLaterIsWrittenWithTheNextInItsPlace)
{
    site.settings().set(setting::operationLog, true);
    setNow(Date(2024, 3, 5), QTime(9, 40));
    insertlog(site, "會員", "M1", "savebtn", "START");
    prompter.onProgress = [](qint64, qint64) { throw Cancelled(); };
    {
        const auto other = otherWorkstation();
        const Transaction busy(other->db);
        // The other desk holds the data, so this note cannot be written and is kept. The one after
        // it does not even try.
        insertlog(site, "會員", "M2", "savebtn", "START");
        insertlogWithTheNext(site, "會員", "M2", "savebtn", "ABORT");
    }
    EXPECT_EQ(db.count(from(sysqxlog)), 1);
    setNow(Date(2024, 3, 5), QTime(9, 45));
    // This note takes the two waiting ones along, ahead of itself: 1 + 2 + 1 makes 4. The ABORT
    // that follows waits again.
    insertlog(site, "會員", "M3", "savebtn", "START");
    insertlogWithTheNext(site, "會員", "M3", "savebtn", "ABORT");
    EXPECT_EQ(db.count(from(sysqxlog)), 4);

    // No further note comes, so closing is what writes the last ABORT. The notes for M2 keep
    // 09:40, although they were written at 09:45.
    site.closeDatabase();
    QStringList noted;
    for (const Row& note : site.db().rows(from(sysqxlog)))
        noted << note[sysqxlog.tradeno] + ' ' + note[sysqxlog.okmark] + ' ' + note[sysqxlog.starttime];
    EXPECT_THAT(noted, testing::ElementsAre("M1 START 09:40:00", "M2 START 09:40:00", "M2 ABORT 09:40:00",
                                            "M3 START 09:45:00", "M3 ABORT 09:45:00"));
}

TEST_P(LibraryTest, ALongLogMovesIntoAFileOfItsOwn)
{
    // The clock is fixed because the archive's name is made from the date and the hour, here
    // 20240305_09.
    setNow(Date(2024, 3, 5), QTime(9, 40));
    site.settings().set(setting::operationLog, true);
    prepareOperationLog(site);
    // Exactly 10,000 records still stay in the table; the one added below tips the balance.
    fillLog(10'000);
    prepareOperationLog(site);
    EXPECT_EQ(db.count(from(sysqxlog)), 10'000);

    fillLog(1);
    {
        const auto other = otherWorkstation();
        const Lock inUse = Lock::onTable(other->db, sysqxlog);
        // Answering No tries again and brings the same question back, and Yes goes on without
        // archiving.
        expectMessage("無法封存", Answer::No);
        expectMessage("無法封存", Answer::Yes);
        prepareOperationLog(site);
    }
    // A plain file in place of the folder makes the archive impossible to write. The records must
    // then all remain, so they may be deleted only after the file is complete.
    QDir(site.folder().archives()).removeRecursively();
    writeFile(site.folder().archives(), "in the way");
    EXPECT_THROW(prepareOperationLog(site), Error);
    EXPECT_EQ(db.count(from(sysqxlog)), 10'001);

    QFile::remove(site.folder().archives());
    site.folder().makeFolders();
    // An archive from the same hour must not be overwritten, so the new one gets _2 added to its
    // name.
    writeFile(site.folder().resolve("upd/qxlog20240305_09.csv"), "earlier");
    prepareOperationLog(site);
    EXPECT_EQ(db.count(from(sysqxlog)), 0);
    EXPECT_EQ(readFile(site.folder().resolve("upd/qxlog20240305_09.csv")), "earlier");
    const QStringList lines = decodeText(readFile(site.folder().resolve("upd/qxlog20240305_09_2.csv"))).split("\r\n");
    // The 10,001 records have a heading line before them and an empty piece after the last line
    // break, which makes 10,003.
    EXPECT_EQ(lines.size(), 10'003);
    EXPECT_EQ(lines[0], "datadate,sysname,tradeno,starttime,cmdname,hostid,osuser,dbuser,okmark,transnote");
    // The line starts with a comma because the records were given no date.
    EXPECT_TRUE(lines[1].startsWith(R"(,"會員""管理""","")"));
}

TEST_P(LibraryTest, LooksUpMembers)
{
    addRow(ctm, {{ctm.ctmno, "A01"},
                 {ctm.ctmname, "王小明"},
                 {ctm.sex, 2},
                 {ctm.udfcap1, "血型"},
                 {ctm.udffld1, "A"},
                 {ctm.udffld2, "no caption"},
                 {ctm.udfcap20, "興趣"}});
    // The caption decides: 興趣 is listed without a value, while the value in the second field has
    // no caption and is left out.
    EXPECT_EQ(getudf(db, "A01"), "血型=A／興趣=");
    // A row of some of the columns, in another order, as a list reads them.
    EXPECT_EQ(getudf(*db.first(from(ctm).select({ctm.udfcap20, ctm.udffld1, ctm.udfcap1}))), "血型=A／興趣=");
    EXPECT_EQ(getsex(db, "A01"), "女");
    // A0 is only the beginning of a stored number and finds nobody, which gives empty texts and no
    // error.
    EXPECT_EQ(getudf(db, "A0") + getsex(db, "A0"), "");
    EXPECT_EQ(getbfldname(db, ctm.sex, 2, {ctm.ctmno, ctm.ctmname}, 5), "A01王小明,");
    EXPECT_EQ(getsqlname(site, "ctm", {{"ctmno", "A01"}, {"sex", 2}}, "ctmname"), Value("王小明"));
    // The quote and the condition are compared as plain text, so no member is found and a number
    // column gives 0. Names of tables cannot be passed as values, so the next call refuses one
    // that is more than a name.
    EXPECT_EQ(getsqlname(site, "ctm", {{"ctmno", "' or 1=1 --"}}, "sex"), Value(0));
    EXPECT_THROW(getsqlname(site, "ctm; drop table ctm", {}, "sex"), Error);
}

TEST_P(LibraryTest, SelectsMembersByKindExpiryGroupParentSexAndStatus)
{
    for (const auto& [code, kind, until, sex, status, parent] : {std::tuple{"A01", "K1", Date(2026, 5, 1), 1, 1, ""},
                                                                 {"A02", "K2", Date(), 2, 3, "A01"},
                                                                 {"A03", "K3", Date(2026, 9, 1), 2, 1, "A01"}}) {
        addRow(ctm, {{ctm.ctmno, code},
                     {ctm.ckindno, kind},
                     {ctm.atvdate, until},
                     {ctm.sex, sex},
                     {ctm.chgmode, status},
                     {ctm.parentno, parent}});
    }
    addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A02"}});
    addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A03"}});
    const auto codes = [&](MemberSelection selection) {
        // Each selection below is narrowed further from this range of codes, which takes in all
        // three members.
        selection.codes = {"A01", "A99"};
        QStringList found;
        for (const Row& member : db.rows(*selectMembers(db, selection)))
            found << member[ctm.ctmno];
        return found.join(' ');
    };
    EXPECT_EQ(codes({}), "A01 A02 A03");
    // An empty end leaves the range open on that side: from K2 onwards here, up to K2 in the next
    // line.
    EXPECT_EQ(codes({.kinds = {"K2", ""}}), "A02 A03");
    EXPECT_EQ(codes({.kinds = {"", "K2"}}), "A01 A02");
    EXPECT_EQ(codes({.expiry = Range{Date(), Date()}}), "A02") << "a blank end date: members without one";
    EXPECT_EQ(codes({.expiry = Range{Date(2026, 4, 1), Date(2026, 12, 31)}}), "A01 A03");
    EXPECT_EQ(codes({.group = "G1", .parent = "A01"}), "A02 A03");
    // Both women are in the group, but A02 has status 3 and counts as withdrawn.
    EXPECT_EQ(codes({.group = "G1", .sex = Sex::Female, .withoutWithdrawn = true}), "A03");
    EXPECT_EQ(codes({.sex = Sex::Male}), "A01");
}

/// A table of another program's database, reached through a connection of its own.
struct TwinPriceTable : Table {
    TwinPriceTable() : Table("", "kd_twinprice") {}
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(price, 14, 4);
};

TEST_P(LibraryTest, ServerHelpersTakeAnotherConnection)
{
    const TwinPriceTable twin;
    // The table is declared only for this test, so it has to be created first.
    ensureTable(db, twin);
    addRow(twin, {{twin.goodno, "A"}, {twin.price, 12}});
    EXPECT_EQ(getsqlname(site, db, twin.price, twin.goodno == "A"), Value(Decimal(12)));
    // When no row matches, the result is a zero of the column's type, unlike the text blank that a
    // failing connection gives below.
    EXPECT_EQ(getsqlname(site, db, twin.price, twin.goodno == "B"), Value(Decimal()));
    EXPECT_EQ(sqlrun(site, db, "delete from kd_twinprice where goodno = ?", {"A"})->changed, 1);

    // A connection that keeps failing gives a blank once the attempts run out.
    ASSERT_TRUE(sqlrun(site, db, "drop table kd_twinprice"));
    site.settings().set(setting::lookupAttempts, 2);
    EXPECT_EQ(getsqlname(site, db, twin.price, twin.goodno == "A"), Value(" "));
}

TEST_P(LibraryTest, ServerHelpersReportThroughTheirResults)
{
    auto tx = sqlsettrans(site);
    tx->insert(Row(ckind));
    // The transaction is handed over with the call and must not be used here afterwards. The
    // delete that follows finds one row, which shows that it was committed.
    EXPECT_TRUE(sqlsetcomi(site, std::move(tx)));
    EXPECT_EQ(sqlrun(site, "delete from ckind")->changed, 1);
    // A failing statement tells the clerk and returns an empty result; it does not throw.
    expectMessage("通道無法建立");
    EXPECT_FALSE(sqlrun(site, "select * from nowhere"));

    site.settings().set(setting::defaultStore, "總倉");
    EXPECT_EQ(savesqlmark(site, "kesta", "prgname"), SqlMarkStatus::UnknownGroup);
    EXPECT_EQ(savesqlmark(site, "kesta", "sysmark3"), SqlMarkStatus::Done);
    // The value is blanked here so that 總倉 can only come back from the database. Asking for the
    // unknown name other must leave it blank.
    site.settings().set(setting::defaultStore, "");
    EXPECT_EQ(getsqlmark(site, "other"), SqlMarkStatus::NotUpdated);
    EXPECT_EQ(getsqlmark(site, "kesta"), SqlMarkStatus::Done);
    EXPECT_EQ(site.settings()[setting::defaultStore], "總倉");
    EXPECT_EQ(site.settings()[setting::chargeNumbers.prefix], "C");
}

TEST_P(LibraryTest, ConnectsToAnotherDatabaseAsTheLoggedInUser)
{
    // A failed connection is reported as a null pointer, so callers have to check before they use
    // it.
    EXPECT_EQ(getcnt(site, "/nowhere", "club"), nullptr);
    if (GetParam() != Engine::Postgres)
        return;
    // The test's server asks no password; a real one finds it where libpq looks, never in our settings.
    const QUrl url(site.settings()[setting::databaseUrl]);
    site.session().user = url.userName();
    // The host is taken from the query part of the address, and mid(1) drops the slash before the
    // database name.
    const auto other = getcnt(site, QUrlQuery(url).queryItemValue("host"), url.path().mid(1));
    ASSERT_NE(other, nullptr);
    EXPECT_NO_THROW(runSql(*other, "SELECT 1"));
}

TEST(ServerAddress, KeepsEachValueWhole)
{
    // Strict parsing rejects characters that were not escaped. The user and password contain the
    // very signs that separate the parts of an address, so each must come back unchanged from its
    // own part.
    const QUrl url(serverAddress("db.example:5433", "club", "a@b", "p@/?#:%"), QUrl::StrictMode);
    EXPECT_EQ(url.userName() + u'|' + url.password() + u'|' + url.host() + u'|' + url.path(),
              "a@b|p@/?#:%|db.example|/club");
    EXPECT_EQ(url.port(), 5433);
}

} // namespace kesta
