// The address tree's editor with its import and build, and the address input that other screens open.

#include "members/screens/members_screens.h"

#include "framework/screens/own_save.h"
#include "framework/screens/screens.h"
#include "members/rules/address_tree.h"
#include "platform/core/text.h"

#include <QDir>

namespace kesta {

namespace {

// The build writes this file in the site's folder and the import proposes the same path, so a
// build can be followed by an import without choosing a file.
const char* const exchangeTable = "oaddr.dbf";

const TextColumn addressText{"address"};
const TextColumn countyName{"county", 16};
const TextColumn districtName{"district", 16};
const TextColumn filePath{"path"};
/// Whether the editor is to write this row.
const IntegerColumn tranmk{"tranmk"};

/// The serials of the nodes picked last.
struct Picked {
    // Empty while nothing is picked on that level.
    QString county, district;
};

Lookups nodeLookups()
{
    return {
        .key = addr.serno,
        .columns = {Field{"縣市名稱", addr.name}.width(18), Field{"備註", addr.scoop}.width(36)},
        .chooser = {"縣市資料瀏覽"},
    };
}

// Opens the chooser on the children of one node; an empty parent lists the top level, the
// counties. A chooser left without a choice gives nothing, and callers then keep what they had.
std::optional<Row> pickChildOf(Screen& screen, const QString& parent)
{
    const auto chosen = screen.open("seekcity1", {.query = addressChildren(parent)});
    return chosen && !chosen->key.isEmpty() ? std::optional(chosen->row) : std::nullopt;
}

// The address input

void addToAddress(Screen& screen, const QString& ending, const QString& beginning = {})
{
    // The blanks around the typed text go first, so that the new part joins directly onto it.
    screen[addressText] = beginning + trimBlanks(screen[addressText]) + ending;
}

/// Every button of the address input leaves the caret at the end of the address.
Button addressButton(const QString& caption, std::function<void(Screen&)> action)
{
    return {caption, [action](Screen& screen) {
                action(screen);
                // Comes after the action, which may have opened a chooser and rewritten the text.
                screen.focus(addressText.name(), Screen::Caret::AtEnd);
            }};
}

Element keyRow(const QString& characters)
{
    Elements keys;
    // One button for each QChar, so a character that needs two UTF-16 units cannot stand in the
    // string. The key is captured by value because the button outlives the loop.
    for (const QChar key : characters)
        keys.push_back(addressButton(key, [key](Screen& screen) { addToAddress(screen, key); }).mouseOnly());
    return Horizontal(keys);
}

Dialog addressInput()
{
    // Made anew for each dialog and shared by its buttons, so that the district button knows the
    // county picked before it. The lambdas hold it alive after this function returns.
    const auto picked = std::make_shared<Picked>();
    // Adds the picked name to the address and notes the node's serial, which becomes the parent
    // for the next level. When the chooser is left, both the text and the serial stay.
    const auto addName = [](Screen& screen, const QString& parent, QString& serial) {
        if (const auto node = pickChildOf(screen, parent)) {
            addToAddress(screen, (*node)[addr.name]);
            serial = (*node)[addr.serno];
        }
    };
    // The road also brings its area code, which goes before the whole address, padded to the
    // column's width. With code 100, the text 甲市乙區 and the road 丙路, the result is 100, its
    // padding, then 甲市乙區丙路.
    const auto addRoad = [picked](Screen& screen) {
        if (const auto road = pickChildOf(screen, picked->district))
            addToAddress(screen, (*road)[addr.name], padRight((*road)[addr.areano], addr.areano.width()));
    };
    // clang-format off
    return {
        .caption = "地址輸入法",
        .form = Vertical{
            Field{"", addressText}.width(84).chinese(),
            Horizontal{
                addressButton("縣   市", [=](Screen& screen) { addName(screen, {}, picked->county); }).icon("map"),
                addressButton("鄉鎮市區", [=](Screen& screen) { addName(screen, picked->county, picked->district); }).icon("location_city"),
                addressButton("路 村 街", addRoad).icon("directions"),
            },
            keyRow("縣市鄉鎮區村里街路段巷弄號樓室"),
            keyRow("一二三四五六七八九十佰仟"),
            Horizontal{keyRow("0123456789"), keyRow("之零拾萬")},
        },
        .accept = answerWith(addressText),
    };
    // clang-format on
}

// Import and build

/// Asks for a table file and stays open until `run` has accepted one.
Dialog tableFileDialog(const QString& caption, const QString& usualFile, const QString& action,
                       std::function<Verdict(Screen&, const QString& path)> run, const Element& note = {})
{
    const auto usualPath = [usualFile](Screen& screen) {
        return QDir::toNativeSeparators(screen.site().folder().resolve(usualFile));
    };
    const auto browse = [](Screen& screen) {
        screen[filePath] = screen.site().prompter().chooseFileToOpen(
            "請選擇欲匯入之資料檔", screen.site().folder().path(), "DBF (*.dbf *.DBF)");
    };
    const auto accept = [run](Screen& screen) -> Verdict {
        // An empty path is refused without a text, which keeps the dialog open and runs nothing.
        if (isBlank(screen[filePath]))
            return Refusal{};
        // Resolved like the usual file, so a bare file name is looked for in the site's folder.
        return run(screen, screen.site().folder().resolve(trimBlanks(screen[filePath])));
    };
    // clang-format off
    return {
        .caption = caption,
        .form = Vertical{
            Horizontal{Field{"全省地址資料檔", filePath}.width(48).initialFrom(usualPath), Button{"瀏覽", browse}.icon("folder_open")},
            note,
        },
        .accept = accept,
        .okCaption = action,
    };
    // clang-format on
}

Verdict importTree(Screen& screen, const QString& path)
{
    // The progress object belongs to this statement and is gone before the success message opens.
    // A refusal is handed back to the dialog, which then stays open with its path.
    const Verdict verdict = importAddressTree(screen.db(), path, screen.site().prompter().beginWork("匯入資料中"));
    if (!verdict.refused())
        screen.msgbox("S 匯入資料成功。");
    return verdict;
}

Verdict buildTree(Screen& screen, const QString& path)
{
    // The chosen file is the source; the result goes to the fixed exchange file, whatever folder
    // the source came from.
    const Verdict verdict = buildAddressTree(path, screen.site().folder().resolve(exchangeTable));
    if (!verdict.refused())
        screen.msgbox("S 地址轉檔處理完成。");
    return verdict;
}

// The editor

struct WorkList {
    // The editor's state between button presses: the picks decide what load lists, load fixes the
    // parent, and save writes under that parent.
    Picked picked;
    /// The node whose children are listed, under which new rows go whatever has been picked since.
    QString parent;
    // The form's list holds this same object, so steps replace the rows in it and not the pointer.
    // The shape adds the tick to the address columns.
    std::shared_ptr<Rows> nodes = std::make_shared<Rows>(from(addr).with({tranmk}).shape());
    bool savable = false;

