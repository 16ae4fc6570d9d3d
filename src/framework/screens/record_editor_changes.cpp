// New, Edit, Undo, the save pipeline and Delete.

#include "framework/screens/record_editor.h"

namespace kesta {

namespace {

const char* const ownSaveFailed = "S存檔不成功,請重存!";

/// One digit for the header and each kind of line: 0 where the write failed.
QString failureCode(const Error& error, const Document& document)
{
    QString code(11, u'1');
    const auto* write = dynamic_cast<const WriteError*>(&error);
    const auto failed = std::ranges::find(document.lines, write ? write->table() : nullptr,
                                          [](const Rows& rows) { return rows.shape()->table(); });
    code[failed == document.lines.end() ? 0 : failed - document.lines.begin() + 1] = u'0';
    return code;
}

/// A total that has outgrown its column is the clerk's to correct, not a failure of the save: named by the box that
/// shows it, as a box names itself when a number typed into it is too large.
Verdict checkWidths(const Screen& screen, const Document& document)
{
    const Column* column = columnTooNarrow(document);
    if (!column)
        return {};
    const QString caption = screen.captionOf(*column);
    if (caption.isEmpty())
        return Refusal{screen.site().text("W數值太大,無法存檔", "WA number is too large to be saved")};
    return Refusal{screen.site().text("W%1的數值太大", "WThe number is too large for %1").arg(caption)};
}

/// A row that a write has stored whole, with the columns of its own table and free ones alone, which a read does not
/// give: a header's the screen carries over from the record shown, and a line's show empty, as read back.
bool storedAsHeld(const Row& row)
{
    const Table* table = row.shape()->table();
    return !row.isNew() && !row.isChanged() && std::ranges::all_of(row.columns(), [&](const ColumnRef& column) {
        return column->table() == table || !column->table();
    });
}

/// The stored document as reading it back gives it: its lines' free columns empty.
Document asReadBack(Document stored)
{
    for (Rows& lines : stored.lines) {
        for (Row& line : lines) {
            for (const ColumnRef& column : line.columns()) {
                if (!column->table())
                    line.set(*column, column->emptyValue());
            }
            line.markStored(line.id());
        }
    }
    return stored;
}

/// Lines stored in the order in which their view reads them: by its keys, then by row id. A key of text is
/// compared by the engine's order, which is not followed here, so it is taken for out of order.
bool inOrderOf(const Rows& lines, const Order& order)
{
    for (int at = 1; at < lines.size(); ++at) {
        const Row& before = lines[at - 1];
        const Row& next = lines[at];
        std::weak_ordering compared = std::weak_ordering::equivalent;
        for (const SortKey& key : order) {
            if (key.column->isText() || !before.has(*key.column))
                return false;
            compared = key.descending ? next.value(*key.column) <=> before.value(*key.column)
                                      : before.value(*key.column) <=> next.value(*key.column);
            if (compared != std::weak_ordering::equivalent)
                break;
        }
        if (compared == std::weak_ordering::greater ||
            (compared == std::weak_ordering::equivalent && before.id() > next.id()))
            return false;
    }
    return true;
}

/// Whether the document has lines of this table.
bool holdsLinesOf(const Document& document, const Table* table)
{
    return table &&
           std::ranges::any_of(document.lines, [&](const Rows& lines) { return lines.shape()->table() == table; });
}

} // namespace

void RecordEditor::startNew()
{
    setDocument(readDocument(db(), Row(declared_.master.query.shape()), declared_.details));
    setMode(Mode::New);
    applyInitialValues(true);
    if (numbersItself())
        set(keyColumn(), peekNumber(site(), *declared_.number, numberDate()));
    focusFirstField();
    run(declared_.started);
}

void RecordEditor::startNewIfAllowed()
{
    if (rights().allows(Right::New))
        startNew();
}

void RecordEditor::startEdit()
{
    // Another workstation may have changed the record while it stood on the screen.
    const RowId shown = record().id();
    if (shown != 0)
        reload();
    if (record().isNew()) {
        msgbox("S 無資料可修改，請點選新增功能");
    } else if (record().id() != shown) {
        msgbox(site().text("S 本筆資料已被其他使用者刪除", "S Another user has deleted this record"));
    } else if (!refusedBy(declared_.mayEdit)) {
        setMode(Mode::Edit);
        focusFirstField();
        run(declared_.editing);
    }
}

void RecordEditor::undo()
{
    reload();
    log(key(), "abortbtn");
}

void RecordEditor::logOutcome(const QString& document, const QString& command, const QString& mark)
{
    if (declared_.logsOutcomes)
        log(document, command, mark);
}

void RecordEditor::logGivenUp(const QString& document, const QString& command)
{
    if (declared_.logsOutcomes)
        logWithTheNext(document, command, "ABORT");
}

// Saving

void RecordEditor::save()
{
    const bool wasNew = isNew();
    const auto note = [this](const char* mark) { logOutcome(key(), "savebtn", mark); };
    note("START");
    auto document = preparedDocument();
    if (refuses(document))
        return note("ABORT");
    try {
        if (const Verdict stored = store(*document); stored.refused()) {
            // What `prepare` set stands behind the message, as it stands once the message is gone.
            refresh();
            refuses(stored);
            return note("ABORT");
        }
    } catch (const Cancelled&) {
        logGivenUp(key(), "savebtn");
        return;
    } catch (const Error& error) {
        note("REVERT");
        return saveFailed(error);
    }
    note("COMMIT");
    goOnAfterSave(*document, wasNew);
}

void RecordEditor::useUpNumber()
{
    if (!isNew() || !numbersItself())
        return;
    // A series that has run out has nothing to use up; the next save says so.
    static_cast<void>(takeNumber(site(), *declared_.number, numberDate()));
    set(keyColumn(), peekNumber(site(), *declared_.number, numberDate()));
    refresh();
}

Outcome<Document> RecordEditor::preparedDocument()
{
    // A save writes the document whole, lists out of sight included.
    readLines();
    if (const Verdict verdict = declared_.check ? declared_.check(*this, record()) : Verdict(); verdict.refused())
        return verdict.refusal();
    Document copy = document();
    tidyLines(copy, declared_.details);
    if (const Verdict verdict = declared_.prepare ? declared_.prepare(*this, copy) : Verdict(); verdict.refused())
        return verdict.refusal();
    if (const Verdict verdict = checkWidths(*this, copy); verdict.refused())
        return verdict.refusal();
    return copy;
}

Verdict RecordEditor::checkKey(const Reader& reader, const Row& header) const
{
    if (!header.isNew()) {
        if (reader.reread(header))
            return {};
        return Refusal{site().text("S 本筆資料已被其他使用者刪除,無法存檔",
                                   "S Another user has deleted this record; it cannot be saved")};
    }
    const Value& key = header.value(keyColumn());
    if (key.isEmpty() && !declared_.blankKeyAllowed)
        return Refusal{site().text("S 編號不可空白", "S The number must not be blank"), keyColumn().name()};
    if (reader.find(keyColumn(), key))
        return Refusal{site().text("W此編號已存在檔內", "WThis number already exists within the file"),
                       keyColumn().name()};
    return {};
}

Verdict RecordEditor::store(Document& document)
{
    std::optional<QString> taken;
    // A refusal gives the number back with the rest of the transaction, so the next save takes it. A save that fails
    // keeps it used, and the series has a gap there.
    try {
        return storeOnce(document, taken);
    } catch (...) {
        if (taken)
            keepNumberUsed(site(), *declared_.number, *taken, numberDate());
        throw;
    }
}

Verdict RecordEditor::storeOnce(Document& document, std::optional<QString>& taken)
{
    // One save of the screen is much like the last.
    Transaction tx(db(), "save " + id());
    if (declared_.readAhead)
        declared_.readAhead(*this, tx, document);
    // A number taken here, under the writer lock, is one that no stored record of the key's table holds.
    bool keyIsFree = false;
    if (document.header.isNew() && numbersItself()) {
        const auto number = takeNumber(tx, site(), *declared_.number, numberDate());
        if (number.refused())
            return number.refusal();
        taken = *number;
        document.header.set(keyColumn(), *number);
        stampKey(document, declared_.details);
        keyIsFree = declared_.number->key == &keyColumn();
    }
    if (!keyIsFree) {
        if (const Verdict verdict = checkKey(tx, document.header); verdict.refused())
            return verdict;
    }
    try {
        if (!declared_.save)
            write(tx, document,
                  declared_.onConflict.value_or(declared_.details.empty() ? OnConflict::Fail : OnConflict::Overwrite));
        else if (const Verdict verdict = declared_.save(*this, tx, document); verdict.refused())
            return verdict;
    } catch (const ConflictError& conflict) {
        if (!holdsLinesOf(document, conflict.table()))
            throw;
        // A line that another workstation deleted or changed since it was read: the transaction goes back whole, and
        // the clerk reads the record again over what she typed.
        return Refusal{site().text("S 本筆資料已被其他使用者刪除或更改,無法存檔",
                                   "S Another user has deleted or changed this record; it cannot be saved")};
    }
    tx.commit();
    return {};
}

void RecordEditor::saveFailed(const Error& error)
{
    const QString barText =
        site().text("S存檔不成功!請檢查及重新輸入!(%1)", "SSave unsuccessful,please check and re-input!!(%1)");
    const QString usual =
        declared_.wording == Wording::OwnSave ? ownSaveFailed : barText.arg(failureCode(error, document()));
    msgbox((declared_.desk ? declared_.desk->failure : usual) + '\n' + error.message());
    show(landing());
    if (declared_.desk)
        startNewIfAllowed();
}

void RecordEditor::goOnAfterSave(const Document& stored, bool wasNew)
{
    // From here on the record is stored: whatever fails now, the screen must not offer to save it again.
    setMode(Mode::View);
    record().copyFrom(stored.header);
    record().markStored(stored.header.id());
    lastSaved_ = key();
    if (record().isNew())
        showKey(lastSaved_);
    else if (showsAsStored(stored, wasNew))
        show(asReadBack(stored));
    else
        reload();
    if (declared_.saved)
        declared_.saved(*this, stored, wasNew);
    refresh();

    bool again = false;
    if (declared_.wording == Wording::OwnSave)
        again = wasNew && ask("Y存檔完成,是否繼續");
    else if (!declared_.desk && !settings()[setting::noContinueQuestion])
        again = ask(site().text("Y存檔完畢!是否繼續", "YSave success! To continue"));
    if (again)
        wasNew ? startNew() : startEdit();
    if (declared_.finished)
        declared_.finished(*this, stored, wasNew);
    else if (!again)
        settled();
}

/// Whether the new document as the save left it is what reading it back would give: written whole, by a save that
/// writes it as it holds it, into rows of the queries' own tables, its lines in their views' order.
bool RecordEditor::showsAsStored(const Document& stored, bool wasNew) const
{
    if (!wasNew || !declared_.savesAsHeld || isProgrammed() || !stored.unread.empty() ||
        stored.lines.size() != declared_.details.size() || !storedAsHeld(stored.header))
        return false;
    for (std::size_t at = 0; at < stored.lines.size(); ++at) {
        const Rows& lines = stored.lines[at];
        if (!lines.removed().empty() ||
            !std::ranges::all_of(lines, [](const Row& line) { return storedAsHeld(line); }) ||
            !inOrderOf(lines, declared_.details[at].view.base.order()))
            return false;
    }
    return true;
}

// Deleting

void RecordEditor::remove()
{
    const bool ownWording = declared_.wording == Wording::OwnSave;
    if (record().isNew()) {
        msgbox(site().text("S檔內無任何資料", "WFile without any data"));
        return;
    }
    const QString question = declared_.deleteQuestionOf ? declared_.deleteQuestionOf(*this, record()).toString()
                             : !declared_.deleteQuestion.isEmpty() ? declared_.deleteQuestion
                             : ownWording                          ? "Y確定刪除本筆資料"
                                          : site().text("Y是否確定刪除?", "YAre you sure you deleted?");
    const QString shown = key();
    const auto note = [this, &shown](const char* mark) { logOutcome(shown, "delbtn", mark); };
    note("START");
    if (refusedBy(declared_.mayDelete) || !site().prompter().ask(question, Answer::No))
        return note("ABORT");
    try {
        const Verdict removed = removeStored();
        if (removed.refused()) {
            // One that another workstation deleted meanwhile gives way to its neighbour, as after any delete.
            const bool vanished = !db().reread(record());
            refuses(removed);
            if (vanished)
                reload();
            return note("ABORT");
        }
        reload();
        note("COMMIT");
    } catch (const Cancelled&) {
        logGivenUp(shown, "delbtn");
    } catch (const Error& error) {
        note("REVERT");
        const QString failed = !declared_.deleteFailed.isEmpty() ? declared_.deleteFailed
                               : ownWording                      ? ownSaveFailed
                                            : site().text("S存檔不成功!請重存!", "SSave unsuccessful re-deposit!");
        msgbox(failed + '\n' + error.message());
        show(landing());
    }
}

Verdict RecordEditor::removeStored()
{
    Transaction tx(db());
    const auto header = tx.reread(record());
    if (!header)
        return Refusal{site().text("S 本筆資料已被其他使用者刪除", "S Another user has deleted this record")};
    Document stored = readDocument(tx, *header, declared_.details);
    if (!declared_.remove)
        erase(tx, stored);
    else if (const Verdict verdict = declared_.remove(*this, tx, stored); verdict.refused())
        return verdict;
    tx.commit();
    return {};
}

} // namespace kesta
