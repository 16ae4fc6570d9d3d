/*
 * Writes rows through `Transaction` and reads them back, with the engine as the test parameter:
 * SQLite files or a server. `db` and `other` are two connections to one place and play two desks,
 * while forked children stand for separate processes that write at once or are killed. A
 * transaction holds the writer lock until it is committed or destroyed, and destroying it without
 * a commit undoes its work. What one desk writes is therefore looked at through the other only
 * after the commit. Where a lock is taken, the wait handler decides whether to go on waiting.
 */
#include "platform/db/child_process.h"
#include "platform/db/club.h"
#include "platform/db/engine/connection.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/lock.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"

#include <QThread>
#include <sqlite3.h>

namespace kesta::club {
namespace {

using testing::HasSubstr;

// Adds a second desk to the club fixture. Both connections have the same location and containers,
// so they meet in the same data and the same locks.
class Writing : public ClubTest {
protected:
    // Saves one row in a transaction of its own, so the writer lock is free again before the other
    // desk saves. The row is taken by reference because saving brings it up to date with what was
    // stored.
    static void save(Database& database, Row& row, OnConflict mode)
    {
        Transaction tx(database);
        tx.save(row, mode);
        tx.commit();
    }

    Database other{place.location(), containers()};
};
KESTA_ON_BOTH_ENGINES(Writing);

TEST_P(Writing, ValuesComeBackAsTheyWereStored)
{
    // The values strain the text rules: trailing spaces are dropped from the code, and the name of
    // six characters comes back as five.
    const Row saved = add(member, {{member.code, "A1  "},
                                   {member.name, "a堃喆王李林"},
                                   {member.born, Date(1911, 10, 10)},
                                   {member.active, true},
                                   {member.note, " one\r\n'two' "}});
    EXPECT_EQ(saved[member.name], "a堃喆王李");
    EXPECT_EQ(saved[member.code], "A1");
    // The row that `add` gave back must already hold the values as stored, cut and trimmed, so a
    // fresh read is compared with it column by column.
    const Row read = db.reread(saved).value();
    for (const ColumnRef column : member.columns())
        EXPECT_EQ(read.value(*column).toString(), saved.value(*column).toString());

    for (const Decimal amount : {999999999.9999_d, -99999999.9999_d, 0.0001_d, 1200.5_d, 900719.9255_d}) {
        add(fee, {{fee.amount, amount}});
        // The amount is also the search condition, so it must be exact both as stored and as a
        // bound value.
        EXPECT_EQ(db.lookUp(fee.amount, fee.amount == amount), amount);
    }
    // A half is rounded away from zero: -1.25 becomes -1.3 at one decimal place.
    EXPECT_EQ(db.reread(add(fee, {{fee.line, -1.25_d}})).value()[fee.line], -1.3_d);
}

TEST_P(Writing, ANumberIsStoredUpToItsColumnsWidthAndPastItRefusedByTheColumn)
{
    // amount holds nine whole digits and four places, line three and one: a minus takes a digit's room, and a number
    // is weighed once rounded to its column's places.
    struct Case {
        const NumberColumn& column;
        Decimal number;
        bool fits;
    };
    const Case cases[] = {
        {fee.amount, 999999999.9999_d, true},
        {fee.amount, 1000000000_d, false},
        {fee.amount, -99999999.9999_d, true},
        {fee.amount, -100000000_d, false},
        {fee.line, 999.94_d, true},
        {fee.line, 999.96_d, false},
        {fee.line, -99.9_d, true},
        {fee.line, -100_d, false},
        {fee.line, 0_d, true},
    };
    // `insert` and `save` are both tried, since the width must be checked whichever way a new row
    // is written.
    for (const bool asInsert : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(QString("%1 %2%3")
                             .arg(each.column.name(), each.number.toString(), asInsert ? " inserted" : "")
                             .toStdString());
            // The commit lies inside the guarded call, so a refusal counts whether it comes with
            // the statement or only at the end.
            const auto write = [&] {
                Row row = rowOf(fee, {{fee.member, "W"}, {each.column, each.number}});
                Transaction tx(db);
                if (asInsert)
                    tx.insert(row);
                else
                    tx.save(row);
                tx.commit();
            };
            if (each.fits) {
                EXPECT_NO_THROW(write());
            } else {
                try {
                    write();
                    ADD_FAILURE() << "stored";
                } catch (const Error& error) {
                    EXPECT_THAT(error.message().toStdString(),
                                HasSubstr("超過欄位 fee." + each.column.name().toStdString()));
                }
            }
        }
    }
    // What fitted is stored, once for each way of writing it.
    EXPECT_EQ(db.count(from(fee)), 2 * std::ranges::count_if(cases, &Case::fits));
}

TEST_P(Writing, NewRowsAreStoredByTheirOwnValuesWhateverColumnsEachFills)
{
    // Rows of a few columns, then a whole row and again a few: a later row fills a column that those before it left
    // empty, and then leaves one empty that they filled.
    const auto few = from(member).select({member.code, member.name, member.phone}).shape();
    const auto row = [&](const QString& code, const QString& name, const QString& phone) {
        Row made(few);
        made.set(member.code, code);
        made.set(member.name, name);
        made.set(member.phone, phone);
        return made;
    };
    {
        Transaction tx(db);
        tx.insert(row("N1", "王小明", ""));
        tx.insert(row("N2", "", "02-1234"));
        tx.insert(row("N3", "李 ", "x"));
        tx.insert(
            rowOf(member, {{member.code, "W1"}, {member.visits, 3}, {member.note, QString("a") + QChar(0) + "b"}}));
        tx.insert(row("N4", "林堃喆王李林", "0912345678901"));
        // 𠀋 lies outside the basic plane and takes two UTF-16 units, so a conversion that goes
        // unit by unit would break it.
        tx.insert(row("N5", "𠀋王", "é1"));
        // Texts that are looked at four units at a time: a null or a unit beyond ASCII within the fours or after them.
        tx.insert(row("N6", "abcde王", "12345678é"));
        // Here the null is the fourth unit, inside the first four; in W3 it follows two full
        // fours. Both are dropped from the stored text, leaving "abcdefgh".
        tx.insert(rowOf(member, {{member.code, "W2"}, {member.note, QString("abc") + QChar(0) + "defgh"}}));
        tx.insert(rowOf(member, {{member.code, "W3"}, {member.note, QString("abcdefgh") + QChar(0)}}));
        tx.commit();
    }
    // The separator keeps empty columns visible, so a value that slipped into a neighbouring
    // column would show.
    QStringList stored;
    for (const Row& read : db.rows(from(member).orderBy({member.code})))
        stored << QStringList{read[member.code], read[member.name], read[member.phone], read[member.visits].toString(),
                              read[member.note]}
                      .join(u'|');
    EXPECT_EQ(stored, QStringList({"N1|王小明||0|", "N2||02-1234|0|", "N3|李|x|0|", "N4|林堃喆王李|091234567890|0|",
                                   "N5|𠀋王|é1|0|", "N6|abcde王|12345678é|0|", "W1|||3|ab", "W2|||0|abcdefgh",
                                   "W3|||0|abcdefgh"}));
}

TEST_P(Writing, NewRowsByTurnsOfAFewDatesStoreEachItsOwn)
{
    // A batch's rows share a few dates, often by turns: each row keeps its own whatever the rows before it gave.
    const Date first(2026, 4, 10), second(2026, 3, 16), third(1911, 10, 10);
    // The empty date stands between filled ones, so a date carried over from the row before would
    // be noticed.
    const std::vector<Date> dates{first, second, first, third, second, Date(), first, third, third};
    {
        Transaction tx(db);
        // The codes D0 to D8 sort as text in the order of insertion. With more than ten dates, D10
        // would come before D2 and the comparison below would fail.
        for (std::size_t at = 0; at < dates.size(); ++at)
            tx.insert(rowOf(member, {{member.code, QString("D%1").arg(at)}, {member.born, dates[at]}}));
        tx.commit();
    }
    std::vector<Date> stored;
    for (const Row& read : db.rows(from(member).orderBy({member.code})))
        stored.push_back(read[member.born]);
    EXPECT_EQ(stored, dates);
}

TEST_P(Writing, AMillionAmountsSumExactly)
{
    // The recursive query counts to 1000, and joining it with itself gives 1000 × 1000 rows from
    // one bound value.
    runSql(db,
           "INSERT INTO fee (amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
           "SELECT ? FROM n a, n b",
           {1234567.1_d});
    // The sum needs 17 significant digits. Near 1.2 × 10^12 neighbouring doubles lie about 0.00024
    // apart, so a sum in floating point would lose this 0.0001.
    add(fee, {{fee.amount, 0.0001_d}});
    EXPECT_EQ(db.sum(fee.amount), 1234567100000.0001_d);
    // The condition leaves out the row of 0.0001, so the sum is a whole number again.
    EXPECT_EQ(runSql(db, "SELECT sum(amount) FROM fee WHERE amount > 1").rows.at(0).at(0), Value(1234567100000));
    const auto first = [&](const char* sql) { return runSql(db, sql).rows.at(0).at(0).toNumber(); };
    EXPECT_EQ(first("SELECT avg(amount) FROM fee WHERE amount > 1"), 1234567.1_d);
    EXPECT_EQ(first("SELECT avg(amount) FROM fee WHERE amount = 0.0001"), 0.0001_d);
    // `total` is a function of SQLite's own. Over no rows it gives 0, where `avg` gives null.
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(first("SELECT total(amount) FROM fee WHERE amount > 1"), 1234567100000_d);
        EXPECT_EQ(runSql(db, "SELECT total(amount), avg(amount) FROM fee WHERE amount < 0").rows.at(0),
                  (QList<Value>{Value(0), Value()}));
    }
}

