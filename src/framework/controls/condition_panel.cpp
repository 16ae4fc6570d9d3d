/*
 * Builds the five-row panel of conditions on custom fields and reads back what the user has put in
 * it. The boxes write to columns held in panelRows, which both build and customConditionsOf go
 * through, so the form and the conditions keep the same order of rows. Each caption box can also
 * be filled from a chooser, by its button or by F2.
 */
#include "framework/controls/condition_panel.h"

#include "framework/controls/button.h"
#include "framework/controls/field.h"
#include "framework/controls/layout.h"
#include "framework/screens/screen.h"

namespace kesta {

namespace {

constexpr int rowCount = 5;

/// The boxes are numbered through the panel in reading order.
struct PanelRow {
    // Row 3, for example, gets stextbox5 for its caption, stextbox6 for its value, combo5 for its
    // comparison and combo6 for its join.
    explicit PanelRow(int row)
        : caption(nameOf("stextbox", 2 * row - 1), 24), value(nameOf("stextbox", 2 * row), 60),
          comparison(nameOf("combo", 2 * row - 1)), join(nameOf("combo", 2 * row)), number(row)
    {
    }
    static QByteArray nameOf(const char* stem, int number) { return stem + QByteArray::number(number); }
    bool isLast() const { return number == rowCount; }

    TextColumn caption, value, comparison, join;
    int number;
};

// The hooks and fields refer to these rows and columns, so they have to outlive the screens; hence
// the array at namespace level.
const std::array<PanelRow, rowCount> panelRows{PanelRow(1), PanelRow(2), PanelRow(3), PanelRow(4), PanelRow(5)};

void chooseCaption(Screen& screen, const TextColumn& box)
{
    // Without captions on file the chooser is not opened. That and leaving the chooser without a
    // choice both blank the box.
    const Rows captions = customCaptions(screen.db());
    const auto chosen = captions.empty() ? std::nullopt : screen.choose("lookudf", {.rows = captions});
    screen[box] = chosen.value_or("");
}

} // namespace

Built ConditionPanel::build(Screen& screen) const
{
    const auto equipped = [this](Field field) {
        if (edited) {
            // The callback and the column are captured by value, because the hook runs after the
            // panel itself may be gone.
            const Hook report = [edited = edited, column = field->column](Screen& screen) {
                edited(screen, !screen.value(*column).isEmpty());
            };
            field->kind == Field::Kind::Box ? field.typed(report) : field.changed(report);
        }
        return field.enabledIf(enabled);
    };
    Elements cells{Label{""}, Label{"欄位名稱"}, Label{"運算式"}, Label{"欄位值"}, Label{""}, Label{"邏輯式"}, br};
    for (const PanelRow& row : panelRows) {
        const Hook choose = [&row](Screen& screen) { chooseCaption(screen, row.caption); };
        // Rows 1 to 5 give scmdbtn3 to scmdbtn7, and the help button takes the next number.
        const Button chooser = Button{"", choose}
                                   .name(QString("scmdbtn%1").arg(row.number + 2))
                                   .icon("more_horiz")
                                   .tip("帶欄位名稱")
                                   .mouseOnly();
        cells.insert(cells.end(),
                     {Label{"("},
                      Horizontal{equipped(Field{"", row.caption}.width(16).onKey(Qt::Key_F2, choose)), chooser},
                      equipped(List{"", row.comparison, customComparisons()}), equipped(Field{"", row.value}.width(20)),
                      Label{")"}});
        if (!row.isLast())
            cells.insert(cells.end(), {equipped(List{"", row.join, customJoins()}), br});
    }
    const Button help = Button{"專屬欄位查詢說明", [](Screen& screen) { screen.open("udfhelp"); }}
                            .name("scmdbtn8")
                            .icon("help_outline");
    return Group{"專屬欄位", Vertical{Form(cells), help}}.build(screen);
}

CustomConditions customConditionsOf(Screen& screen)
{
    CustomConditions conditions;
    // Blank rows are passed on too. The last row has no box for a join, so its join is left empty.
    for (const PanelRow& row : panelRows)
        conditions.push_back({screen[row.caption], screen[row.comparison], screen[row.value],
                              row.isLast() ? QString() : screen[row.join]});
    return conditions;
}

} // namespace kesta
