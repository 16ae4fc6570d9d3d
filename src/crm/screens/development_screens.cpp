// Member development: the daily record `apo`, the monthly target sheet `apogo` (which runs and is adjusted as `apo`),
// their lookups and copy dialogs.

#include "crm/reports/development_print.h"
#include "crm/reports/development_reports.h"
#include "crm/rules/development.h"
#include "crm/screens/crm_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// Decides how month keys are written and read; filling in the month, counting its days and finding
// its weekends must agree on it, or "0115" would be taken for the year 115.
bool writesRocYears(Screen& screen)
{
    return screen.settings()[setting::dateOrder] == DateOrder::Roc;
}

Details detailsOf(const std::vector<DevelopmentPage>& pages)
{
    // One detail for each page in the order of the list. For the target sheet this includes the
    // days off, so they belong to the sheet like its other lines.
    Details details;
    for (const DevelopmentPage& page : pages)
        details.push_back(page.detail());
    return details;
}

/// The page's grid: the categories come from the template or a copy, so only the counts take input.
Lines pageLines(const DevelopmentPage& page, const Fields& counts)
{
    // The columns come from the page's description, so this works for pages that have categories;
    // the days off have none and get a grid of their own.
    Fields columns{LineNumber{*page.lineNo}, Field{"大類別", *page.fname}.width(16).readOnly(),
                   Field{"中類別", *page.mname}.width(16).readOnly(),
                   Field{"細類別", *page.iname}.width(20).readOnly()};
    // The counts follow the categories, and are the part that differs from page to page.
    columns.insert(columns.end(), counts.begin(), counts.end());
    return Lines(page.view, columns).height(12);
}

Field count(const QString& caption, const Column& column)
{
    return Field{caption, column}.width(8).blankZero();
}

/// The five pages, in the order of the template's codes.
std::vector<Tab> categoryTabs(const std::vector<DevelopmentPage>& pages, const std::array<Fields, 5>& counts)
{
    // Titles, pages and counts are matched by position, so the three must keep the same order. The
    // list of pages needs at least five entries; a sixth, such as the days off, is not shown here.
    const QString titles[] = {"GUEST PRODUCTION(1)", "GUEST PRODUCTION(2)", "GUEST PRODUCTION(3)", "來店管理",
                              "SERVICE"};
    std::vector<Tab> tabs;
    for (int i = 0; i < 5; ++i)
        tabs.push_back({titles[i], pageLines(pages[i], counts[i])});
    return tabs;
}

/// Replaces the lines with those of a record that the dialog names, after asking where that would lose some.
Hook copyFrom(const std::vector<DevelopmentPage>& pages, const QString& dialogId, const QString& question,
              const TextColumn& header, const TextColumn& salesperson)
{
    // The dialog's name and the question are copied, as they are temporary texts of the caller.
    // The pages and columns are held by reference, so what is passed must live as long as the
    // hook; the page lists are static and do.
    return [&pages, dialogId, question, &header, &salesperson](Screen& screen) {
        // A document without categories on its first line is replaced without a question.
        // Declining leaves everything as it was.
        if (holdsCategories(screen.document(), pages) && !screen.ask(question))
            return;
        // The dialog answers with a record number; when it is cancelled or left blank, nothing is
        // changed.
        const auto source = screen.choose(dialogId);
        if (!source || source->trimmed().isEmpty())
            return;
        // Of the header, just the salesperson is taken over. The record's own number, date and
        // remarks stay, and so does the salesperson if the number is not found.
        if (const auto stored = screen.db().find(header, *source))
            screen[salesperson] = (*stored)[salesperson];
        copyPages(screen.db(), screen.document(), pages, *source);
    };
}

/// An empty date becomes the working date before the lines are stamped with it.
void dateTheRecord(const DateColumn& date, Screen& screen)
{
    // The working date also fills the field at the start, but the user can clear it; this covers
    // that case when the record is checked.
    if (screen[date].isEmpty())
        screen[date] = screen.today();
}

