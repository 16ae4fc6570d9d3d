#include "frontdesk/rules/console.h"

#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"
#include "schema/mq/tickets.h"

namespace kesta {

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

Decimal getunpaid(const Reader& db, const QString& member)
{
    if (isBlank(member))
        return {};
    const Condition own = chargei.ctmno == member;
    return db.sum(chargei.amount, own) - db.sum(chargei.payamo, own);
}

namespace {

LookupHit hitOf(const Row& member)
{
    return {member[ctm.ctmno], member[ctm.ctmname], member[ctm.tel1], member[ctm.idno], member[ctm.addressc]};
}

std::vector<LookupHit> membersWhere(const Reader& db, const Condition& where)
{
    std::vector<LookupHit> hits;
    const Query query = from(ctm).select({ctm.ctmno, ctm.ctmname, ctm.tel1, ctm.idno, ctm.addressc}).where(where);
    for (const Row& row : db.rows(query.orderBy({ctm.ctmno})))
        hits.push_back(hitOf(row));
    return hits;
}

/// The members of the tickets whose number begins with the text, in ticket order, each once.
std::vector<LookupHit> ticketHolders(const Reader& db, const QString& text)
{
    std::vector<LookupHit> hits;
    std::set<QString> seen;
    const Query tickets = from(tpubitem)
                              .select({tpubitem.tnum, tpubitem.ctmno})
                              .where(startsWith(tpubitem.tnum, text) && !isEmpty(tpubitem.ctmno))
                              .orderBy({tpubitem.tnum});
    for (const Row& ticket : db.rows(tickets)) {
        const QString code = ticket[tpubitem.ctmno];
        if (!seen.insert(code).second)
            continue;
        const auto member = db.find(ctm.ctmno, code);
        hits.push_back(member ? hitOf(*member) : LookupHit{.member = code});
    }
    return hits;
}

} // namespace

std::vector<LookupHit> lookUpMembers(const Reader& db, LookupKind kind, const QString& text, Date birthday)
{
    const QString typed = text.trimmed();
    if (kind == LookupKind::Birthday) {
        if (birthday.isEmpty())
            return {};
        return membersWhere(db, ctm.birthdate == birthday);
    }
    if (typed.isEmpty())
        return {};
    switch (kind) {
    case LookupKind::Code: {
        auto hits = membersWhere(db, startsWith(ctm.ctmno, typed));
        return hits.empty() ? membersWhere(db, startsWith(ctm.cardno, typed)) : hits;
    }
    case LookupKind::Name:
        return membersWhere(db, contains(ctm.ctmname, typed));
    case LookupKind::Phone:
        return membersWhere(db, contains(ctm.tel1, typed) || contains(ctm.motel2, typed));
    case LookupKind::Address:
        return membersWhere(db, contains(ctm.addressc, typed));
    case LookupKind::Ticket:
        return ticketHolders(db, typed);
    case LookupKind::Birthday:
        break;
    }
    return {};
}

QString statusText(int chgmode)
{
    static const QStringList texts{"入會", "休會", "退會", "復會"};
    return chgmode >= 1 && chgmode <= 4 ? texts[chgmode - 1] : QString();
}

MemberPanel memberPanel(const Reader& db, const Row& member, int decimals)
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
    panel.unpaid = getunpaid(db, panel.member).rounded(decimals);
    return panel;
}

QString inactiveWarning(const Settings& settings, const Row& member)
{
    const int status = member[ctm.chgmode].toInt();
    if (!settings[setting::warnOfInactiveMember] || (status != 2 && status != 3))
        return {};
    return "S 會員" + QString(member[ctm.ctmno]).trimmed() + "已" + statusText(status);
}

Console::Console(Site& site) : openLines(chargei), site_(site)
{
    openLines.addColumns({chmk, amount2});
}

QString Console::show(const QString& code)
{
    const auto found = site_.db().find(ctm.ctmno, code);
    if (found)
        member = memberPanel(site_.db(), *found, site_.settings()[setting::cashDecimals]);
    else
        member.unpaid = getunpaid(site_.db(), code).rounded(site_.settings()[setting::cashDecimals]);
    readOpenLines();
    return found ? inactiveWarning(site_.settings(), *found) : QString();
}

void Console::clear()
{
    member = {};
    panel = {};
    openLines.clear();
    state = ConsoleState::Lookup;
}

void Console::readOpenLines()
{
    openLines = site_.db().rows(chargei2_tv.query(member.member));
    for (Row& line : openLines) {
        line[chmk] = 0;
        line[amount2] = 0;
    }
}

Decimal Console::balanceOf(const Row& line) const
{
    Rows asPaid(paychai);
    addPaymentLine(asPaid, line);
    return ChargeLedger(site_.db()).balanceOf(asPaid[0]);
}

void Console::enterPayment()
{
    state = ConsoleState::Payment;
    // A sale dropped on the way here leaves no credit behind to show as change.
    panel.credit = 0;
    readOpenLines();
    panel.settled = 0;
    panel.due = 0;
    for (const Row& line : openLines)
        panel.due += balanceOf(line);
}

void Console::leave(Tender box)
{
    PaymentPanel& p = panel;
    if (box == Tender::Cheque)
        p.chequeInfo.face = p.cheque;
    if (box == Tender::ChequeFace) {
        p.cheque = p.chequeInfo.face;
        p.credit = std::max(p.due - p.tenders(), Decimal());
    } else {
        if (state == ConsoleState::Sale)
            p.credit = std::max(p.due - p.tenders(), Decimal());
        if (state == ConsoleState::Payment && box != Tender::Credit)
            p.settled = p.tenders();
    }
    p.change = std::max(p.tenders() + p.credit - p.due, Decimal());
}

