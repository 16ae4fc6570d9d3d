/*
 * Tests how containers are created, backed up, restored, upgraded, checked, reindexed and
 * compacted, mostly once on each engine. The fixture fills a small site and keeps its contents as
 * one text, which the tests compare with what a restore, a failed rebuild or a killed process
 * leaves behind. Where equal rows are not proof enough, the stored files themselves are read
 * through SQLite's own interface. Interruptions are made with child processes that report a point
 * they have reached and then wait there to be killed. Two plain tests need no site: one reads
 * declared column types, the other moves container files between folders.
 */
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/club.h"
#include "platform/db/engine/dialect.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"

#include <QDir>
#include <QThread>
#include <sqlite3.h>

#include <future>

namespace kesta::club {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// `member` as an earlier version had it.
struct OldMember : Table {
    // The current table has no fax, and its code is text where this one is a number, so an upgrade
    // from here has to drop one column and convert another.
    TextColumn fax{this, "fax", 10};
    TextColumn name{this, "name", 10};
    NumberColumn code{this, "code", 5};

    OldMember() : Table("people", "member") {}
};

struct Log : Table {
    TextColumn event{this, "event", 20};

    // The empty container name puts the table outside the containers, so neither creating nor
    // checking a container covers it.
    Log() : Table("", "log") {}
};

// Inherits Log's constructor and with it the table name "log": to the database this is the same
// table with one more column.
struct LongerLog : Log {
    DateColumn day{this, "day"};
};

// Reads only the first table of each container, column by column and in the query's own order, so
// a lost, changed or reordered row alters the text.
QString contentsOf(const Database& database)
{
    QStringList lists;
    for (const Container* container : containers()) {
        const Table& table = *container->tables.front();
        for (const ColumnRef column : table.columns())
            lists << listOf(database.rows(from(table)), *column);
    }
    return lists.join(u'|');
}

/// Everything that the container file stores, as SQLite has it: each table's and index's statement, and each row's
/// values with their storage classes, hidden columns and ids included.
QString storedIn(const QString& file)
{
    sqlite3* handle = nullptr;
    // Opened read-only so that looking at a file neither creates nor changes it.
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const auto answer = [&](const QString& statement) {
        QStringList lines;
        sqlite3_stmt* query = nullptr;
        // A statement that fails gives its message as the only line, so the failure turns up in
        // the text that is compared.
        if (sqlite3_prepare_v2(handle, statement.toUtf8().constData(), -1, &query, nullptr) != SQLITE_OK)
            return QStringList{sqlite3_errmsg(handle)};
        while (sqlite3_step(query) == SQLITE_ROW) {
            QStringList fields;
            for (int field = 0; field < sqlite3_column_count(query); ++field) {
                // The type has to be asked for before the text, since sqlite3_column_text may
                // convert the value and the type is undefined after that. Written in front, it
                // keeps an integer 7 ("1:7") apart from a text 7 ("3:7").
                const int type = sqlite3_column_type(query, field);
                // Seventeen significant digits tell any two different doubles apart; fewer could
                // make two stored values look equal.
                fields << QString("%1:%2").arg(type).arg(
                    type == SQLITE_FLOAT
                        ? QString::number(sqlite3_column_double(query, field), 'g', 17)
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, field))));
            }
            lines << fields.join(u'|');
        }
        sqlite3_finalize(query);
        return lines;
    };
    QStringList stored = answer("SELECT type, name, sql FROM sqlite_schema WHERE type IN ('table', 'index') "
                                "AND name <> 'sqlite_sequence' ORDER BY name");
    stored << answer("SELECT * FROM sqlite_sequence ORDER BY name");
    // Each name comes back with its storage class, as in "3:member", so the part up to the first
    // colon is cut off before the name goes into the next statement.
    for (const QString& table : answer("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"))
        stored << answer(QString("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.section(u':', 1)));
    sqlite3_close(handle);
    return stored.join(u'\n');
}

class Maintenance : public ClubTest {
protected:
    // Leaves four members with ids 1 to 4, the last without a name but with a date, a flag and a
    // note of two lines, besides one fee and one file. `before` is read last, when all of this is
    // stored.
    Maintenance()
    {
        addMembers({"陳", "堃", "王"});
        add(member, {{member.born, Date(2001, 2, 3)}, {member.active, true}, {member.note, "a\nb"}});
        add(fee, {{fee.amount, -0.0001_d}});
        add(file, {{file.number, "甲"}});
        before = contentsOf(db);
    }

    const Container& people = *containers().front();
    QString backup = place.folder() + "/bak";
    QString before;
};
KESTA_ON_BOTH_ENGINES(Maintenance);

TEST_P(Maintenance, AContainerIsBuiltEmptyAsTheCatalogueSays)
{
    // Given no containers, so this location starts without any, unlike the fixture's own.
    const TestLocation fresh(GetParam());
    Database empty(fresh.location(), containers());
    EXPECT_FALSE(containerExists(empty, people));
    QStringList steps;
    createContainer(empty, people, [&](const QString& step) { steps << step; });
    EXPECT_THAT(steps, ElementsAre("Creating database...", "Creating table MEMBER...", "Creating view MEMBER_V...",
                                   "Finished."));
    EXPECT_TRUE(containerExists(empty, people));
    // Creating one container must not bring the others along: the fee's table is still missing.
    EXPECT_THAT(failureOf([&] { empty.count(from(fee)); }), HasSubstr("不存在"));

    for (const Container* container : containers())
        EXPECT_THAT(structureDifferences(db, *container), IsEmpty());
    // Creating a container that already exists replaces it: its four members are gone, while the
    // fee in another container stays.
    createContainer(db, people);
    EXPECT_EQ(db.count(from(member)), 0);
    EXPECT_EQ(db.count(from(fee)), 1);
}

TEST_P(Maintenance, ATableOutsideTheContainersGainsAColumnAndKeepsItsRows)
{
    const Log log;
    const LongerLog longer;
    EXPECT_FALSE(tableExists(db, log));
    ensureTable(db, log);
    add(log, {{log.event, "start"}});
    // The table exists but lacks the column `day`, and reading does not add it; the next
    // ensureTable does.
    EXPECT_THAT(failureOf([&] { db.rows(from(longer)); }), HasSubstr("不存在"));
    ensureTable(db, longer);
    // A rebuild without a source works from the present data and has to carry over this table too,
    // although no container lists it.
    rebuildContainers(db, {});
    EXPECT_EQ(list(from(longer).where(isEmpty(longer.day)), longer.event), "start");
}

TEST_P(Maintenance, ABackupIsRestoredOnEitherEngine)
{
    makeFolder(backup);
    // A file in the backup folder that is not the program's own must survive the backup.
    writeFile(backup + "/letter.txt", "stays");
    backUpContainers(db, backup);
    for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const TestLocation target(engine);
        Database restored(target.location(), containers());
        rebuildContainers(restored, {.source = backup});
        EXPECT_EQ(contentsOf(restored), before);
        // The list begins with a space because the member without a name sorts first. 堃 comes last
        // although its code point is below those of 王 and 陳, so the restored database must sort by
        // its language rules and not by code points.
        EXPECT_EQ(listOf(restored.rows(from(member).orderBy({member.name})), member.name), " 王 陳 堃");
    }
    EXPECT_THAT(QDir(backup).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                ElementsAre("letter.txt", "money.sqlite", "office.sqlite", "people.sqlite"));
}

