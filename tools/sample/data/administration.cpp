/*
 * Seeds the site with company details, three user accounts and a bulletin board. The step
 * registered at the bottom asks for the master data first, because each account copies its name,
 * telephone and address from a row of sales. Accounts and bulletins go through one transaction,
 * committed after the last of them, while the company details are written straight to the site's
 * settings.
 */
#include "admin/rules/bulletins.h"
#include "admin/rules/users.h"
#include "framework/library/menus.h"
#include "framework/library/passwords.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

void describeCompany(Settings& settings)
{
    settings.set(setting::companyFax, "02-2700-1235");
    settings.set(setting::companyMail, "service@chingho.example");
    settings.set(setting::companyWeb, "www.chingho.example");
    settings.set(setting::companyEnglishTitle, "Ching Ho Sports Club");
    settings.set(setting::companyEnglishAddress1, "No. 220, Sec. 1, Fuxing S. Rd., Da'an Dist.");
    settings.set(setting::companyEnglishAddress2, "Taipei City 106, Taiwan");
}

/// With an empty password, and every right but those to one pad of the menu.
void addUser(Transaction& tx, Site& site, const char* id, const char* department, const char* staffCode,
             int withheldPad)
{
    Document user{Row(usermark), {Rows(useritem)}};
    // An unknown staff code gives an empty row, so the fields copied from it below stay blank and
    // the user is still made.
    const Row employee = tx.find(sales.salesno, staffCode).value_or(Row(sales));
    user.header[usermark.logno] = id;
    user.header[usermark.logid] = hashPassword("");
    user.header[usermark.deptno] = department;
    user.header[usermark.salesno] = employee[sales.salesno];
    user.header[usermark.logname] = employee[sales.salesname];
    user.header[usermark.tel] = employee[sales.tel];
    user.header[usermark.address] = employee[sales.saddr];
    // The new document has no grant rows yet. This call must come before the loop, which would
    // otherwise find nothing to tick.
    bringGrantsUpToDate(user[useritem]);
    for (Row& grant : user[useritem]) {
        grant[useritem.ok0] = grant[useritem.menucol] != withheldPad;
        followOpenTick(grant);
    }
    // A refusal becomes an exception, which leaves addAdministration before its commit.
    if (const Verdict verdict = saveUser(tx, site.settings(), user); verdict.refused())
        throw Error(verdict.message());
}

void addBulletins(Transaction& tx, Date today)
{
    const std::pair<const char*, const char*> texts[] = {
        {"下月會費收費單已開立,請協助提醒會員繳費",
         "下月會費收費單已整批開立。\n會員入場時如有未繳款項,請主動告知,並可於櫃檯直接繳費。"},
        {"游泳池本週三進行例行保養,暫停開放一天",
         "本週三 06:00 至 22:00 進行濾材更換及水質檢測,游泳池暫停開放。\n當日課程順延一週,請櫃檯協助通知學員。"},
        {"年費會員續約優惠開跑,加贈教練課兩堂", "即日起至下月底,年費會員於到期前續約,加贈一對一教練課兩堂。"},
        {"新增晨間瑜珈班,即日起受理報名", "每週二、四 07:00 至 08:00,限額 20 名,額滿為止。"},
        {"本期統一發票已領回,請確認字軌後再開立", "換用新的一本發票之前,請先於發票設定核對字軌及起訖號碼。"},
        {"重訓區新增四台器材,歡迎會員體驗", "首次使用請洽現場教練說明操作方式。"},
        {"交班前請核對現金與交班日報", "現金與日報不符時,請當班註明原因並通知會計。"},
        {"置物櫃逾期未續租者,月底統一清櫃", "櫃內物品由櫃檯造冊保管三個月。"},
        {"消防安全演練訂於下週五下午舉行", "14:00 開始,約需四十分鐘,請全體同仁參加。"},
        {"會員停車優惠調整為每次兩小時", "離場前請至櫃檯折抵。"},
        {"每日打烊後請執行資料備份", "請由系統維護的資料備份處理進行。"},
        {"歡迎新進教練加入團隊", "新進教練的授課時段已公告於一樓大廳。"},
    };
    constexpr int scrolled = 3;
    Rows board(cr_pubmsg);
    for (const auto& [line, text] : texts) {
        Row& bulletin = board.add();
        // The row just added already counts in size(), so the first bulletin is dated today (3 -
        // 3), the second three days ago and the twelfth 33 days ago.
        bulletin[cr_pubmsg.pubdate] = today.addDays(3 - 3 * board.size());
        bulletin[cr_pubmsg.pubrem] = line;
        bulletin[cr_pubmsg.pubmemo] = text;
        bulletin[cr_pubmsg.pubmark] = 1;
        // Marks the first three bulletins, as size() runs from 1 here.
        bulletin.set(cr_pubmsg.runmark, board.size() <= scrolled);
        bulletin[cr_pubmsg.runorder] = board.size();
    }
    tidyBulletins(tx, board);
    tx.save(board);
}

void addAdministration(Sample& sample)
{
    describeCompany(sample.site.settings());
    // Looked up from the place of the user screen in the menu, so the withheld pad follows that
    // screen when the menu is rearranged.
    const int maintenancePad = cellOfScreen("usermark").column;
    Transaction tx(sample.site.db());
    addUser(tx, sample.site, "ADMIN", "管理部", "S01", 0);
    addUser(tx, sample.site, "CASHIER", "會計", "S02", maintenancePad);
    addUser(tx, sample.site, "DESK", "櫃檯", "S03", maintenancePad);
    addBulletins(tx, sample.site.today());
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"administration", {"master data"}, addAdministration});

} // namespace kesta
