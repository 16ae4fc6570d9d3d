// What is particular to files or to a server, and what only the engine's own plan can show.

#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/club.h"
#include "platform/db/engine/connection.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/engine/query_parts.h"
#include "platform/db/engine/sql_writer.h"
#include "platform/db/maintenance.h"
#include "platform/db/postgres/postgres_session.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/sqlite_dialect.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace kesta::club {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class Plans : public ClubTest {
protected:
    std::string planOf(const Query& query) { return planOf(selectSql(db.connection()->dialect(), query)); }
    std::string planOf(Sql sql)
    {
        const bool sqlite = GetParam() == Engine::Sqlite;
        sql.text.prepend(sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ");
        QString plan;
        db.connection()->select(sql, [&](const Fields& fields) { plan += fields.text(sqlite ? 3 : 0) + u'\n'; });
        return plan.toStdString();
    }
};
KESTA_ON_BOTH_ENGINES(Plans);

TEST_P(Plans, IndexesServeEqualityRangesStepsAndFirstPages)
{
    Transaction tx(db);
    for (int number = 0; number < 10'000; ++number)
        tx.insert(
            rowOf(member, {{member.code, QString::number(number)}, {member.name, QString("王%1").arg(number / 10)}}));
    tx.insert(Row(fee));
    tx.commit();
    for (const Container* container : containers())
        compact(db, *container); // which lets the server's planner know the tables

    const Query byName = from(member).orderBy({member.name, member.born});
    const auto unsorted = AllOf(HasSubstr("member_name"), Not(HasSubstr("TEMP B-TREE")), Not(HasSubstr("Sort")));
    const auto sought = testing::AnyOf(HasSubstr("SEARCH people.member USING INDEX"), HasSubstr("Index Cond"));
    EXPECT_THAT(planOf(byName.limit(20)), unsorted);
    EXPECT_THAT(planOf(byName.reversed().limit(20)), unsorted);
    for (const Query& query :
         {byName.where(member.name >= "王5").limit(20), from(member).where(member.code == "77"),
          from(member).where(startsWith(member.name, "王77")), from(member).where(oneOf(member.code, {"1", "2"})),
          from(fee).lookUp({member.name}, member.code == fee.member),
          from(fee).leftJoin(member, member.code == fee.member).with({member.name})})
        EXPECT_THAT(planOf(query), sought);

    const Row row = db.find(member.code, "5000").value();
    for (const Query& order : {byName, byName.reversed()}) {
        const Query step = order.after(row);
        for (const Condition& stretch : step.parts().following.stretches)
            EXPECT_THAT(planOf(order.where(stretch).limit(1)), AllOf(unsorted, sought));
        // The step's one statement seeks each stretch so; a file's takes the row of the first stretch's row id
        // found, and sorts nothing; a server, which seeks a comparison of rows on the index, seeks them all as one
        // range.
        const std::string plan = planOf(firstAfterSql(db.connection()->dialect(), step.limit(1)));
        EXPECT_THAT(plan, AllOf(sought, Not(HasSubstr("SCAN people.member")), Not(HasSubstr("Seq Scan"))));
        if (GetParam() == Engine::Postgres)
            EXPECT_THAT(plan, AllOf(Not(HasSubstr("Append")), Not(HasSubstr("Sort"))));
        else
            EXPECT_THAT(plan, Not(HasSubstr("TEMP B-TREE")));
    }
    // A page after a row is one statement, which sorts nothing: a file's merges the stretches, each sought so, as it
    // reads them; a server's seeks one range. A file's needs keys that the index holds as they stand, as it does the
    // dates of birth after the name that the page's rows share.
    const Query bornOnes = from(member).where(member.name == "王500").orderBy({member.born});
    for (const Query& order : {bornOnes, bornOnes.reversed()}) {
        const std::optional<Sql> page = pageAfterSql(db.connection()->dialect(), order.after(row).limit(5));
        ASSERT_TRUE(page);
        EXPECT_THAT(planOf(*page), AllOf(sought, Not(HasSubstr("SCAN people.member")), Not(HasSubstr("Seq Scan")),
                                         Not(HasSubstr("TEMP B-TREE")), Not(HasSubstr("Sort"))));
    }

    // A record with the row that belongs to it beside it, each sought on its own table's index.
    Transaction more(db);
    for (int number = 0; number < 10'000; number += 10)
        more.insert(rowOf(fee, {{fee.member, QString::number(number)}}));
    more.commit();
    compact(db, *containers()[1]);
    const View feeOf{"fee_of", from(fee), {fee.member, View::Match::Equal, member.code}};
    for (const Query& first : {byName.after(row), byName.reversed().after(row), byName.where(member.code == "5000")}) {
        const std::string plan = planOf(firstBesideSql(db.connection()->dialect(), first.limit(1), {&feeOf}));
        EXPECT_THAT(plan, AllOf(HasSubstr("fee_member"), Not(HasSubstr("SCAN money.fee")), Not(HasSubstr("Seq Scan"))));
        // A file's step takes the row of the first stretch's row id found, as a step without the row beside does,
        // and copies no stretch's whole row out of a subquery to choose among them.
        if (GetParam() == Engine::Sqlite)
            EXPECT_THAT(plan, Not(HasSubstr("CO-ROUTINE")));
    }

    // A counter's row with the first record numbered within a few numbers past it, as a new document's number is
    // read; the lines of other records that hold some codes with those of one record, each half on its own index.
    for (const Query& query :
         {from(fee).limit(1).lookUp({member.code}, member.code >= "5000" && member.code <= "5003", {member.code}),
          from(member).where((oneOf(member.code, {"1", "2"}) && member.name != "王1") || member.name == "王3")}) {
        EXPECT_THAT(planOf(query), AllOf(sought, Not(HasSubstr("SCAN people.member")), Not(HasSubstr("Seq Scan"))));
    }
}

TEST_P(Plans, RangesAreSoughtOnTheIndexOfTheFirstThatLeavesAValueOut)
{
    Transaction tx(db);
    for (int number = 0; number < 3'000; ++number)
        tx.insert(rowOf(member, {{member.code, QString("M%1").arg(number, 4, 10, QChar(u'0'))},
                                 {member.name, QString("王%1").arg(number % 100, 2, 10, QChar(u'0'))},
                                 {member.phone, QString::number(number % 7)}}));
    tx.commit();
    for (const Container* container : containers())
        compact(db, *container);

    const Query members = from(member).lookUp({fee.amount}, fee.member == member.code);
    const Range allCodes{"", "M9999"}, allNames{"", "王99"}, allPhones{"", "9"};
    struct Case {
        Range codes, names, phones;
    };
    for (const auto& [codes, names, phones] : std::vector<Case>{{allCodes, allNames, allPhones},
                                                                {{"M0100", "M0119"}, allNames, allPhones},
                                                                {allCodes, {"王05", "王06"}, allPhones},
                                                                {{"M0100", "M0999"}, {"王05", "王06"}, {"3", "3"}},
                                                                {allCodes, allNames, {"2", "3"}},
                                                                {{"M0200", "M0100"}, allNames, allPhones},
                                                                {{"", "M0009"}, {"王09", "王99"}, allPhones}}) {
        const Ranges ranges{{&member.code, codes}, {&member.name, names}, {&member.phone, phones}};
        Rows read(members.shape());
        forEachWithin(db, members, ranges, [&](const Row& row) { read.add(row); });
        // Each row once, in the order of the row ids, as the plain query reads them.
        EXPECT_EQ(listOf(read, member.code),
                  list(members.where(within(member.code, codes) && within(member.name, names) &&
                                     within(member.phone, phones)),
                       member.code))
            << codes.from.toString().toStdString() << " " << names.from.toString().toStdString();
    }

    // A file's one statement seeks each indexed range on its own index, and reads the table by its row ids where none
    // narrows: no arm walks an index or the table that its range does not begin, and no arm's rows are copied to be
    // merged with the others'.
    if (GetParam() == Engine::Sqlite) {
        const Ranges ranges{{&member.code, allCodes}, {&member.name, allNames}, {&member.phone, allPhones}};
        const std::string plan = planOf(selectWithinSql(db.connection()->dialect(), members, ranges, {}));
        EXPECT_THAT(plan, AllOf(HasSubstr("SEARCH people.member USING INDEX member_code (<expr>>? AND <expr><?)"),
                                HasSubstr("SEARCH people.member USING INDEX member_name (<expr>>? AND <expr><?)"),
                                HasSubstr("SEARCH people.member USING INTEGER PRIMARY KEY (rowid>?)"),
                                Not(HasSubstr("MERGE"))))
            << plan;
        for (const QString& line : QString::fromStdString(plan).split(u'\n'))
            EXPECT_TRUE(!line.contains("SCAN") || line.contains("INDEX")) << plan;
    }
}

TEST_P(Plans, AStatementKeptForItsShapeIsWrittenAsAnewWithEachTurnsValues)
{
    const Dialect& dialect = db.connection()->dialect();
    const auto code = [](int turn) { return QString("M%1").arg(turn); };
    // A counter moved only where no document has a number of the window: the shape of a save's new number.
    const auto used = [&](int turn) {
        return anyRowOf(
            from(fee)
                .select({fee.member})
                .where(fee.member >= code(turn * 10) && fee.member <= code(turn * 10 + 9) && hasLength(fee.member, 3)));
    };
    const auto paid = [](const Column& by, int turn) {
        return anyRowOf(from(fee).where(fee.member == by && fee.amount > turn));
    };
    // Shapes that differ only by a negation, or by the table that a subquery reads, each kept apart.
    const std::function<Sql(int)> cases[] = {
        [&](int turn) {
            return updateSql(dialect, member, {{member.name, QString("王%1").arg(turn)}},
                             hasRowId(turn + 1) && member.code == code(turn) && !used(turn));
        },
        [&](int turn) {
            return updateSql(dialect, member, {{member.name, "林"}}, member.code == code(turn) && used(turn));
        },
        [&](int turn) {
            return selectSql(dialect, from(member).where(!(member.visits > turn) || paid(member.code, turn)));
        },
        [&](int turn) {
            return selectSql(dialect, from(member).where(member.visits > turn || !paid(member.code, turn)));
        },
        [&](int turn) {
            return selectSql(dialect, from(member).where(!anyRowOf(
                                          from(file).where(file.number == member.phone && file.number != code(turn)))));
        },
        [&](int turn) { return selectSql(dialect, from(member).where(member.visits > turn && !anyRowOf(from(fee)))); },
        [&](int turn) { return selectSql(dialect, from(member).where(member.visits > turn && !anyRowOf(from(file)))); },
        [&](int turn) {
            return deleteSql(dialect, fee,
                             !(fee.member == code(turn)) && !anyRowOf(from(member).where(member.code == fee.member)));
        },
    };
    QHash<size_t, KeptStatement>& kept = dialect.keptStatements();
    const auto anew = [&](const std::function<Sql(int)>& write, int turn) {
        const QHash<size_t, KeptStatement> before = kept;
        kept.clear();
        Sql sql = write(turn);
        kept = before;
        return sql;
    };
    const auto before = kept.size();
    for (int turn = 0; turn < 3; ++turn) {
        for (int number = 0; const auto& write : cases) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", case " << ++number);
            const Sql sql = write(turn);
            const Sql written = anew(write, turn);
            EXPECT_EQ(sql.text, written.text);
            EXPECT_TRUE(sql.values == written.values);
            // Which the engine takes with its values.
            EXPECT_FALSE(planOf(sql).empty());
        }
        // One for each shape, made in the first turn.
        EXPECT_EQ(kept.size() - before, std::size(cases));
    }
}

/// Runs SQL as a person at the stock prompt would, without our functions; gives the last field of the answer.
QString atStockPrompt(const QString& path, const char* sql)
{
    sqlite3* handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    QString answer;
    const auto note = [](void* answer, int count, char** fields, char**) {
        *static_cast<QString*>(answer) = fields[count - 1];
        return 0;
    };
    if (sqlite3_exec(handle, sql, note, &answer, nullptr) != SQLITE_OK)
        answer = sqlite3_errmsg(handle);
    sqlite3_close(handle);
    return answer;
}

class Files : public ClubTest {
protected:
    const Container& people = *containers().front();
    QString data = place.location().folder;
    QString peopleFile = containerFile(data, people);
};
INSTANTIATE_TEST_SUITE_P(, Files, testing::Values(Engine::Sqlite), testing::PrintToStringParamName());

TEST_P(Files, StayOrdinaryAndTakeInRowsFromTheStockPrompt)
{
    addMembers({"李", "林"});
    add(fee, {{fee.amount, 1200.5_d}});
    EXPECT_EQ(atStockPrompt(containerFile(data, *containers()[1]), "SELECT amount FROM fee"), "1200.5");
    EXPECT_EQ(atStockPrompt(peopleFile, "INSERT INTO member (code, name) VALUES ('X', '王');"
                                        "UPDATE member SET name = '陳' WHERE name = '李'; PRAGMA integrity_check"),
              "ok");
    EXPECT_TRUE(db.find(member.code, "X"));
    reindex(db, member);
    EXPECT_EQ(list(from(member).orderBy({member.name}), member.name), "王 林 陳");
}

TEST_P(Files, ALinkedContainerIsUsedAsItIsAndLeftAlone)
{
    const QString sibling = place.folder() + "/sibling #1?";
    makeFolder(sibling);
    ASSERT_EQ(atStockPrompt(containerFile(sibling, *containers()[1]),
                            "CREATE TABLE fee (theirs TEXT DEFAULT 'x', line REAL NOT NULL, amount REAL, member TEXT);"
                            "INSERT INTO fee VALUES ('y', 1, 2.5, '陳')"),
              "");
    db.close();
    Database linked({.folder = data, .linked = {{"money", sibling}}}, containers());
    EXPECT_THAT(structureDifferences(linked, *containers()[1]), testing::IsEmpty());
    Transaction tx(linked);
    tx.insert(rowOf(fee, {{fee.member, "王"}}));
    tx.commit();

    rebuildContainers(linked, {});
    EXPECT_THROW(createContainer(linked, *containers()[1]), Error);
    EXPECT_THROW(backUpContainers(linked, data + "/../data"), Error);
    EXPECT_EQ(listOf(linked.rows(from(fee).orderBy({fee.member})), fee.amount), "0 2.5");
}

TEST_P(Files, WhatTheWritingKeptInAFolderOfItsOwnGoesBeforeTheFilesArePutInPlace)
{
    const QString target = place.folder() + "/backup";
    {
        IncomingFiles incoming(target);
        writeFile(incoming.folder() + "/kd.sqlite", "new");
        // As a backup from a server leaves a table's part whose removal the disk refused.
        makeFolder(incoming.folder() + "/kd.part/3");
        writeFile(incoming.folder() + "/kd.part/3/kd.sqlite", "part");
        incoming.putInPlace();
    }
    EXPECT_EQ(readFile(target + "/kd.sqlite"), "new");
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"kd.sqlite"});
}

