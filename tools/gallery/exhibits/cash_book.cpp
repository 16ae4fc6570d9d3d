#include "gallery/exhibits.h"

namespace kesta {

void addCashBookExhibits(Exhibits&) {}

} // namespace kesta
