#include "gallery/exhibits.h"

namespace kesta {

void addAdminExhibits(Exhibits&) {}

} // namespace kesta