TEST_P(Maintenance, ABackupFromAServerWaitsOnceForEachTableBesidesItsStructure)
{
    if (GetParam() != Engine::Postgres)
        GTEST_SKIP() << "files are copied as they stand";
    qint64 tables = 0;
    for (const Container* container : containers())
        tables += qint64(container->tables.size());
    // Hides the fixture's text of the same name, which is why the last line of this test says
    // this->before.
    const EngineCounts before = engineCounts();
    backUpContainers(db, backup);
    const EngineCounts counted = engineCounts() - before;
    EXPECT_EQ(counted.roundTrips, tables + 1);
    // The read's beginning and end, the structure's two and a COPY a table, whatever the number of writers.
    EXPECT_EQ(counted.statements - counted.fileStatements, tables + 4);
    const TestLocation files(Engine::Sqlite);
    Database restored(files.location(), containers());
    rebuildContainers(restored, {.source = backup});
    EXPECT_EQ(contentsOf(restored), this->before);
}

// The texts hold what a transfer can spoil: tabs, newlines and backslashes, which PostgreSQL's
// COPY has to escape, the two characters \N, which stand for null in its text format, a character
// outside Unicode's basic plane, and spaces at the end.
TEST_P(Maintenance, ABackupStoresEveryValueAsTheRowsWrittenIntoAFileThemselves)
{
    // Rows of every type of column, over more than one batch of rows on their way from a server, each written into a
    // site on the engine under test and into one in files; the backups of the two must store the same.
    const std::vector<Value> texts{QString(), "陳怡君", "a\tb\\c\nd\\N", "\\", "王  小明", "\r\v\f\bx", "𠀋字", "ab  "};
    const std::vector<Value> numbers{0, -0.0001_d, 12345.6789_d, -7, 1.5_d, 100};
    const std::vector<Value> days{Date(), Date(1900, 1, 1), Date(2024, 2, 29), Date(9999, 12, 31)};
    const auto fill = [&](Database& database) {
        Transaction tx(database);
        for (int n = 0; n < 5000; ++n) {
            // The columns go through the same values at different speeds, so that these meet in
            // many combinations. For n = 7 the code takes texts[7], the name texts[7 / 3 = 2] and
            // the note texts[7 / 5 = 1].
            const auto pick = [n](const std::vector<Value>& values, int step) {
                return values[(n / step) % values.size()];
            };
            tx.insert(rowOf(member, {{member.code, pick(texts, 1)},
                                     {member.name, pick(texts, 3)},
                                     {member.phone, QString::number(n)},
                                     {member.visits, n % 3 == 0 ? Value(-n) : Value(0)},
                                     {member.born, pick(days, 1)},
                                     {member.active, n % 2 == 1},
                                     {member.note, pick(texts, 5)}}));
            tx.insert(rowOf(fee, {{fee.member, pick(texts, 2)}, {fee.amount, pick(numbers, 1)}, {fee.line, n % 7}}));
        }
        tx.insert(rowOf(file, {{file.number, "甲"}}));
        tx.commit();
    };
    // The reference is in files whatever engine is under test, since its backup shows what the
    // rows look like when SQLite itself stored them.
    const TestLocation source(GetParam(), containers()), reference(Engine::Sqlite, containers());
    Database sourceData(source.location(), containers()), referenceData(reference.location(), containers());
    // Both sites are filled by the same calls in the same order, so the row ids agree as well; the
    // comparison below includes them.
    fill(sourceData);
    fill(referenceData);
    const QString referenceBackup = place.folder() + "/reference";
    makeFolder(backup);
    makeFolder(referenceBackup);
    backUpContainers(sourceData, backup);
    backUpContainers(referenceData, referenceBackup);
    for (const Container* container : containers()) {
        const QString stored = storedIn(containerFile(backup, *container));
        // Two files that could not be read, or held no rows, would also give equal texts. The
        // number of lines rules that out for the 5000 members.
        EXPECT_GT(stored.count(u'\n'), container == &people ? 5000 : 1) << "the rows are there";
        EXPECT_EQ(stored, storedIn(containerFile(referenceBackup, *container))) << container->name.toStdString();
    }

    const TestLocation target(GetParam());
    Database restored(target.location(), containers());
    rebuildContainers(restored, {.source = backup});
    for (const Table* table : {static_cast<const Table*>(&member), static_cast<const Table*>(&fee)}) {
        const Rows original = sourceData.rows(from(*table));
        const Rows back = restored.rows(from(*table));
        // Stops here if the number of rows differs; below this, a failure names the column that
        // changed on the way.
        ASSERT_EQ(back.size(), original.size());
        for (const ColumnRef column : table->columns())
            EXPECT_EQ(listOf(back, *column), listOf(original, *column)) << column->fullName().toStdString();
    }
}

