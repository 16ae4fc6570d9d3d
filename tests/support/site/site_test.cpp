/*
 * Sets up a site folder with its own database and settings, opens workstations on it with a
 * stopped clock, and offers text dumps of the tables and of stray files for tests to compare.
 */
#include "support/site/site_test.h"

#include "framework/library/first_start.h"
#include "schema/schema.h"

#include <QDirIterator>

namespace kesta {

Workstation::Workstation(const QString& folder) : site(folder, prompter, desktop), db(site.db())
{
    // A fixed day keeps results from depending on when the tests run; a test may set another
    // afterwards.
    setNow(Date(2026, 3, 16));
}

Row Workstation::addRow(const Table& table, const std::vector<Assignment>& values)
{
    Row row(table);
    for (const Assignment& given : values)
        row.set(*given.column, given.value);
    Transaction tx(db);
    tx.save(row);
    tx.commit();
    return row;
}

void Workstation::setNow(Date date, QTime time)
{
    site.clock().stopAt(QDateTime(date.toQDate(), time));
    site.refreshWorkingDate();
}

std::unique_ptr<Workstation> Workstation::otherWorkstation()
{
    auto other = std::make_unique<Workstation>(site.folder().path());
    // The settings are copied from memory, so changes not yet saved to the file reach the other
    // workstation too.
    other->site.settings() = site.settings();
    other->setNow(site.today(), site.clock().now().time());
    return other;
}

NewSiteFolder::NewSiteFolder(Engine engine) : place_(engine, containers())
{
    Settings settings(WorkingFolder::settingsFileIn(siteFolder()));
    applyInitialSettings(settings);
    // Set after the initial settings, so that they cannot replace the test's own database address.
    settings.set(setting::databaseUrl, place_.location().url);
    settings.save();
    WorkingFolder(siteFolder(), settings).makeFolders();
}

// Workstation opens its site on the folder, which must therefore have its settings saved and its
// subfolders made first.
TestSite::TestSite(Engine engine) : NewSiteFolder(engine), Workstation(siteFolder()) {}

QString contentsOf(const Reader& db)
{
    QString all;
    for (const Container* container : containers())
        for (const Table* table : container->tables)
            for (const Row& row : db.rows(from(*table))) {
                // Each row starts a new line with its table's name, then its values, as in
                // "name|a|b", so a difference shows which table it is in.
                all += u'\n' + table->name();
                for (const ColumnRef column : table->columns())
                    all += u'|' + row.value(*column).toString();
            }
    return all;
}

QStringList leftoversIn(const QString& folder)
{
    QStringList left;
    for (QDirIterator each(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
         each.hasNext();) {
        // This call moves the iterator on, and filePath below then refers to the same entry.
        const QString name = QFileInfo(each.next()).fileName();
        // The trailing dot in "sysinit.ovl." matters: a file named just "sysinit.ovl" is not
        // counted, but one with a further suffix is.
        if (name.startsWith("kesta-aside") || name.startsWith("kesta-incoming") || name.endsWith("-journal") ||
            name.contains(".kesta-copy") || name.startsWith("sysinit.ovl.") || name.startsWith("kesta-restore") ||
            name.startsWith("kesta-move.") || name == "kesta-then")
            left << QDir(folder).relativeFilePath(each.filePath());
    }
    return left;
}

} // namespace kesta
