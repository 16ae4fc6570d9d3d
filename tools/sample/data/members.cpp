/*
 * Creates the members with their personal data, membership, payment plans, work and family links,
 * then gives one of them a new code. addMembers reads the code tables once, settles the member
 * codes up front, and builds each member as a document that the fill functions complete in turn
 * before addMember stores it. Their order matters: the code must be set before fillPerson, and
 * fillMembership must have set the dates that fillLists copies. The members share one transaction,
 * and the code change follows in a second one once the first has committed.
 */
#include "sample/data/sample.h"

#include "framework/library/id_numbers.h"
#include "framework/library/numbering.h"
#include "members/rules/billing_months.h"
#include "members/rules/code_change.h"
#include "members/rules/field_templates.h"
#include "members/rules/member_record.h"
#include "platform/core/text.h"

#include <QImage>
#include <QPainter>

namespace kesta {

namespace {

/// Leaves serial codes over for whoever tries the program; further members get typed ones.
constexpr int mostSerialCodes = 99000;

/// The code tables that the earlier steps have filled.
struct CodeTables {
    explicit CodeTables(const Reader& db)
        : kinds(db.rows(from(ckind))), areas(db.rows(from(ctmarea))), trades(db.rows(from(job))),
          titles(db.rows(from(posin))), membershipTypes(db.rows(from(idtype))),
          feeItems(db.rows(from(costi).where(costi.eamt > 0)))
    {
    }