TEST_P(Files, AReplacementKilledAfterItsDecisionIsFinishedByTheNextStart)
{
    addMembers({"新"});
    backUpContainers(db, data + "/kesta-incoming");
    addMembers({"舊"});
    db.reopen();
    EXPECT_EQ(list(from(member), member.name), "新");
    EXPECT_FALSE(QDir(data + "/kesta-incoming").exists());
}

TEST_P(Files, ADamagedFileAndAReadOnlyFolderAreNamed)
{
    db.close();
    // A copy of the club that the stranger reaches through /tmp: the temporary folder may be closed to others.
    const QTemporaryDir reachable("/tmp/kesta-XXXXXX");
    const QString copy = reachable.path() + "/data";
    makeFolder(copy);
    for (const QString& name : QDir(data).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(data + "/" + name, copy + "/" + name));
    ChildProcess stranger([&](const ChildProcess::Say&) {
        constexpr uid_t nobody = 65534;
        ::chmod(qPrintable(reachable.path()), 0755);
        ::chmod(qPrintable(copy), 0555);
        std::ignore = ::setuid(nobody); // no folder is read-only to root
        Database own(Location{.folder = copy}, containers());
        Transaction tx(own);
        tx.insert(Row(member));
        tx.commit();
    });
    EXPECT_THAT(stranger.hear(), AllOf(HasSubstr("唯讀"), HasSubstr(copy.toStdString())));

    writeFile(peopleFile, QByteArray(8192, 'x'));
    EXPECT_THAT(failureOf([&] { db.reopen(); }), AllOf(HasSubstr("損毀"), HasSubstr("people.sqlite")));
}

