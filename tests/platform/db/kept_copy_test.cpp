// A list of slips ordered by the name of each slip's member, which the slips keep a copy of.

#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"
#include "support/engines/test_engines.h"

#include <QDir>
#include <sqlite3.h>

namespace kesta {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;

// Neither index is declared unique here, and the tests count on that: two people with code "A" can
// stand side by side.
struct Person : Table {
    TextColumn code{this, "code", 10};
    TextColumn name{this, "name", 10};

    Person() : Table("people", "person")
    {
        index("code", {code});
        index("name", {name});
    }
};
// Must stay above `slip`: globals of one source file are constructed in the order of their
// definitions, and Slip's constructor uses this object's columns.
const Person person;

/// In another container, so that what keeps the copy reaches from one to the other.
struct Slip : Table {
    TextColumn number{this, "number", 10};
    TextColumn member{this, "member", 10};

    Slip() : Table("slips", "slip")
    {
        index("member", {member});
        // Keeps person.name in each slip, found by matching person.code to the slip's member. In
        // the stored structure this shows as a column "name__copy" with an index of its own, and
        // on the server as a trigger "person_copies" on the person table.
        keepCopy(person.name, person.code, member);
    }
};
const Slip slip;

/// The slips as an earlier version had them, without the copy.
struct OldSlip : Table {
    // Uses the same container and table names as Slip, so a container built from it stands where
    // the current one is expected and can be upgraded in place.
    TextColumn number{this, "number", 10};
    TextColumn member{this, "member", 10};

    OldSlip() : Table("slips", "slip") { index("member", {member}); }
};

// The order matters: the tests take the people from front() and the slips from back(). The list
// holds pointers, so the containers are static as well and live until the program ends.
const std::vector<const Container*>& containers()
{
    static const Container people{"people", {&person}};
    static const Container slips{"slips", {&slip}};
    static const std::vector all{&people, &slips};
    return all;
}

// The link is the very one declared in keepCopy, which is what lets a sort by person.name go by
// the copy.
Query slips()
{
    return from(slip).lookUp({person.name}, person.code == slip.member);
}

Row rowOf(const Table& table, const std::vector<Assignment>& values)
{
    Row row(table);
    for (const Assignment& given : values)
        row.set(*given.column, given.value);
    return row;
}

/// The same lookup by a link that no copy follows, so that it is ordered by the names as they are looked up.
Query slipsLookedUp()
{
    // No name in these tests is a tab, so the extra condition changes no result; it only makes the
    // link differ from the declared one. It belongs to the lookup and not to a where, so a slip
    // without its member still gives a row.
    return from(slip).lookUp({person.name}, person.code == slip.member && person.name != "\t");
}

class KeptCopy : public EngineTest {
protected:
    // Like the other helpers below, it commits a transaction of its own, so that the copies have
    // to be right again after each single call.
    void addPerson(const QString& code, const QString& name)
    {
        Transaction tx(db);
        tx.insert(rowOf(person, {{person.code, code}, {person.name, name}}));
        tx.commit();
    }

    void addSlips(const QStringList& members)
    {
        Transaction tx(db);
        // The numbers run on from call to call: after four slips numbered 1 to 4, the next call
        // starts with 5.
        for (const QString& member : members)
            tx.insert(rowOf(slip, {{slip.number, QString::number(++numbers)}, {slip.member, member}}));
        tx.commit();
    }

    void change(const Table& table, const Column& column, const Value& value, const Condition& where)
    {
        Transaction tx(db);
        tx.update(table, {{column, value}}, where);
        tx.commit();
    }

    void remove(const Condition& where)
    {
        Transaction tx(db);
        tx.remove(person, where);
        tx.commit();
    }

    /// "number:name" in the order of the names, read through the copy.
    QString ordered(const Query& query = slips()) const { return ordered(db, query); }

    // A slip whose member is not found shows an empty name, as in "3:".
    static QString ordered(const Database& database, const Query& query = slips())
    {
        QStringList shown;
        for (const Row& row : database.rows(query.orderBy({person.name})))
            shown << row[slip.number] + u':' + row[person.name];
        return shown.join(u' ');
    }

