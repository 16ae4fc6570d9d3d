#pragma once

#include "framework/library/numbering.h"
#include "framework/screens/screen.h"

namespace kesta {

/// The records that a screen moves through: an edit view, or the whole table of a key column in that key's order.
struct Master {
    Master(const View& view) : query(view.query()), key(view.keys.at(0)) {}
    Master(const Column& key) : query(from(*key.table()).orderBy({key})), key(key) {}
    Master(Query query, const Column& key) : query(std::move(query)), key(key) {}

    Query query;
    ColumnRef key;
};

/// A dialog or list that finds a record, and what the screen shows when it gives none.
struct Finder {
    enum Otherwise {
        Stay,
        First,
        FirstUnlessQuit,
    };

    /// Without one the button is hidden.
    QString id;
    Otherwise otherwise = Stay;
};

/// The wording of the save and delete messages: the command bar's, or that of the screens with a save of their own,
/// which ask whether to go on only after a new record.
enum class Wording { CommandBar, OwnSave };

/// One record at a time, with or without lines, under the command bar and the navigator.
///
/// It reads `arguments.key` (the record to show; where the records are one to a member, `arguments.member` when no key
/// is given) and `arguments.startNew`, and hands back the key of the record last shown; after `startNew`, that of the
/// record last saved. Opened for a member (`arguments.member`), one whose records name their member lands on that
/// member's last record, or on none, after Undo of a New, a failed save and a delete; its navigator and finders still
/// reach every record.
///
/// A save runs these steps, and a refusal at any of them keeps what was typed:
///  1. the field being edited is finished, and `check` runs;
///  2. on a copy of the document, empty lines are dropped and the rest stamped and numbered; `prepare` runs;
///  3. in one transaction `readAhead` sends its reads, a new record takes its number, or else the key is tested again,
///     and `save` writes the copy;
///  4. `saved` runs, the user is asked whether to go on, and `finished` runs.
/// A refusal leaves the numbering as it was, unless a hook has used the number up (`Screen::useUpNumber`); a save that
/// fails once the number is taken keeps it used.
struct RecordScreen {
    using Step = std::function<Verdict(Screen&, Document&)>;
    /// Must not ask the user anything: the transaction is open.
    using Write = std::function<Verdict(Screen&, Transaction&, Document&)>;
    using Notice = std::function<void(Screen&, const Document& stored, bool wasNew)>;

    /// A screen for entry at a counter. It opens on a new record, numbers it even where numbers are typed, and asks
    /// nothing after a save. After a failed one it begins another record.
    struct Desk {
        QString failure;
    };

    QString caption;
    Master master;
    Details details;
    std::optional<Numbering> number;
    /// The document's date, for numbers that go by day or month.
    ColumnRef numberDate;
    Finder search;
    Finder browse;
    /// Gives the bar its print button; see `printWith`.
    Hook print;
    Element form;

    /// Once, before the window shows, on the first record or in the New that `arguments.startNew` began.
    Hook opened;
    /// Whenever a stored record comes into view.
    Hook shown;
    /// After New has made the empty record and given the fields their initial values.
    Hook started;
    Check mayEdit;
    /// After Edit.
    Hook editing;
    Check mayDelete;

    Check check;
    Step prepare;
    /// As the save's transaction begins, before the number is taken: sends reads that `save` makes, and moves of the
    /// counters whose numbers it takes, to go with the number's statement (`Reader::readWithNext`, `sendNumbersAhead`).
    /// It reads, writes and asks nothing itself.
    std::function<void(Screen&, Transaction&, const Document&)> readAhead;
    /// In place of `write(tx, document)`. The document's rows know their stored versions.
    Write save;
    /// The save writes a new document as it holds it and nothing else of its tables, as `write` does: the screen
    /// then shows what it wrote rather than reading it back.
    bool savesAsHeld = false;
    /// In place of `erase(tx, document)`; it gets the document as it is stored at that moment.
    Write remove;
    Notice saved;
    Notice finished;

    std::optional<Desk> desk;
    Wording wording = Wording::CommandBar;
    /// In place of the wording's question before a delete, and of its message when a delete fails.
    QString deleteQuestion, deleteFailed;
    /// In place of `deleteQuestion`, for a question that names something of the record.
    Compute deleteQuestionOf;
    /// By default a record with lines overwrites another workstation's changes, and one without refuses to.
    std::optional<OnConflict> onConflict;
    bool blankKeyAllowed = false;
    /// For documents that are never changed once saved.
    bool addOnly = false;
    bool adjustable = true;
    /// Each save and delete goes into the operation log: "START", then "COMMIT", "REVERT" or "ABORT".
    bool logsOutcomes = false;
    WindowOptions window;
};

std::unique_ptr<Screen> makeScreen(const Opening& opening, RecordScreen declared);

/// A print button's action: opens that report screen with the shown record's key.
Hook printWith(QString reportId, MenuCell cell = {});

// For the hooks of a record screen.
/// Shows the record with that key, or the first one if there is none.
void showRecord(Screen& screen, const QString& key);
/// Reads the shown record again, after something else has changed it. Does nothing while it is being edited.
void reloadRecord(Screen& screen);
/// A page's `read` for the record's lines of that deferred detail: reads them once for each record shown, as the
/// page comes into sight, so that what the clerk changed on them stays.
Hook readLines(const View& view);

} // namespace kesta
