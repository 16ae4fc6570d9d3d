#pragma once

#include "framework/controls/field.h"
#include "framework/screens/registry.h"

namespace kesta {

/// The four ways of finding one record of an entity. Each hands back the record's key and row, or nothing when quit.
struct Lookups {
    /// A list, whose columns are the shared ones unless it has its own.
    struct ListScreen {
        QString caption;
        Fields columns = {};
        /// For a list that only informs: it has no OK button.
        bool closeOnly = false;
        /// Buttons under the list: "最前", "最後", "上頁", "下頁", "上筆" and "下筆", the last of which says so on the
        /// last row.
        bool rowButtons = false;
    };

    struct Browse {
        QString caption;
        Fields columns = {};
        /// The entries of "排序欄位", each a caption and a column; by default every column that is not computed.
        Fields sorts = {};
        /// An entry of "排序欄位" after the sorts that keeps the order as it is: its quick search goes to the row of
        /// the key that `find` gives for the typed text, and stays where it is for a blank one.
        struct Finder {
            QString caption;
            std::function<QString(Screen&, const QString& typed)> find;
        };
        std::vector<Finder> finders = {};
    };

    struct Search {
        /// Which boxes shut the others out while they hold something.
        enum class Alone {
            Key,  ///< the key; the other criteria all narrow the search together
            Each, ///< every one; the hits come in the order of the criterion that was used
        };
        struct Criterion {
            /// Compared as `Field::matching` says, unless it is left empty. A free column is left to `narrow`.
            Criterion(Field field) : field(std::move(field)) {}
            Criterion(RangeField range) : range(std::move(range)) {}

            std::optional<Field> field;
            std::optional<RangeField> range;
        };

        QString caption;
        /// One under the other. A filled box over the key column is the answer by itself.
        std::vector<Criterion> criteria;
        Alone alone = Alone::Key;
        /// A single hit is taken without showing the chooser.
        bool takesSingleHit = false;
        /// Quitting it or its chooser hands back a blank key, as finding nothing does, instead of nothing.
        bool blankOnQuit = false;
        /// The same for its chooser alone.
        bool blankOnChooserQuit = false;
        /// Said when nothing is found; the dialog then stays open.
        QString nothingFound = {};
        /// Shown under the criteria.
        Element more = {};
        /// The last word on the query, for whatever the criteria cannot say. A refusal keeps the dialog open.
        std::function<Outcome<Query>(Screen&, Query)> narrow = {};
    };

    const Column& key;
    Fields columns;
    /// All records, with the names that the columns show; by default the key's table. Ordered by the key unless it
    /// has an order.
    std::optional<Query> rows;
    /// Lists from `arguments.key` on; what F2 opens in a code box.
    ListScreen picker;
    /// Lists `arguments.rows` or `arguments.query`; what a search opens over its hits.
    ListScreen chooser;
    /// Lists everything, with a choice of order and a quick search.
    Browse browse;
    Search search;
    /// In place of the picker's usual rows.
    std::function<Query(const Arguments&)> pickerRows;
};

/// The ids of those of the four that an entity has.
struct LookupIds {
    QString picker, chooser, browse, search;
};

void addLookups(Registry& registry, const LookupIds& ids, const std::function<Lookups(const Opening&)>& declare);
void addLookups(Registry& registry, const LookupIds& ids, Lookups (*declare)());
/// A second search dialog over a chooser that is already there.
void addSearch(Registry& registry, const QString& id, const QString& chooserId,
               const std::function<Lookups(const Opening&)>& declare);

/// Finds one of the query's rows: none gives a blank key, several open the chooser, and quitting that gives nothing.
/// Given `listed`, the hits with only the chooser's columns, the chooser lists those, and the row handed back is read
/// whole.
std::optional<Result> chooseAmong(Screen& screen, const Query& hits, const Column& key, const QString& chooserId,
                                  bool takesSingleHit, const std::optional<Query>& listed = std::nullopt);

} // namespace kesta
