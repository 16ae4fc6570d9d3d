#pragma once

// The maintenance pass and the structure update. Each is first planned from the text of the screen's one box, so that
// whatever would discard data can be put to the user before anything is touched.

#include "platform/core/progress.h"
#include "platform/db/typed_sql.h"

namespace kesta {

class Site;

/// The text that updates the structure and keeps the data.
inline constexpr const char* updateInPlace = "BAK\\";

struct MaintenancePlan {
    bool emptiesTables = false;
    /// SQL to run before the indexes are rebuilt.
    QString command;
    /// To be answered with Yes first; blank where nothing is at stake.
    QString question;
};

/// "ZAP" empties every table, "#CTM@..." runs a statement, and any other text only packs and reindexes.
Outcome<MaintenancePlan> planMaintenance(const Site& site, const QString& text);
/// Refused while another workstation has the data open. A plan that changes rows makes a safety copy first.
Verdict maintainData(Site& site, const MaintenancePlan& plan, const Progress& progress = {});

struct UpdatePlan {
    bool keepsData = false;
    /// Otherwise the folder whose rows take their place; blank for none.
    QString source;
    QString question;
};

/// "BAK\" keeps the data, "NEW" starts empty, "SMP" takes the sample data, and any other text names a folder.
Outcome<UpdatePlan> planUpdate(const Site& site, const QString& text);
/// Builds the site's own containers anew, after a safety copy. Refused while another workstation has the data open.
Verdict updateStructure(Site& site, const UpdatePlan& plan, const Progress& progress = {});
/// What data rebuilt from a folder take on as their rebuild finishes, by the structure update and by a restore alike,
/// so that older data are brought up to date once: phrases without a group join the shared one, clear passwords are
/// sealed, and data of `folder` made before the ledger kept its records have them written.
std::function<void(Transaction&)> bringUpToDate(const Site& site, const QString& folder);

/// Runs the statements that a person types in one sitting. Before the first that is no query it makes a safety copy.
class TypedStatements {
public:
    explicit TypedStatements(const Site& site) : site_(site) {}
    SqlResult run(const QString& statement, const std::vector<Value>& parameters = {});

private:
    const Site& site_;
    bool copied_ = false;
};

/// The first rows, or the number of rows changed, as lines for a message.
QString summaryOf(const SqlResult& result);

} // namespace kesta
