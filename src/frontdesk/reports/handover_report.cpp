/*
 * Builds the handover report for one day and a range of shifts, and wraps its rows with a layout
 * name and parameters into a report job. handoverRows() drives the work: it starts an empty table,
 * fills it with one row per payment or one row per payment line, appends the stock program's rows,
 * totals if asked, and sorts last. Payments come from the database through a Reader, stock rows
 * from DBF files through DbfReader. The helpers share the one table, passed by reference, which
 * the totalling step then replaces.
 */
#include "frontdesk/reports/handover_report.h"

#include "platform/core/text.h"
#include "platform/files/dbf.h"
#include "schema/kd/goods.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"

#include <QDir>
#include <QFileInfo>

namespace kesta {

namespace {

// The report's own columns; the layouts read them by name.
const TextColumn tpaylist{"tpaylist", 200};
const NumberColumn tpay{"tpay", 14, 4};
const TextColumn schno{"schno", 10};
const TextColumn insource{"insource", 10};
const TextColumn ctmno{"ctmno", 10};
const TextColumn ctmname{"ctmname", 50};
// The width of 100 is also the one given to both calls of cutToWidth() below; change the three
// together.
const TextColumn clsnote{"clsnote", 100};
const NumberColumn cashpay{"cashpay", 14, 4};
const NumberColumn discount{"discount", 14, 4};
const NumberColumn billpay{"billpay", 14, 4};
const NumberColumn pcardpay{"pcardpay", 14, 4};
const NumberColumn crdpay{"crdpay", 14, 4};
const NumberColumn prepay{"prepay", 14, 4};
const NumberColumn othpay1{"othpay1", 14, 4};
const NumberColumn othpay2{"othpay2", 14, 4};
const NumberColumn othpay{"othpay", 14, 4};
const NumberColumn checkpay{"checkpay", 14, 4};
const NumberColumn backpay{"backpay", 14, 4};
const NumberColumn debtamt{"debtamt", 14, 4};
const TextColumn crdno{"crdno", 20};
const DateColumn cashdate{"cashdate"};
const TextColumn ticketno{"ticketno", 10};
const TextColumn goodno{"goodno", 20};
const TextColumn itemno{"itemno", 10};
const NumberColumn tickqty{"tickqty", 10};
// Filled only by addLineRows(), which uses it to find a payment's row again.
const TextColumn cashino{"cashino", 10};

// addLineRows() gathers its rows in a second table made here, so they have the report's own shape
// and can be added to it as they stand.
Rows emptyReport()
{
    return Rows(Columns{tpaylist, tpay,     schno,    insource, ctmno,   ctmname, clsnote, cashpay,  discount,
                        billpay,  pcardpay, crdpay,   prepay,   othpay1, othpay2, othpay,  checkpay, backpay,
                        debtamt,  crdno,    cashdate, ticketno, goodno,  itemno,  tickqty, cashino});
}

// The plain source stands for a payment without lines or with a blank source, the other for every
// row from the stock tables. Both are sorting and grouping keys, so a changed text can also move
// rows.
constexpr const char* plainSource = "一般";
constexpr const char* stockSource = "前檯";

QString sourceOf(const QString& stored)
{
    return isBlank(stored) ? QString(plainSource) : stored;
}

QString memberName(const Reader& db, const QString& member)
{
    return db.lookUp(ctm.ctmname, ctm.ctmno == member);
}

QString trimmedText(const Value& value)
{
    return value.toString().trimmed();
}

// Both ends belong to the range. The codes are compared as text, so "10" comes before "2".
Condition inRange(const Column& column, const Range& shifts)
{
    return column >= trimmedText(shifts.from) && column <= trimmedText(shifts.to);
}

// Both ways of filling the report take their payments from here, so the list and the totals cover
// the same day and shifts.
Rows paymentsOfTheDay(const Reader& db, const HandoverCriteria& criteria)
{
    return db.rows(
        from(paycharge).where(paycharge.datadate == criteria.day && inRange(paycharge.schno, criteria.shifts)));
}

/// Puts the payment's shift, member and tenders on the row.
void takePayment(const Reader& db, Row& row, const Row& payment)
{
    // The row's tpay, source, note and ticket are left alone: addPaymentRows() sets them itself,
    // and addLineRows() keeps those of the line.
    row[schno] = payment[paycharge.schno];
    row[ctmno] = payment[paycharge.ctmno];
    row[ctmname] = memberName(db, payment[paycharge.ctmno]);
    row[cashpay] = payment[paycharge.cashpay];
    row[discount] = payment[paycharge.dispay];
    row[crdpay] = payment[paycharge.crdpay];
    // Both parts also have columns of their own: a dispay of 30 and a backpay of 20 give an othpay
    // of 50.
    row[othpay] = payment[paycharge.dispay] + payment[paycharge.backpay];
    row[checkpay] = payment[paycharge.checkpay];
    row[backpay] = payment[paycharge.backpay];
    row[crdno] = payment[paycharge.crdno];
    row[cashdate] = payment[paycharge.cashdate];
}

// A payment without lines still gets its row, with the plain source, an empty note and a quantity
// of zero.
void addPaymentRows(const Reader& db, const HandoverCriteria& criteria, Rows& report)
{
    for (const Row& payment : paymentsOfTheDay(db, criteria)) {
        const Rows lines = db.rows(from(paychai).where(paychai.cashino == payment[paycharge.cashino]));
        Row& row = report.add();
        takePayment(db, row, payment);
        row[tpay] = payment[paycharge.totpay];
        row[insource] = plainSource;
        QStringList notes;
        Decimal tickets;
        for (const Row& line : lines) {
            const QString note = line[paychai.clsnote];
            // A line without a note lends its item's name instead, so the joined text has one
            // entry for each line.
            notes += isBlank(note) ? db.lookUp(costi.itemname, costi.itemno == line[paychai.itemno]) : note;
            tickets += line[paychai.tickqty];
        }
        // An empty list has no first or last line to index. The source and item come from the last
        // line but the ticket from the first: lines for tickets A and B give ticket A with B's
        // source and item.
        if (!lines.empty()) {
            const Row& last = lines[lines.size() - 1];
            row[insource] = sourceOf(last[paychai.insource]);
            row[itemno] = last[paychai.itemno];
            row[ticketno] = lines[0][paychai.ticketno];
        }
        row[clsnote] = cutToWidth(notes.join(','), 100);
        row[tickqty] = tickets;
    }
}

void addLineRows(const Reader& db, const HandoverCriteria& criteria, Rows& report)
{
    const Rows payments = paymentsOfTheDay(db, criteria);
    // Serves as filter and as source of the shift: a line whose payment is not in here lies
    // outside the shifts asked for and is dropped.
    std::map<QString, QString> shiftOf;
    for (const Row& payment : payments)
        shiftOf.emplace(payment[paycharge.cashino], payment[paycharge.schno]);
    Rows gathered = emptyReport();
    // Keeps the tickets in the order they first appear, which the set beside it cannot do, since
    // std::set sorts its entries.
    std::vector<QString> ticketOrder;
    std::set<QString> seenTickets;
    const Query lines = from(paychai).where(paychai.datadate == criteria.day).orderBy({paychai.cashino});
    for (const Row& line : db.rows(lines)) {
        const auto shift = shiftOf.find(line[paychai.cashino]);
        if (shift == shiftOf.end())
            continue;
        Row& row = gathered.add();
        row[tpay] = line[paychai.tpay];
        row[schno] = shift->second;
        row[insource] = sourceOf(line[paychai.insource]);
        row[ctmno] = line[paychai.ctmno];
        row[clsnote] = line[paychai.clsnote];
        row[ticketno] = line[paychai.ticketno];
        row[goodno] = line[paychai.goodno];
        row[itemno] = line[paychai.itemno];
        row[tickqty] = line[paychai.tickqty];
        row[cashino] = line[paychai.cashino];
        if (seenTickets.insert(row[ticketno]).second)
            ticketOrder.push_back(row[ticketno]);
    }
    // Brings the rows of one ticket together without changing their order within it: lines for
    // tickets A, B, A come out as A, A, B.
    for (const QString& ticket : ticketOrder) {
        for (const Row& row : gathered) {
            if (row[ticketno] == ticket)
                report.add(row);
        }
    }
    // A payment's tenders go on one of its rows only, so that the totals count them once: 300 in
    // cash over two lines stays 300, not 600. This follows the grouping, which settles the order
    // in which the rows are searched.
    for (const Row& payment : payments) {
        if (Row* first = report.find(cashino == payment[paycharge.cashino]))
            takePayment(db, *first, payment);
    }
}

/// The stock program's table, or nothing when its file is missing. Its records are walked as they are read, so that
/// a table of any size costs what the report keeps of it.
std::unique_ptr<DbfReader> stockTable(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + ".dbf");
    if (!QFileInfo::exists(path))
        return nullptr;
    return std::make_unique<DbfReader>(path);
}

// The position is tested before the record is indexed, so a table without the named field gives an
// empty Value.
Value field(const DbfReader& table, const QList<Value>& record, const char* name)
{
    const int at = table.indexOf(QString::fromLatin1(name));
    return at < 0 ? Value() : record[at];
}

Decimal amountOf(const DbfReader& table, const QList<Value>& record, const char* name)
{
    return field(table, record, name).toNumber();
}

// DBF character fields are padded with blanks to a fixed width, so texts are trimmed before they
// serve as keys or are held against the shift bounds.
QString textOf(const DbfReader& table, const QList<Value>& record, const char* name)
{
    return field(table, record, name).toString().trimmed();
}

bool onDay(const DbfReader& table, const QList<Value>& record, const char* name, Date day)
{
    return field(table, record, name).toDate() == day;
}

/// What a sale's lines of goods come to in the report.
struct SoldGoods {
    // Goods that the goods table has no name for are missing here, though they count in the
    // quantity.
    QStringList names;
    Decimal quantity;
};

// Adds the sales, then the advance receipts, then the returns. All four tables must be there: the
// test stands before the first row is added, so one missing file means no stock rows at all.
void addStockRows(const Reader& db, const Settings& settings, const HandoverCriteria& criteria, Rows& report)
{
    if (!settings[setting::stockLinked])
        return;
    const QString folder = QString(settings[setting::stockFolder]).remove(' ');
    const auto outp = stockTable(folder, "outp");
    const auto opitem = stockTable(folder, "opitem");
    const auto preout = stockTable(folder, "preout");
    const auto outback = stockTable(folder, "outback");
    if (!outp || !opitem || !preout || !outback)
        return;
    // From here to the end of the function this text hides the query function from().
    const QString from = trimmedText(criteria.shifts.from);
    const QString to = trimmedText(criteria.shifts.to);
    std::vector<QList<Value>> sales;
    std::map<QString, SoldGoods> goodsOfSales;
    outp->forEach([&](const QList<Value>& sale) {
        const QString shift = textOf(*outp, sale, "schno");
        if (onDay(*outp, sale, "tradedate", criteria.day) && shift >= from && shift <= to &&
            amountOf(*outp, sale, "outmark") != 1) {
            // The whole record is kept, because a sale's row can be written only after the item
            // table has been walked for its goods.
            sales.push_back(sale);
            // Gives each kept sale an entry, even one that turns out to have no goods, so that
            // at() below finds it and does not throw.
            goodsOfSales.try_emplace(textOf(*outp, sale, "tradeno"));
        }
    });
    // Sales go by number as text, and equal numbers keep the file's order. The goods are held by
    // number, so moving the records does not part them.
    std::ranges::stable_sort(sales, {}, [&](const QList<Value>& sale) { return textOf(*outp, sale, "tradeno"); });
    opitem->forEach([&](const QList<Value>& line) {
        const auto sold = goodsOfSales.find(textOf(*opitem, line, "tradeno"));
        // The number alone is not enough: a line must also bear the day, so lines of the same
        // number from another day are not counted.
        if (sold == goodsOfSales.end() || !onDay(*opitem, line, "tradedate", criteria.day))
            return;
        const QString name = db.lookUp(goods.goodname, goods.goodno == textOf(*opitem, line, "goodno"));
        if (!name.isEmpty())
            sold->second.names += name;
        sold->second.quantity += amountOf(*opitem, line, "tradeqty");
    });
    for (const QList<Value>& sale : sales) {
        const auto amount = [&](const char* name) { return amountOf(*outp, sale, name); };
        Row& row = report.add();
        // A moneypay of 450 and a discount of 50 make 500.
        row[tpay] = amount("moneypay") + amount("discount");
        row[schno] = textOf(*outp, sale, "schno");
        row[insource] = stockSource;
        row[ctmno] = textOf(*outp, sale, "ctmno");
        row[ctmname] = memberName(db, row[ctmno]);
        row[cashpay] = amount("cashpay") - amount("retcash");
        row[discount] = amount("discount");
        row[billpay] = amount("billpay");
        row[pcardpay] = amount("pcardpay");
        row[crdpay] = amount("crdpay");
        row[prepay] = amount("prepay");
        row[othpay1] = amount("othpay1");
        row[othpay2] = amount("othpay2");
        // Sums the amounts other than cash, card and cheque, each of which also has its own
        // column: a discount of 50 and a billpay of 100, with the rest zero, give 150.
        row[othpay] = amount("discount") + amount("billpay") + amount("pcardpay") + amount("prepay") +
                      amount("othpay1") + amount("othpay2") + amount("debtamt");
        row[checkpay] = amount("ckpay");
        row[debtamt] = amount("debtamt");
        const SoldGoods& sold = goodsOfSales.at(textOf(*outp, sale, "tradeno"));
        row[clsnote] = cutToWidth(sold.names.join(','), 100);
        row[tickqty] = sold.quantity;
    }
    // No shift is tested for or put on these rows, nor on the returns below, so the day's are
    // listed whatever range is asked for.
    preout->forEach([&](const QList<Value>& receipt) {
        if (!onDay(*preout, receipt, "datadate", criteria.day))
            return;
        Row& row = report.add();
        row[tpay] = amountOf(*preout, receipt, "preamt");
        row[insource] = stockSource;
        row[ctmno] = textOf(*preout, receipt, "ctmno");
        row[ctmname] = memberName(db, row[ctmno]);
        row[clsnote] = "預收款項";
        // A preamt of 1000 with a chkpay of 400 gives 600 in cash and 400 by cheque, together the
        // row's tpay again.
        row[cashpay] = amountOf(*preout, receipt, "preamt") - amountOf(*preout, receipt, "chkpay");
        row[checkpay] = amountOf(*preout, receipt, "chkpay");
    });
    outback->forEach([&](const QList<Value>& back) {
        if (!onDay(*outback, back, "tradedate", criteria.day))
            return;
        Row& row = report.add();
        row[tpay] = amountOf(*outback, back, "tamount");
        row[insource] = stockSource;
        row[ctmno] = textOf(*outback, back, "ctmno");
        row[ctmname] = memberName(db, row[ctmno]);
        row[clsnote] = "退貨款項";
        // The same amount is negative here but positive in tpay and backpay: a tamount of 200
        // gives 200, -200 and 200.
        row[othpay] = -amountOf(*outback, back, "tamount");
        row[backpay] = amountOf(*outback, back, "tamount");
    });
}

// Linked, goodno is the key, and a row without one borrows its ticketno: ticket T1 without goods
// sums under T1, a line with goods G7 under G7. Unlinked, ticketno is the key, and the columns
// that only stock rows fill are left out of the sums.
Rows totalled(Rows report, bool linked)
{
    if (!linked)
        return report.totalledBy({insource, ticketno},
                                 {tpay, cashpay, crdpay, checkpay, discount, backpay, othpay, tickqty});
    for (Row& row : report) {
        if (isBlank(row[goodno]))
            row[goodno] = QString(row[ticketno]);
    }
    // The returns' refunds count in the totals as in the list.
    return report.totalledBy({insource, goodno}, {tpay, cashpay, discount, billpay, pcardpay, crdpay, prepay, checkpay,
                                                  debtamt, othpay1, othpay2, othpay, backpay, tickqty});
}

} // namespace

