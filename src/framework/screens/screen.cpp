#include "framework/screens/screen.h"

#include "framework/controls/caption.h"
#include "framework/controls/grid.h"
#include "framework/controls/input.h"
#include "framework/controls/layout.h"
#include "framework/controls/theme.h"
#include "framework/library/operation_log.h"
#include "framework/screens/screen_procedures.h"
#include "framework/screens/script_library.h"
#include "framework/screens/window_frame.h"
#include "framework/screens/workspace.h"
#include "platform/core/paths.h"
#include "platform/script/script_engine.h"

#include <QtWidgets>

#include <deque>

namespace kesta {

Screen::Screen(const Opening& opening, QString caption, WindowOptions options, Placement usualPlacement)
    : opening_(opening), caption_(std::move(caption)), options_(std::move(options)),
      placement_(options_.placement.value_or(usualPlacement))
{
    setObjectName(id());
    setProperty(paintsFromItsState, true);
    // A click takes no focus to the screen itself: Qt hands the click's focus from a button, a label or a read-only
    // box, none of which takes it, to the nearest widget it stands in that does, and the caret would leave the box the
    // clerk was typing in for a screen that shows no frame and types nothing. The program still gives the screen the
    // focus where it has no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    if (!options_.cell.isEmpty())
        opening_.rights = site().rightsOf(options_.cell);
    frame_ = new WindowFrame(*this, placement_ != Placement::Backdrop && !options_.fullScreen);
    frame_->setCaption(caption_);
}

Screen::~Screen()
{
    // The widgets call into the controls until their last moment, so they go first.
    closed_ = true;
    delete frame_;
}

void Screen::setCaption(const QString& caption)
{
    caption_ = caption;
    frame_->setCaption(caption);
}

void Screen::setMode(Mode mode)
{
    abandonEditing();
    mode_ = mode;
}

void Screen::compose(const Element& bar, const Element& form, const Element& foot, bool formScrollsItself)
{
    // Each part is made in the window, whose colours it keeps.
    const auto inFrame = [this](const Element& element) { return whole(make(element, frame_), frame_); };
    if (!bar.isEmpty())
        frame_->addBar(inFrame(bar));
    if (!form.isEmpty()) {
        QWidget* page = frame_->formPage();
        frame_->placeForm(whole(make(form, page), page), formScrollsItself);
    }
    if (!foot.isEmpty())
        frame_->addFoot(inFrame(foot));
}

Built Screen::make(const Element& element, QWidget* parent)
{
    Built built = element.make(*this, parent);
    for (QWidget* widget : {static_cast<QWidget*>(built.label), built.body}) {
        if (widget && parent && !widget->parentWidget())
            widget->setParent(parent);
    }
    return built;
}

void Screen::start()
{
    applyInitialValues(false);
    if (options_.adjustable) {
        // A site program may reach any control by name.
        const QString program = findFile(site().folder().programs(), "Scr_" + name() + ".js");
        programmed_ = !program.isEmpty();
        if (programmed_) {
            makeDeferred();
            runSiteProgram(program);
        }
        if (options_.logged)
            log(site().text("進入處理", "Enter ther form"), "Form1");
    }
    opened();
    if (!closed_)
        refresh();
}

void Screen::runSiteProgram(const QString& path)
{
    try {
        ScriptEngine engine;
        defineLibrary(engine, site());
        defineScreenProcedures(engine, workspace());
        engine.expose("ooKey", *this);
        if (const auto& equip = workspace().registry().equipScripts)
            equip(engine, *this);
        engine.runFile(path, site().folder().stored(path));
    } catch (const Error& error) {
        const QString shown = QDir::toNativeSeparators(site().folder().stored(path));
        const QString cause = causeToShow(error, true);
        msgbox(
            site().text("W調整程式" + shown + "有誤,請修正", "WAdjustment program " + shown + " errors,please modify") +
            (cause.isEmpty() ? QString() : '\n' + cause));
    }
}

void Screen::log(const QString& document, const QString& command, const QString& mark)
{
    insertlog(site(), caption_, document, command, mark);
}

void Screen::logWithTheNext(const QString& document, const QString& command, const QString& mark)
{
    insertlogWithTheNext(site(), caption_, document, command, mark);
}

// Rows

QString Screen::captionOf(const Column& column) const
{
    const auto showing = [&](const Field& field) {
        return field->column.get() == &column && !field->caption.isEmpty();
    };
    for (const auto& control : controls_) {
        if (const auto* input = dynamic_cast<const Input*>(control.get()); input && showing(input->field()))
            return shownCaption(input->field()->caption);
        if (const auto* grid = dynamic_cast<const Grid*>(control.get())) {
            if (const auto field = std::ranges::find_if(grid->fields(), showing); field != grid->fields().end())
                return shownCaption((*field)->caption);
        }
    }
    return {};
}

Row* Screen::rowOf(const Column& column)
{
    if (record().has(column))
        return &record();
    if (std::ranges::count(extensions_, column.table()) > 0)
        return &lines(*column.table())[0];
    return nullptr;
}

Row& Screen::holderOf(const Column& column)
{
    if (Row* row = rowOf(column))
        return *row;
    throw std::logic_error((id() + " has no field " + column.name()).toStdString());
}

Grid* Screen::gridOver(const Rows& lines) const
{
    // The screen's fields ask for the current line at each refresh; a cast of every control each time would cost more
    // than what they show.
    for (; gridsSought_ < controls_.size(); ++gridsSought_) {
        if (auto* grid = dynamic_cast<Grid*>(controls_[gridsSought_].get()))
            grids_.push_back(grid);
    }
    for (Grid* grid : grids_) {
        if (&grid->rows() == &lines)
            return grid;
    }
    return nullptr;
}

Row* Screen::currentLine(const Rows& lines)
{
    const Grid* grid = gridOver(lines);
    return grid ? grid->currentLine() : nullptr;
}

void Screen::rewind(const Rows& lines, ColumnRef column)
{
    Grid* grid = gridOver(lines);
    if (!grid)
        return;
    grid->rewind(column);
    if (column)
        focus(grid->widget().objectName());
}

void Screen::goToLine(const Rows& lines, int row)
{
    if (Grid* grid = gridOver(lines); grid && !lines.empty())
        grid->goTo(std::clamp(row, 0, lines.size() - 1), -1);
}

void Screen::provide(const Column& column, const Compute& initial)
{
    if (!rowOf(column)) {
        added_.push_back(column);
        record().addColumns({column});
    }
    if (initial)
        initialValues_.emplace_back(column, initial);
}

void Screen::applyInitialValues(bool ofRecord)
{
    if (!ofRecord)
        readStartsTogether();
    for (const auto& [column, initial] : initialValues_) {
        const bool added = std::ranges::count(added_, column.get(), &ColumnRef::get) > 0;
        if (added != ofRecord)
            set(*column, initial(*this, record()));
    }
}

const Column& Screen::ownColumn(const QString& name, ColumnType type, int width, int decimals)
{
    return ownColumns_.emplace_back(nullptr, name, type, width, decimals);
}

std::pair<const Column*, const Column*> Screen::rangeEnds(const Column& column)
{
    const auto end = [&](const char* suffix) {
        return &ownColumn(column.name() + suffix, column.type(), column.width(), column.decimals());
    };
    if (!ranges_.contains(&column))
        ranges_[&column] = {end("_from"), end("_to")};
    return ranges_[&column];
}

Compute Screen::startingRead(Query query, const Column& column)
{
    auto value = std::make_shared<std::optional<Value>>();
    query = query.select({column}).limit(1);
    startingReads_.push_back({query, column, value});
    return [query = std::move(query), column = ColumnRef(column), value](Screen& screen) {
        if (std::optional<Value> read = std::exchange(*value, std::nullopt))
            return std::move(*read);
        const auto row = screen.db().first(query);
        return row ? row->value(*column) : column->emptyValue();
    };
}

void Screen::readStartsTogether()
{
    const std::vector<StartingRead> reads = std::exchange(startingReads_, {});
    const auto shown = std::exchange(startingRows_, {});
    // A single read gains nothing by going ahead: a box's is left to its box.
    if (reads.size() + shown.size() < 2 || !db().answersOverTheWire()) {
        for (const auto& [query, take] : shown)
            take(db().rows(query));
        return;
    }
    std::vector<Query> queries;
    for (const StartingRead& read : reads)
        queries.push_back(read.query);
    for (const auto& [query, take] : shown)
        queries.push_back(query);
    std::vector<Rows> found = db().rowsTogether(queries);
    for (std::size_t index = 0; index < reads.size(); ++index) {
        const StartingRead& read = reads[index];
        *read.value = found[index].empty() ? read.column->emptyValue() : found[index][0].value(*read.column);
    }
    for (std::size_t index = 0; index < shown.size(); ++index)
        shown[index].second(std::move(found[reads.size() + index]));
}

Range Screen::range(const Column& column)
{
    const auto [from, to] = rangeEnds(column);
    return {value(*from), value(*to)};
}

void Screen::setDocument(Document document)
{
    abandonEditing();
    document.header.addColumns(added_);
    for (const ColumnRef& column : added_)
        document.header.set(*column, record().value(*column));
    document_ = std::move(document);
    for (std::size_t index = 0; index < recordWatchers_.size(); ++index)
        recordWatchers_[index]();
}

// Acting and refreshing

void Screen::attempt(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        site().prompter().report(error);
    } catch (const std::exception& error) {
        site().prompter().report(Error(site().text("程式發生錯誤:", "Program error: ") + error.what()));
    }
}

