/*
 * Runs the schema against a live database on both engines: builds the containers, reads their
 * structure back, writes rows and compares what the views return. The fixture opens the database.
 * Tests write through `add`, which commits each row by itself, and read views back through `list`,
 * which flattens a row into one line of text, so a view's columns, conditions and order are all
 * checked as lists of strings. The rows for a view are chosen so that one breaks one condition,
 * and the row missing from the list shows which condition did its work.
 */
#include "platform/db/maintenance.h"
#include "platform/db/structure.h"
#include "platform/db/typed_sql.h"
#include "schema/builders.h"
#include "schema/schema.h"

#include "support/engines/test_engines.h"

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Databases : public EngineTest {
protected:
    // The saved row is returned because `queryFor` and `remove` take a row, not a key. Columns not
    // named in `values` stay as `Row` made them.
    Row add(const Table& table, const std::vector<Assignment>& values)
    {
        Row row(table);
        for (const Assignment& given : values)
            row.set(*given.column, given.value);
        // One transaction a row: a refused write surfaces from this very call, and rows of earlier
        // calls are already committed and stay.
        Transaction tx(db);
        tx.save(row);
        tx.commit();
        return row;
    }

    /// Each row of the query as the given columns, separated by blanks.
    QStringList list(const Query& query, const Columns& columns)
    {
        QStringList lines;
        for (const Row& row : db.rows(query)) {
            QStringList cells;
            for (ColumnRef column : columns)
                cells << row.value(*column).toString();
            // Trimming drops the blanks that empty cells leave at the ends: a booking without
            // course and time reads "B2", not "B2" with two blanks behind it.
            lines << cells.join(' ').trimmed();
        }
        return lines;
    }

    // Must stand before `db`: members are built in order of declaration and `db` takes its
    // location from here. They are destroyed in reverse, so the database goes before its place
    // does.
    TestLocation place{GetParam(), containers()};
    Database db{place.location(), containers()};
};
KESTA_ON_BOTH_ENGINES(Databases);

TEST_P(Databases, TheBuildersReplaceAllDataByTheCataloguesEmptyTables)
{
    // One row in each container's first table, so that the count of 0 further down proves the data
    // was replaced and not that there never was any.
    for (const Container* container : containers())
        add(*container->tables.front(), {});

    for (const auto build : {_indexmq, _indexpv, _indextax, _indexcr, _indexkd, _indexco})
        build(db, {});

    for (const Container* container : containers()) {
        EXPECT_THAT(structureDifferences(db, *container), IsEmpty());
        EXPECT_EQ(storedTables(db, container->name).size(), container->tables.size());
        EXPECT_EQ(db.count(from(*container->tables.front())), 0);
    }
}

/// What a container's stored tables hold, a line a table: its columns, its hidden columns and its indexes.
QStringList described(const std::deque<StoredTable>& tables)
{
    QStringList lines;
    for (const StoredTable& table : tables) {
        QStringList parts{table.name()};
        for (ColumnRef column : table.columns())
            parts << QString("%1 %2 %3.%4")
                         .arg(column->name())
                         .arg(int(column->type()))
                         .arg(column->width())
                         .arg(column->decimals());
        parts << table.hiddenColumns;
        QStringList indexes;
        // The unique mark is part of the text, so an index that differs only in uniqueness makes
        // the lines differ.
        for (const auto [name, unique] : table.storedIndexes.asKeyValueRange())
            indexes << name + (unique ? " unique" : "");
        // Sorted so that two readings compare equal whatever order the indexes were handed out in.
        indexes.sort();
        lines << (parts + indexes).join(", ");
    }
    return lines;
}

TEST_P(Databases, TheStructureOfSeveralContainersIsReadAsEachOnItsOwn)
{
    for (const auto build : {_indexmq, _indexpv, _indextax, _indexcr, _indexkd, _indexco})
        build(db, {});
    QStringList names;
    for (const Container* container : containers())
        names << container->name;

    std::deque<std::deque<StoredTable>> together;
    storedTablesOf(db, names, together);

    // An assertion that ends the test, because the loop below indexes `together` by the position
    // of the name.
    ASSERT_EQ(together.size(), containers().size());
    for (qsizetype place = 0; place < names.size(); ++place) {
        EXPECT_EQ(described(together[place]), described(storedTables(db, names[place]))) << qPrintable(names[place]);
        // Compared with the catalogue too: if both ways of reading missed the same table, the line
        // above would still hold.
        EXPECT_EQ(together[place].size(), containers()[place]->tables.size()) << qPrintable(names[place]);
    }
}

