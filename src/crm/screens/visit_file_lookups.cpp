// The search dialog, its chooser and the browse list of the visit files, which both visit file screens share.

#include "crm/rules/visit_files.h"
#include "crm/screens/crm_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// The search's boxes, free so that the dialog leaves them to `findVisitFiles`; their widths are the room they give.
const TextColumn namePart{"namepart", 8};
const TextColumn contactPart{"contactpart", 8};
const TextColumn phoneBeginning{"phonebeginning", 20};
const TextColumn faxBeginning{"faxbeginning", 20};
const TextColumn companyPart{"companypart", 50};
const TextColumn addressPart{"addresspart", 60};
// Left out of textBoxes on purpose of use: it can be combined with whichever text box is filled,
// and filling it disables none of them.
const TextColumn staff{"staff", 10};

/// The seven text boxes, of which one at a time may hold something.
const std::array<const TextColumn*, 7> textBoxes{&ctmrec.ctmno, &namePart,    &contactPart, &phoneBeginning,
                                                 &faxBeginning, &companyPart, &addressPart};

// Enables a box while the other six are empty. With a name typed in namePart, that box skips
// itself and stays open while the others close; clearing it opens them all again.
Predicate aloneAmongTextBoxes(const TextColumn& own)
{
    // Keeps a reference to the column and compares addresses, so it needs the very object listed
    // in textBoxes, not a copy with the same name.
    return [&own](Screen& screen) {
        // The row is tested before the value, so a column the screen has no row for is not read. A
        // box of blanks counts as empty.
        return std::ranges::none_of(textBoxes, [&](const TextColumn* box) {
            return box != &own && screen.rowOf(*box) && !screen[*box].trimmed().isEmpty();
        });
    };
}

// Ignores the query it is handed and builds one from the free boxes. When findVisitFiles gives no
// query, the result is one that matches nothing, so the user gets an empty result and not every
// visit file.
Outcome<Query> runSearch(Screen& screen, const Query&)
{
    // A box without a row on this screen reads as empty text, the same as one left blank.
    const auto typed = [&screen](const TextColumn& box) { return screen.rowOf(box) ? screen[box] : QString(); };
    // clang-format off
    const auto found = findVisitFiles({
        .namePart = typed(namePart),
        .contactPart = typed(contactPart),
        .staff = typed(staff),
        .phoneBeginning = typed(phoneBeginning),
        .faxBeginning = typed(faxBeginning),
        .companyPart = typed(companyPart),
        .addressPart = typed(addressPart),
    });
    // clang-format on
    return found ? *found : visitFilesWithMembers().where(Condition::never());
}

// clang-format off
Lookups visitFileLookups()
{
    const Field code{"客戶會員代號", ctmrec.ctmno};
    const Field name = Field{"客戶會員名稱", ctm.ctmname}.width(16);
    // Ties a box to the predicate for its own column. A further text box has to be added to
    // textBoxes, with its size, and to the values passed in runSearch, or it will neither close
    // the others nor narrow the search.
    const auto box = [](const QString& caption, const TextColumn& column) {
        return Field{caption, column}.enabledIf(aloneAmongTextBoxes(column));
    };
    // The member code is built apart from the box helper because it needs a lookup, but it follows
    // the same rule of one text box at a time. The salesperson list carries no such condition.
    return {
        .key = ctmrec.ctmno,
        .columns = {code, name, Field{"主要聯絡人", ctmrec.mcontact}, Field{"電    話", ctm.tel1}, Field{"傳     真", ctm.fax1},
                    Field{"公司名稱", ctm.ctmname2}.width(20), Field{"公司住址", ctm.addressc}.width(30), Field{"主要業務", ctmrec.salesno}},
        .rows = visitFilesToBrowse(),
        .chooser = {"報價洽談記錄瀏覽視窗"},
        .browse = {
            .caption = "報價洽談記錄資料瀏覽",
            .columns = {code, name, Field{"建檔日期", ctmrec.datadate}, Field{"主聯絡人", ctmrec.mcontact},
                        Field{"客戶來源", ctmrec.dts}, Field{"配合廠商", ctmrec.supno}, Field{"預計成交日", ctmrec.pclsdate},
                        Field{"主要業務", ctmrec.salesno}, Field{"業務名稱", sales.salesname}},
        },
        .search = {
            .caption = "報價洽談記錄查詢視窗",
            .criteria = {
                Code{"客戶會員代號", ctmrec.ctmno, reference::member()}.enabledIf(aloneAmongTextBoxes(ctmrec.ctmno)),
                box("客戶會員名稱", namePart).chinese(),
                box("主聯絡人", contactPart).chinese(),
                box("電        話", phoneBeginning),
                box("傳        真", faxBeginning),
                box("公司名稱", companyPart).chinese(),
                box("公司地址", addressPart).chinese(),
                List{"主要業務", staff, sales.salesno, {}, sales.salesname}.orTyped(),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .narrow = runSearch,
        },
    };
}
// clang-format on

} // namespace

void addVisitFileLookups(Registry& registry)
{
    // No picker id is given, unlike for the to-do items. The visit file screens name recsfmt and
    // lookctmrecbrs for their search and browse, so these strings must stay in step.
    addLookups(registry, {.chooser = "lookrec", .browse = "lookctmrecbrs", .search = "recsfmt"}, visitFileLookups);
}

} // namespace kesta
