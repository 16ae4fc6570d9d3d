#pragma once

#include "platform/db/query.h"

namespace kesta {

/// A named query of the catalogue, with at most one parameter.
struct View {
    enum class Match { Equal, AtOrAfter };

    /// The column that the parameter is compared with.
    struct Parameter {
        ColumnRef column;
        Match match = Match::Equal;
        /// The master's column that gives the value, for a view of the lines of the record being shown.
        ColumnRef master;
    };

    QString name;
    /// Columns, joins, fixed condition and order.
    Query base;
    Parameter parameter;
    /// The business key of a view that is written back; empty for one that is only read. The write itself goes by row
    /// id.
    Columns keys;

    const Table& table() const { return base.table(); }
    bool sendsUpdates() const { return !keys.empty(); }
    /// The view's rows for that value of its parameter, which a view without one ignores.
    Query query(const Value& value = {}) const;
    /// The rows that belong to the master's row, as it stands in its buffer.
    Query queryFor(const Row& master) const;
};

/// One of the databases, with its tables and views in the order in which they are built.
struct Container {
    QString name;
    std::vector<const Table*> tables;
    std::vector<const View*> views;

    /// By name in any case, or null.
    const Table* table(QStringView name) const;
    const View* view(QStringView name) const;
};

} // namespace kesta
