#pragma once

#include "platform/db/table.h"

#include <optional>

namespace kesta {

/// A statement and the values bound to it.
struct Sql {
    QString text;
    std::vector<Value> values;
};

/// Takes a statement's values one after the other, in the order of its placeholders, into what the engine binds.
class Binding {
public:
    virtual void text(const QString& text) = 0;
    virtual void number(Decimal number) = 0;
    virtual void date(Date date) = 0;
    virtual void flag(bool flag) = 0;
    void value(const Value& value);

protected:
    ~Binding() = default;
};

/// A statement whose values are written straight into the engine's binding, without a list of them made first: `write`
/// gives `count` values of `row` to the binding, and may be called again where the engine tries the statement again.
/// It may throw, where a value cannot be stored, and then the engine has sent nothing of the statement.
struct BoundSql {
    const QString& text;
    int count;
    void (*write)(const void* row, Binding& binding);
    const void* row;

    void bindTo(Binding& binding) const { write(row, binding); }
    /// The same statement with its values in a list.
    Sql listed() const;
};

/// The hidden column that holds a table's row ids.
inline constexpr QStringView rowIdColumn = u"row_id";
/// Ends the name of a hidden column that holds the sort keys of a text column.
inline constexpr QStringView keyColumnSuffix = u"__key";
/// Ends the name of a hidden column that holds a kept copy.
inline constexpr QStringView copyColumnSuffix = u"__copy";

/// A name as SQL reads it whatever it holds: `"case"`.
QString quotedName(QString name);
/// The quoted name of the hidden column beside a text column.
QString keyColumnOf(const Column& column);

/// Whether the text is its own stored sort key.
bool isAscii(QStringView text);
/// The character that stands for a UTF-16 unit in a stored sort key.
char32_t keyCharacter(char16_t unit);
/// A text whose code points sort as the given one does in Big5 order, so that any engine can compare and index it.
QString storedSortKey(const QString& text);

/// A table's copy of a column of a table that it looks up.
struct Keeping {
    const Table* table;
    const KeptCopy* copy;
};

/// A statement whose text is the same whatever its values, with what it was written of and, for each value in the
/// order of its placeholders, where in the conditions that value is found.
struct KeptStatement {
    std::vector<quintptr> skeleton;
    QStringList names;
    QString text;
    struct Source {
        /// The condition's place in the walk of the conditions; for the offset of the query at place n, -1 - n.
        int condition;
        /// Which of that condition's values; of an assignment's, 1 for its sort key.
        int value;
        bool byKey;
        /// The assignment's place in an update, in place of a condition; -1 for none.
        int assignment = -1;
        /// For the rows after a step's row, in place of a condition: the place of its key among the keys, or their
        /// number for its row id; -1 for none.
        int following = -1;
    };
    std::vector<Source> values;
    /// The wide shapes that the skeleton names by their address, held so that no other comes to stand there.
    std::vector<std::shared_ptr<const Shape>> shapes;
};

/// The words in which the engines' SQL differs. Arguments called `expression` are SQL.
class Dialect {
public:
    virtual ~Dialect() = default;

    /// The name under which the engine holds a container, or the tables outside them for "".
    virtual QString schemaOf(const QString& container) const = 0;
    QString nameOf(const Table& table) const;

    virtual QString rowId() const = 0;
    /// Stands for the bound value of that number, counted from 1.
    virtual QString placeholder(int number) const = 0;
    /// Follows a placeholder whose type its place does not tell.
    virtual QString castFor(const Value& value) const = 0;
    virtual QString emptyDate() const = 0;
    QString emptyLiteral(const Column& column) const;

    virtual QString sortKeyOf(const QString& expression) const = 0;
    /// Whether the column has a hidden one beside it, holding its sort key unless the text is its own.
    virtual bool hasKeyColumn(const Column& column) const = 0;
    /// The sort key in the very words of the column's indexes. `prefix` is "" or a table's name and a point.
    QString sortKeyOf(const QString& prefix, const Column& column, bool hasKeyColumn) const;
    /// A column of a table as a statement names it after its table's name, or with `byKey` its sort key as its
    /// indexes hold it. Every statement names its columns, so each form is made once and kept as long as the dialect.
    const QString& termOf(const Column& column, bool byKey) const;
    /// The statements written for this dialect whose text does not change with their values, by their skeleton's hash.
    QHash<size_t, KeptStatement>& keptStatements() const { return statements_; }

    /// 0 for the empty date.
    virtual QString monthOf(const QString& expression) const = 0;
    /// Counted from 1; 0 if the text lacks the part.
    virtual QString positionOf(const QString& text, const QString& part) const = 0;
    /// A pattern with "%" and "_" as a value to bind, and the case-sensitive test against it.
    virtual QString patternOf(const QString& pattern) const = 0;
    virtual QString isLike(const QString& text, const QString& pattern) const = 0;
    /// 0 if the text begins with no number.
    virtual QString leadingNumberOf(const QString& text) const = 0;
    /// The text cut to that many Big5 bytes without splitting a character, and without trailing blanks.
    virtual QString cutToWidthOf(const QString& expression, int width) const = 0;
    /// A sum that reaches us with all its digits.
    virtual QString exactSumOf(const QString& expression) const = 0;
    /// A list of any length as one value to bind, and the test that follows an expression to find it there.
    virtual QString packed(const std::vector<Value>& values) const = 0;
    virtual QString isAmong(const QString& placeholder, const Column& column) const = 0;
    /// How many values to bind one by one, the last repeated, for a list of that many values in the column, where the
    /// engine finds them so for less than it finds them packed; 0 to bind them packed.
    virtual std::size_t placesAmong(std::size_t /*values*/, const Column& /*column*/) const { return 0; }
    /// The test that follows a row id to find it among those that a subquery selects.
    virtual QString isAmongRowIds(const QString& select) const { return " IN (" + select + ")"; }
    /// The first row of the table that meets the condition, in the order of `keys` (written as after ORDER BY, or
    /// empty) and then of its row ids. `columns` are those of its columns, the row id among them, that the statement
    /// names, as one might write them after SELECT; an engine that joins the whole row may leave them aside.
    virtual QString joinFirstMatch(const Table& table, const QString& on, const QString& keys,
                                   const QString& columns) const = 0;

