#include "requisition/screens/requisition_screens.h"

namespace kesta {

void addRequisitionScreens(Registry&) {}

} // namespace kesta
