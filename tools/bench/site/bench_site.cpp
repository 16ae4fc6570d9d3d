#include "bench/site/bench_site.h"

#include "bench/site/bench_attendance.h"
#include "bench/site/bench_courses.h"
#include "fees/charges/rules/charge_slips.h"
#include "framework/library/first_start.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "platform/db/maintenance.h"
#include "platform/devices/desktop.h"
#include "rentals/rules/rental_slips.h"
#include "requisition/rules/group_requisition.h"
#include "sample/data/sample.h"
#include "schema/schema.h"
#include "support/console_prompter.h"
#include "support/site/site_test.h"

#include <QDir>
#include <QUrl>
#include <libpq-fe.h>

#include <filesystem>

namespace kesta {

namespace {

/// Monthly fees from eight months ago to two months ahead; the first three are paid, one at each visit, so that
/// five are overdue.
constexpr int linesPerMember = 10;
constexpr int monthsAhead = 2;
constexpr int paymentsPerMember = 3;
constexpr int linesPerPayment = 1;

/// Written last, so that a site whose making was cut short is made again. Its name changes with what a site holds.
QString completeMark(const SitePlace& place)
{
    return place.folder + "/bench-complete-courses";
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

/// The tables that hold a member and what was charged, paid and posted for them.
const std::vector<const Table*>& memberTables()
{
    static const std::vector<const Table*> tables{
        &ctm,       &ctm2,    &ctmitem,  &mebenui, &mebplani, &charge,  &chargei, &chargeb, &chargebi,
        &paycharge, &paychai, &paychaib, &cash,    &cashi,    &id_recp, &gpreq,   &gpreqi,  &mrvalue,
        &mritem,    &sclass,  &classreg, &ccall,   &ccitem,   &goods,   &dgoods,  &borrow,  &britem,
        &ctmrec,    &wkmsg,   &mindata,  &critems, &critemo,  &critemo2};
    return tables;
}

/// Gives every code and document number of the small site its counterpart in each copy.
class Renumbering {
public:
    explicit Renumbering(const Reader& db)
    {
        addKind(db, ctm.ctmno, u'Z');
        addKind(db, charge.tradeno, u'Y');
        addKind(db, chargeb.tradeno, u'U');
        addKind(db, paycharge.cashino, u'X');
        addKind(db, cash.tradeno, u'W');
        addKind(db, id_recp.recpno, u'V');
        addKind(db, gpreq.tradeno, u'T');
        addKind(db, mrvalue.tradeno, u'S');
        addKind(db, sclass.sclassno, u'P');
        addKind(db, classreg.regidno, u'R');
        addKind(db, ccall.tradeno, u'Q');
        addKind(db, goods.goodno, u'N');
        addKind(db, borrow.tradeno, u'M');
        addKind(db, wkmsg.tradeno, u'L');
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

void addCharges(Sample& sample, Transaction& tx)
{
    const Date first = sample.site.today().firstOfMonth().addMonths(monthsAhead + 1 - linesPerMember).addDays(9);
    const Decimal fee = tx.lookUp(costi.eamt, costi.itemno == "A01");
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.groupno}))) {
        Row header(charge);
        header[charge.tradeno] = *takeNumber(tx, sample.site, numbering::charge());
        header[charge.datadate] = first.addMonths(-1);
        header[charge.ctmno] = member[ctm.ctmno];
        header[charge.score] = "月費";
        Rows lines(chargei);
        for (int month = 0; month < linesPerMember; ++month) {
            Row& line = lines.add();
            line[chargei.itemno] = "A01";
            line[chargei.amount] = fee;
            line[chargei.exdate] = first.addMonths(month);
            line[chargei.rem] = QString("%1月份").arg(first.addMonths(month).month());
            line[chargei.groupno] = member[ctm.groupno];
        }
        createChargeSlip(tx, header, lines);
    }
}

void addPayments(Sample& sample, Transaction& tx)
{
    const Rows lines = tx.rows(from(chargei).orderBy({chargei.ctmno, chargei.exdate}));
    const QStringList numbers =
        *takeNumbers(tx, sample.site, numbering::payment(), {}, lines.size() / linesPerMember * paymentsPerMember);
    int number = 0;
    for (int first = 0; first < lines.size(); first += linesPerMember) {
        for (int visit = 0; visit < paymentsPerMember; ++visit) {
            Rows due(lines.shape());
            for (int line = 0; line < linesPerPayment; ++line)
                due.add(lines[first + visit * linesPerPayment + line]);
            const Date date = due[due.size() - 1][chargei.exdate].addDays(sample.between(0, 6));
            payAtDesk(sample, tx, date, due, numbers[number++]);
        }
    }
}

/// Each member has a visit file, and one open to-do item in his name.
void addVisitFilesAndTodos(Sample& sample, Transaction& tx)
{
    const Rows staff = tx.rows(from(sales));
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.ctmname}))) {
        Row file(ctmrec);
        file[ctmrec.ctmno] = member[ctm.ctmno];
        file[ctmrec.datadate] = sample.site.today().addDays(-sample.between(0, 365));
        file[ctmrec.mcontact] = member[ctm.ctmname];
        file[ctmrec.salesno] = sample.oneOf(staff)[sales.salesno];
        tx.insert(file);
        Row item(wkmsg);
        item[wkmsg.tradeno] = *takeNumber(tx, sample.site, numbering::todo());
        item[wkmsg.tradedate] = file[ctmrec.datadate];
        item[wkmsg.tradetime] = "10:00:00";
        item[wkmsg.wksub] = "回電 " + member[ctm.ctmname];
        item[wkmsg.salesno] = file[ctmrec.salesno];
        item[wkmsg.impmark] = sample.between(0, 9);
        tx.insert(item);
    }
}

