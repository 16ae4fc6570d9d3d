#pragma once

#include "framework/controls/field.h"
#include "framework/printing/adjust_window.h"
#include "framework/printing/report_output.h"
#include "framework/screens/screen.h"

namespace kesta {

// On a report screen the positions of a rights string have meanings of their own.
inline constexpr Right mayPrint = Right::New;
inline constexpr Right mayPreview = Right::Find;
inline constexpr Right mayConvert = Right::Edit;
inline constexpr Right maySetUp = Right::Delete;
inline constexpr Right mayExport = Right::Print;

/// What one click on the print bar puts out.
struct Printout {
    Printout(ReportJob job) : jobs{std::move(job)} {}
    Printout(std::vector<ReportJob> jobs) : jobs(std::move(jobs)) {}

    /// None at all is fine for a screen that has done its own output.
    std::vector<ReportJob> jobs;
    /// Told afterwards whether the output succeeded, for screens that then mark what was printed.
    std::function<void(bool succeeded)> finished = {};
};

/// The layouts that a report dialog can print, with the captions by which its options and its adjust window offer them.
using ReportLayouts = std::vector<Adjustable::Layout>;

/// Criteria over the print bar.
struct ReportDialog {
    QString caption;
    Element criteria;
    ReportLayouts layouts;
    /// From the criteria to the jobs. It runs once for each click, so it may write data; "no data" is a refusal.
    std::function<Outcome<Printout>(Screen&, const OutputRequest&)> run;
    /// Before it shows.
    Hook opened;
    /// When the user leaves it by its exit button.
    Hook leaving;
    WindowOptions window;
};

std::unique_ptr<Screen> makeScreen(const Opening& opening, ReportDialog declared);

/// What a report dialog would put out for its criteria as they stand; nothing if the screen is no report dialog.
std::optional<Outcome<Printout>> printoutOf(Screen& screen, const OutputRequest& request);

/// An option group that puts the name of one of the layouts into the column; the first is chosen at the start.
Field layoutOptions(QString caption, const TextColumn& column, const ReportLayouts& layouts);

/// The job, or that refusal if it has no rows.
Outcome<Printout> unlessEmpty(ReportJob job, const QString& refusal);

} // namespace kesta