TEST_P(Writing, AFailureInTheLastContainerLeavesAllThreeUnchanged)
{
    // This number is taken beforehand, so the last insert below meets a duplicate key after the
    // other two containers have been written.
    add(file, {{file.number, "案一"}});
    const std::string failure = failureOf<WriteError>([&] {
        Transaction tx(db);
        tx.insert(rowOf(member, {{member.code, "A1"}}));
        tx.insert(rowOf(fee, {{fee.amount, 1}}));
        tx.insert(rowOf(fee, {{fee.amount, 2}}));
        tx.insert(rowOf(file, {{file.number, "案一"}}));
        tx.commit();
    });
    EXPECT_THAT(failure, HasSubstr("鍵值重複"));
    // The member and both fees were accepted before the failure, and still none of them may
    // remain.
    EXPECT_EQ(db.count(from(member)) + db.count(from(fee)), 0);
    EXPECT_EQ(db.count(from(file)), 1);
}

// Undoing works at three levels here: a refused statement, an inner transaction and the whole.
// Each takes back its own rows and leaves the earlier ones, so the outer transaction stays usable.
TEST_P(Writing, ARefusedRowOrAnInnerTransactionIsUndoneOnItsOwn)
{
    Transaction tx(db);
    tx.insert(rowOf(file, {{file.number, "1"}}));
    // The duplicate is refused, but the first "1" stands and the transaction goes on.
    EXPECT_THROW(tx.insert(rowOf(file, {{file.number, "1"}})), WriteError);
    EXPECT_THAT(failureOf<WriteError>([&] { tx.insert(rowOf(fee, {{fee.line, 1000}})); }), HasSubstr("fee.line"));
    {
        // Leaving the block without a commit undoes "2" alone.
        Transaction abandoned(db);
        abandoned.insert(rowOf(file, {{file.number, "2"}}));
    }
    Transaction inner(db);
    inner.insert(rowOf(file, {{file.number, "3"}}));
    inner.commit();
    // The inner commit only hands its row to the outer transaction; another desk sees nothing
    // until that one commits too.
    EXPECT_EQ(other.count(from(file)), 0);
    tx.commit();

    EXPECT_EQ(listOf(other.rows(from(file)), file.number), "1 3");
    EXPECT_FALSE(other.exists(from(fee)));
    // A transaction ends with its commit, and a later write through it is refused.
    EXPECT_THROW(tx.insert(Row(fee)), WriteError);
}