TEST_P(Files, AFullDiskStoresNothingAndTheNextSaveWorks)
{
    runSql(db, "PRAGMA people.max_page_count = 20");
    {
        Transaction tx(db);
        tx.insert(Row(fee));
        const Row large = rowOf(member, {{member.note, QString(200'000, u'x')}});
        EXPECT_THAT(failureOf<WriteError>([&] { tx.insert(large); }), HasSubstr("磁碟空間不足"));
        EXPECT_THROW(tx.insert(Row(fee)), WriteError) << "the engine has rolled back, so this would stand alone";
    }
    add(member, {});
    EXPECT_EQ(db.count(from(fee)), 0);
}

/// The fees' table once more, as another part of the program may declare a table that it also writes.
struct FeeAgain : Table {
    TextColumn member{this, "member", 10};
    NumberColumn line{this, "line", 5, 1};

    FeeAgain() : Table("money", "fee") {}
};

// A backup from a server writes its tables into new files on several threads, which share one dialect of new files.
TEST(NewFiles, OneDialectAnswersSeveralThreadsAtOnce)
{
    const SqliteDialect dialect([](const Table&, const QString&) { return true; },
                                [](const QString&) { return false; });
    const std::vector<Member> tables(300);
    std::vector<std::thread> writers;
    std::atomic<int> keyed = 0;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([&, thread] {
            for (int round = 0; round < 20; ++round) {
                for (const Member& table : tables)
                    keyed += int(dialect.hasKeyColumn(table.code)) + int(dialect.hasKeyColumn(table.phone));
                if (thread == 0)
                    dialect.forgetStructure();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(keyed, 4 * 20 * 300) << "each indexed text column has its key, and no other";
}

class Server : public ClubTest {
protected:
    /// Saves rows numbered from `first` on, through the two declarations in turn where `again` is given, and notes
    /// the id that each save reported.
    void saveFees(Transaction& tx, int first, int count, const FeeAgain* again = nullptr)
    {
        for (int line = first; line < first + count; ++line) {
            const Table& table = again && line % 2 == 1 ? *again : static_cast<const Table&>(fee);
            Row row(table);
            row.set(again && line % 2 == 1 ? static_cast<const Column&>(again->line) : fee.line, line);
            tx.save(row);
            reported[row.id()] = line;
        }
    }

    /// Every row that a save reported is stored under its id, and no other row of ours.
    void expectStoredAsReported()
    {
        std::map<RowId, int> stored;
        for (const Row& row : db.rows(from(fee).where(fee.member == "")))
            stored[row.id()] = row.value(fee.line).as<Decimal>().toInt();
        EXPECT_EQ(stored, reported);
    }

    std::map<RowId, int> reported;

    void cutOff()
    {
        Database other(place.location(), containers());
        runSql(other,
               "SELECT pg_terminate_backend(pid, 5000) FROM pg_locks WHERE locktype = 'advisory' AND pid <> "
               "pg_backend_pid() AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
    }
};
INSTANTIATE_TEST_SUITE_P(, Server, testing::Values(Engine::Postgres), testing::PrintToStringParamName());

TEST_P(Server, ALookupTakesOfItsRowOnlyTheColumnsThatTheStatementNames)
{
    const Query query =
        from(fee).lookUp({member.name}, member.code == fee.member).where(member.visits > 2).orderBy({member.phone});
    EXPECT_THAT(selectSql(db.connection()->dialect(), query).text.toStdString(),
                HasSubstr("(SELECT row_id, \"visits\", \"name\", \"phone\" FROM"));
}

TEST_P(Server, ARecordsStepPlannedForAnyValuePutsNoCacheBeforeTheNamesBesideIt)
{
    // Many fees to each member, so that a cache of the members' names would serve a list of fees.
    Transaction tx(db);
    for (int number = 0; number < 200; ++number)
        tx.insert(
            rowOf(member, {{member.code, QString::number(number)}, {member.name, "王" + QString::number(number)}}));
    for (int number = 0; number < 20'000; ++number)
        tx.insert(rowOf(fee, {{fee.member, QString::number(number % 200)}, {fee.amount, number}}));
    tx.commit();
    for (const Container* container : containers())
        compact(db, *container);

    // A kept statement comes to be planned for any value: a step that the planner sees as reading many fees would
    // put a cache before the names' look-up, sized for them all and built again at every step.
    const Query byMember = from(fee).lookUp({member.name}, member.code == fee.member).orderBy({fee.member});
    const Row row = db.rows(byMember.where(fee.member == "100").limit(1))[0];
    const Sql step = firstAfterSql(db.connection()->dialect(), byMember.after(row).limit(1));
    PostgresSession session(place.location().url, {"plan_cache_mode=force_generic_plan"});
    session.run(Sql{"PREPARE step AS " + step.text});
    QStringList values;
    for (const Value& value : step.values)
        values << (value.is<QString>() ? "'" + value.as<QString>() + "'" : value.toString());
    QString plan;
    session.run(Sql{"EXPLAIN EXECUTE step(" + values.join(", ") + ")"}).visitRows([&](const Fields& fields) {
        plan += fields.text(0) + u'\n';
    });
    EXPECT_THAT(plan.toStdString(), AllOf(HasSubstr("Index Cond"), Not(HasSubstr("Memoize")), Not(HasSubstr("Sort"))));

    // The step reads the fee after the row, with its member's name.
    const Rows read = db.rows(byMember.after(row).limit(1));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].value(fee.member), Value(QString("100")));
    EXPECT_EQ(read[0].value(member.name), Value(QString("王100")));
}

TEST_P(Server, NumbersAreReadAsTheServerWritesThemToTheirLastDigit)
{
    // Those of a machine word's digits are read from their bytes, the rest as a text: each as the text reads.
    const QStringList numbers{"0",
                              "-0.5",
                              "12.50",
                              "-999999999.9999",
                              "0.0000000001",
                              "0.00000000005",
                              "999999999999999999",
                              "-1000000000000000000",
                              "12345678.1234567891",
                              "-123456789012345678901.5"};
    QStringList columns;
    for (const QString& number : numbers)
        columns << number + "::numeric";
    const SqlResult read = runSql(db, "SELECT " + columns.join(", "));
    ASSERT_EQ(read.rows.size(), 1u);
    for (qsizetype at = 0; at < numbers.size(); ++at)
        EXPECT_EQ(read.rows[0].at(at), Value(Decimal::parseLeading(numbers[at]))) << numbers[at].toStdString();
}

TEST_P(Server, ThatCannotBeReachedIsNamed)
{
    const Location nowhere{.url = "postgresql:///kesta?host=" + place.folder()};
    EXPECT_THAT(failureOf([&] { Database(nowhere, containers()); }), HasSubstr("無法連線到資料庫伺服器"));
}

TEST_P(Server, ALostConnectionFailsItsSaveAndTheNextOneWorks)
{
    {
        Transaction tx(db);
        tx.insert(Row(member));
        cutOff();
        const auto goOn = [&] {
            tx.insert(Row(member));
            tx.commit();
        };
        EXPECT_THAT(failureOf<WriteError>(goOn), HasSubstr("連線中斷"));
        EXPECT_THROW(tx.insert(Row(fee)), WriteError);
    }
    add(member, {});
    cutOff();
    EXPECT_EQ(db.count(from(member)) + db.count(from(fee)), 1);
    Database other(place.location(), containers());
    EXPECT_FALSE(Lock::tryAlone(other));
}

TEST_P(Server, AReadThatHasSentNothingMeetsALostConnectionByANewOne)
{
    add(member, {});
    for (const bool streamed : {false, true}) {
        const ReadSnapshot snapshot(*db.connection());
        cutOff();
        qint64 seen = 0;
        if (streamed)
            db.forEach(from(member), [&](const Row&) { ++seen; });
        else
            seen = db.count(from(member));
        EXPECT_EQ(seen, 1) << (streamed ? "streamed" : "counted");
    }
    Database other(place.location(), containers());
    EXPECT_FALSE(Lock::tryAlone(other)) << "the new connection is present";
}

TEST_P(Server, AnAddressKeepsItsOwnOptionsBesideTheSessionsSettings)
{
    Location given = place.location();
    given.url += (given.url.contains(u'?') ? "&" : "?") + QString("options=-c%20work_mem%3D7MB");
    Database other(given, containers());
    add(member, {});
    EXPECT_EQ(other.count(from(member)), 1);
    EXPECT_EQ(runSql(other, "SHOW work_mem").rows.at(0).at(0), Value("7MB"));
    EXPECT_EQ(runSql(other, "SHOW jit").rows.at(0).at(0), Value("off"));
}

TEST_P(Server, AStreamMeetsARestartedServerWithANewConnection)
{
    add(member, {});
    add(member, {});
    cutOff();
    int seen = 0;
    db.forEach(from(member), [&](const Row&) { ++seen; });
    EXPECT_EQ(seen, 2);
}

TEST_P(Server, AnInsertThatFailsUnseenFailsTheCommit)
{
    runSql(db, "ALTER TABLE fee ADD CHECK (amount >= 0)");
    {
        // The commit goes in the round trip of the inserts, which nobody reads: the failure stops it there.
        Transaction tx(db);
        const auto save = [&] {
            for (const int amount : {1, -1, 2})
                tx.insert(rowOf(fee, {{fee.amount, amount}}));
            tx.commit();
        };
        EXPECT_THAT(failureOf<WriteError>(save), HasSubstr("資料表 fee")) << "at the latest in the commit";
        EXPECT_THROW(tx.commit(), WriteError);
    }
    EXPECT_FALSE(Database(place.location(), containers()).exists(from(fee)));
    add(fee, {{fee.amount, 3}});
    EXPECT_EQ(listOf(db.rows(from(fee)), fee.amount), "3");
}

TEST_P(Server, AWriteBeginsWithItsFirstStatementAndAReadSentAheadGoesWithTheNextThatWaits)
{
    add(fee, {{fee.member, "甲"}, {fee.amount, 1}});
    add(member, {{member.code, "M1"}});
    const Query fees = from(fee).where(fee.amount > 0);
    Rows counted;
    {
        const EngineCounts before = engineCounts();
        Transaction tx(db, "sent ahead");
        tx.readWithNext(fees);
        EXPECT_EQ(tx.update(member, {{member.visits, 1}}, member.code == "M1"), 1);
        EXPECT_EQ(tx.rows(fees).size(), 1);
        EXPECT_EQ((engineCounts() - before).roundTrips, 1) << "the beginning, the read and the update in one";
        // Its table written since, a read sent ahead answers for what is gone, and is read again.
        tx.readWithNext(fees);
        tx.insert(rowOf(fee, {{fee.member, "乙"}, {fee.amount, 2}}));
        EXPECT_EQ(tx.rows(fees).size(), 2);
        // A raise whose rows only what follows the commit reads goes with the commit.
        tx.updateReturningAfterwards(fee, {Assignment::raised(fee.amount, 1)}, fee.member == "甲", {fee.amount},
                                     counted);
        const EngineCounts committing = engineCounts();
        tx.commit();
        EXPECT_EQ((engineCounts() - committing).roundTrips, 1);
    }
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0][fee.amount], 2);
    EXPECT_EQ(db.lookUp(fee.amount, fee.member == "甲"), 2);
}

TEST_P(Server, ASaveOfAKindTakesTheIdsOfItsRowsAsItBegins)
{
    const auto save = [&](int first, int count, const QString& kind) {
        const EngineCounts before = engineCounts();
        Transaction tx(db, kind);
        saveFees(tx, first, count);
        tx.commit();
        return (engineCounts() - before).roundTrips;
    };
    save(1, 3, "fees");
    // The last of the kind took three: the next takes as many in the round trip of its beginning, and waits for no
    // insert, whatever another kind of save did in between.
    save(10, 1, "other");
    EXPECT_EQ(save(20, 3, "fees"), 2);
    // More rows than the last: those past them wait as before, in the order that they were added.
    EXPECT_EQ(save(30, 5, "fees"), 3);
    EXPECT_EQ(save(40, 5, "fees"), 2);
    // As many as are worth asking for ahead: none more is asked for, whose answer the commit would wait for.
    EXPECT_EQ(save(50, 12, "fees"), 3);
    EXPECT_EQ(save(70, 12, "fees"), 2);
    EXPECT_EQ(save(90, 13, "fees"), 3);
    expectStoredAsReported();
    std::vector<int> lines;
    for (const auto& [id, line] : reported)
        lines.push_back(line);
    EXPECT_TRUE(std::ranges::is_sorted(lines)) << "ids follow the rows' order";
}

TEST_P(Server, ASaveKeepsTheIdsItWasGivenWhateverElseTakesThem)
{
    // Another program inserts into the table during the save, as a prompt may.
    {
        Database other(place.location(), containers());
        Transaction tx(db);
        saveFees(tx, 1, 3);
        other.connection()->runTyped({"INSERT INTO fee (member) VALUES ('psql')", {}}); // outside the writer lock
        saveFees(tx, 4, 40);
        tx.commit();
    }
    expectStoredAsReported();
    EXPECT_EQ(db.count(from(fee).where(fee.member == "psql")), 1);

    // The sequence hands out its values in blocks to each connection, which take turns.
    const QString sequence =
        runSql(db, "SELECT pg_get_serial_sequence('money.fee', 'row_id')").rows.at(0).at(0).toString();
    runSql(db, "ALTER SEQUENCE " + sequence + " CACHE 20");
    Database second(place.location(), containers());
    for (int turn = 0; turn < 6; ++turn) {
        Transaction tx(turn % 2 == 0 ? db : second);
        saveFees(tx, 100 + turn * 10, 7);
        tx.commit();
    }
    expectStoredAsReported();

    // One stored table declared twice and written through both in one transaction.
    const FeeAgain again;
    {
        Transaction tx(db);
        saveFees(tx, 200, 30, &again);
        tx.commit();
    }
    expectStoredAsReported();
}

} // namespace
} // namespace kesta::club
