/*
 * Fills the map from screen ids to factories and lists its ids in key order.
 */
#include "framework/screens/registry.h"

namespace kesta {

void Registry::addFactory(const QString& id, Factory factory)
{
    // A taken id keeps its first factory.
    if (!factories_.emplace(id, std::move(factory)).second)
        throw std::logic_error("two screens are called " + id.toStdString());
}

QStringList Registry::ids() const
{
    const auto keys = std::views::keys(factories_);
    return {keys.begin(), keys.end()};
}

} // namespace kesta
