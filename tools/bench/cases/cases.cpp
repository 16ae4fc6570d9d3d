#include "bench/cases/cases.h"

#include "admin/rules/backup.h"
#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "bench/bare/bare.h"
#include "controls/restaurant/ordering_grids.h"
#include "controls/restaurant/paging.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/sale_touch.h"
#include "fees/monthly/rules/monthly_runs.h"
#include "framework/controls/theme.h"
#include "framework/printing/site_reports.h"
#include "framework/screens/report_dialog.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"
#include "restaurant_host/test_restaurant_host.h"
#include "sample/data/sample.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"
#include "support/console_prompter.h"
#include "tile_host/test_tile_host.h"

#include <QPdfWriter>
#include <QtWidgets>

namespace kesta {

namespace {

QString memberCode(int number)
{
    return "Z" + zeroFilled(number, 7);
}

/// How much each case handles: the full amounts on a large site, less on a site too small for them.
struct Amounts {
    /// The copies of the small site's members are numbered on from its size.
    int firstCopied = 1001;
    int copied = 99'000;
    int batchMembers = 10'000;
    /// With five overdue lines each, the unpaid report of these many members has 10,000 lines.
    int reportedMembers = 2'000;
    int importedMembers = 100'000;
    /// The goods and stored sales lines behind a touch on a sale tile.
    int tileGoods = 100'000;
    int storedSaleLines = 1'000'000;
    /// Issued on the large site, each on a sale line, and half of them on a collection line too.
    int tickets = 300'000;
    /// Bookings and attendances on the large site, half each, over the year before the working date.
    int bookings = 500'000;
} amounts;

const QString searchedName = "陳怡君";

/// Kept out of line, so that callgrind's `--toggle-collect='*timed<*'` counts only what is timed.
template <class Work>
[[gnu::noinline]] double timed(Work&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

/// A clerk at the whole program's screens.
struct Desk {
    explicit Desk(const SitePlace& place) : workstation(place.folder), workspace(workstation.site, themed())
    {
        workspace.resize(1366, 700);
    }

    static Registry themed()
    {
        installTheme();
        return allScreens();
    }

    /// Until whatever the clerk looks at has been drawn.
    void paint()
    {
        QApplication::processEvents();
        clerk.front().window()->repaint();
    }

    void closeScreen()
    {
        clerk.run([this] { clerk.screen().quit(); });
    }

    Workstation workstation;
    Workspace workspace;
    Clerk clerk{workstation, workspace};
};

/// On that site, with one desk for all repetitions.
Repetition atDesk(const SitePlace& place, std::function<double(Desk&, int)> body)
{
    auto desk = std::make_shared<Desk>(place);
    return [desk, body](int repetition) { return body(*desk, repetition); };
}

/// A copy of the site for each repetition, made before the clock starts.
Repetition onFreshCopies(BenchContext& context, std::function<double(const SitePlace&, int)> body)
{
    return [&context, body](int repetition) {
        const SitePlace copy = context.sites.copy(context.large, "copy");
        const double ms = body(copy, repetition);
        context.sites.remove(copy);
        return ms;
    };
}

/// A backup only reads the site. On a server it runs on the large site itself, since a copy of that database cannot be
/// made while anybody else is connected to it; the backups are removed after each repetition.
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

// --- start

/// What the started processes needed at most.
long startedPeakKib = 0;

/// The menu bar as the floor's program takes it: each pad a list of its caption and its entries, with `null` where
/// a separator stands.
QJsonArray menuForFloor(const std::vector<MenuEntry>& entries, const QString& caption)
{
    QJsonArray list{caption};
    for (const MenuEntry& entry : entries) {
        if (list.size() > 1 && !entry.joined)
            list.append(QJsonValue::Null);
        list.append(entry.entries.empty() ? QJsonValue(entry.caption.trimmed())
                                          : QJsonValue(menuForFloor(entry.entries, entry.caption)));
    }
    return list;
}

/// Ours is this program painting the desktop; the floor is a program that links only Qt and the engines' libraries.
double startProcess(const BenchContext& context, bool floor)
{
    QStringList arguments{"--paint-window", context.large.folder};
    QString program = context.program;
    if (floor) {
        QJsonArray pads;
        for (const MenuEntry& pad : mainMenu())
            pads.append(menuForFloor(pad.entries, pad.caption));
        program = QFileInfo(context.program).dir().filePath("kesta-bench-window");
        arguments = QStringList{context.large.folder, QJsonDocument(pads).toJson(QJsonDocument::Compact)};
    }
    QProcess process;
    const double ms = timed([&] {
        process.start(program, arguments);
        if (!process.waitForFinished(120'000) || process.exitCode() != 0)
            throw Error("The window was not painted: " + process.readAllStandardError());
    });
    startedPeakKib = std::max(startedPeakKib, process.readAllStandardOutput().trimmed().toLong());
    return ms;
}

// --- the member screen and its lists

/// Until the screen is drawn on its first record.
double openAndDraw(Desk& desk, const QString& screenId)
{
    const double ms = timed([&] {
        desk.clerk.open(screenId);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

/// On to the next record, with all that the screen shows of it.
double stepOn(Desk& desk, const QString& screenId, int repetition)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    return timed([&] {
        desk.clerk.press("nextbtn");
        desk.paint();
    });
}

double openMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb");
}

double nextMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb", repetition);
}

double openEditionMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb3");
}

/// With the lists of the member edition's second editor.
double nextEditionMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb3", repetition);
}

double loadValueTemplate(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("mrvalue");
    desk.clerk.press("nextbtn").press("修改");
    const double ms = timed([&] {
        desk.clerk.press("代入範本");
        desk.paint();
    });
    desk.clerk.press("還原");
    return ms;
}

double pickMember(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("seekctm");
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

double searchName(Desk& desk, int)
{
    desk.clerk.open("ctmsfmt");
    const double ms = timed([&] {
        desk.clerk.type("客戶會員名稱", searchedName).press("確定");
        desk.paint();
    });
    // A small site may have that name only once, which the search takes without a list.
    if (!desk.clerk.screenId().isEmpty())
        desk.clerk.press("quitbtn");
    return ms;
}

double bareSearchName(Bare& bare)
{
    return timed([&] {
        bare.query(
            QString("SELECT * FROM kd.ctm WHERE %1 ORDER BY %2").arg(bare.contains("ctmname"), bare.sortKey("ctmname")),
            {bare.containsParameter(searchedName)});
    });
}

double browseByName(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("lookmebbrs");
    desk.clerk.choose("排序欄位", "會員代號");
    return timed([&] {
        desk.clerk.choose("排序欄位", "會員名稱");
        desk.paint();
    });
}

double bareBrowseByName(Bare& bare)
{
    return timed([&] { bare.query("SELECT ctmname FROM kd.ctm ORDER BY " + bare.sortKey("ctmname")); });
}

// --- visit files and to-do items

double openVisitFiles(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("ctmrec");
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double findVisitFile(Desk& desk, int)
{
    desk.clerk.open("recsfmt");
    const double ms = timed([&] {
        desk.clerk.type("客戶會員名稱", searchedName).press("確定");
        desk.paint();
    });
    if (!desk.clerk.screenId().isEmpty())
        desk.clerk.press("quitbtn");
    return ms;
}

/// The plain join of the visit files and the members whose name holds the part, in the list's order, up to the list's
/// first page: a part of a name can be anywhere in it, so no index serves it, and the floor reads every name too. The
/// codes are joined by the key that their indexes hold.
double bareFindVisitFile(Bare& bare)
{
    constexpr int firstPage = 60;
    return timed([&] {
        bare.query(QString("SELECT f.ctmno, f.mcontact, f.salesno, m.ctmname, m.tel1, m.fax1, m.ctmname2, m.addressc "
                           "FROM mq.ctmrec f JOIN kd.ctm m ON %1 = %2 WHERE %3 ORDER BY %4, f.ctmno LIMIT %5")
                       .arg(bare.sortKey("m.ctmno"), bare.sortKey("f.ctmno"), bare.contains("m.ctmname"),
                            bare.sortKey("m.ctmname"))
                       .arg(firstPage),
                   {bare.containsParameter(searchedName)});
    });
}

double browseVisitFilesByName(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("lookctmrecbrs");
    desk.clerk.choose("排序欄位", "客戶會員代號");
    return timed([&] {
        desk.clerk.choose("排序欄位", "客戶會員名稱");
        desk.paint();
    });
}

double openTodoList(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("wkregistry");
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

// --- rentals

double pageBoard(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("brcontrol");
    return timed([&] {
        desk.clerk.press(repetition % 2 ? "最前" : "最後");
        desk.paint();
    });
}

double openRentals(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("borrow");
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double browseRentalsByName(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("lookbrwbrs");
    desk.clerk.choose("排序欄位", "借貨單號");
    return timed([&] {
        desk.clerk.choose("排序欄位", "會員名稱");
        desk.paint();
    });
}

// --- roll calls

double openRollCall(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("ccall");
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double nextRollCall(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("ccall");
    return timed([&] {
        desk.clerk.press("nextbtn");
        desk.paint();
    });
}

/// Into a new roll call of the class with the highest number, which on a large site is one of the copies'.
double loadClassStudents(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("ccall");
    clerk.press("新增").type("班別代號", desk.workstation.db.highest(sclass.sclassno).toString());
    const double ms = timed([&] {
        clerk.press("學員代入");
        desk.paint();
    });
    if (clerk.column("會員代號").size() < 3)
        throw Error("The class has the students " + clerk.column("會員代號").join(" "));
    clerk.press("還原");
    return ms;
}

double pickRollCall(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("seekccall");
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

// --- payments and charges

/// A member whose five overdue lines are all unpaid; a few paid only half of a line at some visit.
QString memberWithFiveOpenLines(const Database& db, int repetition)
{
    for (int number = amounts.firstCopied + 97 * repetition % amounts.copied;
         number < amounts.firstCopied + amounts.copied; ++number) {
        if (db.count(from(chargei).where(chargei.ctmno == memberCode(number) && chargei.payamo == 0 &&
                                         chargei.exdate <= Date(2026, 3, 16))) == 5 &&
            !db.exists(from(chargei).where(chargei.ctmno == memberCode(number) && chargei.payamo > 0 &&
                                           chargei.payamo < chargei.amount)))
            return memberCode(number);
    }
    throw Error("No member has five open lines");
}

double savePayment(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    clerk.open("paycharge2").press("新增").type("會員代號", memberWithFiveOpenLines(desk.workstation.db, repetition));
    clerk.press("代未繳單").type("exdate_from", "2025/01/01").type("exdate_to", "2026/03/16").press("確定");
    clerk.type("本次收現", "7500").press("沖繳費單");
    if (clerk.column("目前未收").size() != 5)
        throw Error("The payment has the lines " + clerk.column("目前未收").join(" "));
    const double ms = timed([&] { clerk.press("存檔"); });
    clerk.answer("是否繼續", Answer::No);
    desk.closeScreen();
    return ms;
}

double bareSavePayment(Bare& bare, int repetition)
{
    // The member whose five open lines the case pays, and those lines, found before the clock as the screen finds
    // them before its save.
    std::vector<QStringList> open;
    QString member;
    for (int number = amounts.firstCopied + 97 * repetition % amounts.copied;
         number < amounts.firstCopied + amounts.copied && open.size() != 5; ++number) {
        member = memberCode(number);
        open = bare.query("SELECT tradeno, line_no, itemno, exdate, amount FROM mq.chargei WHERE " +
                              bare.sortKey("ctmno") + " = ? AND payamo = 0 AND exdate <= '2026-03-16'",
                          {member});
    }
    if (open.size() != 5)
        throw Error("No member has five open lines");
    const QString number = "F" + zeroFilled(repetition, 7);
    std::vector<QStringList> lines, paid, voucherLines;
    std::map<QString, Decimal> slips;
    for (int line = 1; line <= 5; ++line) {
        const QStringList& charge = open[size_t(line - 1)];
        lines.push_back({number, QString::number(line), member, charge[0], charge[2], charge[3], charge[4]});
        paid.push_back({charge[0], charge[1]});
        voucherLines.push_back({number, QString::number(line), charge[2], charge[4], member});
        slips[charge[0]] += *Decimal::parse(charge[4]);
    }
    std::vector<QStringList> totals;
    for (const auto& [slip, amount] : slips)
        totals.push_back({amount.toString(), slip});
    // The payment with its number, its lines and what it pays off, then the voucher with its number.
    return timed([&] {
        bare.run("BEGIN");
        bare.insert("UPDATE mq.mqseqno SET paychaseq = ?", {{number}});
        bare.insert("INSERT INTO mq.paycharge (cashino, datadate, ctmno, cashpay, totpay) VALUES (?, ?, ?, ?, ?)",
                    {{number, "2026-03-16", member, "7500", "7500"}});
        bare.insert("INSERT INTO mq.paychai (cashino, line_no, ctmno, tradeno, itemno, exdate, tpay) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    lines);
        // By the key that the slips' indexes hold, as the trade numbers are plain letters and digits.
        bare.insert("UPDATE mq.chargei SET actdate = '2026-03-16', clsmark = 1, payamo = amount WHERE " +
                        bare.sortKey("tradeno") + " = ? AND line_no = ?",
                    paid);
        bare.insert("UPDATE mq.charge SET pamount = pamount + ? WHERE " + bare.sortKey("tradeno") + " = ?", totals);
        bare.run("COMMIT");
        bare.run("BEGIN");
        bare.insert("UPDATE kd.seqno SET casseqno = ?", {{number}});
        bare.insert("INSERT INTO mq.cash (tradeno, datadate, tpricea) VALUES (?, '2026-03-16', 7500)", {{number}});
        bare.insert("INSERT INTO mq.cashi (tradeno, line_no, itemno, tpricea, ctmno) VALUES (?, ?, ?, ?, ?)",
                    voucherLines);
        bare.run("COMMIT");
    });
}

double batchCharge(const SitePlace& place, int)
{
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    clerk.open("chargeall")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.batchMembers - 1))
        .type("預計收款日", "2026/04/10");
    const double ms = timed([&] { clerk.press("帶入資料").press("全選").press("存檔"); });
    clerk.answer("存檔完成", Answer::No);
    return ms;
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

// --- requisitions

/// A scan at the front desk lists the member's open requisition lines.
double scanAtDesk(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    const Database& db = desk.workstation.db;
    const qint64 members = db.count(from(ctm));
    const QString member =
        db.first(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).offset(97 * repetition % members))
            .value()[ctm.ctmno];
    clerk.open("gmop2");
    const double ms = timed([&] {
        clerk.type("會員編號", member);
        desk.paint();
    });
    if (clerk.column("申請單號").isEmpty() || clerk.column("申請單號").size() > 5)
        throw Error("The desk lists the lines " + clerk.column("申請單號").join(" "));
    desk.closeScreen();
    return ms;
}

/// A member who may come in: joined or re-joined, and still valid.
QString admittedMember(const Database& db, Date today, int repetition)
{
    const Query admitted = from(ctm)
                               .select({ctm.ctmno})
                               .where(oneOf(ctm.chgmode, {1, 4}) && (isEmpty(ctm.atvdate) || ctm.atvdate >= today))
                               .orderBy({ctm.ctmno});
    const qint64 members = std::max<qint64>(1, db.count(admitted));
    return db.first(admitted.offset(97 * repetition % members)).value()[ctm.ctmno];
}

/// A member's code typed into an entry screen's box, each member twice: in, then out. The code is in the box before
/// the clock starts, as the card reader or the clerk's fingers put it there; the key that ends it starts the clock.
/// `check` says what went wrong.
double scanAtEntry(Desk& desk, int repetition, const QString& screenId, const QString& box,
                   const std::function<QString(Clerk&, const QString& member)>& check)
{
    if (repetition == 0)
        desk.clerk.open(screenId);
    const QString member = admittedMember(desk.workstation.db, desk.workstation.site.clock().today(), repetition / 2);
    desk.clerk.choose(box, member);
    const double ms = timed([&] {
        desk.clerk.key(Qt::Key_Return);
        desk.paint();
    });
    if (const QString fault = check(desk.clerk, member); !fault.isEmpty())
        throw Error(fault);
    return ms;
}

double scanAtKiosk(Desk& desk, int repetition)
{
    return scanAtEntry(desk, repetition, "checkinout", "會員卡號", [](Clerk& clerk, const QString&) {
        return clerk.text("outcome").contains("成功") ? QString() : "The kiosk says " + clerk.text("outcome");
    });
}

/// The back office's desk then shows who is inside and the member's lists.
double scanAtEntryDesk(Desk& desk, int repetition)
{
    return scanAtEntry(desk, repetition, "bchkinout", "會員代號/卡號", [](Clerk& clerk, const QString& member) {
        return clerk.text("會員代號") == member ? QString() : "The desk shows " + clerk.text("會員代號");
    });
}

/// The same entry or exit by the engine's library alone, in one transaction that is atomic over the files, as the
/// program's is: the member read on the code's index,
/// the member's open visit of today on the member's index, and that visit closed, or a new one written with the
/// member's count of entries. Gives the member's fields as `fields` names them, and whether the member came in.
std::pair<QStringList, bool> bareVisit(Bare& bare, const QString& fields, const QString& member, const QDateTime& now)
{
    const QString byCode = bare.sortKey("ctmno") + " = ?";
    const QString today = now.date().toString("yyyy-MM-dd"), time = now.time().toString("HH:mm:ss");
    bare.run("BEGIN");
    const auto found = bare.query(QString("SELECT %1, groupno FROM kd.ctm WHERE %2").arg(fields, byCode), {member});
    if (found.empty())
        throw Error("No member " + member);
    const auto open = bare.query("SELECT mtime FROM mq.mindata WHERE " + byCode +
                                     " AND tradedate = ? AND mltime = '' ORDER BY mtime DESC LIMIT 1",
                                 {member, today});
    if (open.empty()) {
        bare.insert("INSERT INTO mq.mindata (ctmno, tradedate, mtime, groupno) VALUES (?, ?, ?, ?)",
                    {{member, today, time, found.front().back()}});
        bare.insert("UPDATE kd.ctm SET incount = incount + 1 WHERE " + byCode, {{member}});
    } else {
        const qint64 seconds = QDateTime(now.date(), QTime::fromString(open.front().value(0), "HH:mm:ss")).secsTo(now);
        bare.insert("UPDATE mq.mindata SET mltime = ?, ttime = ? WHERE " + byCode +
                        " AND tradedate = ? AND mtime = ? AND mltime = ''",
                    {{time, QString::number(seconds / 3600.0, 'f', 4), member, today, open.front().value(0)}});
    }
    bare.run("COMMIT");
    QStringList shown = found.front();
    shown.removeLast();
    return {shown, open.empty()};
}

/// The kiosk's outcome by the engine's library alone: the visit, and the member's name with what happened painted in
/// the same letters on a window of the same size.
Repetition bareKioskEntry(const SitePlace& place)
{
    struct Kiosk {
        Kiosk()
        {
            installTheme();
            window.resize(1366, 700);
            auto* column = new QVBoxLayout(&window);
            column->addWidget(new QLineEdit);
            outcome = new QLabel;
            outcome->setAlignment(Qt::AlignCenter);
            outcome->setWordWrap(true);
            outcome->setMinimumSize(900, 260);
            QFont font = outcome->font();
            font.setPixelSize(44);
            font.setBold(true);
            outcome->setFont(font);
            column->addWidget(outcome);
            window.show();
            QApplication::processEvents();
        }
        QWidget window;
        QLabel* outcome;
    };
    auto kiosk = std::make_shared<Kiosk>();
    auto desk = std::make_shared<Workstation>(place.folder);
    std::shared_ptr<Bare> connection = Bare::open(place, true);
    return [kiosk, desk, connection](int repetition) {
        const QString member = admittedMember(desk->db, desk->site.clock().today(), repetition / 2);
        return timed([&] {
            const auto [fields, entered] = bareVisit(*connection, "ctmname", member, desk->site.clock().now());
            kiosk->outcome->setText(fields.value(0) + "\n" + (entered ? "入場成功" : "離場成功"));
            QApplication::processEvents();
            kiosk->window.repaint();
        });
    };
}

/// A window of the fields and lists that the entry desk shows, laid out as plain labelled boxes and tables.
struct BareEntryDesk {
    BareEntryDesk()
    {
        installTheme();
        window.resize(1366, 700);
        auto* columns = new QHBoxLayout(&window);
        auto* left = new QVBoxLayout;
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        left->addWidget(band = new QLabel);
        band->setMinimumHeight(28);
        for (const char* label : {"在館數", "會員代號", "狀態", "會員名稱", "卡號", "入會日期", "有效日期", "入場時段",
                                  "至", "電話", "行動電話", "入場次數", "組別", "已繳合計", "未繳合計"}) {
            boxes.push_back(new QLineEdit);
            boxes.back()->setReadOnly(true);
            form->addRow(QString::fromUtf8(label), boxes.back());
        }
        notes = new QPlainTextEdit;
        notes->setReadOnly(true);
        notes->setMaximumHeight(50);
        form->addRow("留言事項", notes);
        left->addLayout(form);
        auto* right = new QVBoxLayout;
        const auto addTable = [&](QVBoxLayout* side, const QStringList& heads) {
            auto* table = new QTableWidget(0, int(heads.size()));
            table->setHorizontalHeaderLabels(heads);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            side->addWidget(table);
            return table;
        };
        payments = addTable(left, {"日期", "繳費單號", "科目", "金額"});
        inside = addTable(right, {"會員代號", "會員名稱", "入場時間", "分鐘"});
        history = addTable(right, {"日期", "入場", "出場", "時數", "超時(分)"});
        charges = addTable(right, {"逾", "應繳日", "科目", "金額", "已繳", "未繳"});
        columns->addLayout(left);
        columns->addLayout(right);
        window.show();
        QApplication::processEvents();
    }

    static void fill(QTableWidget* table, const std::vector<QStringList>& rows)
    {
        table->setRowCount(int(rows.size()));
        for (int row = 0; row < int(rows.size()); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                table->setItem(row, column, new QTableWidgetItem(rows[size_t(row)].value(column)));
    }

    QWidget window;
    QLabel* band;
    QList<QLineEdit*> boxes;
    QPlainTextEdit* notes;
    QTableWidget *payments, *inside, *history, *charges;
};

/// The entry desk's work by the engine's library alone: the visit, then the member's kind colour, messages, closed
/// visits, charge lines and payment lines, each on the member's index, the open visits, counted, of which the six in
/// view with their members' names, and the window of the same fields painted.
Repetition bareEntryDesk(const SitePlace& place)
{
    auto panel = std::make_shared<BareEntryDesk>();
    auto desk = std::make_shared<Workstation>(place.folder);
    std::shared_ptr<Bare> connection = Bare::open(place, true);
    return [panel, desk, connection](int repetition) {
        Bare& bare = *connection;
        const QString member = admittedMember(desk->db, desk->site.clock().today(), repetition / 2);
        const QDateTime now = desk->site.clock().now();
        return timed([&] {
            const QString byCode = bare.sortKey("ctmno") + " = ?";
            const auto [shown, entered] =
                bareVisit(bare,
                          "ctmno, chgmode, ctmname, cardno, indate, atvdate, sbtime, setime, tel1, mobtel, incount, "
                          "ckindno, rem",
                          member, now);
            const auto colour =
                bare.query("SELECT rgbno FROM mq.ckind WHERE " + bare.sortKey("ckindno") + " = ?", {shown.value(11)});
            const auto messages = bare.query("SELECT askmemo FROM cr.svevent WHERE " + byCode +
                                                 " AND clsmark <> 1 ORDER BY tradedate DESC, tradeno DESC",
                                             {member});
            const auto history = bare.query("SELECT tradedate, mtime, mltime, ttime, overtime FROM mq.mindata WHERE " +
                                                byCode + " AND mtime <> '' AND mltime <> '' ORDER BY tradedate",
                                            {member});
            auto charges = bare.query("SELECT '', exdate, itemno, amount, payamo, amount - payamo FROM mq.chargei "
                                      "WHERE " +
                                          byCode +
                                          " AND clsmark <> 1 AND payamo < amount "
                                          "ORDER BY exdate, tradeno, line_no",
                                      {member});
            const auto paid = bare.query("SELECT sum(payamo) FROM mq.chargei WHERE " + byCode, {member});
            const auto payments = bare.query("SELECT datadate, cashino, itemno, tpay FROM mq.paychai WHERE " + byCode +
                                                 " ORDER BY datadate",
                                             {member});
            const QString open = QString("%1 = '' OR %2 = ''").arg(bare.sortKey("mtime"), bare.sortKey("mltime"));
            // Without a limit: with one, PostgreSQL reads the order off the date index, past all the visits.
            auto inside = bare.query(QString("SELECT ctmno, '', mtime, tradedate FROM mq.mindata WHERE %1 "
                                             "ORDER BY tradedate DESC, %2 DESC")
                                         .arg(open, bare.sortKey("mtime")));
            const QString count = QString::number(inside.size());
            inside.resize(std::min<size_t>(inside.size(), 6));
            QStringList codes;
            for (const QStringList& visit : inside)
                codes << visit.value(0);
            QHash<QString, QString> names;
            const QString marks = QStringList(codes.size(), "?").join(", ");
            const QString named = "SELECT ctmno, ctmname FROM kd.ctm WHERE %1 IN (%2)";
            for (const QStringList& name : codes.isEmpty() ? std::vector<QStringList>()
                                                           : bare.query(named.arg(bare.sortKey("ctmno"), marks), codes))
                names.insert(name.value(0), name.value(1));
            for (QStringList& visit : inside) {
                visit[1] = names.value(visit.value(0));
                const QDateTime entry(QDate::fromString(visit.value(3).left(10), "yyyy-MM-dd"),
                                      QTime::fromString(visit.value(2), "HH:mm:ss"));
                visit[3] = QString::number(visit.value(2).isEmpty() ? 0 : entry.secsTo(now) / 60);
            }
            double unpaid = 0;
            for (QStringList& line : charges) {
                unpaid += line.value(5).toDouble();
                if (!line.value(1).isEmpty() && line.value(1) < now.date().toString("yyyy-MM-dd"))
                    line[0] = "V";
            }
            static const QStringList statuses{"未入會", "入會", "休會", "退會", "復會", "移籍"};
            const QStringList boxes{count,           shown.value(0),        statuses.value(shown.value(1).toInt()),
                                    shown.value(2),  shown.value(3),        shown.value(4),
                                    shown.value(5),  shown.value(6),        shown.value(7),
                                    shown.value(8),  shown.value(9),        shown.value(10),
                                    shown.value(11), paid.front().value(0), QString::number(unpaid, 'f', 2)};
            for (int box = 0; box < boxes.size(); ++box)
                panel->boxes[box]->setText(boxes[box]);
            QStringList notes;
            for (const QStringList& message : messages)
                notes << message.value(0);
            notes << shown.value(12);
            panel->notes->setPlainText(notes.join("\n"));
            panel->band->setText(shown.value(2) + " " + shown.value(11) + (entered ? "  入場成功" : "  離場成功"));
            panel->band->setStyleSheet(
                QString("background: #%1;")
                    .arg(colour.empty() ? 0xe8eaed : colour.front().value(0).toInt(), 6, 16, QChar('0')));
            BareEntryDesk::fill(panel->inside, inside);
            BareEntryDesk::fill(panel->history, history);
            BareEntryDesk::fill(panel->charges, charges);
            BareEntryDesk::fill(panel->payments, payments);
            QApplication::processEvents();
            panel->window.repaint();
        });
    };
}

// --- the front-desk console

/// What the console is given: a member's code, card number or the part of the name after the family name.
enum class ConsoleTyped { Code, Card, Name };

/// The member at that step, each step another, with the text that the clerk types for it.
std::pair<QString, QString> consoleMember(const Database& db, int repetition, ConsoleTyped typed)
{
    const qint64 members = db.count(from(ctm));
    const Row member = db.first(from(ctm)
                                    .select({ctm.ctmno, ctm.cardno, ctm.ctmname})
                                    .orderBy({ctm.ctmno})
                                    .offset((97 * repetition + 13) % members))
                           .value();
    const QString text = typed == ConsoleTyped::Code   ? member[ctm.ctmno]
                         : typed == ConsoleTyped::Card ? member[ctm.cardno]
                                                       : QString(member[ctm.ctmname]).mid(1);
    return {member[ctm.ctmno], text};
}

/// From the key that ends what was typed to the member panel with its unpaid total painted. A part of a name finds
/// many members, so the chooser comes up and the clerk takes the first of them.
double typeAtConsole(Desk& desk, int repetition, ConsoleTyped typed)
{
    Clerk& clerk = desk.clerk;
    const auto [member, text] = consoleMember(desk.workstation.db, repetition, typed);
    if (clerk.screenId() != "counter")
        clerk.open("counter");
    if (typed == ConsoleTyped::Name)
        clerk.press("輸入姓名");
    // The text is in the box before the clock starts, as a card reader or the clerk's fingers put it there; the
    // key that ends it starts the clock.
    clerk.choose("輸入", text);
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
        if (clerk.screenId() == "lookctmc")
            clerk.press("確定");
        desk.paint();
    });
    const bool shown =
        typed == ConsoleTyped::Name ? clerk.text("名　　稱").contains(text) : clerk.text("目前會員代號") == member;
    if (clerk.screenId() != "counter" || !shown || clerk.text("未繳金額").isEmpty())
        throw Error("The console shows " + clerk.text("目前會員代號") + " for " + text);
    return ms;
}

/// A window of the fields that the console's member panel shows, laid out as plain labelled boxes.
struct BarePanel {
    BarePanel()
    {
        installTheme();
        window.resize(1366, 700);
        auto* form = new QFormLayout(&window);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        for (const char* label : {"目前會員代號", "名　　稱", "電　　話", "行動電話", "會員卡號", "地　　址",
                                  "加入日期", "有效止日", "異動日期", "異動狀況", "未繳金額", "照片檔名"}) {
            boxes.push_back(new QLineEdit);
            boxes.back()->setReadOnly(true);
            form->addRow(QString::fromUtf8(label), boxes.back());
        }
        window.show();
        QApplication::processEvents();
    }

    void show(const QStringList& texts)
    {
        for (int box = 0; box < boxes.size(); ++box)
            boxes[box]->setText(texts.value(box));
        QApplication::processEvents();
        window.repaint();
    }

    QWidget window;
    QList<QLineEdit*> boxes;
};

/// The same look-up by the engine's library alone, on the index of the code or the card number (a part of a name
/// has none, so the hits are read as the console reads them), the member's unpaid total summed on the index of
/// the member, and the panel's fields painted.
Repetition bareConsoleLookUp(const SitePlace& place, ConsoleTyped typed)
{
    auto panel = std::make_shared<BarePanel>();
    auto desk = std::make_shared<Workstation>(place.folder);
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [panel, desk, connection, typed](int repetition) {
        Bare& bare = *connection;
        const auto [member, text] = consoleMember(desk->db, repetition, typed);
        const QString fields =
            "ctmno, ctmname, tel1, motel2, cardno, addressc, indate, atvdate, chgdate, chgmode, cphoto";
        return timed([&] {
            const QString where = typed == ConsoleTyped::Code   ? bare.sortKey("ctmno") + " = ?"
                                  : typed == ConsoleTyped::Card ? bare.sortKey("cardno") + " = ?"
                                                                : bare.contains("ctmname");
            const auto hits = bare.query(
                QString("SELECT %1 FROM kd.ctm WHERE %2 ORDER BY %3").arg(fields, where, bare.sortKey("ctmno")),
                {typed == ConsoleTyped::Name ? bare.containsParameter(text) : text});
            if (hits.empty())
                throw Error("No member for " + text);
            QStringList shown = hits.front();
            const auto unpaid =
                bare.query("SELECT sum(amount) - sum(payamo) FROM mq.chargei WHERE " + bare.sortKey("ctmno") + " = ?",
                           {shown.value(0)});
            static const QStringList statuses{"", "入會", "休會", "退會", "復會"};
            shown.replace(9, statuses.value(shown.value(9).toInt()));
            shown.insert(10, unpaid.front().value(0));
            panel->show(shown);
        });
    };
}

/// A code, a card number and a part of a name, by turns.
ConsoleTyped consoleTurn(int repetition)
{
    return std::array{ConsoleTyped::Code, ConsoleTyped::Card, ConsoleTyped::Name}[size_t(repetition % 3)];
}

Repetition bareConsoleTurns(const SitePlace& place)
{
    const std::array turns{bareConsoleLookUp(place, ConsoleTyped::Code), bareConsoleLookUp(place, ConsoleTyped::Card),
                           bareConsoleLookUp(place, ConsoleTyped::Name)};
    return [turns](int repetition) { return turns[size_t(repetition % 3)](repetition); };
}

double batchRequisitions(const SitePlace& place, int)
{
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    clerk.open("gpreqall")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.batchMembers - 1))
        .press("帶入會員")
        .turnTo("品項名細")
        .typeCell(0, "品項代號", desk.workstation.db.lowest(goods.goodno).toString())
        .typeCell(0, "數量", "1");
    const double ms = timed([&] { clerk.press("存檔"); });
    clerk.answer("存檔完成", Answer::No);
    return ms;
}

double bareBatchRequisitions(const SitePlace& place, int)
{
    const auto bare = Bare::open(place);
    std::vector<QStringList> headers, lines;
    for (int member = 0; member < amounts.batchMembers; ++member) {
        const QString number = "F" + zeroFilled(member, 7), code = memberCode(amounts.firstCopied + member);
        headers.push_back({number, "2026-03-16", code, "1", "100"});
        lines.push_back({number, "1", "1", "G001", "2026-03-16", code, "1", "100"});
    }
    return timed([&] {
        bare->run("BEGIN");
        bare->insert("INSERT INTO mq.gpreq (tradeno, datadate, ctmno, imaxno, amount) VALUES (?, ?, ?, ?, ?)", headers);
        bare->insert("INSERT INTO mq.gpreqi (tradeno, line_no, pkno, goodno, datadate, ctmno, tradeqty, saleprice) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     lines);
        bare->run("COMMIT");
    });
}

// --- the monthly runs

/// A charge setting for every copied member, of which those that the batch charge takes fall due on 10 April.
void addMonthlySettings(Database& db)
{
    Transaction tx(db);
    Row setting(payset);
    setting[payset.itemno] = "A01";
    setting[payset.amount] = 1500;
    setting[payset.mcycle] = 1;
    setting[payset.mset(4)] = 1;
    for (int member = 0; member < amounts.copied; ++member) {
        const bool due = member < amounts.batchMembers;
        setting[payset.tradeno] = "S" + zeroFilled(member + 1, 7);
        setting[payset.ctmno] = memberCode(amounts.firstCopied + member);
        setting[payset.dset(10)] = int(due);
        setting[payset.dset(20)] = int(!due);
        tx.insert(setting);
    }
    tx.commit();
}

double monthlyCharge(const SitePlace& place, int)
{
    Workstation desk(place.folder);
    addMonthlySettings(desk.db);
    const MonthlyCriteria criteria{.members = {"", memberCode(9'999'999)}, .items = {"", "~"}, .month = 4, .day = 10};
    Outcome<QStringList> numbers = Refusal{};
    const double ms = timed([&] { numbers = chargeMonthly(desk.site, criteria); });
    if (numbers.refused() || numbers->size() != amounts.batchMembers)
        throw Error("The monthly run made the wrong slips: " + numbers.message());
    return ms;
}

/// A slip with a line that nothing is paid on, scanned into the batch barcode payment.
double scanSlip(Desk& desk, int repetition)
{
    const Rows open = desk.workstation.db.rows(
        from(chargei).select({chargei.tradeno}).where(chargei.clsmark == 0 && chargei.payamo == 0).limit(20));
    const QString slip = open[repetition % open.size()][chargei.tradeno];
    Clerk& clerk = desk.clerk;
    clerk.open("payall2");
    const double ms = timed([&] {
        clerk.type("收費單號", slip);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

// --- importing members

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

double importMembers(const SitePlace& place, int)
{
    const QString file = place.folder + "/temp/members.csv";
    {
        QFile csv(file);
        if (!csv.open(QIODevice::WriteOnly))
            throw Error("Cannot write " + file);
        QTextStream out(&csv);
        out << "ctmno,ctmname,tel1,addressc,motel2\n";
        for (const QStringList& row : importedRows(place))
            out << row.join(',') << '\n';
    }
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    clerk.open("ctmind").choose("標準型態", "CSV").type("匯入檔案名稱", file);
    for (int line = 1; const char* name : {"ctmname", "tel1", "addressc", "motel2"})
        clerk.typeCell(line++, "欄位名稱", name);
    const double ms = timed([&] { clerk.press("匯入"); });
    clerk.acknowledge("更新完成");
    return ms;
}

double bareImportMembers(const SitePlace& place, int)
{
    const std::vector<QStringList> rows = importedRows(place);
    const auto bare = Bare::open(place);
    return timed([&] {
        bare->run("BEGIN");
        bare->insert("INSERT INTO kd.ctm (ctmno, ctmname, tel1, addressc, motel2) VALUES (?, ?, ?, ?, ?)", rows);
        bare->run("COMMIT");
    });
}

// --- the unpaid report

double unpaidPdf(Desk& desk, int)
{
    Clerk& clerk = desk.clerk;
    clerk.open("punpaid")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.reportedMembers - 1))
        .type("exdate_to", "2026/03/16")
        .choose("型       態", "未結")
        .choose("報表格式", "未繳");
    const QString file = desk.workstation.site.folder().temporary() + "/unpaid.pdf";
    int lines = 0;
    const double ms = timed([&] {
        clerk.run([&] {
            const auto printout = printoutOf(clerk.screen(), {OutputKind::Preview});
            if (!printout || printout->refused())
                throw Error("The unpaid report printed nothing");
            for (const ReportJob& job : (*printout)->jobs)
                lines += job.rows.size();
            writePdf(desk.workstation.site, (*printout)->jobs, file);
        });
    });
    if (lines < 5 * amounts.reportedMembers)
        throw Error(QString("The unpaid report has %1 lines").arg(lines));
    desk.closeScreen();
    return ms;
}

double bareUnpaidPdf(Bare& bare, const QString& file)
{
    return timed([&] {
        // The codes are compared as the indexes hold them.
        const auto lines =
            bare.query(QString("SELECT l.ctmno, m.ctmname, l.tradeno, l.itemno, l.exdate, l.amount, l.payamo, "
                               "l.amount - l.payamo FROM mq.chargei l JOIN kd.ctm m ON %1 = %2 "
                               "WHERE %2 BETWEEN ? AND ? AND l.exdate <= ? AND l.clsmark = 0 AND l.payamo < l.amount "
                               "ORDER BY %2, l.exdate")
                           .arg(bare.sortKey("m.ctmno"), bare.sortKey("l.ctmno")),
                       {memberCode(amounts.firstCopied), memberCode(amounts.firstCopied + amounts.reportedMembers - 1),
                        "2026-03-16"});
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        painter.setFont(QFont("Noto Sans CJK TC", 9));
        constexpr int linesOnPage = 50;
        for (int index = 0; index < int(lines.size()); ++index) {
            if (index > 0 && index % linesOnPage == 0)
                pdf.newPage();
            const int y = 200 + (index % linesOnPage) * 60;
            painter.drawText(100, 120, "期間未繳明細表");
            for (int field = 0; field < lines[index].size(); ++field)
                painter.drawText(100 + field * 280, y, lines[index][field]);
        }
    });
}

// --- a touch on a sale tile

/// A sales screen on a copy of the site whose goods database holds that many goods and stored sales lines, with
/// a price policy, both promotions and the goods' tax flags on, and a slip of 100 lines.
struct TileCounter {
    TileCounter(const SitePlace& place, int goodsCount, int saleLines)
        : workstation(place.folder), host(&workstation.db, place.folder + "/temp", Date(2026, 3, 16))
    {
        using tiles::PromotionTable, tiles::Box, tiles::localTables, tiles::prepareTileTables;
        Database& db = workstation.db;
        prepareTileTables(db);
        const auto& t = localTables();
        {
            Transaction tx(db);
            Row item(t.goods);
            for (int n = 1; n <= goodsCount; ++n) {
                item[t.goods.goodno] = "T" + zeroFilled(n, 7);
                item[t.goods.gbarcode] = "471" + zeroFilled(n, 10);
                item[t.goods.goodname] = "商品" + QString::number(n);
                item[t.goods.listprice] = Decimal(100 + n % 50);
                tx.insert(item);
            }
            Row sale(t.opitem);
            for (int n = 1; n <= saleLines; ++n) {
                sale[t.opitem.goodno] = "T" + zeroFilled(1 + n % goodsCount, 7);
                sale[t.opitem.ctmno] = n % 7 == 0 ? "C1" : "C" + QString::number(n % 997);
                sale[t.opitem.tradedate] = Date(2025, 1, 1).addDays(n % 400);
                sale[t.opitem.saleprice] = Decimal(90 + n % 20);
                tx.insert(sale);
            }
            for (const PromotionTable* promotions : {&t.promotion1, &t.promotion2}) {
                Row promotion(*promotions);
                promotion[promotions->goodno] = touched;
                promotion[promotions->begdate] = Date(2026, 1, 1);
                promotion[promotions->enddate] = Date(2026, 12, 31);
                promotion[promotions->endhour] = Decimal(23);
                promotion[promotions->promdis] = Decimal(90);
                promotion[promotions->tradeqty] = Decimal(1'000);
                tx.insert(promotion);
            }
            tx.commit();
        }
        auto& settings = workstation.site.settings();
        settings.set(tiles::setting::pricePolicy, '5');
        settings.set(tiles::setting::timedPromotions, true);
        settings.set(tiles::setting::quantityPromotions, true);
        settings.set(tiles::setting::taxByGoodsFlags, true);
        host.setBox(Box::Key, "C1");
        host.setBox(Box::InvoiceKind, "三聯");
        for (int n = 1; n <= 100; ++n)
            tiles::touch(workstation.site, host, {"T" + zeroFilled(1 + n * 37 % goodsCount, 7)}, tiles::saleTile());
        slip = host.lines;
        header = host.header;
    }

    double touchOnce()
    {
        host.lines = slip;
        host.header = header;
        const double ms = timed([&] { tiles::touch(workstation.site, host, {barcode}, tiles::saleTile()); });
        if (host.lines.size() != 101)
            throw Error("The touch added no line");
        return ms;
    }

    static constexpr const char* touched = "T0000042";
    static constexpr const char* barcode = "4710000000042";
    Workstation workstation;
    tiles::TestTileHost host;
    Rows slip;
    Row header;
};

Repetition tileTouch(BenchContext& context, const SitePlace& from, int goodsCount, int saleLines)
{
    const SitePlace copy = context.sites.copy(from, from.folder == context.large.folder ? "tiles" : "floortiles");
    auto counter = std::make_shared<TileCounter>(copy, goodsCount, saleLines);
    return [counter](int) { return counter->touchOnce(); };
}

// --- the backup

double backUpSite(const SitePlace& place, int repetition)
{
    Workstation desk(place.folder);
    const QString target = place.folder + "/bak/bench" + QString::number(repetition);
    QDir().mkpath(target);
    return timed([&] {
        if (const Verdict verdict = backUp(desk.site, {desk.site.folder().data(), target}); verdict.refused())
            throw Error(verdict.message());
    });
}

double bareBackUp(const SitePlace& place, int repetition)
{
    const QString target = place.folder + "/bak/bare" + QString::number(repetition);
    QDir().mkpath(target);
    const auto bare = Bare::open(place);
    return timed([&] { bare->copyAllTo(target); });
}

// --- restaurant

/// A copy of the small site with a menu whose first kind holds 10,000 items and whose second holds 20; each
/// repetition pages the goods grid of one of them forward from the page that the one before it showed, as a clerk
/// steps through a kind, starting 25 pages before its end.
Repetition pageMenuKind(BenchContext& context, int kind)
{
    struct Ordering {
        explicit Ordering(const SitePlace& place) : workstation(place.folder)
        {
            restaurant::prepareRestaurantTables(workstation.db);
            tiles::prepareTileTables(workstation.db);
            const auto& g = restaurant::localTables().vxmmg;
            Transaction transaction(workstation.db);
            for (const auto& [kpkno, count] : {std::pair{1, 10'000}, {2, 20}}) {
                for (int n = 1; n <= count; ++n) {
                    Row row(g);
                    row[g.vxmno] = "B1";
                    row[g.kpkno] = kpkno;
                    row[g.pkno] = n;
                    row[g.goodno] = "R" + zeroFilled(n, 5);
                    row[g.goodname2] = "菜色" + QString::number(n);
                    row[g.listprice] = 100;
                    row[g.line_no] = n;
                    transaction.insert(row);
                }
            }
            transaction.commit();
        }
        Workstation workstation;
        // Eleven buttons: both kinds show full pages of ten.
        restaurant::TestRestaurantHost host{nullptr, {.goods = 11}};
    };
    auto ordering = std::make_shared<Ordering>(context.sites.copy(context.small, "restaurant"));
    restaurant::HostProperties& p = ordering->host.props;
    p.pvxmenuno = "B1";
    p.pvxkno = kind;
    return [ordering, kind](int repetition) {
        restaurant::ButtonGrid& goods = ordering->host.grid(restaurant::Grid::Goods);
        if (repetition == 0 || (goods.page >= goods.pages && goods.pages > 2)) {
            goods.pages = restaurant::pageCount(kind == 1 ? 10'000 : 20, goods.count());
            goods.page = std::max(1, goods.pages - 25);
        }
        return timed([&] { restaurant::pageOrdering(ordering->workstation.site, ordering->host, 3, true); });
    };
}

// --- class registrations

double openRegistration(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("classreg");
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

double nextRegistration(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("classreg");
    return timed([&] {
        desk.clerk.press("nextbtn");
        desk.paint();
    });
}

double pickRegistration(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("seekclassreg");
        desk.paint();
    });
    desk.clerk.press("quitbtn");
    return ms;
}

/// A new registration from its class's fees, whose sundry fee is charged as an instalment of its own.
double saveRegistration(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    const Database& db = desk.workstation.db;
    const QString sclassno = db.lowest(sclass.sclassno).toString();
    const QString member =
        (*db.first(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).offset(repetition)))[ctm.ctmno];
    clerk.open("classreg").press("新增").type("會員代號", member).type("班別代號", sclassno);
    clerk.press("代班別資料");
    const double ms = timed([&] { clerk.press("存檔"); });
    clerk.answer("是否繼續", Answer::No);
    desk.closeScreen();
    return ms;
}

// --- tickets

QString benchTicket(int number)
{
    return "K" + zeroFilled(number, 7);
}

/// A copy of the site with that many tickets issued and sold, in sales of a hundred; the first half is collected, in
/// collections of a hundred.
SitePlace withTickets(BenchContext& context, const SitePlace& from, const QString& name, int count)
{
    const SitePlace place = context.sites.copy(from, name);
    Workstation desk(place.folder);
    Transaction tx(desk.db);
    Row type(ticket);
    type[ticket.ticketno] = "BT";
    type[ticket.listprice] = 100;
    tx.insert(type);
    for (int number = 1; number <= count; ++number) {
        const QString sale = "Q" + zeroFilled((number - 1) / 100 + 1, 6);
        const QString collection = number <= count / 2 ? "W" + zeroFilled((number - 1) / 100 + 1, 6) : QString();
        Row one(tpubitem);
        one[tpubitem.pubno] = "BENCH";
        one[tpubitem.ticketno] = "BT";
        one[tpubitem.tnum] = benchTicket(number);
        one[tpubitem.tradeqty] = 1;
        one[tpubitem.pkno] = number;
        one[tpubitem.salesdate] = Date(2026, 3, 1);
        one[tpubitem.stradeno] = sale;
        one[tpubitem.saleprice] = 100;
        if (!collection.isEmpty()) {
            one[tpubitem.backdate] = Date(2026, 3, 2);
            one[tpubitem.btradeno] = collection;
        }
        tx.insert(one);
        Row sold(tsitem);
        sold[tsitem.tradeno] = sale;
        sold[tsitem.tnum] = one[tpubitem.tnum];
        sold[tsitem.ticketno] = "BT";
        sold[tsitem.tradeqty] = 1;
        sold[tsitem.saleprice] = 100;
        sold[tsitem.pkno] = (number - 1) % 100 + 1;
        tx.insert(sold);
        if (!collection.isEmpty()) {
            Row used(tbitem);
            used[tbitem.tbackno] = collection;
            used[tbitem.tnum] = one[tpubitem.tnum];
            used[tbitem.ticketno] = "BT";
            used[tbitem.tradeqty] = 1;
            used[tbitem.pkno] = (number - 1) % 100 + 1;
            tx.insert(used);
        }
    }
    tx.commit();
    context.sites.analyse(place);
    return place;
}

/// Counted from the middle, where the uncollected tickets begin.
QString uncollectedTicket(int count, int offset)
{
    return benchTicket(count / 2 + 1 + offset);
}

Repetition ticketDesk(BenchContext& context, bool large, std::function<double(Desk&, int count, int)> body)
{
    const int count = large ? amounts.tickets : 900;
    const SitePlace place =
        withTickets(context, large ? context.large : context.small, large ? "tickets_large" : "tickets_small", count);
    return atDesk(place, [count, body](Desk& desk, int repetition) { return body(desk, count, repetition); });
}

double scanTicket(Desk& desk, int count, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("tickback").press("新增").press("刷條碼");
    const double ms = timed([&] {
        clerk.type("條碼編號", uncollectedTicket(count, repetition));
        desk.paint();
    });
    if (clerk.column("票券號碼").size() != repetition + 1)
        throw Error("The scanned ticket made no line");
    return ms;
}

double collectHundred(Desk& desk, int count, int repetition)
{
    Clerk& clerk = desk.clerk;
    clerk.open("tickback").press("新增").press("整批建立");
    clerk.type("起始號碼", uncollectedTicket(count, 100 * repetition)).type("數　　量", "100").press("產生");
    const double ms = timed([&] {
        clerk.press("存檔");
        clerk.answer("是否繼續", Answer::No);
    });
    if (clerk.column("票券號碼").size() != 100)
        throw Error("The collection does not hold a hundred tickets");
    desk.closeScreen();
    return ms;
}

double pickUncollected(Desk& desk, int count, int)
{
    const double ms = timed([&] {
        desk.clerk.open("seektpubitem2", {.key = uncollectedTicket(count, count / 4)});
        desk.paint();
    });
    if (desk.clerk.column("票卷號碼").isEmpty())
        throw Error("The picker lists no ticket");
    desk.closeScreen();
    return ms;
}

// --- bookings

/// The codes of a table's rows, in code order.
QStringList codesOf(Transaction& tx, const Table& table, const TextColumn& code)
{
    QStringList codes;
    for (const Row& row : tx.rows(from(table).select({code}).orderBy({code})))
        codes << row[code];
    return codes;
}

/// A copy of the site with that many bookings and attendances, half each, spread evenly over the `days` days up to
/// the working date; every other booking is attended, and each attendance has a fee line. Each booking is of a member
/// of the site, in one of its slots and courses, with one of its staff as the teacher.
SitePlace withBookings(BenchContext& context, const SitePlace& from, const QString& name, int count, int days)
{
    const SitePlace place = context.sites.copy(from, name);
    Workstation desk(place.folder);
    const Date today = desk.site.today();
    Transaction tx(desk.db);
    const QStringList members = codesOf(tx, ctm, ctm.ctmno), slots = codesOf(tx, timesec, timesec.tsecno),
                      courses = codesOf(tx, schjob, schjob.schjno), teachers = codesOf(tx, sales, sales.salesno);
    for (int number = 1; number <= count / 2; ++number) {
        const QString booking = "Y" + zeroFilled(number, 7);
        const QString attendance = number % 2 == 0 ? "U" + zeroFilled(number / 2, 7) : QString();
        const Date day = today.addDays(-(number % days));
        Row one(boclass);
        one[boclass.tradeno] = booking;
        one[boclass.ctmno] = members[number % members.size()];
        one[boclass.bodate] = day;
        one[boclass.datadate] = day.addDays(-3);
        one[boclass.tsecno] = slots[number % slots.size()];
        one[boclass.schjno] = courses[number % courses.size()];
        one[boclass.tsalesno] = teachers[number % teachers.size()];
        one[boclass.intradeno] = attendance;
        tx.insert(one);
        if (attendance.isEmpty())
            continue;
        Row attended(inclass);
        attended[inclass.tradeno] = attendance;
        attended[inclass.btradeno] = booking;
        attended[inclass.ctmno] = one[boclass.ctmno];
        attended[inclass.datadate] = day;
        attended[inclass.indate] = day;
        attended[inclass.imaxno] = 1;
        tx.insert(attended);
        Row fee(initem);
        fee[initem.tradeno] = attendance;
        fee[initem.line_no] = 1;
        fee[initem.pkno] = 1;
        fee[initem.amount] = 400;
        fee[initem.bodate] = day;
        tx.insert(fee);
    }
    tx.commit();
    context.sites.analyse(place);
    return place;
}

/// The large site's bookings are those of a year; the small one has only the working date's, as many as the large
/// site has on it, since the board shows that day.
Repetition bookingDesk(BenchContext& context, bool large, std::function<double(Desk&, int)> body)
{
    constexpr int year = 365;
    const SitePlace place =
        large ? withBookings(context, context.large, "bookings-large", amounts.bookings, year)
              : withBookings(context, context.small, "bookings-small", 2 * (amounts.bookings / 2 / year), 1);
    return atDesk(place, body);
}

double openBoard(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("boclassc");
        desk.paint();
    });
    if (desk.clerk.column("會員代號", "bookings").isEmpty())
        throw Error("The board lists no booking of the day");
    desk.closeScreen();
    return ms;
}

/// From the board's row to the new attendance on the screen.
double checkIn(Desk& desk, int)
{
    Clerk& clerk = desk.clerk;
    clerk.open("boclassc");
    // The first booking of the day is not attended, and stays so, since the attendance is not saved.
    const double ms = timed([&] {
        clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
        desk.paint();
    });
    if (clerk.screenId() != "inclass")
        throw Error("The check-in opened no attendance");
    desk.closeScreen();
    desk.closeScreen();
    return ms;
}

double nextAttendance(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("inclass");
    const double ms = timed([&] {
        clerk.press("下筆");
        desk.paint();
    });
    if (clerk.column("科目代號").isEmpty())
        throw Error("The attendance shows no fee line");
    return ms;
}

/// The use desk takes an uncollected ticket; the sale desk looks for an unsold ticket, then a package, of a number
/// that every ticket holder has bought.
double scanAtTicketDesk(Desk& desk, int count, int repetition, bool sale)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open(sale ? "tsalecount" : "tickbackc");
    const double ms = timed([&] {
        clerk.type(sale ? "票卷號碼" : "票券號碼", uncollectedTicket(count, repetition));
        if (sale)
            clerk.acknowledge("查無此號碼");
        desk.paint();
    });
    if (!sale && clerk.text("ptnumcount") != "共" + QString::number(repetition + 1) + "張")
        throw Error("The desk took no ticket");
    return ms;
}

Repetition bare(const SitePlace& place, std::function<double(Bare&, int)> body)
{
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [connection, body](int repetition) { return body(*connection, repetition); };
}

} // namespace

const std::vector<BenchCase>& benchCases()
{
    using Context = BenchContext;
    static const std::vector<BenchCase> cases{
        {"start", 5, [](Context& c) { return Repetition([&c](int) { return startProcess(c, false); }); },
         [](Context& c) { return Repetition([&c](int) { return startProcess(c, true); }); }},
        {"open-member", 7, [](Context& c) { return atDesk(c.large, openMember); },
         [](Context& c) { return atDesk(c.small, openMember); }},
        {"next-member", 21, [](Context& c) { return atDesk(c.large, nextMember); },
         [](Context& c) { return atDesk(c.small, nextMember); }},
        {"open-member-edition", 7, [](Context& c) { return atDesk(c.large, openEditionMember); },
         [](Context& c) { return atDesk(c.small, openEditionMember); }},
        {"next-member-edition", 21, [](Context& c) { return atDesk(c.large, nextEditionMember); },
         [](Context& c) { return atDesk(c.small, nextEditionMember); }},
        {"value-template", 7, [](Context& c) { return atDesk(c.large, loadValueTemplate); },
         [](Context& c) { return atDesk(c.small, loadValueTemplate); }},
        {"pick-member", 7, [](Context& c) { return atDesk(c.large, pickMember); },
         [](Context& c) { return atDesk(c.small, pickMember); }},
        {"search-name", 7, [](Context& c) { return atDesk(c.large, searchName); },
         [](Context& c) { return bare(c.large, [](Bare& b, int) { return bareSearchName(b); }); }},
        {"browse-by-name", 5, [](Context& c) { return atDesk(c.large, browseByName); },
         [](Context& c) { return bare(c.large, [](Bare& b, int) { return bareBrowseByName(b); }); }},
        {"open-visits", 7, [](Context& c) { return atDesk(c.large, openVisitFiles); },
         [](Context& c) { return atDesk(c.small, openVisitFiles); }},
        {"find-visit-by-name", 7, [](Context& c) { return atDesk(c.large, findVisitFile); },
         [](Context& c) { return bare(c.large, [](Bare& b, int) { return bareFindVisitFile(b); }); }},
        {"browse-visits-by-name", 5, [](Context& c) { return atDesk(c.large, browseVisitFilesByName); },
         [](Context& c) { return atDesk(c.small, browseVisitFilesByName); }},
        {"open-todo-list", 7, [](Context& c) { return atDesk(c.large, openTodoList); },
         [](Context& c) { return atDesk(c.small, openTodoList); }},
        {"page-board", 7, [](Context& c) { return atDesk(c.large, pageBoard); },
         [](Context& c) { return atDesk(c.small, pageBoard); }},
        {"open-rentals", 7, [](Context& c) { return atDesk(c.large, openRentals); },
         [](Context& c) { return atDesk(c.small, openRentals); }},
        {"browse-rentals", 5, [](Context& c) { return atDesk(c.large, browseRentalsByName); },
         [](Context& c) { return atDesk(c.small, browseRentalsByName); }},
        {"open-rollcall", 7, [](Context& c) { return atDesk(c.large, openRollCall); },
         [](Context& c) { return atDesk(c.small, openRollCall); }},
        {"next-rollcall", 21, [](Context& c) { return atDesk(c.large, nextRollCall); },
         [](Context& c) { return atDesk(c.small, nextRollCall); }},
        {"load-students", 7, [](Context& c) { return atDesk(c.large, loadClassStudents); },
         [](Context& c) { return atDesk(c.small, loadClassStudents); }},
        {"pick-rollcall", 7, [](Context& c) { return atDesk(c.large, pickRollCall); },
         [](Context& c) { return atDesk(c.small, pickRollCall); }},
        {"save-payment", 7,
         [](Context& c) {
             const SitePlace copy = c.sites.copy(c.large, "copy");
             return atDesk(copy, savePayment);
         },
         [](Context& c) { return bare(c.sites.copy(c.large, "copy"), bareSavePayment); }},
        {"batch-charge", 3, [](Context& c) { return onFreshCopies(c, batchCharge); },
         [](Context& c) { return onFreshCopies(c, bareBatchCharge); }},
        {"scan-at-desk", 7, [](Context& c) { return atDesk(c.large, scanAtDesk); },
         [](Context& c) { return atDesk(c.small, scanAtDesk); }},
        {"console-lookup", 9,
         [](Context& c) { return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, consoleTurn(r)); }); },
         [](Context& c) { return bareConsoleTurns(c.large); }},
        {"kiosk-entry", 8, [](Context& c) { return atDesk(c.large, scanAtKiosk); },
         [](Context& c) { return bareKioskEntry(c.large); }},
        {"desk-entry", 8, [](Context& c) { return atDesk(c.large, scanAtEntryDesk); },
         [](Context& c) { return bareEntryDesk(c.large); }},
        {"batch-requisitions", 3, [](Context& c) { return onFreshCopies(c, batchRequisitions); },
         [](Context& c) { return onFreshCopies(c, bareBatchRequisitions); }},
        {"monthly-charge", 3, [](Context& c) { return onFreshCopies(c, monthlyCharge); },
         [](Context& c) { return onFreshCopies(c, bareBatchCharge); }},
        {"scan-slip", 7, [](Context& c) { return atDesk(c.large, scanSlip); },
         [](Context& c) { return atDesk(c.small, scanSlip); }},
        {"import-members", 3, [](Context& c) { return onFreshCopies(c, importMembers); },
         [](Context& c) { return onFreshCopies(c, bareImportMembers); }},
        {"unpaid-pdf", 3, [](Context& c) { return atDesk(c.large, unpaidPdf); },
         [](Context& c) {
             const QString file = c.large.folder + "/temp/bare-unpaid.pdf";
             return bare(c.large, [file](Bare& b, int) { return bareUnpaidPdf(b, file); });
         }},
        {"page-menu-kind", 21, [](Context& c) { return pageMenuKind(c, 1); },
         [](Context& c) { return pageMenuKind(c, 2); }},
        {"tile-touch", 21, [](Context& c) { return tileTouch(c, c.large, amounts.tileGoods, amounts.storedSaleLines); },
         [](Context& c) { return tileTouch(c, c.small, 1'000, 1'000); }},
        {"open-registration", 7, [](Context& c) { return atDesk(c.large, openRegistration); },
         [](Context& c) { return atDesk(c.small, openRegistration); }},
        {"next-registration", 21, [](Context& c) { return atDesk(c.large, nextRegistration); },
         [](Context& c) { return atDesk(c.small, nextRegistration); }},
        {"pick-registration", 7, [](Context& c) { return atDesk(c.large, pickRegistration); },
         [](Context& c) { return atDesk(c.small, pickRegistration); }},
        {"save-registration", 5, [](Context& c) { return atDesk(c.sites.copy(c.large, "copy"), saveRegistration); },
         [](Context& c) { return atDesk(c.sites.copy(c.small, "copy"), saveRegistration); }},
        {"backup", 3, [](Context& c) { return onTheSiteIfServed(c, backUpSite); },
         [](Context& c) { return onTheSiteIfServed(c, bareBackUp); }},
        {"scan-ticket", 21, [](Context& c) { return ticketDesk(c, true, scanTicket); },
         [](Context& c) { return ticketDesk(c, false, scanTicket); }},
        {"collect-100-tickets", 3, [](Context& c) { return ticketDesk(c, true, collectHundred); },
         [](Context& c) { return ticketDesk(c, false, collectHundred); }},
        {"scan-use-desk", 21,
         [](Context& c) {
             return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
         },
         [](Context& c) {
             return ticketDesk(c, false, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
         }},
        {"scan-sale-desk", 21,
         [](Context& c) {
             return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
         },
         [](Context& c) {
             return ticketDesk(c, false, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
         }},
        {"pick-ticket", 7, [](Context& c) { return ticketDesk(c, true, pickUncollected); },
         [](Context& c) { return ticketDesk(c, false, pickUncollected); }},
        {"open-booking-board", 7, [](Context& c) { return bookingDesk(c, true, openBoard); },
         [](Context& c) { return bookingDesk(c, false, openBoard); }},
        {"check-in-booking", 5, [](Context& c) { return bookingDesk(c, true, checkIn); },
         [](Context& c) { return bookingDesk(c, false, checkIn); }},
        {"next-attendance", 21, [](Context& c) { return bookingDesk(c, true, nextAttendance); },
         [](Context& c) { return bookingDesk(c, false, nextAttendance); }},
        {"console-code", 15,
         [](Context& c) {
             return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Code); });
         },
         [](Context& c) { return bareConsoleLookUp(c.large, ConsoleTyped::Code); }},
        {"console-card", 15,
         [](Context& c) {
             return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Card); });
         },
         [](Context& c) { return bareConsoleLookUp(c.large, ConsoleTyped::Card); }},
        {"console-name", 15,
         [](Context& c) {
             return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Name); });
         },
         [](Context& c) { return bareConsoleLookUp(c.large, ConsoleTyped::Name); }},
    };
    return cases;
}

long peakMemoryKib()
{
    // Unlike the peak that the kernel counts for the process, this one begins anew at each program's start.
    QFile status("/proc/self/status");
    long own = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                own = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return std::max(own, startedPeakKib);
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

int paintOneWindow(const QString& folder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kesta";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    installTheme();
    ConsolePrompter prompter;
    const auto desktop = systemDesktop();
    Site site(folder, prompter, *desktop);
    MainWindow window(site, allScreens());
    if (!startUp(window, CommandLine{.folder = folder}))
        return 1;
    window.show();
    QApplication::processEvents();
    window.repaint();
    std::printf("%ld\n", peakMemoryKib());
    std::fflush(stdout);
    // What the end of the program costs, closing the window and the data, is no part of its start.
    std::_Exit(0);
}

} // namespace kesta
