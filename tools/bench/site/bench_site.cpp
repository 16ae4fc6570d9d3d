#include "bench/site/bench_site.h"

#include "bench/modules/bench_module.h"
#include "framework/library/first_start.h"
#include "platform/core/text.h"
#include "platform/db/maintenance.h"
#include "platform/devices/desktop.h"
#include "sample/data/sample.h"
#include "schema/schema.h"
#include "support/console_prompter.h"
#include "support/site/site_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>

namespace kesta {

namespace {

/// Every file of the folder written out to the disk, so that the first commit on a copy does not write out the copy
/// with its own pages.
void putFilesOnDisk(const QString& folder)
{
    for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (file < 0 || ::fsync(file) != 0)
            throw Error("Cannot sync " + path);
        ::close(file);
    }
}

/// Written last, so that a site whose making was cut short is made again. Its name changes with what a site holds.
QString completeMark(const SitePlace& place)
{
    return place.folder + "/bench-complete-records";
}

/// The name of the site's database on the server.
QString databaseOf(const SitePlace& place)
{
    return QUrl(place.url).path().mid(1);
}

/// A text as an SQL literal.
QString quotedText(QString text)
{
    return '\'' + text.replace('\'', "''") + '\'';
}

/// Gives every code and document number of the small site its counterpart in each copy.
class Renumbering {
public:
    Renumbering(const Reader& db, const std::vector<const SiteStep*>& steps)
    {
        for (const SiteStep* step : steps) {
            for (const auto& [column, letter] : step->renumbered)
                addKind(db, *column, letter);
        }
    }

    /// The positions of the table's columns that hold codes or numbers in some stored row.
    std::vector<int> keyedColumns(const Rows& rows) const
    {
        std::vector<int> keyed;
        for (int index = 0; index < int(rows.columns().size()); ++index) {
            if (rows.columns()[index]->isText() && std::ranges::any_of(rows, [&](const Row& row) {
                    return numbers_.contains(row.value(index).as<QString>());
                }))
                keyed.push_back(index);
        }
        return keyed;
    }

    /// The copy's counterpart, or the text itself.
    QString inCopy(const QString& text, int copy) const
    {
        const auto found = numbers_.find(text);
        if (found == numbers_.end())
            return text;
        const auto& [letter, index, count] = *found;
        return letter + zeroFilled(qint64(copy) * count + index + 1, 7);
    }

private:
    struct Number {
        QChar letter;
        int index, count;
    };

    void addKind(const Reader& db, const TextColumn& column, QChar letter)
    {
        const Rows rows = db.rows(from(*column.table()).select({column}));
        for (int index = 0; const Row& row : rows)
            numbers_.insert(row[column], {letter, index++, rows.size()});
    }

    QHash<QString, Number> numbers_;
};

} // namespace

void fillSmallSite(Site& site, int members)
{
    setUpSampleSite(site);
    site.settings().set(setting::paymentWritesVoucher, true);
    Sample sample(site, members);
    for (const SiteStep* step : siteSteps()) {
        if (step->fill)
            step->fill(sample);
    }
    site.settings().save();
}

void repeatMembers(Site& site, int members, const std::function<void(int done)>& progress)
{
    Database& db = site.db();
    const int small = int(db.count(from(ctm)));
    const std::vector<const SiteStep*> steps = siteSteps();
    const Renumbering renumbering(db, steps);
    struct Pattern {
        const CopiedTable* copied;
        Rows rows;
        std::vector<int> keyed;
    };
    std::vector<Pattern> patterns;
    for (const SiteStep* step : steps) {
        for (const CopiedTable& copied : step->copied) {
            Rows rows = db.rows(from(*copied.table));
            std::vector<int> keyed = renumbering.keyedColumns(rows);
            patterns.push_back({&copied, std::move(rows), std::move(keyed)});
        }
    }

    Sample sample(site, members);
    Transaction tx(db);
    for (int copy = 1; copy * small < members; ++copy) {
        for (const auto& [copied, rows, keyed] : patterns) {
            for (const Row& stored : rows) {
                Row row = stored.asNew();
                for (const int index : keyed)
                    row.set(*row.columns()[index], renumbering.inCopy(stored.value(index).as<QString>(), copy));
                if (copied->renew)
                    copied->renew(sample, row);
                tx.insert(row);
            }
        }
        progress((copy + 1) * small);
    }
    tx.commit();
}

