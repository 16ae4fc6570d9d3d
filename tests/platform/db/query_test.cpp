/*
 * Runs queries against a small club database and compares what they find with results written out
 * by hand. Each test fills tables through addMembers, add or a Transaction, builds Query values
 * from from(...), and reads them through db or the open transaction. Most results are joined into
 * one string by single spaces, so an empty value shows as a leading, trailing or doubled space.
 * Expected codes such as M2 follow the order of insertion, so reordering the test data changes
 * them. Tests about cost take a snapshot of a counter and check the difference after the reads.
 */
#include "platform/db/club.h"
#include "platform/db/engine/connection.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/engine/query_parts.h"
#include "platform/db/engine/sql_writer.h"

namespace kesta::club {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A suite name of its own, since TEST_P ties a test to its suite and parameters are given to a
// suite by name.
class Queries : public ClubTest {};
KESTA_ON_BOTH_ENGINES(Queries);

// The same texts stand in name and phone, so one set of expectations covers both columns. 堃 and 𠀋
// are not in Big5 and sort after the characters that are. Among those, the order is that of UTF-16
// units: 𠀋 begins with the surrogate D840 and so comes before U+E000, although its code point is
// higher.
TEST_P(Queries, TextsComeInBig5OrderWithOrWithoutAnIndex)
{
    addMembers({"陳", "堃", "林", "a", "𠀋", "王", "張", "", "李", "Z", "\uE000", "王大"});
    for (const TextColumn* column : {&member.name, &member.phone}) {
        SCOPED_TRACE(column->name().toStdString());
        const Query ordered = from(member).orderBy({*column});
        // The leading space is the empty text, which sorts before everything else.
        EXPECT_EQ(list(ordered, *column), " Z a 王 王大 李 林 張 陳 堃 𠀋 \uE000");
        // Both bounds are included: 李 and 張 are found along with 林 between them.
        EXPECT_EQ(list(ordered.where(between(*column, "李", "張")), *column), "李 林 張");
        EXPECT_EQ(list(ordered.where(*column > "陳"), *column), "堃 𠀋 \uE000");
        EXPECT_EQ(list(ordered.where(*column == "𠀋" || *column == "堃"), *column), "堃 𠀋");
        // The bound itself is left out: above "a" the next text is 王, and below 堃 the nearest is
        // 陳.
        EXPECT_EQ(db.lowest(*column, *column > "a"), Value("王"));
        EXPECT_EQ(db.highest(*column, *column < "堃"), Value("陳"));
    }
}

// Every condition is evaluated twice, once by the engine and once over rows already read, and both
// must give the same codes. A new kind of condition needs a case here, or the two evaluations can
// drift apart unnoticed.
TEST_P(Queries, AConditionMeansTheSameInSqlAndInMemory)
{
    // The phone holds the wildcards, both quotes and a backslash, so that a missed escape shows.
    // startsWith "5_" must find nothing, because the underscore is literal there and the second
    // character is a percent sign. In isLike the underscore does stand for one character, while a
    // backslash, brackets and a star stand for themselves.
    const RowId first =
        add(member, {{member.code, "A1"}, {member.name, "王小明"}, {member.phone, "5%_'\"\\"}, {member.visits, 3}})
            .id();
    // No phone is given here and no date of birth for A1, so both are stored as empty values. An
    // empty date equals Date() and is lower than any real date, but lies in no month: monthBetween
    // from 0 to 3 leaves A1 out, and the negated range lets it through.
    add(member, {{member.code, "A11"}, {member.name, "王"}, {member.born, Date(1990, 3, 1)}, {member.active, true}});
    // The code differs from A1 only in case, which comparisons must respect. Its name and phone
    // test the comparison of two columns: 李 is greater than 王 in Big5 order, though its code point
    // is lower.
    const RowId last =
        add(member, {{member.code, "a1"}, {member.name, "李"}, {member.phone, "王"}, {member.born, Date(1985, 12, 31)}})
            .id();
    // More codes than one statement lists one by one.
    std::vector<Value> manyCodes{"a1", "王"};
    // With the two values above, the list has 602 entries, of which only "a1" is a stored code;
    // "王" is a name and must not match.
    for (int number = 0; number < 600; ++number)
        manyCodes.emplace_back(QString("B%1").arg(number));
    // Expected codes stand in row id order. Trailing spaces do not count in a comparison, so "A1
    // " finds A1 and "王 " finds 王. An empty list finds nothing, and a repeated or unknown row id
    // neither doubles a row nor adds one. A Condition without content holds for every row, so its
    // negation holds for none; equalsIfGiven with an empty text is such a condition, and joining
    // never() to it by "or" still gives all three rows.
    const std::pair<Condition, QString> cases[] = {
        {member.code == "A1  ", "A1"},
        {member.code != "A1", "A11 a1"},
        {startsWith(member.code, "A1"), "A1 A11"},
        {startsWith(member.name, "王"), "A1 A11"},
        {startsWith(member.phone, "5_"), ""},
        {contains(member.phone, "%_'"), "A1"},
        {contains(member.name, "小"), "A1"},
        {isLike(member.code, "A_"), "A1"},
        {isLike(member.name, "%小_"), "A1"},
        {isLike(member.phone, "%\\"), "A1"},
        {isLike(member.code, "[A]*") || isLike(member.code, "a%"), "a1"},
        {leadingNumberIs(member.phone, Relation::Equal, 5), "A1"},
        {hasLength(member.name, 1), "A11 a1"},
        {member.name > member.phone, "A1 A11 a1"},
        {member.born == Date(), "A1"},
        {member.born < Date(1990, 3, 1), "A1 a1"},
        {monthBetween(member.born, 0, 3), "A11"},
        {!monthBetween(member.born, 1, 3), "A1 a1"},
        {member.active == 1, "A11"},
        {member.visits > 2.5_d, "A1"},
        {oneOf(member.name, {"李", "王 ", "林"}), "A11 a1"},
        {oneOf(member.phone, {"5%_'\"\\", ""}), "A1 A11"},
        {oneOf(member.phone, {"a\tb\n", "王"}), "a1"},
        {oneOf(member.visits, {3, 0.5_d}), "A1"},
        {oneOf(member.born, {Date(), Date(1990, 3, 1)}), "A1 A11"},
        {oneOf(member.active, {false}), "A1 a1"},
        {oneOf(member.code, std::vector<Value>()), ""},
        {oneOf(member.code, manyCodes), "a1"},
        {hasRowIdAmong({last, first, last + 1, last}), "A1 a1"},
        {hasRowIdAmong({}), ""},
        {(member.code == "A1" || member.code == "a1") && !isEmpty(member.born), "a1"},
        {equalsIfGiven(member.code, "") || Condition::never(), "A1 A11 a1"},
        {!Condition(), ""},
    };
    // Read once without a condition, so that the filtering in memory starts from every row.
    const Rows all = db.rows(from(member));
    for (int number = 0; const auto& [condition, expected] : cases) {
        SCOPED_TRACE(++number);
        EXPECT_EQ(list(from(member).where(condition), member.code), expected);
        EXPECT_EQ(listOf(all.filtered(condition), member.code), expected);
    }
    // A1 has no date, a1 has 1985 and A11 has 1990; the descending order below is the exact
    // reverse, with the empty date last.
    EXPECT_EQ(list(from(member).orderBy({member.born}), member.code), "A1 a1 A11") << "the empty date comes first";
    EXPECT_EQ(list(from(member).orderBy({descending(member.born)}), member.code), "A11 a1 A1");
}

// Queries that differ only in their values may share a prepared statement, so a value left over
// from the query before would show here as the wrong codes.
TEST_P(Queries, StatementsOfOneShapeReadEachByItsOwnValues)
{
    addMembers({"陳", "林", "王", "林", "王大"});
    // The limit is part of each case: names below 陳 belong to M2, M3, M4 and M5, but only the
    // first three codes are expected.
    const Query byCode = from(member).orderBy({member.code}).limit(3);
    // Each shape comes again with other values, beside shapes that differ from it only in a relation or an offset.
    const struct {
        Query query;
        QString codes;
    } cases[] = {
        {byCode.where(member.name == "林"), "M2 M4"},
        {byCode.where(member.name == "王"), "M3"},
        {byCode.where(member.name < "林"), "M3 M5"},
        {byCode.where(member.name < "陳"), "M2 M3 M4"},
        {byCode.where(startsWith(member.name, "王")), "M3 M5"},
        {byCode.where(startsWith(member.name, "林")), "M2 M4"},
        {byCode.where(startsWith(member.code, "M")).offset(1), "M2 M3 M4"},
        {byCode.where(startsWith(member.code, "M")).offset(3), "M4 M5"},
        {byCode.where(member.code == "M1" && member.name == "陳"), "M1"},
        {byCode.where(member.code == "M2" && member.name == "陳"), ""},
        {byCode.where(member.name == "陳" && member.code == "M1"), "M1"},
        // Lists of as many places, or of one more value than the places before, and lengths written into the text.
        {byCode.where(oneOf(member.name, {"林"})), "M2 M4"},
        {byCode.where(oneOf(member.name, {"王"})), "M3"},
        {byCode.where(oneOf(member.name, {"陳", "王大"})), "M1 M5"},
        {byCode.where(oneOf(member.name, {"王", "王大", "林"})), "M2 M3 M4"},
        {byCode.where(oneOf(member.name, {"陳", "王"})), "M1 M3"},
        {byCode.where(oneOf(member.phone, {"陳", "王"})), "M1 M3"},
        {byCode.where(oneOf(member.phone, {"林", "王大"})), "M2 M4 M5"},
        {byCode.where(hasLength(member.name, 1) && member.name == "王"), "M3"},
        {byCode.where(hasLength(member.name, 2) && member.name == "王"), ""},
        {byCode.where(hasLength(member.name, 2) && member.name == "王大"), "M5"},
    };
    // In the second pass each shape has been seen before, and the last statement run is that of
    // the final case, so the first case follows a different neighbour than it did in the first
    // pass.
    for (int pass = 1; pass <= 2; ++pass) {
        for (int number = 0; const auto& [query, codes] : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", case " << ++number);
            EXPECT_EQ(list(query, member.code), codes);
        }
    }
}