// clang-format off
std::array<Fields, 5> countsOf(const ApoitemTable& one, const Apoitem2Table& two, const Apoitem3Table& three,
                               const Apoitem4Table& four, const Apoitem5Table& five)
{
    // Position in the array is the page: 0 for the first, 4 for the last. The target tables are
    // passed through here too, so both screens show the same counts under the same captions, and a
    // change here alters both.
    return {
        Fields{count("詢問", one.rqty), count("成功(APO)", one.sqty)},
        Fields{count("詢問", two.rqty)},
        Fields{count("打針數", three.pqty), count("取得姓名", three.gnqty)},
        Fields{count("人數", four.mqty), count("即時入會", four.miqty)},
        Fields{count("數量", five.qty)},
    };
}

RecordScreen dailyRecord()
{
    // The remark is a text of the header, so it is added as a tab here and has no page or detail
    // of its own.
    std::vector<Tab> pages = categoryTabs(recordPages(), countsOf(apoitem, apoitem2, apoitem3, apoitem4, apoitem5));
    pages.push_back({"REMARK", Field{"", apo.remark}.lines(12).phrase("REMARK")});
    // The categories are filled from the template when the record is started, since the grids do
    // not let them be typed. The button replaces them, and the counts, with those of another
    // record.
    return {
        .caption = "會員開發實績建立系統",
        .master = apo_v,
        .details = detailsOf(recordPages()),
        .number = numbering::development(),
        .search = {"aposfmt", Finder::FirstUnlessQuit},
        .browse = {"lookapobrs", Finder::First},
        .print = printWith("papo"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"開發單號", apo.tradeno, "seekapo"}, Field{"建檔日期", apo.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                    Code{"業務代號", apo.salesno, reference::staff()}, Shown{"名　　稱", reference::staff(), apo.salesno}, br,
                    Field{"摘　　要", apo.srem}.width(40).span(2),
                },
                Button{"複製\\<C", copyFrom(recordPages(), "apocopy", "Y此開發單已有資料,是否刪除重新抓入", apo.tradeno, apo.salesno)}
                    .icon("content_copy").whileEditing(),
                Stretch{},
            },
            Tabs(pages),
        },
        .started = [](Screen& screen) { fillFromTemplate(screen.db(), screen.document(), recordPages()); },
        .check = [](Screen& screen) {
            // Fills in a date where there is none and refuses nothing: the empty verdict lets the
            // record through.
            dateTheRecord(apo.datadate, screen);
            return Verdict();
        },
    };
}
// clang-format on

void fillCalendarDays(Screen& screen)
{
    // Runs on entering the field, so a number that is already there is kept. For the key "202602"
    // it gives 28. A key that names no month gives 0, and the next entry tries again. After a
    // change of month the field must be cleared to be worked out anew.
    if (screen[apogo.monthday].isZero())
        screen[apogo.monthday] = daysOfMonthKey(screen[apogo.monthno], writesRocYears(screen));
}

void countWorkingDays(Screen& screen)
{
    // Reads the days off as they stand on the screen, not as stored. It has to run after each
    // change to them, which is why the date and dqty columns call it when left and the weekend
    // button calls it at its end.
    screen[apogo.hwkday] = workingDays(screen[apogo.monthday], screen.lines(apogholi));
}

void fillWeekends(Screen& screen)
{
    // Without a month there is nothing to work from, so the user is told and the days off stay as
    // they are. The cast to void lets the message and the return share one statement.
    if (screen[apogo.monthno].trimmed().isEmpty())
        return void(screen.msgbox("S請輸入月份"));
    Rows& days = screen.lines(apogholi);
    // The question depends on the first row alone: if it has no date, the rows are replaced
    // without asking.
    if (!days.empty() && !days[0][apogholi.holdate].isEmpty() && !screen.ask("Y此單已有資料,是否刪除重新抓入"))
        return;
    // Worked out before the old rows are cleared, so a key that names no month brings a message
    // and leaves the days already entered in place.
    const Rows weekend = weekendDays(screen[apogo.monthno], writesRocYears(screen));
    if (weekend.empty()) {
        screen.msgbox("S無資料");
    } else {
        days.clear();
        // The first pass adds one row for each weekend day, so that the second can use the same
        // index in both lists. Date and note are carried over; the numbers are given afterwards.
        for (const Row& day : weekend)
            days.add()[apogholi.holdate] = day[apogholi.holdate];
        for (int i = 0; i < days.size(); ++i)
            days[i][apogholi.holdnote] = weekend[i][apogholi.holdnote];
        // The days off are the last of the target pages. This numbers the new rows and sets the
        // header's counter for them.
        numberPage(screen.document(), targetPages().back());
    }
    // Also runs when no weekend was found, but not when the user declined. With 31 calendar days
    // and ten new rows whose dqty is 0, the sheet gets 21 working days.
    countWorkingDays(screen);
}

