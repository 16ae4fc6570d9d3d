#include "fees/invoices/invoice_site.h"
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/invoice_run.h"
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/seller.h"
#include "fees/invoices/rules/voiding.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/typed_sql.h"
#include "support/main/peak_memory.h"
#include "support/main/script_worker_process.h"

#include <QDir>

#include <algorithm>

#include <time.h>

namespace kesta {
namespace {

using namespace TaxKind;

class InvoiceRunTest : public InvoiceSite {
protected:
    void run() { runInvoices(site, criteria, output); }

    InvoiceCriteria criteria{.slipNumbers = {"P00001", "P99999"}, .purchase = "I00001"};
    std::vector<ReportJob> printed;
    InvoiceOutput output{.putOut = [this](const std::vector<ReportJob>& jobs) {
        printed.insert(printed.end(), jobs.begin(), jobs.end());
        return true;
    }};
};
KESTA_ON_BOTH_ENGINES(InvoiceRunTest);

TEST(CheckCodes, FollowTheCompanysMethod)
{
    TestSite test;
    const std::pair<const char*, const char*> cases[] = {{"KM20573968", "8 8 8 92 未定 未定"},
                                                         {"ZY00000003", "4 9 3 0 未定 未定"},
                                                         {"XX99999999", "7 6 0 24 未定 未定"}};
    for (const auto& [number, expected] : cases) {
        QStringList codes;
        for (int method = 1; method <= 6; ++method)
            codes << chkrecpno(test.site, number, method);
        EXPECT_EQ(codes.join(u' '), expected);
    }
    writeFile(test.site.folder().programs() + "/UdfChkRecno.js",
              "function udfchkrecno(number) { return number.slice(-2); }");
    EXPECT_EQ(chkrecpno(test.site, "KM20573968", CheckMethod::SiteProgram), "68");

    // A run reads the program once, and each call sees what the calls before it left.
    CheckCodes codes(test.site, CheckMethod::SiteProgram);
    writeFile(test.site.folder().programs() + "/UdfChkRecno.js",
              "var calls = 0;\nfunction udfchkrecno(number) { return number.slice(-1) + ++calls; }");
    EXPECT_EQ(codes.of("KM20573968"), "81");
    writeFile(test.site.folder().programs() + "/UdfChkRecno.js", "function udfchkrecno(number) { return 'new'; }");
    EXPECT_EQ(codes.of("KM20573969"), "92");
    EXPECT_EQ(codes.of("'\\\"\n"), "\n3");
    EXPECT_EQ(CheckCodes(test.site, CheckMethod::SiteProgram).of("KM20573968"), "new");
    // A code is printed in a box of a few characters; a text of thousands would hold the run for minutes.
    writeFile(test.site.folder().programs() + "/UdfChkRecno.js",
              "function udfchkrecno(number) { return number.repeat(number.length) }");
    EXPECT_EQ(CheckCodes(test.site, CheckMethod::SiteProgram).of("KM20573968").size(), 100);
    EXPECT_THAT([&] { CheckCodes(test.site, CheckMethod::SiteProgram).of("KM205739681"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("檢查碼有 121 個字元，超過 100 個")));
}

TEST_P(InvoiceRunTest, EachTaxKindTakesItsTrackAndNoSlipASecondNumber)
{
    addPurchase();
    for (const int kind : {1, 3, 2, 0, 1})
        addSlip(kind);
    // A zero-rated slip that may not be numbered ends the run there, so that the numbers keep to the slips' order.
    expectMessage("繳款單:P00002 為零稅率,未勾選「印零稅率」不能配號,發票列印到此停止");
    run();
    EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), "AB00000100,,,, 1,0,0,0,0");
    EXPECT_EQ(printed.size(), 1);

    criteria.zeroRatedToo = true;
    run();
    EXPECT_EQ(all(paycharge.recpno), "AB00000100,AB00000101,CD00000500,,AB00000102");
    EXPECT_EQ(all(paycharge.rpmark), "1,1,1,0,1");
    EXPECT_EQ(all(id_recp.tradeno), "P00001,P00002,P00003,P00005");
    EXPECT_EQ(all(recpseq.nowcount3) + all(recpseq.rpdate2), "000001022026-03-16");