TEST_P(Databases, ABuilderAnnouncesEachStep)
{
    QStringList shown;
    _indexpv(db, [&](const QString& text) { shown << text; });
    // `ElementsAre` fixes the order as well as the texts: the tables come first, then the views,
    // then the closing line.
    EXPECT_THAT(shown, ElementsAre("Creating database...", "Creating table COMPANY...", "Creating table DEPT...",
                                   "Creating table CASE...", "Creating view COMPANY_SV...", "Creating view DEPT_SV...",
                                   "Creating view DEPT_V...", "Creating view CASE_V...", "Creating view CASE_SV...",
                                   "Finished."));
}

TEST_P(Databases, EveryViewOpensAndAnEmptyRowShowsUnlessItsConditionExcludesIt)
{
    // Never committed. The views are read through the same transaction, which sees its own rows.
    Transaction tx(db);
    for (const Container* container : containers())
        for (const Table* table : container->tables)
            tx.insert(Row(*table));

    QStringList empty;
    for (const Container* container : containers())
        for (const View* view : container->views)
            if (tx.rows(view->query()).empty())
                empty << view->name;
    // A view missing from this list must show the empty row; one named here must hide it. A
    // changed condition or join in a view therefore shows up as a name too many or too few.
    EXPECT_THAT(empty, testing::UnorderedElementsAre("chargei_lv", "chargei_cv", "mindata2_cv", "goods2_sv",
                                                     "classreg2_tv", "gpreqi_cv", "tbitem_tv", "tsitem_tv",
                                                     "chargei_tv", "paychai_tv", "ascon_tv", "ctm_cv"));
}

TEST_P(Databases, FourKeysAreUniqueAmongTheRowsThatExist)
{
    for (ColumnRef key : Columns{id_recp.recpno, tsale.tradeno, phmst.phmstno, wkmsg.tradeno}) {
        const Table& table = *key->table();
        SCOPED_TRACE(qPrintable(table.name()));
        // Kept because the removal below needs the row as it was stored.
        const Row first = add(table, {{key, "A1"}});
        EXPECT_THROW(add(table, {{key, "A1"}}), WriteError);

        // Once the first row is gone its value is free again, so the same key can be saved a
        // second time.
        Transaction tx(db);
        tx.remove(first);
        tx.commit();
        EXPECT_NO_THROW(add(table, {{key, "A1"}}));
    }
    // The contrast: `ctmno` is not held unique by the database, and two rows with "A1" are both
    // accepted.
    add(ctm, {{ctm.ctmno, "A1"}});
    EXPECT_NO_THROW(add(ctm, {{ctm.ctmno, "A1"}}));
}

TEST_P(Databases, TheListsOfOpenChargesEachHaveTheirOwnTest)
{
    const Row member = add(ctm, {{ctm.ctmno, "M1"}});
    add(charge, {{charge.tradeno, "C1"}, {charge.pwayno, "P12"}});
    // The amount is 100 throughout, so `paid` alone decides whether something is still owed: 40
    // leaves 60, 100 leaves nothing.
    const auto line = [&](QString item, QString code, QString slip, int day, int paid, int closed) {
        add(chargei, {{chargei.itemno, item},
                      {chargei.ctmno, code},
                      {chargei.tradeno, slip},
                      {chargei.exdate, Date(2026, 1, day)},
                      {chargei.amount, 100},
                      {chargei.payamo, paid},
                      {chargei.clsmark, closed}});
    };
    line("open", "M1", "C1", 9, 40, 0);
    line("waived", "M1", "C1", 5, 40, 1);
    line("paid", "M1", "C1", 1, 100, 0);
    // No `charge` row has the number C2, so this line tests that a view keeps an item whose slip
    // is not found.
    line("no slip", "M1", "C2", 7, 0, 0);
    // M10 begins with M1; it would turn up in the lists below if the code were compared by its
    // beginning only.
    line("other", "M10", "C3", 1, 0, 0);

    // By date: the 5th, the 7th, the 9th. Only the item paid in full is left out; the closed mark
    // does not count here, and the missing slip leaves its column empty.
    EXPECT_THAT(list(chargei_lv.queryFor(member), {chargei.itemno, charge.pwayno}),
                ElementsAre("waived P12", "no slip", "open P12"));
    // Here the closed mark counts as well, so "waived" goes too.
    EXPECT_THAT(list(chargei_cv.query("M1"), {chargei.itemno}), ElementsAre("no slip", "open"));
    // Only the closed mark counts here: "paid" is listed although nothing is owed, and the order
    // is not that of the dates, which are the 9th, the 1st and the 7th.
    EXPECT_THAT(list(chargei2_tv.query("M1"), {chargei.itemno, chmk, amount2}),
                ElementsAre("open 0 0", "paid 0 0", "no slip 0 0"));
    EXPECT_THAT(list(chargei_sv.query("C2").where(chargei.ctmno == "M1"), {chargei.itemno}), ElementsAre("no slip"));
}