    Rows kinds, areas, trades, titles, membershipTypes, feeItems;
};

// An empty table yields an empty string instead of asking oneOf to pick from nothing.
QString anyOf(Sample& sample, const Rows& rows, const TextColumn& column)
{
    return rows.empty() ? QString() : sample.oneOf(rows)[column];
}

void addTemplate(Transaction& tx, const QString& code, const QString& kind, const QStringList& captions)
{
    std::vector<Assignment> values{{cap.exno, code}, {cap.ckindno, kind}};
    // Caption columns count from 1, so the five captions of SENIOR fill udfcap(1) to udfcap(5).
    for (int pair = 1; const QString& caption : captions)
        values.push_back({cap.udfcap(pair++), caption});
    addRow(tx, cap, values);
}

// Builds nine characters, a letter, 1 for male or 2 for female and seven digits, then tries 0, 1,
// 2 and so on at the end until isValidIdNumber accepts. The loop has no bound of its own and
// relies on one digit from 0 to 9 fitting.
QString idNumber(Sample& sample, bool male)
{
    const QString letter = sample.oneOf(QString("AAFFHB"));
    const QString start = letter + (male ? "1" : "2") + sample.digits(7);
    int check = 0;
    while (!isValidIdNumber(start + QString::number(check)))
        ++check;
    return start + QString::number(check);
}

// Needs ctm.ctmno to be set, since the e-mail address is made from it. The sex follows from the
// last character of the drawn name and the ID number from the sex, so the three agree.
void fillPerson(Sample& sample, const CodeTables& codes, Row& member)
{
    const QString name = sample.personName();
    const bool male = QStringView(u"明傑宏豪宇恩翰廷雄軒").contains(name.back());
    // Six in ten members take the first kind outright; the rest draw from the whole table, the
    // first kind included.
    member[ctm.ckindno] = sample.chance(60) && !codes.kinds.empty() ? codes.kinds[0][ckind.ckindno]
                                                                    : anyOf(sample, codes.kinds, ckind.ckindno);
    // Age follows the kind: 15 to 23 for 學生, 66 to 74 for 敬老 and 25 to 60 for the others. A
    // student thus stays below the age that the marriage draw asks for.
    const int youngest = member[ctm.ckindno] == "學生" ? 15 : member[ctm.ckindno] == "敬老" ? 66 : 25;
    const int age = youngest + sample.between(0, youngest == 25 ? 35 : 8);
    member[ctm.ctmname] = name;
    member[ctm.shortname] = name.mid(1);
    member[ctm.sex] = male ? Sex::Male : Sex::Female;
    member[ctm.birthdate] = sample.site.today().addDays(-age * 365 - sample.between(0, 364));
    member[ctm.idno] = idNumber(sample, male);
    member[ctm.blood] = sample.between(BloodType::A, BloodType::O);
    member[ctm.marrymk] = age > 28 && sample.chance(65) ? MaritalStatus::Married : MaritalStatus::Single;
    member[ctm.aceseundem] =
        age < 23 ? "高中／職" : sample.oneOf(QStringList{"高中／職", "大學／大專", "大學／大專", "碩士"});
    member[ctm.birthplace] = sample.oneOf(QStringList{"台北市", "新北市", "台中市", "台南市", "宜蘭縣"});
    member[ctm.hobby] = sample.oneOf(QStringList{"游泳", "瑜珈、閱讀", "登山", "羽球", "慢跑、攝影", "單車"});
    member[ctm.tel1] = "02-2" + sample.digits(7);
    member[ctm.motel2] = "09" + sample.digits(8);
    member[ctm.email] = member[ctm.ctmno].toLower() + "@example.com";
    member[ctm.addressc] = sample.address();
    member[ctm.addressc2] = sample.chance(75) ? member[ctm.addressc] : sample.address();
    member[ctm.clamanter] = sample.personName();
    member[ctm.clamtel] = "09" + sample.digits(8);
    // An area matches when the last three characters of its name occur in the address. The loop
    // doesn't stop at a match, so the last matching area wins, and without a match areano stays as
    // it was.
    for (const Row& area : codes.areas) {
        if (member[ctm.addressc].contains(area[ctmarea.areaname].right(3)))
            member[ctm.areano] = area[ctmarea.areano];
    }
}

void fillMembership(Sample& sample, Row& member, bool byCard)
{
    const Date today = sample.site.today();
    member[ctm.indate] = member[ctm.chgdate] = member[ctm.datadate];
    // About 8 in 100 memberships have already run out. From 15 March, -2 gives 31 January and 5
    // gives 31 August.
    member[ctm.atvdate] = today.addMonths(sample.chance(92) ? sample.between(1, 18) : -2).lastOfMonth();
    member[ctm.chgmode] =
        sample.chance(90) ? MemberStatus::Joined : sample.between(MemberStatus::Suspended, MemberStatus::Rejoined);
    // Replaces the joining date set above. addMembers starts its members at least 201 days back,
    // so a change 5 to 150 days ago falls after joining.
    if (member[ctm.chgmode] != MemberStatus::Joined)
        member[ctm.chgdate] = today.addDays(-sample.between(5, 150));
    member[ctm.cardno] = "8" + sample.digits(9);
    member[ctm.sbtime] = "06:00";
    member[ctm.setime] = member[ctm.ckindno] == "敬老" ? "17:00" : "22:30";
    member[ctm.payment] = byCard ? "信用卡" : sample.oneOf(QStringList{"現金", "銀行轉帳"});
    if (!byCard)
        return;
    member[ctm.creditno] = "4000-0000-0000-" + sample.digits(4);
    member[ctm.crdfnum] = member[ctm.creditno].right(4);
    member[ctm.crdtype] = "白金卡";
    member[ctm.crddate] = today.addMonths(sample.between(20, 50)).lastOfMonth();
    member[ctm.bkname] = sample.oneOf(QStringList{"青山銀行", "海東商業銀行"});
    member[ctm.bkname2] = "大安分行";
    member[ctm.bcrddate] = member[ctm.indate];
    member[ctm.ecrddate] = member[ctm.atvdate];
    member[ctm.debtday] = 25;
    // Comes last, when the card's period and the debit day are in the row.
    setBillingMonths(member);
}

void fillCustomFields(Sample& sample, Row& member, const Row& captions)
{
    const QStringList values{QString::number(sample.between(152, 186)), QString::number(sample.between(46, 88)),
                             sample.oneOf(QStringList{"減重", "增肌", "體態雕塑", "維持健康"}),
                             sample.oneOf(QStringList{"早上", "中午", "晚上", "假日"})};
    // The values match the captions of the FIT template by position. pair moves on only in the
    // second statement, so that a caption and its value land under the same number.
    for (int pair = 1; const QString& value : values) {
        member[ctm.udfcap(pair)] = captions[ctm.udfcap(pair)];
        member[ctm.udffld(pair++)] = value;
    }
}

void fillWork(Sample& sample, const CodeTables& codes, Document& member)
{
    const QStringList companies{"禾豐貿易有限公司", "晨星資訊股份有限公司", "遠帆物流股份有限公司", "立群會計師事務所"};
    // Takes for granted that the document already has its first ctm2 row; the only row added here
    // is the one for the former job.
    Row& details = member[ctm2][0];
    details[ctm2.jobname] = anyOf(sample, codes.trades, job.jobname);
    details[ctm2.posiname] = anyOf(sample, codes.titles, posin.posiname);
    details[ctm2.deptname] = sample.oneOf(QStringList{"業務部", "財務部", "研發部"});
    details[ctm2.visitcycle] = 90;
    details[ctm2.lastvisit] = sample.site.today().addDays(-sample.between(3, 120));
    member.header[ctm.ctmname2] = sample.oneOf(companies);
    member.header[ctm.mobtel] = "02-8" + sample.digits(7);
    Row& former = member[mebenui].add();
    former[mebenui.befcom] = sample.oneOf(companies);
    // The former job ends before joining and lasts whole months. Someone who joined on 15 May,
    // with draws of 1 and 12, worked there until 30 April, from 1 April of the year before.
    former[mebenui.befend] = member.header[ctm.datadate].addMonths(-sample.between(1, 12)).lastOfMonth();
    former[mebenui.befstart] = former[mebenui.befend].addMonths(-sample.between(12, 40)).firstOfMonth();
    former[mebenui.befdept] = details[ctm2.deptname];
    former[mebenui.defposin] = "專員";
}

/// Everyone pays the monthly fee, and some the yearly one too.
void fillLists(Sample& sample, const CodeTables& codes, Document& member)
{
    Row& membership = member[ctmitem].add();
    membership[ctmitem.idnameno] = anyOf(sample, codes.membershipTypes, idtype.idnameno);
    membership[ctmitem.iidno] = sample.digits(6);
    membership[ctmitem.indate] = member.header[ctm.indate];
    membership[ctmitem.enddate] = member.header[ctm.atvdate];

    const auto addPlan = [&](const Row& item, const char* rhythm, int month) {
        Row& plan = member[mebplani].add();
        plan[mebplani.itemno] = item[costi.itemno];
        plan[mebplani.amount] = item[costi.eamt];
        plan[mebplani.plantype] = rhythm;
        plan[mebplani.planmonth] = month;
        plan[mebplani.planday] = 10;
    };
    // Fee items are recognised by a character in their name, and a plan is left out when no item
    // has it. The monthly plan carries month 0, the yearly one the month of joining, such as 5 for
    // May.
    const Row* monthly = codes.feeItems.find(contains(costi.itemname, "月"));
    const Row* yearly = codes.feeItems.find(contains(costi.itemname, "年"));
    if (monthly)
        addPlan(*monthly, "一月一次", 0);
    if (yearly && sample.chance(40))
        addPlan(*yearly, "一年一次", member.header[ctm.indate].month());
}

QString drawPortrait(const Site& site, const QString& code)
{
    QImage picture(360, 480, QImage::Format_RGB32);
    picture.fill(QColor(0xdc, 0xeb, 0xfc));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x7f, 0x9c, 0xc2));
    painter.drawEllipse(QPoint(180, 185), 82, 96);
    // The centre lies below the picture's lower edge, so only the top of this ellipse shows, from
    // y = 300 down to 480, as shoulders.
    painter.drawEllipse(QPoint(180, 490), 165, 190);
    const QString path = site.folder().pictures() + u'/' + code + ".JPG";
    // A failed save gives an empty string, so the member's record doesn't point to a picture that
    // was never written.
    return picture.save(path) ? site.folder().stored(path) : QString();
}