    change({{recpseq.rfixmark, 1}});
    addSlip(Included);
    run();
    EXPECT_EQ(printed.size(), 6);
    criteria.skipPrinted = false;
    run();
    EXPECT_EQ(printed.size(), 12);
    EXPECT_EQ(all(paycharge.recpno), "AB00000100,AB00000101,CD00000500,AB00000103,AB00000102,AB00000104");
}

TEST_P(InvoiceRunTest, TakesOnlyTheChosenSlipsOfThePeriodAndKeepsDatesInOrder)
{
    addPurchase();
    change({{recpseq.brecpmoth, "9911"}, {recpseq.erecpmoth, "10002"}});
    for (const Date date :
         {Date(2010, 10, 31), Date(2010, 12, 5), Date(2010, 11, 1), Date(2011, 2, 28), Date(2011, 3, 1)})
        addSlip(Apart, date);
    criteria.among = {"P000021", "P0000"};
    run();
    criteria.among.reset();
    change({{paycharge.batchno, "B12"}});
    criteria.batchNumber = "B1";
    run();
    EXPECT_TRUE(printed.empty());

    criteria.batchNumber.clear();
    expectMessage("繳款單:P00003的繳款日小於此發票最後日期");
    run();
    EXPECT_EQ(all(paycharge.recpno), ",AB00000100,,AB00000101,");
    change({{recpseq.rfixmark, 1}});
    expectMessage("繳款單:P00003的繳款日小於發票日不可列印");
    run();
}

TEST_P(InvoiceRunTest, NoNumberLiesOutsideTheBoughtRange)
{
    addPurchase();
    addSlip(Apart);
    addSlip(Apart);
    const char* const unsound = "發票資料設定有誤";
    const struct {
        const char *head, *first, *last, *counter, *message, *numbers;
    } cases[] = {
        {"", "00000100", "00000199", "00000120", unsound, ","},
        {"AB", "", "00000199", "00000120", unsound, ","},
        {"AB", "00000300", "00000199", "00000120", unsound, ","},
        {"AB", "00000100", "00000199", "00000199", "已用完", ","},
        {"AB", "00000100", "00000199", "00000198", "已用完", "AB00000199,"},
        {"AB", "99999950", "99999999", "99999998", "已用完", "AB99999999,"},
        {"AB", "00000100", "00000199", "00000007", nullptr, "AB00000100,AB00000101"},
        {"AB", "00000000", "00000049", "", nullptr, "AB00000000,AB00000001"},
    };
    for (const auto& each : cases) {
        resetInvoiceNumbers(db, criteria.slipNumbers);
        change({{recpseq.rphead3, each.head},
                {recpseq.init3, each.first},
                {recpseq.final3, each.last},
                {recpseq.nowcount3, each.counter},
                {recpseq.nowcount2, "00000500"}});
        if (each.message)
            expectMessage(each.message);
        run();
        prompter.verify();
        EXPECT_EQ(all(paycharge.recpno), each.numbers);
    }
}

TEST_P(InvoiceRunTest, ARegisteredTypedOrVoidedNumberIsSkippedOnlyAfterAQuestion)
{
    addPurchase();
    addSlip(Apart);
    addSlip(Apart);
    addRow(id_recp, {{id_recp.recpno, "AB00000100"}});
    addRow(paycharge, {{paycharge.cashino, "X1"}, {paycharge.recpno, "AB00000101"}});
    addRow(badrecp, {{badrecp.recpno, "AB00000102"}});
    expectMessage("是否重抓? (AB00000100)", Answer::Yes);
    expectMessage("(AB00000101)", Answer::No);
    run();
    EXPECT_EQ(all(paycharge.recpno), ",,AB00000101");
    expectMessage("(AB00000102)", Answer::Yes);
    run();
    EXPECT_EQ(all(paycharge.recpno), "AB00000103,AB00000104,AB00000101");
}

TEST_P(InvoiceRunTest, SpendsNothingOnWhatCannotBePrintedAndMarksOnlyWhatWas)
{
    addPurchase(6);
    for (int slip = 0; slip < 3; ++slip)
        addSlip(Apart);
    expectMessage("(發票格式)資料不完全");
    run();
    change({{company.recpform, 1}, {company.chkrpno, 0}});
    expectMessage("檢查碼或發票格式未設定正確");
    run();
    change({{company.chkrpno, CheckMethod::SiteProgram}});
    writeFile(site.folder().programs() + "/udfchkrecno.js", "function (");
    EXPECT_THROW(run(), Error);
    EXPECT_EQ(all(recpseq.nowcount3), "");
    // Nor when the program will not stop or takes all the memory (with all the time it wants for that): it is ended,
    // and the run with it.
    const struct {
        const char* program;
        int seconds;
        const char* message;
    } endless[] = {
        {"function udfchkrecno(n) { try { udfchkrecno(n) } catch (e) { udfchkrecno(n) } }", 1,
         "prg/udfchkrecno.js：執行超過 1 秒，已停止"},
        {"function udfchkrecno(n) { return n.repeat(2 ** 26) }", 3600,
         "prg/udfchkrecno.js：使用記憶體超過 512 MB，已停止"},
        {"function udfchkrecno(n) { return n.repeat(1e5) }", 60,
         "prg/udfchkrecno.js：檢查碼有 1000000 個字元，超過 100 個"},
    };
    for (const auto& [program, seconds, message] : endless) {
        site.settings().set(setting::siteProgramSeconds, seconds);
        writeFile(site.folder().programs() + "/udfchkrecno.js", program);
        EXPECT_THAT([&] { run(); }, testing::ThrowsMessage<Error>(testing::StrEq(message)));
        EXPECT_EQ(all(recpseq.nowcount3), "");
    }

    change({{company.chkrpno, 1}});
    runInvoices(site, criteria, {.putOut = [](const auto&) { return false; }, .oneByOne = true});
    EXPECT_EQ(all(paycharge.recpno), "AB00000100,,");
    EXPECT_EQ(all(paycharge.rpmark), "0,0,0");

    prompter.onProgress = [](qint64 done, qint64) {
        if (done == 2)
            throw Cancelled();
    };
    run();
    EXPECT_EQ(all(paycharge.recpno), "AB00000100,AB00000101,");
    EXPECT_EQ(all(paycharge.rpmark), "1,1,0");
}

// A check code that fails in the middle of a run ends it at that slip, however it fails: the invoices before it go out
// and are marked, the slip keeps the number it was given, nothing after it is touched, and the clerk is told where the
// run stopped. The next run prints it.
TEST_P(InvoiceRunTest, ACheckCodeThatFailsMidRunEndsItAtItsSlip)
{
    addPurchase();
    change({{company.chkrpno, CheckMethod::SiteProgram}});
    for (int slip = 0; slip < 4; ++slip)
        addSlip(Apart);
    const struct {
        const char* failing;
        int seconds;
        const char* message;
    } cases[] = {
        {"throw new Error('號碼不合')", 60, "prg/udfchkrecno.js 第 2 行：號碼不合"},
        {"return n.repeat(11)", 60, "prg/udfchkrecno.js：檢查碼有 110 個字元，超過 100 個"},
        {"while (true) {}", 1, "prg/udfchkrecno.js 第 2 行：執行超過 1 秒，已停止"},
        {"return n.repeat(2 ** 26)", 3600, "prg/udfchkrecno.js：使用記憶體超過 512 MB，已停止"},
    };
    for (const auto& [failing, seconds, message] : cases) {
        SCOPED_TRACE(failing);
        site.settings().set(setting::siteProgramSeconds, seconds);
        writeFile(
            site.folder().programs() + "/udfchkrecno.js",
            QString("function udfchkrecno(n) {\nif (n == 'AB00000102') { %1 }\nreturn '7'; }").arg(failing).toUtf8());
        printed.clear();
        expectMessage(QString("繳款單:P00003 的發票 AB00000102 已配號但未列印,發票列印到此停止\n") + message);
        run();
        prompter.verify();
        EXPECT_EQ(printed.size(), 2);
        EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark), "AB00000100,AB00000101,AB00000102, 1,1,0,0");
        EXPECT_EQ(all(id_recp.recpno) + u' ' + all(recpseq.nowcount3), "AB00000100,AB00000101,AB00000102 00000102");