// Checks that a statement is recognised by what its text says and not by where the text is stored.
TEST_P(Queries, AStatementIsMadeReadyOnceHoweverOftenItsTextIsWrittenAgain)
{
    addMembers({"陳", "林"});
    Connection& connection = *db.connection();
    // The statements are written out once here and run straight on the connection, so the counts
    // below depend on these texts alone.
    const Sql named = selectSql(connection.dialect(), from(member).where(member.name == "林"));
    const Sql ordered = selectSql(connection.dialect(), from(member).where(member.name != "").orderBy({member.code}));
    // Each time a text of its own, as a statement written anew for each record has.
    const auto count = [&](const Sql& sql) {
        int rows = 0;
        // Building the QString from a pointer and a length copies the characters, so each call
        // hands over a text with storage of its own. Passing sql.text itself would share the
        // storage and prove less.
        connection.select({QString(sql.text.constData(), sql.text.size()), sql.values}, [&](const Fields&) { ++rows; });
        return rows;
    };
    // One round mixes direct repeats, a change of statement and an insert into another table. The
    // row counts stay at 1 and 2 between rounds because the insert goes to fee, not member.
    const auto all = [&] {
        EXPECT_EQ(count(named), 1);
        EXPECT_EQ(count(named), 1);
        EXPECT_EQ(count(ordered), 2);
        add(fee, {{fee.amount, 1}});
        EXPECT_EQ(count(named), 1);
    };
    // The first round prepares whatever is needed, so the snapshot must come after it; taken
    // earlier, the difference would include that first preparation.
    all();
    // One after another, by turns, and with inserts between them.
    const EngineCounts before = engineCounts();
    for (int pass = 0; pass < 3; ++pass)
        all();
    // Three further rounds run the two selects twelve times, and none of these may prepare a kept
    // statement again.
    EXPECT_EQ((engineCounts() - before).keptPrepared, 0);
}

