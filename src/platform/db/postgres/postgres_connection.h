#pragma once

#include "platform/db/engine/connection.h"

namespace kesta {

/// Not yet open.
std::shared_ptr<Connection> postgresConnection(const Location& location, Connection::Containers containers);

} // namespace kesta
