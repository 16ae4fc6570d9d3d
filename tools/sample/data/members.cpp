#include "sample/data/sample.h"

namespace kesta {

void addMembers(Sample&) {}

} // namespace kesta
