#pragma once

// A site's layout files, and reports made from them.

#include "platform/report/paginate.h"

namespace kesta {

class Site;

/// The names of the layouts that come with the program.
QStringList deliveredLayouts();
/// Writes the delivered layouts, and the template of export programs, where the site lacks them.
void deliverReportFiles(const Site& site);
/// The layout's file, delivered now if it is missing. Throws an Error when there is none to deliver.
QString layoutFile(const Site& site, const QString& layout);
/// Writes the template of export programs to prg/ unless the site has it.
void deliverExportTemplate(const Site& site);
inline constexpr const char* exportTemplateName = "stdrptexport";

ReportSetting reportSetting(const Site& site);
/// Reads the layout's file afresh.
std::vector<Report> paginate(const Site& site, std::span<const ReportJob> jobs, const Progress& progress = {});
/// All the jobs in one file. Throws an Error when that fails.
void writePdf(Site& site, const std::vector<ReportJob>& jobs, const QString& path);

} // namespace kesta
