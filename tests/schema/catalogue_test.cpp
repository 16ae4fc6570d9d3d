/*
 * Walks the whole schema catalogue, container by container, and checks rules that hold across its
 * tables and views: unique names, view roles that match name endings, and indexes that serve
 * master and detail views. The last tests look at how C++ names map to stored column names.
 */
#include "schema/schema.h"

#include "platform/core/error.h"
#include "support/main/printers.h"

namespace kesta {
namespace {

using testing::ElementsAre;

TEST(Catalogue, HoldsEveryTableAndViewUnderANameOfItsOwn)
{
    QStringList sizes;
    size_t columns = 0;
    for (const Container* container : containers()) {
        sizes << QString("%1 %2 %3").arg(container->name).arg(container->tables.size()).arg(container->views.size());
        for (const Table* table : container->tables) {
            columns += table->columns().size();
            EXPECT_EQ(table->container(), container->name);
            // Looking up the upper-case name must return the very same table, so lookup ignores
            // case and a name used twice would fail for one of its tables.
            EXPECT_EQ(findTable(table->name().toUpper()), table) << qPrintable(table->name());
        }
        for (const View* view : container->views) {
            EXPECT_EQ(view->table().container(), container->name);
            EXPECT_EQ(findView(view->name.toUpper()), view) << qPrintable(view->name);
        }
    }
    // Each entry gives a container with its number of tables and views. A change to the schema has
    // to be matched here and in the column total below.
    EXPECT_THAT(sizes, ElementsAre("mq 82 120", "pv 3 5", "tax 7 5", "cr 6 5", "kd 24 33", "co 21 31"));
    EXPECT_EQ(columns, 2141u);
    EXPECT_EQ(findTable(u"ctm_v"), nullptr);
}

TEST(Catalogue, ViewsKeepToTheRoleThatTheirNamesAnnounce)
{
    // Names ending in _v or _uv must send updates. Those ending in _sv, with or without one digit,
    // must search from a value onwards; they do not match the first pattern.
    const QRegularExpression edit("_u?v$"), seek("_sv\\d?$");
    for (const Container* container : containers()) {
        for (const View* view : container->views) {
            SCOPED_TRACE(qPrintable(view->name));
            EXPECT_EQ(view->sendsUpdates(), view->name.contains(edit));
            EXPECT_EQ(view->parameter.match == View::Match::AtOrAfter, view->name.contains(seek));
            for (ColumnRef key : view->keys)
                EXPECT_EQ(key->table(), &view->table());
        }
    }
}

TEST(Catalogue, AnIndexFindsTheLinesOfEachMaster)
{
    for (const Container* container : containers()) {
        for (const View* view : container->views) {
            if (!view->parameter.master)
                continue;
            const Column& link = *view->parameter.column;
            // Only the leading column counts: an index with the link in second place does not help
            // to find lines by the link alone.
            const auto leadsWithLink = [&](const Index& index) { return index.keys.front().column.is(link); };
            EXPECT_TRUE(std::ranges::any_of(view->table().indexes(), leadsWithLink)) << qPrintable(view->name);
            EXPECT_EQ(view->parameter.master->name(), link.name());
        }
    }
}

TEST(Catalogue, NumberedColumnsAreReachedByTheirNumber)
{
    EXPECT_EQ(ctm.udfcap(20).name(), "udfcap20");
    EXPECT_EQ(payset.dset(31).name(), "dset31");
    // The number passed counts from 1 while the stored names here start at 0.
    EXPECT_EQ(useritem.right(1).name(), "ok0");
    EXPECT_EQ(ccitem.notemk(5).name(), "notemk5"); // stands apart from the other four
    // The range is 1 to 20, and a number on either side throws instead of reaching a neighbouring
    // column.
    EXPECT_THROW(ctm.udfcap(0), Error);
    EXPECT_THROW(ctm.udfcap(21), Error);
}

TEST(Catalogue, ATrailingUnderscoreIsNotStored)
{
    // `case` is a C++ keyword, so the variable needs the underscore, but the name sent to the
    // database must not have it.
    EXPECT_EQ(case_.name(), "case");
    EXPECT_EQ(goods.spec_.name() + "_", "spec_");
}

} // namespace
} // namespace kesta
