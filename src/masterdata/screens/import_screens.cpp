/*
 * Imports goods or customers from a data file whose columns the user maps by hand. The dialog
 * shows twenty numbered lines, the first fixed to the key column and the others open for column
 * names, with type, length and decimals looked up as names are entered. On accept, runImport turns
 * boxes and map into an ImportOrder, passes it to importmap and reports the counts. The Rows of
 * the map are shared between the grid and the accept handler, so the import sees what was typed.
 */
#include "framework/screens/screens.h"
#include "masterdata/rules/importmap.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

constexpr int mapRows = 20;

const IntegerColumn fileKind{"filekind"};
const IntegerColumn updateMode{"updatemode"};
const TextColumn fileName{"filename"};
const NumberColumn mapLine{"no", 2};
const TextColumn mappedName{"fieldname", 10};

// What differs between the two imports. key is a reference, so it has to name a column that
// outlives the dialog, such as one of the schema's.
struct ImportTarget {
    QString caption;
    const TextColumn& key;
    QString unknownName;
    bool skipsBlankKeys;
};

std::shared_ptr<Rows> emptyMap(const ImportTarget& target)
{
    auto map = std::make_shared<Rows>(Columns{mapLine, mappedName});
    // Every line exists from the start, as the grid has fixed rows and the user cannot add more.
    while (map->size() < mapRows)
        map->add();
    // Numbering must cover the first line as well, because the grid unlocks the name only where
    // the number is above 1. That keeps the key name set below from being changed.
    map->renumber(mapLine);
    (*map)[0][mappedName] = target.key.name();
    return map;
}

void browse(Screen& screen)
{
    // The present text of the box is resolved against the site's folder to give the file dialog
    // its starting point.
    screen[fileName] = screen.site().prompter().chooseFileToOpen("請選擇欲匯入之資料檔",
                                                                 screen.site().folder().resolve(screen[fileName]), {});
}

void runImport(Screen& screen, const ImportTarget& target, const Rows& map)
{
    // An empty file name stays empty; resolving it would give a path made from the folder alone.
    // The option numbers are cast straight to their enums, so the order of the option captions
    // must follow the enum values.
    ImportOrder order{
        .key = target.key,
        .path = screen[fileName].isEmpty() ? QString() : screen.site().folder().resolve(screen[fileName]),
        .kind = ImportFile::Kind(screen[fileKind].toInt()),
        .onExisting = OnExisting(screen[updateMode].toInt()),
        .skipsBlankKeys = target.skipsBlankKeys,
        .dateStyle = screen.site().dateStyle(),
    };
    for (const Row& row : map | std::views::drop(1))
        order.names << row[mappedName];
    try {
        const auto counts = importmap(screen.db(), order, screen.site().prompter().beginWork(target.caption));
        // The clerk mends the file, or names another, and imports again from its box.
        if (counts.refused())
            screen.focus(fileName);
        // Past this point counts holds a result, so it may be dereferenced.
        if (screen.refuses(counts))
            return;
        // The remark on skipped rows appears only when there were some.
        const QString skipped =
            counts->withoutKey > 0 ? QString(",略過無代號的 %1 筆").arg(counts->withoutKey) : QString();
        screen.msgbox(QString("S 更新完成\n新增 %1 筆,取代 %2 筆").arg(counts->added).arg(counts->replaced) + skipped);
    } catch (const WriteError& error) {
        // A failed write is reported here and the dialog stays open for another try; other
        // exceptions pass through to the caller.
        screen.focus(fileName);
        screen.msgbox("S存檔不成功,請重存!\n" + error.message());
    }
}

// clang-format off
Dialog importScreen(const ImportTarget& target)
{
    const auto map = emptyMap(target);
    // The single lookup from a typed name to a column, blanks trimmed; it yields null for an
    // unknown name. The table is held by reference and belongs to the key column, not to target.
    const auto columnOf = [&table = *target.key.table()](const Row& row) { return table.column(row[mappedName].trimmed()); };
    // Makes the cell function for one part of MappedColumn, so that type, length and decimals
    // share one lookup. An unknown or blank name shows an empty cell.
    const auto shown = [columnOf](auto MappedColumn::*part) {
        return [columnOf, part](const Row& row) { return columnOf(row) ? Value(describeForImport(*columnOf(row)).*part) : Value(); };
    };
    // A blank line is valid and means no column; only a name that the table does not have is
    // refused. target is copied, since the caller passes a temporary.
    const auto checkName = [columnOf, target](const Row& row) -> Verdict {
        if (!row[mappedName].isEmpty() && !columnOf(row))
            return Refusal{target.unknownName};
        return {};
    };
    return {
        .caption = target.caption,
        .form = Vertical{
            Form{
                Options{"標準型態", fileKind, {"TXT", "CSV", "XLS"}}.initial(ImportFile::FixedWidth),
                Options{"重新更新方式", updateMode, {"忽略", "取代"}}.initial(int(OnExisting::Replace)), br,
                Horizontal{Field{"匯入檔案名稱", fileName}.width(48).initial("C:\\TEMP\\"), Button{"瀏覽", browse}.icon("folder_open")},
            },
            Lines{map, {
                LineNumber{mapLine}.readOnly(),
                Field{"欄位名稱", mappedName}.width(20).check(checkName).enabledIf([](const Row& row) { return row[mapLine] > 1; }),
                Shown{"型別", shown(&MappedColumn::type)}.width(6),
                Shown{"長度", shown(&MappedColumn::length)}.width(6),
                Shown{"小數", shown(&MappedColumn::decimals)}.width(6),
            }}.fixedRows().height(14),
        },
        .accept = staysOpen([target, map](Screen& screen) { runImport(screen, target, *map); }),
        .okCaption = "匯入\\<I",
        .window = {.adjustable = false},
    };
}
// clang-format on

} // namespace

void addImportScreens(Registry& registry)
{
    registry.add("goodsin", [] {
        return importScreen({"品項基本資料匯入", goods.goodno, "S貨品基本資料無此欄位，請重新輸入", false});
    });
    // The dialog opens even without the right to edit, but its accept handler is then replaced by
    // one that refuses, so no import is run.
    registry.add("ctmind", [](const Opening& opening) {
        Dialog dialog = importScreen({"客戶基本資料匯入", ctm.ctmno, "S客戶基本資料無此欄位，請重新輸入", true});
        if (!opening.rights.allows(Right::Edit))
            dialog.accept = [](Screen&) -> Verdict { return Refusal{"S 使用權限不足,不可使用此功能"}; };
        return dialog;
    });
}

} // namespace kesta
