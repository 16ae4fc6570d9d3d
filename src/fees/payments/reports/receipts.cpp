/*
 * Turns payment lines into receipts for printing, in one of two shapes made from the same query.
 * selectedLines reads the lines and adds the free columns; asStubs keeps a row for each line and
 * writes the receipt's total in words on it, while asBadges folds the lines of a slip into one row
 * with the items as text. receipts picks the shape and its layout together, and both shapes rely
 * on the order by member and item that selectedLines leaves.
 */
#include "fees/payments/reports/receipts.h"

#include "framework/library/formats.h"
#include "platform/core/text.h"
#include "requisition/rules/requisition_barcode.h"
#include "schema/kd/member_details.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

// Filled from ctm.groupno after the query; asBadges reads the member's group from here.
const TextColumn memberGroup{"groupno2", 10};
// Kept in note order: element 0 takes note 1 of the member's group listing, element 4 takes note
// 5.
const std::array<TextColumn, 5> groupNotes{TextColumn{"rnote1", 60}, TextColumn{"rnote2", 60}, TextColumn{"rnote3", 60},
                                           TextColumn{"rnote4", 60}, TextColumn{"rnote5", 60}};
/// Always 0; a site's layout may name it.
const NumberColumn spareTotal{"ttpay", 14, 4};
const TextColumn itemText{"rrem", 200};
const TextColumn barcode{"rbarcode", 50};
/// Tells the reader of a badge when its text had no room for all the items.
const IntegerColumn itemCount{"itemcount"};
/// Changes from one receipt to the next.
const TextColumn receiptKey{"receiptkey"};
/// The receipt's total in financial numerals; blank where they could not tell its cents.
const TextColumn totalInWords{"capamount"};

Rows selectedLines(const Reader& db, const ReceiptCriteria& criteria)
{
    Query query = from(paychai)
                      .with({memberGroup})
                      .lookUp({ctm.ctmname, ctm.ckindno, ctm.addressc, ctm.email, ctm.tel1, ctm.fax1, ctm.cphoto,
                               ctm.ctmname2, ctm.groupno},
                              ctm.ctmno == paychai.ctmno)
                      .lookUp({ctm2.posiname}, ctm2.ctmno == paychai.ctmno)
                      .lookUp({costi.itemname}, costi.itemno == paychai.itemno)
                      .lookUp({chargei.rem}, isSettledLine())
                      .where(narrowedTo(db, paychai.cashino, criteria.slipNumbers))
                      .where(within(paychai.itemno, criteria.items) && equalsIfGiven(paychai.ctmno, criteria.member));
    if (criteria.among)
        query = query.where(oneOf(paychai.cashino, std::vector<Value>(criteria.among->begin(), criteria.among->end())));

    Rows lines = db.rows(query);
    lines.addColumns(Columns(groupNotes.begin(), groupNotes.end()));
    lines.addColumns({spareTotal, itemText, barcode, itemCount, receiptKey, totalInWords});
    for (Row& line : lines)
        line[memberGroup] = line[ctm.groupno];
    // asStubs finds a member's lines by their standing together, and a badge copies the first line
    // of its slip, so both depend on this order.
    lines.sort({paychai.ctmno, paychai.itemno});
    return lines;
}

QString inWords(Decimal total)
{
    // A total of 1200 is put in words; one of 1200.50 gives a blank.
    return total == total.rounded() ? capprice(total) : QString();
}

/// A member's lines make one receipt. Customers without a code must not share one.
Rows asStubs(Rows lines)
{
    for (Row& line : lines)
        line[receiptKey] = line[paychai.ctmno].isEmpty() ? '/' + line[paychai.cashino] : line[paychai.ctmno];
    for (int first = 0, next = 0; first < lines.size(); first = next) {
        Decimal total;
        // next starts at first, so a run holds at least one line and the outer loop moves on. The
        // total is known only when the run ends, so a second pass writes it: a member's lines of
        // 300 and 200 both carry the words for 500.
        for (; next < lines.size() && lines[next][receiptKey] == lines[first][receiptKey]; ++next)
            total += lines[next][paychai.tpay];
        for (int index = first; index < next; ++index)
            lines[index][totalInWords] = inWords(total);
    }
    return lines;
}

QString describeItem(const Row& line, const QString& currencySign)
{
    constexpr int nameWidth = 30, remarkWidth = 14, amountWidth = 10;
    // A long amount gives up its currency sign, never a digit.
    const QString figure = line[paychai.tpay].toGrouped(line[paychai.tpay].placesShown(0, shownDecimals));
    // With a one-column sign, a figure of 9 columns keeps it and one of 10 loses it.
    const QString amount = big5Width(currencySign + figure) > amountWidth ? figure : currencySign + figure;
    return padRight(line[costi.itemname], nameWidth) + u' ' + padRight(line[chargei.rem], remarkWidth) +
           padLeft(amount, std::max(amountWidth, big5Width(amount))) + u'\r';
}

Rows asBadges(const Site& site, const Rows& lines, const QString& currencySign)
{
    std::vector<Value> members;
    for (const Row& line : lines.totalledBy({paychai.ctmno}, {}))
        members.emplace_back(line[paychai.ctmno]);
    const GroupStanding standing(site.db(), members);

    Rows badges(lines.shape());
    for (const Rows& slip : lines.groupedBy({paychai.cashino})) {
        Row& badge = badges.add(slip[0]);
        // Replaces the first line's own amount with the slip's sum, which the words are then taken
        // from.
        badge[paychai.tpay] = slip.sum(paychai.tpay);
        badge[totalInWords] = inWords(badge[paychai.tpay]);
        badge[receiptKey] = badge[paychai.cashino];
        // Counts all the items, those cut from the text too.
        badge[itemCount] = slip.size();
        // An item takes at least 55 columns before its return, 30 + 1 + 14 + 10, so no more than
        // three fit whole in the 200 of itemText.
        for (const Row& line : slip)
            badge[itemText] = cutToWidth(badge[itemText] + describeItem(line, currencySign), itemText.width());

        const QString member = badge[paychai.ctmno];
        const QString group = badge[memberGroup];
        badge[barcode] = barcodeText(site.settings(), standing.barcode(member, group), BarcodeOn::Receipt);
        const Row listing = standing.listing(member, group);
        for (int note = 1; note <= std::ssize(groupNotes); ++note)
            badge[groupNotes[note - 1]] = listing[ctmgpitem.note(note)];
    }
    return badges;
}

} // namespace

Outcome<ReportJob> receipts(const Site& site, const ReceiptCriteria& criteria)
{
    Rows lines = selectedLines(site.db(), criteria);
    if (lines.empty())
        return nothingToPrint();
    const Variables variables{{"lChk", criteria.withPhoto}};
    if (criteria.format == ReceiptCriteria::Format::Badge)
        return ReportJob{badgeReceiptLayout, asBadges(site, lines, criteria.currencySign), variables};
    return ReportJob{stubReceiptLayout, asStubs(std::move(lines)), variables};
}

} // namespace kesta
