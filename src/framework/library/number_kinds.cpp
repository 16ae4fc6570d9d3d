/*
 * Describes how each kind of document is numbered: the column that holds its numbers, the counter
 * column, the settings for prefix and mode, and for some kinds a counter by period. The functions
 * read nothing themselves; takeNumbers() and peekNumber() work from what they return. A kind
 * without a period counter counts as typed when its mode is '2' or above.
 */
#include "framework/library/numbering.h"

#include "schema/schema.h"

namespace kesta::numbering {

// With the counter at 120 and 450 the highest code in use, the next number taken is 451. If 99999
// is in use, nothing fits after it, and the count goes on from 120.
Numbering member()
{
    return {.key = &ctm.ctmno, .counter = &baseqno.ctmseqno, .style = setting::memberNumbers, .afterHighest = true};
}

// Many kinds count in mqseqno, each in a column of its own. Guesses are remembered by table,
// column and stem, so the kinds do not disturb each other.
Numbering memberGroup()
{
    return {&ctmgroup.groupno, &mqseqno.groupseqno, setting::groupNumbers};
}

Numbering contactCase()
{
    return {&serve.serveno, &mqseqno.serseqno, setting::caseNumbers};
}

// By month, June 2024 gives the prefix, 2406 and four serial digits, so 24060001 comes first; in
// the Roc style year 113 gives 1306. The period counter holds the number without the prefix.
Numbering memberMessage()
{
    return {&svevent.tradeno,
            &crseqno.sveventno,
            setting::messageNumbers,
            {.counter = &svseqno.seqno, .monthlyYearDigits = 2}};
}

Numbering todo()
{
    return {
        &wkmsg.tradeno, &crseqno.wkmsgno, setting::todoNumbers, {.counter = &crwkseqno.seqno, .monthlyYearDigits = 2}};
}

Numbering valueRecord()
{
    return {&mrvalue.tradeno, &mqseqno.mrseqno, setting::valueRecordNumbers};
}

Numbering development()
{
    return {&apo.tradeno, &mqseqno.aposeqno, setting::developmentNumbers};
}

Numbering developmentTarget()
{
    return {&apogo.tradeno, &mqseqno.apogseqno, setting::targetNumbers};
}

Numbering charge()
{
    // Qualified because the function's own name hides the table here.
    return {&kesta::charge.tradeno, &mqseqno.chaseqno, setting::chargeNumbers};
}

Numbering refund()
{
    return {&chargeb.tradeno, &mqseqno.chabseqno, setting::refundNumbers};
}

Numbering payment()
{
    return {&paycharge.cashino, &mqseqno.paychaseq, setting::paymentNumbers};
}

// By day, 5 June of Roc year 113 gives 1130605001, with no prefix and room for 999 numbers a day.
Numbering cashVoucher()
{
    return {&cash.tradeno,
            &seqno.casseqno,
            setting::cashVoucherNumbers,
            {.counter = &cashseqno.seqno, .monthlyYearDigits = 2, .dailyYearDigits = 3, .dailySerialDigits = 3}};
}

Numbering invoicePurchase()
{
    return {&recpseq.tradeno, &tseqno.recpseqno, setting::invoicePurchaseNumbers};
}

Numbering courtesyGift()
{
    return {&mpack.tradeno, &mqseqno.mpackseqno, setting::giftNumbers};
}

Numbering rental()
{
    return {&borrow.tradeno, &seqno.borroseqno, setting::rentalNumbers};
}

Numbering rentalReturn()
{
    return {&retbor.tradeno, &seqno.retseqno, setting::returnNumbers};
}

Numbering requisition()
{
    return {&gpreq.tradeno, &mqseqno.gpseqno, setting::requisitionNumbers};
}

Numbering picking()
{
    return {&gmop.tradeno, &mqseqno.gmseqno, setting::pickingNumbers};
}

// Names just the period counter; the digit counts stay at the defaults of Periods.
Numbering classOpening()
{
    return {&sclass.sclassno, &coseqno.scseqno, setting::classNumbers, {&scseqno.seqno}};
}

Numbering registration()
{
    return {&classreg.regidno, &coseqno.regseqno, setting::registrationNumbers, {&regseqno.seqno}};
}

Numbering rollCall()
{
    return {&ccall.tradeno, &coseqno.ccseqno, setting::rollCallNumbers};
}

Numbering booking()
{
    return {&boclass.tradeno, &coseqno.boseqno, setting::bookingNumbers};
}

Numbering bookedAttendance()
{
    return {&inclass.tradeno, &coseqno.inseqno, setting::bookedAttendanceNumbers, {&inseqno.seqno}};
}

Numbering ticketIssue()
{
    return {&tickpub.pubno, &mqseqno.tpubseqno, setting::ticketIssueNumbers};
}

Numbering ticketTakeOut()
{
    return {&tickrec.tradeno, &mqseqno.trseqno, setting::ticketTakeOutNumbers};
}

Numbering ticketSale()
{
    return {&tsale.tradeno, &mqseqno.tsseqno, setting::ticketSaleNumbers};
}

Numbering ticketCollection()
{
    return {&tickback.tbackno, &mqseqno.tbseqno, setting::ticketCollectionNumbers};
}

Numbering monthlyCharge()
{
    return {&payset.tradeno, &mqseqno.psetseqno, setting::monthlyChargeNumbers};
}

Numbering monthlyWork()
{
    return {&workset.tradeno, &mqseqno.wsetseqno, setting::monthlyWorkNumbers};
}

// With prefix W and the counter at W00042, a work order already numbered W00043 is passed over:
// W00044 is taken and stored in the counter.
Numbering workOrder()
{
    return {&work.tradeno, &mqseqno.workseqno, setting::workOrderNumbers};
}

} // namespace kesta::numbering