TEST_P(Databases, TheRollCallListsRegistrationsWithLessonsLeftInClassesThatAreNotOver)
{
    add(sclass, {{sclass.sclassno, "running"}, {sclass.stype, ClassStatus::Running}, {sclass.endsec7, "18:00"}});
    add(sclass, {{sclass.sclassno, "finished"}, {sclass.stype, ClassStatus::Finished}});
    const auto registration = [&](QString number, QString code, QString inClass, Decimal lessons) {
        add(classreg, {{classreg.regidno, number},
                       {classreg.ctmno, code},
                       {classreg.sclassno, inClass},
                       {classreg.times, lessons},
                       {classreg.rqty, 9}});
    };
    // 9.5 lessons against 9 used leaves 0.5, which must still count. The next registration has 9
    // against 9 and drops out, so a comparison in whole numbers would fail here.
    registration("half left", "M1", "running", 9.5_d);
    registration("used up", "M1", "running", 9);
    registration("over", "M1", "finished", 20);
    // No class has this number, and a registration without its class is not listed.
    registration("no class", "M1", "gone", 20);
    registration("other", "M10", "running", 20);

    EXPECT_THAT(list(classreg2_tv.query("M1"), {classreg.regidno, chkmk, sclass.endsec7}),
                ElementsAre("half left 0 18:00"));
    EXPECT_EQ(classreg2_tv.base.shape()->columns().size(), 49u);
}

TEST_P(Databases, ThePickersShortNameIsCutToTenBytesWithoutHalvingACharacter)
{
    // A Chinese character counts as two bytes. "A台北市中" takes 1 + 4 * 2 = 9, and the next character
    // would make 11, so it is left out whole. Six such characters are 12 and five fit exactly. In
    // "ABCDEFGHI JK" the tenth place is a blank, which `list` trims.
    const std::vector<std::pair<QString, QString>> names{{"A台北市中正區", "A台北市中"},
                                                         {"ABCDEFGHIJKL", "ABCDEFGHIJ"},
                                                         {"一二三四五六", "一二三四五"},
                                                         {"ABCDEFGHI𠀀", "ABCDEFGHI"},
                                                         {"ABCDEFGHI JK", "ABCDEFGHI"},
                                                         {"王堃", "王堃"},
                                                         {"", ""}};
    // The codes M0 to M6 sort in the order of entry, so the lists can be compared place by place.
    for (int index = 0; index < std::ssize(names); ++index)
        add(ctm, {{ctm.ctmno, QString("M%1").arg(index)}, {ctm.shortname, names[index].first}});
    QStringList whole, cut;
    for (const auto& [name, shown] : names) {
        whole << name;
        cut << shown;
    }
    EXPECT_EQ(list(ctm_sv.query(), {ctm.shortname}), cut);
    EXPECT_EQ(list(ctm_v.query(), {ctm.shortname}), whole);
    // The function is the engine's own, as typed at the support console.
    EXPECT_EQ(runSql(db, "SELECT cut_to_width(?, 10)", {"A台北市中正區"}).rows.at(0).at(0).toString(), "A台北市中");
}

