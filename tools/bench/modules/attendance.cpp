#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "sample/data/sample.h"

#include <QtWidgets>

namespace kesta {

namespace {

/// Twenty visits a member over the last two months, and one member in two hundred inside now.
void visitTwentyTimes(Sample& sample)
{
    Transaction tx(sample.site.db());
    const Date today = sample.site.today();
    const auto time = [](int minutes) {
        return QString("%1:%2:00").arg(zeroFilled(minutes / 60, 2), zeroFilled(minutes % 60, 2));
    };
    for (int index = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}))) {
        for (int visit = 0; visit < 20; ++visit) {
            const int entry = 6 * 60 + (index * 37 + visit * 53) % (14 * 60);
            addRow(tx, mindata,
                   {{mindata.ctmno, member[ctm.ctmno]},
                    {mindata.tradedate, today.addDays(-1 - (index + visit * 3) % 60)},
                    {mindata.mtime, time(entry)},
                    {mindata.mltime, time(entry + 90)},
                    {mindata.ttime, Decimal::parse(u"1.5").value()}});
        }
        if (index % 200 == 0)
            addRow(tx, mindata,
                   {{mindata.ctmno, member[ctm.ctmno]}, {mindata.tradedate, today}, {mindata.mtime, time(8 * 60)}});
        ++index;
    }
    tx.commit();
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
/// program's is: the member read on the code's index with the member's open visit of today on the member's index, in
/// one statement, and that visit closed, or a new one written with the member's count of entries; on a server the
/// read in the round trip of the beginning, whose answer decides what is written, and the writes with the commit, as
/// nothing of them is read. Gives the member's fields as `fields` names them, and whether the member came in.
std::pair<QStringList, bool> bareVisit(Bare& bare, const QString& fields, const QString& member, const QDateTime& now)
{
    const QString byCode = bare.sortKey("ctmno") + " = ?";
    const QString today = now.date().toString("yyyy-MM-dd"), time = now.time().toString("HH:mm:ss");
    const auto read = bare.together({{QString("SELECT %1, groupno, (SELECT mtime FROM mq.mindata WHERE %2 AND "
                                              "tradedate = ? AND mltime = '' ORDER BY mtime DESC LIMIT 1) "
                                              "FROM kd.ctm WHERE %2")
                                          .arg(fields, byCode),
                                      {{member, today, member}}}},
                                    Bare::Around::beginning);
    const std::vector<QStringList>& found = read[0];
    if (found.empty())
        throw Error("No member " + member);
    QStringList shown = found.front();
    const QString openEntry = shown.takeLast();
    const QStringList open = openEntry.isEmpty() ? QStringList() : QStringList{openEntry};
    if (open.empty()) {
        bare.together({{"INSERT INTO mq.mindata (ctmno, tradedate, mtime, groupno) VALUES (?, ?, ?, ?)",
                        {{member, today, time, shown.back()}}},
                       {"UPDATE kd.ctm SET incount = incount + 1 WHERE " + byCode, {{member}}}},
                      Bare::Around::committing);
    } else {
        const qint64 seconds = QDateTime(now.date(), QTime::fromString(open.front(), "HH:mm:ss")).secsTo(now);
        bare.together({{"UPDATE mq.mindata SET mltime = ?, ttime = ? WHERE " + byCode +
                            " AND tradedate = ? AND mtime = ? AND mltime = ''",
                        {{time, QString::number(seconds / 3600.0, 'f', 4), member, today, open.front()}}}},
                      Bare::Around::committing);
    }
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
            paintChanges();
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
        // Each list as many lines high as the desk's, so that as many of its rows are in sight and painted.
        const auto addTable = [&](QVBoxLayout* side, const QStringList& heads, int lines) {
            QTableView* table = bareTable(heads);
            table->setFixedHeight((lines + 1) * table->verticalHeader()->defaultSectionSize() +
                                  2 * table->frameWidth());
            side->addWidget(table);
            return table;
        };
        payments = addTable(left, {"日期", "繳費單號", "科目", "金額"}, 3);
        inside = addTable(right, {"會員代號", "會員名稱", "入場時間", "分鐘"}, 6);
        history = addTable(right, {"日期", "入場", "出場", "時數", "超時(分)"}, 3);
        charges = addTable(right, {"逾", "應繳日", "科目", "金額", "已繳", "未繳"}, 3);
        columns->addLayout(left);
        columns->addLayout(right);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    QLabel* band;
    QList<QLineEdit*> boxes;
    QPlainTextEdit* notes;
    QTableView *payments, *inside, *history, *charges;
};

