#include "sample/data/sample.h"

namespace kesta {

void addPayments(Sample&) {}

} // namespace kesta
