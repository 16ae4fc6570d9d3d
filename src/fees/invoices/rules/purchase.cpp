/*
 * Hands out invoice numbers from the ranges of a purchase row and judges whether that row is fit
 * for it. Track picks the columns of one range, so the same helpers serve both tracks. getrecp
 * tests the range, builds the number with peekInvoiceNumber and writes its digits back as the
 * counter, from which nextSerial derives the following one. The checks before a save or a run read
 * the row without taking a number.
 */
#include "fees/invoices/rules/purchase.h"

#include "platform/core/text.h"
#include "schema/pv/company.h"
#include "schema/tax/invoice_tracks.h"

namespace kesta {

namespace {

const char* const unsound = "S 發票資料設定有誤,請重新確認";
constexpr int monthDigits = 2;
constexpr int yearFactor = 100;
constexpr int december = 12;
constexpr int rocEpoch = 1911;

qint64 numberIn(const QString& text)
{
    return Decimal::parseLeading(text).toInt64();
}

bool isDigits(const QString& text)
{
    static const QRegularExpression digits("^ *[0-9]+ *$");
    return digits.match(text).hasMatch();
}

bool hasBlanks(const Row& purchase, const Track& track)
{
    return isBlank(purchase[track.head]) || isBlank(purchase[track.first]) || isBlank(purchase[track.last]);
}

bool isReversed(const Row& purchase, const Track& track)
{
    return numberIn(purchase[track.first]) > numberIn(purchase[track.last]);
}

// The head must fill its column, because peekInvoiceNumber pads a shorter one with blanks that
// would end up inside the number.
bool isSound(const Row& purchase, const Track& track)
{
    return purchase[track.head].trimmed().size() == track.head.width() && isDigits(purchase[track.first]) &&
           isDigits(purchase[track.last]) && !isReversed(purchase, track);
}

/// A counter that is blank, or lower than the range, starts at the first number bought.
qint64 nextSerial(const Row& purchase, const Track& track)
{
    const QString& counter = purchase[track.counter];
    // With 100 as the first number, a counter of 149 gives max(150, 100) = 150, and a blank one
    // gives max(0, 100) = 100.
    return std::max(isBlank(counter) ? 0 : numberIn(counter) + 1, numberIn(purchase[track.first]));
}

QString monthAfter(const QString& month)
{
    const int number = int(numberIn(month) % yearFactor);
    // 11412 becomes 11501, while 11411 only has its last two digits replaced and becomes 11412.
    if (number == december)
        return QString::number(yearOfMonth(month) + 1) + zeroFilled(1, monthDigits);
    return month.left(std::max<qsizetype>(month.size() - monthDigits, 0)) +
           zeroFilled((number + 1) % yearFactor, monthDigits);
}

} // namespace

Track Track::triplicate()
{
    return {"3", recpseq.rphead3, recpseq.init3, recpseq.final3, recpseq.nowcount3, recpseq.rpdate3};
}

Track Track::duplicate()
{
    return {"2", recpseq.rphead2, recpseq.init2, recpseq.final2, recpseq.nowcount2, recpseq.rpdate2};
}

bool hasOneTrack(const Row& purchase)
{
    return purchase[recpseq.rfixmark] == 1;
}

Row readPurchase(const Reader& db, const QString& number)
{
    return db.find(recpseq.tradeno, number).value_or(Row(recpseq));
}

Row sellerOf(const Reader& db, const Row& purchase)
{
    return db.find(company.titleno, purchase[recpseq.titleno]).value_or(Row(company));
}

Verdict checkRanges(const Row& purchase)
{
    // Both tracks are compared even if hasOneTrack holds. Equal ends pass, as a range of one
    // number.
    for (const Track& track : {Track::triplicate(), Track::duplicate()}) {
        if (purchase.value(track.last) < purchase.value(track.first))
            return Refusal{"W發票終止號碼不可小於啟始號碼"};
    }
    return {};
}

Verdict checkFilledIn(const Row& purchase)
{
    std::vector tracks{Track::triplicate()};
    if (!hasOneTrack(purchase))
        tracks.push_back(Track::duplicate());
    const auto incomplete = [&](const Track& track) { return hasBlanks(purchase, track); };
    const auto idle = [&](const Track& track) {
        return isBlank(purchase[track.counter]) || isReversed(purchase, track);
    };
    // Both findings are needed, though they may come from different tracks. A new purchase with
    // complete ranges has blank counters and still passes.
    if (std::ranges::any_of(tracks, incomplete) && std::ranges::any_of(tracks, idle))
        return Refusal{unsound};
    return {};
}

void proposeLastMonth(const Reader& db, Row& purchase)
{
    const QString first = purchase[recpseq.brecpmoth].trimmed();
    if (first.isEmpty() || !isBlank(purchase[recpseq.erecpmoth]))
        return;
    // A company that files by period gets 11412 for 11411, any other the same month again.
    if (const Row seller = sellerOf(db, purchase); !seller.isNew())
        purchase[recpseq.erecpmoth] = seller[company.busitypeno] == filingByPeriod ? monthAfter(first) : first;
}

bool coversDate(const Row& purchase, Date date)
{
    const qint64 first = numberIn(purchase[recpseq.brecpmoth]);
    const qint64 last = numberIn(purchase[recpseq.erecpmoth]);
    const int month = date.rocYear() * yearFactor + date.month();
    // March 2026 is 115 * 100 + 3 = 11503. Each end is matched by itself, so one filled month can
    // be enough; first > 0 keeps a missing first month from covering everything before the last.
    return !date.isEmpty() && (month == first || month == last || (first > 0 && first < month && month < last));
}

Range yearsCovered(const Row& purchase)
{
    // The braces make minmax return copies; with two plain arguments it would return references to
    // temporaries. 11411 and 11502 give 2025-01-01 to 2026-12-31.
    const auto [first, last] =
        std::minmax({yearOfMonth(purchase[recpseq.brecpmoth]), yearOfMonth(purchase[recpseq.erecpmoth])});
    return {Date(first + rocEpoch, 1, 1), Date(last + rocEpoch, december, 1).lastOfMonth()};
}

int yearOfMonth(const QString& month)
{
    return int(numberIn(month) / yearFactor);
}

QString peekInvoiceNumber(const Row& purchase, const Track& track)
{
    return padRight(purchase[track.head], track.head.width()) +
           zeroFilled(nextSerial(purchase, track), track.counter.width());
}

Outcome<QString> getrecp(Transaction& tx, Row& purchase, const Track& track)
{
    if (!isSound(purchase, track))
        return Refusal{unsound};
    // The last number itself is still given: with 149 as the end, counter 148 yields 149 and
    // counter 149 is refused.
    if (nextSerial(purchase, track) > numberIn(purchase[track.last]))
        return Refusal{"S發票號碼已用完,請輸入另一組新的號碼"};
    const QString number = peekInvoiceNumber(purchase, track);
    // The row in memory advances along with the stored one, so repeated calls on it give
    // successive numbers. Committing is left to the caller.
    purchase[track.counter] = number.right(track.counter.width());
    tx.save(purchase);
    return number;
}

} // namespace kesta
