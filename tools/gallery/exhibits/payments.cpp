#include "gallery/exhibits.h"

namespace kesta {

void addPaymentExhibits(Exhibits&) {}

} // namespace kesta