    void pickCounty(Screen& screen)
    {
        if (const auto county = pickChildOf(screen, {})) {
            screen[countyName] = (*county)[addr.name];
            // A district belongs to one county, so a new county drops both the shown name and the
            // serial of the old one.
            screen[districtName].clear();
            picked = {(*county)[addr.serno], {}};
        }
        screen.focus(districtName);
    }

    void pickDistrict(Screen& screen)
    {
        if (const auto district = pickChildOf(screen, picked.county)) {
            screen[districtName] = (*district)[addr.name];
            picked.district = (*district)[addr.serno];
        }
        screen.focus(districtName.name(), Screen::Caret::AtEnd);
    }

    void load(Screen& screen)
    {
        // Emptying a box is the way back up the tree.
        if (isBlank(screen[districtName]))
            picked.district.clear();
        if (isBlank(screen[countyName]))
            picked.county.clear();
        // The deepest pick wins: with a district its roads are listed, with just a county its
        // districts, with neither the counties.
        parent = picked.district.isEmpty() ? picked.county : picked.district;
        *nodes = screen.db().rows(addressChildren(parent).with({tranmk}));
        // An empty result leaves the flag as it was; a successful save is what clears it.
        savable |= !nodes->empty();
        if (nodes->empty()) {
            screen.msgbox("W無此期間資料");
            screen.focus(countyName);
        }
    }

