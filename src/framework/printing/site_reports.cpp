/*
 * Finds a site's layout files, supplies missing ones from the resources built into the program,
 * and turns report jobs into pages or a PDF. A layout is looked for in the site's layouts folder,
 * then among the delivered resources, and last through the site's own search. A delivered layout
 * is copied to the folder when it is used, so the next lookup meets the copy. For a list of jobs
 * the settings are gathered once and each job goes to the paginate overload that takes a single
 * layout; writePdf joins the resulting pages in one file.
 */
#include "framework/printing/site_reports.h"

#include "framework/library/site.h"
#include "framework/printing/report_printer.h"
#include "platform/core/paths.h"
#include "platform/report/painting.h"
#include "platform/script/script_engine.h"

namespace kesta {

namespace {

const QString deliveredFolder = ":/delivered/";
const QString layoutExtension = ".yaml";

/// The file's path in `folder`; "" if it is neither there nor among the delivered ones.
QString deliver(const QString& folder, const QString& fileName)
{
    // A file that the site already has wins and is not overwritten, so a layout changed on the
    // site keeps its changes.
    if (const QString existing = findFile(folder, fileName); !existing.isEmpty())
        return existing;
    const QString delivered = deliveredFolder + fileName.toLower();
    if (!QFile::exists(delivered))
        return {};
    // The copy takes the resource's lower-case name: "Invoice.yaml" is written as "invoice.yaml".
    const QString path = folder + u'/' + fileName.toLower();
    makeFolder(folder);
    writeFile(path, readFile(delivered));
    return path;
}

} // namespace

QStringList deliveredLayouts()
{
    QStringList names;
    for (const QFileInfo& file : QDir(deliveredFolder).entryInfoList({u'*' + layoutExtension}))
        names << file.completeBaseName();
    return names;
}

void deliverReportFiles(const Site& site)
{
    for (const QString& layout : deliveredLayouts())
        layoutFile(site, layout);
    deliverExportTemplate(site);
}

QString layoutFile(const Site& site, const QString& layout)
{
    const QString fileName = layout.trimmed() + layoutExtension;
    QString path = deliver(site.folder().layouts(), fileName);
    if (path.isEmpty())
        path = site.folder().search(fileName);
    if (path.isEmpty())
        throw Error("找不到報表格式檔 rpt\\" + fileName);
    return path;
}

void deliverExportTemplate(const Site& site)
{
    deliver(site.folder().programs(), QString(exportTemplateName) + scriptExtension);
}

ReportSetting reportSetting(const Site& site)
{
    const Company company = site.company();
    const Decimals decimals = site.decimals();
    return {
        .variables = {{"_xtitle", company.title},
                      {"_xaddress", company.address},
                      {"_xtel", company.tel},
                      {"_xfax", company.fax},
                      {"_xtoday", site.today()},
                      {"_xnowuser", site.session().user}},
        .dateStyle = site.dateStyle(),
        .quantityDecimals = decimals.quantity,
        .priceDecimals = decimals.price,
        .amountDecimals = decimals.amount,
        .cashDecimals = site.settings()[setting::cashDecimals],
        .folder = site.folder().path(),
        .paper = ReportPrinter::current().paper(),
        .alwaysCountsPages = site.settings()[setting::pageCounting] != PageCounting::AsAsked,
    };
}

std::vector<Report> paginate(const Site& site, std::span<const ReportJob> jobs, const Progress& progress)
{
    const ReportSetting setting = reportSetting(site);
    // Lives for this call alone: ten jobs on one layout read and parse its file once, and a layout
    // edited meanwhile counts from the next call.
    std::map<QString, ReportLayout> layouts;
    std::vector<Report> reports;
    for (const ReportJob& job : jobs) {
        if (!layouts.contains(job.layout)) {
            const QString path = layoutFile(site, job.layout);
            layouts.emplace(job.layout, readLayout(readFile(path), QFileInfo(path).fileName()));
        }
        // With several jobs the progress counts finished reports, 0 of 3 before the first; a
        // single job is handed the callback itself.
        if (jobs.size() > 1)
            progress(reports.size(), jobs.size());
        reports.push_back(paginate(layouts.at(job.layout), job, setting, jobs.size() > 1 ? Progress() : progress));
    }
    return reports;
}

void writePdf(Site& site, const std::vector<ReportJob>& jobs, const QString& path)
{
    const std::vector<Report> reports = paginate(site, jobs);
    // An empty job list is refused before the path is touched, and front() below relies on that.
    if (reports.empty())
        throw Error("沒有可輸出的報表");
    writeFile(path, pdfOf(allPages(reports), reports.front().title));
}

} // namespace kesta
