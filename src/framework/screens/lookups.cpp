/*
 * Makes an entity's lookup windows from one declaration: a picker, a chooser for given hits, a
 * browse list and a search dialog. The first three share ListWindow and end with the chosen row
 * and its key in the result. Where possible a list reads just the columns it needs, through
 * shownColumnsOf, and the full row is fetched by its id once chosen. A search turns its criteria
 * into a query, and chooseAmong settles the hits itself or opens the chooser. The add functions at
 * the end register a factory for each window's id.
 */
#include "framework/screens/lookups.h"

#include "framework/controls/layout.h"
#include "framework/controls/pick_list.h"
#include "framework/controls/values.h"
#include "framework/screens/bars.h"
#include "framework/screens/dialog.h"

#include <QTableView>

#include <memory>

namespace kesta {

namespace {

/// Up to this many hits are handed to the chooser as rows, which saves asking the database twice. Of more, the chooser
/// is handed the first ones with the query.
constexpr int fewHits = 200;

// These hold what the browse list's two tools contain. The choice counts from 1, through the sorts
// and then the finders.
const IntegerColumn sortChoice{"sortfield"};
const TextColumn quickSearch{"quicksearch", 20};

// Without declared rows the whole table of the key is read. An order that the declaration gives is
// kept; otherwise the rows come by key, so that the list has a settled order.
Query allRows(const Lookups& lookups)
{
    const Query rows = lookups.rows.value_or(from(*lookups.key.table()));
    return rows.order().empty() ? rows.orderBy({lookups.key}) : rows;
}

/// The picker, the chooser and the browse list.
class ListWindow : public Screen {
public:
    // The key is kept as a reference, so the column must outlive the window. The list calls
    // choose() itself, just as the OK button does.
    ListWindow(const Opening& opening, const QString& caption, const Column& key, const Fields& columns)
        : Screen(opening, caption, {}, Placement::Dialog), key_(key),
          list_(adopt(std::make_unique<PickList>(*this, columns, [this] { choose(); })))
    {
        setMode(Mode::Edit);
        mainButton_ = "okbtn";
        escapeButton_ = "quitbtn";
    }

    PickList& list() const { return list_; }

    // To be called once after construction, as it composes the window and puts the focus on the
    // list. closeOnly hides the OK button but leaves the list's own way to choose().
    void layOut(const Element& tools, bool closeOnly, bool rowButtons = false)
    {
        // A list alone is the form itself, with nothing around it.
        const Element list = Custom{[this](Screen&) { return &list_.widget(); }};
        compose({}, tools.isEmpty() ? list : Element(Vertical{tools, list}),
                Horizontal{rowButtons ? moveButtons() : Element(), Stretch{},
                           okButton(site(), [this](Screen&) { choose(); }).visibleIf(!closeOnly),
                           quitButton(site(), [](Screen& screen) { screen.quit(); })},
                tools.isEmpty());
        focusList();
    }

    void focusList() { focus(list_.widget().objectName()); }

    /// The list reads fewer columns than `whole` gives; the chosen row is read whole, on its row id, once chosen.
    void readChosenFrom(Query whole) { whole_ = std::move(whole); }

private:
    /// The rows that the list shows at once.
    int pageRows() const
    {
        // rowAt gives -1 where no row lies. With rows 20 to 34 in view a page is 14, which keeps
        // one row in sight across the jump; when the rows do not fill the view, bottom is -1 and a
        // page counts as 10.
        const QTableView& view = list_.view();
        const int top = view.rowAt(0);
        const int bottom = view.rowAt(view.viewport()->height() - 1);
        return top < 0 || bottom <= top ? 10 : bottom - top;
    }

    void moveTo(int row)
    {
        // Callers may overshoot: a page of 14 up from row 3 asks for -11 and lands on 0. An empty
        // list has no row to clamp to, so it just takes the focus.
        if (list_.rowCount() > 0)
            list_.setCurrentRow(std::clamp(row, 0, list_.rowCount() - 1));
        focusList();
    }

