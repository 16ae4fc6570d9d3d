/*
 * Lets the user change the settings for barcode printing. One table pairs each box with its place
 * in the settings: load walks it to fill the boxes and store walks it to write them back. The
 * label screens read the same settings when printing.
 */
#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

// The option groups hold numbers and the other boxes text; load relies on this difference when it
// converts what is stored.
const IntegerColumn source{"bartype"}, output{"sertype"}, design{"rpttype"};
const TextColumn printer{"printer", 50};
const TextColumn barcodeWidth{"barcodelen", 2}, nameWidth{"gnamelen", 2}, priceWidth{"listplen", 2},
    modelWidth{"speclen", 2}, sizeWidth{"sizelen", 2};

// A new setting needs a line here as well as a box in the form, or it is neither loaded nor saved.
// The columns are held by reference, so they must remain objects of this file and not become
// temporaries.
const std::pair<const Column&, setting::Place> places[]{
    {source, setting::labelBarcodeIsGoodsCode}, {output, setting::labelOutput},
    {design, setting::secondLabelDesign},       {printer, setting::labelPrinter},
    {barcodeWidth, setting::labelBarcodeWidth}, {nameWidth, setting::labelNameWidth},
    {priceWidth, setting::labelPriceWidth},     {modelWidth, setting::labelSpecWidth},
    {sizeWidth, setting::labelSizeWidth},
};

void load(Screen& screen)
{
    for (const auto& [column, place] : places) {
        // The stored text is read as it stands. For an option group it becomes a number, so that a
        // stored " 4 " selects option 4; a text box gets the trimmed text.
        const Value stored = screen.settings().stored(place).trimmed();
        screen.set(column, column.isText() ? stored : Value(stored.toNumber()));
    }
    // Replaces what the loop has put in the printer box by the setting's effective value, which is
    // also what printing uses, so it has to come after the loop.
    screen[printer] = screen.settings()[setting::labelPrinter];
}

Verdict store(Screen& screen)
{
    // Everything goes back as trimmed text, option numbers too: option 4 is stored as "4". save is
    // called once, after all places have been set.
    for (const auto& [column, place] : places)
        screen.site().settings().store(place, screen.value(column).toString().trimmed());
    screen.site().settings().save();
    screen.msgbox("S系統參數更新完成,請關閉本系統,重新進入");
    return {};
}

// clang-format off
Dialog labelSettings()
{
    // The choice is stored as a number that the label screens compare with LabelOutput, so the
    // order must stay in step with that enum; inserting a caption in the middle would shift the
    // meaning of settings already stored.
    const QStringList outputs{"條碼字型", "LabelView", "SATO-CX400", "ARGOX(OS214)", "Godex(EZ1000)", "CSV", "TSC(TTP-245)"};
    return {
        .caption = "條碼列印相關參數設定",
        .form = Vertical{
            Form{
                Options{"[01]條碼列印採", source, {"貨品代號", "條碼編號"}, 0}, br,
                Options{"[02]服務程式採", output, outputs, 0}.perRow(4), br,
                Horizontal{Field{"[03]條碼列印機安裝名稱", printer}, Label{"(適用:Godex/Tsc)"}}, br,
                Options{"[04]條碼格式", design, {"格式一[38mm*18mm,間格3mm]", "格式二[60mm*30mm,間格2mm]"}, 0}, br,
                Label{"註:當任選其中一個格式時,系統會自動預設欄位長度,可調"},
            },
            Group{"[05]條碼內容輸出長度設定", Form{
                Horizontal{Field{"條碼編號", barcodeWidth}, Label{"最長可設25個字元,至少5個字元"}}, br,
                Horizontal{Field{"貨品名稱", nameWidth}, Label{"最長可設40個字元,至少10個字元"}}, br,
                Horizontal{Field{"標準售價", priceWidth}, Label{"最長可設14個字元(包含小數位數,小數位數參考單價小數)"}}, br,
                Horizontal{Field{"貨品規格", modelWidth}, Label{"最長可設40個字元,至少10個字元"}}, br,
                Horizontal{Field{"型別", sizeWidth}, Label{"最長可設10個字元,至少2個字元"}},
            }},
        },
        .accept = store,
        .opened = load,
    };
}
// clang-format on

} // namespace

void addLabelSettings(Registry& registry)
{
    registry.add("barcodeset", labelSettings);
}

} // namespace kesta
