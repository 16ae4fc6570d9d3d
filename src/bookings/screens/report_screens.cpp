/*
 * Builds the dialogs of the booking reports and registers each under its program name. A dialog is
 * made from an `Opening`: a criteria form, one print layout and a `run` function that reads the
 * form back into a criteria struct, calls the report over the screen's database and returns a
 * printout or a refusal. The period lists and the statistics each share one dialog function, which
 * takes the report as a function pointer and a flag for the field that only some of them have. The
 * column given to a form field is also the key by which `run` reads it, so the two must change
 * together.
 */
#include "bookings/reports/attendance_statistics.h"
#include "bookings/reports/daily_sales.h"
#include "bookings/reports/month_grids.h"
#include "bookings/reports/period_lists.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const TextColumn courseSearched{"schjno", 10};
const TextColumn teacherSearched{"tsalesno", 10};
const TextColumn equipmentSearched{"goodno", 20};

using PeriodList = ReportJob (*)(const Reader&, const PeriodListCriteria&);

// clang-format off
ReportDialog periodList(const Opening& opening, QString caption, QString dateCaption, QString layout, PeriodList list,
                        bool byEquipment)
{
    Form criteria{
        RangeField{"會員代號 從", reference::member()}.from(QString()), br,
        RangeField{dateCaption + " 從", boclass.bodate}.to(opening.site.today()), br,
        Horizontal{Code{"課程代號", courseSearched, reference::course()}, Label{QString("(空白表全部)")}}, br,
        Horizontal{Code{"教師代號", teacherSearched, reference::staff()}, Label{QString("(空白表全部)")}},
    };
    // Only the lists by equipment have this field. `run` tests the same flag before it reads
    // `equipmentSearched`, so the column is not looked up on a form that lacks it, and the
    // criterion is then an empty string.
    if (byEquipment) {
        criteria.elements.push_back(br);
        criteria.elements.push_back(Horizontal{
            Code{"設備代號", equipmentSearched, Reference{goods.goodno, "seekgood2", goods.goodname}},
            Label{QString("(空白表全部)")}});
    }
    // `list` and `byEquipment` are captured by value because the dialog calls `run` after this
    // function has returned.
    return {
        .caption = caption,
        .criteria = std::move(criteria),
        .layouts = {{layout, caption}},
        .run = [list, byEquipment](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The caption of the date range differs from list to list, but the range is read under
            // `boclass.bodate` for all of them.
            const PeriodListCriteria criteria{
                .members = screen.range(ctm.ctmno),
                .dates = screen.range(boclass.bodate),
                .course = screen[courseSearched],
                .teacher = screen[teacherSearched],
                .equipment = byEquipment ? screen[equipmentSearched] : QString(),
            };
            // The lists return a plain job and have no way to refuse, so the message for a run
            // that finds nothing is supplied here.
            return unlessEmpty(list(screen.db(), criteria), "S 查無資料");
        },
    };
}

const NumberColumn ticketPrice{"ptickprice", 14, 4};

using Statistics = ReportJob (*)(const Reader&, const AttendanceStatisticsCriteria&);

// `priced` decides three things that must agree: whether the form has the ticket price, whether
// `run` reads it and whether `opened` may preset it. Without it the report gets a price of 0.
ReportDialog statistics(const Opening& opening, QString caption, QString layout, Statistics report, bool priced)
{
    Form criteria{
        RangeField{"課程代號 從", reference::course()}.from(QString()), br,
        RangeField{"上課期間 從", inclass.indate}.to(opening.site.today()), br,
        RangeField{"會員代號 從", reference::member()}.from(QString()), br,
        RangeField{"設備代號 從", Reference{goods.goodno, "seekgood2", goods.goodname}}.from(QString()),
    };
    if (priced) {
        criteria.elements.push_back(br);
        criteria.elements.push_back(Field{"票卷金額", ticketPrice}.amount().name("getkey1"));
    }
    return {
        .caption = caption,
        .criteria = std::move(criteria),
        .layouts = {{layout, caption}},
        .run = [report, priced](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const AttendanceStatisticsCriteria criteria{
                .courses = screen.range(schjob.schjno),
                .dates = screen.range(inclass.indate),
                .members = screen.range(ctm.ctmno),
                .equipment = screen.range(goods.goodno),
                .ticketPrice = priced ? screen[ticketPrice] : Decimal(),
            };
            return unlessEmpty(report(screen.db(), criteria), "S 查無資料");
        },
        // The site program, which has run by now, may set the screen's property `ptickprice` as the ticket's worth.
        .opened = [priced](Screen& screen) {
            // A property that was never set gives an invalid variant and leaves the field as it
            // is. One that is set but that `parse` rejects puts 0 in the field, while "150" puts
            // in 150.
            if (const QVariant worth = screen.property("ptickprice"); priced && worth.isValid())
                screen[ticketPrice] = Decimal::parse(worth.toString()).value_or(Decimal());
        },
    };
}