    /// Whether each statement waits for its answer over the wire, as a server's does, so that one statement that does
    /// the work of several is worth more than it costs the engine.
    virtual bool answersOverTheWire() const { return false; }
    /// Whether a query of one row takes that row before it looks up the names beside it, so that the engine plans the
    /// look-ups for one row and not for all that the conditions might pass.
    virtual bool limitsBeforeLookUps() const { return false; }
    /// Whether a comparison of rows, `(a, b) > (x, y)`, is sought as one range of an index on those columns.
    virtual bool seeksRowComparisons() const { return false; }
    /// Whether the stored table has the hidden column of the copy.
    virtual bool storesKeptCopy(const Table& /*table*/, const KeptCopy& /*copy*/) const { return true; }
    /// The copy's value in an insert of a row of the table whose code is `code`, a bound value or a literal, or in an
    /// update that sets the row's code to it, where the write keeps the copy itself; empty where the triggers keep it.
    virtual QString copyOfWrittenCode(const Table& /*table*/, const KeptCopy& /*copy*/, const QString& /*code*/) const
    {
        return {};
    }
    /// The statements that have the database keep the copies, all of columns of the one looked-up table, whoever
    /// writes either table; on an engine whose triggers cannot reach from one container to another, they last as long
    /// as the connection. Without copies, they undo what kept earlier ones on the looked-up table.
    virtual QStringList keepingOf(const Table& looked, const std::vector<Keeping>& copies) const = 0;
    /// Puts right every copy of the table that is not.
    Sql refillOf(const Table& table, const KeptCopy& copy) const;
    /// Asks for the table and name of each trigger on the container's tables, where the engine keeps them with the
    /// data; nothing otherwise.
    virtual std::optional<Sql> storedTriggers(const QString& /*container*/) const { return std::nullopt; }

    /// The statements that create the table with its hidden columns and its indexes.
    virtual QStringList definitionOf(const Table& table) const = 0;
    virtual QString definitionOf(const Column& column) const = 0;
    /// Gives a row if the container has a table.
    virtual Sql anyTable(const QString& container) const = 0;
    /// Asks for table, column and declared type, in stored order.
    virtual Sql storedColumns(const QString& container) const = 0;
    /// Asks for table, index and whether it is unique.
    virtual Sql storedIndexes(const QString& container) const = 0;
    /// As storedColumns and storedIndexes, of several containers in one statement each, every row led by its
    /// container's place among them; nothing where the engine asks each container on its own. `sized` adds to each
    /// column the size of its table, roughly the bytes that its rows take.
    virtual std::optional<Sql> storedColumnsOf(const QStringList& /*containers*/, bool /*sized*/ = false) const
    {
        return std::nullopt;
    }
    virtual std::optional<Sql> storedIndexesOf(const QStringList& /*containers*/) const { return std::nullopt; }
    /// Asks for the signature of each function of ours that the server should have and lacks; nothing where the
    /// engine has no functions of ours on the server.
    virtual std::optional<Sql> missingFunctions() const { return std::nullopt; }
    /// Asks for the statements that the engine keeps for each table and index of the container, as written by
    /// `keptDefinitionOf`; nothing if it keeps none.
    virtual std::optional<Sql> keptDefinitions(const QString& /*container*/) const { return std::nullopt; }
    /// The statements of `definitionOf` as the engine keeps them.
    virtual QStringList keptDefinitionOf(const Table& /*table*/) const { return {}; }

protected:
    /// A code column of either table, prefixed by `prefix` ("NEW.", say), in the form in which the lookup compares it.
    QString codeKeyOf(const KeptCopy& copy, const QString& prefix, const Column& code) const;
    /// The copy's value for a code in that form: the sort key of the first row's text, as the lookup finds it, or the
    /// empty text.
    QString copiedValue(const KeptCopy& copy, const QString& codeKey) const;
    /// The same for a code given as a value, a bound one or a literal.
    QString copiedValueOf(const KeptCopy& copy, const QString& code) const;
    /// The test that the copying table's code, prefixed by `prefix`, is that code.
    QString codeMatches(const KeptCopy& copy, const QString& prefix, const QString& codeKey) const;
    QString columnDefinition(const Column& column, const QString& textCollation) const;
    /// The keys of an index, separated by commas.
    QString indexKeys(const Index& index, bool hasKeyColumns) const;

private:
    /// With the names it was made of, since another table or column may come to stand where one that is gone stood.
    struct KeptTerm {
        QString table, column, text;
    };
    mutable QHash<std::pair<const Column*, int>, KeptTerm> terms_;
    mutable QHash<size_t, KeptStatement> statements_;
};

/// Index names are shared by all tables of a container, so each begins with its table's.
QString storedIndexName(const Table& table, const Index& index);
/// The name of the index over a kept copy, and of what keeps it on its own table.
QString storedCopyName(const Table& table, const KeptCopy& copy);
/// The name of what keeps the copies on the looked-up table.
QString storedKeepingName(const Table& looked);

/// What a declared SQL type means to us.
struct DeclaredType {
    ColumnType type = ColumnType::Memo;
    int width = 0;
    int decimals = 0;
};

DeclaredType parseDeclaredType(const QString& declared);
QString declaredTypeOf(const Column& column);

} // namespace kesta
