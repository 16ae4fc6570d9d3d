#include "gallery/exhibits.h"

namespace kesta {

void addInvoiceExhibits(Exhibits&) {}

} // namespace kesta