void Screen::act(const std::function<void()>& action)
{
    if (closed_)
        return;
    ++actions_;
    ++actionsBegun_;
    settled_ = false;
    attempt(action);
    if (actions_ == 1) {
        attempt([this] {
            const bool focusMoves = wantedFocus_;
            const bool asRefreshed = applyWantedFocus();
            if ((focusMoves || !std::exchange(settled_, false)) && !asRefreshed)
                refresh();
        });
    }
    --actions_;
}

void Screen::settled()
{
    settled_ = actions_ > 0 && refreshedAfter_ == actionsBegun_;
}

bool Screen::forgetReadsIfWritten()
{
    const Database& data = db();
    if (data.inTransaction())
        return false;
    const quint64 since = std::exchange(lookUpsSince_, data.writesBegun());
    if (since == data.writesBegun())
        return true;
    // What this desk wrote since is read again; a name of a table that it did not write stands until the clerk's next
    // key or click, as it would have without the write. What a computed field read may come from any table.
    const auto written = [&](const Column* column) {
        return !column->table() || data.writtenSince(*column->table(), since);
    };
    std::erase_if(lookUps_, [&](const auto& entry) {
        return written(std::get<0>(entry.first)) || written(std::get<1>(entry.first));
    });
    std::erase_if(onFile_, [&](const auto& entry) { return written(entry.first); });
    keptReads_.clear();
    return true;
}

