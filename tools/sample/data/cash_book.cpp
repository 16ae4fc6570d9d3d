#include "sample/data/sample.h"

namespace kesta {

void addCashBook(Sample&) {}

} // namespace kesta