TEST_P(Maintenance, ABackupTakenWhileDesksWriteHoldsEveryTableAsItStoodAtOneMoment)
{
    // Each save of a desk writes a member, a fee and a file under one number, in three containers, and the desks save
    // all through the backup, which reads the tables one after another and writes them side by side: its tables must
    // hold the same saves, and of each desk every save up to its last one there.
    {
        Transaction tx(db);
        for (int n = 0; n < 4000; ++n) {
            tx.insert(rowOf(member, {{member.code, QString("P%1").arg(n)}, {member.note, QString(200, u'備')}}));
            tx.insert(rowOf(fee, {{fee.member, QString("P%1").arg(n)}, {fee.amount, n}}));
        }
        tx.commit();
    }
    // Counted before any desk starts: the fixture's four members and the 4000 added here.
    const qint64 ownMembers = db.count(from(member));
    constexpr int desks = 3;
    std::atomic<bool> done = false;
    std::atomic<int> saves = 0;
    std::vector<std::future<void>> writing;
    for (int desk = 0; desk < desks; ++desk) {
        writing.push_back(std::async(std::launch::async, [&, desk] {
            // Each desk opens a connection of its own inside its thread, as a separate workplace
            // would, and shares only the two atomics with the test.
            Database own(place.location(), containers());
            // `done` is looked at only between saves, so a save once begun is also committed and
            // counted.
            for (int n = 1; !done; ++n) {
                const QString number = QString("D%1-%2").arg(desk).arg(n);
                Transaction tx(own);
                tx.insert(rowOf(member, {{member.code, number}}));
                tx.insert(rowOf(fee, {{fee.member, number}}));
                tx.insert(rowOf(file, {{file.number, number}}));
                tx.commit();
                ++saves;
            }
        }));
    }
    // Waits for three saves in all, not for one from each desk, so that the backup starts among
    // running writers.
    while (saves < desks)
        QThread::msleep(1);
    // A save is counted after its commit, so at least this many must be in the backup. More may
    // be, as a desk can have committed without having counted yet.
    const int savedBefore = saves;
    backUpContainers(db, backup);
    const int savedDuring = saves - savedBefore;
    // Has to come before the futures are waited for, as the desks write on until they see it.
    // get() then passes on any exception thrown in a desk.
    done = true;
    for (std::future<void>& desk : writing)
        desk.get();
    // On files a save waits for the backup's read to end.
    if (GetParam() == Engine::Postgres)
        EXPECT_GT(savedDuring, desks) << "the desks saved while the backup ran";

    const Database saved = containerFilesIn(backup, containers());
    const auto numbers = [&](const Query& query, const Column& column) {
        QStringList found;
        // The desks' numbers begin with D, which leaves out the P members and fees made above and
        // the fixture's own rows.
        for (const Row& row : saved.rows(query))
            if (row.value(column).toString().startsWith(u'D'))
                found << row.value(column).toString();
        // Sorted because the three tables need to hold the same numbers, not in the same order.
        found.sort();
        return found;
    };
    const QStringList members = numbers(from(member), member.code);
    EXPECT_EQ(numbers(from(fee), fee.member), members);
    EXPECT_EQ(numbers(from(file), file.number), members);
    EXPECT_GE(members.size(), savedBefore);
    for (int desk = 0; desk < desks; ++desk) {
        const QString prefix = QString("D%1-").arg(desk);
        const auto ofDesk =
            std::ranges::count_if(members, [&](const QString& number) { return number.startsWith(prefix); });
        // If seven saves of desk 0 were found, they must be D0-1 to D0-7. A gap would mean that
        // the backup saw a later commit and missed an earlier one.
        for (int n = 1; n <= ofDesk; ++n)
            EXPECT_TRUE(members.contains(prefix + QString::number(n))) << (prefix + QString::number(n)).toStdString();
    }
    EXPECT_EQ(saved.count(from(member)), ownMembers + members.size());
}