namespace {

/// The order that a look-up takes its first row by, one for every equal order, so that look-ups are told apart by
/// its address; none for the first by row id. A program declares few.
const Order* orderOf(const Order& order)
{
    if (order.empty())
        return nullptr;
    static std::deque<Order> orders;
    const auto same = [&](const Order& known) {
        return std::ranges::equal(known, order, [](const SortKey& a, const SortKey& b) {
            return a.column.get() == b.column.get() && a.descending == b.descending;
        });
    };
    if (const auto found = std::ranges::find_if(orders, same); found != orders.end())
        return &*found;
    return &orders.emplace_back(order);
}

/// The columns that screens show of a row found by the same key, such as a goods' name and its unit, which are read
/// in one statement and kept together, so that the next of them needs no read of its own.
Columns& shownOfKey(const Column& key, const Order* order = nullptr)
{
    static std::map<std::pair<const Column*, const Order*>, Columns> shown;
    return shown[{&key, order}];
}

const Columns& shownByKey(const Column& key, const Column& wanted, const Order* order = nullptr)
{
    Columns& columns = shownOfKey(key, order);
    if (!holds(columns, wanted))
        columns.push_back(wanted);
    return columns;
}

Query lookUpQuery(const Column& key, const Value& code, const Columns& shown, const Order* order)
{
    const Query query = from(*key.table()).where(key == code).select(shown).limit(1);
    return order ? query.orderBy(*order) : query;
}

} // namespace

const Columns& Screen::shownOf(const Column& key)
{
    return shownOfKey(key);
}