/// Every ninth member is the child of one added before, and the first one of the second, so that the family tree and
/// the birthday list by relative have something to show.
void fillFamily(Sample& sample, Document& member, int index, const QStringList& codes, QHash<QString, int>& generations)
{
    constexpr int everyFew = 9;
    if (codes.size() < 2 || (index > 0 && index % everyFew != 0))
        return;
    Row& header = member.header;
    // Later children take a parent with a smaller index, and index 1 is no child itself, so the
    // links can't form a circle.
    header[ctm.parentno] = index == 0 ? codes[1] : codes[sample.between(0, index - 1)];
    header[ctm.agnation] = "子女";
    // generations holds children only, and a parent missing from it counts as 0. The first member
    // is generation 1; if index 9 draws her as parent it becomes 2, with another parent 1.
    header[ctm.datingno] = generations.value(header[ctm.parentno]) + 1;
    generations.insert(header[ctm.ctmno], header[ctm.datingno].toInt());
    member[ctm2][0][ctm2.parentrem] = "同住,繳費由家長代辦";
}

QString codeOf(const QStringList& serials, int index)
{
    return index < serials.size() ? serials[index] : "Z" + zeroFilled(index, 7);
}

/// The newest member is given a code of her own choosing.
void changeOneCode(Sample& sample, Transaction& tx)
{
    const auto member = tx.first(ctm_v.query().reversed());
    if (!member)
        return;
    Document change = readDocument(tx, Row(chgdatac), codeChangeDetails());
    change.header[chgdatac.tradeno] = "C00001";
    change.header[chgdatac.datadate] = sample.site.today().addDays(-150);
    change.header[chgdatac.chgtype] = CodeChange::Everywhere;
    Row& line = change[chgitemc].add();
    line[chgitemc.ctmno] = (*member)[ctm.ctmno];
    line[chgitemc.octmname] = (*member)[ctm.ctmname];
    line[chgitemc.nctmno] = "VIP888";
    tidyLines(change, codeChangeDetails());
    // A refusal throws before the caller reaches its commit.
    if (const Verdict verdict = applyCodeChange(tx, change); verdict.refused())
        throw Error(verdict.message());
}

} // namespace