Rows handoverRows(const Site& site, const HandoverCriteria& criteria)
{
    const Reader& db = site.db();
    Rows report = emptyReport();
    if (criteria.totals)
        addLineRows(db, criteria, report);
    else
        addPaymentRows(db, criteria, report);
    addStockRows(db, site.settings(), criteria, report);
    // Totalling waits for the stock rows, so that they are summed too, and comes before sorting
    // because it makes a new table. The setting picks the grouping, even when the stock tables
    // were not found.
    if (criteria.totals)
        report = totalled(std::move(report), site.settings()[setting::stockLinked]);
    if (criteria.byShiftAndSource)
        report.sort({schno, insource});
    else
        report.sort({schno});
    return report;
}

// Totals win over the order: with both flags set the layout is that of the totals, while
// handoverRows() still sorts by shift and source.
QString handoverLayout(const HandoverCriteria& criteria)
{
    if (criteria.totals)
        return "rpdateclass3";
    return criteria.byShiftAndSource ? "rpdateclass2" : "rpdateclass";
}

ReportJob handoverReport(const Site& site, const HandoverCriteria& criteria)
{
    const Decimals decimals = site.decimals();
    // The criteria go in as they were asked, the shift bounds untrimmed, and the three numbers of
    // decimals go in as text.
    return {handoverLayout(criteria),
            handoverRows(site, criteria),
            {{"dDate", criteria.day},
             {"cBschno", criteria.shifts.from},
             {"cEschno", criteria.shifts.to},
             {"cQtydec", QString::number(decimals.quantity)},
             {"cPridec", QString::number(decimals.price)},
             {"cAmodec", QString::number(decimals.amount)}}};
}

} // namespace kesta
