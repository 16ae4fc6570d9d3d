/*
 * Provides the dialogs that split a charge into dated instalments. For a tuition line, the
 * generator computes the rows, opens a preview and passes the confirmed rows on to its opener. For
 * a sundry fee, the editor asks a second dialog for a date series and builds the rows itself.
 * Results travel in the untyped `more` value, so the dialog that fills it and the one that reads
 * it must agree on the exact type. Both generators share the same boxes and read them through
 * seriesOf.
 */
#include "courses/rules/registration.h"
#include "courses/screens/registration_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// The boxes of the two generators.
const IntegerColumn seriesMethod{"method"}; // 1 up to an end date, 2 a number of times
const IntegerColumn seriesCycle{"cycle"};   // 1 days, 2 months
// Counted in the unit chosen by the cycle: an interval of 3 means three days with cycle 1 and
// three months with cycle 2.
const IntegerColumn seriesInterval{"interval"};
const IntegerColumn seriesCount{"periods"};
const DateColumn seriesStart{"fromdate"};
const DateColumn seriesEnd{"todate"};

// Turns the generator boxes into a DateSeries. Only the value 2 selects a count or months;
// anything else, including an unset box, means dates or days. Count and end date are both passed
// along whatever the method, and `by` tells which one applies. Empty or non-numeric text becomes
// 0.
DateSeries seriesOf(Screen& screen, DateSeries::Kind kind)
{
    return {
        .kind = kind,
        .by = screen[seriesMethod] == 2 ? DateSeries::By::Count : DateSeries::By::Dates,
        .months = screen[seriesCycle] == 2,
        .interval = screen[seriesInterval].toString().toInt(),
        .count = screen[seriesCount].toString().toInt(),
        .start = screen[seriesStart],
        .end = screen[seriesEnd],
    };
}

bool byCount(Screen& screen)
{
    return screen[seriesMethod] == 2;
}

// Takes the rows from `more` if it holds InstalmentRows. The pointer form of any_cast gives null
// instead of throwing when `more` is empty or holds another type, and the dialog then starts with
// no rows of the given table.
Rows rowsHandedIn(const Opening& opening, const Table& table)
{
    if (const auto* handed = std::any_cast<InstalmentRows>(&opening.arguments.more))
        return handed->rows;
    return Rows(table);
}

// clang-format off
/// Spreads a tuition line over a series; hands the series back once its preview is confirmed.
Dialog tuitionInstalments(const Opening& opening)
{
    // Used here only to suggest the start date. Opened without a row, the dialog falls back on a
    // blank line.
    const Row line = opening.arguments.row.value_or(Row(critems));
    return {
        .caption = "費用分期產生視窗",
        .form = Form{
            Field{"序:", critems.pkno}.readOnly(), Field{"科目代號:", critems.itemno}.readOnly(), br,
            Shown{"科目名稱:", reference::feeItem(), critems.itemno}.width(20),
            Field{"每期金額:", critems.amount}.amount().readOnly(), br,
            Options{"計算方式", seriesMethod, {"日期", "期數"}}.initial(1),
            Options{"期數週期", seriesCycle, {"天", "月"}}.initial(1), br,
            Field{"間  隔  數", seriesInterval}.initial(0), Field{"期　　數", seriesCount}.initial(0), br,
            Field{"開始日期", seriesStart}.initial(line[critems.exdate]), Field{"終止日期", seriesEnd},
        },
        .accept = [](Screen& screen) -> Verdict {
            // Computes the rows from the line on the screen, its amount and the boxes. A refusal
            // is returned before the preview opens.
            const auto series = tuitionSeries(screen.record(), seriesOf(screen, DateSeries::Kind::Tuition),
                                              screen[critems.amount]);
            if (series.refused())
                return series.refusal();
            const auto confirmed = screen.open("lookdebts", {.more = InstalmentRows{*series}});
            // Quitting the preview refuses this dialog's acceptance as well, without a message, so
            // no series is handed back.
            if (!confirmed)
                return Refusal{};
            // Takes the rows the preview returned, not the series computed above, because the
            // amounts may have been changed there. The cast throws on any other type, so the
            // preview must keep handing back InstalmentRows.
            screen.result().more = std::any_cast<InstalmentRows>(confirmed->more);
            return {};
        },
        .okCaption = "計算",
        .quitCaption = "取消",
    };
}

