#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"

#include <QtWidgets>

namespace kesta {

namespace {

/// What the console is given: a member's code, card number or the part of the name after the family name.
enum class ConsoleTyped { Code, Card, Name };

/// The member at that step, each step another, with the text that the clerk types for it.
std::pair<QString, QString> consoleMember(const Database& db, int repetition, ConsoleTyped typed)
{
    const qint64 members = db.count(from(ctm));
    const Row member = db.first(from(ctm)
                                    .select({ctm.ctmno, ctm.cardno, ctm.ctmname})
                                    .orderBy({ctm.ctmno})
                                    .offset((97 * repetition + 13) % members))
                           .value();
    const QString text = typed == ConsoleTyped::Code   ? member[ctm.ctmno]
                         : typed == ConsoleTyped::Card ? member[ctm.cardno]
                                                       : QString(member[ctm.ctmname]).mid(1);
    return {member[ctm.ctmno], text};
}

/// From the key that ends what was typed to the member panel with its unpaid total painted. A part of a name finds
/// many members, so the chooser comes up and the clerk takes the first of them.
double typeAtConsole(Desk& desk, int repetition, ConsoleTyped typed)
{
    Clerk& clerk = desk.clerk;
    const auto [member, text] = consoleMember(desk.workstation.db, repetition, typed);
    if (clerk.screenId() != "counter")
        clerk.open("counter");
    if (typed == ConsoleTyped::Name)
        clerk.press("輸入姓名");
    // The text is in the box before the clock starts, and painted there, as a card reader or the clerk's fingers put
    // it there; the key that ends it starts the clock.
    clerk.choose("輸入", text);
    desk.paint();
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
        if (clerk.screenId() == "lookctmc")
            clerk.press("確定");
        desk.paint();
    });
    const bool shown =
        typed == ConsoleTyped::Name ? clerk.text("名　　稱").contains(text) : clerk.text("目前會員代號") == member;
    if (clerk.screenId() != "counter" || !shown || clerk.text("未繳金額").isEmpty())
        throw Error("The console shows " + clerk.text("目前會員代號") + " for " + text);
    return ms;
}

/// A window of the fields that the console's member panel shows, laid out as plain labelled boxes, and the box that
/// the clerk types in, which holds the focus.
struct BarePanel {
    BarePanel()
    {
        installTheme();
        window.resize(1366, 700);
        auto* form = new QFormLayout(&window);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        for (const char* label : {"目前會員代號", "名　　稱", "電　　話", "行動電話", "會員卡號", "地　　址",
                                  "加入日期", "有效止日", "異動日期", "異動狀況", "未繳金額", "照片檔名"}) {
            boxes.push_back(new QLineEdit);
            boxes.back()->setReadOnly(true);
            form->addRow(QString::fromUtf8(label), boxes.back());
        }
        boxes[10]->setAlignment(Qt::AlignRight);
        form->addRow(QString::fromUtf8("輸入"), input);
        window.show();
        input->setFocus();
        QApplication::processEvents();
    }

    /// What was typed, in its box before the clock, as a card reader or the clerk's fingers put it there.
    void type(const QString& text)
    {
        input->setText(text);
        paintChanges();
    }

    /// The member's fields shown, and the box typed in emptied for the next, as the console leaves it: only the boxes
    /// whose texts change are set, and painted again, as the console's are. With the chooser over the panel, the
    /// chooser goes in the same pass, putting back the rest of the panel as it kept it, and the box typed in takes the
    /// caret back from it, as the console's does.
    void show(const QStringList& texts, BareList* chooser = nullptr)
    {
        QRegion changed;
        for (int box = 0; box < boxes.size(); ++box) {
            if (boxes[box]->text() != texts.value(box)) {
                boxes[box]->setText(texts.value(box));
                changed += boxes[box]->geometry();
            }
        }
        input->clear();
        changed += input->geometry();
        if (!chooser)
            return paintChanges();
        input->setFocus();
        chooser->goAway(changed);
    }