Value Screen::lookUp(const Column& wanted, const Column& key, const Value& code, const Order& order)
{
    Database& data = db();
    // A column of another table than the key's is read on its own, in no order.
    const bool sameTable = key.table() && wanted.table() == key.table();
    const Order* by = sameTable ? orderOf(order) : nullptr;
    if (!forgetReadsIfWritten()) {
        if (!by)
            return data.lookUpValue(wanted, key == code);
        const Rows found = data.rows(lookUpQuery(key, code, {wanted}, by));
        return found.empty() ? wanted.emptyValue() : found[0].value(wanted);
    }
    auto at = lookUps_.find({&wanted, &key, code, by});
    if (at != lookUps_.end())
        return at->second;
    if (!sameTable)
        return lookUps_.emplace(std::tuple(&wanted, &key, code, nullptr), data.lookUpValue(wanted, key == code))
            .first->second;
    const Columns& shown = shownByKey(key, wanted, by);
    const Rows found = data.rows(lookUpQuery(key, code, shown, by));
    if (!found.empty())
        onFile_.emplace(&key, code);
    for (const ColumnRef& column : shown)
        lookUps_.insert_or_assign(std::tuple(column.get(), &key, code, by),
                                  found.empty() ? column->emptyValue() : found[0].value(*column));
    return lookUps_.at({&wanted, &key, code, by});
}

bool Screen::knowsOnFile(const Column& key, const Value& code)
{
    return forgetReadsIfWritten() && onFile_.contains({&key, code});
}

void Screen::tookLookUps(const Row& row, const Column& key, const Column& code, const Order& order)
{
    if (!key.table() || !row.has(code) || row.value(code).isEmpty() || !forgetReadsIfWritten())
        return;
    const Value value = row.value(code);
    const Order* by = orderOf(order);
    for (const ColumnRef& column : row.columns()) {
        if (column->table() == key.table())
            lookUps_.insert_or_assign(std::tuple(column.get(), &key, value, by), row.value(*column));
    }
}

void Screen::tookListed(const Rows& rows, const Column& key)
{
    if (!key.table() || rows.empty() || !rows[0].has(key) || !forgetReadsIfWritten())
        return;
    for (const Row& row : rows) {
        const Value& code = row.value(key);
        if (code.isEmpty() || !onFile_.emplace(&key, code).second)
            continue;
        for (const ColumnRef& column : row.columns()) {
            if (column->table() == key.table())
                lookUps_.try_emplace(std::tuple(column.get(), &key, code, nullptr), row.value(*column));
        }
    }
}

namespace {

/// Of the names shown beside codes, one for each table that may be looked up beside the query's rows by the code that
/// they hold: a table that the query does not read already.
void addCodesBeside(std::vector<Screen::ShownLookUp>& codes, const Query& query, const Screen::ShownLookUp& shown)
{
    const Table* table = shown.key->table();
    if (shown.code->table() != &query.table() || query.shape()->indexOf(*shown.code) < 0 || query.stands(*table))
        return;
    if (std::ranges::none_of(codes, [&](const Screen::ShownLookUp& taken) { return taken.key->table() == table; }))
        codes.push_back(shown);
}

Query withLookUp(const Query& query, const Screen::ShownLookUp& shown)
{
    const Columns& columns = shownByKey(*shown.key, *shown.wanted, shown.order);
    return query.lookUp(columns, *shown.key == *shown.code, shown.order ? *shown.order : Order());
}

} // namespace

std::vector<Screen::ShownLookUp> Screen::codesBeside(const Query& query) const
{
    std::vector<ShownLookUp> codes;
    for (const ShownLookUp& shown : shownLookUps_)
        addCodesBeside(codes, query, shown);
    return codes;
}

std::vector<Screen::ShownLookUp> Screen::codesOnRowsBeside(const Query& query) const
{
    std::vector<ShownLookUp> codes;
    for (const ShownOnRows& shown : shownOnRows_)
        addCodesBeside(codes, query, {shown.wanted, shown.key, shown.code});
    return codes;
}

Query Screen::withNamesBeside(const Query& query)
{
    if (!forgetReadsIfWritten())
        return query;
    // Every name shown of a key's row is read with the first, as `lookUp` reads them.
    for (const ShownLookUp& shown : shownLookUps_)
        shownByKey(*shown.key, *shown.wanted, shown.order);
    Query named = query;
    for (const ShownLookUp& shown : codesBeside(query))
        named = withLookUp(named, shown);
    return named;
}

