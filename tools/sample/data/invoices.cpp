#include "sample/data/sample.h"

namespace kesta {

void addInvoices(Sample&) {}

} // namespace kesta
