/*
 * Prepares a site for the contact tests: two salespeople, one member and a clerk who can open the
 * contact, member, master data and requisition screens. Tests derive from the fixture and add rows
 * through its helpers, which append the key to the values given.
 */
#pragma once

#include "crm/screens/crm_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "requisition/screens/requisition_screens.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {

/// A clerk at the contact screens, with two salespeople and a member.
class CrmDesk : public SiteTest {
protected:
    CrmDesk()
    {
        // With this set, a save does not ask whether to continue, so tests need not answer.
        site.settings().set(setting::noContinueQuestion, true);
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林業務"}});
        addRow(sales, {{sales.salesno, "S10"}, {sales.salesname, "陳業務"}});
        addMember("A001", "王大明", {{ctm.attention, "王太太"}, {ctm.tel1, "02-2345"}, {ctm.motel2, "0912"}});
    }

    Row addMember(const QString& code, const QString& name, std::vector<Assignment> values = {})
    {
        values.insert(values.end(), {{ctm.ctmno, code}, {ctm.ctmname, name}});
        return addRow(ctm, values);
    }
    Row addFile(const QString& member, std::vector<Assignment> values = {})
    {
        values.push_back({ctmrec.ctmno, member});
        return addRow(ctmrec, values);
    }
    // The member must have a file already, for instance through addFile.
    Row file(const QString& member) { return db.find(ctmrec.ctmno, member).value(); }

    Clerk clerk{*this, {addCrmScreens, addMemberScreens, addMasterDataScreens, addRequisitionScreens}};
};

} // namespace kesta