TEST_P(Writing, AProcessKilledWhileCommittingLeavesAllOrNothing)
{
    // The pause before the kill grows with the square of the round, from 0 to 24 × 24 × 10 = 5760
    // microseconds. The kills thus fall at different points of a commit, closer together at the
    // short pauses.
    for (int round = 0; round < 25; ++round) {
        ChildProcess child([&](const ChildProcess::Say& say) {
            // The child opens its own connection, because a SQLite connection must not be carried
            // across a fork.
            Database own(place.location(), containers());
            for (;;) {
                Transaction tx(own);
                tx.insert(Row(member));
                tx.insert(Row(fee));
                // Numbering by the present count keeps the key unique, also over the rounds, as no
                // row is ever removed.
                tx.insert(rowOf(file, {{file.number, QString::number(tx.count(from(file)))}}));
                say("committing");
                tx.commit();
            }
        });
        // Only the first message is awaited. The child keeps looping, so the kill may also fall in
        // a later transaction.
        ASSERT_EQ(child.hear(), "committing");
        QThread::usleep(round * round * 10);
        child.kill();

        // One transaction covers the counts, so all of them describe the same state.
        const Transaction tx(db);
        // Each commit adds one row to each of the three containers, so differing counts would mean
        // that a commit was kept in part.
        ASSERT_EQ(tx.count(from(member)), tx.count(from(file)));
        ASSERT_EQ(tx.count(from(fee)), tx.count(from(file)));
    }
}

// Each workstation is a process that repeatedly reads, raises a shared counter and adds a fee. The
// counter is a plain read and write back, so it comes out right only if the writer lock covers
// both.
TEST_P(Writing, WorkstationsThatWriteAtOnceLoseNothing)
{
    constexpr int workstations = 4;
    constexpr int saves = 25;
    const Row counter = add(member, {});
    // A deque does not move its elements as it grows, so each running child stays where it was
    // made.
    std::deque<ChildProcess> children;
    for (int number = 0; number < workstations; ++number) {
        children.emplace_back([&](const ChildProcess::Say&) {
            Database own(place.location(), containers());
            for (int save = 0; save < saves; ++save) {
                // A query runs inside the walk over another, so a read still open must neither
                // disturb the second one nor block the transaction that follows.
                own.forEach(from(fee).limit(1), [&](const Row&) { own.count(from(member)); });
                Transaction tx(own);
                // The row is read again under the writer lock. Raising the value read before the
                // fork would overwrite the others' raises.
                Row row = tx.reread(counter).value();
                row[member.visits] += 1;
                tx.save(row);
                tx.insert(Row(fee));
                tx.commit();
            }
        });
    }
    for (ChildProcess& child : children)
        EXPECT_EQ(child.hear(), "");
    // 4 workstations × 25 saves make 100; a lost raise would leave the sum lower.
    EXPECT_EQ(db.sum(member.visits), workstations * saves);
}