/// The series before it replaces the line; its amounts can still be changed.
Dialog tuitionPreview(const Opening& opening)
{
    // The grid and the accept callback share these rows, so amounts edited in the grid are the
    // ones handed back.
    const auto rows = std::make_shared<Rows>(rowsHandedIn(opening, critems));
    return {
        .caption = "分期資料瀏覽視窗",
        .form = Lines{rows, {
            Field{"科目代號", critems.itemno}.readOnly(),
            Shown{"科目名稱", reference::feeItem(), critems.itemno}.width(16),
            Field{"金額", critems.amount}.amount(),
            Field{"預計收款日", critems.exdate}.readOnly(),
            Field{"摘要", critems.rem}.readOnly().width(24),
        }}.fixedRows().height(10),
        .accept = [rows](Screen& screen) -> Verdict {
            screen.result().more = InstalmentRows{*rows};
            return {};
        },
        .okCaption = "確認",
    };
}

/// One sundry fee's instalments. Opened with the fee as `row`, its instalments in `more` and the registration's mode;
/// hands back the fee, with its raised counter, and the instalments.
Dialog sundryInstalmentEditor(const Opening& opening)
{
    const auto rows = std::make_shared<Rows>(rowsHandedIn(opening, critemo2));
    // A missing mode counts as viewing, so an opener has to pass another mode explicitly to allow
    // changes.
    const bool editing = opening.arguments.mode.value_or(Mode::View) != Mode::View;
    const Settings& settings = opening.site.settings();
    // Numbers run from 1 to 4, while the caption characters and the settings count from 0. Number
    // 2 takes the character at position 1, giving 備註二, and is shown or hidden by
    // remarkColumnsShown[1].
    const auto remark = [&](int number, const TextColumn& column) {
        return Field{"備註" + QString("一二三四").mid(number - 1, 1), column}.width(12)
            .visibleIf(settings[setting::remarkColumnsShown[number - 1]]);
    };
    Lines lines{rows, {
        Code{"科目代號", critemo2.itemno, reference::feeItem()},
        Shown{"科目名稱", reference::feeItem(), critemo2.itemno}.width(16),
        Field{"金額", critemo2.amount}.amount(),
        Field{"預計收款日", critemo2.exdate},
        Field{"摘要", critemo2.rem}.phrase().width(16),
        remark(1, critemo2.rem1), remark(2, critemo2.rem2), remark(3, critemo2.rem3), remark(4, critemo2.rem4),
        Tick{"刪除", critemo2.delmark},
        Field{"收費單號", critemo2.itradeno}.readOnly(),
        Field{"收費序", critemo2.cpkno}.readOnly().width(4),
        Field{"序", critemo2.pkno}.readOnly().width(4),
    }};
    // An instalment leaves only by its tick, at the registration's save, which takes its charge line with it.
    lines.height(10).withoutInsert().withoutRemove().withoutCopy().reached(
        [rows](Screen& screen, Row& instalment) { startInstalment(screen.record(), *rows, instalment); });
    if (!editing)
        lines.readOnly();
    return {
        .caption = "分期明細修改視窗",
        .form = Vertical{
            Form{
                Field{"雜  費  序", critemo.pkno}.readOnly(), Field{"科目代號", critemo.itemno}.readOnly(),
                Shown{"科目名稱", reference::feeItem(), critemo.itemno}.width(16), br,
                Field{"期　　數", critemo.tnum}.quantity().readOnly(),
                Field{"每期金額", critemo.othprice}.amount().readOnly(),
            },
            lines,
        },
        .accept = [rows, editing](Screen& screen) -> Verdict {
            // When viewing, acceptance is refused before any row is numbered, so nothing goes back
            // to the opener.
            if (!editing)
                return Refusal{};
            // A line typed where the cursor never moved on has not been reached yet.
            for (Row& instalment : *rows) {
                // Blank lines get no number, though they remain among the rows handed back.
                if (!isBlankInstalment(instalment))
                    numberInstalment(screen.record(), instalment);
            }
            // Read after the loop, since numbering works on this record and its raised counter has
            // to go back with the fee.
            screen.result().row = screen.record();
            screen.result().more = InstalmentRows{*rows};
            return {};
        },
        .foot = editing ? Dialog::Foot::OkAndQuit : Dialog::Foot::Quit,
        .okCaption = "結　　束\\<C",
        .quitCaption = editing ? "取消" : "結　　束\\<C",
        .buttons = {Button{"產生分期\\<G", [rows, editing](Screen& screen) {
            if (!editing)
                return;
            const auto asked = screen.open("critemo2pay", {.row = screen.record()});
            // Quitting the series dialog leaves the existing instalments untouched.
            if (!asked)
                return;
            const auto series = std::any_cast<DateSeries>(asked->more);
            // Blank lines go first, so the question below is asked only when real instalments
            // exist.
            rows->removeIf([](const Row& instalment) { return isBlankInstalment(instalment); });
            // Agreeing only ticks the old instalments for deletion; they stay in the list and the
            // new ones are added after them.
            if (!rows->empty() && screen.ask("Y 是否刪除原有分期資料？"))
                tickAll(*rows);
            // Held by reference, so changes made to the fee while generating reach the screen's
            // record and not a copy.
            Row& fee = screen.record();
            if (const auto made = sundryInstalments(fee, series, fee[critemo.itemno], fee[critemo.othprice]);
                !made.refused())
                for (const Row& instalment : *made)
                    rows->add(instalment);
            screen.rewind(*rows);
        }}.icon("date_range").whileEditing()},
        .endsByF3 = true,
    };
}

