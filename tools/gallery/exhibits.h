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

void addMasterDataExhibits(Exhibits& exhibits);
void addMemberExhibits(Exhibits& exhibits);
void addMemberGroupExhibits(Exhibits& exhibits);
void addRequisitionExhibits(Exhibits& exhibits);
void addChargeExhibits(Exhibits& exhibits);
void addPaymentExhibits(Exhibits& exhibits);
void addFeeReportExhibits(Exhibits& exhibits);
void addInvoiceExhibits(Exhibits& exhibits);
void addCashBookExhibits(Exhibits& exhibits);
void addAdminExhibits(Exhibits& exhibits);
void addMaintenanceExhibits(Exhibits& exhibits);
void addContactExhibits(Exhibits& exhibits);
void addMonthlyExhibits(Exhibits& exhibits);
void addRentalExhibits(Exhibits& exhibits);
void addCourseExhibits(Exhibits& exhibits);
void addTicketExhibits(Exhibits& exhibits);
void addAttendanceExhibits(Exhibits& exhibits);
void addRegistrationExhibits(Exhibits& exhibits);
void addBookingExhibits(Exhibits& exhibits);
void addFrontDeskExhibits(Exhibits& exhibits);

} // namespace kesta
