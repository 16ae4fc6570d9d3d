// The visit follow-up report `ptrace`.

#include "crm/reports/visit_follow_up.h"
#include "crm/screens/crm_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// These columns belong to no table row of ctmrec or ctm. The criteria boxes and the reads in
// followUp's run name the same objects, which is how a typed value reaches the report.
const TextColumn productText{"comgood", 20}, memberName{"ctmname", 60}, companyName{"ctmname2", 60};
const IntegerColumn outcome{"contype"}, sexChoice{"sex"}, birthMonth{"monthno"}, order{"ptype"};
const TextColumn remark1{"sysfld01", 20}, remark2{"sysfld02", 20}, remark3{"sysfld03", 20}, remark4{"sysfld04", 20};
// Position ties a box to its criterion: remarkBox(1) edits remark1, which is remarks[0] here and
// fills criteria.remarks[0]. Reordering the array would put a remark under another one's caption.
const std::array<const TextColumn*, 4> remarks{&remark1, &remark2, &remark3, &remark4};

// Accepts 0 to 12, both ends included; 0 stands for all months, as the label beside the box says.
// It serves the box itself and is run again before the report is read.
Verdict checkMonth(Screen& screen)
{
    if (screen[birthMonth] < 0 || screen[birthMonth] > 12)
        return Refusal{"S 出生月份請輸入 0 至 12"};
    return {};
}

// clang-format off
ReportDialog followUp(const Opening& opening)
{
    // Captures nothing, because the dialog keeps it after followUp has returned; whatever it needs
    // comes from the screen it is given.
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // Repeating the check here keeps a month such as 13 from reaching visitFollowUp, whatever
        // happened at the box.
        if (const Verdict month = checkMonth(screen); month.refused())
            return month.refusal();
        // The choices travel as plain numbers counted from 1, so sex 4 is the fourth caption, 全部.
        // The order is cast to FollowUpOrder without a range check, so that enumeration has to
        // follow the captions of 列印格式.
        FollowUpCriteria criteria{
            .codes = screen.range(ctmrec.ctmno),
            .created = screen.range(ctmrec.datadate),
            .lastContact = screen.range(ctmrec.lastdate),
            .nextContact = screen.range(ctmrec.nextdate),
            .expectedDeal = screen.range(ctmrec.pclsdate),
            .birthdates = screen.range(ctm.birthdate),
            .outcome = screen[outcome].toInt(),
            .competingProduct = screen[productText],
            .grade = screen[ctmrec.ctmgrade],
            .trade = screen[ctmrec.wktype],
            .area = screen[ctmrec.areaname],
            .staff = screen[ctmrec.salesno],
            .memberName = screen[memberName],
            .companyName = screen[companyName],
            .sex = screen[sexChoice].toInt(),
            .birthMonth = screen[birthMonth].toInt(),
            .order = FollowUpOrder(screen[order].toInt()),
        };
        // The bound must equal the size of remarks; a fifth remark needs both changed, and another
        // remarkBox in the form.
        for (int i = 0; i < 4; ++i)
            criteria.remarks[i] = screen[*remarks[i]];
        return unlessEmpty(visitFollowUp(screen.db(), criteria), "W無此資料");
    };
    const Settings& settings = opening.site.settings();
    // Counts from 1 for the caption and from 0 for the array. It captures by reference, which
    // holds because it is called only while the dialog below is being built.
    const auto remarkBox = [&](int n) { return Field{followUpRemarkCaption(settings, n), *remarks[n - 1]}.width(20); };
    return {
        .caption = "拜訪追蹤查詢系統",
        .criteria = Horizontal{
            Form{
                RangeField{"客戶會員代號 從", ctmrec.ctmno, {ctmrec.ctmno, "seekctm"}}, br,
                RangeField{"建檔日期 從", ctmrec.datadate}.fromLowest().toHighest(), br,
                RangeField{"最近聯絡日從", ctmrec.lastdate}.fromLowest().toHighest(), br,
                RangeField{"下次聯絡日從", ctmrec.nextdate}.fromLowest().toHighest(), br,
                RangeField{"預計成交日從", ctmrec.pclsdate}.fromLowest().toHighest(), br,
                RangeField{"出生日期 從", ctm.birthdate}.toToday(), br,
                Options{"處理情況", outcome, {"成功", "失敗", "其他原因"}}.initial(1), br,
                Options{"性        別", sexChoice, {"男", "女", "公司", "全部"}}.initial(4), br,
                Horizontal{Field{"出生月份", birthMonth}.width(2).check(checkMonth), Label{"0表全部月份"}}, br,
                Options{"列印格式", order, {"地區別", "客戶等級", "下次聯絡日", "行業別", "競爭產品", "預計成交日"}}.initial(1).perRow(3),
            },
            Form{
                Field{"競爭品名", productText}, br,
                Field{"客戶等級", ctmrec.ctmgrade}, br,
                Field{"行  業  別", ctmrec.wktype}, br,
                List{"地  區  別", ctmrec.areaname, ctmarea.areaname}.orTyped(), br,
                List{"主要業務", ctmrec.salesno, sales.salesno, {}, sales.salesname}.orTyped(), br,
                Field{"客戶名稱", memberName}.width(30).chinese(), br,
                Field{"公司名稱", companyName}.width(30).chinese(), br,
                remarkBox(1), br, remarkBox(2), br, remarkBox(3), br, remarkBox(4),
            },
        },
        .layouts = {{"rpptrace", "拜訪追蹤查詢表"}},
        .run = run,
    };
}
// clang-format on

} // namespace

void addFollowUpReport(Registry& registry)
{
    registry.add("ptrace", followUp);
}

} // namespace kesta