    Element moveButtons()
    {
        const auto move = [](const QString& caption, const QString& name, const QString& icon,
                             std::function<void()> action) {
            return Button{caption, [action](Screen&) { action(); }}.name(name).icon(icon);
        };
        return Horizontal{
            move("最前", "topbtn", "first_page", [this] { moveTo(0); }),
            move("最後", "bottombtn", "last_page",
                 [this] {
                     // The list may not have loaded its last rows yet, so the count is taken after
                     // this call.
                     list_.reachEnd();
                     moveTo(list_.rowCount() - 1);
                 }),
            move("上頁", "pageupbtn", "keyboard_double_arrow_up",
                 [this] { moveTo(std::max(list_.currentRow(), 0) - pageRows()); }),
            move("下頁", "pagedownbtn", "keyboard_double_arrow_down",
                 [this] { moveTo(std::max(list_.currentRow(), 0) + pageRows()); }),
            move("上筆", "upbtn", "keyboard_arrow_up", [this] { moveTo(std::max(list_.currentRow(), 0) - 1); }),
            move("下筆", "downbtn", "keyboard_arrow_down",
                 [this] {
                     const int at = list_.currentRow();
                     // At the last loaded row the rest is fetched first, and the count is asked
                     // again; the message appears only if there is still no next row. With no
                     // current row, at -1, the move goes to row 0.
                     if (at + 1 >= list_.rowCount())
                         list_.reachEnd();
                     if (at + 1 >= list_.rowCount()) {
                         msgbox("S已至最後一筆");
                         focusList();
                         return;
                     }
                     moveTo(at + 1);
                 }),
        };
    }

    void choose()
    {
        // With nothing chosen the window still closes, leaving the result as it stands.
        if (auto row = list_.chosen()) {
            // A row without an id cannot be looked up again, so it is handed back as the list
            // holds it.
            if (whole_ && row->id() > 0) {
                // The list holds only its own columns, and the caller may want any: a row deleted since the list read
                // it cannot be handed back, and the clerk picks another.
                Rows found = db().rows(whole_->where(hasRowId(row->id())).limit(1));
                if (found.empty()) {
                    msgbox(site().text("S 本筆資料已被其他使用者刪除", "S Another user has deleted this record"));
                    return focusList();
                }
                row = found[0];
            }
            result() = {row->value(key_).toString(), *row};
        }
        accept();
    }

