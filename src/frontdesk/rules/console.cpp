/*
 * Runs the front desk's console: it finds members, shows one, builds a ticket sale or a payment of
 * open charge lines, and saves either. Console holds the shared state, namely the member, the
 * panel of tenders, the open lines, the sale, and the present state and grid. A payment goes from
 * show() through enterPayment(), then tick(), setApplied() or autoSpread(), to confirm(), which
 * hands the state to payChargeLines(); a sale goes from enterSale() through scan() or addTile() to
 * the same confirm(). The free functions keep nothing between calls but queries and texts built
 * once.
 */
#include "frontdesk/rules/console.h"

#include "frontdesk/rules/console_tickets.h"

#include "courses/rules/lesson_counting.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/co/courses.h"
#include "schema/co/registrations.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"
#include "schema/mq/tickets.h"

namespace kesta {

// A value that matches no case gives an empty text, as in kindLabel() below.
QString stateText(ConsoleState state)
{
    switch (state) {
    case ConsoleState::Lookup:
        return "會員查詢";
    case ConsoleState::CheckIn:
        return "上課報到";
    case ConsoleState::Collection:
        return "票券回收";
    case ConsoleState::Entry:
        return "會員入場";
    case ConsoleState::Sale:
        return "票卷銷售";
    case ConsoleState::Payment:
        return "繳費作業";
    }
    return {};
}

QString kindLabel(LookupKind kind)
{
    switch (kind) {
    case LookupKind::Code:
        return "會員代號";
    case LookupKind::Name:
        return "會員姓名";
    case LookupKind::Phone:
        return "會員電話";
    case LookupKind::Birthday:
        return "會員生日";
    case LookupKind::Address:
        return "會員地址";
    case LookupKind::Ticket:
        return "票券號碼";
    }
    return {};
}

namespace {

/// Both totals of the member's charge lines in one read. The console reads them at every look-up, so the query is
/// made once and only its member is given each time.
Query unpaidTotals(const QString& member)
{
    // Grouped by no column, so the two sums run over all the lines the condition leaves. The
    // shared query is const: where() gives back a query of its own, and no member stays behind for
    // the next call.
    static const Query totals = from(chargei).groupBy({}, {chargei.amount, chargei.payamo}).limit(1);
    return totals.where(chargei.ctmno == member);
}

// Charged less paid: sums of 1000 and 300 leave 700. Without a row there is nothing to owe.
Decimal unpaidIn(const Rows& totals)
{
    return totals.empty() ? Decimal() : Decimal(totals[0][chargei.amount]) - Decimal(totals[0][chargei.payamo]);
}

} // namespace

// The result is not rounded; the member panel and afterConfirm() round it to the cash decimals. A
// blank member costs no read.
Decimal getunpaid(const Reader& db, const QString& member)
{
    return isBlank(member) ? Decimal() : unpaidIn(db.rows(unpaidTotals(member)));
}

namespace {

/// What the member panel and its warning show of a member, and no more: a member's row is wide. Made once, as the
/// queries below: each look-up gives them only its condition.
const Query& panelRows()
{
    // memberPanel() and inactiveWarning() read their fields from these columns. A field added to
    // the panel must be added here and to the chooser in membersWhere(); holdsPanel() follows this
    // list by itself.
    static const Query rows = from(ctm).select({ctm.ctmno, ctm.ctmname, ctm.tel1, ctm.motel2, ctm.cardno, ctm.addressc,
                                                ctm.cphoto, ctm.chgmode, ctm.indate, ctm.atvdate, ctm.chgdate});
    return rows;
}

/// The first two members by code, and by card number in the card numbers' order, with what the panel shows.
const Query& firstTwoByCode()
{
    // Two rows are enough to tell a single hit from several, which is all that firstMemberHits()
    // needs to know.
    static const Query rows = panelRows().orderBy({ctm.ctmno}).limit(2);
    return rows;
}

const Query& firstTwoByCard()
{
    static const Query rows = panelRows().orderBy({ctm.cardno}).limit(2);
    return rows;
}

// The list holds every column of panelRows(), so that a row taken from the chooser passes
// holdsPanel(), and idno besides, which lookUpMembers() shows.
Query membersWhere(const Condition& where)
{
    // What the chooser lists, and what the panel shows of the member taken from it.
    static const Query chooser =
        from(ctm)
            .select({ctm.ctmno, ctm.ctmname, ctm.tel1, ctm.idno, ctm.addressc, ctm.motel2, ctm.cardno, ctm.cphoto,
                     ctm.chgmode, ctm.indate, ctm.atvdate, ctm.chgdate})
            .orderBy({ctm.ctmno});
    return chooser.where(where);
}

// Expects typed text that is not empty, or a birthday that is set; memberLookup() turns blank
// input away before it gets here.
Condition lookupCondition(const Reader& db, LookupKind kind, const QString& typed, Date birthday)
{
    switch (kind) {
    case LookupKind::Code:
        // Costs a read of its own to choose the column. Member codes come first: if even one
        // begins with the text, card numbers are not searched, though some may begin with it too.
        return db.exists(from(ctm).where(startsWith(ctm.ctmno, typed))) ? startsWith(ctm.ctmno, typed)
                                                                        : startsWith(ctm.cardno, typed);
    case LookupKind::Name:
        return contains(ctm.ctmname, typed);
    case LookupKind::Phone:
        return contains(ctm.tel1, typed) || contains(ctm.motel2, typed);
    case LookupKind::Birthday:
        return ctm.birthdate == birthday;
    case LookupKind::Address:
        return contains(ctm.addressc, typed);
    case LookupKind::Ticket:
        // Finds the members through their tickets, so a member with several matching tickets is
        // still one hit. Tickets that carry no member are left out of the inner list.
        return oneOf(ctm.ctmno, from(tpubitem)
                                    .select({tpubitem.ctmno})
                                    .where(startsWith(tpubitem.tnum, typed) && !isEmpty(tpubitem.ctmno)));
    }
    return Condition::never();
}

} // namespace

// Tells whether a row can go straight to memberPanel(). The columns are taken from the panel's
// query and not listed again, so the two cannot drift apart.
bool holdsPanel(const Row& member)
{
    return std::ranges::all_of(panelRows().shape()->columns(),
                               [&](const ColumnRef& column) { return member.has(*column); });
}

Query memberLookup(const Reader& db, LookupKind kind, const QString& text, Date birthday)
{
    const QString typed = scannedCode(text);
    // Only a birthday look-up goes by the date; the others go by the text. Blank input must find
    // nobody, where a search for an empty beginning would match every member.
    const bool blank = kind == LookupKind::Birthday ? birthday.isEmpty() : typed.isEmpty();
    return membersWhere(blank ? Condition::never() : lookupCondition(db, kind, typed, birthday));
}

// Gives the first hits, the query for all of them, and whether the first hits are all there are. A
// code look-up reads two rows at most and does not use the page size.
MemberHits firstMemberHits(const Reader& db, LookupKind kind, const QString& text, Date birthday, int page)
{
    const QString typed = scannedCode(text);
    // An empty code takes this way too, and memberLookup() answers it with a query that finds
    // nobody.
    if (kind != LookupKind::Code || typed.isEmpty()) {
        const Query hits = memberLookup(db, kind, text, birthday);
        Rows first = db.rows(hits.limit(page));
        // A full page may have more behind it, so exactly 50 hits on a page of 50 do not count as
        // whole, while 49 do. The size is taken before the rows are moved away.
        const bool whole = first.size() < page;
        return {hits, std::move(first), whole, true};
    }
    // A code that begins no member's code is a card number, sought only then, each in the order of its own index: a
    // member's code, the usual text, costs one statement on a server too.
    const Condition byCode = startsWith(ctm.ctmno, typed), byCard = startsWith(ctm.cardno, typed);
    Rows found = db.rows(firstTwoByCode().where(byCode));
    // Remembers which column gave the hits, since the chooser's query must search the same one.
    const bool ofCard = found.empty();
    if (ofCard)
        found = db.rows(firstTwoByCard().where(byCard));
    const bool whole = found.size() < 2;
    // The chooser's query is wanted only where there is more than one hit to choose among.
    static const Query none = from(ctm).where(Condition::never());
    return {whole ? none : membersWhere(ofCard ? byCard : byCode), std::move(found), whole, true};
}

// Reads every hit with no limit, unlike firstMemberHits().
std::vector<LookupHit> lookUpMembers(const Reader& db, LookupKind kind, const QString& text, Date birthday)
{
    std::vector<LookupHit> hits;
    for (const Row& row : db.rows(memberLookup(db, kind, text, birthday)))
        hits.push_back({row[ctm.ctmno], row[ctm.ctmname], row[ctm.tel1], row[ctm.idno], row[ctm.addressc]});
    return hits;
}

QString statusText(int chgmode)
{
    static const QStringList texts{"入會", "休會", "退會", "復會"};
    // The stored numbers start at 1 and the list at 0: 2 gives the second text, 休會. A number
    // outside 1 to 4 gives an empty text, not a wrong index.
    return chgmode >= 1 && chgmode <= 4 ? texts[chgmode - 1] : QString();
}

MemberPanel memberPanel(const Reader& db, const Row& member, int decimals)
{
    return memberPanel(member, getunpaid(db, member[ctm.ctmno]), decimals);
}

// Takes the unpaid total as an argument, so that show() can read it together with the member. The
// row must hold every column of panelRows().
MemberPanel memberPanel(const Row& member, Decimal unpaid, int decimals)
{
    MemberPanel panel;
    panel.member = member[ctm.ctmno];
    panel.name = member[ctm.ctmname];
    panel.phone = member[ctm.tel1];
    panel.mobile = member[ctm.motel2];
    panel.cardNumber = member[ctm.cardno];
    panel.address = member[ctm.addressc];
    panel.photo = member[ctm.cphoto];
    panel.status = statusText(member[ctm.chgmode].toInt());
    panel.joined = member[ctm.indate];
    panel.validUntil = member[ctm.atvdate];
    panel.changed = member[ctm.chgdate];
    panel.unpaid = isBlank(panel.member) ? Decimal() : unpaid.rounded(decimals);
    return panel;
}

QString inactiveWarning(const Settings& settings, const Row& member)
{
    // Only 2 (休會) and 3 (退會) warn: member M01 with status 2 gives "S 會員M01已休會".
    const int status = member[ctm.chgmode].toInt();
    if (!settings[setting::warnOfInactiveMember] || (status != 2 && status != 3))
        return {};
    return "S 會員" + QString(member[ctm.ctmno]).trimmed() + "已" + statusText(status);
}

// Goes by the applied amount and not by the tick, so a line paid in part counts although
// autoSpread() leaves it unticked.
Decimal appliedToLines(const Rows& lines)
{
    Decimal applied;
    for (const Row& line : lines)
        applied += line[amount2];
    return applied;
}

Console::Console(Site& site, bool listsOpenLines) : openLines(chargei), site_(site), listsOpenLines_(listsOpenLines)
{
    // The tick and the applied amount are the console's own columns; adding them here gives the
    // list both before any line has been read.
    openLines.addColumns({chmk, amount2});
}

// Shows the member with this code and gives back the warning, empty when there is none. If no
// member has the code, the panel keeps its fields and takes only the new unpaid total.
QString Console::show(const QString& code, bool listLines)
{
    const int decimals = site_.settings()[setting::cashDecimals];
    static const Query first = panelRows().limit(1);
    const Query found = first.where(ctm.ctmno == code);
    // The member and its unpaid total at once: both are read by the code alone.
    const std::vector<Rows> read =
        isBlank(code) ? std::vector{site_.db().rows(found)} : site_.db().rowsTogether({found, unpaidTotals(code)});
    const Decimal unpaid = read.size() > 1 ? unpaidIn(read[1]) : Decimal();
    QString warning;
    if (!read[0].empty()) {
        member = memberPanel(read[0][0], unpaid, decimals);
        warning = inactiveWarning(site_.settings(), read[0][0]);
    } else {
        member.unpaid = unpaid.rounded(decimals);
    }
    // Must follow the member's change, because readOpenLines() reads for the member now in the
    // panel.
    if (listLines && listsOpenLines_)
        readOpenLines();
    return warning;
}

// For a member already read by a look-up: the row saves reading the member again, but the unpaid
// total is still read afresh.
QString Console::show(const Row& found, bool listLines)
{
    member = memberPanel(site_.db(), found, site_.settings()[setting::cashDecimals]);
    if (listLines && listsOpenLines_)
        readOpenLines();
    return inactiveWarning(site_.settings(), found);
}

void Console::clear()
{
    member = {};
    panel = {};
    openLines.clear();
    sale.clear();
    state = ConsoleState::Lookup;
}

void Console::enterSale()
{
    state = ConsoleState::Sale;
    grid = ConsoleGrid::SaleLines;
}

QStringList Console::scan(const QString& number)
{
    // Without a member on show the status passed on is 0, which is none of the four that
    // statusText() knows.
    const int status = member.shown() ? site_.db().lookUp(ctm.chgmode, ctm.ctmno == member.member).toInt() : 0;
    const int before = sale.lines.size();
    const QStringList messages = sale.scan(site_, number, member.member, status);
    // The number of lines tells whether the scan added something; a scan that only gave messages
    // leaves the due and the credit alone.
    if (sale.lines.size() != before) {
        retotalSale();
        // The whole due stands as credit until tenders are entered: with a due of 500, leave()
        // lowers the credit to 300 once the tenders come to 200. The due must be summed first.
        panel.credit = panel.due;
    }
    return messages;
}

void Console::addTile(const QString& ticketType, bool collect, bool gift)
{
    sale.addTile(site_, ticketType, member.member, collect, gift);
    retotalSale();
}

// Called with the mark already changed on the row. It judges from the amounts whether the price
// has followed: a taxamt that is not zero, or a saleprice of zero, counts as moved.
void Console::followGift(int line)
{
    Row& row = sale.lines[line];
    const bool gift = row[sendmk] == 1;
    const bool moved = !Decimal(row[tsitem.taxamt]).isZero() || Decimal(row[tsitem.saleprice]).isZero();
    // With a new mark of 1, a saleprice of 100 and a taxamt of 0, the price has not moved: the
    // mark goes back to 0 and setGift() changes both. Where they already agree, nothing is moved a
    // second time.
    if (gift != moved) {
        // SaleLines keeps the mark and the price in step; give it the mark as it was.
        row[sendmk] = gift ? 0 : 1;
        sale.setGift(line, gift);
    }
    retotalSale();
}

void Console::removeSaleLine(int line)
{
    sale.remove(line);
    retotalSale();
}

int Console::decimals() const
{
    return site_.settings()[setting::cashDecimals];
}

void Console::retotalSale()
{
    // The sale is stored, and its payment's lines drawn, with each line rounded: the till asks no other sum.
    panel.due = sale.total(decimals());
}

// A sale under way survives a look-up: its lines, due and tenders stay. Otherwise the due and
// tenders are emptied and the open lines shown.
void Console::arrangeForLookup()
{
    state = ConsoleState::Lookup;
    if (!sale.lines.empty() || grid == ConsoleGrid::SaleLines) {
        grid = ConsoleGrid::SaleLines;
        return;
    }
    panel.due = 0;
    clearTenders();
    grid = ConsoleGrid::OpenLines;
}

// The way back from arrangeForLookup(), by the same test of lines and grid, but only once a member
// is shown.
void Console::resumeSale()
{
    if (member.shown() && (!sale.lines.empty() || grid == ConsoleGrid::SaleLines))
        state = ConsoleState::Sale;
}

// Replaces the whole list, so ticks and applied amounts made before are gone. The three added
// columns take what readBalance() finds.
void Console::readOpenLines()
{
    openLines = site_.db().rows(chargei2_tv.query(member.member));
    openLines.addColumns({chargeLineRead, balanceRead, closedRead});
    for (Row& line : openLines) {
        line[chmk] = 0;
        line[amount2] = 0;
    }
}

// The ledger works on payment lines, so the charge line is first put into a scratch one. Nothing
// is kept on the open line, which lets openBalance() stay const.
Decimal Console::balanceOf(const Row& line) const
{
    Rows asPaid(paychai);
    addPaymentLine(asPaid, line);
    return ChargeLedger(site_.db()).balanceOf(asPaid[0]);
}

// Reads the line's balance afresh and, unlike balanceOf(), keeps the readings on the open line;
// the scratch payment line that received them is gone when this returns.
Decimal Console::readBalance(Row& line)
{
    Rows asPaid(paychai);
    Row& paying = addPaymentLine(asPaid, line);
    readBalanceAgain(site_.db(), asPaid, paying);
    for (const NumberColumn* reading : {&chargeLineRead, &balanceRead, &closedRead})
        line[*reading] = paying[*reading];
    return paying[balanceRead];
}

// Takes over only the two stored amounts, so the ticks and applied amounts survive a refused
// payment. A line that can no longer be read keeps its old figures.
void Console::showBalancesNow()
{
    for (Row& line : openLines) {
        if (const auto stored = site_.db().reread(line)) {
            line[chargei.amount] = (*stored)[chargei.amount];
            line[chargei.payamo] = (*stored)[chargei.payamo];
        }
    }
}

void Console::enterPayment()
{
    state = ConsoleState::Payment;
    grid = ConsoleGrid::PaymentLines;
    sale.clear();
    // A sale dropped on the way here leaves no credit behind to show as change.
    panel.credit = 0;
    // The lines must be read before the due, which is summed from them. Nothing is settled until
    // lines are ticked or tenders entered.
    readOpenLines();
    panel.settled = 0;
    panel.due = dueAtTill(openBalance(), decimals());
}

// Adds the ledger's balances unrounded; callers cut the sum to the till's decimals, so fractions
// of single lines are not lost one by one.
Decimal Console::openBalance() const
{
    Decimal open;
    for (const Row& line : openLines)
        open += balanceOf(line);
    return open;
}

// Brings the panel into step after the given box was edited. The cheque's amount and its face
// value mirror each other, and the box just left is the one copied from.
void Console::leave(Tender box)
{
    PaymentPanel& p = panel;
    if (box == Tender::Cheque)
        p.chequeInfo.face = p.cheque;
    if (box == Tender::ChequeFace) {
        p.cheque = p.chequeInfo.face;
        p.credit = std::max(p.due - p.tenders(), Decimal());
    } else {
        // In a sale the credit fills what the tenders leave open: a due of 500 and tenders of 300
        // give a credit of 200 and no change, tenders of 600 give no credit and 100 in change.
        if (state == ConsoleState::Sale)
            p.credit = std::max(p.due - p.tenders(), Decimal());
        // In a payment the tenders say how much is settled, which autoSpread() can then share out
        // over the lines.
        if (state == ConsoleState::Payment && box != Tender::Credit)
            p.settled = p.tenders();
    }
    p.change = std::max(p.tenders() + p.credit - p.due, Decimal());
}

// Works the other way round from leave(): the lines say what is settled, and cash fills what card,
// cheque and discount do not cover.
void Console::retotal()
{
    // The lines may credit finer amounts than the till takes: it asks their sum cut down to its decimals.
    panel.settled = dueAtTill(appliedToLines(openLines), decimals());
    const Decimal rest = panel.settled - panel.card - panel.cheque - panel.discount;
    panel.cash = rest > Decimal() ? rest : Decimal();
    // Settled 1000 with 300 by card gives 700 in cash and no change. With 1200 by card, cash is
    // zero and change is -200, and checkSettled() refuses a change below zero.
    panel.change = rest > Decimal() ? Decimal() : rest;
}

void Console::tick(int line, bool ticked)
{
    if (state != ConsoleState::Payment)
        return;
    Row& row = openLines[line];
    row[chmk] = ticked ? 1 : 0;
    // A tick applies the line's whole balance as it is now; taking it away applies nothing.
    row[amount2] = ticked ? readBalance(row) : Decimal();
    retotal();
}

void Console::setApplied(int line, Decimal amount)
{
    if (state != ConsoleState::Payment)
        return;
    Row& row = openLines[line];
    // Called for the readings it leaves on the line; the balance it returns is not used, and the
    // amount given is not held against it.
    readBalance(row);
    row[amount2] = amount;
    row[chmk] = amount > Decimal() ? 1 : 0;
    retotal();
}

void Console::selectAll()
{
    if (state != ConsoleState::Payment)
        return;
    for (Row& row : openLines) {
        row[chmk] = 1;
        row[amount2] = readBalance(row);
    }
    // Once after the loop, since the sums need every line's amount.
    retotal();
}

void Console::clearAll()
{
    if (state != ConsoleState::Payment)
        return;
    for (Row& row : openLines) {
        row[chmk] = 0;
        row[amount2] = 0;
    }
    // Also empties what is settled, which clearTenders() does not; the credit is the one that
    // stays here.
    panel.cash = panel.card = panel.cheque = panel.discount = panel.change = panel.settled = 0;
}

// Shares the settled amount over the lines from the top. The panel's sums stay as they are, since
// the amount comes from them.
void Console::autoSpread()
{
    if (state != ConsoleState::Payment)
        return;
    Decimal rest = panel.settled;
    // Tenders of the whole listed due, as the till asks it, pay every line in full.
    rest += tillRounding(openBalance(), rest, decimals());
    // A loop of its own, because the next one stops when the money runs out and would leave old
    // amounts on the lines after that.
    for (Row& row : openLines) {
        row[amount2] = 0;
        row[chmk] = 0;
    }
    for (Row& row : openLines) {
        if (rest <= Decimal())
            break;
        const Decimal balance = readBalance(row);
        // With 500 to share over balances of 300 and 400, the first line gets 300 and a tick, the
        // second gets 200 and stays unticked.
        if (rest >= balance) {
            row[amount2] = balance;
            row[chmk] = 1;
            rest -= balance;
        } else {
            row[amount2] = rest;
            rest = 0;
        }
    }
}

void Console::clearTenders()
{
    panel.cash = panel.card = panel.cheque = panel.discount = panel.credit = panel.change = 0;
}

Outcome<QString> Console::payInCash()
{
    // Nothing can be paid during a look-up: the empty text is no refusal, but no number either.
    if (state == ConsoleState::Lookup)
        return QString();
    panel.cash = state == ConsoleState::Payment ? panel.settled : panel.due;
    panel.card = panel.cheque = panel.discount = panel.credit = panel.change = 0;
    return confirm();
}

// Saves the payment or the sale and gives its payment number. In the other states nothing is
// written and the text stays empty, though the sale and the panel are emptied all the same.
Outcome<QString> Console::confirm()
{
    Outcome<QString> done = QString();
    try {
        if (state == ConsoleState::Payment) {
            done = payChargeLines(site_, {.member = member.member, .panel = panel, .lines = openLines});
            // After a payment the list is read anew, since balances have changed. After a refusal
            // only the stored amounts are refreshed, so the clerk's entries stay.
            if (!done.refused())
                readOpenLines();
            else
                showBalancesNow();
        } else if (state == ConsoleState::Sale) {
            const Outcome<ConsoleSaleNumbers> sold =
                sellAtConsole(site_, {.member = member.member, .lines = sale.lines, .panel = panel});
            // Passes on only the payment's number out of those the sale gives back.
            done = sold.refused() ? Outcome<QString>(sold.refusal()) : Outcome<QString>(sold->payment);
        }
    } catch (const WriteError&) {
        // A failed write ends as a refusal to the caller, but unlike the refusals below it also
        // empties the sale and the panel.
        done = Refusal{"S存檔不成功,請重存!"};
        sale.clear();
        afterConfirm();
        return done;
    }
    // A refusal leaves the panel and the sale as they were, to be put right.
    if (done.refused())
        return done;
    sale.clear();
    afterConfirm();
    return done;
}

void Console::afterConfirm()
{
    panel = {};
    // Read again from the database, as the save may have changed what the member owes.
    member.unpaid = getunpaid(site_.db(), member.member).rounded(site_.settings()[setting::cashDecimals]);
}

namespace {

/// The rate by which the console's payments split their tax: the site's own rate where it has one, else 5.
Decimal consoleTaxRate(const Settings& settings)
{
    return settings[setting::useCustomTaxRate] ? Decimal(settings[setting::customTaxRate]) : Decimal(standardTaxRate);
}

/// What is settled must be what was handed over, and what the lines credit, or that cut down to the till's decimals.
Verdict checkSettled(const ChargeLinePayment& payment, int decimals)
{
    const PaymentPanel& p = payment.panel;
    const Decimal applied = appliedToLines(payment.lines);
    // The cheque counts by its face value, and the change is taken off: 800 in cash and 300 by
    // card with 100 in change make 1000.
    const Decimal handed = p.cash + p.chequeInfo.face + p.discount + p.card - p.change;
    // Lines crediting 100.4 agree with 100 settled at a till without decimals; a difference that
    // is not the till's own cut is refused.
    const bool credited = p.settled == applied || !tillRounding(applied, p.settled, decimals).isZero();
    if (p.settled != handed || !credited || p.change < Decimal())
        return Refusal{"S 沖帳金額不等於應收金額，請確認款項後再存檔"};
    return {};
}

// Only builds the slip and writes nothing. It counts on checkSettled() having passed, as
// payChargeLines() sees to, and on a number already taken.
Document paymentSlip(const Site& site, const QString& number, const ChargeLinePayment& payment)
{
    const PaymentPanel& p = payment.panel;
    const Date today = site.clock().today();
    const int decimals = site.settings()[setting::cashDecimals];
    Document slip = emptyPayment();
    Row& header = slip.header;
    header[paycharge.cashino] = number;
    header[paycharge.ctmno] = payment.member;
    header[paycharge.taxmark] = defaultTaxKind(site.settings());
    // The drawer keeps the cash less the change it gave; a payment of lines that add up below nothing pays out of it.
    header[paycharge.cashpay] = p.cash - p.change;
    header[paycharge.checkpay] = p.chequeInfo.face;
    // What the lines credit finer than the till could take is waived, so that the slip settles what its lines do.
    const Decimal waived = tillRounding(appliedToLines(payment.lines), p.settled, decimals);
    // The waived part goes in with the discount and is also kept by itself. Lines of 100.4 settled
    // with 100 waive 0.4, so a discount of 5 is stored as 5.4.
    header[paycharge.dispay] = p.discount + waived;
    header[paycharge.waived] = waived;
    header[paycharge.crdpay] = p.card;
    header[paycharge.crdno] = p.cardNumber;
    header[paycharge.checkno] = p.chequeInfo.number;
    header[paycharge.paybank] = p.chequeInfo.bank;
    header[paycharge.cashdate] = p.chequeInfo.cashDate;
    header[paycharge.paydate] = p.chequeInfo.receivedDate;
    header[paycharge.cashday] = p.chequeInfo.days;
    header[paycharge.pcashdate] = p.chequeInfo.expectedDate;
    header[paycharge.outplace] = p.chequeInfo.outOfTown;
    header[paycharge.datadate] = today;
    header[paycharge.insource] = deskPaymentSource;
    header[paycharge.schno] = site.session().shift;

    for (const Row& chargeLine : payment.lines) {
        const Decimal applied = chargeLine[amount2];
        // Lines with nothing applied do not belong on the slip. The test is for zero, so a line
        // with a negative amount still goes on.
        if (applied.isZero())
            continue;
        Row& line = addPaymentLine(slip[paychai], chargeLine);
        // A quantity of 1 makes the unit price and the line's total both the applied amount.
        line[paychai.tradeqty] = 1;
        line[paychai.gprice] = applied;
        line[paychai.tpay] = applied;
        line[paychai.clsnote] = chargeLine[chargei.clsnote];
        line[paychai.ctmno] = payment.member;
        line[paychai.datadate] = today;
        line[paychai.insource] = deskPaymentSource;
    }
    // Comes after the loop because it works on the whole slip; a line added later would have no
    // share in the split.
    splitInWholeUnits(slip, consoleTaxRate(site.settings()), decimals);
    header[paycharge.tunpay] = 0;
    // Equals the sum of the lines: 100 settled and 0.4 waived give 100.4.
    header[paycharge.totpay] = p.settled + waived;
    return slip;
}

} // namespace

// Gives back the new payment's number. The checks on the sums and on the numbering stand before
// the transaction, so a refusal there opens none.
Outcome<QString> payChargeLines(Site& site, const ChargeLinePayment& payment)
{
    if (const Verdict verdict = checkSettled(payment, site.settings()[setting::cashDecimals]); verdict.refused())
        return verdict.refusal();
    if (!isAutomatic(site, numbering::payment()))
        return Refusal{"S繳費單號不可為自定"};
    // Taken in the save's transaction, so that a refused save leaves the number to the next.
    Transaction tx(site.db());
    const auto number = takeNumber(tx, site, numbering::payment(), site.clock().today());
    if (number.refused())
        return number.refusal();
    Document slip = paymentSlip(site, *number, payment);
    // The tax was already split in paymentSlip(), so the save is told to take it as given.
    const PaymentOptions options{.tax = TaxRule::AsGiven,
                                 .marks = {.closing = SettlementMarks::Closing::WhenPaid, .ownLineFirst = true},
                                 .posting = Posting::Never,
                                 .totalCaption = "應收金額"};
    if (const Verdict verdict = savePayment(tx, site, slip, options); verdict.refused())
        return verdict.refusal();
    // The only way to keep the save: each return above leaves the transaction uncommitted, and
    // with it the number taken.
    tx.commit();
    return *number;
}

} // namespace kesta

