#pragma once

#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "requisition/screens/requisition_screens.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {

/// A clerk at the member screens of a site whose serial codes run A00001, A00002 ...
class MemberDesk : public SiteTest {
protected:
    MemberDesk()
    {
        site.settings().set(setting::memberNumbers.prefix, "A");
        site.settings().set(setting::noContinueQuestion, true);
    }

    Row addMember(const QString& code, const QString& name, std::vector<Assignment> values = {})
    {
        values.insert(values.end(), {{ctm.ctmno, code}, {ctm.ctmname, name}});
        return addRow(ctm, values);
    }
    Row stored(const QString& code) { return db.find(ctm.ctmno, code).value(); }
    /// A member's value record, with a line of each item and value in turn.
    void addValueRecord(const QString& number, Date date, const QString& member,
                        const std::vector<std::pair<QString, int>>& values)
    {
        addRow(mrvalue, {{mrvalue.tradeno, number}, {mrvalue.datadate, date}, {mrvalue.ctmno, member}});
        for (int line = 0; const auto& [item, value] : values)
            addRow(
                mritem,
                {{mritem.tradeno, number}, {mritem.line_no, ++line}, {mritem.mitemno, item}, {mritem.tvalue, value}});
    }

    Clerk clerk{*this, {addMemberScreens, addMasterDataScreens, addRequisitionScreens}};
};

} // namespace kesta