TEST_P(Maintenance, ABackupHoldsTheRowsThatOnlyAWriteAheadLogHasYet)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "only container files keep a log of their own";
    sqlite3* other = nullptr;
    sqlite3_open(containerFile(place.location().folder, people).toUtf8().constData(), &other);
    // The journal mode is stored in the database file and outlasts the connection that set it, so
    // the member added next goes into the log beside the file. A backup that copied the main file
    // alone could miss it.
    sqlite3_exec(other, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    add(member, {{member.name, "林"}});
    backUpContainers(db, backup);
    const Database saved({.folder = backup}, containers());
    EXPECT_EQ(contentsOf(saved), contentsOf(db));
}

TEST(DeclaredTypes, AreReadAsEitherEngineWritesThem)
{
    // A number without a precision that can be read has width 0 and the full Decimal::places.
    // "(12,)" counts as unreadable, while in "(x)(9,1)" the first pair that can be read is taken.
    // VARCHAR without a length becomes a memo, having no width to keep to.
    const struct {
        const char* declared;
        ColumnType type;
        int width, decimals;
    } cases[] = {
        {"VARCHAR(20)", ColumnType::Text, 20, 0},
        {"character varying(8)", ColumnType::Text, 8, 0},
        {"NUMERIC(12,2)", ColumnType::Number, 12, 2},
        {"numeric(12, 2)", ColumnType::Number, 12, 2},
        {"NUMERIC", ColumnType::Number, 0, Decimal::places},
        {"NUMERIC(12,)", ColumnType::Number, 0, Decimal::places},
        {"numeric(x)(9,1)", ColumnType::Number, 9, 1},
        {"INTEGER", ColumnType::Integer, 0, 0},
        {"BOOLEAN", ColumnType::Flag, 0, 0},
        {"date", ColumnType::Date, 0, 0},
        {"TEXT", ColumnType::Memo, 0, 0},
        {"VARCHAR", ColumnType::Memo, 0, 0},
    };
    for (const auto& each : cases) {
        const DeclaredType read = parseDeclaredType(each.declared);
        EXPECT_EQ(std::tuple(read.type, read.width, read.decimals), std::tuple(each.type, each.width, each.decimals))
            << each.declared;
    }
}