// A lookup puts columns of a second table into the statement, so both its link and the conditions
// on those columns must be told apart between shapes.
TEST_P(Queries, StatementsWithALookupReadEachByItsOwnValues)
{
    addMembers({"陳", "林", "王"});
    for (const auto& [code, amount] : {std::pair{"M1", 1_d}, {"M2", 2_d}, {"M3", 3_d}, {"陳", 4_d}, {"M1", 5_d}})
        add(fee, {{fee.member, code}, {fee.amount, amount}});
    // The same fees are linked by code or by phone. The fee of 陳 matches no code but does match a
    // phone, and the fees of M1 do the opposite, which shows at once if one link's statement is
    // used for the other.
    const Query byCode = from(fee).lookUp({member.name}, member.code == fee.member).orderBy({fee.amount});
    const Query byPhone = from(fee).lookUp({member.name}, member.phone == fee.member).orderBy({fee.amount});
    // Each shape comes again with other values, beside shapes that differ from it only in the lookup's link or in a
    // relation, and conditions on the looked-up table's columns.
    const struct {
        Query query;
        QString seen;
    } cases[] = {
        {byCode.where(fee.member == "M1"), "1陳 5陳"},
        {byCode.where(fee.member == "M3"), "3王"},
        {byPhone.where(fee.member == "陳"), "4陳"},
        {byPhone.where(fee.member == "M1"), "1 5"},
        {byCode.where(member.name == "林"), "2林"},
        {byCode.where(member.name == "王"), "3王"},
        {byCode.where(member.name < "林"), "3王 4"},
        {byCode.where(member.name < "陳"), "2林 3王 4"},
        {byCode.where(startsWith(member.name, "陳") && fee.amount > 1), "5陳"},
        {byCode.where(startsWith(member.name, "陳") && fee.amount > 0), "1陳 5陳"},
    };
    const auto seen = [&](const Query& query) {
        // Amount and name are written together, so a row with the right fee but the wrong member
        // beside it is noticed.
        QStringList each;
        for (const Row& row : db.rows(query))
            each << row[fee.amount].toString() + row[member.name];
        return each.join(u' ');
    };
    const auto kept = [&] { return db.connection()->dialect().keptStatements().size(); };
    // Taken after the inserts, so that any statements they keep are not counted with the queries.
    const auto before = kept();
    for (int pass = 1; pass <= 2; ++pass) {
        for (int number = 0; const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", case " << ++number);
            EXPECT_EQ(seen(c.query), c.seen);
        }
        // One for each shape, made in the first pass.
        EXPECT_EQ(kept() - before, 5);
    }
}

// Code 甲 belongs to two members, "gone" to none and B to one, which separates the three ways of
// combining tables.
TEST_P(Queries, JoinsReachAcrossContainersAndAMissReadsAsEmpty)
{
    add(member, {{member.code, "甲"}, {member.name, "陳"}, {member.born, Date(2000, 1, 1)}});
    add(member, {{member.code, "甲"}, {member.name, "林"}});
    add(member, {{member.code, "B"}, {member.name, "王"}});
    for (const char* code : {"甲", "gone", "B"})
        add(fee, {{fee.member, code}});
    const Condition payer = member.code == fee.member;

    // The inner join gives both members of 甲 and drops "gone".
    EXPECT_EQ(list(from(fee).join(member, payer).with({member.name}), member.name), "陳 林 王");
    // The left join keeps "gone" with an empty name, seen as the doubled space.
    EXPECT_EQ(list(from(fee).leftJoin(member, payer).with({member.name}), member.name), "陳 林  王");
    const Query named = from(fee).lookUp({member.name}, payer);
    // A lookup never multiplies rows: three fees give three results, and 甲 takes the first of its
    // two members.
    EXPECT_EQ(list(named, member.name), "陳  王");
    EXPECT_EQ(list(named.orderBy({member.name}), fee.member), "gone B 甲");
    // The condition sees the looked-up row alone. The second member of 甲 has no date of birth
    // either, but the first one has, so that fee is not found.
    EXPECT_EQ(list(named.where(isEmpty(member.born) && member.active == false), fee.member), "gone B");
    EXPECT_EQ(list(from(fee).where(!oneOf(fee.member, from(member).select({member.code}))), fee.member), "gone");
    // A column of a table that the query neither joins nor looks up is an error that names the
    // column.
    EXPECT_THAT(failureOf([&] { db.rows(from(fee).where(member.name == "王")); }), HasSubstr("member.name"));
}

