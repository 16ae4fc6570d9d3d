#pragma once

// Each builder creates its container empty, in place of one that exists, and tells `status` of each step.

#include "platform/db/structure.h"

namespace kesta {

void _indexmq(Database& database, const BuildStatus& status = {});
void _indexpv(Database& database, const BuildStatus& status = {});
void _indextax(Database& database, const BuildStatus& status = {});
void _indexcr(Database& database, const BuildStatus& status = {});
void _indexkd(Database& database, const BuildStatus& status = {});
void _indexco(Database& database, const BuildStatus& status = {});
/// All but co, one after the other.
void _index(Database& database, const BuildStatus& status = {});

} // namespace kesta
