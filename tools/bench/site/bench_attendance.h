#pragma once

#include "platform/db/database.h"

namespace kesta {

class Sample;

/// Twenty visits a member over the last two months, and one member in two hundred inside now.
void addBenchVisits(Sample& sample, Transaction& tx);

} // namespace kesta
