#include "gallery/exhibits.h"

namespace kesta {

void addMasterDataExhibits(Exhibits&) {}

} // namespace kesta