// Conflicts are judged column by column, by comparing what a row held when it was read with what
// is stored now. Only columns that the row itself changed are at stake.
TEST_P(Writing, ChangesToDifferentColumnsBothStandAndToTheSameOneConflict)
{
    Row mine = add(member, {{member.code, "A1"}, {member.phone, "111"}});
    // Both desks start from the same stored row, so each later knows only its own change.
    Row theirs = other.reread(mine).value();
    mine[member.phone] = "222";
    theirs[member.visits] += 1;
    save(db, mine, OnConflict::Fail);
    save(other, theirs, OnConflict::Fail);
    EXPECT_TRUE(db.exists(from(member).where(member.phone == "222" && member.visits == 1)));

    // This row was read when the phone was "111", and the other desk has since stored "222". The
    // same column changed on both sides, which is a conflict unless overwriting is asked for.
    theirs[member.phone] = "333";
    EXPECT_THAT(failureOf<ConflictError>([&] { save(other, theirs, OnConflict::Fail); }), HasSubstr("member.phone"));
    save(other, theirs, OnConflict::Overwrite);
    EXPECT_EQ(list(from(member), member.phone), "333");

    Transaction tx(db);
    tx.remove(mine);
    EXPECT_GT(add(member, {}).id(), mine.id()) << "an id is never given twice";
    // The row is gone, so even saving it without a change of its own is a conflict.
    EXPECT_THROW(tx.save(mine), ConflictError);
    mine[member.name] = "王";
    // A server may take the write with the next statement that waits for its answer, the commit at the latest.
    EXPECT_THROW(
        {
            tx.save(mine);
            tx.commit();
        },
        ConflictError);
}

TEST_P(Writing, LinesAreWrittenBackByRowIdThoughTheirKeysRepeatOrMove)
{
    // Three lines share the key 甲 and 1, so only the row id can tell them apart when they are
    // written back.
    for (const int amount : {10, 20, 30})
        add(fee, {{fee.member, "甲"}, {fee.line, 1}, {fee.amount, amount}});
    const NumberColumn balance{"balance"};
    // The rows carry two columns that are not stored in `fee`: a loose balance and the member's
    // name looked up. Saving must leave both out.
    Rows lines = db.rows(from(fee).with({balance}).lookUp({member.name}, member.code == fee.member));
    lines.removeAt(1);
    lines.insert(0)[fee.amount] = 5;
    lines.add()[fee.amount] = 40;
    // The lines now hold 5, 10, 30 and 40 and are numbered 1 to 4; the line of 20 was removed and
    // must be deleted by the save.
    lines.renumber(fee.line);
    lines[1][balance] = 7;
    lines[2][fee.member] = "乙";
    lines[1][fee.member] = "B";

    Transaction tx(db);
    tx.save(lines);
    tx.commit();
    // The save also settles the rows in memory, so a second save would find nothing to write.
    EXPECT_FALSE(lines.isChanged());
    EXPECT_EQ(list(from(fee).orderBy({fee.line}), fee.amount), "5 10 30 40");
    EXPECT_EQ(list(from(fee).where(oneOf(fee.member, {"乙", "B"})), fee.amount), "10 30");
    // The line was new, and can be read again because the save gave it its id.
    EXPECT_EQ(db.reread(lines[3]).value()[fee.amount], 40);
}