    const Column& key_;
    PickList& list_;
    // Set where the list shows a narrowed query. While it is empty, the chosen row is returned
    // just as the list read it.
    std::optional<Query> whole_;
};

/// The rows with only the columns of the list, its key, its order and those that it may be sorted by, where the list
/// shows stored columns alone, or computed ones that name the columns they read; any other computed column, or a
/// highlighted one, may read any of the row's, and keeps the rows whole.
std::optional<Query> shownColumnsOf(const Query& rows, const Fields& shown, const Column& key, const Fields& sorts = {})
{
    const Table& table = rows.table();
    // The narrowed rows are read again by the id of the query's own table, so a key from elsewhere
    // keeps them whole.
    if (key.table() != &table)
        return std::nullopt;
    Columns columns{key};
    // Looked-up columns are kept where the list shows them or may be sorted by them.
    const auto add = [&](ColumnRef column) {
        // Leaves out columns of no table, those that the query does not give, and repeats. The
        // order and the sorts pass through here too, so one of theirs that does not qualify is
        // skipped without keeping the rows whole.
        if (column->table() && rows.shape()->indexOf(*column) >= 0 && !holds(columns, *column))
            columns.push_back(column);
    };
    const auto stored = [&](const Column& column) { return column.table() && rows.shape()->indexOf(column) >= 0; };
    for (const Field& field : shown) {
        if (field->highlighted)
            return std::nullopt;
        // A computed field that names its columns adds those in its place: one that reads a price
        // and a quantity brings in both. If even one of them is not among the query's columns, the
        // rows stay whole.
        if (field->compute && field->reads && !field->column) {
            if (!std::ranges::all_of(*field->reads, [&](const ColumnRef& column) { return stored(*column); }))
                return std::nullopt;
            std::ranges::for_each(*field->reads, add);
            continue;
        }
        // Any other computed field may look at columns that it does not name, and a field without
        // a stored column cannot be narrowed to one.
        if (!field->column || field->compute || !stored(*field->column))
            return std::nullopt;
        add(field->column);
    }
    // The columns of the order are read along even when the list does not show them.
    for (const SortKey& sort : rows.order())
        add(sort.column);
    for (const Field& sort : sorts)
        if (sort->column)
            add(sort->column);
    return rows.only(std::move(columns));
}

const Fields& chooserColumns(const Lookups& lookups)
{
    return lookups.chooser.columns.empty() ? lookups.columns : lookups.chooser.columns;
}

// Shared by the picker and the chooser. A window that declares no columns of its own shows those
// of the entity.
std::unique_ptr<ListWindow> makeList(const Opening& opening, const Lookups& lookups,
                                     const Lookups::ListScreen& declared)
{
    auto window = std::make_unique<ListWindow>(opening, declared.caption, lookups.key,
                                               declared.columns.empty() ? lookups.columns : declared.columns);
    window->layOut({}, declared.closeOnly, declared.rowButtons);
    return window;
}

std::unique_ptr<Screen> makePicker(const Opening& opening, const Lookups& lookups)
{
    auto window = makeList(opening, lookups, lookups.picker);
    // What was typed so far is where the list begins: "B01" shows the keys from B01 onwards, not
    // just those that begin with it. A key that is not text, or nothing typed, gives all rows, and
    // a declared pickerRows takes precedence over both.
    const QString start = opening.arguments.key.trimmed();
    const Query rows = lookups.pickerRows                         ? lookups.pickerRows(opening.arguments)
                       : start.isEmpty() || !lookups.key.isText() ? allRows(lookups)
                                                                  : allRows(lookups).where(lookups.key >= start);
    const Fields& shown = lookups.picker.columns.empty() ? lookups.columns : lookups.picker.columns;
    // The narrowed query fills the list and the full one is kept for the chosen row. Both come
    // from the same rows, so the id found in one is valid in the other.
    if (const auto narrow = shownColumnsOf(rows, shown, lookups.key)) {
        window->list().show(*narrow);
        window->readChosenFrom(rows);
    } else {
        window->list().show(rows);
    }
    return window;
}

std::unique_ptr<Screen> makeChooser(const Opening& opening, const Lookups& lookups)
{
    // Takes its rows in one of three ways: hits already read, the first hits together with the
    // query that gives the rest, or a query alone, which falls back to all rows. chooseAmong uses
    // the first two.
    auto window = makeList(opening, lookups, lookups.chooser);
    if (opening.arguments.whole)
        window->readChosenFrom(*opening.arguments.whole);
    if (opening.arguments.rows && opening.arguments.query)
        window->list().show(*opening.arguments.query, *opening.arguments.rows);
    else if (opening.arguments.rows)
        window->list().show(*opening.arguments.rows);
    else
        window->list().show(opening.arguments.query.value_or(allRows(lookups)));
    return window;
}

std::unique_ptr<Screen> makeBrowse(const Opening& opening, const Lookups& lookups)
{
    const Fields& columns = lookups.browse.columns.empty() ? lookups.columns : lookups.browse.columns;
    Fields sorts = lookups.browse.sorts;
    // Without declared sorts, each shown field that has a column can be sorted by. At least one
    // must result, because the list starts out ordered by the first.
    if (sorts.empty())
        std::ranges::copy_if(columns, std::back_inserter(sorts),
                             [](const Field& field) { return bool(field->column); });
    QStringList captions;
    for (const Field& sort : sorts)
        captions << sort->caption;
    // The finders follow the sorts in the same drop-down. With three sorts and two finders,
    // choices 1 to 3 sort and 4 and 5 find.
    for (const Lookups::Browse::Finder& finder : lookups.browse.finders)
        captions << finder.caption;

    auto window = std::make_unique<ListWindow>(opening, lookups.browse.caption, lookups.key, columns);
    // Turns the choice into an index from 0; an empty choice counts as the first.
    const auto chosen = [](Screen& screen) { return std::max(screen[sortChoice].toInt(), 1) - 1; };
    // The hooks copy the sorts and finders, because a declaration made for one opening is gone
    // once the factory returns. Choosing a finder leaves the list's order as it is.
    const auto sort = [sorts, chosen, window = window.get()](Screen& screen) {
        if (chosen(screen) < int(sorts.size()))
            window->list().sortBy(*sorts[chosen(screen)]->column);
    };
    const auto seek = [sorts, chosen, finders = lookups.browse.finders, &key = lookups.key,
                       window = window.get()](Screen& screen) {
        const QString typed = screen[quickSearch].trimmed();
        // With three sorts, choice 5 gives index 4 and so entry 1, the second finder. It turns the
        // typed text into a key, and an empty answer leaves the current row where it is.
        if (const int entry = chosen(screen) - int(sorts.size()); entry >= 0) {
            if (const QString found = typed.isEmpty() ? QString() : finders[entry].find(screen, typed);
                !found.isEmpty())
                window->list().seekRow(key, found);
            return;
        }
        // The text is read as a value of the sorted field, so a date or number is sought as such;
        // text that cannot be read is refused and the list does not move.
        const auto wanted = parseValue(screen.site(), sorts[chosen(screen)], typed);
        if (screen.refuses(wanted))
            return;
        // Clearing the box goes back to the first row.
        wanted->isEmpty() ? window->list().setCurrentRow(0) : window->list().seek(*wanted);
    };
    window->layOut(Horizontal{Options{"排序欄位", sortChoice, captions}.dropDown().initial(1).changed(sort),
                              Field{"速        查", quickSearch}.changed(seek)},
                   false);
    // The list reads only what it shows and sorts by; the chosen row is read whole.
    const Query rows = opening.arguments.query.value_or(allRows(lookups)).orderBy({*sorts[0]->column});
    if (const auto narrow = shownColumnsOf(rows, columns, lookups.key, sorts)) {
        window->list().show(*narrow);
        window->readChosenFrom(rows);
    } else {
        window->list().show(rows);
    }
    window->list().markSorted(*sorts[0]->column);
    window->list().reachEnd();
    return window;
}

// The search dialog

using Criterion = Lookups::Search::Criterion;

// A range has no field and so does not count as filled: it can be shut out by other criteria but
// shuts none out itself.
bool isFilled(Screen& screen, const Criterion& criterion)
{
    return criterion.field && (*criterion.field)->column && !screen.value(*(*criterion.field)->column).isEmpty();
}

bool isKey(const Criterion& criterion, const Lookups& lookups)
{
    return criterion.field && (*criterion.field)->column.is(lookups.key);
}

// Criteria that stand alone close the others while they are filled. A filled key closes the rest
// in any search; with Alone::Each any filled field does. As a box does not count against itself,
// it stays open to be cleared, which opens the others again.
Element criteriaForm(const std::shared_ptr<const Lookups>& lookups)
{
    const auto& criteria = lookups->search.criteria;
    Elements rows;
    for (const Criterion& criterion : criteria) {
        // Taken before enabledIf sets the new condition, so that a condition declared on the field
        // still applies along with it.
        const Predicate own = criterion.field ? (*criterion.field)->enabled : Predicate();
        // The reference to the criterion points into the declaration; the captured lookups pointer
        // keeps that alive as long as the form's boxes.
        const auto isOpen = [lookups, &criterion, own](Screen& screen, Row& row) {
            const auto shutsOut = [&](const Criterion& other) {
                const bool alone = lookups->search.alone == Lookups::Search::Alone::Each || isKey(other, *lookups);
                return &other != &criterion && alone && isFilled(screen, other);
            };
            return std::ranges::none_of(lookups->search.criteria, shutsOut) && (!own || own(screen, row));
        };
        if (criterion.field)
            rows.push_back(Field(*criterion.field).enabledIf(isOpen));
        else
            rows.push_back(RangeField(*criterion.range).boxes([isOpen](Field& box) { box.enabledIf(isOpen); }));
        rows.push_back(br);
    }
    return Vertical{Form(rows), lookups->search.more};
}

// An exact match trims text but compares other values as they are. The other kinds work on the
// trimmed text, from its beginning for BeginsWith and anywhere in it otherwise.
Condition conditionOf(Screen& screen, const Field& field)
{
    const Value typed = screen.value(*field->column);
    if (field->match == Match::Equal)
        return *field->column == (typed.is<QString>() ? Value(typed.toString().trimmed()) : typed);
    return (field->match == Match::BeginsWith ? startsWith : contains)(*field->column, typed.toString().trimmed());
}

// Adds one condition for each filled criterion, so all of them must hold. A criterion on a column
// of no table cannot become a condition and is passed over; narrow, which gets the screen, can
// take it into account.
Outcome<Query> searchQuery(Screen& screen, const Lookups& lookups)
{
    Query query = allRows(lookups);
    for (const Criterion& criterion : lookups.search.criteria) {
        if (criterion.range) {
            if (criterion.range->column().table())
                query = query.where(screen.within(criterion.range->column()));
        } else if (const Field& field = *criterion.field; isFilled(screen, criterion) && field->column->table()) {
            query = query.where(conditionOf(screen, field));
            // The hits of a partial match then come in the order of the column that was searched,
            // not of the key.
            if (lookups.search.alone == Lookups::Search::Alone::Each && field->match != Match::Equal)
                query = query.orderBy({*field->column});
        }
    }
    return lookups.search.narrow ? lookups.search.narrow(screen, query) : query;
}

// Ends the dialog with a result, or refuses and so keeps it open. The result stays empty of a row
// when the key itself was typed.
Verdict runSearch(Screen& screen, const Lookups& lookups, const QString& chooserId)
{
    const Lookups::Search& search = lookups.search;
    // A typed key is the answer already: it goes back to the opener without a query, so whether
    // such a row exists is not known here.
    if (std::ranges::any_of(search.criteria,
                            [&](const Criterion& c) { return isKey(c, lookups) && isFilled(screen, c); })) {
        screen.result().key = screen.value(lookups.key).toString();
        return {};
    }
    const auto query = searchQuery(screen, lookups);
    if (query.refused())
        return query.refusal();
    // The chooser lists its own columns alone; the member chosen, or the one hit taken, is read whole.
    const auto listed = shownColumnsOf(*query, chooserColumns(lookups), lookups.key);
    // Three answers are possible: no value when the chooser was quit, an empty key when nothing
    // was found, and otherwise the chosen row.
    const auto chosen = chooseAmong(screen, *query, lookups.key, chooserId, search.takesSingleHit, listed);
    // Without a text for nothing found, the empty result passes through and the dialog closes with
    // it.
    if (chosen && chosen->key.isEmpty() && !search.nothingFound.isEmpty())
        return Refusal{search.nothingFound};
    if (chosen)
        screen.result() = *chosen;
    else if (!search.blankOnQuit && !search.blankOnChooserQuit)
        screen.quit();
    return {};
}

// With blankOnQuit, leaving counts as accepting, and the opener gets a result that was not filled.
// Otherwise the empty hook lets the dialog quit in its usual way.
std::unique_ptr<Screen> makeSearch(const Opening& opening, const std::shared_ptr<const Lookups>& lookups,
                                   const QString& chooserId)
{
    return makeScreen(
        opening, Dialog{
                     .caption = lookups->search.caption,
                     .form = criteriaForm(lookups),
                     .accept = [lookups, chooserId](Screen& screen) { return runSearch(screen, *lookups, chooserId); },
                     .quit = lookups->search.blankOnQuit ? Hook([](Screen& screen) { screen.accept(); }) : Hook(),
                 });
}

} // namespace

// Returns an empty result for no hits and takes a single one directly where allowed; everything
// else goes to the chooser, whose answer is passed on. When listed is given, it must select the
// same rows as hits with fewer columns.
std::optional<Result> chooseAmong(Screen& screen, const Query& hits, const Column& key, const QString& chooserId,
                                  bool takesSingleHit, const std::optional<Query>& listed)
{
    const Query& read = listed ? *listed : hits;
    Rows rows = screen.db().rows(read.limit(fewHits));
    if (rows.empty())
        return Result();
    if (rows.size() == 1 && takesSingleHit) {
        // The hit was read with the list's columns alone, so it is fetched again with all of them.
        if (listed) {
            // Deleted since it was found, it is found no more.
            Rows whole = screen.db().rows(hits.where(hasRowId(rows[0].id())).limit(1));
            if (whole.empty())
                return Result();
            rows = std::move(whole);
        }
        return Result{rows[0].value(key).toString(), rows[0]};
    }
    // Passed on only when the rows are narrowed; the chooser then reads its chosen row from it.
    std::optional<Query> whole = listed ? std::optional(hits) : std::nullopt;
    // Fewer than 200 rows are surely all the hits, so the chooser needs no query. Exactly 200 may
    // be a cut-off list, and the query goes along to supply the rest.
    if (rows.size() < fewHits)
        return screen.open(chooserId, {.rows = std::move(rows), .whole = std::move(whole)});
    return screen.open(chooserId, {.rows = std::move(rows), .query = read, .whole = std::move(whole)});
}

namespace {

/// Declares an entity's lookups for an opening.
using Declared = std::function<std::shared_ptr<const Lookups>(const Opening&)>;

// The search dialog takes the shared pointer itself, not a reference like the lists, because its
// hooks go on using the declaration while it is open.
void addDeclaredSearch(Registry& registry, const QString& id, const QString& chooserId, const Declared& declare)
{
    registry.addFactory(
        id, [declare, chooserId](const Opening& opening) { return makeSearch(opening, declare(opening), chooserId); });
}

// An empty id means that the entity lacks that window, and nothing is registered for it. The
// search is told the chooser's id, under which it opens its hits.
void addDeclared(Registry& registry, const LookupIds& ids, const Declared& declare)
{
    for (const auto& [id, make] :
         {std::pair(ids.picker, &makePicker), {ids.chooser, makeChooser}, {ids.browse, makeBrowse}}) {
        if (!id.isEmpty())
            registry.addFactory(
                id, [declare, make = make](const Opening& opening) { return make(opening, *declare(opening)); });
    }
    if (!ids.search.isEmpty())
        addDeclaredSearch(registry, ids.search, ids.chooser, declare);
}

// Declares anew at each opening, for lookups that depend on the opening's arguments or site.
Declared eachTime(const std::function<Lookups(const Opening&)>& declare)
{
    return [declare](const Opening& opening) { return std::make_shared<const Lookups>(declare(opening)); };
}

} // namespace

// Registers a search without the lists; its chooser must be registered under chooserId by other
// means.
void addSearch(Registry& registry, const QString& id, const QString& chooserId,
               const std::function<Lookups(const Opening&)>& declare)
{
    addDeclaredSearch(registry, id, chooserId, eachTime(declare));
}

void addLookups(Registry& registry, const LookupIds& ids, const std::function<Lookups(const Opening&)>& declare)
{
    addDeclared(registry, ids, eachTime(declare));
}

void addLookups(Registry& registry, const LookupIds& ids, Lookups (*declare)())
{
    // The same for every opening: declared at the first, and kept.
    auto kept = std::make_shared<std::shared_ptr<const Lookups>>();
    addDeclared(registry, ids, [declare, kept](const Opening&) {
        if (!*kept)
            *kept = std::make_shared<const Lookups>(declare());
        return *kept;
    });
}

} // namespace kesta