// A width written, bound or of a narrower integer type, also on a server whose function an older program made for
// written widths only, once the structure is updated.
TEST_P(Databases, TheEnginesCutTakesAnyIntegerWidth)
{
    // An error becomes text in the list, so one refused form does not keep the others from being
    // tried.
    const auto cuts = [&] {
        QStringList shown;
        for (const char* sql :
             {"SELECT cut_to_width(?, 10)", "SELECT cut_to_width(?, ?)", "SELECT cut_to_width(?, CAST(? AS smallint))",
              "SELECT cut_to_width(?, CAST(? AS int))"}) {
            std::vector<Value> values{"A台北市中正區"};
            // The first statement has the width written in it and takes one value; the others bind
            // it as a second.
            if (QString(sql).count('?') == 2)
                values.push_back(Decimal(10));
            try {
                shown << runSql(db, sql, values).rows.at(0).at(0).toString();
            } catch (const Error& error) {
                shown << error.what();
            }
        }
        return shown;
    };
    EXPECT_THAT(cuts(), testing::Each(QString("A台北市中")));
    EXPECT_THAT(missingServerFunctions(db), IsEmpty());
    if (GetParam() != Engine::Postgres)
        return;
    // Puts a function for `integer` in place of the one for `bigint`. Its body gives the same text
    // here, as 10 / 2 = 5 characters of the source are "A台北市中", so only the type of the width
    // makes a difference. Postgres does not narrow a wider argument by itself and reports that no
    // such function exists.
    runSql(db, "DROP FUNCTION kesta.cut_to_width(text, bigint)");
    runSql(db, "CREATE FUNCTION kesta.cut_to_width(source text, width integer) RETURNS text LANGUAGE sql "
               "AS $$ SELECT left(source, width / 2) $$");
    EXPECT_TRUE(cuts().join('\n').contains("does not exist"));
    // So the structure is not current, and the update is offered.
    EXPECT_THAT(missingServerFunctions(db), ElementsAre("kesta.cut_to_width(text, bigint)"));
    const QString backup = place.folder() + "/backup";
    backUpContainers(db, backup);
    // Rebuilding from the backup is what brings the right function back; the checks after it
    // repeat those from before the exchange.
    rebuildContainers(db, {.source = backup});
    EXPECT_THAT(cuts(), testing::Each(QString("A台北市中")));
    EXPECT_THAT(missingServerFunctions(db), IsEmpty());
}

TEST_P(Databases, ABookingIsListedOnceWhetherItsCourseStandsTwiceOrNotAtAll)
{
    add(schjob, {{schjob.schjno, "Y"}, {schjob.schjname, "瑜珈"}});
    // A second course with the same number: a plain join would list B1 twice. The name entered
    // first is the one shown.
    add(schjob, {{schjob.schjno, "Y"}, {schjob.schjname, "重複"}});
    add(timesec, {{timesec.tsecno, "T"}, {timesec.begsec, "09:00"}});
    add(boclass, {{boclass.tradeno, "B1"}, {boclass.schjno, "Y"}, {boclass.tsecno, "T"}});
    add(boclass, {{boclass.tradeno, "B2"}, {boclass.schjno, "gone"}});

    EXPECT_THAT(list(boclass_tv.query(), {boclass.tradeno, schjob.schjname, timesec.begsec}),
                ElementsAre("B1 瑜珈 09:00", "B2"));
}

TEST_P(Databases, ThoseInsideAreListedNewestFirst)
{
    const auto visit = [&](int day, QString entry, QString exit) {
        add(mindata, {{mindata.ctmno, "M1"},
                      {mindata.tradedate, Date(2026, 1, day)},
                      {mindata.mtime, entry},
                      {mindata.mltime, exit}});
    };
    // The latest time of day but on the earlier date, so it must come last: the date is compared
    // before the time.
    visit(1, "20:00", "");
    visit(2, "08:00", "");
    visit(2, "09:00", "10:00");
    visit(2, "11:00", "");

    EXPECT_THAT(list(mindata_cv.query(), {mindata.mtime}), ElementsAre("11:00", "08:00", "20:00"));
    // The other view takes the visit that has an exit time.
    EXPECT_THAT(list(mindata2_cv.query("M1"), {mindata.mtime}), ElementsAre("09:00"));
}

TEST_P(Databases, ALargeChequeAndAThousandthLineFit)
{
    const Row voucher = add(cash, {{cash.tradeno, "V1"}});
    add(cashi, {{cashi.tradeno, "V1"}, {cashi.line_no, 1000}, {cashi.amount, 99999999999.99_d}});
    EXPECT_THAT(list(cashi_v.queryFor(voucher), {cashi.line_no, cashi.amount}), ElementsAre("1000 99999999999.99"));

    const Row issue = add(tickpub, {{tickpub.pubno, "P1"}});
    // Entered in the wrong order on purpose. Compared as text, "100000" would also come before
    // "999", so only a numeric order gives the expected list.
    for (const int line : {100000, 999})
        add(tpubitem, {{tpubitem.pubno, "P1"}, {tpubitem.line_no, line}});
    EXPECT_THAT(list(tpubitem_v.queryFor(issue), {tpubitem.line_no}), ElementsAre("999", "100000"));
}

} // namespace
} // namespace kesta
