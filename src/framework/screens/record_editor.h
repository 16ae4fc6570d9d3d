#pragma once

#include "framework/screens/record_screen.h"

namespace kesta {

/// The screen behind a RecordScreen. It holds one record; every move asks the database for the next by its key.
class RecordEditor : public Screen {
public:
    RecordEditor(const Opening& opening, RecordScreen declared);

    bool holdsUnsavedWork() const override { return isEditing(); }
    QString key();
    void showKey(const QString& key);
    /// The shown record as it is stored now, or its nearest neighbour if it has gone.
    void reload();
    /// Reads the record's deferred lines of that table, or all of them, if they are not read yet.
    void readLines(const Table* table = nullptr);
    void useUpNumber() override;

private:
    enum class Position { Unknown, First, Last };

    QString askedFor();
    void opened() override;
    void adopted(Control& control) override;
    void linesEdited() override;
    Element commandBar();
    const Column& keyColumn() const { return *declared_.master.key; }
    bool numbersItself() const;
    /// For numbers that go by day or month; the empty date stands for the working date.
    Date numberDate();
    void run(const Hook& hook);
    bool refusedBy(const Check& check);

    // Moving
    /// Lines out of sight wait until their page comes into sight, unless a site program may reach any page.
    Deferred deferred() const { return defersPages() && !isProgrammed() ? Deferred::Left : Deferred::Read; }
    /// The first record of the query with its lines, its extension rows and the names that the form shows beside its
    /// codes read with it.
    std::optional<Document> firstOf(const Query& query);
    std::optional<Document> lastRecord() { return firstOf(declared_.master.query.reversed()); }
    /// The master's column that names the member that the screen is opened for, if it is and its records name one.
    const Column* memberColumn() const;
    /// Where the screen lands when it leaves a record that has no place to go back to: after Undo of a New, a failed
    /// save or a delete.
    std::optional<Document> landing();
    Document documentOf(Row record)
    {
        return readDocument(db(), std::move(record), declared_.details, deferred(), linesRead());
    }
    /// Reads a record's lines with the names that its grids show beside their codes.
    LinesRead linesRead()
    {
        return [this](const std::vector<Query>& queries) { return rowsWithNamesBeside(queries); };
    }
    void show(std::optional<Document> record, Position position = Position::Unknown);
    void goToEnd(Position end);
    void stepTowards(Position end);
    void findWith(const Finder& finder);

    // Changing
    void startNew();
    void startNewIfAllowed();
    void startEdit();
    void undo();
    void logOutcome(const QString& document, const QString& command, const QString& mark);
    /// An action whose wait the user gave up did nothing, and the form does not wait for the log to say so.
    void logGivenUp(const QString& document, const QString& command);
    void save();
    Outcome<Document> preparedDocument();
    Verdict store(Document& document);
    Verdict storeOnce(Document& document, std::optional<QString>& taken);
    Verdict checkKey(const Reader& reader, const Row& header) const;
    void saveFailed(const Error& error);
    void goOnAfterSave(const Document& stored, bool wasNew);
    bool showsAsStored(const Document& stored, bool wasNew) const;
    void remove();
    Verdict removeStored();
    void leave();

    RecordScreen declared_;
    Position position_ = Position::Unknown;
    QString lastSaved_;
};

} // namespace kesta
