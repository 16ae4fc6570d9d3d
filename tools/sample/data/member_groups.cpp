/*
 * Puts part of the sample members into activity groups and sets up the address tables. The address
 * tree is built first, before the transaction for the groups is opened. addGroups then deals the
 * members out, and addGroup fills a document with header, member, staff and goods lines and writes
 * it. Staff and goods must already exist, hence the prerequisites at the bottom.
 */
#include "sample/data/sample.h"

#include "framework/library/numbering.h"
#include "members/rules/address_tree.h"
#include "members/rules/member_groups.h"
#include "platform/files/dbf.h"

namespace kesta {

namespace {

// Limits the size of a group and also sets how many groups addGroups makes.
constexpr int largestGroup = 18;

// goods holds the name of an item, not its code; addGroup looks it up by goodname, so it must
// match the master data exactly.
struct Activity {
    const char *name, *kind, *goods, *remark;
    int fee;
};

void addStaffAndGoods(Sample& sample, const Rows& staff, const Row* item, Document& group)
{
    for (const char* errand : {"帶隊、點名", "器材與場地"}) {
        Row& line = group[ctmgpitems].add();
        // The size is 1 just after the first line is added, so the first errand goes to the person
        // in the group's header, which must be set before this call. The second is drawn at random
        // and can be the same person.
        line[ctmgpitems.tsalesno] =
            group[ctmgpitems].size() == 1 ? group.header[ctmgroup.salesno] : sample.oneOf(staff)[sales.salesno];
        line[ctmgpitems.errand] = errand;
    }
    if (!item)
        return;
    Row& line = group[ctmgpitemg].add();
    line[ctmgpitemg.goodno] = (*item)[goods.goodno];
    line[ctmgpitemg.tradeqty] = 1;
    line[ctmgpitemg.saleprice] = (*item)[goods.listprice];
    line[ctmgpitemg.rem] = "開訓當天領取";
}

void addGroup(Sample& sample, Transaction& tx, const Activity& activity, Date formed, const Rows& members)
{
    const Rows staff = tx.rows(from(sales));
    Document group = readDocument(tx, Row(ctmgroup), groupDetails());
    Row& header = group.header;
    header[ctmgroup.groupno] = *takeNumber(tx, sample.site, numbering::memberGroup());
    header[ctmgroup.groupname] = activity.name;
    header[ctmgroup.gkind] = activity.kind;
    header[ctmgroup.rem] = activity.remark;
    header[ctmgroup.price] = activity.fee;
    header[ctmgroup.salesno] = sample.oneOf(staff)[sales.salesno];
    header[ctmgroup.term] = QString("第%1期").arg(sample.between(3, 12));
    header[ctmgroup.datadate] = header[ctmgroup.bdate] = formed;
    // The last day of the month four months ahead: from 10 March it is 31 July.
    header[ctmgroup.edate] = sample.site.today().addMonths(4).lastOfMonth();

    // The notes below are written on the lines made here, so the members have to be listed first.
    listMembers(group, members);
    for (Row& line : group[ctmgpitem]) {
        if (sample.chance(30))
            line[ctmgpitem.note1] = sample.oneOf(QStringList{"初學", "舊生續報", "只參加週末"});
    }
    // Replaces any random note on the first line. It needs at least one member, which addGroups
    // ensures by starting each group with the member at its own index.
    group[ctmgpitem][0][ctmgpitem.note1] = "組長";
    const auto item = tx.find(goods.goodname, activity.goods);
    addStaffAndGoods(sample, staff, item ? &*item : nullptr, group);
    // The lines are tidied before writing, and the group is made the present one after it, by the
    // number now stored.
    tidyLines(group, groupDetails());
    write(tx, group);
    makePresentGroup(tx, header[ctmgroup.groupno]);
}

/// About a third of the members belong to one.
void addGroups(Sample& sample, Transaction& tx)
{
    const Activity activities[]{
        {"晨泳隊", "游泳", "矽膠泳帽", "每週一、三、五 06:30 於泳池集合。", 100},
        {"舒緩瑜珈班", "瑜珈", "瑜珈墊", "每週二、四 19:30，二樓教室。", 250},
        {"假日羽球社", "球類", "運動飲料", "每週六下午，請自備球拍。", 150},
        {"樂活健走團", "戶外", "運動毛巾", "雨天改在室內跑道。", 0},
    };
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}));
    // One group for each 54 members, but at least one for each activity: 540 members give 10
    // groups, 100 give 4.
    const int count = std::max(members.size() / (3 * largestGroup), int(std::size(activities)));
    for (int index = 0; index < count && index < members.size(); ++index) {
        Rows chosen(members.shape());
        const int size = sample.between(largestGroup * 2 / 3, largestGroup);
        // Each group takes its own index and then steps by three times the number of groups, so no
        // member is in two groups. With 4 groups the first takes 0, 12, 24 and so on. A short list
        // ends the loop before the drawn size is reached.
        for (int place = index; place < members.size() && chosen.size() < size; place += 3 * count)
            chosen.add(members[place]);
        // Spreads the dates over the last 180 days: with 4 groups the first was formed 135 days
        // ago and the last today.
        const Date formed = sample.site.today().addDays(-180 + 180 * (index + 1) / count);
        addGroup(sample, tx, activities[index % std::size(activities)], formed, chosen);
    }
}