TEST_P(Maintenance, TheStructureCheckSeesATableTooManyAndAnIndexTooFew)
{
    const auto change = [&](const QString& statement) { runSql(db, statement); };
    EXPECT_THAT(structureDifferences(db, people), IsEmpty());
    // Made by a free statement, so the catalogue knows nothing of the table. It is dropped again
    // before the index goes, so that each check reports a single difference.
    change(R"(CREATE TABLE "people"."extra" (x INTEGER))");
    EXPECT_THAT(structureDifferences(db, people), ElementsAre("多出資料表 extra"));
    change(R"(DROP TABLE "people"."extra")");
    change(R"(DROP INDEX "people"."member_name")");
    EXPECT_THAT(structureDifferences(db, people), ElementsAre("缺少索引 member_name"));
}

TEST_P(Maintenance, AnUpgradeCarriesRowsOverByColumnName)
{
    const OldMember old;
    // Replaces the container with an empty one of the old structure, so only the two rows added
    // below are there to be carried over.
    createContainer(db, Container{"people", {&old}});
    add(old, {{old.fax, "123"}, {old.name, "陳"}, {old.code, 7}});
    add(old, {{old.name, "王"}, {old.code, 3}});
    EXPECT_THAT(structureDifferences(db, people),
                testing::IsSupersetOf({"缺少欄位 member.born", "多出欄位 member.fax", "缺少索引 member_name"}));

    backUpContainers(db, backup);
    // `finish` gets the rebuild's own transaction once the rows are in the new tables, so it can
    // already set columns that the old structure lacked.
    rebuildContainers(db, {.source = backup, .finish = [](Transaction& tx) {
                               tx.update(member, {{member.visits, 1}}, member.name == "王");
                           }});
    EXPECT_THAT(structureDifferences(db, people), IsEmpty());
    // The codes 7 and 3 arrive in what is now a text column. `visits` is new and starts at 0; only
    // 王 has the 1 that `finish` gave it.
    EXPECT_EQ(list(from(member), member.code) + " " + list(from(member), member.visits), "7 3 0 1");
    Database saved({.folder = backup}, containers());
    // The second old row had no fax, hence the space at the end of the list.
    EXPECT_EQ(listOf(saved.rows(from(old)), old.fax), "123 ") << "the backup keeps what the upgrade drops";
}

