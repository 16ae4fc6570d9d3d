#include "sample/data/sample.h"

namespace kesta {

void addCharges(Sample&) {}

} // namespace kesta
