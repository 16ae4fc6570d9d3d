#pragma once

#include "platform/db/engine/dialect.h"

namespace kesta {

/// Each container is a schema, and the empty date is '-infinity'. The server computes sort keys itself, so indexes
/// hold them without any hidden column.
class PostgresDialect final : public Dialect {
public:
    QString schemaOf(const QString& container) const override;
    /// The schemas of the containers, packed as one parameter.
    QString schemasOf(const QStringList& containers) const;
    QString rowId() const override { return rowIdColumn.toString(); }
    bool answersOverTheWire() const override { return true; }
    bool seeksRowComparisons() const override { return true; }
    bool limitsBeforeLookUps() const override { return true; }
    QString placeholder(int number) const override { return u'$' + QString::number(number); }
    QString castFor(const Value& value) const override;
    QString emptyDate() const override { return "DATE '-infinity'"; }
    QString sortKeyOf(const QString& expression) const override;
    bool hasKeyColumn(const Column&) const override { return false; }
    QString monthOf(const QString& expression) const override;
    QString positionOf(const QString& text, const QString& part) const override;
    QString patternOf(const QString& pattern) const override;
    QString isLike(const QString& text, const QString& pattern) const override;
    QString leadingNumberOf(const QString& text) const override;
    QString cutToWidthOf(const QString& expression, int width) const override;
    QString exactSumOf(const QString& expression) const override;
    QString packed(const std::vector<Value>& values) const override;
    QString isAmong(const QString& placeholder, const Column& column) const override;
    /// As an array, taken whole before the rows are sought by their ids: the planner would otherwise read the whole
    /// table to join it to the subquery's rows by a hash.
    QString isAmongRowIds(const QString& select) const override { return " = ANY(ARRAY(" + select + "))"; }
    QString joinFirstMatch(const Table& table, const QString& on, const QString& keys,
                           const QString& columns) const override;
    QStringList keepingOf(const Table& looked, const std::vector<Keeping>& copies) const override;
    std::optional<Sql> storedTriggers(const QString& container) const override;
    std::optional<Sql> missingFunctions() const override;
    QStringList definitionOf(const Table& table) const override;
    QString definitionOf(const Column& column) const override { return columnDefinition(column, " COLLATE \"C\""); }
    Sql anyTable(const QString& container) const override;
    Sql storedColumns(const QString& container) const override;
    Sql storedIndexes(const QString& container) const override;
    std::optional<Sql> storedColumnsOf(const QStringList& containers, bool sized) const override;
    std::optional<Sql> storedIndexesOf(const QStringList& containers) const override;

    /// A function of ours that the server keeps in the schema `kesta`.
    struct ServerFunction {
        /// Its name and argument types: "kesta.sort_key(text)".
        const char* signature;
        QString (*definition)();
        /// An earlier form of it that it takes the place of, dropped where it stands.
        const char* replaces = nullptr;
    };
    /// Those that each build of the structure makes where they are missing.
    static const std::vector<ServerFunction>& ownFunctions();
    /// Gives a row if the server has the function.
    static Sql findFunction(const ServerFunction& function);
    /// The typed statement with the server's placeholders in place of its `?` marks.
    Sql withPlaceholders(const Sql& typed) const;
};

/// A value as the server reads it.
QString serverText(const Value& value);

} // namespace kesta