// Statements are kept by shape and used again with other values. The cases mix shapes on purpose,
// so that a statement reused for the wrong shape, or with values of an earlier run, shows up in
// the listing.
TEST_P(Writing, UpdatesAndDeletesOfOneShapeWriteEachByItsOwnValues)
{
    addMembers({"陳", "林", "王", "李"});
    // The assignments and the condition are captured by value, because the function runs long
    // after the call that made it has ended.
    const auto update = [](std::vector<Assignment> assignments, Condition where) {
        return [=](Transaction& tx) { tx.update(member, assignments, where); };
    };
    const auto remove = [](Condition where) { return [=](Transaction& tx) { tx.remove(member, where); }; };
    // Each shape comes again with other values, beside shapes that differ from it only in whether a text's sort key is
    // written, in its columns or their order, or in a relation. The names sort in Big5 order by their keys alone.
    const struct {
        std::function<void(Transaction&)> write;
        QString byName;
    } cases[] = {
        {update({{member.name, "B"}}, member.code == "M2"), "M2B/林 M3王/王 M4李/李 M1陳/陳"},
        {update({{member.name, "張"}}, member.code == "M1"), "M2B/林 M3王/王 M4李/李 M1張/陳"},
        {update({{member.name, "陳"}}, member.code == "M3"), "M2B/林 M4李/李 M1張/陳 M3陳/王"},
        {update({{member.name, "A"}}, member.code == "M1"), "M1A/陳 M2B/林 M4李/李 M3陳/王"},
        {update({{member.name, "王"}}, member.code == "M2"), "M1A/陳 M2王/林 M4李/李 M3陳/王"},
        {update({{member.name, "林"}, {member.phone, "P1"}}, member.code == "M4"), "M1A/陳 M2王/林 M4林/P1 M3陳/王"},
        {update({{member.phone, "P2"}, {member.name, "張"}}, member.code == "M3"), "M1A/陳 M2王/林 M4林/P1 M3張/P2"},
        {update({{member.name, "李"}, {member.phone, "P3"}}, member.code == "M1"), "M2王/林 M1李/P3 M4林/P1 M3張/P2"},
        {update({{member.name, "陳"}}, member.code > "M3"), "M2王/林 M1李/P3 M3張/P2 M4陳/P1"},
        {update({{member.name, "林"}}, member.code > "M2"), "M2王/林 M1李/P3 M3林/P2 M4林/P1"},
        {remove(member.code == "M3"), "M2王/林 M1李/P3 M4林/P1"},
        {remove(member.code == "M1"), "M2王/林 M4林/P1"},
        {remove(member.name == "林"), "M2王/林"},
    };
    // Lists the members in name order as code, name, slash and phone, so a wrong sort key shows in
    // the order and a wrong value in the text.
    const auto byName = [&] {
        QStringList each;
        for (const Row& row : db.rows(from(member).orderBy({member.name})))
            each << row[member.code] + row[member.name] + u'/' + row[member.phone];
        return each.join(u' ');
    };
    const auto kept = [&] { return db.connection()->dialect().keptStatements().size(); };
    const Query named = from(member).where(member.name == "林").orderBy({member.code});
    EXPECT_EQ(byName(), "M3王/王 M4李/李 M2林/林 M1陳/陳");
    EXPECT_EQ(list(named, member.code), "M2");
    // Counted only after both listing queries have run once, so that their own statements do not
    // enter the difference.
    const auto before = kept();
    for (int number = 0; const auto& [write, seen] : cases) {
        SCOPED_TRACE(testing::Message() << "case " << ++number);
        Transaction tx(db);
        write(tx);
        tx.commit();
        EXPECT_EQ(byName(), seen);
        // Sought on its index by its key.
        QStringList codes;
        // The codes are two characters long, so the name starts at position 2. The codes are
        // sorted afterwards because the query orders by code, while `seen` is in name order.
        for (const QString& entry : seen.split(u' ')) {
            if (entry.mid(2, 1) == "林")
                codes << entry.left(2);
        }
        codes.sort();
        EXPECT_EQ(list(named, member.code), codes.join(u' '));
    }
    // One for each shape; on a server a text has no key of its own to write.
    EXPECT_EQ(kept() - before, GetParam() == Engine::Sqlite ? 7 : 6);
}

TEST_P(Writing, ARaisedColumnCountsEveryDesksRaiseAndIsNeverTakenForAValue)
{
    add(fee, {{fee.member, "甲"}, {fee.amount, 10}});
    add(fee, {{fee.member, "乙"}, {fee.amount, 20}});
    // Gives back how many rows the update reached, which may be zero without being an error.
    const auto update = [](Database& desk, const Assignment& assignment, const QString& who) {
        Transaction tx(desk);
        const qint64 reached = tx.update(fee, {assignment}, fee.member == who);
        tx.commit();
        return reached;
    };
    const auto amountOf = [&](const QString& who) { return db.lookUp(fee.amount, fee.member == who); };
    // Neither desk reads what it raises: each raise counts the other's.
    EXPECT_EQ(update(db, Assignment::raised(fee.amount, 1), "甲"), 1);
    EXPECT_EQ(update(other, Assignment::raised(fee.amount, 1), "甲"), 1);
    EXPECT_EQ(amountOf("甲"), 12);
    // A value of the same column under the same condition sets it, and a raise after it raises again: each statement
    // is kept apart by its shape. A step with decimals, one taken back, and one sent without waiting for its count.
    EXPECT_EQ(update(db, {fee.amount, 5}, "甲"), 1);
    EXPECT_EQ(amountOf("甲"), 5);
    update(db, Assignment::raised(fee.amount, 1), "甲");
    update(db, Assignment::raised(fee.amount, Decimal::fromScaled(25, 2)), "乙");
    update(other, Assignment::raised(fee.amount, -2), "乙");
    {
        Transaction tx(other);
        tx.updateUncounted(fee, {Assignment::raised(fee.amount, 3)}, fee.member == "甲");
        tx.commit();
    }
    // 甲 was set to 5 and then raised by 1 and 3; 乙 went from 20 to 20.25 and then down by 2 to
    // 18.25.
    EXPECT_EQ(amountOf("甲"), 9);
    EXPECT_EQ(amountOf("乙"), Decimal::fromScaled(1825, 2));
    // No row has this member: the raise reaches nothing and does not create one.
    EXPECT_EQ(update(db, Assignment::raised(fee.amount, 1), "丙"), 0);

    // Only a number is raised, and only by a number of its own row.
    Transaction tx(db);
    EXPECT_THROW(tx.update(member, {{member.name, 1, member.name}}, member.code == "M1"), Error);
    EXPECT_THROW(tx.update(member, {{member.visits, 1, fee.amount}}, member.code == "M1"), Error);
}