// The subquery's order and limit must be respected inside the condition: 王 sorts before 陳, so the
// one row it gives is that of B.
TEST_P(Queries, AmongTheOneRowOfASubqueryAndNotAmongIt)
{
    add(member, {{member.code, "甲"}, {member.name, "陳"}});
    add(member, {{member.code, "B"}, {member.name, "王"}});
    for (const char* code : {"甲", "gone", "B"})
        add(fee, {{fee.member, code}});
    const Query first = from(member).select({member.code}).orderBy({member.name}).limit(1);
    // The added condition fits no member, so this subquery is empty.
    const Query none = first.where(member.name == "林");

    EXPECT_EQ(list(from(fee).where(oneOf(fee.member, first)), fee.member), "B");
    EXPECT_EQ(list(from(fee).where(!oneOf(fee.member, first)), fee.member), "甲 gone");
    EXPECT_EQ(list(from(fee).where(oneOf(fee.member, none)), fee.member), "");
    // Nothing found, nothing to differ from: every row passes the negation.
    EXPECT_EQ(list(from(fee).where(!oneOf(fee.member, none)), fee.member), "甲 gone B");
    // The same must hold deeper in an expression. In plain SQL, comparing with a subquery that
    // finds no row gives NULL, and negating that is still NULL, which would drop 甲 and B here.
    EXPECT_EQ(list(from(fee).where(!(oneOf(fee.member, none) || fee.member == "gone")), fee.member), "甲 B");
}

// A condition or an order may use a column of the looked-up table that the lookup was not asked to
// show, and it must come from the same first match as the shown ones.
TEST_P(Queries, ALookupGivesEveryColumnThatItsStatementNames)
{
    add(member, {{member.code, "甲"}, {member.name, "陳"}, {member.phone, "K1"}, {member.visits, 3}});
    // The second member of 甲 is a decoy with its own phone and visits: a search for "9" in the
    // phone must find nothing, since only this row has one.
    add(member, {{member.code, "甲"}, {member.name, "林"}, {member.phone, "K9"}, {member.visits, 9}});
    add(member, {{member.code, "B"}, {member.name, "王"}, {member.phone, "K2"}, {member.born, Date(2000, 1, 1)}});
    for (const auto& [code, amount] : {std::pair{"甲", 1_d}, {"gone", 2_d}, {"B", 3_d}, {"甲", 4_d}})
        add(fee, {{fee.member, code}, {fee.amount, amount}});
    add(file, {{file.number, "K2"}});
    const Query named = from(fee).lookUp({member.name}, member.code == fee.member);
    // The second lookup is linked to a phone that the first one does not show. Only the fee of B
    // leads to K2 and so to a file.
    const Query later = named.lookUp({file.number}, file.number == member.phone);
    const NumberColumn lines{"lines"};
    // Each names a column of the lookup that it does not show; the first match alone gives it.
    const struct {
        Query query;
        const Column& column;
        QString expected;
    } cases[] = {
        {named, member.name, "陳  王 陳"},
        {named.where(member.visits > 2), fee.amount, "1 4"},
        {named.where(isEmpty(member.born) && member.phone != ""), fee.amount, "1 4"},
        {named.where(contains(member.phone, "9")), fee.amount, ""},
        {named.orderBy({descending(member.phone), fee.amount}), fee.amount, "3 1 4 2"},
        {named.orderBy({member.visits, fee.amount}).reversed(), fee.amount, "4 1 3 2"},
        {from(fee).lookUp({member.phone, member.visits}, member.code == fee.member), member.visits, "3 0 0 3"},
        {later, file.number, "  K2 "},
        {later.where(file.number == "K2"), member.name, "王"},
        {from(fee)
             .groupBy({fee.member}, {fee.amount}, lines)
             .lookUp({member.name}, member.code == fee.member)
             .orderBy({member.name}),
         fee.amount, "2 3 5"},
    };
    // For reversed() the order turns round as a whole: by visits and amount the fees come 2 3 1 4,
    // and reversed 4 1 3 2, with the amounts turned round within equal visits too.
    for (int number = 0; const auto& c : cases) {
        SCOPED_TRACE(++number);
        EXPECT_EQ(list(c.query, c.column), c.expected);
    }
    EXPECT_EQ(db.count(named.where(member.visits > 2)), 2);
    // Steps, each stretch in a statement of its own or all in one.
    const Query byPhone =
        from(fee).lookUp({member.phone}, member.code == fee.member).orderBy({member.phone, fee.amount});
    // The row carries the phone K2 as well as the amount, and after() needs both to find its
    // place. The full order by amounts is 2 1 4 3, so this row is the last one and the first when
    // reversed.
    const Row b = db.rows(byPhone.where(fee.member == "B"))[0];
    EXPECT_EQ(listOf(db.rows(byPhone.after(b)), fee.amount), "");
    EXPECT_EQ(listOf(db.rows(byPhone.reversed().after(b)), fee.amount), "4 1 2");
    // The limit cuts across a group of equal phones: 4 and 1 share K1, so one row stops inside the
    // group and two rows end it.
    EXPECT_EQ(listOf(db.rows(byPhone.reversed().after(b).limit(1)), fee.amount), "4");
    EXPECT_EQ(listOf(db.rows(byPhone.reversed().after(b).limit(2)), fee.amount), "4 1");
}