void Screen::tookNamesBeside(const Query& query, const Row& row)
{
    for (const ShownLookUp& shown : codesBeside(query))
        tookLookUps(row, *shown.key, *shown.code, shown.order ? *shown.order : Order());
}

std::vector<Rows> Screen::rowsWithNamesBeside(const std::vector<Query>& queries)
{
    Database& data = db();
    if (!forgetReadsIfWritten())
        return data.rowsTogether(queries);
    // Every name shown of a key's row is read with the first, as `lookUp` reads them.
    for (const ShownOnRows& shown : shownOnRows_)
        shownByKey(*shown.key, *shown.wanted);
    std::vector<std::vector<ShownLookUp>> codes;
    std::vector<Query> named;
    codes.reserve(queries.size());
    named.reserve(queries.size());
    for (const Query& query : queries) {
        Query& each = named.emplace_back(query);
        for (const ShownLookUp& shown : codes.emplace_back(codesOnRowsBeside(query)))
            each = withLookUp(each, shown);
    }
    std::vector<Rows> found = data.rowsTogether(named);
    for (std::size_t at = 0; at < queries.size(); ++at) {
        if (codes[at].empty())
            continue;
        // The rows keep the query's own columns; the names go where the grids' name columns find them.
        const auto& shape = queries[at].shape();
        const int own = int(shape->columns().size());
        Rows rows(shape);
        for (const Row& row : found[at]) {
            for (const ShownLookUp& shown : codes[at])
                tookLookUps(row, *shown.key, *shown.code);
            QList<Value> values;
            values.reserve(own);
            for (int index = 0; index < own; ++index)
                values << row.value(index);
            rows.add(Row(shape, std::move(values), row.id()));
        }
        found[at] = std::move(rows);
    }
    return found;
}

void Screen::showsLookUp(const Column& wanted, const Column& key, const Column& code, const Order& order)
{
    if (key.table() && wanted.table() == key.table())
        shownLookUps_.push_back({&wanted, &key, &code, orderOf(order)});
}

void Screen::showsLookUpOnRows(const Column& wanted, const Column& key, const Column& code,
                               std::function<std::vector<const Row*>()> inSight)
{
    if (key.table() && wanted.table() == key.table())
        shownOnRows_.push_back({&wanted, &key, &code, std::move(inSight)});
}

void Screen::readAhead()
{
    // A screen that reads nothing ahead does not open the site's data for it: a screen that mends damaged files opens
    // none.
    const bool rowsInSight =
        std::ranges::any_of(shownOnRows_, [](const ShownOnRows& shown) { return !shown.inSight().empty(); });
    if (shownLookUps_.size() + readsAhead_.size() < 2 && !rowsInSight)
        return;
    Database& data = db();
    if (!data.answersOverTheWire() || !forgetReadsIfWritten())
        return;
    std::vector<Query> queries;
    std::vector<const ReadAhead*> asking;
    for (const ReadAhead& ahead : readsAhead_) {
        if (std::optional<Query> query = ahead.ask()) {
            queries.push_back(std::move(*query));
            asking.push_back(&ahead);
        }
    }
    // The same codes that the names' fields and the rows in sight read as the controls are refreshed, of those not
    // read yet, but for the names that a read ahead lists with every code of their table.
    std::vector<std::tuple<const Column*, Value, Columns, const Order*>> codes;
    bool listed = false;
    const auto want = [&](const Column* wanted, const Column* key, const Value& value, const Order* order) {
        if (value.isEmpty() || lookUps_.contains({wanted, key, value, order}))
            return;
        const Columns& shown = shownByKey(*key, *wanted, order);
        // A list of every code gives the row of a code, not the first of an order among the rows of a key.
        for (std::size_t index = 0; order == nullptr && index < asking.size(); ++index) {
            const auto& rows = *queries[index].shape();
            if (asking[index]->lists == key && rows.indexOf(*key) >= 0 &&
                std::ranges::all_of(shown, [&](const ColumnRef& column) { return rows.indexOf(*column) >= 0; })) {
                listed = true;
                return;
            }
        }
        const auto same = std::ranges::find_if(codes, [&](const auto& known) {
            return std::get<0>(known) == key && std::get<1>(known) == value && std::get<3>(known) == order;
        });
        if (same == codes.end())
            codes.emplace_back(key, value, shown, order);
        else
            std::get<2>(*same) = shown;
    };
    for (const ShownLookUp& shown : shownLookUps_)
        want(shown.wanted, shown.key, record().has(*shown.code) ? record().value(*shown.code) : value(*shown.code),
             shown.order);
    for (const ShownOnRows& shown : shownOnRows_) {
        for (const Row* row : shown.inSight()) {
            if (row->has(*shown.code))
                want(shown.wanted, shown.key, row->value(*shown.code), nullptr);
        }
    }
    // A single read gains nothing by going ahead: it is left to the control that wants it, unless it gives names that
    // the other controls show.
    if (codes.size() + queries.size() < 2 && !listed)
        return;
    for (const auto& [key, value, shown, order] : codes)
        queries.push_back(lookUpQuery(*key, value, shown, order));
    std::vector<Rows> found = data.rowsTogether(queries);
    for (std::size_t index = 0; index < asking.size(); ++index) {
        if (asking[index]->lists)
            tookListed(found[index], *asking[index]->lists);
        asking[index]->take(std::move(found[index]));
    }
    for (std::size_t index = 0; index < codes.size(); ++index) {
        const auto& [key, value, shown, order] = codes[index];
        const Rows& rows = found[asking.size() + index];
        if (!rows.empty())
            onFile_.emplace(key, value);
        for (const ColumnRef& column : shown)
            lookUps_.insert_or_assign(std::tuple(column.get(), key, value, order),
                                      rows.empty() ? column->emptyValue() : rows[0].value(*column));
    }
}