Verdict checkMonth(Screen& screen)
{
    // Tests that a month is given; which texts name a month is decided by monthOfKey.
    if (screen[apogo.monthno].trimmed().isEmpty())
        return Refusal{"S 月份未輸入,請檢查"};
    return {};
}

// clang-format off
RecordScreen targetSheet()
{
    // Takes the first five target pages; the sixth, the days off, is laid out by hand in the last
    // tab.
    std::vector<Tab> pages = categoryTabs(targetPages(), countsOf(apoitemg, apoitemg2, apoitemg3, apoitemg4, apoitemg5));
    pages.push_back({"REMARK", Field{"", apogo.remark}.lines(12).phrase("REMARK")});
    // Entering the calendar days fills them from the month, so the month on the first part of the
    // form should be given before. Leaving a date or a dqty recounts the working days above the
    // grid.
    pages.push_back({"公休", Vertical{
        Form{
            Field{"工作天數", apogo.hwkday}.decimals(1).width(5), Field{"日曆天數", apogo.monthday}.width(3).entered(fillCalendarDays),
                Button{"週休複製", fillWeekends}.icon("weekend").tip("按此鍵可將此月份固定的週休假日(星期六/星期日)代入").whileEditing(),
        },
        Lines{apogholi_v, {
            LineNumber{apogholi.line_no},
            Field{"公休日期", apogholi.holdate}.todayIfEmpty().left(countWorkingDays),
            Field{"說        明", apogholi.holdnote}.width(20),
            Field{"備        註", apogholi.holdrem}.width(20),
            Field{"基數", apogholi.dqty}.decimals(2).width(6).left(countWorkingDays),
        }}.height(10),
    }});
    // Built like the daily record, with a month, a limit and the days off added. It names no
    // print.
    return {
        .caption = "會員開發目標建立系統",
        .master = apogo_v,
        .details = detailsOf(targetPages()),
        .number = numbering::developmentTarget(),
        .search = {"apogosfmt", Finder::FirstUnlessQuit},
        .browse = {"lookapogobrs", Finder::First},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"目標單號", apogo.tradeno, "seekapogo"}, Field{"建檔日期", apogo.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                    Code{"業務代號", apogo.salesno, reference::staff()}, Shown{"名　　稱", reference::staff(), apogo.salesno}, br,
                    Field{"摘　　要", apogo.srem}.width(40).span(2), br,
                    Field{"月　　份", apogo.monthno}.width(6).entered([](Screen& screen) {
                        // Entering an empty month offers the one of today, written as the site
                        // writes years: in May 2026 "202605" or "011505". A month already typed is
                        // not touched.
                        if (screen[apogo.monthno].trimmed().isEmpty())
                            screen[apogo.monthno] = monthKeyOf(screen.today(), writesRocYears(screen));
                    }), Field{"退會上限", apogo.backqty}.width(5),
                },
                Button{"複製\\<C", copyFrom(targetPages(), "apogocopy", "Y此開發目標單已有資料,是否刪除重新抓入", apogo.tradeno, apogo.salesno)}
                    .icon("content_copy").whileEditing(),
                Stretch{},
            },
            Tabs(pages),
        },
        .started = [](Screen& screen) {
            // Fills and numbers the five category pages, and passes over the days off because they
            // have no template code.
            fillFromTemplate(screen.db(), screen.document(), targetPages());
            // Numbers the page that the template skipped, so that its counter agrees with its rows
            // too; with no rows it is 0.
            numberPage(screen.document(), targetPages().back());
        },
        .check = [](Screen& screen) {
            // The month decides the verdict. The date is filled in just for a sheet that passes,
            // so a refused one goes back to the user as it was.
            const Verdict month = checkMonth(screen);
            if (!month.refused())
                dateTheRecord(apogo.datadate, screen);
            return month;
        },
        .window = {.name = "apo"},
    };
}

