#include "gallery/exhibits.h"

namespace kesta {

void addMemberExhibits(Exhibits&) {}

} // namespace kesta
