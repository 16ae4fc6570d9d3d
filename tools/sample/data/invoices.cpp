/*
 * Gives invoice numbers to the payments of three two-month periods, the present one included. For
 * each period, oldest first, it counts the slips, records a purchase of enough numbers, allots one
 * to each slip dated before today, voids a few and marks the issued ones as printed. The seller is
 * written first, because the purchases carry its code. A refused allotment throws before the
 * commit.
 */
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/seller.h"
#include "fees/invoices/rules/voiding.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

const char* const sellerCode = "01";
constexpr int periods = 3;
constexpr int monthsInPeriod = 2;
constexpr int numbersInBook = 50;
constexpr int plainPaperFormat = 3;

// The year counts from 1911 and the month has two digits, so March 2024 becomes 11303.
QString monthText(Date date)
{
    return QString::number(date.rocYear()) + zeroFilled(date.month(), 2);
}

void addSeller(Transaction& tx, const Site& site)
{
    addRow(tx, taxarea, {{taxarea.areano, "A06"}, {taxarea.areaname, "臺北國稅局大安分局"}});
    addRow(tx, tpay, {{tpay.tpayno, "0"}, {tpay.tpayname, "單一機構"}});
    // clang-format off
    addRow(tx, company, {
        {company.titleno, sellerCode}, {company.datadate, site.today().addMonths(-24)},
        {company.titlename, "青禾運動事業股份有限公司"}, {company.addresss, site.company().address},
        {company.tel1, site.company().tel}, {company.fax1, "02-2700-1235"}, {company.president, "林文雄"},
        {company.idno, "53212539"}, {company.taxno, "100612345"}, {company.areano, "A06"}, {company.tpayno, "0"},
        {company.busitypeno, filingByPeriod}, {company.chkrpno, CheckMethod::Weighted},
        {company.recpform, plainPaperFormat},
    });
    // clang-format on
}

/// The period's track letters, and enough numbers of each kind for that many slips.
QString buyNumbers(Sample& sample, Transaction& tx, Date first, Date last, int slips)
{
    // The period is known by its last month, while the purchase below carries the first: January
    // and February 2024 give 11302 here and 11301 there.
    const QString month = monthText(last);
    addRow(tx, rphead, {{rphead.monthno, month}, {rphead.rpbdate, first}, {rphead.rpedate, last}});
    Row purchase(recpseq);
    purchase[recpseq.tradeno] = *takeNumber(tx, sample.site, numbering::invoicePurchase());
    purchase[recpseq.datadate] = first.addDays(-5);
    purchase[recpseq.titleno] = sellerCode;
    purchase[recpseq.brecpmoth] = monthText(first);
    proposeLastMonth(tx, purchase);
    int line = 0;
    for (const auto& [track, name] : {std::pair(Track::triplicate(), "三聯式"), {Track::duplicate(), "二聯式"}}) {
        // The first letter follows the period's last month and the second the line, so the two
        // tracks never share a head. For February they are MB and MC. The increment also sets line
        // for the row below.
        const QString head = QString(QChar(u'K' + last.month())) + QChar(u'A' + ++line);
        addRow(tx, rphitem,
               {{rphitem.monthno, month},
                {rphitem.line_no, line},
                {rphitem.taxtype, track.kind},
                {rphitem.recphead, head},
                {rphitem.rem, name}});
        // The factor 2 * numbersInBook makes the start a multiple of 100 with eight digits, so a
        // book begins at a round number.
        const int start = sample.between(200'000, 900'000) * 2 * numbersInBook;
        purchase[track.head] = head;
        purchase[track.first] = zeroFilled(start, track.first.width());
        // Whole books are bought: 120 slips give 120 / 50 + 2 = 4 books, so the last number is
        // start + 199. Both tracks get this many, as the slips could all fall to one kind. Even
        // with no slips there are two books.
        purchase[track.last] = zeroFilled(start + (slips / numbersInBook + 2) * numbersInBook - 1, track.last.width());
    }
    tx.save(purchase);
    return purchase[recpseq.tradeno];
}

void voidInvoice(Transaction& tx, const Row& slip)
{
    Row voiding(badrecp);
    voiding[badrecp.recpno] = slip[paycharge.recpno];
    voiding[badrecp.datadate] = slip[paycharge.datadate];
    voiding[badrecp.rem] = "買受人抬頭有誤";
    std::ignore = saveVoiding(tx, voiding);
}

/// Today's slips still wait for their invoices.
void invoicePeriod(Sample& sample, Transaction& tx, Date first)
{
    const Date last = first.addMonths(monthsInPeriod).addDays(-1);
    // Slips dated today are read and counted for the purchase too, although the loop below skips
    // them. The order by date makes the numbers rise with the dates.
    const Rows slips =
        tx.rows(from(paycharge).where(between(paycharge.datadate, first, last)).orderBy({paycharge.datadate}));
    const QString purchase = buyNumbers(sample, tx, first, last, slips.size());
    std::vector<Row> issued;
    for (const Row& slip : slips.filtered(paycharge.datadate < sample.site.today())) {
        const Allotment allotment = allotInvoiceNumber(sample.site, purchase, slip, true);
        if (allotment.kind != Allotment::Given)
            throw Error(allotment.message);
        // The size is taken before the slip is added, so the 3rd, 53rd and 103rd invoices are
        // voided. They stay in the list that is marked as printed.
        if (issued.size() % numbersInBook == 2)
            voidInvoice(tx, allotment.slip);
        issued.push_back(allotment.slip);
    }
    markInvoicesPrinted(sample.site.db(), issued);
}

void addInvoices(Sample& sample)
{
    const Date today = sample.site.today();
    // Periods start in odd months. In April the remainder is 1, which steps back to 1 March; in
    // March it is 0.
    const Date present = today.firstOfMonth().addMonths(-((today.month() - 1) % monthsInPeriod));
    Transaction tx(sample.site.db());
    addSeller(tx, sample.site);
    for (int back = periods - 1; back >= 0; --back)
        invoicePeriod(sample, tx, present.addMonths(-back * monthsInPeriod));
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"invoices", {"payments", "bookings", "tickets"}, addInvoices});

} // namespace kesta