Reader::Alongside Screen::readsAlongsideRecord()
{
    Reader::Alongside alongside;
    alongside_.clear();
    if (readsAhead_.empty() || !db().answersOverTheWire() || !forgetReadsIfWritten())
        return alongside;
    for (std::size_t index = 0; index < readsAhead_.size(); ++index) {
        if (!readsAhead_[index].needsNoRecord)
            continue;
        if (std::optional<Query> query = readsAhead_[index].ask()) {
            alongside.queries.push_back(std::move(*query));
            alongside_.push_back(index);
        }
    }
    return alongside;
}

void Screen::tookAlongside(Reader::Alongside& alongside)
{
    const std::vector<std::size_t> reads = std::exchange(alongside_, {});
    if (alongside.found.size() != reads.size())
        return;
    for (std::size_t at = 0; at < reads.size(); ++at) {
        const ReadAhead& ahead = readsAhead_[reads[at]];
        if (ahead.lists)
            tookListed(alongside.found[at], *ahead.lists);
        ahead.take(std::move(alongside.found[at]));
    }
}

void Screen::refresh()
{
    if (closed_)
        return;
    refreshedAfter_ = actionsBegun_;
    for (std::size_t index = 0; index < refreshers_.size(); ++index)
        refreshers_[index]();
    readAhead();
    const bool passesSome = markOutOfSight();
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (!passesSome || index >= outOfSight_.size() || !outOfSight_[index])
            controls_[index]->refresh();
    }
    refreshStates();
}

void Screen::refreshedInSight(const QWidget& part, std::size_t first)
{
    HiddenPart hidden{.part = &part, .boxes = {}};
    for (std::size_t index = first; index < controls_.size(); ++index) {
        // A grid's current line is asked for whether or not it is in sight, and a cell is brought up to date as it
        // opens.
        if (const auto* input = dynamic_cast<const Input*>(controls_[index].get()); input && !input->isCell())
            hidden.boxes.push_back(index);
    }
    if (!hidden.boxes.empty())
        hideable_.push_back(std::move(hidden));
}

bool Screen::markOutOfSight()
{
    if (hideable_.empty() || programmed_)
        return false;
    outOfSight_.assign(controls_.size(), false);
    bool any = false;
    for (const HiddenPart& hidden : hideable_) {
        if (!hidden.part->isHidden())
            continue;
        any = true;
        for (const std::size_t index : hidden.boxes)
            outOfSight_[index] = true;
    }
    return any;
}

