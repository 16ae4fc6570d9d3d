#include "sample/data/sample.h"

namespace kesta {

void addMemberGroups(Sample&) {}

} // namespace kesta
