/*
 * Builds the lookup dialogs of rental slips, return slips and gift records. Each builder fills one
 * Lookups value: the rows with the member name looked up from ctm, a picker, a chooser, a browse
 * list, and a search whose `narrow` changes the query before it is used. The rental and return
 * searches copy a typed slip's member and date into the other criteria and leave out slips of
 * members not on file; the gift search does neither. The names given at registration are used
 * elsewhere as plain strings.
 */
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

namespace kesta {

namespace {

/// A typed slip number fills the member and both ends of the date range. One that is not on file is said so, but
/// stays: the screen that opened the search then shows its first slip.
void fillFromSlip(Screen& screen, const TextColumn& key, const TextColumn& member, const DateColumn& date)
{
    // An empty box changes nothing, so a member or date range entered by hand survives when the
    // number is cleared.
    const QString number = screen[key].trimmed();
    if (number.isEmpty())
        return;
    // The table is taken from the key column, which lets one function serve both borrow and
    // retbor; `member` and `date` must be columns of that same table, as they are read from the
    // row found.
    const auto slip = screen.db().first(from(*key.table()).where(key == number));
    if (!slip)
        screen.msgbox(screen.site().text("W此資料不在檔內", "WNumbers are not file"));
    // A number that is not on file empties the member and both dates instead of leaving those of
    // an earlier slip. With a slip found, both ends get the same date, so the range covers just
    // that day.
    screen[member] = slip ? (*slip)[member] : QString();
    const auto [first, last] = screen.rangeEnds(date);
    screen.set(*first, slip ? (*slip)[date] : Date());
    screen.set(*last, slip ? (*slip)[date] : Date());
}

/// The search dialogs of rentals and returns list only slips of members on file.
Condition ofMemberOnFile(const TextColumn& member)
{
    // Compares with a subquery on ctm, so a slip whose member has been deleted from ctm no longer
    // appears in the search, though its row is still in its own table.
    return oneOf(member, from(ctm).select({ctm.ctmno}));
}

// clang-format off
Lookups rentalLookups(const Opening& opening)
{
    const Field number{"租借單號", borrow.tradeno};
    const Field date{"租借日期", borrow.tradedate};
    const Field member{"會員代號", borrow.ctmno};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    // In borrow, pretdate is the day the goods are expected back; the day of lending is tradedate.
    const Field due{"預計歸還日", borrow.pretdate};
    const Fields columns{number, date, member, name, due};
    return {
        .key = borrow.tradeno,
        .columns = columns,
        .rows = from(borrow).lookUp({ctm.ctmname, ctm.tel1}, ctm.ctmno == borrow.ctmno),
        .picker = {"會員租借資料瀏覽"},
        .chooser = {"借貨單據瀏覽"},
        .browse = {
            .caption = "借貨資料瀏覽",
            .columns = {Field{"借貨單號", borrow.tradeno}, Field{"借貨日期", borrow.tradedate}, member, name, due,
                        Field{"備註", borrow.rem}.width(30)},
            .sorts = {Field{"借貨單號", borrow.tradeno}, Field{"借貨日期", borrow.tradedate}, member, name},
        },
        .search = {
            .caption = "會員租借查詢處理",
            .criteria = {
                Code{"租借單號", borrow.tradeno, rentalSlip()}.anyCode().changed([](Screen& screen) {
                    fillFromSlip(screen, borrow.tradeno, borrow.ctmno, borrow.tradedate);
                }),
                Code{"會員代號", borrow.ctmno, reference::member()}.withName(),
                RangeField{"查詢借貨日期範圍 從:", borrow.tradedate}.between("至:").from(opening.site.today()).toToday(),
            },
            .blankOnChooserQuit = true,
            .narrow = [](Screen&, Query query) -> Outcome<Query> {
                // Sorts by rental date as well; the search for returns adds the member condition
                // only and sets no order.
                return query.where(ofMemberOnFile(borrow.ctmno)).orderBy({borrow.tradedate});
            },
        },
    };
}

Lookups returnLookups(const Opening& opening)
{
    const Field number{"歸還單號", retbor.tradeno};
    // Here pretdate is the day of the return itself, unlike the column of the same name in borrow,
    // which holds the expected day. Code moved between the two builders must not mix them up.
    const Field date{"歸還日期", retbor.pretdate};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field member{"會員代號", retbor.ctmno};
    return {
        .key = retbor.tradeno,
        .columns = {number, date, Field{"會員編號", retbor.ctmno}, name},
        .rows = from(retbor).lookUp({ctm.ctmname}, ctm.ctmno == retbor.ctmno),
        .picker = {"歸還資料瀏覽"},
        .chooser = {"歸還資料查詢"},
        .browse = {
            .caption = "還貨資料瀏覽",
            .columns = {number, date, member, name, Field{"租借單號", retbor.otradeno}},
            .sorts = {number, member, name, Field{"租借單號", retbor.otradeno}},
        },
        .search = {
            .caption = "歸還查詢處理",
            .criteria = {
                Code{"歸還單號", retbor.tradeno, returnSlip()}.anyCode().changed([](Screen& screen) {
                    fillFromSlip(screen, retbor.tradeno, retbor.ctmno, retbor.pretdate);
                }),
                Code{"會員代號", retbor.ctmno, reference::member()}.withName(),
                RangeField{"查詢歸還日期範圍 從:", retbor.pretdate}.between("至:").from(opening.site.today()).toToday(),
            },
            .blankOnChooserQuit = true,
            .narrow = [](Screen&, Query query) -> Outcome<Query> {
                return query.where(ofMemberOnFile(retbor.ctmno));
            },
        },
    };
}

// Belongs to no table: its fourth choice, all types, is not a type that a record has, so
// giftLookups turns the choice into a condition itself.
const IntegerColumn giftType{"gifttype"};

Lookups giftLookups()
{
    // Worked out for each row from the stored type: 1 and 2 have their own text, while 0, 3 or any
    // other number shows as 其他.
    const Field typeText = Shown{"禮儀類別", [](Row& row) {
        return Value(giftTypeText(row[mpack.mpacktype].toInt()));
    }}.width(8);
    const Field name = Field{"當事人名稱", ctm.ctmname}.width(16);
    const Fields columns{
        Field{"單據編號", mpack.tradeno}, Field{"單據日期", mpack.datadate}, typeText, Field{"舉行日期", mpack.obsdate},
        Field{"禮儀性質", mpack.mpackacy}, Field{"當事人代號", mpack.ctmno}, name,
    };
    const Field type = Options{"禮儀類別", mpack.mpacktype, {"紅禮", "白禮", "其他"}}.readOnly();
    return {
        .key = mpack.tradeno,
        .columns = columns,
        .rows = from(mpack).lookUp({ctm.ctmname}, ctm.ctmno == mpack.ctmno),
        .picker = {"禮儀往來瀏覽視窗"},
        .chooser = {"禮儀往來選擇視窗"},
        .browse = {
            .caption = "禮儀往來建立系統資料瀏覽",
            .columns = {Field{"單據編號", mpack.tradeno}, Field{"舉行日期", mpack.obsdate},
                        Field{"舉行地點", mpack.obsplace}.width(30), Field{"當事人代號", mpack.ctmno}, name, type},
            .sorts = {Field{"單據編號", mpack.tradeno}, Field{"舉行日期", mpack.obsdate}, Field{"舉行地點", mpack.obsplace},
                      name, Field{"禮儀類別", mpack.mpacktype}},
        },
        .search = {
            .caption = "禮儀往來查詢視窗",
            .criteria = {
                Code{"單據編號", mpack.tradeno, giftRecord()},
                Code{"當事人代號", mpack.ctmno, reference::member()},
                Options{"禮儀類別", giftType, {"紅禮", "白禮", "其他", "全部"}}.initial(1),
                RangeField{"查詢舉行日期範圍 從:", mpack.obsdate}.between("至:").toToday(),
            },
            .narrow = [](Screen& screen, Query query) -> Outcome<Query> {
                // The choices count from 1 in the order of their labels. 1 and 2 select that type,
                // 3 selects whatever is neither, which matches the rows that giftTypeText calls
                // 其他, and 4 adds no condition. A new label must go in step with these numbers.
                const int type = screen[giftType].toInt();
                if (type == 1 || type == 2)
                    query = query.where(mpack.mpacktype == type);
                else if (type == 3)
                    query = query.where(mpack.mpacktype != 1 && mpack.mpacktype != 2);
                return query;
            },
        },
    };
}
// clang-format on

} // namespace

void addRentalLookups(Registry& registry)
{
    // The order of the names matters. For rentals and returns the first is the one in the slip's
    // Reference, the third is opened as the slip screen's browse list and the fourth as its
    // search. Renaming one here means renaming it there too.
    addLookups(registry, {"seekborrow", "lookborrow", "lookbrwbrs", "borrowsfmt"}, rentalLookups);
    addLookups(registry, {"seekretbor", "lookretbor", "lookretbbrs", "retborsfmt"}, returnLookups);
    addLookups(registry, {"seekmpack", "lookmpack", "lookmpabrs", "mpacksfmt"}, giftLookups);
}

} // namespace kesta