// A lookup in an order takes the first row in it, the row id ending it: the latest visit beside a member.
TEST_P(Queries, ALookupInAnOrderTakesTheFirstRowOfThatOrder)
{
    add(member, {{member.code, "甲"}, {member.name, "陳"}, {member.visits, 3}});
    // This member and 張 below both have 9 visits. The earlier row wins even in the descending
    // order, so 林 is expected.
    add(member, {{member.code, "甲"}, {member.name, "林"}, {member.visits, 9}});
    add(member, {{member.code, "B"}, {member.name, "王"}, {member.visits, 1}});
    add(member, {{member.code, "甲"}, {member.name, "張"}, {member.visits, 9}});
    for (const auto& [code, amount] : {std::pair{"甲", 1_d}, {"gone", 2_d}, {"B", 3_d}})
        add(fee, {{fee.member, code}, {fee.amount, amount}});
    const Condition payer = member.code == fee.member;
    const Query most = from(fee).lookUp({member.name}, payer, {descending(member.visits)});
    // Shapes that differ only in their order's direction or column come in turns, each read by its own.
    const struct {
        Query query;
        const Column& column;
        QString expected;
    } cases[] = {
        {most, member.name, "林  王"},
        {from(fee).lookUp({member.name}, payer, {member.visits}), member.name, "陳  王"},
        {from(fee).lookUp({member.name}, payer, {member.name}), member.name, "林  王"},
        {from(fee).lookUp({member.name}, payer, {descending(member.name)}), member.name, "陳  王"},
        {from(fee).lookUp({member.name}, payer && member.visits < 9, {descending(member.visits)}), member.name,
         "陳  王"},
        {most.where(member.visits == 9), fee.amount, "1"},
        {most.where(fee.member == "B"), member.name, "王"},
        {most.orderBy({descending(member.name), fee.amount}), fee.amount, "1 3 2"},
    };
    const auto kept = [&] { return db.connection()->dialect().keptStatements().size(); };
    const auto before = kept();
    for (int pass = 1; pass <= 2; ++pass) {
        for (int number = 0; const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", case " << ++number);
            EXPECT_EQ(list(c.query, c.column), c.expected);
        }
        // One kept statement for each, made in the first pass.
        EXPECT_EQ(kept() - before, std::size(cases));
    }
    EXPECT_EQ(db.count(most.where(member.visits == 9)), 1);
    // Nothing here runs the query, so the error must come while it is built: the order of a lookup
    // may not use a column of the outer table.
    EXPECT_THAT(failureOf([&] { from(fee).lookUp({member.name}, payer, {fee.amount}); }), HasSubstr("fee.amount"));
}

// Each query is a temporary that dies at the end of its line, so the next one may take the same
// memory. Anything remembered by address rather than by content could then give the columns of
// another query.
TEST_P(Queries, ColumnsReadAreThoseOfEachQueryWhenShapesComeAndGo)
{
    add(member, {{member.code, "A1"}, {member.name, "王"}, {member.phone, "123"}});
    add(fee, {{fee.member, "A1"}});
    // Shapes made and dropped in turns, of two tables and of other columns, each read as written for itself.
    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(list(from(member).select({member.name}), member.name), "王");
        // The same two columns are selected in both orders on these lines, so a list of columns
        // kept from one would read phone as code in the other.
        EXPECT_EQ(list(from(member).select({member.phone, member.code}), member.phone), "123");
        EXPECT_EQ(list(from(member).select({member.code, member.phone}), member.code), "A1");
        EXPECT_EQ(list(from(fee).select({fee.member}), fee.member), "A1");
        EXPECT_EQ(list(from(fee).join(member, member.code == fee.member).with({member.name}), member.name), "王");
    }
}

// Grouping is checked in the engine and, at the end, over rows in memory, which must agree in both
// totals and order.
TEST_P(Queries, GroupsAreCountedAndSummed)
{
    add(member, {{member.code, "陳"}, {member.name, "Chen"}});
    for (const auto& [code, amount] : {std::pair{"陳", 0.1_d}, {"王", 9_d}, {"陳", 0.2_d}, {"李", 10_d}})
        add(fee, {{fee.member, code}, {fee.amount, amount}});
    const NumberColumn lines{"lines"};
    const Query totals = from(fee).groupBy({fee.member}, {fee.amount}, lines);

    // Without an order of its own, the result comes by the grouped column: 王, 李, 陳. The total 0.1
    // + 0.2 must be exactly 0.3, which binary floating point would miss.
    EXPECT_EQ(list(totals, fee.amount), "9 10 0.3");
    EXPECT_EQ(list(totals.reversed(), lines), "2 1 1");
    // The totals sort as numbers; as texts, 9 would come before 10 here.
    EXPECT_EQ(list(totals.orderBy({descending(fee.amount)}), fee.member), "李 王 陳");
    EXPECT_EQ(list(totals.lookUp({member.name}, member.code == fee.member).orderBy({member.name}), member.name),
              "  Chen");
    // Counts the groups, not the four fees behind them.
    EXPECT_EQ(db.count(totals), 3);
    // A sum over no rows is 0, not an empty or missing value.
    EXPECT_EQ(db.sum(fee.amount, fee.member == "nobody"), 0);
    EXPECT_EQ(listOf(db.rows(from(fee)).totalledBy({fee.member}, {fee.amount}), fee.amount), "9 10 0.3");
}

