/*
 * Plans and carries out the maintenance pass and the rebuild of the site's own containers. The
 * planning functions turn typed text into a plan, with a question where data would go, and change
 * nothing themselves. The working functions take that plan, refuse unless they have the data to
 * themselves, and make the copies it calls for before they touch a row. Progress is scaled to the
 * tables of all containers. A rebuild from a folder ends with the step that `bringUpToDate`
 * returns, which a restore can use as well.
 */
#include "admin/rules/data_maintenance.h"

#include "admin/rules/login.h"
#include "admin/rules/safety_copy.h"
#include "fees/payments/rules/older_payments.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/maintenance.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr auto sharedPhrases = "共用片語";
constexpr auto keptInBak = "(目前的資料會先備份到 bak 下的日期目錄),是否繼續";

qint64 tableCount(const ContainerList& list)
{
    qint64 count = 0;
    for (const Container* container : list)
        count += qint64(container->tables.size());
    return count;
}

/// Linked containers count as done from the start.
Progress shareOfAllTables(const Progress& progress)
{
    // With 50 tables in all and 40 of them our own, the first one finished is reported as 50 - 40
    // + 1 = 11 of 50.
    return Progress(
        [progress, all = tableCount(containers())](qint64 done, qint64 total) { progress(all - total + done, all); });
}

/// Where the data are of an older structure, some tables are not there yet.
std::vector<const Table*> existingTables(const Reader& db, const Container& container)
{
    const std::deque<StoredTable> stored = storedTables(db, container.name);
    std::vector<const Table*> tables = container.tables;
    std::erase_if(tables,
                  [&](const Table* table) { return std::ranges::count(stored, table->name(), &Table::name) == 0; });
    return tables;
}

void emptyTables(Site& site)
{
    // One transaction spans the tables of all own containers, so they are emptied together.
    // `avoidLockOut` follows the commit, since it has to deal with the emptied data.
    Transaction tx(site.db());
    for (const Container* container : site.db().ownContainers())
        for (const Table* table : existingTables(tx, *container))
            tx.remove(*table, {});
    tx.commit();
    avoidLockOut(site);
}

/// Phrases without a group join the shared one, after those that it has.
void moveLoosePhrases(Transaction& tx)
{
    Row group = tx.find(phmst.phmstno, sharedPhrases).value_or(Row(phmst));
    const Decimal highest = tx.highest(phrase.pkno, phrase.phmstno == sharedPhrases).toNumber();
    // Numbering goes on from the larger of the group's counter and the highest number in use, so a
    // counter that lags behind gives no number twice: with a counter of 7 and a highest number of
    // 9, the next phrase gets 10.
    Decimal number = std::max(group[phmst.imaxno], highest);
    const Rows loose = tx.rows(from(phrase).where(isEmpty(phrase.phmstno)));
    for (const Row& row : loose) {
        Row moved = row.asNew();
        moved[phrase.phmstno] = sharedPhrases;
        moved[phrase.pkno] = number += 1;
        tx.insert(moved);
        tx.remove(row);
    }
    // Without loose phrases nothing is written, unless there is no group at all; then the shared
    // one is created.
    if (loose.empty() && tx.exists(from(phmst)))
        return;
    group[phmst.phmstno] = sharedPhrases;
    group[phmst.imaxno] = number;
    tx.save(group);
}

QString sampleFolder(const Site& site)
{
    const QDir working(site.folder().path());
    // The name filter ignores case, so a folder spelled `SMP` is found under its own spelling.
    // Where there is none, the plain name is returned, and `planRefill` refuses it for want of
    // containers.
    return working.filePath(working.entryList({"smp"}, QDir::Dirs).value(0, "smp"));
}

Outcome<UpdatePlan> planRefill(const Site& site, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const ContainerList found = soundContainersIn(folder, site.db().ownContainers());
    if (found.empty())
        return Refusal{"W目錄 " + shown + " 中沒有資料庫,資料未變動"};
    // Containers that the folder lacks do not stop the plan. They end up empty, so the question
    // names them.
    const QString lacking = namesLacking(site, found);
    const QString emptied = lacking.isEmpty() ? QString() : ",其中沒有的資料庫 " + lacking + " 將成為空白";
    return UpdatePlan{.source = folder,
                      .question = "Y將以 " + shown + " 的資料取代目前所有的資料" + emptied + keptInBak};
}

} // namespace

Outcome<MaintenancePlan> planMaintenance(const Site& site, const QString& typed)
{
    const QString text = typed.trimmed();
    // Case counts here: `zap` is no command and falls through to the plain pass.
    if (text == "ZAP")
        return MaintenancePlan{.emptiesTables = true, .question = QString("Y將清除所有資料表的資料") + keptInBak};
    if (!text.startsWith(u'#') || !text.contains(u'@'))
        return MaintenancePlan{};
    // From `#CTM@text` this takes `CTM`, and the command is all that follows the first `@`, later
    // `@` signs included. The name must be that of a known table, in capitals, and not in a linked
    // container.
    const QString name = text.mid(1).section(u'@', 0, 0);
    const Table* table = findTable(name);
    if (!table || name != name.toUpper() || site.db().location().linked.contains(table->container()))
        return Refusal{"W本系統沒有資料表 " + name + "(名稱須大寫),指令未執行"};
    return MaintenancePlan{.command = text.section(u'@', 1)};
}