void addMembers(Sample& sample)
{
    Site& site = sample.site;
    site.settings().set(setting::cardAuthorisationMonths, true);
    Transaction tx(site.db());
    const CodeTables codes(tx);
    addTemplate(tx, "FIT", "一般", {"身高", "體重", "運動目標", "慣用時段"});
    addTemplate(tx, "SENIOR", "敬老", {"身高", "體重", "慢性病史", "常用藥物", "就診醫院"});
    addTemplate(tx, "STUDENT", "學生", {"就讀學校", "年級", "家長姓名"});
    Row captions(ctm);
    applyTemplate(tx, captions, "FIT");

    const QStringList serials =
        *takeNumbers(tx, site, numbering::member(), {}, std::min(sample.members, mostSerialCodes));
    // The codes must be complete before members are built, because the first member names the
    // second as parent.
    QStringList memberCodes;
    for (int index = 0; index < sample.members; ++index)
        memberCodes << codeOf(serials, index);
    QHash<QString, int> generations;
    for (int index = 0; index < sample.members; ++index) {
        // The first member, whom the member screen opens on, has something on every page.
        const auto often = [&](int percent) { return index == 0 || sample.chance(percent); };
        // Spreads the starting dates evenly and in order, from 1400 days ago to just over 200: of
        // 100 members, the last starts 1400 - 1188 = 212 days ago. The qint64 keeps the product
        // from overflowing int when the club is very large.
        const int daysAgo = 1400 - int(qint64(index) * 1200 / sample.members);
        Document member = newMember(tx, site.today().addDays(-daysAgo));
        Row& header = member.header;
        header[ctm.ctmno] = memberCodes[index];
        fillPerson(sample, codes, header);
        fillMembership(sample, header, often(30));
        fillLists(sample, codes, member);
        if (often(60))
            fillCustomFields(sample, header, captions);
        if (header[ctm.ckindno] != "學生" && often(35))
            fillWork(sample, codes, member);
        fillFamily(sample, member, index, memberCodes, generations);
        if (index == 0)
            header[ctm.cphoto] = drawPortrait(site, header[ctm.ctmno]);
        if (const auto added = addMember(tx, site, member); added.refused())
            throw Error(added.message());
    }
    tx.commit();
}

namespace {

/// Before any other step names the members, so that each finds the code that stays.
void addMembersWithChangedCode(Sample& sample)
{
    addMembers(sample);
    Transaction tx(sample.site.db());
    changeOneCode(sample, tx);
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"members", {"master data", "fee items"}, addMembersWithChangedCode});

} // namespace kesta