// Walks each order page by page, going on after the last row seen, and compares the result with
// one full read. A row skipped or repeated at the edge of a page shows as a difference.
TEST_P(Queries, StepsAndPagesVisitEveryRowOnceWhateverTheOrder)
{
    Transaction tx(db);
    // Three names and three dates for 24 rows leave many ties. Numbers 1 and 7, for example, both
    // have an empty name and 2 January, so the order by name and date alone cannot tell where a
    // page ended.
    for (int number = 0; number < 24; ++number)
        tx.insert(rowOf(member, {{member.code, QString::number(number)},
                                 {member.name, QStringList{"陳", "", "王"}[number % 3]},
                                 {member.born, number % 4 == 0 ? Date() : Date(2000, 1, 1 + number % 2)}}));
    const Query byName = from(member).orderBy({member.name, member.born});
    // A step among the rows that a subquery of another table chooses.
    for (int number = 0; number < 24; number += 3)
        tx.insert(rowOf(fee, {{fee.member, QString::number(number)}}));
    // Chooses every third member, 8 of the 24, so pages have to step over rows that do not belong.
    const Query charged = byName.where(oneOf(member.code, from(fee).select({fee.member})));
    // Among those of one name, by the date of birth that the index of names holds after the name: a page of them is one
    // statement on either engine, a server's one range of the index, a file's stretches merged as they are read.
    const Query bornOnes = from(member).where(member.name == "陳").orderBy({member.born});
    const std::pair<Query, bool> queries[] = {{from(member), false},
                                              {byName, false},
                                              {byName.reversed(), false},
                                              {byName.orderBy({descending(member.born), member.name}), false},
                                              {charged, false},
                                              {bornOnes, true},
                                              {bornOnes.reversed(), true},
                                              {from(member).orderBy({member.born}), false}};
    for (const auto& [query, pageInOne] : queries) {
        const int all = tx.rows(query).size();
        for (const int page : {1, 5}) {
            Rows seen = tx.rows(query.limit(page));
            // Ends when a page adds nothing. With 8 rows and pages of 5, the sizes go 5, 8, 8. The
            // comparison with all stops the loop if a faulty step keeps giving rows again.
            for (int before = 0; before < seen.size() && seen.size() <= all;) {
                before = seen.size();
                // A count after a row must agree with the pages: with 5 of 8 rows seen, 3 are
                // left.
                EXPECT_EQ(tx.count(query.after(seen[before - 1])), all - before);
                // Taken after the count above, so that the difference covers the page alone.
                const EngineCounts counted = engineCounts();
                for (const Row& row : tx.rows(query.after(seen[before - 1]).limit(page)))
                    seen.add(row);
                if (pageInOne)
                    EXPECT_EQ((engineCounts() - counted).statements, 1);
            }
            EXPECT_EQ(listOf(seen, member.code), listOf(tx.rows(query), member.code));
        }
    }
    // An offset works without a limit too, giving everything from the 23rd row on.
    EXPECT_EQ(listOf(tx.rows(from(member).offset(22)), member.code), "22 23");
}

// Several queries are handed over together and must give one result each, in the order asked,
// including an empty one in its place.
TEST_P(Queries, ReadsTogetherAnswerEachAsItAloneWouldInsideAWriteToo)
{
    addMembers({"陳", "林", "王"});
    const Query byName = from(member).orderBy({member.name});
    const Row first = db.rows(byName.limit(1))[0];
    const std::vector<Query> queries{byName, from(member).where(member.name == "無"), byName.after(first).limit(1),
                                     from(member).select({member.name}).where(member.name == "林").limit(1)};
    // Takes a Reader, so the same check runs on the database and on an open transaction.
    const auto answers = [&](const Reader& reader) {
        QStringList each;
        for (const Rows& rows : reader.rowsTogether(queries))
            each << listOf(rows, member.name);
        return each;
    };
    EXPECT_THAT(answers(db), testing::ElementsAre("王 林 陳", "", "林", "林"));
    // After an insert whose answer has not come yet, the reads see it.
    Transaction tx(db);
    // 李 sorts between 王 and 林, so it changes the full list and also the row that comes next after
    // 王.
    tx.insert(rowOf(member, {{member.name, "李"}}));
    EXPECT_THAT(answers(tx), testing::ElementsAre("王 李 林 陳", "", "李", "林"));
}

