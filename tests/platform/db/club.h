/*
 * Declares the tables, fills them and gives the fixture that database tests derive from. The
 * tables are shared constants, so that queries, rows and containers() refer to the same column
 * objects. ClubTest opens a database of those containers on the engine that the test's parameter
 * names, so its tests are written with TEST_P.
 */
#pragma once

// A small catalogue of three containers for the tests of the data engine.

#include "support/engines/test_engines.h"

namespace kesta::club {

struct Member : Table {
    TextColumn code{this, "code", 10};
    TextColumn name{this, "name", 10};
    TextColumn phone{this, "phone", 12};
    IntegerColumn visits{this, "visits"};
    DateColumn born{this, "born"};
    FlagColumn active{this, "active"};
    MemoColumn note{this, "note"};

    Member() : Table("people", "member")
    {
        index("code", {code});
        // Queries ordered by name and then born can follow this index without a sort.
        index("name", {name, born});
    }
};

struct Fee : Table {
    TextColumn member{this, "member", 10};
    NumberColumn amount{this, "amount", 14, 4};
    NumberColumn line{this, "line", 5, 1};

    Fee() : Table("money", "fee") { index("member", {member}); }
};

/// Its name is a word of SQL.
struct Case : Table {
    TextColumn number{this, "number", 10};

    Case() : Table("office", "case") { uniqueIndex("number", {number}); }
};

inline const Member member;
inline const Fee fee;
inline const Case file;

inline const std::vector<const Container*>& containers()
{
    // The containers keep pointers, so everything here is static and the view is built before the
    // container that lists it. Tests pick containers by position: the first is people, the second
    // money.
    static const View memberView{"member_v", from(member).orderBy({member.code})};
    static const Container people{"people", {&member}, {&memberView}};
    static const Container money{"money", {&fee}};
    static const Container office{"office", {&file}};
    static const std::vector all{&people, &money, &office};
    return all;
}

inline Row rowOf(const Table& table, const std::vector<Assignment>& values)
{
    Row row(table);
    for (const Assignment& given : values)
        row.set(*given.column, given.value);
    return row;
}

/// The column's values, separated by blanks.
inline QString listOf(const Rows& rows, const Column& column)
{
    QStringList values;
    for (const Row& row : rows)
        values << row.value(column).toString();
    return values.join(u' ');
}

/// The message of the failure, which must be of that kind.
template <class Failure = Error>
std::string failureOf(const std::function<void()>& action)
{
    try {
        // A failure of another kind passes through to the test.
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

class ClubTest : public EngineTest {
protected:
    Row add(const Table& table, const std::vector<Assignment>& values)
    {
        Row row = rowOf(table, values);
        Transaction tx(db);
        tx.save(row);
        tx.commit();
        return row;
    }

    /// Each name also stands in the phone column, which has no index.
    void addMembers(const QStringList& names)
    {
        Transaction tx(db);
        // The count includes the rows already inserted in this transaction, so two names added to
        // an empty table get M1 and M2.
        for (const QString& name : names)
            tx.insert(rowOf(member, {{member.code, QString("M%1").arg(tx.count(from(member)) + 1)},
                                     {member.name, name},
                                     {member.phone, name}}));
        tx.commit();
    }

    QString list(const Query& query, const Column& column) { return listOf(db.rows(query), column); }

    // Must stand before db, which is opened at this location and is destroyed first.
    TestLocation place{GetParam(), containers()};
    Database db{place.location(), containers()};
};

} // namespace kesta::club