// The rows come back from the update itself, with the values after it. A raise can thus be used at
// once, without a second read.
TEST_P(Writing, AnUpdateGivesBackTheRowsThatItReachedAsItLeftThem)
{
    add(fee, {{fee.member, "甲"}, {fee.amount, 10}});
    add(fee, {{fee.member, "乙"}, {fee.amount, 20}});
    {
        Transaction tx(other);
        tx.update(fee, {Assignment::raised(fee.amount, 1)}, fee.member == "甲");
        tx.commit();
    }
    Transaction tx(db);
    // What another desk raised before is in what comes back, as is the decimal step; nothing reached, nothing back.
    const Rows first =
        tx.updateReturning(fee, {Assignment::raised(fee.amount, 1)}, fee.member == "甲", {fee.member, fee.amount});
    const Rows second = tx.updateReturning(fee, {Assignment::raised(fee.amount, Decimal::fromScaled(25, 2))},
                                           fee.member == "乙", {fee.amount});
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(first[0][fee.member], "甲");
    EXPECT_EQ(first[0][fee.amount], 12);
    EXPECT_EQ(second[0][fee.amount], Decimal::fromScaled(2025, 2));
    // The row id comes along although only the member and the amount were asked for.
    EXPECT_EQ(first[0].id(), tx.first(from(fee).where(fee.member == "甲"))->id());
    EXPECT_TRUE(tx.updateReturning(fee, {Assignment::raised(fee.amount, 1)}, fee.member == "丙", {fee.amount}).empty());
    // The name belongs to another table than the one updated, so it cannot be given back.
    EXPECT_THROW(tx.updateReturning(fee, {Assignment::raised(fee.amount, 1)}, fee.member == "甲", {member.name}),
                 Error);
    tx.commit();
    EXPECT_EQ(db.lookUp(fee.amount, fee.member == "甲"), 12);
    EXPECT_EQ(db.lookUp(fee.amount, fee.member == "乙"), Decimal::fromScaled(2025, 2));
}

// The amounts number the rows in the order they were added, so the listing tells which row of each
// member was reached.
TEST_P(Writing, AnUpdateOfTheFirstRowOfEachKeyLeavesTheRowsAfterItAndOtherKeys)
{
    // 甲 stands three times, the first of them after a 乙; 丙 is not sought, 丁 has no row.
    for (const auto& [code, amount] : {std::pair("乙", 1), {"甲", 2}, {"甲", 3}, {"乙", 4}, {"丙", 5}, {"甲", 6}})
        add(fee, {{fee.member, code}, {fee.amount, amount}});
    Transaction tx(db);
    tx.updateUncounted(fee, {{fee.line, 1}}, firstOfEach({fee.member}, oneOf(fee.member, {"甲", "乙", "丁"})));
    tx.commit();
    // The first row of 乙 is 1 and that of 甲 is 2. The 5 of 丙 is a first row too, but the condition
    // leaves it out.
    EXPECT_EQ(list(from(fee).where(fee.line == 1), fee.amount), "1 2");
    // Whether a row is the first of its key depends on the other rows, so the condition cannot be
    // judged on one row alone and throws.
    EXPECT_THROW((void)firstOfEach({fee.member}, fee.amount > 0).matches(Row(fee)), Error);
}

TEST_P(Writing, AWaitForTheWriterShowsItselfAndCanBeGivenUp)
{
    // The other desk takes the writer lock and keeps it; the optional allows the handler further
    // down to release it in the middle of a wait.
    std::optional<Transaction> theirs(std::in_place, other);
    std::vector<int> waits;
    db.setWaitHandler([&](int waited) {
        waits.push_back(waited);
        return db.count(from(member)) == 0 && waits.size() < 2; // the screen behind it may still read
    });
    EXPECT_THROW(Transaction{db}, Cancelled);
    // The first call returns true and the wait goes on, the second returns false and gives it up.
    // The last call, with -1, tells that the wait is over, so that a notice on the screen can be
    // taken down.
    EXPECT_THAT(waits, testing::ElementsAre(testing::Ge(0), testing::Gt(0), -1));

    // Releasing the other transaction from within the handler lets this wait succeed. Later calls
    // do no harm, since resetting an empty optional does nothing.
    db.setWaitHandler([&](int) {
        theirs.reset();
        return true;
    });
    EXPECT_FALSE(add(member, {}).isNew());
}

