#pragma once

#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "requisition/screens/requisition_screens.h"
#include "requisition_site.h"
#include "support/clerk/clerk.h"

namespace kesta {

/// The requisition screens with the member and goods screens they open.
class RequisitionDesk : public RequisitionSite {
protected:
    Clerk clerk{*this, {addRequisitionScreens, addMemberScreens, addMasterDataScreens}};
};

} // namespace kesta