    void save(Screen& screen)
    {
        // Runs inside tryToSave. The progress display lives as long as this lambda, so it is gone
        // before the question below.
        const auto write = [&] {
            const Progress shown = screen.site().prompter().beginWork("存檔中,請稍候!!!!");
            // Rows without the tick are not written, even if they were edited.
            saveAddressNodes(screen.db(), parent, nodes->filtered(tranmk == 1));
        };
        // After a failed save the rows and their ticks stay for another attempt.
        if (!tryToSave(screen, write))
            return;
        // The written rows leave the list and the button goes off until the next load that finds
        // something.
        nodes->clear();
        savable = false;
        if (!screen.ask("Y存檔完成,是否繼續"))
            screen.quit();
    }
};

Dialog addressEditor()
{
    const auto list = std::make_shared<WorkList>();
    // Starts the list with one blank row before anything is loaded.
    list->nodes->add();
    // Turns a method of the work list into a button action; its copy of the shared pointer keeps
    // the list alive as long as the form.
    const auto does = [list](void (WorkList::*step)(Screen&)) {
        return [list, step](Screen& screen) { (*list.*step)(screen); };
    };
    const auto import = [](Screen& screen) {
        // An accepted import closes the editor, whose rows were read before it. An import that was
        // left keeps the editor open.
        if (screen.open("addrtran"))
            screen.quit();
    };
    const QString pickTip = "按滑鼠二下可瀏覽資料";
    // clang-format off
    return {
        .caption = "全省地址維護處理",
        .form = Vertical{
            Horizontal{
                Field{"縣  市", countyName}.tip(pickTip).picked(does(&WorkList::pickCounty)),
                Field{"鄉鎮市區", districtName}.tip(pickTip).picked(does(&WorkList::pickDistrict)),
                Button{"代入資料", does(&WorkList::load)}.icon("file_download"),
            },
            Label{"代入資料說明：1.當[縣市][鄉鎮市區]空白,則代入[縣市]。\n"
                  "　　　　　　　2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。\n"
                  "　　　　　　　3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。"},
            Lines{list->nodes, {
                Field{"序號", addr.serno}.readOnly(),
                Field{"上層代號", addr.fatherno}.readOnly(),
                Field{"名稱", addr.name}.chinese(),
                Field{"區域號碼", addr.areano},
                Tick{"更新", tranmk},
                Field{"備註", addr.scoop}.width(40),
            }}.height(13),
        },
        .foot = Dialog::Foot::Quit,
        .buttons = {
            Button{"存檔", does(&WorkList::save)}.name("savebtn").icon("save").needs(Right::Edit).enabledIf([list](Screen&) { return list->savable; }),
            Button{"匯入地址", import}.icon("file_upload").needs(Right::Edit),
            Button{"地址轉檔", [](Screen& screen) { screen.open("addrtran2"); }}.icon("transform").needs(Right::Edit),
        },
        .window = {.placement = Placement::Window},
    };
    // clang-format on
}

} // namespace

// The names are what the code above passes to screen.open, so a renamed one must change there too.
void addAddressScreens(Registry& registry)
{
    addLookups(registry, {.chooser = "seekcity1"}, nodeLookups);
    registry.add("getaddr", addressInput);
    registry.add("addredit", addressEditor);
    registry.add("addrtran", [] { return tableFileDialog("全省地址匯入系統", exchangeTable, "匯入資料", importTree); });
    registry.add("addrtran2", [] {
        return tableFileDialog("全省地址轉檔處理", "rall1.dbf", "地址轉檔", buildTree,
                               Label{"*此處理可產生全省地址匯入所需的檔案"});
    });
}

} // namespace kesta