TEST_P(Maintenance, ARestoreThatCannotFinishLeavesTheDataAsTheyWere)
{
    const auto restore = [&] { rebuildContainers(db, {.source = backup}); };
    EXPECT_THAT(failureOf(restore), HasSubstr("沒有資料庫"));
    backUpContainers(db, backup);
    // Makes the data differ from the backup. If one of the restores below went through after all,
    // this fee would be missing in the last comparison.
    add(fee, {});
    before = contentsOf(db);
    {
        // A second open connection is enough to have the rebuild refused; it is closed at the end
        // of the block so that the later attempts fail for their own reasons.
        const Database other(place.location(), containers());
        EXPECT_THAT(failureOf(restore), HasSubstr("使用中"));
    }
    // The exception comes when the new tables are already built, and has to reach the caller
    // unchanged with the old data still in place.
    EXPECT_THROW(rebuildContainers(db, {.finish = [](Transaction&) { throw Cancelled(); }}), Cancelled);

    const QString path = containerFile(backup, people);
    const QByteArray whole = readFile(path);
    // A file cut in half and one that lacks only its last five bytes must both be recognised as
    // damaged, with the file named in the message. The second still has its header and nearly all
    // its content.
    for (const qsizetype length : {whole.size() / 2, whole.size() - 5}) {
        writeFile(path, whole.left(length));
        EXPECT_THAT(failureOf(restore), testing::AllOf(HasSubstr("損毀"), HasSubstr("people.sqlite")));
    }
    EXPECT_EQ(contentsOf(db), before);
}

TEST_P(Maintenance, ARebuildKilledHalfWayLeavesTheOldData)
{
    // A rebuild is refused while another connection is open, so the fixture's has to go before the
    // child starts its own.
    db.close();
    ChildProcess child([&](const ChildProcess::Say& say) {
        Database own(place.location(), containers());
        rebuildContainers(own, {.finish = [&](Transaction&) {
                              // Reports and then waits inside `finish`, so the kill strikes at a
                              // known point: the new tables are built and the rebuild has not
                              // ended.
                              say("built");
                              ::pause();
                          }});
    });
    ASSERT_EQ(child.hear(), "built");
    child.kill();
    reopenAfterKill(db);
    EXPECT_EQ(contentsOf(db), before);
}