    /// What the panel shows after a look-up is what it shows painted whole, with the caret in the box typed in, as the
    /// console leaves it.
    void checkShown()
    {
        if (QApplication::focusWidget() != input)
            throw Error("The console's floor leaves the caret out of the box typed in");
        const auto* pixels = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        if (!pixels)
            return;
        QImage shown = pixels->copy(window.rect()).convertToFormat(QImage::Format_RGB32);
        QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The caret blinks by a timer of its own, which may have turned it since its box was last painted.
        for (QImage* image : {&shown, &whole})
            QPainter(image).fillRect(input->geometry(), Qt::black);
        if (shown != whole)
            throw Error("The console's floor shows its panel otherwise than painted whole");
    }

    QWidget window;
    QList<QLineEdit*> boxes;
    QLineEdit* input = new QLineEdit;
};

/// The same look-up by the engine's library alone, on the index of the code or the card number (a part of a name
/// has none, so the hits are read as the console reads them, and their first page painted in a plain table of the
/// chooser's columns that comes up over the panel, dimmed under it, and goes as the console's chooser does), the
/// member's unpaid total summed on the index of the member, and the panel's fields painted.
/// What the look-ups share, as the console's look-ups share its one panel and connection.
struct BareConsole {
    explicit BareConsole(const SitePlace& place)
        : desk(place.folder), connection(Bare::open(place)), decimals(desk.site.decimals().amount),
          form(QString(desk.site.settings()[setting::formColour]))
    {
    }

    BarePanel panel;
    Workstation desk;
    std::shared_ptr<Bare> connection;
    int decimals = 0;
    /// The colour of the chooser's form, as the site has it.
    QColor form;
    bool warm = false;
    /// The kinds of look-up whose panel has been checked: the first of each kind, since a check paints the whole
    /// window again into a picture of its own, which would leave the next repetition's memory colder than the case's.
    std::array<bool, 3> checked{};
};

Repetition bareConsoleLookUp(std::shared_ptr<BareConsole> console, ConsoleTyped typed)
{
    static const QStringList chooserHeads{"會員代號", "會員名稱", "電話", "身份證號", "通訊地址"};
    static const std::vector<const Column*> chooserColumns{&ctm.ctmno, &ctm.ctmname, &ctm.tel1, &ctm.idno,
                                                           &ctm.addressc};
    const bool chooser = typed == ConsoleTyped::Name;
    return [console, chooser, typed](int repetition) {
        Bare& bare = *console->connection;
        if (chooser && !console->warm) {
            warmList(chooserHeads, chooserColumns);
            console->warm = true;
            // The console's window is the one the clerk works in, as the workspace is, and its chooser's list takes
            // the focus in it.
            console->panel.window.activateWindow();
            QApplication::processEvents();
        }
        const auto [member, text] = consoleMember(console->desk.db, repetition, typed);
        console->panel.type(text);
        // The chooser's identity number comes last, after the panel's fields.
        const QString fields = QString("ctmno, ctmname, tel1, motel2, cardno, addressc, indate, atvdate, chgdate, "
                                       "chgmode, cphoto") +
                               (chooser ? ", idno" : "");
        const double ms = timed([&] {
            std::vector<QStringList> hits;
            std::optional<BareList> list;
            if (typed == ConsoleTyped::Name) {
                // The chooser reads its first page in the codes' order, and the next only as it scrolls: it counts
                // no hits beyond what it has read. It seeks the part where it stands in the name, as the console does.
                hits = bare.query(QString("SELECT %1 FROM kd.ctm WHERE %2 ORDER BY %3, %4 LIMIT %5")
                                      .arg(fields, bare.holds("ctmname"), bare.sortKey("ctmno"), bare.rowId())
                                      .arg(listPage),
                                  {text});
                std::vector<QStringList> listed;
                for (const QStringList& found : hits)
                    listed.push_back({found.value(0), found.value(1), found.value(2), found.value(11), found.value(5)});
                // The chooser's list, where it comes up over the console on a workspace of 1366 by 700 pixels,
                // with the panel dimmed under it, in the chooser's frame with its title and the buttons of its foot.
                static const FootButtons moves{{"first_page", "最前"},
                                               {"last_page", "最後"},
                                               {"keyboard_double_arrow_up", "上頁"},
                                               {"keyboard_double_arrow_down", "下頁"},
                                               {"keyboard_arrow_up", "上筆"},
                                               {"keyboard_arrow_down", "下筆"}};
                list.emplace(chooserHeads, chooserColumns);
                list->over(console->panel.window, {345, 127, 675, 392}, {330, 87, 705, 482}, "客戶會員資料瀏覽視窗",
                           console->form, moves);
                list->show(std::move(listed));
            } else {
                // A text is a card number only where it is no member's code, which is sought first, as the console
                // seeks it.
                const QString sought = QString("SELECT %1 FROM kd.ctm WHERE %2 = ?").arg(fields);
                hits = bare.query(sought.arg(bare.sortKey("ctmno")), {text});
                if (typed == ConsoleTyped::Card && hits.empty())
                    hits = bare.query(sought.arg(bare.sortKey("cardno")), {text});
            }
            if (hits.empty())
                throw Error("No member for " + text);
            QStringList shown = hits.front();
            const auto unpaid =
                bare.query("SELECT sum(amount) - sum(payamo) FROM mq.chargei WHERE " + bare.sortKey("ctmno") + " = ?",
                           {shown.value(0)});
            static const QStringList statuses{"", "入會", "休會", "退會", "復會"};
            shown.replace(9, statuses.value(shown.value(9).toInt()));
            // The dates and the unpaid total as the panel's boxes show them.
            for (const int date : {6, 7, 8})
                shown.replace(date, shownDate(shown.value(date)));
            shown.insert(10, Decimal::parseLeading(unpaid.front().value(0)).toGrouped(console->decimals));
            console->panel.show(shown, list ? &*list : nullptr);
        });
        if (!std::exchange(console->checked[size_t(typed)], true))
            console->panel.checkShown();
        return ms;
    };
}