        writeFile(site.folder().programs() + "/udfchkrecno.js", "function udfchkrecno(n) { return '7' }");
        printed.clear();
        run();
        ASSERT_EQ(printed.size(), 2);
        EXPECT_EQ(printed[0].variables["cRecpno"].toString(), "AB00000102");
        EXPECT_EQ(all(paycharge.recpno) + u' ' + all(paycharge.rpmark),
                  "AB00000100,AB00000101,AB00000102,AB00000103 1,1,1,1");
        change({{paycharge.recpno, ""}, {paycharge.rpmark, 0}});
        Transaction tx(db);
        tx.remove(id_recp, {});
        tx.update(recpseq, {{recpseq.nowcount3, ""}}, {});
        tx.commit();
    }
}

TEST_P(InvoiceRunTest, TheFormGetsGoodsThenFeesFilledToWholePages)
{
    addPurchase(4);
    site.settings().set(setting::invoiceByInvoiceItem, true);
    change({{ctm.ctmnamer, "大同貿易有限公司"}});
    addSlip(Included);
    addSlip(Included, Date(2026, 3, 16), 6);
    change({{paycharge.amount, 5678.5_d}}, paycharge.cashino == "P00001");
    addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "毛巾"}});
    addRow(
        paychaig,
        {{paychaig.cashino, "P00001"}, {paychaig.goodno, "G1"}, {paychaig.tradeqty, 3}, {paychaig.saleprice, 120.5_d}});
    run();

    QStringList lines;
    for (const Row& line : printed.at(0).rows)
        lines << line.value(line.shape()->indexOf(u"goodname")).toString() + u'=' +
                     line.value(line.shape()->indexOf(u"amount")).toString();
    EXPECT_EQ(lines.join(u'|'), "毛巾=362|健身服務=1000|     ----- 以下空白 -----=0|=0|=0|=0");
    EXPECT_EQ(printed.at(1).rows.size(), 6);
    const Variables& values = printed[0].variables;
    QString numerals;
    for (int place = 1; place <= 8; ++place)
        numerals += values[QString("cGtamo%1").arg(place)].toString();
    EXPECT_EQ(numerals, "零零零零伍陸柒玖");
    EXPECT_EQ(values["cCtmname"].toString() + values["lcYear"].toString() + values["lcMon"].toString(),
              "大同貿易有限公司1153");
}