TEST_P(Writing, ReadsBegunWithAWriteAreReadUnderItsLockAndOnAServerInTheRoundTripOfTheBeginning)
{
    const Row counter = add(member, {});
    add(fee, {{fee.amount, 3}});
    const std::vector<Query> reads{from(member).select({member.visits}), from(fee).select({fee.amount})};
    std::vector<Rows> found;

    const EngineCounts before = engineCounts();
    {
        Transaction tx(db, reads, found);
        // On a server the beginning and both reads travel together in one round trip; files need
        // none.
        EXPECT_EQ((engineCounts() - before).roundTrips, db.answersOverTheWire() ? 1 : 0);
        // The results stand in the order of the queries, one `Rows` for each.
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].size(), 1);
        EXPECT_EQ(found[1][0][fee.amount], 3);
        tx.commit();
    }

    // Another writer holds the lock with a change not yet committed: what the reads see is what it leaves.
    std::optional<Transaction> theirs(std::in_place, other);
    Row row = theirs->reread(counter).value();
    row[member.visits] = 5;
    theirs->save(row);
    // The other desk commits while this one is waiting. The check for -1 and for `theirs` keeps
    // the call that ends the wait, or a repeated one, from committing again.
    db.setWaitHandler([&](int waited) {
        if (theirs && waited >= 0) {
            theirs->commit();
            theirs.reset();
        }
        return true;
    });
    Transaction tx(db, reads, found);
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found[0].size(), 1);
    EXPECT_EQ(found[0][0][member.visits], 5) << "read once the lock was ours, not beside the try that missed it";
    EXPECT_EQ(found[1].size(), 1) << "each read once";
    // The row is read again by id so that it can be saved, and 5 + 1 gives the 6 seen by the other
    // desk.
    row = tx.reread(counter).value();
    row[member.visits] += 1;
    tx.save(row);
    tx.commit();
    EXPECT_EQ(other.sum(member.visits), 6);
}

TEST_P(Writing, ASaveBegunWhileAnotherWritesRunsNothingBeforeTheWriterLockIsItsOwn)
{
    const Row counter = add(member, {{member.visits, 1}});
    // The other desk holds the writer lock and has changed the row that this save's first statement raises, which
    // would wait for that desk's end where it ran before the lock is known.
    std::optional<Transaction> theirs(std::in_place, other);
    Row row = theirs->reread(counter).value();
    row[member.visits] = 5;
    theirs->save(row);
    std::vector<int> waits;
    // As the handler is what lets the other desk finish, a save that blocked in its first
    // statement without calling it would never get on.
    db.setWaitHandler([&](int waited) {
        waits.push_back(waited);
        if (theirs) {
            theirs->commit();
            theirs.reset();
        }
        return true;
    });
    // Of a kind, so that on a server its beginning goes with that statement.
    Transaction tx(db, "raise");
    EXPECT_EQ(tx.update(member, {Assignment::raised(member.visits, 1)}, hasRowId(counter.id())), 1);
    tx.commit();
    EXPECT_FALSE(waits.empty()) << "the save waited for the lock, where the clerk sees it";
    // The other desk stored 5, so 6 is right; a raise of the 1 that stood there before would give
    // 2.
    EXPECT_EQ(db.lookUp(member.visits, hasRowId(counter.id())), 6) << "raised over what the other desk stored";
}

TEST_P(Writing, AWriterOnFilesKeepsOnlyTheFilesThatItWroteFromOtherWriters)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "a server has no files";
    // Whether a connection of SQLite's own, which does not heed the program's lock, can begin writing to the file.
    const auto reservable = [&](const Container& container) {
        sqlite3* handle = nullptr;
        sqlite3_open(containerFile(place.location().folder, container).toUtf8().constData(), &handle);
        const bool reserved = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(handle);
        return reserved;
    };
    Transaction tx(db);
    tx.insert(rowOf(fee, {{fee.amount, 1}}));
    // The fee lies in the second container, which is reserved from the insert until the commit.
    EXPECT_FALSE(reservable(*containers()[1]));
    EXPECT_TRUE(reservable(*containers()[0])) << "a file that the transaction has not written is committed apart";
    tx.commit();
    EXPECT_EQ(other.count(from(fee)), 1);
}