/// Asks for the series of a sundry fee's instalments, and hands it back once it is sound.
Dialog sundryInstalmentSeries(const Opening& opening)
{
    const Row fee = opening.arguments.row.value_or(Row(critemo));
    // Suggests the fee's own number of periods, but at least 1: a tnum of 6 gives 6, while an
    // empty or zero one gives 1.
    const int count = std::max(1, fee[critemo.tnum].toString().toInt());
    return {
        .caption = "雜費分期產生視窗",
        .form = Form{
            Field{"間  隔  數", seriesInterval}.initial(1), br,
            Field{"開始日期", seriesStart}, br,
            Field{"終止日期", seriesEnd}.enabledIf([](Screen& screen) { return !byCount(screen); }), br,
            Options{"期數週期", seriesCycle, {"天", "月"}}.initial(2), br,
            Options{"計算方式", seriesMethod, {"日期", "期數"}}.initial(1), br,
            Field{"期　　數", seriesCount}.initial(count),
        },
        .accept = [](Screen& screen) -> Verdict {
            // The dates are worked out here only to see whether the series is refused; they are
            // then dropped. The series itself goes back, and the editor makes the instalments from
            // it.
            const DateSeries series = seriesOf(screen, DateSeries::Kind::Sundry);
            if (const auto dates = seriesDates(series); dates.refused())
                return dates.refusal();
            screen.result().more = series;
            return {};
        },
        .okCaption = "計算",
        .quitCaption = "取消",
    };
}
// clang-format on

} // namespace

// Two of these names, lookdebts and critemo2pay, are opened by string from the dialogs above, so
// change them in both places together.
void addInstalmentDialogs(Registry& registry)
{
    registry.add("debtments", tuitionInstalments);
    registry.add("lookdebts", tuitionPreview);
    registry.add("critemo2", sundryInstalmentEditor);
    registry.add("critemo2pay", sundryInstalmentSeries);
}

} // namespace kesta