TEST_P(InvoiceRunTest, TheVoidedMarkFollowsTheNumber)
{
    addRow(badrecp, {{badrecp.recpno, "AB00000001"}});
    Row slip = addRow(paycharge, {{paycharge.cashino, "P00001"}});
    for (const auto& [number, voided] : {std::pair("AB00000001", 1), {"AB00000002", 0}, {"AB00000001", 1}, {"", 0}}) {
        Transaction tx(db);
        slip[paycharge.recpno] = number;
        followInvoiceNumber(tx, slip);
        tx.save(slip);
        tx.commit();
        EXPECT_EQ(db.lookUp(paycharge.outmark, {}), voided) << number;
    }
}

TEST_P(InvoiceRunTest, TheLastMonthIsProposedAsTheCompanyFiles)
{
    addRow(company, {{company.titleno, "TWO"}, {company.busitypeno, filingByPeriod}});
    addRow(company, {{company.titleno, "ONE"}});
    const std::array<const char*, 3> cases[] = {
        {"TWO", "9009", "9010"}, {"TWO", "9912", "10001"}, {"ONE", "11512", "11512"}, {"NONE", "9009", ""}};
    for (const auto& [seller, first, last] : cases) {
        Row purchase(recpseq);
        purchase[recpseq.titleno] = seller;
        purchase[recpseq.brecpmoth] = first;
        proposeLastMonth(db, purchase);
        EXPECT_EQ(purchase[recpseq.erecpmoth], last);
    }
}

