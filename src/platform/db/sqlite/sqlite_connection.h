#pragma once

#include "platform/db/engine/connection.h"

namespace kesta {

/// Not yet open.
std::shared_ptr<Connection> sqliteConnection(const Location& location, Connection::Containers containers);

/// An open connection that only reads the container files of a folder, such as a backup, and leaves nothing there.
std::shared_ptr<Connection> sqliteReader(const QString& folder, Connection::Containers containers);
/// Reads the container's file through, and throws an Error that names it if it is damaged.
void checkFile(Connection& reader, const Container& container);

} // namespace kesta