// firstFinding tries queries in order of preference and tells which one gave the rows. When none
// finds anything, the index is that of the last query and the rows are empty.
TEST_P(Queries, TheFirstQueryThatFindsAnyGivesItsRowsInItsOrder)
{
    addMembers({"陳", "林", "王", "林"});
    const Query byCode = from(member).orderBy({member.code}), byName = from(member).orderBy({member.name});
    const Query none = byCode.where(member.code == "X");
    const struct {
        // The order of the chosen query holds to the end: the two rows of 林 are equal by name, so
        // reversing the order gives M4 before M2.
        std::vector<Query> queries;
        std::size_t query;
        QString codes;
    } cases[] = {
        {{byCode.where(startsWith(member.code, "M")).limit(2), byName.where(member.name == "林")}, 0, "M1 M2"},
        {{none, byName.reversed().where(startsWith(member.name, "林")).limit(3), byCode}, 1, "M4 M2"},
        {{none, byName.where(member.name == "無"), byCode.where(member.name == "王")}, 2, "M3"},
        {{none, byName.where(member.name == "無")}, 1, ""},
        {{byName.where(member.name == "陳")}, 0, "M1"},
    };
    // Twice, so that the statements of the second round are those kept from the first.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            // The index is checked as well as the rows, because an empty result alone would not
            // tell which query it came from.
            const Reader::FirstFinding found = db.firstFinding(c.queries);
            EXPECT_EQ(found.query, c.query) << c.codes.toStdString();
            EXPECT_EQ(listOf(found.rows, member.code), c.codes);
        }
    }
}

// firstBeside gives one record and, for each view, the first row linked to it. The test walks the
// whole table with it and asks each view separately for comparison.
TEST_P(Queries, AStepReadsTheRowBesideEachRecordAsItsOwnQueryWould)
{
    Transaction tx(db);
    for (int number = 0; number < 12; ++number) {
        const QString code = QString(number % 2 ? "陳%1" : "M%1").arg(number);
        // Codes alternate between 陳 and M, and names repeat every three records, so neighbours in
        // the walk differ in both.
        tx.insert(rowOf(member, {{member.code, code}, {member.name, QStringList{"王", "", "李"}[number % 3]}}));
        // None for every third, two for the fifth: the first of them is its row.
        for (int line = 0; line < (number % 3 == 0 ? 0 : number == 5 ? 2 : 1); ++line)
            tx.insert(rowOf(fee, {{fee.member, code}, {fee.amount, number}, {fee.line, 2 - line}}));
    }
    // Belongs to no member, so it must not appear beside any record, least of all beside those
    // without a fee.
    tx.insert(rowOf(fee, {{fee.member, "nobody"}}));
    tx.commit();

    const View besideIt{"fee_of", from(fee), {fee.member, View::Match::Equal, member.code}};
    // Not sought in the same statement, for its order.
    const View byLine{"fee_by_line", from(fee).orderBy({fee.line}), {fee.member, View::Match::Equal, member.code}};
    const Query byName = from(member).orderBy({member.name, member.code});
    for (const Query& order : {from(member), byName, byName.reversed()}) {
        for (const View* view : {&besideIt, &byLine}) {
            SCOPED_TRACE(view->name.toStdString());
            QStringList seen;
            // Each step starts after the record found before, so a record skipped or given twice
            // appears in the list of codes compared at the end.
            for (auto found = db.firstBeside(order, {view}); found;
                 found = db.firstBeside(order.after(found->row), {view})) {
                const QString code = found->row[member.code];
                seen << code;
                ASSERT_EQ(found->singles.size(), 1U);
                const Row& single = found->singles[0];
                // The reference answer: the view's own query for this record, run alone.
                const std::optional<Row> own = db.first(view->queryFor(found->row));
                // A record without a linked row still gets an entry in singles, a new row with id
                // 0 and empty values, so positions in singles keep matching the views.
                EXPECT_EQ(single.isNew(), !own) << code.toStdString();
                EXPECT_EQ(single.id(), own ? own->id() : 0) << code.toStdString();
                EXPECT_EQ(single[fee.line], own ? (*own)[fee.line] : Decimal()) << code.toStdString();
                EXPECT_EQ(single[fee.member], own ? code : QString());
            }
            EXPECT_EQ(seen.join(u' '), list(order, member.code));
        }
    }
    // Without a record there is no result at all, as distinct from a record with nothing beside
    // it.
    EXPECT_FALSE(db.firstBeside(from(member).where(member.code == "none"), {&besideIt}));
    // On either engine a record and the row beside it are read in one statement.
    const EngineCounts before = engineCounts();
    ASSERT_TRUE(db.firstBeside(byName, {&besideIt}));
    EXPECT_EQ((engineCounts() - before).statements, 1);
}