void Console::retotal()
{
    const int decimals = site_.settings()[setting::cashDecimals];
    Decimal sum;
    panel.settled = 0;
    for (const Row& line : openLines) {
        sum += line[amount2];
        panel.settled += Decimal(line[amount2]).rounded(decimals);
    }
    const Decimal rest = sum - panel.card - panel.cheque - panel.discount;
    panel.cash = rest > Decimal() ? rest : Decimal();
    panel.change = rest > Decimal() ? Decimal() : rest;
}

void Console::tick(int line, bool ticked)
{
    if (state != ConsoleState::Payment)
        return;
    Row& row = openLines[line];
    row[chmk] = ticked ? 1 : 0;
    row[amount2] = ticked ? balanceOf(row) : Decimal();
    retotal();
}

void Console::setApplied(int line, Decimal amount)
{
    if (state != ConsoleState::Payment)
        return;
    Row& row = openLines[line];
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
        row[amount2] = balanceOf(row);
    }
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
    panel.cash = panel.card = panel.cheque = panel.discount = panel.change = panel.settled = 0;
}

void Console::autoSpread()
{
    if (state != ConsoleState::Payment)
        return;
    Decimal rest = panel.settled;
    for (Row& row : openLines) {
        row[amount2] = 0;
        row[chmk] = 0;
    }
    for (Row& row : openLines) {
        if (rest <= Decimal())
            break;
        const Decimal balance = balanceOf(row);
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
    if (state == ConsoleState::Lookup)
        return QString();
    panel.cash = state == ConsoleState::Payment ? panel.settled : panel.due;
    panel.card = panel.cheque = panel.discount = panel.credit = panel.change = 0;
    return confirm();
}

Outcome<QString> Console::confirm()
{
    Outcome<QString> done = QString();
    if (state == ConsoleState::Payment) {
        done = payChargeLines(site_, {.member = member.member, .panel = panel, .lines = openLines});
        if (!done.refused())
            readOpenLines();
    }
    afterConfirm();
    return done;
}

void Console::afterConfirm()
{
    panel = {};
    member.unpaid = getunpaid(site_.db(), member.member).rounded(site_.settings()[setting::cashDecimals]);
}

namespace {

/// The rate by which the console's payments split their tax: the site's own rate where it has one, else 5.
Decimal consoleTaxRate(const Settings& settings)
{
    return settings[setting::useCustomTaxRate] ? Decimal(settings[setting::customTaxRate]) : Decimal(standardTaxRate);
}

Verdict checkSettled(const ChargeLinePayment& payment)
{
    const PaymentPanel& p = payment.panel;
    Decimal applied;
    for (const Row& line : payment.lines)
        applied += line[amount2];
    const Decimal handed = p.cash + p.chequeInfo.face + p.discount + p.card - p.change;
    if (p.settled != handed || applied != p.settled || p.change < Decimal())
        return Refusal{"S 沖帳金額不等於應收金額，請確認款項後再存檔"};
    return {};
}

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
    // The drawer keeps the cash less the change it gave.
    header[paycharge.cashpay] = std::max(p.cash - p.change, Decimal());
    header[paycharge.checkpay] = p.chequeInfo.face;
    header[paycharge.dispay] = p.discount;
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

    const Decimal rate = consoleTaxRate(site.settings());
    const bool apart = header[paycharge.taxmark] == TaxKind::Apart && !rate.isZero();
    Decimal tax, net;
    for (const Row& chargeLine : payment.lines) {
        const Decimal applied = chargeLine[amount2];
        if (applied.isZero())
            continue;
        Row& line = addPaymentLine(slip[paychai], chargeLine);
        line[paychai.tradeqty] = 1;
        line[paychai.gprice] = applied;
        line[paychai.tpay] = applied;
        line[paychai.clsnote] = chargeLine[chargei.clsnote];
        line[paychai.ctmno] = payment.member;
        line[paychai.datadate] = today;
        line[paychai.insource] = deskPaymentSource;
        const TaxSplit split = apart ? splitAmount(applied, TaxKind::Apart, rate) : TaxSplit{applied, Decimal()};
        line[paychai.saleprice] = split.net;
        line[paychai.taxprice] = split.tax;
        tax += split.tax;
        net += split.net;
    }
    header[paycharge.tunpay] = 0;
    header[paycharge.tax] = tax;
    header[paycharge.amount] = net.rounded(decimals);
    header[paycharge.totamo] = (tax + net).rounded(decimals);
    header[paycharge.totpay] = p.settled;
    return slip;
}

} // namespace

Outcome<QString> payChargeLines(Site& site, const ChargeLinePayment& payment)
{
    if (const Verdict verdict = checkSettled(payment); verdict.refused())
        return verdict.refusal();
    if (!isAutomatic(site, numbering::payment()))
        return Refusal{"S繳費單號不可為自定"};
    const auto number = takeNumber(site, numbering::payment(), site.clock().today());
    if (number.refused())
        return number.refusal();
    Document slip = paymentSlip(site, *number, payment);
    Transaction tx(site.db());
    const PaymentOptions options{.tax = TaxRule::AsGiven,
                                 .marks = {.closing = SettlementMarks::Closing::WhenPaid, .ownLineFirst = true},
                                 .posting = Posting::Never};
    if (const Verdict verdict = savePayment(tx, site, slip, options); verdict.refused())
        return verdict.refusal();
    tx.commit();
    return *number;
}

} // namespace kesta
