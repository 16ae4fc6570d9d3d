#include "framework/screens/record_editor.h"

#include "framework/controls/input.h"
#include "framework/controls/layout.h"
#include "framework/screens/bars.h"
#include "platform/devices/desktop.h"
#include "schema/kd/members.h"

namespace kesta {

RecordEditor::RecordEditor(const Opening& opening, RecordScreen declared)
    : Screen(opening, declared.caption, declared.window, Placement::Window), declared_(std::move(declared))
{
    for (const Detail& detail : declared_.details) {
        if (detail.single)
            extensions_.push_back(&detail.view.table());
    }
    document() = readDocument(db(), Row(declared_.master.query.shape()), declared_.details);
    mainButton_ = "savebtn";
    defersPages_ = true;
    compose(commandBar(), declared_.form, {});
}

void RecordEditor::adopted(Control& control)
{
    if (auto* input = dynamic_cast<Input*>(&control); input && input->field()->column.is(keyColumn()))
        input->gate = [this] { return isNew() && !numbersItself(); };
}

Element RecordEditor::commandBar()
{
    const auto button = [this](Command command, std::function<void()> action) {
        return commandButton(site(), command, [action](Screen&) { action(); });
    };
    const auto notAt = [this](Position end) { return [this, end](Screen&) { return position_ != end; }; };
    return bar({
        button(Command::New, [this] { startNew(); }),
        button(Command::Find, [this] { findWith(declared_.search); }).visibleIf(!declared_.search.id.isEmpty()),
        button(Command::Edit, [this] { startEdit(); }).visibleIf(!declared_.addOnly).enabledIf(!declared_.addOnly),
        button(Command::Delete, [this] { remove(); }).visibleIf(!declared_.addOnly).enabledIf(!declared_.addOnly),
        br,
        button(Command::Save, [this] { save(); }),
        button(Command::Undo, [this] { undo(); }),
        br,
        button(Command::First, [this] { goToEnd(Position::First); }).enabledIf(notAt(Position::First)),
        button(Command::Previous, [this] { stepTowards(Position::First); }).enabledIf(notAt(Position::First)),
        button(Command::Next, [this] { stepTowards(Position::Last); }).enabledIf(notAt(Position::Last)),
        button(Command::Last, [this] { goToEnd(Position::Last); }).enabledIf(notAt(Position::Last)),
        button(Command::Browse, [this] { findWith(declared_.browse); })
            .visibleIf(!declared_.browse.id.isEmpty() && !settings()[setting::hideBrowseButton]),
        br,
        button(Command::Print, [this] { run(declared_.print); }).visibleIf(bool(declared_.print)),
        When{declared_.adjustable, adjustButton(site())},
        button(Command::Close, [this] { leave(); }),
        Stretch{},
        helpStrip(site()),
    });
}

/// The record that the opener asked for: its key, or, where the records are one to a member, the member that the
/// screen is opened for, which the desks and consoles hand over for every screen alike.
QString RecordEditor::askedFor()
{
    if (!arguments().key.trimmed().isEmpty())
        return arguments().key;
    return keyColumn().name() == ctm.ctmno.name() ? arguments().member.trimmed() : QString();
}

void RecordEditor::opened()
{
    if ((arguments().startNew || declared_.desk) && rights().allows(Right::New)) {
        // The New replaces whatever stood before it before the window shows, and neither Undo nor a step goes back to
        // it: no stored record is read for it.
        show(std::nullopt);
        startNew();
    } else {
        const QString asked = askedFor();
        asked.trimmed().isEmpty() ? show(firstOf(declared_.master.query)) : showKey(asked);
    }
    run(declared_.opened);
}

QString RecordEditor::key()
{
    return record().value(keyColumn()).toString();
}

bool RecordEditor::numbersItself() const
{
    return declared_.number && (declared_.desk || isAutomatic(site(), *declared_.number));
}

Date RecordEditor::numberDate()
{
    return declared_.numberDate ? value(*declared_.numberDate).toDate() : Date();
}

void RecordEditor::run(const Hook& hook)
{
    if (hook)
        hook(*this, record());
}

bool RecordEditor::refusedBy(const Check& check)
{
    return check && refuses(check(*this, record()));
}

void RecordEditor::linesEdited()
{
    givePermanentNumbers(document(), declared_.details);
}

void RecordEditor::leave()
{
    log(key(), "closebtn");
    result().key = arguments().startNew ? lastSaved_ : key();
    accept();
}

// Moving

std::optional<Document> RecordEditor::firstOf(const Query& query)
{
    const Query named = withNamesBeside(query);
    // On a server the choices' lists, which need nothing of the record, go in the record's message.
    Reader::Alongside alongside = readsAlongsideRecord();
    auto found = readFirstDocument(db(), named, declared_.details, deferred(), linesRead(),
                                   alongside.queries.empty() ? nullptr : &alongside);
    tookAlongside(alongside);
    const auto& columns = query.shape()->columns();
    if (!found || named.shape()->columns().size() == columns.size())
        return found;
    // The record keeps the master's own columns; the names go where the fields beside its codes find them.
    tookNamesBeside(query, found->header);
    QList<Value> values;
    values.reserve(columns.size());
    for (int index = 0; index < int(columns.size()); ++index)
        values << found->header.value(index);
    found->header = Row(query.shape(), std::move(values), found->header.id());
    return found;
}

void RecordEditor::show(std::optional<Document> stored, Position position)
{
    Document next = stored ? std::move(*stored) : documentOf(Row(declared_.master.query.shape()));
    setMode(Mode::View);
    position_ = position;
    setDocument(std::move(next));
    run(declared_.shown);
}

void RecordEditor::showKey(const QString& wanted)
{
    const Query& all = declared_.master.query;
    auto found = firstOf(
        all.where(keyColumn() == (keyColumn().isText() ? Value(wanted) : Value(Decimal::parseLeading(wanted)))));
    found ? show(std::move(found)) : show(firstOf(all));
}

/// The member's code among the master's own columns, where the screen is opened for a member.
const Column* RecordEditor::memberColumn() const
{
    if (arguments().member.trimmed().isEmpty())
        return nullptr;
    const Query& all = declared_.master.query;
    const auto& columns = all.shape()->columns();
    const auto found = std::ranges::find_if(columns, [&](const ColumnRef& column) {
        return column->table() == &all.table() && column->name() == ctm.ctmno.name();
    });
    return found == columns.end() ? nullptr : found->get();
}

/// The last record; in a screen opened for a member, whose records name their member, the last of that member's, or
/// none: another member's document under that member's window invites work on the wrong one. The navigator and the
/// finders still reach every record.
std::optional<Document> RecordEditor::landing()
{
    if (const Column* member = memberColumn())
        return firstOf(declared_.master.query.where(*member == Value(arguments().member.trimmed())).reversed());
    return lastRecord();
}

void RecordEditor::reload()
{
    const Query& all = declared_.master.query;
    if (record().isNew())
        return show(landing());
    if (const auto now = db().reread(record())) {
        // The master's query may carry more columns than the table.
        Row current(all.shape());
        current.copyFrom(record());
        current.copyFrom(*now);
        current.markStored(now->id());
        return show(documentOf(std::move(current)));
    }
    // The record has gone.
    if (memberColumn())
        return show(landing());
    if (auto following = firstOf(all.after(record())))
        return show(std::move(following));
    auto last = lastRecord();
    const Position at = last ? Position::Last : Position::Unknown;
    show(std::move(last), at);
}

void RecordEditor::readLines(const Table* table)
{
    for (const Table* read : readUnread(db(), document(), declared_.details, table, linesRead()))
        rewind(lines(*read));
}

void RecordEditor::goToEnd(Position end)
{
    auto found = end == Position::First ? firstOf(declared_.master.query) : lastRecord();
    const Position at = found ? end : Position::Unknown;
    show(std::move(found), at);
    if (at == Position::Unknown)
        msgbox(site().text("S檔內無任何資料", "WFile without any data"));
}

void RecordEditor::stepTowards(Position end)
{
    const Query onward = end == Position::Last ? declared_.master.query : declared_.master.query.reversed();
    if (auto next = firstOf(record().isNew() ? onward : onward.after(record())))
        return show(std::move(next));
    auto last = firstOf(onward.reversed());
    const Position at = last ? end : Position::Unknown;
    show(std::move(last), at);
    refresh();
    site().desktop().bell();
    if (at == Position::Unknown)
        msgbox(site().text("W檔內無任何資料", "WFile without any data"));
    else if (end == Position::First)
        msgbox(site().text("W已最上一筆", "WThe first data"));
    else
        msgbox(site().text("W已最後一筆", "WHas been for the last data"));
}

void RecordEditor::findWith(const Finder& finder)
{
    const auto found = open(finder.id);
    if (found && !found->key.isEmpty()) {
        // Where a key stands twice, the row that was chosen is the one to show.
        const auto chosen = found->row.shape()->table() == keyColumn().table() && !found->row.isNew()
                                ? db().reread(found->row)
                                : std::nullopt;
        const bool plain = chosen && chosen->columns().size() == declared_.master.query.shape()->columns().size();
        plain ? show(documentOf(*chosen)) : showKey(found->key);
    } else if (finder.otherwise == Finder::First || (found && finder.otherwise == Finder::FirstUnlessQuit)) {
        show(firstOf(declared_.master.query));
    }
}

std::unique_ptr<Screen> makeScreen(const Opening& opening, RecordScreen declared)
{
    return std::make_unique<RecordEditor>(opening, std::move(declared));
}

Hook printWith(QString reportId, MenuCell cell)
{
    return [reportId, cell](Screen& screen) {
        screen.open(reportId, {.cell = cell, .key = dynamic_cast<RecordEditor&>(screen).key()});
    };
}

void showRecord(Screen& screen, const QString& key)
{
    dynamic_cast<RecordEditor&>(screen).showKey(key);
}

void reloadRecord(Screen& screen)
{
    if (!screen.isEditing())
        dynamic_cast<RecordEditor&>(screen).reload();
}

Hook readLines(const View& view)
{
    return [&view](Screen& screen, Row&) { dynamic_cast<RecordEditor&>(screen).readLines(&view.table()); };
}

} // namespace kesta
