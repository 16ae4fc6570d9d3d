#include "sample/data/sample.h"

namespace kesta {

void addFeeItems(Sample&) {}

} // namespace kesta