BenchSites::BenchSites(QString root, QString server, QString prefix)
    : root_(std::move(root)), server_(std::move(server)), prefix_(std::move(prefix))
{
    QDir().mkpath(root_);
}

SitePlace BenchSites::placeOf(const QString& name) const
{
    SitePlace place{root_ + '/' + (server_.isEmpty() ? "sqlite-" : "postgres-") + name, {}};
    if (!server_.isEmpty()) {
        QUrl url(server_);
        url.setPath('/' + prefix_ + QString(name).replace(u'-', u'_'));
        place.url = url.toString();
    }
    return place;
}

bool BenchSites::isComplete(const SitePlace& place) const
{
    QFile mark(completeMark(place));
    return mark.open(QIODevice::ReadOnly) && QString::fromUtf8(mark.readAll()) == place.url;
}

void BenchSites::markComplete(const SitePlace& place) const
{
    QFile mark(completeMark(place));
    if (!mark.open(QIODevice::WriteOnly) || mark.write(place.url.toUtf8()) < 0)
        throw Error("Cannot write " + mark.fileName());
    // The database says whose site it holds, so that another folder does not make its own over it.
    if (!place.url.isEmpty())
        runOnServer(QString("COMMENT ON DATABASE %1 IS %2").arg(databaseOf(place), quotedText(place.folder)));
}

QString BenchSites::runOnServer(const QString& statement, const QString& database) const
{
    const QString url = database.isEmpty() ? server_ : database;
    std::unique_ptr<PGconn, void (*)(PGconn*)> server(PQconnectdb(url.toUtf8().constData()), PQfinish);
    if (PQstatus(server.get()) != CONNECTION_OK)
        throw Error(QString("Cannot reach the server: ") + PQerrorMessage(server.get()));
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(server.get(), statement.toUtf8().constData()),
                                                          PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Error(statement + ": " + PQerrorMessage(server.get()));
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
}

void BenchSites::makeEmpty(const SitePlace& place) const
{
    remove(place);
    if (!place.url.isEmpty())
        runOnServer("CREATE DATABASE " + QUrl(place.url).path().mid(1));
    Settings settings(WorkingFolder::settingsFileIn(place.folder));
    QDir().mkpath(place.folder);
    applyInitialSettings(settings);
    settings.set(setting::databaseUrl, place.url);
    settings.save();
    WorkingFolder(place.folder, settings).makeFolders();
    ConsolePrompter prompter;
    const auto desktop = systemDesktop();
    const Site site(place.folder, prompter, *desktop);
    createMissingContainers(site);
}

void BenchSites::remove(const SitePlace& place) const
{
    if (!place.url.isEmpty()) {
        const QString owner =
            runOnServer("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = " +
                        quotedText(databaseOf(place)));
        if (!owner.isEmpty() && owner != place.folder && isComplete({owner, place.url}))
            throw Error(QString("%1 holds the site in %2; another folder on this server needs another --prefix")
                            .arg(databaseOf(place), owner));
    }
    QDir(place.folder).removeRecursively();
    if (!place.url.isEmpty())
        runOnServer("DROP DATABASE IF EXISTS " + databaseOf(place) + " WITH (FORCE)");
}

