/*
 * Turns the payment lines and the open charge lines of a period into one table with a column for
 * each fee item. The distinct items of the period are put in order first, and an item's place in
 * that list decides its price column, with the ninth column taking whatever does not fit. Payment
 * rows and open rows are then added, totalled if asked, and sorted. The captions handed to the
 * layout come from the same item list, so columns and headings agree.
 */
#include "bookings/reports/daily_sales.h"

#include "platform/core/text.h"
#include "schema/schema.h"

#include <set>

namespace kesta {

namespace {

// Items with a column of their own; one more column, the ninth, gathers the rest.
constexpr int itemColumns = 8;

const DateColumn day{"datadate"};
const TextColumn memberName{"ctmname", 50};
const TextColumn ways{"payment", 40};
const TextColumn invoice{"recpno", 10};
const TextColumn ticketList{"tnumlist", 100};

const NumberColumn& price(int n)
{
    // The columns live as long as the program, so the references handed out stay valid. n counts
    // from 1 and must lie within 1 to 9, as nothing checks it.
    static const NumberColumn columns[] = {
        NumberColumn{"price1", 14, 4}, NumberColumn{"price2", 14, 4}, NumberColumn{"price3", 14, 4},
        NumberColumn{"price4", 14, 4}, NumberColumn{"price5", 14, 4}, NumberColumn{"price6", 14, 4},
        NumberColumn{"price7", 14, 4}, NumberColumn{"price8", 14, 4}, NumberColumn{"price9", 14, 4}};
    return columns[n - 1];
}

Rows emptyWorkTable()
{
    // The loop runs one past itemColumns to include the column for the other items.
    Columns columns{day, memberName, ways};
    for (int n = 1; n <= itemColumns + 1; ++n)
        columns.push_back(price(n));
    columns.push_back(invoice);
    columns.push_back(ticketList);
    return Rows(columns);
}

/// The fee items of the period, in code order, whatever their members and whether paid or not.
QStringList itemsOfPeriod(const Reader& db, const DailySalesCriteria& criteria)
{
    // The set removes duplicates within and between payments and charges. As the members are not
    // looked at, an item keeps its column whichever members the report is run for.
    std::set<QString> codes;
    for (const Row& line :
         db.rows(from(paychai)
                     .select({paychai.itemno})
                     .where(within(paychai.itemno, criteria.items) && within(paychai.datadate, criteria.dates))))
        codes.insert(line[paychai.itemno]);
    for (const Row& line :
         db.rows(from(chargei)
                     .select({chargei.itemno})
                     .where(within(chargei.itemno, criteria.items) && within(chargei.datadate, criteria.dates))))
        codes.insert(line[chargei.itemno]);
    QStringList ordered(codes.begin(), codes.end());
    // The set's own order is QString's; the columns follow compareText, so the list is sorted
    // again.
    std::ranges::sort(ordered, [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    return ordered;
}

} // namespace

QString waysOfPayment(const Row& slip)
{
    QStringList texts;
    // A card number hides cash: a slip with both reads as card only. The other ways are added
    // independently, so with no card number, cash of 500 and a cheque of 300 the text is "現金,期票".
    // A slip with none of them gives an empty text.
    if (!slip[paycharge.crdno].trimmed().isEmpty())
        texts += "刷卡";
    else if (slip[paycharge.cashpay] > Decimal())
        texts += "現金";
    if (slip[paycharge.checkpay] > Decimal())
        texts += "期票";
    if (slip[paycharge.dispay] > Decimal())
        texts += "折讓";
    if (slip[paycharge.backpay] > Decimal())
        texts += "退貨";
    return texts.join(',');
}

Outcome<ReportJob> dailySales(const Reader& db, const DailySalesCriteria& criteria)
{
    const Rows payments =
        db.rows(from(paychai)
                    .lookUp({paycharge.crdno, paycharge.cashpay, paycharge.checkpay, paycharge.dispay,
                             paycharge.backpay, paycharge.recpno},
                            paycharge.cashino == paychai.cashino)
                    .lookUp({ctm.ctmname}, ctm.ctmno == paychai.ctmno)
                    .where(within(paychai.itemno, criteria.items) && within(paychai.datadate, criteria.dates) &&
                           within(paychai.ctmno, criteria.members)));
    // Decided on payments alone: a period that has only open charges is refused too.
    if (payments.empty())
        return Refusal{"S 查無資料"};
    const Rows open =
        db.rows(from(chargei)
                    .lookUp({ctm.ctmname}, ctm.ctmno == chargei.ctmno)
                    .where(within(chargei.itemno, criteria.items) && within(chargei.datadate, criteria.dates) &&
                           within(chargei.ctmno, criteria.members) && chargei.amount != chargei.payamo));

    const QStringList items = itemsOfPeriod(db, criteria);
    const auto columnOf = [&](const QString& item) {
        const int index = items.indexOf(item);
        // Index 0 gives column 1 and index 7 column 8; index 8 and above, or -1 for an item not in
        // the list, gives column 9.
        return index >= 0 && index < itemColumns ? index + 1 : itemColumns + 1;
    };
    Rows rows = emptyWorkTable();
    for (const Row& payment : payments) {
        Row& row = rows.add();
        row[day] = payment[paychai.datadate];
        row[memberName] = payment[ctm.ctmname];
        row[ways] = waysOfPayment(payment);
        row[invoice] = payment[paycharge.recpno];
        QString numbers = payment[paychai.tnumrem];
        // Drops the last character before the list is cut to the column's width. Chopping an empty
        // text does nothing.
        numbers.chop(1);
        row[ticketList] = cutToWidth(numbers, ticketList.width());
        // A new row has just one price cell filled; several items come together on one row only
        // through the totalling below.
        row[price(columnOf(payment[paychai.itemno]))] += payment[paychai.tpay];
    }
    for (const Row& line : open) {
        Row& row = rows.add();
        row[day] = line[chargei.datadate];
        row[memberName] = line[ctm.ctmname];
        row[ways] = QString("應收");
        // What is still owed: a part-paid line shows the rest, its payment standing on its own row.
        row[price(columnOf(line[chargei.itemno]))] += line[chargei.amount] - line[chargei.payamo];
    }
    // Payments and open charges are totalled in the same pass but do not mix, because the way of
    // payment is part of the key and open rows carry their own word there.
    if (criteria.totalled) {
        Columns sums;
        for (int n = 1; n <= itemColumns + 1; ++n)
            sums.push_back(price(n));
        // Names and ways are trimmed first, so that values differing only in outer blanks fall
        // into one group.
        for (Row& row : rows) {
            row[memberName] = row[memberName].trimmed();
            row[ways] = row[ways].trimmed();
        }
        rows = rows.totalledBy({day, memberName, ways}, sums);
    }
    // Sorted after the totalling, so both forms of the report come out in the same order.
    rows.sort({day, memberName, descending(ways)});

    Variables values{
        {"lcPtype", QString(criteria.totalled ? "總計式" : "分列式")},
        {"ldBdate", criteria.dates.from},
        {"ldEdate", criteria.dates.to},
        {"lcBitemno", criteria.items.from},
        {"lcEitemno", criteria.items.to},
        {"lcBctmno", criteria.members.from},
        {"lcEctmno", criteria.members.to},
        {"lcItemname9", QString(items.size() > itemColumns ? "其他" : "")},
    };
    // Captions follow the item list by position. With three items, captions 1 to 3 are looked up,
    // 4 to 8 are blank, and the ninth, set above, is blank as well because nothing overflows.
    for (int n = 1; n <= itemColumns; ++n)
        values[QString("lcItemname%1").arg(n)] =
            n <= items.size() ? db.lookUp(costi.itemname, costi.itemno == items[n - 1]) : QString();
    return ReportJob{"rpdaysale", std::move(rows), std::move(values)};
}

} // namespace kesta
