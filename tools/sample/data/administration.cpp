#include "sample/data/sample.h"

namespace kesta {

void addAdministration(Sample&) {}

} // namespace kesta
