/*
 * Records user actions in a table without letting a failure of the log stop the work. A record is
 * built in memory with the time of that moment and appended to a list that the site holds; writing
 * then sends the whole list in one transaction, so records left earlier go in ahead of the newer
 * one. Preparation at the start makes the table and, past a fixed number of rows, empties it into
 * a CSV file under a table lock.
 */
#include "framework/library/operation_log.h"

#include "framework/library/site.h"
#include "platform/core/paths.h"
#include "platform/db/lock.h"
#include "platform/db/structure.h"
#include "platform/files/csv_writer.h"

namespace kesta {

SysqxlogTable::SysqxlogTable() : Table("", "sysqxlog") {}
const SysqxlogTable sysqxlog;

namespace {

// Exactly 10,000 records still stay; with one more, the next start moves all of them out, not just
// the surplus.
constexpr int mostRecords = 10'000;

QString commandCaption(const Site& site, const QString& command)
{
    static constexpr struct {
        const char *button, *chinese, *english;
    } captions[] = {
        {"newbtn", "新增", "New"},    {"seabtn", "查詢", "Inquiry"},     {"editbtn", "修改", "Modify"},
        {"delbtn", "刪除", "Delete"}, {"savebtn", "存檔", "Save"},       {"abortbtn", "放棄", "Abort"},
        {"prnbtn", "列印", "Print"},  {"showbtn", "調整", "Adjustment"},
    };
    // Blanks and case do not matter for the match, so " SaveBtn " is stored as 存檔 or Save. A
    // command that matches no button is returned as it was given.
    const QString name = command.trimmed().toLower();
    for (const auto& caption : captions)
        if (name == QLatin1String(caption.button))
            return site.text(caption.chinese, caption.english);
    return command;
}

QString freeArchivePath(const Site& site)
{
    const QString stem =
        site.folder().archives() + "/qxlog" + site.today().toDigits() + site.clock().now().toString("_HH");
    QString path = stem + ".csv";
    // A second archive within the same hour must not overwrite the first: when the name ending in
    // _14.csv is taken, _14_2.csv is tried, then _14_3.csv.
    for (int copy = 2; QFile::exists(path); ++copy)
        path = QString("%1_%2.csv").arg(stem).arg(copy);
    return path;
}

void archive(const Site& site)
{
    Transaction tx(site.db());
    // Counted again now that the caller holds the lock, since another workstation may have emptied
    // the table after the first count.
    if (tx.count(from(sysqxlog)) <= mostRecords)
        return;
    Columns columns = sysqxlog.columns();
    std::erase_if(columns, [](ColumnRef column) { return column.is(sysqxlog.rem); });
    makeFolder(site.folder().archives());
    // The rows are removed only after the file is written, so that an exception while writing
    // leaves them in the table.
    writeCsv(freeArchivePath(site), tx.rows(from(sysqxlog).select(columns)));
    tx.remove(sysqxlog, Condition());
    tx.commit();
}

Row logRecord(const Site& site, const QString& screenCaption, const QString& document, const QString& command,
              const QString& mark, const QString& note, const QString& remark)
{
    // Read once for both date and time, so that a record made at midnight cannot join one day's
    // date to the next day's time.
    const QDateTime now = site.clock().now();
    Row record(sysqxlog);
    record[sysqxlog.datadate] = Date(now.date());
    record[sysqxlog.sysname] = screenCaption;
    record[sysqxlog.tradeno] = document;
    record[sysqxlog.starttime] = now.toString("HH:mm:ss");
    record[sysqxlog.cmdname] = commandCaption(site, command);
    record[sysqxlog.hostid] = workstationName();
    record[sysqxlog.osuser] = systemUserName();
    record[sysqxlog.dbuser] = site.session().user;
    record[sysqxlog.okmark] = mark;
    record[sysqxlog.rem] = remark;
    record[sysqxlog.transnote] = site.today().toDigits() + u'/' + note + site.session().runId;
    return record;
}

/// Writes the records left for later, in one transaction. Giving up the wait for another workstation leaves them for
/// the next time; a failure drops them.
void writeRecords(const Site& site, bool tellFailure)
{
    std::vector<Row>& records = site.logLeftForLater();
    // Cancelled is itself an Error, so its handler has to come first; otherwise giving up the wait
    // would drop the records and show a warning.
    try {
        if (!tableExists(site.db(), sysqxlog))
            ensureTable(site.db(), sysqxlog);
        Transaction tx(site.db());
        for (const Row& record : records)
            tx.insert(record);
        tx.commit();
        // Cleared only after the commit: a wait given up before it keeps the whole list, and a
        // record once committed is not sent again.
        records.clear();
    } catch (const Cancelled&) {
        // The user would rather go on than wait for the log.
    } catch (const Error& failure) {
        records.clear();
        if (tellFailure)
            site.prompter().msgbox(site.text("WLOG通道無法建立", "WLog connection can not be established") + u'\n' +
                                   failure.message());
    }
}

} // namespace

void insertlog(const Site& site, const QString& screenCaption, const QString& document, const QString& command,
               const QString& mark, const QString& note, const QString& remark)
{
    if (!site.settings()[setting::operationLog])
        return;
    site.logLeftForLater().push_back(logRecord(site, screenCaption, document, command, mark, note, remark));
    writeRecords(site, true);
}

void insertlogWithTheNext(const Site& site, const QString& screenCaption, const QString& document,
                          const QString& command, const QString& mark)
{
    if (site.settings()[setting::operationLog])
        site.logLeftForLater().push_back(logRecord(site, screenCaption, document, command, mark, {}, {}));
}

void writeLeftRecords(const Site& site)
{
    // With nothing left over, this avoids looking for the table, and perhaps making it, at a site
    // whose log is switched off.
    if (!site.logLeftForLater().empty())
        writeRecords(site, false);
}

void prepareOperationLog(const Site& site)
{
    if (!site.settings()[setting::operationLog])
        return;
    ensureTable(site.db(), sysqxlog);
    if (site.db().count(from(sysqxlog)) <= mostRecords)
        return;
    site.prompter().msgbox("C封存異動記錄檔中,請稍後.........");
    do {
        // The lock lives as long as this `if`, and so covers the whole of `archive`. Without it
        // the user chooses: Yes puts the archive off until the next start, No goes round the loop
        // and tries again.
        if (const auto lock = Lock::tryOnTable(site.db(), sysqxlog))
            return archive(site);
    } while (!site.prompter().ask("Y異動記錄檔使用中無法封存,下次封存(是)或要等待(否)"));
}

} // namespace kesta
