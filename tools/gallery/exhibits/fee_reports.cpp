#include "gallery/exhibits.h"

namespace kesta {

void addFeeReportExhibits(Exhibits&) {}

} // namespace kesta