/// Leaves a small national table and the exchange table in the folder, where the address editor looks for them.
void addAddressTree(const Site& site)
{
    const TextColumn city{"city", 6}, area{"area", 8}, district{"zip3a", 3}, road{"road", 20}, code{"zipcode", 5},
        numbers{"scoop", 20};
    const char* const districts[]{
        "台北市 中山區 104 民生東路二段 南京東路三段 松江路",   "台北市 松山區 105 八德路三段 光復北路 敦化北路",
        "台北市 大安區 106 復興南路一段 仁愛路四段 安和路二段", "台北市 信義區 110 松仁路 松高路 基隆路一段",
        "新北市 板橋區 220 文化路一段 中山路一段 縣民大道",     "新北市 新店區 231 北新路二段 中正路 民權路",
        "新北市 永和區 234 中正路 永和路二段 竹林路",           "桃園市 桃園區 330 中正路 復興路 春日路",
        "台中市 西屯區 407 文心路三段 市政路 河南路二段",       "高雄市 苓雅區 802 四維三路 中正二路 三多二路",
    };
    Rows entries(Columns{city, area, district, road, code, numbers});
    for (const QString line : districts) {
        const QStringList words = line.split(u' ');
        // The first three words are city, area and district, the rest are roads. The serial
        // restarts at 41 for each district and rises for each side of a road, so district 104 gets
        // 10441 to 10446 for its three roads.
        for (int serial = 41; const QString& name : words.mid(3)) {
            for (const char* side : {"單全", "雙全"}) {
                Row& entry = entries.add();
                entry[city] = words[0];
                entry[area] = words[1];
                entry[district] = words[2];
                entry[road] = name;
                entry[code] = words[2] + QString::number(serial++);
                entry[numbers] = side;
            }
        }
    }
    const QString national = site.folder().resolve("rall1.dbf");
    const QString exchange = site.folder().resolve("oaddr.dbf");
    writeDbf(national, entries);
    // The exchange table is built from the national file just written and then imported, in that
    // order. If building is refused, the import isn't tried.
    if (buildAddressTree(national, exchange).refused() || importAddressTree(site.db(), exchange).refused())
        throw Error("The address tree could not be built.");
}

void addMemberGroups(Sample& sample)
{
    addAddressTree(sample.site);
    Transaction tx(sample.site.db());
    addGroups(sample, tx);
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"member groups", {"master data", "members"}, addMemberGroups});

} // namespace kesta
