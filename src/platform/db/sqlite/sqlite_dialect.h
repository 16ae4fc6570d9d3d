#pragma once

#include "platform/db/engine/dialect.h"

#include <mutex>
#include <unordered_map>

namespace kesta {

/// Each container is an attached file. Indexes use nothing that the stock shell lacks: where they hold a text, they
/// hold the hidden key column beside it, or the text itself while that column is null.
class SqliteDialect final : public Dialect {
public:
    /// Whether a stored table has a column is for the connection to find out: a linked or an older one may not. A
    /// linked container is written by another program too, which keeps no copy.
    SqliteDialect(std::function<bool(const Table&, const QString& hiddenColumn)> isStored,
                  std::function<bool(const QString& container)> isLinked);

    QString schemaOf(const QString& container) const override;
    QString rowId() const override { return "rowid"; }
    QString placeholder(int number) const override { return u'?' + QString::number(number); }
    QString castFor(const Value&) const override { return {}; }
    QString emptyDate() const override { return "''"; }
    QString sortKeyOf(const QString& expression) const override;
    bool hasKeyColumn(const Column& column) const override;
    /// Forgets what `hasKeyColumn` learnt, as the connection forgets the stored structure.
    void forgetStructure() const
    {
        const std::scoped_lock held(keyColumnsHeld_);
        keyColumns_.clear();
    }
    bool storesKeptCopy(const Table& table, const KeptCopy& copy) const override;
    /// The looked-up row is found in the insert or the update itself, which then needs no trigger after it to set the
    /// copy; but a row that looks up its own table may find itself, or its old self, which only a trigger sees.
    QString copyOfWrittenCode(const Table& table, const KeptCopy& copy, const QString& code) const override;
    /// Whether the stored tables have what the copy needs: its hidden column and the looked-up columns.
    bool keepsCopy(const Table& table, const KeptCopy& copy) const;
    QStringList keepingOf(const Table& looked, const std::vector<Keeping>& copies) const override;
    /// The writes that a trigger fires on: the rows that our inserts add, which keep their own copies, the rows that
    /// any statement adds, the rows that our updates change, which keep their own copies too, or that our deletes
    /// remove, and the rows that any statement changes or removes.
    enum class Writes { Inserted, Added, Updated, Changed };
    /// Of those, the statements that make what fires on such writes to the table, each made only where it is not yet,
    /// so that a connection makes them as it first writes so to each table rather than all at its first write.
    QStringList keepingOn(const Table& written, Writes writes, const Table& looked,
                          const std::vector<Keeping>& copies) const;
    QString monthOf(const QString& expression) const override;
    QString positionOf(const QString& text, const QString& part) const override;
    QString patternOf(const QString& pattern) const override;
    QString isLike(const QString& text, const QString& pattern) const override;
    QString leadingNumberOf(const QString& text) const override;
    QString cutToWidthOf(const QString& expression, int width) const override;
    QString exactSumOf(const QString& expression) const override;
    QString packed(const std::vector<Value>& values) const override;
    QString isAmong(const QString& placeholder, const Column& column) const override;
    std::size_t placesAmong(std::size_t values, const Column& column) const override;
    QString joinFirstMatch(const Table& table, const QString& on, const QString& keys,
                           const QString& columns) const override;
    QStringList definitionOf(const Table& table) const override;
    QString definitionOf(const Column& column) const override { return columnDefinition(column, {}); }
    Sql anyTable(const QString& container) const override;
    Sql storedColumns(const QString& container) const override;
    Sql storedIndexes(const QString& container) const override;
    std::optional<Sql> keptDefinitions(const QString& container) const override;
    QStringList keptDefinitionOf(const Table& table) const override;

private:
    QStringList keeping(const Table& looked, const std::vector<Keeping>& copies, const Table* written,
                        Writes writes = Writes::Added) const;

    std::function<bool(const Table&, const QString&)> isStored_;
    std::function<bool(const QString&)> isLinked_;
    /// Every statement asks of its text columns, so each answer is kept, with the names that it was given for, since
    /// another table or column may come to stand where one that is gone stood.
    struct KnownKeyColumn {
        const Table* table = nullptr;
        QString tableName;
        QString column;
        bool stored = false;
    };
    mutable std::unordered_map<const Column*, KnownKeyColumn> keyColumns_;
    /// The dialect of new files is one for every thread that writes a backup's tables.
    mutable std::mutex keyColumnsHeld_;
};

} // namespace kesta