    /// The order by the looked-up names, and beside it that of the copy, a page at a time and counted.
    void expectSameOrder(const char* step)
    {
        SCOPED_TRACE(step);
        const QString looked = ordered(slipsLookedUp());
        EXPECT_EQ(ordered(), looked);
        const Query sorted = slips().orderBy({person.name});
        QStringList paged;
        // Five slips are read at offsets 0, 2 and 4, the last page holding one. Slips with equal
        // names may fall on either side of a page's edge, so a tie that is not broken the same way
        // each time would repeat one slip and lose another.
        for (qint64 first = 0; first < db.count(sorted); first += 2) {
            for (const Row& row : db.rows(sorted.offset(first).limit(2)))
                paged << row[slip.number] + u':' + row[person.name];
        }
        EXPECT_EQ(paged.join(u' '), looked);
        EXPECT_EQ(db.count(slipsLookedUp()), db.count(from(slip))) << "a lookup adds no row and leaves none out";
        // The conditions count by a range of names, where slips with no name must be treated alike
        // by the copy and by the lookup.
        for (const QString& name : {"", "王", "陳"}) {
            EXPECT_EQ(db.count(sorted.where(person.name < name)),
                      db.count(slipsLookedUp().orderBy({person.name}).where(person.name < name)));
        }
    }