/// The entry desk's work by the engine's library alone: the visit, then the member's kind colour, messages, closed
/// visits, charge lines and payment lines, each on the member's index, and the open visits, counted, all sent
/// together; then the names of the six in view, and the window of the same fields painted: of its lists, only the cells
/// whose texts changed, as the desk's lists paint theirs.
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
            const QString open = QString("%1 = '' OR %2 = ''").arg(bare.sortKey("mtime"), bare.sortKey("mltime"));
            // Each needs only the member: sent together, in one round trip on a server. The inside without a limit:
            // with one, PostgreSQL reads the order off the date index, past all the visits.
            auto lists = bare.together({
                {"SELECT rgbno FROM mq.ckind WHERE " + bare.sortKey("ckindno") + " = ?", {{shown.value(11)}}},
                {"SELECT askmemo FROM cr.svevent WHERE " + byCode +
                     " AND clsmark <> 1 ORDER BY tradedate DESC, tradeno DESC",
                 {{member}}},
                {"SELECT tradedate, mtime, mltime, ttime, overtime FROM mq.mindata WHERE " + byCode +
                     " AND mtime <> '' AND mltime <> '' ORDER BY tradedate",
                 {{member}}},
                {"SELECT '', exdate, itemno, amount, payamo, amount - payamo FROM mq.chargei WHERE " + byCode +
                     " AND clsmark <> 1 AND payamo < amount ORDER BY exdate, tradeno, line_no",
                 {{member}}},
                {"SELECT sum(payamo) FROM mq.chargei WHERE " + byCode, {{member}}},
                {"SELECT datadate, cashino, itemno, tpay FROM mq.paychai WHERE " + byCode + " ORDER BY datadate",
                 {{member}}},
                {QString("SELECT ctmno, '', mtime, tradedate FROM mq.mindata WHERE %1 ORDER BY tradedate DESC, %2 DESC")
                     .arg(open, bare.sortKey("mtime"))},
            });
            const auto& colour = lists[0];
            const auto& messages = lists[1];
            auto& history = lists[2];
            auto& charges = lists[3];
            const auto& paid = lists[4];
            auto& payments = lists[5];
            auto& inside = lists[6];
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
            showRows(panel->inside, std::move(inside), true);
            showRows(panel->history, std::move(history), true);
            showRows(panel->charges, std::move(charges), true);
            showRows(panel->payments, std::move(payments), true);
            paintChanges();
        });
    };
}

} // namespace

/// Visits, at the entry kiosk and at the entry desk.
BenchModule attendanceBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "visits", .after = {"members"}, .fill = visitTwentyTimes, .copied = {{&mindata}}},
            },
        .cases =
            {
                {"kiosk-entry", 8, [](Context& c) { return atDesk(c.large, scanAtKiosk); },
                 [](Context& c) { return bareKioskEntry(c.large); },
                 [](Context& c) { return atDesk(c.small, scanAtKiosk); }, 1, true},
                {"desk-entry", 8, [](Context& c) { return atDesk(c.large, scanAtEntryDesk); },
                 [](Context& c) { return bareEntryDesk(c.large); },
                 [](Context& c) { return atDesk(c.small, scanAtEntryDesk); }, 1, true},
            },
    };
}

} // namespace kesta
