#include "gallery/exhibits.h"

namespace kesta {

void addMemberGroupExhibits(Exhibits&) {}

} // namespace kesta