/// A code, a card number and a part of a name, by turns.
ConsoleTyped consoleTurn(int repetition)
{
    return std::array{ConsoleTyped::Code, ConsoleTyped::Card, ConsoleTyped::Name}[size_t(repetition % 3)];
}

Repetition bareConsoleTurns(const SitePlace& place)
{
    auto console = std::make_shared<BareConsole>(place);
    const std::array turns{bareConsoleLookUp(console, ConsoleTyped::Code),
                           bareConsoleLookUp(console, ConsoleTyped::Card),
                           bareConsoleLookUp(console, ConsoleTyped::Name)};
    return [turns](int repetition) { return turns[size_t(repetition % 3)](repetition); };
}

} // namespace

/// The front-desk console.
BenchModule frontDeskBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                // Five of each kind by turns; its figure is the sum of the three kinds' medians, for its floor alike.
                {"console-lookup", 15,
                 [](Context& c) {
                     return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, consoleTurn(r)); });
                 },
                 [](Context& c) { return bareConsoleTurns(c.large); },
                 [](Context& c) {
                     return atDesk(c.small, [](Desk& d, int r) { return typeAtConsole(d, r, consoleTurn(r)); });
                 },
                 3},
                {"console-code", 15,
                 [](Context& c) {
                     return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Code); });
                 },
                 [](Context& c) {
                     return bareConsoleLookUp(std::make_shared<BareConsole>(c.large), ConsoleTyped::Code);
                 },
                 [](Context& c) {
                     return atDesk(c.small, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Code); });
                 }},
                {"console-card", 15,
                 [](Context& c) {
                     return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Card); });
                 },
                 [](Context& c) {
                     return bareConsoleLookUp(std::make_shared<BareConsole>(c.large), ConsoleTyped::Card);
                 },
                 [](Context& c) {
                     return atDesk(c.small, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Card); });
                 }},
                {"console-name", 15,
                 [](Context& c) {
                     return atDesk(c.large, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Name); });
                 },
                 [](Context& c) {
                     return bareConsoleLookUp(std::make_shared<BareConsole>(c.large), ConsoleTyped::Name);
                 },
                 [](Context& c) {
                     return atDesk(c.small, [](Desk& d, int r) { return typeAtConsole(d, r, ConsoleTyped::Name); });
                 }},
            },
    };
}

} // namespace kesta