Lookups recordLookups()
{
    // Shared between the main columns and the browse list. The date stands under another caption
    // when browsing, though it is the same column, so that list writes its own field.
    const Field number{"開發單號", apo.tradeno};
    const Field date{"開發日期", apo.datadate};
    const Field staff{"業務代號", apo.salesno};
    const Field name{"業務名稱", sales.salesname};
    // The salesperson's name comes from the staff table by the code in the record; without this
    // lookup the name column would have no source.
    return {
        .key = apo.tradeno,
        .columns = {number, date, staff, name},
        .rows = from(apo).lookUp({sales.salesname}, sales.salesno == apo.salesno),
        .picker = {"會員開發單資料瀏覽"},
        .chooser = {"會員開發資料查詢"},
        .browse = {
            .caption = "會員開發資料瀏覽",
            .columns = {number, Field{"建檔日期", apo.datadate}, staff, name, Field{"摘要", apo.srem}.width(30)},
        },
        .search = {
            .caption = "會員開發資料查詢視窗",
            .criteria = {
                Code{"開發單號", apo.tradeno, {apo.tradeno, "seekapo"}},
                Code{"業務代號", apo.salesno, reference::staff()}.withName(),
                RangeField{"查詢建檔日期範圍 從:", apo.datadate}.between("至:").toToday(),
            },
        },
    };
}

Lookups targetLookups()
{
    // Used where the sheet's number is called by this caption; the main columns show the same
    // tradeno under the caption of the daily record.
    const Field number{"目標單號", apogo.tradeno};
    const Field staff{"業務代號", apogo.salesno};
    const Field name{"業務名稱", sales.salesname};
    const Field month{"月份", apogo.monthno};
    // The picker and the browse list each name their own columns, as their captions for the date
    // differ. The browse list also names its sorts, which leave out the month.
    return {
        .key = apogo.tradeno,
        .columns = {Field{"開發單號", apogo.tradeno}, Field{"開發日期", apogo.datadate}, staff, name, month},
        .rows = from(apogo).lookUp({sales.salesname}, sales.salesno == apogo.salesno),
        .picker = {"會員開發目標資料瀏覽", {number, Field{"建立日期", apogo.datadate}, staff, name, month}},
        .chooser = {"會員開發目標資料查詢"},
        .browse = {
            .caption = "會員目標資料瀏覽",
            .columns = {number, Field{"建檔日期", apogo.datadate}, staff, name, Field{"摘要", apogo.srem}.width(30), month},
            .sorts = {number, Field{"建檔日期", apogo.datadate}, staff, name, Field{"摘要", apogo.srem}},
        },
        .search = {
            .caption = "開發目標資料查詢視窗",
            .criteria = {
                Code{"目標單號", apogo.tradeno, {apogo.tradeno, "seekapogo"}},
                Code{"業務代號", apogo.salesno, reference::staff()}.withName(),
                RangeField{"查詢建檔日期範圍 從:", apogo.datadate}.between("至:").toToday(),
            },
        },
    };
}

Dialog copyDialog(const QString& caption, const QString& label, const TextColumn& number, const QString& picker)
{
    // The same column is the input, the target of the picker and the answer. That answer is what
    // the copy button's hook receives as the source, so accepting the dialog changes no record by
    // itself.
    return {
        .caption = caption,
        .form = Form{Code{label, number, {number, picker}}},
        .accept = answerWith(number),
    };
}
// clang-format on

// clang-format off
ReportDialog recordPrint(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // No job comes back for a number that is not on file, and the user gets a refusal in place
        // of a printout.
        const auto job = developmentPrint(screen.site(), screen[apo.tradeno]);
        if (!job)
            return Refusal{"此資料不在檔內"};
        return Printout(*job);
    };
    // The number is the key with which the dialog was opened and cannot be changed here, unlike in
    // the dialogs where a number is picked.
    return {
        .caption = "會員開發單資料列印",
        .criteria = Form{Field{"開發單號", apo.tradeno}.initial(opening.arguments.key).readOnly()},
        .layouts = {{"rpapo", "會員開發實績單"}},
        .run = run,
    };
}
// clang-format on

