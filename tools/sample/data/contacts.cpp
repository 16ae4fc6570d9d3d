/*
 * Fills the customer relations data: visit files, contact cases, to-do items, the results of two
 * salespeople and the questions of a survey. Most records are built as documents in the same way:
 * read with an empty header row to get a blank one, fill the header and the lines, tidy the lines,
 * then write. The details used for reading are used again for tidying, so the two stay in step.
 * All of it shares the transaction that addContacts opens and commits. Staff and members must
 * exist beforehand, which is why the step asks for the master data and the members.
 */
#include "sample/data/sample.h"

#include "crm/rules/development.h"
#include "framework/library/numbering.h"

namespace kesta {

namespace {

// The five lists of lines in a visit file. A list missing here would not be there for
// addVisitFiles to fill.
Details visitFileDetails()
{
    return {
        {.view = ctmcitem_v}, {.view = ctmritem_v}, {.view = ctmsitem_v}, {.view = ctmaitem_v}, {.view = ctmgitem_v}};
}

/// Every fourth member has a visit file with a few contacts, visits and products.
void addVisitFiles(Sample& sample, Transaction& tx)
{
    const Rows staff = tx.rows(from(sales));
    // The local variable hides the table of the same name, hence the qualified name here and
    // below. Six goods are enough to choose from.
    const Rows goods = tx.rows(from(kd::goods).limit(6));
    const Rows members = tx.rows(from(ctm).orderBy({ctm.ctmno}));
    const Date today = sample.site.today();
    for (int index = 0; index < members.size(); index += 4) {
        const Row& member = members[index];
        Document file = readDocument(tx, Row(ctmrec), visitFileDetails());
        Row& header = file.header;
        header[ctmrec.ctmno] = member[ctm.ctmno];
        header[ctmrec.datadate] = today.addDays(-sample.between(20, 400));
        header[ctmrec.mcontact] = member[ctm.ctmname];
        header[ctmrec.mtel] = member[ctm.tel1];
        header[ctmrec.salesno] = sample.oneOf(staff)[sales.salesno];
        header[ctmrec.ctmgrade] = sample.oneOf(QStringList{"A", "B", "C"});
        header[ctmrec.dts] = sample.oneOf(QStringList{"網路", "朋友介紹", "招牌", "傳單"});
        // The value 1 is listed twice, so it comes up in half of the files.
        header[ctmrec.contype] = sample.oneOf(QList<int>{1, 1, 2, 3});
        header[ctmrec.lastdate] = today.addDays(-sample.between(1, 30));
        // The last contact lies at least a day back and the next at least a day ahead, so the two
        // never meet.
        header[ctmrec.nextdate] = today.addDays(sample.between(1, 30));
        header[ctmrec.areaname] = sample.oneOf(QStringList{"大安區", "信義區", "板橋區"});
        for (int n = 0; n < sample.between(1, 2); ++n) {
            Row& contact = file[ctmcitem].add();
            contact[ctmcitem.atten] = sample.personName();
            contact[ctmcitem.deptname] = sample.oneOf(QStringList{"總務", "人事", "家長"});
            contact[ctmcitem.tel] = "02-27" + sample.digits(6);
        }
        for (int n = 0; n < sample.between(1, 4); ++n) {
            Row& visit = file[ctmritem].add();
            // Each further visit lies a week earlier: 7 days ago, then 14, then 21. The newest
            // therefore comes first.
            visit[ctmritem.recdate] = today.addDays(-7 * (n + 1));
            visit[ctmritem.salesname] = sample.oneOf(staff)[sales.salesname];
            visit[ctmritem.atten] = member[ctm.ctmname];
            visit[ctmritem.wkcond] = sample.oneOf(QStringList{"考慮中", "已報價", "等待回覆", "約定參觀"});
            visit[ctmritem.rnote] = sample.oneOf(QStringList{"介紹年費方案", "試用課程後詢價", "詢問團體優惠"});
            visit[ctmritem.rmemo] = "客戶希望下週再聯絡，並提供家庭方案的價目表。";
            visit[ctmritem.artype] = sample.chance(30) ? 1 : 0;
        }
        // The test for goods comes first, since there must be one to choose from.
        if (!goods.empty() && sample.chance(50)) {
            const Row& item = sample.oneOf(goods);
            Row& offer = file[ctmsitem].add();
            offer[ctmsitem.goodno] = item[kd::goods.goodno];
            offer[ctmsitem.qprice] = item[kd::goods.listprice];
            // A tenth off the list price: an item at 1000 is offered at 900, and the line below
            // records the difference of 100.
            offer[ctmsitem.dprice] = item[kd::goods.listprice] * Decimal(9) / Decimal(10);
            offer[ctmsitem.pamount] = offer[ctmsitem.qprice] - offer[ctmsitem.dprice];
        }
        if (sample.chance(30)) {
            Row& rival = file[ctmaitem].add();
            rival[ctmaitem.goodno] = "R" + sample.digits(3);
            rival[ctmaitem.goodname] = sample.oneOf(QStringList{"鄰近健身房年卡", "社區游泳池月票"});
        }
        tidyLines(file, visitFileDetails());
        write(tx, file);
    }
}

void addCases(Sample& sample, Transaction& tx)
{
    const Rows members = tx.rows(from(ctm).orderBy({ctm.ctmno}).limit(12));
    const Date today = sample.site.today();
    // Lines without a date are dropped when the document is tidied. Both lines made below have
    // one.
    const Details details{{.view = servitem_v, .dropIf = isEmpty(servitem.statdate)}};
    // Every other one of the first twelve members, so at most six cases.
    for (int index = 0; index < members.size(); index += 2) {
        Document matter = readDocument(tx, Row(serve), details);
        Row& header = matter.header;
        header[serve.serveno] = *takeNumber(tx, sample.site, numbering::contactCase());
        // One draw serves both dates, so a case is dated on the day of its incident.
        header[serve.datadate] = header[serve.incedate] = today.addDays(-sample.between(3, 60));
        header[serve.ctmno] = members[index][ctm.ctmno];
        header[serve.tel1] = members[index][ctm.tel1];
        header[serve.inceptna] = sample.oneOf(QStringList{"電話", "櫃檯", "電子郵件"});
        header[serve.servcont] =
            sample.oneOf(QStringList{"反映更衣室置物櫃損壞。", "詢問暫停會籍的辦法。", "建議延長假日營業時間。"});
        header[serve.happlace] = "本館";
        // A case is at least three days old, so yesterday falls after both of its lines: one
        // opened three days ago has lines from three and two days ago.
        if (sample.chance(50))
            header[serve.clsdate] = today.addDays(-1);
        for (int n = 0; n < 2; ++n) {
            Row& line = matter[servitem].add();
            // The first line is dated on the day of the incident, the second a day later.
            line[servitem.statdate] = header[serve.incedate].addDays(n);
            line[servitem.stative] = n == 0 ? "已致電說明，安排人員處理。" : "處理完畢，回覆會員。";
        }
        tidyLines(matter, details);
        write(tx, matter);
    }
}

void addTodoItems(Sample& sample, Transaction& tx)
{
    const Rows staff = tx.rows(from(sales));
    const Date today = sample.site.today();
    const QStringList subjects{"回電確認課程時間", "寄送續約通知", "更換跑步機皮帶",   "整理失物招領",
                               "聯絡團體報名窗口", "補印收據",     "檢查泳池水質紀錄", "安排新進教練排班"};
    // Two rounds through the eight subjects make sixteen items.
    for (int index = 0; index < subjects.size() * 2; ++index) {
        // Drawn before anything else, because the number, the entry date and the due date all
        // start from it.
        const Date entered = today.addDays(-sample.between(0, 10));
        Row item(wkmsg);
        item[wkmsg.tradeno] = *takeNumber(tx, sample.site, numbering::todo(), entered);
        item[wkmsg.tradedate] = entered;
        // Hours and minutes are padded to two digits, so 9 and 5 give "09:05:00".
        item[wkmsg.tradetime] = QString("%1:%2:00")
                                    .arg(sample.between(9, 20), 2, 10, QChar('0'))
                                    .arg(sample.between(0, 59), 2, 10, QChar('0'));
        item[wkmsg.wksub] = subjects[index % subjects.size()];
        item[wkmsg.wkmemo] = "請於期限內完成，完成後在結案說明註記處理結果。";
        item[wkmsg.kindno] = sample.oneOf(QStringList{"客服", "行政", "設備"});
        item[wkmsg.tsalesno] = sample.oneOf(staff)[sales.salesno];
        item[wkmsg.salesno] = sample.oneOf(staff)[sales.salesno];
        item[wkmsg.impmark] = sample.between(0, 9);
        // Counted from the day of entry and not from today, so older items may already be past
        // their date.
        item[wkmsg.pshipdate] = entered.addDays(sample.between(1, 7));
        item[wkmsg.msgtype] = sample.oneOf(QStringList{"未處理", "處理中"});
        // Every fourth item is done, at the indexes 3, 7, 11 and 15. As there are eight subjects,
        // these are the fourth and the eighth of them in both rounds.
        if (index % 4 == 3) {
            item[wkmsg.okmark] = 1;
            item[wkmsg.okdate] = today;
            item[wkmsg.okmemo] = "已完成。";
        }
        tx.save(item);
    }
}

/// Two salespeople record their results on the last few days, against a target sheet for the month.
void addDevelopment(Sample& sample, Transaction& tx)
{
    const Rows staff = tx.rows(from(sales).limit(2));
    const Date today = sample.site.today();
    // The month key and the weekend days are both worked out with this flag, so they must get the
    // same value.
    const bool roc = sample.site.settings()[setting::dateOrder] == DateOrder::Roc;
    // Turns a list of pages into the details that reading and tidying need, for the target sheet
    // and the daily record alike.
    const auto details = [](const std::vector<DevelopmentPage>& pages) {
        Details all;
        for (const DevelopmentPage& page : pages)
            all.push_back(page.detail());
        return all;
    };
    for (const Row& person : staff) {
        Document sheet = readDocument(tx, Row(apogo), details(targetPages()));
        sheet.header[apogo.tradeno] = *takeNumber(tx, sample.site, numbering::developmentTarget());
        sheet.header[apogo.datadate] = today.firstOfMonth();
        sheet.header[apogo.salesno] = person[sales.salesno];
        sheet.header[apogo.monthno] = monthKeyOf(today, roc);
        sheet.header[apogo.srem] = "本月開發目標";
        sheet.header[apogo.backqty] = 3;
        // The day number of the month's last day, which is also its length: 30 in June.
        sheet.header[apogo.monthday] = today.lastOfMonth().day();
        // Puts in the template's lines, which the loop below then gives their targets. Before this
        // call there would be none to fill.
        fillFromTemplate(tx, sheet, targetPages());
        for (Row& line : sheet[apoitemg4])
            line[apoitemg4.miqty] = sample.between(1, 6);
        // Uses the month key set above, so the header has to be filled first.
        for (const Row& day : weekendDays(sheet.header[apogo.monthno], roc))
            sheet[apogholi].add(day);
        // The weekend days were added by hand after the template, so their page is numbered here.
        numberPage(sheet, targetPages().back());
        // Reads the length of the month and the list of weekend days, so both must be complete by
        // now.
        sheet.header[apogo.hwkday] = workingDays(sheet.header[apogo.monthday], sheet[apogholi]);
        tidyLines(sheet, details(targetPages()));
        write(tx, sheet);

        // Runs from four days ago up to today, oldest first, so the numbers are taken in the order
        // of the days.
        for (int back = 4; back >= 0; --back) {
            const Date day = today.addDays(-back);
            // Days before the first of this month are left out, as the target sheet covers this
            // month only. On the 2nd, only the 1st and the 2nd get a record.
            if (day.month() != today.month())
                continue;
            Document record = readDocument(tx, Row(apo), details(recordPages()));
            record.header[apo.tradeno] = *takeNumber(tx, sample.site, numbering::development());
            record.header[apo.datadate] = day;
            record.header[apo.salesno] = person[sales.salesno];
            record.header[apo.srem] = "每日開發紀錄";
            fillFromTemplate(tx, record, recordPages());
            for (Row& line : record[apoitem]) {
                line[apoitem.rqty] = sample.between(0, 5);
                // Drawn up to the quantity just set above, so it never exceeds it. A line with 0
                // there gets 0 here as well.
                line[apoitem.sqty] = sample.between(0, line[apoitem.rqty].toInt());
            }
            for (Row& line : record[apoitem4]) {
                line[apoitem4.mqty] = sample.between(0, 3);
                // Held to mqty in the same way, so mqty has to be set first.
                line[apoitem4.miqty] = sample.between(0, line[apoitem4.mqty].toInt());
            }
            for (Row& line : record[apoitem5])
                line[apoitem5.qty] = sample.between(5, 30);
            tidyLines(record, details(recordPages()));
            write(tx, record);
        }
    }
}

void addQuestions(Transaction& tx)
{
    // The number of answers is fixed at four, and the loop below copies exactly that many.
    const struct {
        int number;
        const char *question, *answers[4];
    } questions[] = {
        {1, "您最常使用的設施是？", {"健身房", "游泳池", "團體課程", "球場"}},
        {2, "您對教練的服務滿意嗎？", {"非常滿意", "滿意", "普通", "不滿意"}},
        {3, "您通常在哪個時段來館？", {"早上", "中午", "傍晚", "晚上"}},
    };
    for (const auto& question : questions) {
        Row row(qsamp);
        row[qsamp.qno] = question.number;
        row[qsamp.qname] = question.question;
        // The options count from 1 and the answers from 0, so option 1 takes answers[0] and option
        // 4 takes answers[3].
        for (int n = 1; n <= 4; ++n)
            row[qsamp.option(n)] = question.answers[n - 1];
        row[qsamp.disp] = 1;
        tx.save(row);
    }
}

void addContacts(Sample& sample)
{
    // One transaction for all five groups, so an exception in a later one keeps the earlier ones
    // from being committed too.
    Transaction tx(sample.site.db());
    addVisitFiles(sample, tx);
    addCases(sample, tx);
    addTodoItems(sample, tx);
    addDevelopment(sample, tx);
    addQuestions(tx);
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"contacts", {"master data", "members"}, addContacts});

} // namespace kesta