TEST_P(Queries, TheEndsOfColumnsAcrossContainersComeInOneStatement)
{
    // Asks for the lowest and highest value of each column as two queries of one row, the second
    // with the order reversed. The table is taken from the column, so one call can span several
    // tables.
    const auto ends = [&](const std::vector<const Column*>& columns) {
        std::vector<Query> queries;
        for (const Column* column : columns) {
            const Query ordered = from(*column->table()).select({*column}).orderBy({*column});
            queries.push_back(ordered.limit(1));
            queries.push_back(ordered.reversed().limit(1));
        }
        // Past a connection's first look at the tables' stored columns.
        const EngineCounts before = engineCounts();
        std::vector<Value> values = db.firstValues(queries);
        EXPECT_EQ((engineCounts() - before).statements, 1);
        return values;
    };
    // Uses the connection once before anything is counted, so that reading the tables' layout does
    // not fall into the first measured call.
    db.firstValues({from(member).select({member.name}).orderBy({member.name}).limit(1)});
    const Value noName = member.name.emptyValue(), noAmount = fee.amount.emptyValue();
    // Both tables are still empty here. Each query must then give its column's empty value, so
    // that the list keeps two entries for each column.
    EXPECT_THAT(ends({&member.name, &fee.amount}), ElementsAre(noName, noName, noAmount, noAmount));
    addMembers({"陳", "堃", "林", "a"});
    add(fee, {{fee.amount, 12.5_d}});
    add(fee, {{fee.amount, -3}});
    // In Big5 order by the index, as the rows are.
    EXPECT_THAT(ends({&member.name, &fee.amount, &member.code}),
                ElementsAre(Value("a"), Value("堃"), Value(-3_d), Value(12.5_d), Value("M1"), Value("M4")));
}

// Covers streaming: reading from within a visit, giving up midway and the number of statements
// sent, outside a transaction and inside one.
TEST_P(Queries, ForEachMayReadAsItGoes)
{
    // A server's last fetch comes back short of what it asked for, or, after a fetch that came back full, empty.
    int stored = 0;
    // The second round adds to the first, up to 16000 rows in all, and stored keeps the running
    // total for every check below.
    for (const int count : {2500, 16000}) {
        Transaction tx(db);
        while (stored < count)
            tx.insert(rowOf(member, {{member.visits, ++stored}}));
        tx.commit();

        int seen = 0;
        db.forEach(from(member), [&](const Row& row) {
            // visits was numbered in order of insertion, so this catches a row that is lost,
            // repeated or out of place.
            EXPECT_EQ(row[member.visits], ++seen);
            if (seen == 2) {
                // A full read in the middle of the stream must neither disturb it nor be cut short
                // by it.
                EXPECT_EQ(db.rows(from(member)).size(), count);
            }
        });
        EXPECT_EQ(seen, count);
    }

    // Outside a transaction a stream is one statement, which a server answers in one round trip.
    const EngineCounts before = engineCounts();
    int seen = 0;
    db.forEach(from(member), [&](const Row&) { ++seen; });
    EXPECT_EQ(seen, stored);
    EXPECT_EQ((engineCounts() - before).statements, 1);
    // Zero round trips are expected where the engine does not answer over the wire.
    EXPECT_EQ((engineCounts() - before).roundTrips, db.answersOverTheWire() ? 1 : 0);

    // Given up from its visit, as the progress window's 取消 gives it up, the rest of its rows is passed over and the
    // connection goes on, inside a write too.
    for (const bool writing : {false, true}) {
        // Held in an optional so that the transaction, if there is one, ends with each pass and is
        // gone before the next transaction below begins.
        std::optional<Transaction> write;
        if (writing)
            write.emplace(db);
        // The cast gives both branches the type Reader, so the reference binds to the transaction
        // or the database itself.
        const Reader& reader = writing ? static_cast<const Reader&>(*write) : db;
        seen = 0;
        const auto stop = [&](const Row&) {
            if (++seen == 3)
                throw Cancelled();
        };
        EXPECT_THROW(reader.forEach(from(member), stop), Cancelled);
        EXPECT_EQ(seen, 3);
        // A count on the same reader proves that rows left unread do not get into the way of the
        // next statement.
        EXPECT_EQ(reader.count(from(member)), stored) << writing;
    }

    // A visit that sends nothing has the rows as a server sends them inside a write too, where a cursor would fetch
    // them in two parts: one statement in one round trip. One that reads after all still has every row, and one that
    // gives up leaves the write to go on.
    Transaction tx(db);
    tx.insert(rowOf(member, {{member.visits, ++stored}}));
    // Reading here settles the insert before the snapshot, so the counts below belong to the
    // stream alone.
    ASSERT_EQ(tx.count(from(member)), stored);
    const EngineCounts inside = engineCounts();
    seen = 0;
    tx.forEachSendingNothing(from(member), [&](const Row& row) { EXPECT_EQ(row[member.visits], ++seen); });
    EXPECT_EQ(seen, stored);
    EXPECT_EQ((engineCounts() - inside).statements, 1);
    EXPECT_EQ((engineCounts() - inside).roundTrips, db.answersOverTheWire() ? 1 : 0);
    seen = 0;
    tx.forEachSendingNothing(from(member), [&](const Row&) {
        if (++seen == 2) {
            // Breaks the promise of sending nothing on purpose: the nested count must be right and
            // the remaining rows must still arrive.
            EXPECT_EQ(tx.count(from(member)), stored);
        }
    });
    EXPECT_EQ(seen, stored);
    seen = 0;
    EXPECT_THROW(tx.forEachSendingNothing(from(member),
                                          [&](const Row&) {
                                              if (++seen == 3)
                                                  throw Cancelled();
                                          }),
                 Cancelled);
    // Writes after the cancelled stream, and the count after the commit shows that this insert and
    // the earlier one were both kept.
    tx.insert(rowOf(member, {{member.visits, ++stored}}));
    tx.commit();
    EXPECT_EQ(db.count(from(member)), stored);
}

} // namespace
} // namespace kesta::club
