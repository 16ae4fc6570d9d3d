/*
 * Prints barcode labels for a range of goods. If the site has its own script, that script gets the
 * order, the settings and the printer functions and does the whole job. Otherwise label rows are
 * made, shown in a second dialog for changing the copies, finished there, and then previewed as a
 * report or sent to the printer, depending on the output setting. Further buttons edit the report
 * layout, the settings and the script.
 */
#include "framework/printing/file_editor.h"
#include "framework/screens/screens.h"
#include "masterdata/rules/label_printers.h"
#include "masterdata/screens/masterdata_screens.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/devices/driver_library.h"
#include "platform/script/script_engine.h"

namespace kesta {

namespace {

const NumberColumn copies{"copies", 4};

QString siteProgram(const Site& site)
{
    // Callers take an empty path to mean that the site has no script of its own, and that decides
    // between the two ways of printing.
    return findFile(site.folder().programs(), "plabelset.js");
}

void runSiteProgram(const Site& site, const LabelOrder& order)
{
    const Settings& settings = site.settings();
    // The names the script reads as globals; changing one breaks scripts at the sites. Flags and
    // enums are recoded to count from 1: goods code as barcode gives nBartype 1, otherwise 2, and
    // an output with the value 0 becomes nSertype 1. The decimals are passed as text.
    const Variables values{
        {"cBgoodno", order.codes.from},
        {"cEgoodno", order.codes.to},
        {"cKindno", order.kind},
        {"nPcount", order.copies},
        {"nBartype", settings[setting::labelBarcodeIsGoodsCode] ? 1 : 2},
        {"nSertype", int(settings[setting::labelOutput]) + 1},
        {"nRpttype", settings[setting::secondLabelDesign] ? 2 : 1},
        {"nBarcodelen", settings[setting::labelBarcodeWidth]},
        {"nGnamelen", settings[setting::labelNameWidth]},
        {"nListplen", settings[setting::labelPriceWidth]},
        {"nSpeclen", settings[setting::labelSpecWidth]},
        {"nSizelen", settings[setting::labelSizeWidth]},
        {"cQtydec", QString::number(site.decimals().quantity)},
        {"cPridec", QString::number(site.decimals().price)},
        {"cAmodec", QString::number(site.decimals().amount)},
        {"cBarcode_Printer_name", settings[setting::labelPrinter]},
    };
    ScriptEngine engine;
    for (const auto& [name, value] : values.asKeyValueRange())
        engine.expose(name, value);
    // The script receives both tables in full, not cut down to the order. It has to apply the
    // range and kind from the values above itself.
    engine.expose("goods", site.db().rows(from(goods).orderBy({goods.goodno})));
    engine.expose("kind", site.db().rows(from(kind)));
    const LabelDriver driver = loadLabelDriver(site);
    for (const QString& function : driver.functions) {
        // driver is captured by reference and must live until runFile has returned, as it does
        // here. function is copied because the loop's reference moves on.
        engine.define(function, [&driver, function](const ScriptEngine::Arguments& given) {
            // The library takes only text and whole numbers: text is passed as it is, and
            // everything else is turned into an int.
            std::vector<DriverLibrary::Argument> arguments;
            for (const Value& value : given)
                value.is<QString>() ? arguments.emplace_back(value.toString())
                                    : arguments.emplace_back(value.toNumber().toInt());
            return driver.library->call(function, arguments);
        });
    }
    const QString program = siteProgram(site);
    engine.runFile(program, site.folder().stored(program));
}

void printLabels(Screen& screen)
{
    Site& site = screen.site();
    const LabelOrder order{screen.range(goods.goodno), screen[goods.kindno], screen[copies]};
    // The site's script comes first; when it exists, neither the copies dialog nor sendLabels is
    // used.
    if (!siteProgram(site).isEmpty())
        return runSiteProgram(site, order);
    const auto offered = labelsFor(site, order);
    // When no rows could be made, adjusted stays empty, just as when the second dialog is left
    // without accepting, so one test covers both.
    const auto adjusted = screen.refuses(offered) ? std::nullopt : screen.open("plabbrog2", {.rows = *offered});
    if (!adjusted)
        return;
    // The cast throws unless more holds exactly a Rows, so copiesEditor has to put one there
    // before it accepts.
    const Rows labels = std::any_cast<Rows>(adjusted->more);
    // sendLabels does not accept the layout output, so that case has to be taken out first and
    // goes to a preview.
    if (site.settings()[setting::labelOutput] == LabelOutput::Layout)
        xReport2(site, &screen, {OutputKind::Preview}, {labelSheet(labels)});
    else if (const auto sent = sendLabels(site, labels); !screen.refuses(sent))
        screen.msgbox(*sent);
}

void editLabelLayout(Screen& screen)
{
    // Only the layout output prints through a report, so with any other output there would be no
    // use in changing the layout.
    if (screen.settings()[setting::labelOutput] != LabelOutput::Layout) {
        screen.msgbox("W服務程式採條碼字型者,才能使用!,請調整參數!");
        return;
    }
    screen.msgbox("W採條碼字型者,因字型不同須自行依字型檔使用方法或由Rendal調整但須酌收費用!");
    editLayout(screen.site(), &screen, "lplabelg2");
}

void editSiteProgram(Screen& screen)
{
    // There is nothing to edit without a script: printing then takes the built-in way, as the
    // message says.
    const QString path = siteProgram(screen.site());
    if (path.isEmpty()) {
        screen.msgbox("S檔案不存在,執行預設程式!");
        return;
    }
    editProgram(screen.site(), &screen, path);
    screen.msgbox("S請按確定鈕開始編譯程式!");
    // The file is read again after the editor call, so the check works on the text on disk and not
    // on an earlier copy.
    ScriptEngine::checkSyntax(decodeText(readFile(path)), screen.site().folder().stored(path));
}

// clang-format off
Dialog labelPrinting()
{
    // Applied to both boxes of the code range, so that they carry the same tip.
    const auto tip = [](Field& box) { box.tip("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢貨品資料"); };
    return {
        .caption = "貨品條碼列印",
        .form = Vertical{
            Form{
                RangeField{"貨品代號 從", reference::goods()}.searchedBy("goodsfmt").boxes(tip), br,
                Horizontal{List{"貨品類別", goods.kindno, kind.kindno}, Label{"(空白表全部)"}}, br,
                Field{"列印數量", copies}.initial(1),
            },
            Label{"*條碼服務程式因原廠版本不同,列印版面有異,版面調整,須洽條碼機廠商處理*"},
        },
        .accept = staysOpen(printLabels),
        .okCaption = "條碼列印\\<W",
        .quitCaption = "結束離開\\<H",
        .buttons = {
            Button{"報表格式\\<A", editLabelLayout}.needs(Right::Adjust),
            Button{"參數調整\\<G", [](Screen& screen) { screen.open("barcodeset"); }},
            Button{"程式調整\\<P", editSiteProgram}.needs(Right::Adjust),
        },
    };
}

/// Takes the label rows in `rows`, and hands the finished ones back in `more`.
Dialog copiesEditor(const Opening& opening)
{
    // The dialog must be opened with rows. They are copied into shared ownership, because the grid
    // and the accept handler both need them after this function has returned.
    const auto labels = std::make_shared<Rows>(opening.arguments.rows.value());
    return {
        .caption = "貨品標籤列印",
        .form = Lines{labels, {
            Field{"列印數量", label::nw},
            Field{"貨品代號", label::goodno},
            Field{"貨品名稱", label::goodname},
            Field{"條碼編號", label::gbarcode},
            Field{"標準售價", label::listprice}.price(),
        }}.withoutCopy().height(14),
        .accept = [labels](Screen& screen) -> Verdict {
            // Finishing happens on accept, once the copies are final. A refusal is passed on as
            // the verdict, and no result is set.
            const auto finished = finishLabels(screen.site(), *labels);
            if (finished.refused())
                return finished.refusal();
            screen.result().more = *finished;
            return {};
        },
        .quitCaption = "取消",
    };
}
// clang-format on

} // namespace

void addLabelScreens(Registry& registry)
{
    registry.add("plabelg2", labelPrinting);
    registry.add("plabbrog2", copiesEditor);
}

} // namespace kesta
