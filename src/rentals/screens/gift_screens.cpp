/*
 * Describes the screen for courtesy gift records, each with one party and up to four gifts. The
 * total is computed, not typed: `addUp` runs when an amount changes and again when the record is
 * prepared. The party's phone, address and relation are looked up by the party code, which also
 * selects the records that the history button lists.
 */
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

namespace kesta {

namespace {

// Amounts of 1000, 500, 0 and 0 give 1500. The bound of 4 goes together with the captions in
// `gift` and the four gift rows of the form.
void addUp(Row& record)
{
    Decimal total;
    for (int n = 1; n <= 4; ++n)
        total += record[mpack.amount(n)];
    record[mpack.tamount] = total;
}

void showHistory(Screen& screen)
{
    // Goes by the party code now on the screen, so after a change of party the new party's records
    // are listed.
    const Rows records = screen.db().rows(from(mpack)
                                              .lookUp({ctm.ctmname}, ctm.ctmno == mpack.ctmno)
                                              .where(mpack.ctmno == screen[mpack.ctmno].trimmed())
                                              .orderBy({mpack.tradeno}));
    if (records.empty())
        screen.msgbox("S 此當事人無歷史資料");
    else
        screen.open("lookmpack", {.rows = records});
}

// `key` is matched with the record's party code and has to be in the same table as `wanted`: `ctm`
// for the phones, `ctm2` for the relation.
Field ofParty(QString caption, const Column& wanted, const Column& key)
{
    return Shown{std::move(caption), wanted, key, mpack.ctmno};
}

Element gift(int n)
{
    // `n` must be 1 to 4, as `n - 1` picks the caption: 3 takes the third one, with `gauditem(3)`
    // and `amount(3)`.
    static const QStringList captions{"禮　項1.", "　　　2.", "　　　3.", "　　　4."};
    return Horizontal{
        Field{captions[n - 1], mpack.gauditem(n)}.width(20),
        Field{"金　　額", mpack.amount(n)}.amount().changed([](Screen& screen) { addUp(screen.record()); })};
}

// clang-format off
RecordScreen giftRecords()
{
    return {
        .caption = "禮儀往來建立系統",
        .master = mpack.tradeno,
        .number = numbering::courtesyGift(),
        .search = {"mpacksfmt", Finder::First},
        .browse = {"lookmpabrs"},
        .form = Vertical{
            Form{
                Key{"單據編號", mpack.tradeno, "seekmpack"}, Field{"建檔日期", mpack.datadate}.todayIfEmpty(), br,
                Options{"禮儀類別", mpack.mpacktype, {"紅禮", "白禮", "其他"}}.initial(1), br,
                Field{"舉行日期", mpack.obsdate},
                Horizontal{Field{"舉行時間", mpack.obsbtime}, Field{"～", mpack.obsetime}}, br,
                Field{"禮儀性質", mpack.mpackacy}, Field{"遞送方式", mpack.courway}, br,
                Span{2, addressField(Field{"舉行地點", mpack.obsplace}.width(60)
                    .tip("按此鈕將出現地址輸入法"))}, br,
                Code{"當事人代號", mpack.ctmno, reference::member()},
                Horizontal{memberName(mpack.ctmno, "名　　稱"),
                           Button{"歷史記錄", showHistory}.name("historybtn").icon("history")
                               .tip("瀏覽此當事人的所有紅白禮儀記錄")}, br,
                ofParty("行　　動", ctm.mobtel, ctm.ctmno), ofParty("電　　話", ctm.tel1, ctm.ctmno), br,
                Span{2, ofParty("聯絡地址", ctm.addressc, ctm.ctmno).width(60)}, br,
                ofParty("與我關係", ctm2.affined, ctm2.ctmno), br,
                Horizontal{Field{"代  表  人", mpack.agentno1}, Field{"", mpack.agentno2}, Field{"", mpack.agentno3},
                           Field{"", mpack.agentno4}}, br,
                Span{2, gift(1)}, br,
                Span{2, gift(2)}, br,
                Span{2, gift(3)}, br,
                Span{2, gift(4)}, br,
                Field{"合　　計", mpack.tamount}.amount().readOnly(), br,
                Span{2, Field{"備　　註", mpack.remark}.lines(3).phrase("備註")},
            },
        },
        .prepare = [](Screen&, Document& record) {
            // Adds up once more, so that the total fits the amounts even where no change was
            // signalled. The default `Verdict` refuses nothing.
            addUp(record.header);
            return Verdict();
        },
    };
}

// clang-format on

} // namespace

void addGiftScreens(Registry& registry)
{
    registry.add("mpack", giftRecords);
}

} // namespace kesta