/// A name that the screen's site program may have set in its place.
QString property(Screen& screen, const char* name, const QString& usual)
{
    // An invalid value means that nothing was set, and the usual name stands. A name set to an
    // empty text is valid and does replace it.
    const QVariant set = screen.property(name);
    return set.isValid() ? set.toString() : usual;
}

// A column made just for this dialog, outside the tables of the schema. The form and the run must
// use the same one, since it is how the run finds the day.
const DateColumn reportDay{"querydate"};

// clang-format off
ReportDialog dailyReport(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // Starts with the usual names, each of which is then passed as its own fallback, so a site
        // may replace one and leave the others.
        DailyDevelopmentNames names;
        names.firstVisit = property(screen, "pfname", names.firstVisit);
        names.walkIn = property(screen, "pfname2", names.walkIn);
        names.phone = property(screen, "pfname3", names.phone);
        names.stepUp = property(screen, "pfname4", names.stepUp);
        // The dialog starts with today, but the user can clear the field; an empty day is then
        // read as today again.
        const Date day = screen[reportDay].isEmpty() ? screen.today() : screen[reportDay];
        return Printout(dailyDevelopmentReport(screen.site(), day, names));
    };
    return {
        .caption = "會員開發實績日報表",
        .criteria = Form{Field{"查詢日期", reportDay}.initial(opening.site.today())},
        .layouts = {{"rpdayapo", "會員開發實績日報表"}},
        .run = run,
    };
}

ReportDialog monthlyReport(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        MonthlyDevelopmentNames names;
        names.joiningFee = property(screen, "piname1", names.joiningFee);
        names.monthlyFee = property(screen, "piname2", names.monthlyFee);
        // The properties are numbered from 1 and the list from 0: plans[0] is read from "pcamo1".
        // The text built for the name lasts until the end of the statement, long enough for the
        // call that takes its pointer.
        for (int k = 0; k < names.plans.size(); ++k)
            names.plans[k] = property(screen, qPrintable(QString("pcamo%1").arg(k + 1)), names.plans[k]);
        for (int k = 0; k < names.channels.size(); ++k)
            names.channels[k] = property(screen, qPrintable(QString("paponame%1").arg(k + 1)), names.channels[k]);
        names.splitChannel = property(screen, "pdname", names.splitChannel);
        // Both ends of the period are found through the column on which the range field below is
        // built, so the two must name the same one.
        const Range period = screen.range(apoitem.datadate);
        return Printout(monthlyDevelopmentReport(screen.site(), period.from.toDate(), period.to.toDate(), names));
    };
    // The period starts as the whole current month, not up to today: on 14 May it runs from the
    // 1st to the 31st.
    const Date today = opening.site.today();
    return {
        .caption = "會員開發實績月報表",
        .criteria = Form{RangeField{"本月期間 從", apoitem.datadate}.from(today.firstOfMonth()).to(today.lastOfMonth())},
        .layouts = {{"rpdayapo2", "會員開發實績月報表"}},
        .run = run,
    };
}
// clang-format on

} // namespace

void addDevelopmentScreens(Registry& registry)
{
    // These texts are the links between the screens. "papo" is the print of the daily record, and
    // the two copy dialogs are opened by name from the copy buttons, so a name changed here has to
    // be changed there.
    registry.add("apo", dailyRecord);
    registry.add("apogo", targetSheet);
    registry.add("papo", recordPrint);
    registry.add("pdayapo", dailyReport);
    registry.add("pdayapo2", monthlyReport);
    // One dialog function serves both copies; the lambdas give it the captions, the number column
    // and the picker of each.
    registry.add("apocopy", [] { return copyDialog("會員開發拷貝視窗", "開發單號", apo.tradeno, "seekapo"); });
    registry.add("apogocopy",
                 [] { return copyDialog("會員開發目標拷貝視窗", "目標單號", apogo.tradeno, "seekapogo"); });
    // The search and browse windows and the key fields of the two screens refer to these names, as
    // do the copy dialogs through their pickers.
    addLookups(registry, {.picker = "seekapo", .chooser = "lookapo", .browse = "lookapobrs", .search = "aposfmt"},
               recordLookups);
    addLookups(registry,
               {.picker = "seekapogo", .chooser = "lookapogo", .browse = "lookapogobrs", .search = "apogosfmt"},
               targetLookups);
}

} // namespace kesta
