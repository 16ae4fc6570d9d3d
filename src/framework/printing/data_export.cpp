#include "framework/printing/data_export.h"

#include "framework/library/office.h"
#include "framework/library/site.h"
#include "framework/printing/sheet_listing.h"
#include "framework/printing/site_reports.h"
#include "framework/screens/script_library.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/csv_writer.h"
#include "platform/files/xlsx_writer.h"
#include "platform/script/script_engine.h"

namespace kesta {

namespace {

using Arguments = ScriptEngine::Arguments;
using Lines = std::vector<Arguments>;

QString textArgument(const Arguments& arguments, size_t index)
{
    if (index >= arguments.size())
        throw Error("少了參數");
    return arguments[index].toString();
}

void openSheet(const Site& site, const Lines& lines)
{
    XlsxWriter sheet;
    std::map<int, int> widths;
    for (int row = 0; row < int(lines.size()); ++row) {
        for (int column = 0; column < int(lines[row].size()); ++column) {
            sheet.write(row, column, lines[row][column], {.dates = site.dateStyle()});
            widths[column] = std::max(widths[column], big5Width(lines[row][column].toString()));
        }
    }
    constexpr int widestColumn = 60;
    for (const auto& [column, width] : widths)
        sheet.setColumnWidth(column, std::min(width, widestColumn) + 2);
    const QString path = site.folder().tempfile(".xlsx");
    sheet.save(path);
    excelopen(site, path);
}

void defineOutputs(ScriptEngine& engine, Site& site, const ReportJob& job, Lines& lines)
{
    const auto define = [&](const char* name, std::function<void(const Arguments&)> action) {
        engine.define(name, [action](const Arguments& arguments) {
            action(arguments);
            return Value();
        });
    };
    define("addRow", [&](const Arguments& values) { lines.push_back(values); });
    define("openSheet", [&](const Arguments&) { openSheet(site, std::exchange(lines, {})); });
    define("saveCsv", [&](const Arguments& arguments) {
        CsvWriter csv;
        for (const Arguments& line : std::exchange(lines, {}))
            csv.addLine(line);
        csv.save(site.folder().resolve(textArgument(arguments, 0)));
    });
    define("saveText", [&](const Arguments& arguments) {
        writeFile(site.folder().resolve(textArgument(arguments, 0)), toBig5(textArgument(arguments, 1)));
    });
    define("eprint", [&](const Arguments& arguments) {
        SheetListing listing{.function = textArgument(arguments, 0), .end = &SheetLister::eprint_e};
        for (size_t index = 1; index < arguments.size(); ++index)
            listing.columns << textArgument(arguments, index);
        eprint(site, job.rows, listing);
    });
}

void runProgram(Site& site, const QString& path, const ReportJob& job)
{
    Lines lines;
    ScriptEngine engine;
    defineLibrary(engine, site);
    for (const Variables& variables : {reportSetting(site).variables, job.variables}) {
        for (const auto& [name, value] : variables.asKeyValueRange())
            engine.expose(name, value);
    }
    QStringList fields;
    for (const ColumnRef column : job.rows.columns())
        fields << (fields.contains(column->name()) && column->table() ? column->table()->name() + u'.' : QString()) +
                      column->name();
    engine.expose("rows", job.rows);
    engine.expose("fields", Value(fields.join(u',')));
    engine.expose("layout", Value(job.layout));
    defineOutputs(engine, site, job, lines);
    engine.runFile(path, site.folder().stored(path));
}

/// Several jobs give a folder with a file for each.
void exportRawRows(const Site& site, const std::vector<ReportJob>& jobs)
{
    const QString path = site.folder().tempfile(jobs.size() == 1 ? ".csv" : "");
    if (jobs.size() == 1) {
        writeCsv(path, jobs.front().rows);
    } else {
        makeFolder(path);
        for (size_t index = 0; index < jobs.size(); ++index)
            writeCsv(path + u'/' + jobs[index].layout + u'-' + QString::number(index + 1) + ".csv", jobs[index].rows);
    }
    excelopen(site, path);
}

void copyTemplate(const Site& site, const QString& program)
{
    deliverExportTemplate(site);
    const QDir folder(site.folder().programs());
    for (const QFileInfo& file : folder.entryInfoList({QString(exportTemplateName) + ".*"}, QDir::Files))
        writeFile(folder.filePath(program + u'.' + file.completeSuffix()), readFile(file.filePath()));
    site.prompter().msgbox(site.text("S自生匯出格式檔:%1 已完成,修改格式請至調整功能修改",
                                     "SAutomatically generate the export format file:%1"
                                     " Completed, modify the format to adjust the function to modify")
                               .arg("prg\\" + program + ".*"));
}

} // namespace

bool exportData(Site& site, const QString& program, const std::vector<ReportJob>& jobs)
{
    const QString fileName = program + scriptExtension;
    QString path = site.folder().search(fileName);
    if (path.isEmpty())
        path = findFile(site.folder().programs(), fileName);
    if (!path.isEmpty()) {
        for (const ReportJob& job : jobs)
            runProgram(site, path, job);
        return true;
    }
    if (site.prompter().ask(site.text("Y匯出格式檔未製作,檔名:%1  !以原始資料匯出EXCEL",
                                      "YExport format file is not produced,filename:%1  !Export raw excel data")
                                .arg(fileName))) {
        exportRawRows(site, jobs);
        return true;
    }
    if (site.prompter().ask(site.text("Y自動產生匯出格式檔:", "YAutomatically generate the export format file:") +
                            fileName))
        copyTemplate(site, program);
    return false;
}

} // namespace kesta
