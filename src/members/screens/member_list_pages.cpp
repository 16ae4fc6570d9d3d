/*
 * Builds the member screens' pages that hold tables of lines, along with the family tree fields.
 * Each table is a Lines element made from a view or a shared set of rows and a list of columns,
 * and some columns carry handlers that check or fill the line being edited. Reading and saving the
 * lines is left to the screen that puts the pages together.
 */
#include "members/screens/member_pages.h"

#include "framework/screens/screens.h"
#include "members/rules/fee_plans.h"
#include "members/rules/member_record.h"

namespace kesta {

namespace {

constexpr int remarkWidth = 10;

// The check runs after this function has returned: caption and limit are copied into it, but the
// column is held by reference and must outlive the form.
Field upTo(const QString& caption, const NumberColumn& column, int highest)
{
    // clang-format off
    return Field{caption, column}.width(3).check([caption, &column, highest](const Row& line) -> Verdict {
        // Both ends are allowed. With a limit of 12, the values 0 and 12 pass, while -1 and 13 are
        // refused with the column's caption in the message.
        if (line[column] < 0 || line[column] > highest)
            return Refusal{QString("W%1須介於 0 至 %2").arg(caption).arg(highest)};
        return {};
    });
    // clang-format on
}

// The five remark columns come from a counter that is raised before use, so the captions map to
// udfckey(1) to udfckey(5) in order.
Lines memberships()
{
    // Only an empty joining date is filled; one already entered stays.
    const auto joinsToday = [](Screen& screen, Row& line) {
        if (line[ctmitem.indate].isEmpty())
            line[ctmitem.indate] = screen.today();
    };
    // clang-format off
    Fields columns{
        LineNumber{ctmitem.line_no},
        Code{"會籍代號", ctmitem.idnameno, reference::membershipType()},
        Shown{"會籍名稱", reference::membershipType(), ctmitem.idnameno}.width(16),
        Field{"會員編號", ctmitem.iidno},
        Field{"入會日期", ctmitem.indate}.todayIfEmpty().left(joinsToday),
        Field{"會員到期日", ctmitem.enddate},
    };
    // clang-format on
    for (int number = 0; const char* caption : {"備註一", "備註二", "備註三", "備註四", "備註五"})
        columns.push_back(Field{caption, ctmitem.udfckey(++number)}.width(remarkWidth));
    return {ctmitem_v, columns};
}

} // namespace

Element workHistoryPage()
{
    // clang-format off
    return Lines{mebenui_v, {
        LineNumber{mebenui.line_no},
        Field{"任職機構名稱", mebenui.befcom}.width(34),
        Field{"起始日", mebenui.befstart},
        Field{"結束日", mebenui.befend},
        Field{"任職單位", mebenui.befdept},
        Field{"職務", mebenui.defposin},
        Field{"備註", mebenui.befrem}.width(30),
    }};
    // clang-format on
}

Element relationsPage()
{
    // setGeneration works on the row being edited, and refuses() reports its refusal, if any. The
    // button is limited to editing for that reason.
    const auto calculate = [](Screen& screen, Row& member) { screen.refuses(setGeneration(screen.db(), member)); };
    // clang-format off
    const Form parent{
        Code{"上層關係人代號", ctm.parentno, reference::member()},
        Shown{"名　　稱", reference::member(), ctm.parentno}.name("parentno_name").width(24),
        Field{"關　　係", ctm.agnation}.phrase(),
        Horizontal{Field{"絕對代數", ctm.datingno}, Button{"計算", calculate}.name("generation").tip("以上層關係人重新計算族譜代數").whileEditing()}, br,
        Field{"備        註", ctm2.parentrem}.lines(3).phrase(),
    };
    // clang-format on
    return Vertical{Group{"族譜", parent}, Group{"會籍", memberships()}};
}

// The first remark has its own column, rem1, so the loop's counter starts at 1 and its first
// caption maps to rem(2), the last to rem(5).
Element feePlanPage(const Settings& settings, FeePlanColumns choice)
{
    // Holds a copy of the choice, because the item code is left long after the page was built.
    const auto presetAmount = [choice](Screen& screen, Row& line) {
        if (choice.presetsAmount)
            presetPlanAmount(screen.db(), line);
    };
    // clang-format off
    Fields columns{
        LineNumber{mebplani.line_no},
        Code{"科目代號", mebplani.itemno, reference::feeItem()}.left(presetAmount),
        Shown{"科目名稱", reference::feeItem(), mebplani.itemno}.width(15),
        Field{"金額", mebplani.amount}.amount().decimals(settings[setting::cashDecimals]).width(10),
        List{"收費方式", mebplani.plantype, feePlanTypes()}.orTyped(),
    };
    // Pushed before the month and day are appended, so the year stands directly in front of them.
    if (choice.withYear)
        columns.push_back(Field{"年", mebplani.planyear}.width(5));
    columns.insert(columns.end(), {
        upTo("月", mebplani.planmonth, 12),
        upTo("日", mebplani.planday, 31),
        Code{"班別序號", mebplani.groupno, reference::memberGroup()},
        Field{"備註 一", mebplani.rem1}.width(remarkWidth).phrase(),
    });
    // clang-format on
    for (int number = 1; const char* caption : {"備註二", "備註 三", "備註 四", "備註 五"})
        columns.push_back(Field{caption, mebplani.rem(++number)}.width(8).phrase());
    return Lines{mebplani_v, columns};
}

// The page keeps the same Rows object as its caller, who refreshes the list by refilling that
// object and not by replacing the pointer.
Element openChargesPage(const std::shared_ptr<Rows>& openCharges)
{
    // A charge due today is not yet overdue; the mark appears from the day after. The unpaid
    // amount is worked out per line: 1000 charged and 300 paid shows 700.
    const auto overdue = [](Screen& screen, Row& line) { return line[chargei.exdate] < screen.today() ? "V" : ""; };
    // clang-format off
    return Lines{openCharges, {
        Field{"收費單號", chargei.tradeno},
        Field{"日期", chargei.datadate},
        Field{"科目代號", chargei.itemno},
        Field{"科目名稱", costi.itemname}.width(24),
        Field{"應付日期", chargei.exdate},
        Field{"付款金額", chargei.amount}.amount(),
        Shown{"未繳金額", [](const Row& line) { return line[chargei.amount] - line[chargei.payamo]; }}.amount(),
        Shown{"逾期", overdue}.width(4).highlightedIf(true),
        Field{"期別", chargei.tno},
    }}.name("chargei").readOnly();
    // clang-format on
}

} // namespace kesta