void Screen::cameIntoSight(const QWidget& part)
{
    const auto found = std::ranges::find(hideable_, &part, &HiddenPart::part);
    if (found == hideable_.end())
        return;
    // A part within it may be hidden still.
    const bool passesSome = markOutOfSight();
    for (const std::size_t index : found->boxes) {
        if (!passesSome || !outOfSight_[index])
            controls_[index]->refresh();
    }
}

void Screen::refreshStates()
{
    for (std::size_t index = 0; index < stateUpdaters_.size(); ++index)
        stateUpdaters_[index]();
    // What the updaters brought into sight is in sight by now.
    const bool passesSome = markOutOfSight();
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (!passesSome || index >= outOfSight_.size() || !outOfSight_[index])
            controls_[index]->refreshState();
    }
    frame_->setBadge(!holdsUnsavedWork() ? QString()
                                         : (isNew() ? site().text("新增中", "New") : site().text("修改中", "Edit")));
}

std::function<void()> Screen::defer(std::function<void()> make)
{
    auto waiting = std::make_shared<std::function<void()>>(std::move(make));
    const auto makeOnce = [this, waiting] {
        if (!*waiting || closed_)
            return;
        const auto make = std::exchange(*waiting, nullptr);
        const std::size_t refreshers = refreshers_.size(), controls = controls_.size();
        make();
        // A name may now be found first among the part's widgets.
        namedWidgets_.clear();
        // Only what the part brought needs its first refresh; the rest of the screen is up to date.
        for (std::size_t index = refreshers; index < refreshers_.size(); ++index)
            refreshers_[index]();
        for (std::size_t index = controls; index < controls_.size(); ++index)
            controls_[index]->refresh();
        refreshStates();
    };
    deferred_.push_back(makeOnce);
    return makeOnce;
}

bool Screen::makeDeferred()
{
    if (deferred_.empty())
        return false;
    // A part may hold parts of its own, which join the list as it is made.
    for (std::size_t index = 0; index < deferred_.size(); ++index) {
        const auto make = deferred_[index];
        make();
    }
    deferred_.clear();
    return true;
}

// Other screens

std::optional<Result> Screen::open(const QString& id, Arguments arguments)
{
    refresh();
    return workspace().open(id, std::move(arguments), this);
}

std::optional<QString> Screen::choose(const QString& id, Arguments arguments)
{
    const auto result = open(id, std::move(arguments));
    return result && !result->key.isEmpty() ? std::optional(result->key) : std::nullopt;
}

bool Screen::editRecordIn(const QString& id)
{
    const auto result = open(id, {.row = record(), .mode = mode_});
    if (!result || !isEditing())
        return false;
    record().copyFrom(result->row);
    return true;
}

void Screen::accept()
{
    if (result_.row.columns().empty())
        result_.row = record();
    finish(true);
}

void Screen::quit()
{
    finish(false);
}

void Screen::finish(bool accepted)
{
    if (std::exchange(closed_, true))
        return;
    accepted_ = accepted;
    workspace().closed(*this);
}

// The right-click menu

void Screen::showEditMenu(QWidget& box, const QPoint& place)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* chinese, const char* english, const char* slot) {
        QAction* action = menu->addAction(site().text(chinese, english), &box,
                                          [&box, slot] { QMetaObject::invokeMethod(&box, slot); });
        action->setEnabled(qobject_cast<QLineEdit*>(&box) || qobject_cast<QPlainTextEdit*>(&box));
        if (box.property("readOnly").toBool() && (qstrcmp(slot, "cut") == 0 || qstrcmp(slot, "paste") == 0))
            action->setEnabled(false);
    };
    add("剪  下", "Cut", "cut");
    add("複  製", "Copy", "copy");
    add("貼 上", "Paste", "paste");
    add("全 選", "Select all", "selectAll");
    if (!options_.shortcuts.empty())
        menu->addSeparator();
    for (const auto& [caption, hook] : options_.shortcuts)
        menu->addAction(caption, this, [this, hook = hook] { act([&] { hook(*this, record()); }); });
    menu->popup(place);
}

void Screen::contextMenuEvent(QContextMenuEvent* event)
{
    showEditMenu(focusWidget() ? *focusWidget() : *this, event->globalPos());
}

} // namespace kesta