TEST_P(Maintenance, WhatAKilledBackupLeftIsRemovedByTheNextAndAWorkingOneIsLeftAlone)
{
    makeFolder(backup);
    const auto backUpAndWait = [&](const ChildProcess::Say& say) {
        Database own(place.location(), containers());
        // Stops at the first report of progress, when part of the backup has been written under a
        // name of its own but nothing is complete.
        backUpContainers(own, backup, Progress([&](qint64, qint64) {
                             say("copying");
                             ::pause();
                         }));
    };
    const auto leftovers = [&] {
        // Hidden entries are asked for too, so that nothing an interrupted backup left can escape
        // the checks.
        return QDir(backup).entryList({"kesta-aside-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    {
        ChildProcess killed(backUpAndWait);
        ASSERT_EQ(killed.hear(), "copying");
        killed.kill();
    }
    ASSERT_THAT(leftovers(), testing::Not(IsEmpty()));

    ChildProcess working(backUpAndWait);
    ASSERT_EQ(working.hear(), "copying");
    // Taken while the second backup is waiting. It should name that backup's folder alone, since
    // starting it was to clear away what the killed one left; a remnant removed only by the next
    // backup would make the two lists differ.
    const QStringList itsFiles = leftovers();
    backUpContainers(db, backup);
    EXPECT_EQ(leftovers(), itsFiles) << "the working backup keeps its folder";
    working.kill();

    // The backup completed in between must be whole, although an interrupted one has left its
    // remains in the same folder.
    rebuildContainers(db, {.source = backup});
    EXPECT_EQ(contentsOf(db), before);
    // The process that owned the remaining folder is dead by now, so this backup may remove it.
    backUpContainers(db, backup);
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST(MovingFiles, GoOnEitherWayFromWhereAStopLeftThem)
{
    const QTemporaryDir root;
    const QString data = root.filePath("data");
    const QString aside = root.filePath("aside");
    const auto file = [](const QString& folder, const QString& name) { return folder + "/" + name + ".sqlite"; };
    const auto entries = [](const QString& folder) {
        QStringList found;
        // Hidden files are listed as well, so a forgotten half copy would show up in the
        // comparison.
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            found << entry.fileName() + "=" + readFile(entry.filePath());
        return found.join(u' ');
    };
    // The same state is set up in both directions, since a move that was stopped may be carried on
    // or taken back by the same function.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back);
        const QString& from = back ? aside : data;
        const QString& to = back ? data : aside;
        QDir(data).removeRecursively();
        QDir(aside).removeRecursively();
        makeFolder(data);
        makeFolder(aside);
        // As a copy onto another file system leaves them where it stops: half a copy beside the name, the copy
        // named and the file not yet removed, and the file moved.
        writeFile(file(from, "people"), "people");
        // Half a copy must be made anew from the whole file and its remnant removed; the name
        // without the suffix is only given to a finished copy.
        writeFile(file(to, "people") + ".kesta-copy", "peo");
        writeFile(file(from, "money"), "money");
        writeFile(file(to, "money"), "money");
        writeFile(file(to, "office"), "office");
        moveContainerFiles(from, to, containers());
        EXPECT_EQ(entries(from), "");
        EXPECT_EQ(entries(to), "money.sqlite=money office.sqlite=office people.sqlite=people");
    }
    // A file of that name which is not the same is nobody's copy.
    writeFile(file(aside, "money"), "other");
    try {
        // After the second round all three files are in `data` and `aside` is empty but for the
        // different money file just written.
        moveContainerFiles(data, aside, containers());
        ADD_FAILURE() << "moved over a file of the same name";
    } catch (const Error& failure) {
        EXPECT_THAT(failure.message().toStdString(), HasSubstr("已有不同的同名檔案"));
    }
    // The people were moved before the clash and stay moved; money and office are still where they
    // were, and the other file keeps its contents. Every file therefore remains in one of the two
    // folders.
    EXPECT_EQ(entries(data), "money.sqlite=money office.sqlite=office");
    EXPECT_EQ(entries(aside), "money.sqlite=other people.sqlite=people");
}

TEST_P(Maintenance, ReindexingAndCompactingKeepRowsAndIds)
{
    Transaction tx(db);
    // Leaves only 堃, the second member added, so that there are gaps in the ids on both sides of
    // that row.
    tx.remove(member, member.code != "M2");
    tx.commit();
    reindex(db, member);
    compact(db, people);
    // The id must still be 2: rows may be stored anew, but numbering them from 1 again would break
    // whatever refers to them by id.
    EXPECT_EQ(db.find(member.name, "堃").value().id(), 2);
    // The highest id given so far is 4 and its row is gone, so an id worked out from the rows
    // still there would come out as 3.
    EXPECT_GT(add(member, {}).id(), 4) << "no id is given again"; // a server may have passed some over
}

} // namespace
} // namespace kesta::club