    // Declared before db because members are constructed in this order and destroyed in reverse:
    // the database needs the location to open, and is closed before the location goes.
    TestLocation place{GetParam(), containers()};
    Database db{place.location(), containers()};
    int numbers = 0;
};
KESTA_ON_BOTH_ENGINES(KeptCopy);

TEST_P(KeptCopy, TheOrderFollowsEveryChangeOfMembersAndSlips)
{
    addPerson("A", "陳");
    addPerson("B", "王");
    addSlips({"A", "B", "C", "A"});
    // Slips 1 and 4 belong to A, 2 to B, and 3 to C, whom nobody has added. Equal names keep the
    // order in which the slips were added.
    EXPECT_EQ(ordered(), "3: 2:王 1:陳 4:陳") << "a slip without its member comes first";
    expectSameOrder("added");

    change(person, person.name, "林", person.code == "A");
    // 王 comes before 林 although its code point is the higher one (U+738B against U+6797), so an
    // index in plain code point order would fail here.
    EXPECT_EQ(ordered(), "3: 2:王 1:林 4:林");
    expectSameOrder("renamed");

    addSlips({"D"});
    // Slip 5 was added for D before anyone had that code. Giving B's person the code D must
    // therefore do two things at once: empty the copy of slip 2 and fill that of slip 5.
    change(person, person.code, "D", person.code == "B");
    EXPECT_EQ(ordered(), "2: 3: 5:王 1:林 4:林");
    expectSameOrder("recoded");

    remove(person.code == "A");
    EXPECT_EQ(ordered(), "1: 2: 3: 4: 5:王");
    expectSameOrder("removed");

    addPerson("A", "張");
    addPerson("A", "李");
    EXPECT_EQ(ordered(), "2: 3: 5:王 1:張 4:張") << "the first member of a code is the one looked up";
    expectSameOrder("re-added twice");
    // With 張 gone, slips 1 and 4 must not become empty but fall back to 李, the other person with
    // code A.
    remove(person.code == "A" && person.name == "張");
    EXPECT_EQ(ordered(), "2: 3: 5:王 1:李 4:李");
    expectSameOrder("the first of two removed");

    // Here the slips change and the people do not: slip 4 goes from A to D and gains 王, slip 5
    // goes from D to C and loses it.
    change(slip, slip.member, "D", slip.number == "4");
    change(slip, slip.member, "C", slip.number == "5");
    EXPECT_EQ(ordered(), "2: 3: 5: 4:王 1:李");
    expectSameOrder("slips moved");

    EXPECT_EQ(runSql(db, R"(UPDATE "people"."person" SET "name" = '丁' WHERE "code" = 'A')").changed, 1)
        << "the statement's own rows, not the slips that follow";
    runSql(db, R"(INSERT INTO "people"."person" ("code", "name") VALUES ('C', '陳'))");
    // Slip 4 loses its name by this, while the person inserted just before gives 陳 to slips 3 and
    // 5, which were waiting for C.
    runSql(db, R"(DELETE FROM "people"."person" WHERE "code" = 'D')");
    // A slip added by a statement of its own, where the program's inserts set the copy themselves.
    runSql(db, R"(INSERT INTO "slips"."slip" ("number", "member") VALUES ('6', 'A'))");
    EXPECT_EQ(ordered(), "2: 4: 1:丁 6:丁 3:陳 5:陳");
    expectSameOrder("free statements");
    const SqlResult all = runSql(db, R"(SELECT * FROM "slips"."slip")");
    // The copy is a stored column, yet a free SELECT * must not show it to the user.
    EXPECT_TRUE(all.columns.contains("member") && !all.columns.contains("name__copy"))
        << all.columns.join(' ').toStdString();
}

TEST_P(KeptCopy, AFreshConnectionReadsAndMovesSlipsByTheirOwnStatementsAlone)
{
    addPerson("A", "陳");
    addPerson("B", "王");
    addSlips({"A", "B"});
    Database fresh(place.location(), containers());
    // Takes the difference of two readings of the counters, so nothing else may run statements
    // while the work does.
    const auto statementsOf = [&](const std::function<void()>& work) {
        const EngineCounts before = engineCounts();
        work();
        return (engineCounts() - before).statements;
    };
    const qint64 firstRead = statementsOf([&] { EXPECT_EQ(ordered(fresh), "2:王 1:陳"); });
    // Had the first read asked the database for its columns, it would have cost more statements
    // than the second.
    EXPECT_EQ(firstRead, statementsOf([&] { ordered(fresh); })) << "the stored columns are known without asking";

    const auto move = [&](const Column& column, const QString& value, const QString& number) {
        return statementsOf([&] {
            Transaction tx(fresh);
            tx.update(slip, {{column, value}}, slip.number == number);
            tx.commit();
        });
    };
    // A slip given another member looks the name up itself, so that nothing is made on the connection that would
    // have its kept statements prepared again.
    const qint64 moved = move(slip.member, "B", "1");
    EXPECT_EQ(ordered(fresh), "1:王 2:王");
    // This also renumbers slip 2 to 3, which is why the slip appears as "3:王" from here on.
    EXPECT_EQ(moved, move(slip.number, "3", "2")) << "a new member costs what a new number does";
    EXPECT_EQ(move(slip.member, "C", "1"), moved);
    EXPECT_EQ(ordered(fresh), "1: 3:王") << "a member not on file";

    // Written through db, while slip 1 was given its member C through the fresh connection: the
    // copy has to follow across connections.
    addPerson("C", "林");
    EXPECT_EQ(ordered(fresh), "3:王 1:林") << "another connection's member";
    expectSameOrder("moved on a fresh connection");
}

TEST_P(KeptCopy, WritesUndoneTakeNothingOfWhatKeepsTheCopies)
{
    {
        // The block ends without a commit, which rolls both inserts back. They are the first
        // writes to either table, so anything set up along with them is undone too and must be set
        // up again for later writes.
        Transaction tx(db);
        tx.insert(rowOf(person, {{person.code, "A"}, {person.name, "陳"}}));
        tx.insert(rowOf(slip, {{slip.number, "2"}, {slip.member, "A"}}));
    }
    {
        Transaction tx(db);
        tx.insert(rowOf(person, {{person.code, "A"}, {person.name, "陳"}}));
        {
            Transaction nested(db);
            // Goes through the outer tx while the nested transaction is open, and is still undone
            // with it. Otherwise slip 2 would be listed twice below.
            tx.insert(rowOf(slip, {{slip.number, "2"}, {slip.member, "A"}}));
        }
        tx.insert(rowOf(slip, {{slip.number, "2"}, {slip.member, "A"}}));
        tx.commit();
    }
    addPerson("B", "王");
    addSlips({"B"});
    EXPECT_EQ(ordered(), "1:王 2:陳") << "the first writes of both tables were rolled back, the second of the slips "
                                         "in a nested transaction";
    change(person, person.name, "林", person.code == "A");
    EXPECT_EQ(ordered(), "1:王 2:林");
    expectSameOrder("after the rollbacks");
}

TEST_P(KeptCopy, ReindexingMendsTheCopiesOfRowsThatAnotherProgramWrote)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "the server keeps the copies whoever writes";
    addPerson("A", "陳");
    addPerson("B", "王");
    addSlips({"A", "B"});
    // The stock shell, say, which this program's connection does not hear of.
    sqlite3* other = nullptr;
    sqlite3_open(containerFile(place.location().folder, *containers().front()).toUtf8().constData(), &other);
    sqlite3_exec(other, "UPDATE person SET name = 'B' WHERE code = 'A'", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The name shown is read from the person, but the place still comes from the old copy: slip 1
    // shows B and stands where 陳 belongs, after 王. Reindexing then moves it to the front.
    EXPECT_EQ(ordered(), "2:王 1:B");
    reindex(db, slip);
    EXPECT_EQ(ordered(), "1:B 2:王");
}

TEST_P(KeptCopy, MembersOfALinkedContainerAreLookedUpSinceAnotherProgramWritesThem)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "only container files are linked";
    addPerson("A", "陳");
    addPerson("B", "王");
    addSlips({"A", "B"});
    const Container& people = *containers().front();
    const QString sibling = place.folder() + "/sibling";
    QDir().mkpath(sibling);
    // Closed first, so that the file is copied while this program has no connection to it.
    db.close();
    QFile::copy(containerFile(place.location().folder, people), containerFile(sibling, people));
    const Database linked({.folder = place.location().folder, .linked = {{"people", sibling}}}, containers());
    sqlite3* other = nullptr;
    sqlite3_open(containerFile(sibling, people).toUtf8().constData(), &other);
    sqlite3_exec(other, "UPDATE person SET name = 'B' WHERE code = 'A'", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No reindex is needed: slip 1 stands in its right place at once, which a sort by the copy
    // made for 陳 would not give.
    EXPECT_EQ(ordered(linked), "1:B 2:王");
}

TEST_P(KeptCopy, AnUpgradeAddsTheCopyAndFillsIt)
{
    const OldSlip old;
    // Replaces the current slips container by an empty one of the old structure; the people stay
    // as they are.
    createContainer(db, Container{"slips", {&old}});
    addPerson("A", "陳");
    addPerson("B", "王");
    {
        Transaction tx(db);
        for (const char* member : {"A", "C", "B"})
            tx.insert(rowOf(old, {{old.number, QString::number(++numbers)}, {old.member, member}}));
        tx.commit();
    }
    const Container& slipsContainer = *containers().back();
    EXPECT_THAT(structureDifferences(db, slipsContainer),
                IsSupersetOf({"缺少欄位 slip.name__copy", "缺少索引 slip_name__copy"}));
    addPerson("D", "林"); // with nothing to keep yet

    const QString backup = place.folder() + "/bak";
    backUpContainers(db, backup);
    // The backup has no copies to carry over, so the rebuild has to work them out: slip 1 gets 陳,
    // slip 3 gets 王, and slip 2 stays empty as C is not on file.
    rebuildContainers(db, {.source = backup});
    EXPECT_THAT(structureDifferences(db, slipsContainer), IsEmpty());
    EXPECT_EQ(ordered(), "2: 3:王 1:陳");
    addSlips({"D"});
    change(person, person.name, "丁", person.code == "A");
    EXPECT_EQ(ordered(), "2: 1:丁 3:王 4:林");
    expectSameOrder("upgraded");
}

TEST_P(KeptCopy, ABackupRestoredOnEitherEngineKeepsTheOrderAndGoesOnKeepingIt)
{
    addPerson("A", "陳");
    addPerson("B", "王");
    addSlips({"A", "B", "C", "A"});
    const QString backup = place.folder() + "/bak";
    backUpContainers(db, backup);
    for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        SCOPED_TRACE(int(engine));
        const TestLocation target(engine, containers());
        Database restored(target.location(), containers());
        rebuildContainers(restored, {.source = backup});
        EXPECT_THAT(structureDifferences(restored, *containers().back()), IsEmpty());
        EXPECT_EQ(ordered(restored), "3: 2:王 1:陳 4:陳");
        // The restored copies being right is not enough; a later change of a person must still
        // reach the slips in the new database.
        Transaction tx(restored);
        tx.update(person, {{person.name, "丁"}}, person.code == "B");
        tx.commit();
        EXPECT_EQ(ordered(restored), "3: 2:丁 1:陳 4:陳");
    }
}

TEST_P(KeptCopy, TheStructureCheckSeesATriggerGone)
{
    if (GetParam() != Engine::Postgres)
        GTEST_SKIP() << "SQLite's triggers belong to the connection";
    // The trigger sits on the person table, so its loss is reported for the people's container and
    // not for the slips that hold the copies.
    EXPECT_THAT(structureDifferences(db, *containers().front()), IsEmpty());
    runSql(db, R"(DROP TRIGGER "person_copies" ON "people"."person")");
    EXPECT_THAT(structureDifferences(db, *containers().front()),
                testing::ElementsAre("缺少觸發程序 person.person_copies"));
}

} // namespace
} // namespace kesta