namespace kesta {

Rows classCheckInList(const Reader& db, const QString& member)
{
    // These two are columns of the list only, declared here and added to what is read from the
    // tables.
    const IntegerColumn inclass{"inclass"};
    const IntegerColumn sendmk{"sendmk"};
    // Lists registrations that still have lessons left: with times 10, an rqty of 9 is listed and
    // an rqty of 10 is not. Classes with an stype of 3 are left out.
    Rows list = db.rows(from(classreg)
                            .join(sclass, sclass.sclassno == classreg.sclassno)
                            .select({classreg.sclassno, sclass.scname, classreg.schjno, sclass.startdate,
                                     sclass.enddate, classreg.ctmno, classreg.rqty, classreg.regidno, classreg.times})
                            .with({inclass, sendmk})
                            .where(classreg.ctmno == member && sclass.stype != 3 && classreg.rqty < classreg.times)
                            .orderBy({classreg.sclassno, classreg.regidno}));
    return list;
}

// Gives the count a transaction of its own, so it must not be used as a step of a larger save. If
// the counting throws, the commit is not reached.
void countConsoleLesson(Site& site, const QString& regidno, bool gift)
{
    Transaction tx(site.db());
    countCheckInLesson(tx, regidno, gift);
    tx.commit();
}

} // namespace kesta