const IntegerColumn reportKind{"opkey1"};

ReportDialog dailySalesReport(const Opening& opening)
{
    return {
        .caption = "期間營業業績日報",
        .criteria = Form{
            RangeField{"科目代號 從", reference::feeItem()}.from(QString()), br,
            RangeField{"會員代號 從", reference::member()}.from(QString()), br,
            RangeField{"查詢期間 從", paychai.datadate}.to(opening.site.today()), br,
            Options{"報表種類", reportKind, {"分列式", "總計式"}}.initial(1),
        },
        .layouts = {{"rpdaysale", "期間營業業績日報"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The options count from 1 in the order listed: the form starts at 1, 分列式, and 2, 總計式,
            // asks for the totalled report.
            const DailySalesCriteria criteria{
                .items = screen.range(costi.itemno),
                .members = screen.range(ctm.ctmno),
                .dates = screen.range(paychai.datadate),
                .totalled = screen[reportKind].toInt() == 2,
            };
            const Outcome<ReportJob> job = dailySales(screen.db(), criteria);
            // `dailySales` can refuse by itself. Its refusal is handed on unchanged, and `*job`
            // may be read only after this check.
            if (job.refused())
                return job.refusal();
            return Printout(*job);
        },
    };
}

const TextColumn monthTyped{"monthno", 6};
const IntegerColumn byTickets{"ticketmark"};

ReportDialog monthGridReport(const Opening& opening, QString caption, QString monthCaption, MonthGridKind kind)
{
    // Any kind other than `TeacherCourses` prints with `rpmontotg`, so a further `MonthGridKind`
    // with its own layout needs a branch here.
    const QString layout = kind == MonthGridKind::TeacherCourses ? "rpmontott" : "rpmontotg";
    return {
        .caption = caption,
        .criteria = Form{
            RangeField{"課程代號 從", reference::course()}.from(QString()), br,
            RangeField{"會員代號 從", reference::member()}.from(QString()), br,
            RangeField{"設備代號 從", Reference{goods.goodno, "seekgood2", goods.goodname}}.from(QString()), br,
            Field{monthCaption, monthTyped}.mask("999999").initial(monthOfDate(opening.site.today(), opening.site.dateStyle())), br,
            Tick{"依票券", byTickets},
        },
        .layouts = {{layout, caption}},
        .run = [kind](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const MonthGridCriteria criteria{
                .kind = kind,
                .courses = screen.range(schjob.schjno),
                .members = screen.range(ctm.ctmno),
                .equipment = screen.range(goods.goodno),
                .month = screen[monthTyped],
                .byTickets = screen[byTickets].toInt() == 1,
            };
            // The month on the form was preset in the site's date style, so the same style goes
            // along with the typed text for it to be read alike.
            const Outcome<ReportJob> job = monthGrid(screen.db(), screen.site().dateStyle(), criteria);
            if (job.refused())
                return job.refusal();
            return Printout(*job);
        },
    };
}
// clang-format on

} // namespace

// The registry gets functions that need an `Opening`, so presets such as today's date are worked
// out when a dialog is made and not at registration. The lambdas capture nothing and only fill in
// the fixed arguments.
void addBookingReportScreens(Registry& registry)
{
    registry.add("pdaysale", dailySalesReport);
    registry.add("pmontott", [](const Opening& opening) {
        return monthGridReport(opening, "教師課程堂數統計", "查詢月份", MonthGridKind::TeacherCourses);
    });
    registry.add("pmontotg", [](const Opening& opening) {
        return monthGridReport(opening, "設備課程使用統計", "上課月份", MonthGridKind::Equipment);
    });
    registry.add("pschbon", [](const Opening& opening) {
        return statistics(opening, "課程獎金統計表", "rpschbon", courseBonuses, false);
    });
    // The last argument must suit the report: `ticketUsage` gets the price field, while
    // `courseBonuses` above runs with a price of 0.
    registry.add("ptktot", [](const Opening& opening) {
        return statistics(opening, "票卷使用統計分析", "rptktot", ticketUsage, true);
    });
    // `bookingList` is the one period list registered without the equipment field, so its criteria
    // carry an empty equipment code.
    registry.add("pdboclass", [](const Opening& opening) {
        return periodList(opening, "期間預約明細報表", "預約日期", "rpdboclass", bookingList, false);
    });
    registry.add("pdinclass", [](const Opening& opening) {
        return periodList(opening, "期間預約上課明細", "預約日期", "rpdinclass", attendanceLineList, true);
    });
    registry.add("pdowetick", [](const Opening& opening) {
        return periodList(opening, "期間欠票明細報表", "建檔日期", "rpdowetick", owedTicketList, true);
    });
}

} // namespace kesta