// Locks exclude other connections, not the one that holds them. A lock on a record and one on its
// whole table exclude each other as well, in both directions.
TEST_P(Writing, LocksKeepEachOtherOutUntilTheyEnd)
{
    const Row first = add(member, {});
    const Row second = add(member, {});
    {
        const Lock held = Lock::onRecord(db, first);
        // The same desk may lock the record again, and even the whole table around it, while it
        // holds the first lock.
        EXPECT_TRUE(Lock::tryOnRecord(db, first));
        EXPECT_TRUE(Lock::tryOnTable(db, member));
        EXPECT_FALSE(Lock::tryOnRecord(other, first));
        EXPECT_FALSE(Lock::tryOnTable(other, member));
        EXPECT_TRUE(Lock::tryOnRecord(other, second));
        EXPECT_TRUE(Lock::tryOnTable(other, fee));
        // A handler that returns false at once turns the wait into `Cancelled`; without giving up,
        // this call would wait for a lock held by the same thread.
        other.setWaitHandler([](int) { return false; });
        EXPECT_THROW(std::ignore = Lock::onRecord(other, first), Cancelled);
    }
    // The first lock ended with its block, so the table is free for the other desk. Its lock then
    // covers every record, also one that nobody had locked.
    const Lock whole = Lock::onTable(other, member);
    EXPECT_FALSE(Lock::tryOnRecord(db, second));
}

TEST_P(Writing, BeingAloneKeepsOthersOutAndLocksDieWithTheirProcess)
{
    // Being alone means that no other connection is open, so the second desk has to leave first.
    other.close();
    ChildProcess child([&](const ChildProcess::Say& say) {
        Database own(place.location(), containers());
        const Lock lock = Lock::onTable(own, member);
        say("locked");
        ::pause();
    });
    ASSERT_EQ(child.hear(), "locked");
    // The child's open connection is enough to prevent being alone, and its table lock keeps the
    // table from this desk.
    EXPECT_FALSE(Lock::tryAlone(db));
    EXPECT_FALSE(Lock::tryOnTable(db, member));
    child.kill();

    // The child's locks may outlast the kill by a moment, so the wait is allowed, but with a limit
    // that makes the test fail instead of hang.
    db.setWaitHandler([](int waited) { return waited < 10'000; });
    const Lock lock = Lock::onTable(db, member);
    auto alone = Lock::tryAlone(db);
    ASSERT_TRUE(alone);
    // While one desk is alone, another cannot even open; the error tells the user that maintenance
    // is under way.
    EXPECT_THAT(failureOf([&] { other.reopen(); }), HasSubstr("維護中"));
    alone.reset();
    other.reopen();
    EXPECT_EQ(other.count(from(member)), 0);
}

TEST_P(Writing, TypedSqlBindsItsValuesAndKeepsBig5Order)
{
    addMembers({"李", "林"});
    // The question mark in quotes is text, so two values suffice for the three columns. The
    // closing semicolon is accepted.
    EXPECT_EQ(
        runSql(db, "INSERT INTO member (name, note, born) VALUES (?, '?', ?);", {"陳", Date(2020, 2, 29)}).changed, 1);
    // The container's name may stand before the table, and the question mark in the comment takes
    // no value.
    EXPECT_EQ(runSql(db, "update people.member set name = ? where name = '林' -- ?", {"王"}).changed, 1);
    // The name was changed by typed SQL, and still sorts by its new value, so the sort key must
    // have followed.
    EXPECT_EQ(list(from(member).orderBy({member.name}), member.name), "王 李 陳");

    const SqlResult result = runSql(db, "SELECT * FROM member WHERE name = ?", {"陳"});
    EXPECT_EQ(result.columns.join(u' '), "code name phone visits born active note row_id");
    const RowId id = db.find(member.name, "陳").value().id();
    // Columns that the insert did not name hold blanks, not nulls: empty text, 0 and false.
    EXPECT_EQ(result.rows.at(0), (QList<Value>{"", "陳", "", 0, Date(2020, 2, 29), false, "?", id}));

    add(fee, {{fee.line, 1.5_d}});
    runSql(db, "UPDATE fee SET line = line * 1.05");
    // 1.5 × 1.05 is 1.575, which is stored as 1.6: a result computed in SQL is rounded to the
    // column's places too.
    EXPECT_TRUE(db.exists(from(fee).where(fee.line == 1.6_d)));

    add(file, {{file.number, "甲"}});
    Transaction tx(db);
    // These are a duplicate key, a commit behind a comment, a placeholder without a value, an
    // unknown column, two statements at once and an empty text.
    for (const char* bad : {"INSERT INTO \"case\" (number) VALUES ('甲')", "/* */ commit", "SELECT ?", "SELECT nothing",
                            "DELETE FROM member; DELETE FROM fee", ""})
        EXPECT_THROW(runSql(tx, bad), Error) << bad;
    // One file and three members are still there, so the first half of the double DELETE did not
    // run either, and the transaction can still be used.
    EXPECT_EQ(tx.count(from(file)) + tx.count(from(member)), 4);
    tx.commit();
}

} // namespace
} // namespace kesta::club
