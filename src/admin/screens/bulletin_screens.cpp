/*
 * Registers an editable bulletin list and a dialog for a bulletin's full text, the latter under
 * two names: one follows the caller's mode, the other is set to viewing. Both detail buttons of
 * the list share one handler, which gives the dialog the current row and takes back only the long
 * text.
 */
#include "admin/rules/bulletins.h"
#include "admin/screens/site_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

void editDetails(Screen& screen)
{
    // With no current line, as in an empty list, there is nothing to open.
    Row* bulletin = screen.currentLine(screen.lines(cr_pubmsg));
    if (!bulletin)
        return;
    const auto edited = screen.open("pubmsgm", {.row = *bulletin, .mode = screen.mode()});
    // Quitting the dialog accepts it, so a row comes back even from viewing; the text is stored
    // only while the list is being edited.
    if (edited && screen.isEditing())
        (*bulletin)[cr_pubmsg.pubmemo] = edited->row[cr_pubmsg.pubmemo];
}

CodeList board()
{
    return {
        .caption = "布告欄建立系統",
        .view = cr::pubmsg_v,
        .columns =
            {
                Field{"發佈日期", cr_pubmsg.pubdate},
                Field{"公佈內容/訊息內容", cr_pubmsg.pubrem}.width(50).chinese(),
                CellButton{"詳細", [](Screen&) { return "詳細…"; }, editDetails}.width(6),
                Tick{"發佈", cr_pubmsg.pubmark},
                Field{"序", cr_pubmsg.pkno}.width(4).readOnly(),
                Tick{"訊息", cr_pubmsg.runmark},
                Field{"訊息序", cr_pubmsg.runorder}.width(4).blankZero(),
            },
        .below =
            Horizontal{
                Button{"詳細\\<M", editDetails}.icon("article"),
                Label{QString(
                    "勾選「發佈」者列於首頁；勾選「訊息」者依訊息序 1、2、3… 在跑馬燈輪播。未填發佈日期者不存檔。")}},
        .adjustable = false,
        .saving = [](Screen&, Transaction& tx, Rows& bulletins) { tidyBulletins(tx, bulletins); },
        .window = {.placement = Placement::Dialog, .helpTopic = "CH07"},
    };
}

/// The full text of the bulletin in `arguments.row`, which it hands back.
Dialog details()
{
    return {
        .caption = "發佈詳細內容",
        .form = Field{"", cr_pubmsg.pubmemo}.width(76).lines(16).chinese(),
        .quit = [](Screen& screen) { screen.accept(); },
        .foot = Dialog::Foot::Quit,
    };
}

// Reuses the editable dialog and switches its mode once it has opened.
Dialog detailsToRead()
{
    Dialog dialog = details();
    dialog.opened = [](Screen& screen) { screen.setMode(Mode::View); };
    return dialog;
}

} // namespace

void addBulletinScreens(Registry& registry)
{
    registry.add("pubmsg", board);
    registry.add("pubmsgm", details);
    registry.add("fpubmsg", detailsToRead);
}

} // namespace kesta