/// Published goods, 5,000 on the large site, and a rental of one of them by each member.
void addRentals(Sample& sample, Transaction& tx)
{
    constexpr int published = 50;
    for (int number = 1; number <= published; ++number)
        addRow(tx, goods,
               {{goods.goodno, "RB" + zeroFilled(number, 3)},
                {goods.goodname, "租借器材"},
                {goods.kindno, "租借器材"},
                {goods.quantity, 100},
                {goods.omark, 1}});
    for (int number = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.indate}))) {
        Document rental{Row(borrow), {}};
        rental.lines.emplace_back(britem);
        rental.header[borrow.tradeno] = *takeNumber(tx, sample.site, numbering::rental());
        rental.header[borrow.tradedate] = member[ctm.indate];
        rental.header[borrow.ctmno] = member[ctm.ctmno];
        rental.header[borrow.pretdate] = member[ctm.indate].addDays(7);
        Row& line = rental[britem].add();
        line[britem.goodno] = "RB" + zeroFilled(number++ % published + 1, 3);
        line[britem.tradeqty] = 1;
        tidyLines(rental, rentalDetails());
        givePermanentNumbers(rental, rentalDetails());
        saveRental(tx, rental);
    }
}

/// A new person in the copy of a member, so that names and telephones spread as in a real club.
void renewPerson(Sample& sample, Row& member)
{
    const QString name = sample.personName();
    member[ctm.ctmname] = name;
    member[ctm.shortname] = name.mid(1);
    member[ctm.tel1] = "02-2" + sample.digits(7);
    member[ctm.motel2] = "09" + sample.digits(8);
    member[ctm.addressc] = sample.address();
    member[ctm.email] = member[ctm.ctmno].toLower() + "@example.com";
    member[ctm.cardno] = "8" + sample.digits(9);
}

} // namespace

/// Ten items asked for by each member, half of them handed out.
void addRequisitions(Transaction& tx)
{
    const Rows goodsOnFile = tx.rows(from(goods).orderBy({goods.goodno}));
    Rows items(gpreqi);
    for (int index = 0; index < 10 && !goodsOnFile.empty(); ++index) {
        const Row& item = goodsOnFile[index % goodsOnFile.size()];
        Row& line = items.add();
        line[gpreqi.goodno] = item[goods.goodno];
        line[gpreqi.tradeqty] = 2;
        line[gpreqi.saleprice] = item[goods.listprice];
    }
    for (int number = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}))) {
        const QString code = "Q" + zeroFilled(++number, 5);
        addGroupRequisition(tx, {.number = code, .member = member[ctm.ctmno], .items = items}, Date(2026, 3, 1));
        tx.update(gpreqi, {{gpreqi.shipqty, 2}}, gpreqi.tradeno == code && gpreqi.pkno <= 5);
    }
}

void fillSmallSite(Site& site, int members)
{
    setUpSampleSite(site);
    site.settings().set(setting::paymentWritesVoucher, true);
    Sample sample(site, members);
    addMasterData(sample);
    addFeeItems(sample);
    addMembers(sample);
    addMemberValues(sample);
    Transaction tx(site.db());
    addCharges(sample, tx);
    addPayments(sample, tx);
    addRequisitions(tx);
    addBenchCourses(sample, tx);
    addRentals(sample, tx);
    addVisitFilesAndTodos(sample, tx);
    addBenchVisits(sample, tx);
    tx.commit();
    addCourses(sample);
    addRegistrations(sample, 3);
    site.settings().save();
}

void repeatMembers(Site& site, int members, const std::function<void(int done)>& progress)
{
    Database& db = site.db();
    const int small = int(db.count(from(ctm)));
    const Renumbering renumbering(db);
    struct Pattern {
        const Table* table;
        Rows rows;
        std::vector<int> keyed;
    };
    std::vector<Pattern> patterns;
    for (const Table* table : memberTables()) {
        Rows rows = db.rows(from(*table));
        std::vector<int> keyed = renumbering.keyedColumns(rows);
        patterns.push_back({table, std::move(rows), std::move(keyed)});
    }

    Sample sample(site, members);
    Transaction tx(db);
    for (int copy = 1; copy * small < members; ++copy) {
        for (const auto& [table, rows, keyed] : patterns) {
            for (const Row& stored : rows) {
                Row row = stored.asNew();
                for (const int index : keyed)
                    row.set(*row.columns()[index], renumbering.inCopy(stored.value(index).as<QString>(), copy));
                if (table == &ctm)
                    renewPerson(sample, row);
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
    if (!place.url.isEmpty())
        runOnServer("ANALYZE", place.url);
}

SitePlace BenchSites::copy(const SitePlace& from, const QString& name)
{
    const SitePlace place = placeOf(name);
    remove(place);
    std::filesystem::copy(from.folder.toStdString(), place.folder.toStdString(),
                          std::filesystem::copy_options::recursive);
    if (!place.url.isEmpty()) {
        runOnServer(
            QString("CREATE DATABASE %1 TEMPLATE %2").arg(QUrl(place.url).path().mid(1), QUrl(from.url).path().mid(1)));
        Settings settings(WorkingFolder::settingsFileIn(place.folder));
        settings.load();
        settings.set(setting::databaseUrl, place.url);
        settings.save();
    }
    return place;
}

} // namespace kesta