Verdict maintainData(Site& site, const MaintenancePlan& plan, const Progress& progress)
{
    Database& db = site.db();
    const auto alone = aloneWithData(site, db);
    if (alone.refused())
        return alone.refusal();
    // The copy has to come before the tables are emptied, since afterwards there would be nothing
    // left to save. A typed command gets its own copy through `TypedStatements`.
    if (plan.emptiesTables) {
        makeSafetyCopy(site);
        emptyTables(site);
    }
    if (!plan.command.isEmpty())
        TypedStatements(site).run(plan.command);

    const Progress share = shareOfAllTables(progress);
    const qint64 total = tableCount(db.ownContainers());
    qint64 done = 0;
    for (const Container* container : db.ownContainers()) {
        // Reindexing and compacting get only the tables that are stored, as data of an older
        // structure may lack some of those in the schema.
        const Container existing{container->name, existingTables(db, *container)};
        for (const Table* table : existing.tables) {
            reindex(db, *table);
            share(++done, total);
        }
        if (!existing.tables.empty())
            compact(db, existing);
    }
    // `total` also counts tables that are not stored, which `done` never reaches, so this call
    // brings the progress to its end.
    share(total, total);
    return {};
}

Outcome<UpdatePlan> planUpdate(const Site& site, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return Refusal{"W 目錄不可為空白，請輸入"};
    // Case and the kind of slash do not matter here, so `bak/` also keeps the data. `NEW` and
    // `SMP` must be in capitals; `new` would be taken as the name of a folder.
    if (text.toUpper().replace(u'/', u'\\') == updateInPlace)
        return UpdatePlan{.keepsData = true};
    if (text == "NEW")
        return UpdatePlan{.question = QString("Y將重建空白的資料庫,清除所有的資料") + keptInBak};
    return planRefill(site, text == "SMP" ? sampleFolder(site) : resolvePath(site.folder().data(), text));
}

Verdict updateStructure(Site& site, const UpdatePlan& plan, const Progress& progress)
{
    Database& db = site.db();
    const auto alone = aloneWithData(site, db);
    if (alone.refused())
        return alone.refusal();
    if (plan.keepsData) {
        // Data that are to be kept must prove sound first. The standing backup is then renewed,
        // unless it holds more than the present data, which would otherwise replace the fuller
        // set.
        requireSoundData(site);
        if (!backupHoldsMore(db, site.folder().backups()))
            writeBackup(site, db, site.folder().backups(), "資料備份中(1)......,請稍後!");
    }
    // This copy is more than a precaution: when the data are kept, it is the source that the
    // rebuilt containers are filled from, so it must be complete before `rebuildContainers` runs.
    const QString copy = makeSafetyCopy(site);

    site.prompter().status("資料結構更新中,請稍後!.............");
    Rebuild rebuild{.source = plan.keepsData ? copy : plan.source, .progress = shareOfAllTables(progress)};
    // A blank source, as `NEW` gives, leaves the containers empty and needs no finishing step.
    if (!rebuild.source.isEmpty()) {
        site.prompter().status("資料回覆中請稍後!.............");
        rebuild.finish = bringUpToDate(site, rebuild.source);
    }
    rebuildContainers(db, rebuild);
    rebuild.progress(1, 1);
    if (!plan.keepsData)
        avoidLockOut(site);
    return {};
}

std::function<void(Transaction&)> bringUpToDate(const Site& site, const QString& folder)
{
    // Data made before the ledger kept its records have them written once; data that have them keep them.
    const bool recordsPayments = !holdsLedgerRecords(folder);
    return [recordsPayments, decimals = site.decimals().amount](Transaction& tx) {
        moveLoosePhrases(tx);
        protectClearPasswords(tx);
        if (recordsPayments)
            recordOlderPayments(tx, decimals);
    };
}

SqlResult TypedStatements::run(const QString& statement, const std::vector<Value>& parameters)
{
    // Whatever does not begin with SELECT counts as a change, even if it only reads. `copied_` is
    // set after the copy is made, so if that throws, the statement does not run and the next one
    // tries again.
    if (!copied_ && !statement.trimmed().startsWith("SELECT", Qt::CaseInsensitive)) {
        makeSafetyCopy(site_);
        copied_ = true;
    }
    return runSql(site_.db(), statement, parameters);
}

QString summaryOf(const SqlResult& result)
{
    constexpr size_t mostRows = 15;
    constexpr int mostBytes = 100;
    // A result without columns comes from a statement that changed rows. Otherwise 40 rows give a
    // heading, the first 15 rows and a last line with the full count of 40.
    if (result.columns.isEmpty())
        return QString("異動 %1 筆").arg(result.changed);
    QStringList lines{cutToWidth(result.columns.join(" | "), mostBytes)};
    for (const QList<Value>& row : result.rows | std::views::take(mostRows)) {
        QStringList cells;
        for (const Value& value : row)
            cells << value.toString();
        lines << cutToWidth(cells.join(" | "), mostBytes);
    }
    return (lines << QString("共 %1 筆").arg(result.rows.size())).join(u'\n');
}

} // namespace kesta