TEST_P(InvoiceRunTest, TwoProcessesGiveEachSlipOneNumberAndNoNumberTwice)
{
    constexpr int slips = 100;
    addPurchase();
    QStringList expected;
    for (int slip = 0; slip < slips; ++slip) {
        addSlip(slip % 2 == 0 ? Apart : Included);
        expected << (slip % 2 == 0 ? "AB" + zeroFilled(100 + slip / 2, 8) : "CD" + zeroFilled(500 + slip / 2, 8));
    }
    site.closeDatabase();

    // The desks meet before every slip, so that they contend for each one.
    std::deque<ChildProcess> desks;
    const auto arrival = [this](int desk, int step) {
        return site.folder().temporary() + QString("/%1-%2").arg(desk).arg(step);
    };
    for (const int desk : {0, 1}) {
        desks.emplace_back([&](const ChildProcess::Say& say) {
            output.interrupted = [&, step = 0]() mutable {
                writeFile(arrival(desk, ++step), {});
                for (const QDeadlineTimer patience(30'000);
                     !QFile::exists(arrival(1 - desk, step)) && !patience.hasExpired();)
                    QThread::usleep(100);
                return false;
            };
            criteria.skipPrinted = false;
            run();
            QStringList numbers;
            for (const ReportJob& job : printed)
                numbers << job.variables["cRecpno"].toString();
            say(numbers.join(u',').toStdString());
        });
    }
    for (ChildProcess& desk : desks)
        EXPECT_EQ(desk.hear(), expected.join(u',').toStdString());

    site.reopenDatabase();
    EXPECT_EQ(all(paycharge.recpno), expected.join(u','));
    EXPECT_EQ(all(id_recp.recpno), expected.join(u','));
    EXPECT_EQ(all(id_recp.tradeno), all(paycharge.cashino));
    EXPECT_EQ(all(recpseq.nowcount3) + u' ' + all(recpseq.nowcount2), "00000149 00000549");
}

/// What the test sees of a process, itself or the worker, at one moment.
struct ProcessState {
    pid_t process = 0;
    /// Resident, in kB.
    long memory = 0;
    qsizetype openFiles = 0;
    /// Its processor time, without its children's.
    std::chrono::nanoseconds time{};

    static ProcessState of(pid_t process)
    {
        const QString folder = QString("/proc/%1").arg(process);
        ProcessState state{.process = process};
        QFile status(folder + "/status");
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    state.memory = line.mid(6).trimmed().split(' ').front().toLong();
            }
        }
        state.openFiles = QDir(folder + "/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
        clockid_t clock{};
        if (timespec time{}; clock_getcpuclockid(process, &clock) == 0 && clock_gettime(clock, &time) == 0)
            state.time = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
        return state;
    }
};

