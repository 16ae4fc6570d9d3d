/*
 * Describes one table for the code that writes SQL: finds its columns, indexes and kept copies,
 * and keeps version marks in a map shared by the whole program. The shape is built from the
 * columns at the first request and handed out unchanged afterwards, so the columns must be
 * complete before a lookup by name or `shape()` is called.
 */
#include "platform/db/table.h"

#include "platform/db/row.h"

#include <map>

namespace kesta {

QString KeptCopy::column() const
{
    return source->name() + "__copy";
}

Table::Table(QString container, QString name) : container_(std::move(container)), name_(std::move(name)) {}

Table::~Table() = default;

const Column* Table::column(QStringView name) const
{
    // The shape is made from `columns_`, so the position it gives also serves as the index into
    // that list.
    const int index = shape()->indexOf(name);
    return index < 0 ? nullptr : columns_[index].get();
}

bool Table::isIndexed(const Column& column) const
{
    return std::ranges::any_of(indexes_, [&](const Index& index) {
        return std::ranges::any_of(index.keys, [&](const SortKey& key) { return key.column.is(column); });
    });
}

bool Table::hasUniqueIndex() const
{
    return std::ranges::any_of(indexes_, &Index::unique);
}

const KeptCopy* Table::keptCopyOf(const Column& source) const
{
    // Columns match by address, not by name. The result points into `keptCopies_`, so a later
    // `keepCopy` may invalidate it.
    const auto found = std::ranges::find(keptCopies_, &source, [](const KeptCopy& copy) { return copy.source.get(); });
    return found == keptCopies_.end() ? nullptr : &*found;
}

const std::shared_ptr<const Shape>& Table::shape() const
{
    if (!shape_)
        shape_ = std::make_shared<Shape>(this, columns_);
    return shape_;
}

void Table::index(const char* name, Order keys)
{
    indexes_.push_back({name, std::move(keys), false});
}

namespace {

/// Few tables and columns have a mark, so they are kept apart from the tables, by their address.
std::map<const void*, QString>& addedInVersion()
{
    static std::map<const void*, QString> marks;
    return marks;
}

} // namespace

void Table::since(const char* version) const
{
    addedInVersion()[this] = QString::fromLatin1(version);
}

void Table::since(const char* version, const Column& column) const
{
    addedInVersion()[&column] = QString::fromLatin1(version);
}

QString Table::addedIn() const
{
    const auto found = addedInVersion().find(this);
    return found == addedInVersion().end() ? QString() : found->second;
}

QString Table::addedIn(const Column& column) const
{
    const auto found = addedInVersion().find(&column);
    // A column without its own mark takes the table's: in a table marked "06.00.0206" it answers
    // "06.00.0206". With neither marked, the answer is empty.
    return found == addedInVersion().end() ? addedIn() : found->second;
}

void Table::uniqueIndex(const char* name, Order keys)
{
    indexes_.push_back({name, std::move(keys), true});
}

} // namespace kesta

namespace kesta {

void Table::keepCopy(const Column& source, const Column& sourceKey, const Column& key)
{
    keptCopies_.push_back({source, sourceKey, key});
}

} // namespace kesta
