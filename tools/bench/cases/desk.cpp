#include "bench/cases/desk.h"

#include "platform/core/text.h"

#include <QDir>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kesta {

Amounts amounts;

const QString searchedName = "陳怡君";

QString memberCode(int number)
{
    return "Z" + zeroFilled(number, 7);
}

Repetition atDesk(const SitePlace& place, std::function<double(Desk&, int)> body)
{
    auto desk = std::make_shared<Desk>(place);
    return [desk, body](int repetition) { return body(*desk, repetition); };
}

Repetition onFreshCopies(BenchContext& context, std::function<double(const SitePlace&, int)> body)
{
    return [&context, body](int repetition) {
        const SitePlace copy = context.sites.copy(context.large, "copy");
        const double ms = body(copy, repetition);
        context.sites.remove(copy);
        return ms;
    };
}

Repetition onTheSiteIfServed(BenchContext& context, std::function<double(const SitePlace&, int)> body)
{
    if (context.large.url.isEmpty())
        return onFreshCopies(context, body);
    return [&context, body](int repetition) {
        const double ms = body(context.large, repetition);
        QDir backups(context.large.folder + "/bak");
        for (const QString& made : backups.entryList({"bench*", "bare*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(backups.filePath(made)).removeRecursively();
        return ms;
    };
}

Repetition bare(const SitePlace& place, std::function<double(Bare&, int)> body)
{
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [connection, body](int repetition) { return body(*connection, repetition); };
}

double openAndDraw(Desk& desk, const QString& screenId)
{
    const double ms = timed([&] {
        desk.clerk.open(screenId);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double openAndQuit(Desk& desk, const QString& screenId)
{
    const double ms = timed([&] {
        desk.clerk.open(screenId);
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

double searchByName(Desk& desk, const QString& screenId)
{
    desk.clerk.open(screenId);
    const double ms = timed([&] {
        desk.clerk.type("客戶會員名稱", searchedName).press("確定");
        desk.paint();
    });
    // A small site may have that name only once, which the search takes without a list.
    if (!desk.clerk.screenId().isEmpty())
        desk.clerk.press("quitbtn");
    return ms;
}

double resort(Desk& desk, const QString& screenId, const QString& first, const QString& second, int repetition)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    desk.clerk.choose("排序欄位", first);
    return timed([&] {
        desk.clerk.choose("排序欄位", second);
        desk.paint();
    });
}

double stepOn(Desk& desk, const QString& screenId, int repetition)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    return timed([&] {
        desk.clerk.press("nextbtn");
        desk.paint();
    });
}

BareList::BareList(const QStringList& heads) : window_(std::make_unique<QWidget>())
{
    installTheme();
    window_->resize(1366, 700);
    table_ = new QTableWidget(0, int(heads.size()));
    table_->setHorizontalHeaderLabels(heads);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(window_.get()))->addWidget(table_);
    window_->show();
    QApplication::processEvents();
}

BareList::~BareList() = default;

void BareList::show(const std::vector<QStringList>& rows)
{
    table_->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < table_->columnCount(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(rows[size_t(row)].value(column)));
    }
    QApplication::processEvents();
    window_->repaint();
}

double bareBatchCharge(const SitePlace& place, int)
{
    const auto bare = Bare::open(place);
    std::vector<QStringList> slips, lines;
    for (int member = 0; member < amounts.batchMembers; ++member) {
        const QString number = "F" + zeroFilled(member, 7), code = memberCode(amounts.firstCopied + member);
        slips.push_back({number, "2026-03-16", code, "1500"});
        lines.push_back({number, "1", code, "A01", "1500", "2026-04-10", "四月"});
    }
    return timed([&] {
        bare->run("BEGIN");
        bare->insert("INSERT INTO mq.charge (tradeno, datadate, ctmno, tamount) VALUES (?, ?, ?, ?)", slips);
        bare->insert("INSERT INTO mq.chargei (tradeno, line_no, ctmno, itemno, amount, exdate, rem) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     lines);
        bare->run("COMMIT");
    });
}

void sizeCasesFor(int small, int members)
{
    const int copied = members - small;
    amounts = {.firstCopied = small + 1,
               .copied = copied,
               .batchMembers = std::min(10'000, copied),
               .reportedMembers = std::min(2'000, copied),
               .importedMembers = std::min(100'000, members),
               .tileGoods = std::min(100'000, members),
               .storedSaleLines = std::min(1'000'000, 10 * members),
               .tickets = std::min(300'000, 3 * members),
               .bookings = std::min(500'000, 5 * members)};
}

} // namespace kesta
