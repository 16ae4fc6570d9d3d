/*
 * Checks rows as they live in memory, without opening a database: which numbers fit a column, how
 * values pass between rows of different shapes, and what counts as a change. Rows are built
 * directly or with `rowOf`, and `markStored` gives them the state of rows that were read. The
 * tests rely on rows copying freely: a write to one row must not show in a copy made earlier.
 * Columns are told apart by identity first, and by name only where a row has no such column.
 */
#include "platform/db/club.h"

namespace kesta::club {
namespace {

TEST(Columns, ANumberFitsWithItsSignAndPointOnceRounded)
{
    // 999.94 becomes 999.9 and fits, while 999.95 becomes 1000.0, one digit too many.
    for (const Decimal number : {999.9_d, 999.94_d, -99.9_d, 0_d})
        EXPECT_TRUE(fee.line.fits(number)) << number.toDouble();
    for (const Decimal number : {999.95_d, 1000_d, -100_d})
        EXPECT_FALSE(fee.line.fits(number)) << number.toDouble();
    // The limits are those of a signed 32-bit integer, whose greatest value is 2147483647.
    EXPECT_TRUE(member.visits.fits(-2147483648LL));
    EXPECT_FALSE(member.visits.fits(2147483648LL));
}

TEST(RowsInMemory, CopyingGoesByColumnAndThenByName)
{
    const TextColumn looseCode{"code"};
    const TextColumn looseName{"name"};
    const TextColumn looseVisits{"visits"};
    // The loose `code` stands before the member's own, so "A1" can win only by identity, not by
    // coming first.
    Row source(Columns{looseCode, member.code, looseName, looseVisits});
    source[looseCode] = "other";
    source[member.code] = "A1";
    source[looseName] = "王";
    source[looseVisits] = "no number";

    Row row(member);
    row.copyFrom(source);
    EXPECT_EQ(row[member.code], "A1");
    EXPECT_EQ(row[member.name], "王");
    EXPECT_EQ(row[member.visits], 0);
    // A row of the table widened by a column of the same name as one of its own keeps to its own.
    Row widened(member.shape()->with({looseName}));
    widened[member.name] = "林";
    widened[looseName] = "王";
    row.copyFrom(widened);
    EXPECT_EQ(row[member.name], "林");
    // The widened row's code was never filled, and its blank replaces the "A1" copied before:
    // copying does not skip empty values.
    EXPECT_EQ(row[member.code], "");
    EXPECT_THAT(failureOf([&] { row[fee.amount]; }), testing::HasSubstr("fee.amount"));
    EXPECT_THAT(failureOf([&] { row.set(member.born, 5); }), testing::HasSubstr("member.born"));
}

TEST(RowsInMemory, ARowRefilledFromAnotherLeavesTheRowsItSharedWithAsTheyWere)
{
    const Row blank(member);
    Row row = blank;
    Row widened(member.shape()->with({fee.amount}));
    widened[member.code] = "A1";
    widened[member.name] = "王";
    row.refillFrom(widened);
    EXPECT_EQ(row[member.code], "A1");
    EXPECT_EQ(row[member.name], "王");
    EXPECT_EQ(blank[member.code], "");
    const Row kept = row;
    widened[member.code] = "B2";
    row.refillFrom(widened);
    EXPECT_EQ(row[member.code], "B2");
    EXPECT_EQ(kept[member.code], "A1");
    // The target has one column more than the source, so the refill is refused instead of leaving
    // a column unfilled.
    EXPECT_THAT(failureOf([&] { Row(member.shape()->with({fee.amount})).refillFrom(Row(Columns{member.code})); }),
                testing::HasSubstr("少於"));
}

TEST(RowsInMemory, ARowIsFoundByItsPlaceBeyondTheFirstBlock)
{
    Rows rows(member);
    for (int n = 0; n < 300; ++n)
        rows.add()[member.code] = QString::number(n);
    for (const int at : {0, 17, 150, 299})
        EXPECT_EQ(rows.indexOf(&rows[at]), at);
    const Row elsewhere(member);
    // A row outside the collection and a null pointer both give -1, not an error.
    EXPECT_EQ(rows.indexOf(&elsewhere), -1);
    EXPECT_EQ(rows.indexOf(nullptr), -1);
}

TEST(RowsInMemory, SortingIsStableAndAddedColumnsKeepWhatWasRead)
{
    Rows rows(fee);
    for (int line = 0; const char* code : {"陳", "王", "陳", "王"}) {
        Row& row = rows.add(rowOf(fee, {{fee.member, code}, {fee.line, ++line}}));
        row.markStored(line);
    }
    rows.sort({descending(fee.member)});
    EXPECT_EQ(listOf(rows, fee.line), "1 3 2 4");
    EXPECT_EQ(listOf(rows.groupedBy({fee.member}).front(), fee.line), "2 4");
    EXPECT_FALSE(rows.isChanged());

    const FlagColumn ticked{"ticked"};
    rows[0][fee.line] = 9;
    // `fee.line` is already there: adding it again must keep the 9 just written as well as the
    // original 1.
    rows.addColumns({ticked, fee.line});
    EXPECT_EQ(rows[0].original(fee.line), Value(1));
    EXPECT_FALSE(rows[1].isChanged() || rows[1][ticked]);
}

TEST(RowsInMemory, ARowStillHoldsWhatItHeldUntilAnythingIsWrittenToIt)
{
    Rows rows(member);
    Row& stored = rows.add(rowOf(member, {{member.code, "A1"}, {member.name, "王"}}));
    stored.markStored(1);
    static const IntegerColumn more{"more"};
    struct Case {
        const char* what;
        std::function<void(Row&)> step;
        bool holds;
    };
    const std::vector<Case> cases{
        {"read", [](Row& row) { EXPECT_EQ(std::as_const(row)[member.code], "A1"); }, true},
        {"copied elsewhere",
         [](Row& row) {
             Row copy = row;
             copy[member.name] = "陳";
         },
         true},
        {"a column written", [](Row& row) { row[member.name] = "陳"; }, false},
        {"a column set", [](Row& row) { row.set(member.visits, 3); }, false},
        {"copied into",
         [](Row& row) {
             row.copyFrom(rowOf(member, {{member.code, "B2"}}));
         },
         false},
        {"a stored value taken", [](Row& row) { row.takeStored(member.visits, 7); }, false},
        {"widened", [](Row& row) { row.addColumns({more}); }, false},
        {"another row put in its place", [](Row& row) { row = Row(member); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case works on a fresh copy, so no step disturbs the next.
        Row row = rows[0];
        const Row::Held held = row.held();
        test.step(row);
        EXPECT_EQ(row.stillHolds(held), test.holds);
    }
}

} // namespace
} // namespace kesta::club
