#pragma once

#include "framework/screens/screen.h"
#include "platform/report/report_job.h"
#include "schema/schema.h"

namespace kesta {

/// What the gallery cannot work out by itself. It opens every screen without arguments, and tries every option of every
/// report dialog to find the layouts; a module says here where that is not enough.
struct Exhibits {
    struct Showing {
        /// Asked only when the screen is shown.
        std::function<Arguments()> arguments = {};
        /// Runs on the open screen before its picture is taken or its reports are tried: fills criteria, presses a
        /// button.
        std::function<void(Screen&)> prepare = {};
    };

    Site& site;
    /// By screen id.
    std::map<QString, Showing> screens = {};
    /// By layout name, for those that no report dialog gives.
    std::map<QString, std::function<ReportJob()>> layouts = {};
};

/// As a scanner gives a code to the box of that name: typed, and Enter.
void scanInto(Screen& screen, const QString& box, const QString& code);

/// Adds a module's exhibits at start-up. A module's gallery file holds one, at namespace scope:
/// `const ExhibitRegistration registration(addRentalExhibits);`
struct ExhibitRegistration {
    explicit ExhibitRegistration(void (*add)(Exhibits&));
};

/// What every module says.
Exhibits allExhibits(Site& site);

} // namespace kesta
