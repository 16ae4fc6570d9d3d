#include "gallery/exhibits.h"

namespace kesta {

void addChargeExhibits(Exhibits&) {}

} // namespace kesta