// A long run with the site's own check code calls one program throughout. By the 5,000th invoice the desk and the
// worker that runs the program hold the memory and the files that they held by the 100th, and a call's time does not
// grow with the count: it stays within three times what it was, as a worker that has waited longer on the desk between
// its calls, on a slower disk, may find its caches colder. The invoices go out one by one, as to a printer, so that the
// desk holds none. KESTA_INVOICE_RUN_SLIPS runs it over that many slips (1,200 to 99,999) in place of 5,000; what it
// measures early and at the last is recorded as the test's properties.
TEST_P(InvoiceRunTest, ALongRunWithTheSitesCheckCodeKeepsItsMemoryFilesAndTime)
{
    const int given = qEnvironmentVariableIntValue("KESTA_INVOICE_RUN_SLIPS");
    const int slips = given > 0 ? std::clamp(given, 1200, 99'999) : 5000;
    addPurchase();
    change({{recpseq.final3, "00099999"}});
    change({{company.chkrpno, CheckMethod::SiteProgram}});
    writeFile(site.folder().programs() + "/udfchkrecno.js",
              "var seen = 0;\nfunction udfchkrecno(n) { seen++; return String(n.charCodeAt(9) % 10); }");
    addSlips(slips, Apart);
    // By the 100th invoice, the 600th, the 500th before the last and the last: memory and files by the first and the
    // last, and a call's time over the 500 after the first and the 500 before the last.
    struct Mark {
        int done;
        ProcessState desk, worker;
    };
    std::vector<Mark> marks{{100}, {600}, {slips - 501}, {slips - 1}};
    // The rows that the server read by going through the slips or the register of numbers whole, from the 500th
    // invoice before the last: a plan kept for any number, made while the register was empty, went through both at
    // each invoice. While a table is small, going through it is rightly the cheaper way.
    const auto readWhole = [&] {
        if (GetParam() != Engine::Postgres)
            return qint64(0);
        runSql(db, "SELECT pg_stat_force_next_flush()");
        return runSql(db, "SELECT sum(seq_tup_read) FROM pg_stat_user_tables WHERE relname IN ('paycharge', 'id_recp')")
            .rows.front()
            .front()
            .as<Decimal>()
            .toInt64();
    };
    qint64 readBefore = 0;
    if (GetParam() == Engine::Postgres) {
        // As at a new club's first run, and for the whole run: a statistics run of the server's own partway through
        // would have the server plan its kept statements again.
        for (const char* table : {"mq.paycharge", "mq.id_recp"}) {
            runSql(db, QString("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(table));
            runSql(db, QString("ANALYZE %1").arg(table));
        }
    }
    prompter.onProgress = [&](qint64 done, qint64) {
        for (Mark& mark : marks) {
            if (mark.done == done)
                mark = {mark.done, ProcessState::of(getpid()), ProcessState::of(scriptWorker())};
        }
        if (done == marks[2].done)
            readBefore = readWhole();
    };
    int putOut = 0;
    runInvoices(site, criteria,
                {.putOut =
                     [&](const std::vector<ReportJob>& jobs) {
                         putOut += int(jobs.size());
                         return true;
                     },
                 .oneByOne = true});
    const qint64 readLate = readWhole() - readBefore;
    EXPECT_EQ(putOut, slips);
    EXPECT_EQ(db.count(from(paycharge).where(isEmpty(paycharge.recpno))), 0);
    RecordProperty("rows_read_whole_late", readLate);
    EXPECT_LT(readLate, slips);
    const auto perCall = [](const Mark& from, const Mark& to) {
        return std::chrono::duration<double, std::micro>(to.worker.time - from.worker.time).count() /
               (to.done - from.done);
    };
    const Mark& early = marks[0];
    const Mark& late = marks[3];
    RecordProperty("slips", slips);
    RecordProperty("desk_kb", QString("%1 %2").arg(early.desk.memory).arg(late.desk.memory).toStdString());
    RecordProperty("worker_kb", QString("%1 %2").arg(early.worker.memory).arg(late.worker.memory).toStdString());
    RecordProperty("worker_us_a_call",
                   QString("%1 %2").arg(perCall(early, marks[1])).arg(perCall(marks[2], late)).toStdString());
    ASSERT_GT(early.worker.memory, 0);
    EXPECT_EQ(late.worker.process, early.worker.process);
    // Resident memory in kilobytes; under the address sanitizer it takes in the freed blocks kept aside, which fill
    // its quarantine as the run goes.
    const qint64 growthAllowed = peakAllowedFor(8 << 20) / 1024;
    EXPECT_LE(late.desk.memory, early.desk.memory + growthAllowed);
    EXPECT_LE(late.worker.memory, early.worker.memory + growthAllowed);
    EXPECT_EQ(late.desk.openFiles, early.desk.openFiles);
    EXPECT_EQ(late.worker.openFiles, early.worker.openFiles);
    EXPECT_LE(perCall(marks[2], late), 3 * perCall(early, marks[1]));
}

} // namespace
} // namespace kesta
