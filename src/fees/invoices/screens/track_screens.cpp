/*
 * Maintains the invoice letters of each period, either by hand on a record screen or by importing
 * a DBF file. The import dialog works in two steps on one shared set of rows: load fills it from
 * the file, and store removes blank lines, asks about the year and writes the rest. Nothing
 * reaches the database between the steps, so the user can look the rows over first.
 */
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/track_import.h"
#include "fees/invoices/screens/invoice_parts.h"

namespace kesta {

namespace {

// The path box of the import dialog, written by chooseFile and read by load.
const TextColumn trackFile{"trackfile", 250};

Field kindCell()
{
    // The kinds come from Track, so a line entered here matches the kind by which the purchase
    // screen looks for its letters.
    return List{"稅別", rphitem.taxtype, QStringList{Track::triplicate().kind, Track::duplicate().kind}};
}

// clang-format off
RecordScreen periods()
{
    return {
        .caption = "發票字軌建立系統",
        .master = rphead_v,
        .details = {{rphitem_v}},
        .form = Vertical{
            Form{Key{"所屬年月", rphead.monthno}.tip("期別的最後一個月,例如 115 年 3、4 月請輸入 11504"), br,
                 Field{"發票日期 從", rphead.rpbdate}, Field{"至", rphead.rpedate}},
            Lines{rphitem_v, {LineNumber{rphitem.line_no}, kindCell(),
                              Field{"字軌", rphitem.recphead}.capitals(), Field{"備註", rphitem.rem}}}.height(8),
        },
        .adjustable = false,
        .window = {.placement = Placement::Dialog},
    };
}

Lookups periodLookups()
{
    return {
        .key = rphead.monthno,
        .columns = {{"所屬年月", rphead.monthno}, {"發票日期(起)", rphead.rpbdate}, {"發票日期(迄)", rphead.rpedate}},
        .picker = {"發票字軌管理瀏覽視窗"},
    };
}
// clang-format on

void chooseFile(Screen& screen)
{
    screen[trackFile] =
        screen.site().prompter().chooseFileToOpen("請選擇欲匯入之資料檔", screen[trackFile], "DBF (*.dbf *.DBF)");
}

void load(Screen& screen, Rows& tracks)
{
    // Emptied first, so that a refused file leaves an empty grid and not the previous file's rows,
    // which could then be imported by mistake.
    tracks = Rows(rphitem);
    const QString typed = screen[trackFile].trimmed();
    // An empty path is passed on unresolved, so that loadTracks judges it as empty and not as a
    // path under the site's folder.
    if (const auto loaded = loadTracks(typed.isEmpty() ? typed : screen.site().folder().resolve(typed));
        !screen.refuses(loaded))
        tracks = *loaded;
}

void store(Screen& screen, Rows& tracks)
{
    // Blank lines are dropped before the year is worked out. They stay dropped from the grid even
    // if the user then says no.
    tracks.removeIf(isBlankLine);
    const auto year = importedYear(tracks);
    // The refusal is tested first because the question reads the year, which a refused result does
    // not have.
    if (screen.refuses(year) ||
        !screen.ask(QString("Y會刪除原資料庫,所屬年度為[ %1 ] 年度的資料，確定執行嗎?").arg(*year)))
        return;
    // A refused import keeps the rows for another try; a successful one clears them below, so they
    // are not imported twice.
    if (screen.refuses(importTracks(screen.db(), tracks)))
        return;
    tracks = Rows(rphitem);
    screen.msgbox("S匯入成功，請再執行[執行維護]");
}

// clang-format off
Dialog trackImport()
{
    // The grid and both buttons share these rows, which must outlive this function. load and store
    // assign to the rows and never replace the pointer, so the grid goes on showing the same
    // object.
    const auto tracks = std::make_shared<Rows>(rphitem);
    Fields columns{{"所屬年月", rphitem.monthno}, LineNumber{rphitem.line_no}, kindCell(),
                   {"字軌", rphitem.recphead}, {"備註", rphitem.rem}};
    for (Field& column : columns)
        column.readOnly();
    return {
        .caption = "發票字軌轉入系統",
        .form = Vertical{
            Horizontal{Field{"發票字軌檔", trackFile}.width(44).initial("C:\\TEMP\\"),
                       Button{"瀏覽", chooseFile}.icon("folder_open"),
                       Button{"載入資料", [tracks](Screen& screen) { load(screen, *tracks); }}.icon("file_upload")},
            Lines{tracks, columns}.height(12),
        },
        .foot = Dialog::Foot::Quit,
        .buttons = {Button{"匯入資料", [tracks](Screen& screen) { store(screen, *tracks); }}
                        .icon("save_alt").look(Button::Look::Primary)},
        .window = {.name = "rphead"},
    };
}
// clang-format on

} // namespace

void addTrackScreens(Registry& registry)
{
    registry.add("recphead", periods);
    registry.add("recpheadtran", trackImport);
    addLookups(registry, {.picker = "seekrecphead"}, periodLookups);
}

} // namespace kesta