void BenchSites::upgradeIfDue(const SitePlace& place) const
{
    Workstation desk(place.folder);
    if (isStructureCurrent(desk.site))
        return;
    // The sites kept that were made from this one are made again from it: their own tables, which the catalogue
    // does not know, would have them upgraded at every use.
    const QString made = QFileInfo(place.folder).fileName() + '-';
    for (const QString& kept : QDir(root_).entryList({made + '*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        remove(placeOf(kept.section(u'-', 1)));
    // As the program's upgrade does it: the rows go into containers built anew, by way of a backup.
    std::fprintf(stderr, "Upgrading the structure of %s\n", qPrintable(place.folder));
    const QString backup = place.folder + "/upgrade";
    backUpContainers(desk.site.db(), backup);
    rebuildContainers(desk.site.db(), {.source = backup});
    QDir(backup).removeRecursively();
    analyse(place);
}

SitePlace BenchSites::small(int members)
{
    const SitePlace place = placeOf(QString::number(members));
    if (isComplete(place)) {
        upgradeIfDue(place);
        return place;
    }
    QElapsedTimer timer;
    timer.start();
    makeEmpty(place);
    {
        Workstation desk(place.folder);
        fillSmallSite(desk.site, members);
    }
    // The large site starts as a copy of this one and grows in one transaction, in which the server never gathers
    // statistics: without them it plans the triggers' lookup of each row's member as a walk of every member.
    analyse(place);
    markComplete(place);
    std::fprintf(stderr, "The site of %d members made in %.1f s\n", members, timer.elapsed() / 1000.0);
    return place;
}

SitePlace BenchSites::large(int small, int members)
{
    const SitePlace place = placeOf(QString::number(members));
    if (isComplete(place)) {
        upgradeIfDue(place);
        return place;
    }
    const SitePlace pattern = this->small(small);
    QElapsedTimer timer;
    timer.start();
    const SitePlace made = copy(pattern, QString::number(members));
    QFile::remove(completeMark(made));
    {
        Workstation desk(made.folder);
        repeatMembers(desk.site, members,
                      [&](int done) { std::fprintf(stderr, "\r%d members, %lld s", done, timer.elapsed() / 1000); });
        std::fprintf(stderr, "\n");
    }
    analyse(made);
    markComplete(made);
    std::fprintf(stderr, "The site of %d members made from the site of %d in %.1f s\n", members, small,
                 timer.elapsed() / 1000.0);
    return made;
}

void BenchSites::analyse(const SitePlace& place) const
{
    if (!place.url.isEmpty()) {
        runOnServer("VACUUM (ANALYZE)", place.url);
        // What the vacuum wrote goes out now, not under a case's clock; a server may let only its superusers ask.
        try {
            runOnServer("CHECKPOINT", place.url);
        } catch (const Error& refused) {
            std::fprintf(stderr, "No checkpoint after the vacuum: %s\n", qPrintable(refused.message()));
        }
    }
}

SitePlace BenchSites::kept(const SitePlace& from, const QString& name,
                           const std::function<void(const SitePlace&)>& fill)
{
    const QString whole = QFileInfo(from.folder).fileName().section(u'-', 1) + '-' + name;
    const SitePlace place = placeOf(whole);
    if (isComplete(place))
        return place;
    QElapsedTimer timer;
    timer.start();
    const SitePlace made = copy(from, whole);
    QFile::remove(completeMark(made));
    fill(made);
    putFilesOnDisk(made.folder);
    analyse(made);
    markComplete(made);
    std::fprintf(stderr, "The site %s made in %.1f s\n", qPrintable(whole), timer.elapsed() / 1000.0);
    return made;
}

SitePlace BenchSites::copy(const SitePlace& from, const QString& name)
{
    const SitePlace place = placeOf(name);
    remove(place);
    std::filesystem::copy(from.folder.toStdString(), place.folder.toStdString(),
                          std::filesystem::copy_options::recursive);
    putFilesOnDisk(place.folder);
    if (!place.url.isEmpty()) {
        // From version 15 a server copies a template through its write-ahead log, block by block, unless told to
        // copy the files: for a site of 100,000 members 21 s against 5 s a copy, and the write cases copy at every
        // turn.
        const bool copiesFiles = runOnServer("SHOW server_version_num").toInt() >= 150000;
        runOnServer(QString("CREATE DATABASE %1 TEMPLATE %2%3")
                        .arg(QUrl(place.url).path().mid(1), QUrl(from.url).path().mid(1),
                             copiesFiles ? " STRATEGY FILE_COPY" : ""));
        Settings settings(WorkingFolder::settingsFileIn(place.folder));
        settings.load();
        settings.set(setting::databaseUrl, place.url);
        settings.save();
    }
    return place;
}

} // namespace kesta
