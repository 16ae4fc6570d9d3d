#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "sample/data/sample.h"

#include <QFile>
#include <QTextStream>

#include <set>

namespace kesta {

namespace {

std::vector<QStringList> importedRows(const SitePlace& place)
{
    Workstation desk(place.folder);
    Sample sample(desk.site, amounts.importedMembers);
    std::vector<QStringList> rows;
    for (int member = 1; member <= amounts.importedMembers; ++member)
        rows.push_back({"N" + zeroFilled(member, 7), sample.personName(), "02-2" + sample.digits(7), sample.address(),
                        "09" + sample.digits(8)});
    return rows;
}

/// The file of the members to import, written before the clock starts.
QString writeImportedFile(const SitePlace& place)
{
    const QString file = place.folder + "/temp/members.csv";
    QFile csv(file);
    if (!csv.open(QIODevice::WriteOnly))
        throw Error("Cannot write " + file);
    QTextStream out(&csv);
    out << "ctmno,ctmname,tel1,addressc,motel2\n";
    for (const QStringList& row : importedRows(place))
        out << row.join(',') << '\n';
    return file;
}

double importMembers(const SitePlace& place, int)
{
    const QString file = writeImportedFile(place);
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    clerk.open("ctmind").choose("標準型態", "CSV").type("匯入檔案名稱", file);
    for (int line = 1; const char* name : {"ctmname", "tel1", "addressc", "motel2"})
        clerk.typeCell(line++, "欄位名稱", name);
    const double ms = timed([&] { clerk.press("匯入"); });
    clerk.acknowledge("更新完成");
    return ms;
}

/// The same file read, the codes on file read, and its rows inserted, as the import reads it inside its clock. The
/// connection keeps the copies of a member's name as the program's does, from its first insert of a member: the rows
/// that already carry a code that the file gives a member, a removed member's, are then ordered by her name.
double bareImportMembers(const SitePlace& place, int)
{
    const QString file = writeImportedFile(place);
    const auto bare = Bare::open(place, false, Bare::Copies::keptAsWritten);
    return timed([&] {
        QFile csv(file);
        if (!csv.open(QIODevice::ReadOnly))
            throw Error("Cannot read " + file);
        QTextStream in(&csv);
        in.readLine();
        std::vector<QStringList> rows;
        while (!in.atEnd())
            rows.push_back(in.readLine().split(','));
        if (std::ssize(rows) != amounts.importedMembers)
            throw Error(QString("The file holds %1 members").arg(rows.size()));
        bare->beginWriting();
        // The codes on file, as the import reads them: a row whose code is on file replaces that member, where one
        // added would make a second.
        std::set<QString> onFile;
        for (const QStringList& code : bare->query("SELECT ctmno FROM kd.ctm"))
            onFile.insert(code[0]);
        if (std::ranges::any_of(rows, [&](const QStringList& row) { return onFile.contains(row[0]); }))
            throw Error("A member of the file is on file already");
        bare->keepCopiesOnInsert(ctm);
        bare->insert("INSERT INTO kd.ctm (ctmno, ctmname, tel1, addressc, motel2) VALUES (?, ?, ?, ?, ?)", rows);
        bare->run("COMMIT");
    });
}

} // namespace

/// Staff, goods and fee items, and members imported from a file.
BenchModule masterDataBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "master-data",
                 .fill =
                     [](Sample& sample) {
                         addMasterData(sample);
                         addFeeItems(sample);
                     },
                 .copied = {{&goods}, {&dgoods}},
                 .renumbered = {{&goods.goodno, u'N'}}},
            },
        .cases =
            {
                {"import-members", 3, [](Context& c) { return onFreshCopies(c, importMembers); },
                 [](Context& c) { return onFreshCopies(c, bareImportMembers); }},
            },
    };
}

} // namespace kesta
