// The member edition's report screens: the member lists, the lists by status and payment, and the value reports.

#include "members/screens/members_screens.h"

#include "framework/controls/condition_panel.h"
#include "framework/screens/screens.h"
#include "members/reports/member_edition_lists.h"
#include "members/reports/membership_reports.h"
#include "members/reports/value_reports.h"
#include "members/screens/member_ticking.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

// Criteria that belong to no table. Several dialogs share them, so a column such as `order` means
// whatever the options of its own dialog say.
const TextColumn chosenLayout{"layout", 10};
const TextColumn month{"month", 6};
const IntegerColumn order{"order"};
const IntegerColumn kindOfChange{"kind"};
const IntegerColumn recentMonths{"months"};
const FlagColumn withAddress{"withaddress"};

// The hint is a parameter because the payment report words it differently; `orTyped` also lets the
// user enter a kind that the list does not offer.
Field kindBox(const QString& hint = "(空白表示全部)")
{
    return List{"會員類別", ctm.ckindno, ckind.ckindno}.orTyped().tip(hint);
}

// Repeats the hint as a label, so that the meaning of an empty box can be read without hovering
// over it.
Element kindRow(const QString& hint = "(空白表示全部)")
{
    return Horizontal{kindBox(hint), Label{hint}, Stretch{}};
}

// The dialogs do not name the column here, yet each report reads this range back as
// `screen.range(ctm.ctmno)`. The reference and that column have to stay in step.
RangeField memberCodes()
{
    return RangeField{"會員代號 從", reference::member()};
}

// For reports whose query can itself refuse, say over a criterion. Such a refusal reaches the user
// in its own words, and a job without rows gets the usual message instead of an empty printout.
Outcome<Printout> unlessRefusedOrEmpty(const Outcome<ReportJob>& job)
{
    // Has to come before `*job`, since a refused outcome holds no job to read.
    if (job.refused())
        return job.refusal();
    return unlessEmpty(*job, "S 查無資料");
}

// Gives the six digits that the `month` criterion holds. March 2026 becomes "2026" and "03", so
// "202603"; without the zero it would be "20263" and one digit short.
QString monthOf(Date date)
{
    return QString::number(date.year()) + zeroFilled(date.month(), 2);
}

// The member lists

Outcome<Printout> printRoster(Screen& screen, bool withStatus)
{
    // The roster prints the members ticked on the screen and does not query by the criteria
    // itself. `rosterColumns` names what the ticked rows must carry for `memberRoster`.
    const auto ticked = tickedMembers(screen, rosterColumns());
    if (ticked.refused())
        return ticked.refusal();
    // The chosen layout is passed on along with the rows, and `withStatus` is the `edition` flag
    // of the dialog that was opened.
    return Printout(memberRoster(*ticked, screen[chosenLayout], withStatus));
}

/// The member list, and with `edition` its twin of the member edition, which adds the membership sheet.
ReportDialog memberList(bool edition)
{
    // One list serves both the print options and the dialog's own layouts, so the user cannot pick
    // a layout that the dialog does not know. The added sheet must be pushed before either of them
    // reads the list.
    ReportLayouts layouts{{"rpmeb", "一 般"}, {"rpmeb1", "地 址"}, {"rpmeb3", "電話加傳真"}};
    if (edition)
        layouts.push_back({"rpmeb4", "會籍表"});
    // Plain numbers without a leading zero, unlike the months that `monthOf` writes.
    const QStringList months{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // clang-format off
    return {
        .caption = edition ? "會員清冊資料明細報表" : "會員資料明細報表",
        .criteria = Vertical{
            Form{
                memberCodes(), br,
                Field{"地        址", ctm.addressc}.width(50).chinese(), br,
                layoutOptions("列印方式", chosenLayout, layouts), br,
                kindBox(), List{"生日月份", birthMonth, months},
            },
            ConditionPanel{},
        },
        .layouts = layouts,
        .run = [edition](Screen& screen, const OutputRequest&) { return printRoster(screen, edition); },
    };
    // clang-format on
}

// The lists by status and payment

ReportDialog validityReport(const Opening& opening)
{
    // Taken once at opening and used for both ends of the expiry range, so the untouched dialog
    // covers a single day.
    const Date today = opening.site.today();
    // Captures nothing and reads the criteria from the screen when the report runs, so changes
    // made after opening count. Options are numbered from 1: 2 is the order by expiry date, and
    // any other value leaves the order by member code.
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        return Printout(validityList(screen.db(), {
                                                      .codes = screen.range(ctm.ctmno),
                                                      .kind = screen[ctm.ckindno],
                                                      .validUntil = screen.range(ctm.atvdate),
                                                      .withAddress = screen[withAddress],
                                                      .byDate = screen[order] == 2,
                                                  }));
    };
    // clang-format off
    return {
        .caption = "會員有效期限明細報表",
        .criteria = Form{
            memberCodes(), br,
            kindRow(), br,
            RangeField{"會員到期 從", ctm.atvdate}.from(today).to(today), br,
            Tick{"列印地址", withAddress}, br,
            Options{"排序方法", order, {"依客戶會員代號", "依會員到期日"}}.initial(1),
        },
        .layouts = {{"rpctmend2"}},
        .run = run,
    };
    // clang-format on
}

ReportDialog statusChangeReport(const Opening& opening)
{
    // The number of the chosen option is cast straight to `ChangeCriteria::Kind`. The three
    // options therefore have to keep the order of that enumeration; a new one put between them
    // would shift the meaning of those after it without any error from the compiler.
    const auto run = [](Screen& screen, const OutputRequest&) {
        return unlessEmpty(statusChangeList(screen.db(),
                                            {
                                                .codes = screen.range(ctm.ctmno),
                                                .changed = screen.range(ctm.chgdate),
                                                .kind = ChangeCriteria::Kind(screen[kindOfChange].toInt()),
                                            }),
                           "S 查無資料");
    };
    // clang-format off
    return {
        .caption = "會員期間休退會明細",
        .criteria = Form{
            memberCodes(), br,
            RangeField{"會員到期 從", ctm.chgdate}.from(earliestMembershipEnd(opening.site.db())).toToday(), br,
            Options{"查詢類別", kindOfChange, {"休會", "退會", "全部"}}.initial(1),
        },
        .layouts = {{"rpdayctms"}},
        .run = run,
    };
    // clang-format on
}

// Needs nothing from the site to build its criteria, so it takes no `Opening`; the database is
// reached through the screen when the report runs.
ReportDialog paymentWayReport()
{
    // Both text criteria may stay empty, which the labels beside them promise to mean all. They
    // are handed on as typed, so `paymentWayList` has to treat an empty text as no condition.
    const auto run = [](Screen& screen, const OutputRequest&) {
        return unlessEmpty(paymentWayList(screen.db(),
                                          {
                                              .codes = screen.range(ctm.ctmno),
                                              .paymentPart = screen[ctm.payment],
                                              .kind = screen[ctm.ckindno],
                                          }),
                           "S 查無資料");
    };
    // clang-format off
    return {
        .caption = "會員繳費方式明細表",
        .criteria = Form{
            memberCodes(), br,
            Horizontal{Field{"付款方式", ctm.payment}.width(20).phrase(), Label{"(空白表全部)"}, Stretch{}}, br,
            kindRow("(空白表全部)"),
        },
        .layouts = {{"rpmebpway"}},
        .run = run,
    };
    // clang-format on
}

// The value reports

ReportDialog valueListReport(const Opening& opening)
{
    // The first value of each pair is what `chosenLayout` holds after a choice; the second is the
    // caption the user sees.
    const ReportLayouts layouts{{"rpmrvlist1", "直式"}, {"rpmrvlist2", "橫式"}};
    const auto run = [](Screen& screen, const OutputRequest&) {
        // The layout also shapes the data: `across` is set by comparing with the name
        // "rpmrvlist2", so renaming that layout above without changing this text would send rows
        // made for the upright form to the wide one. For the order, option 2 sorts by date and
        // everything else by member.
        const ValueListCriteria criteria{
            .codes = screen.range(ctm.ctmno),
            .kind = screen[ctm.ckindno],
            .dates = screen.range(mrvalue.datadate),
            .order = screen[order] == 2 ? ValueListCriteria::Order::ByDate : ValueListCriteria::Order::ByMember,
            .across = screen[chosenLayout] == "rpmrvlist2",
        };
        // The decimals are read at the time of printing and passed in, since `valueList` is given
        // the database and not the site.
        return unlessEmpty(valueList(screen.db(), criteria, screen.site().decimals().amount), "S 查無資料");
    };
    // clang-format off
    return {
        .caption = "會員數值記錄明細表",
        .criteria = Form{
            memberCodes(), br,
            kindRow(), br,
            RangeField{"記錄期間 從", mrvalue.datadate}.from(earliestMembershipEnd(opening.site.db())).toToday(), br,
            Options{"排序方式", order, {"依會員", "依日期"}}.initial(1), br,
            layoutOptions("報表格式", chosenLayout, layouts),
        },
        .layouts = layouts,
        .run = run,
    };
    // clang-format on
}

// Combines a month with a number of recent months; the criteria start at the present month and 1.
ReportDialog measuringReport(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // Goes through `unlessRefusedOrEmpty` because `measuringTotals` returns an outcome that
        // may be a refusal, whereas the lists above give a job directly.
        return unlessRefusedOrEmpty(measuringTotals(screen.db(), {
                                                                     .month = screen[month],
                                                                     .months = screen[recentMonths].toInt(),
                                                                     .codes = screen.range(ctm.ctmno),
                                                                     .kind = screen[ctm.ckindno],
                                                                 }));
    };
    // Attached to the months box as its check, so the bounds are enforced at the field and not in
    // the report. 1 and 6 pass, 0 and 7 are refused; an empty verdict means the value is accepted.
    const auto monthsInRange = [](const Row& criteria) -> Verdict {
        if (criteria[recentMonths] < 1 || criteria[recentMonths] > 6)
            return Refusal{"W月數須介於 1 至 6"};
        return {};
    };
    // clang-format off
    return {
        .caption = "會員期間量身總計表",
        .criteria = Form{
            memberCodes(), br,
            kindRow(), br,
            Field{"查詢年月", month}.initial(monthOf(opening.site.today())).tip("西元年月六碼,例如 202601"), br,
            Horizontal{Field{"明細資料以最近", recentMonths}.width(2).initial(1).check(monthsInRange), Label{"個月內沒量身者(至少一個月)"}, Stretch{}},
        },
        .layouts = {{"rptmrvalue"}},
        .run = run,
    };
    // clang-format on
}

// Here the month is the start of the period, not its end, and no number of months is asked for. It
// too begins at the present month, which the user will mostly want to set back.
ReportDialog yearOfValuesReport(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        return unlessRefusedOrEmpty(yearOfValues(screen.db(), {
                                                                  .month = screen[month],
                                                                  .codes = screen.range(ctm.ctmno),
                                                                  .kind = screen[ctm.ckindno],
                                                              }));
    };
    // clang-format off
    return {
        .caption = "會員年度量身明細表",
        .criteria = Form{
            memberCodes(), br,
            kindRow(), br,
            Field{"起始年月", month}.initial(monthOf(opening.site.today())).tip("西元年月六碼,例如 202601"),
        },
        .layouts = {{"rptymrvalue"}},
        .run = run,
    };
    // clang-format on
}

// Labels, the family tree and the memberships of a period

ReportDialog labels()
{
    // Takes the whole site where the other reports pass the database. The conditions come from the
    // `ConditionPanel` in the criteria below; without that panel on the form there would be
    // nothing for `customConditionsOf` to collect.
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        return unlessRefusedOrEmpty(memberLabels(screen.site(), {
                                                                    .codes = screen.range(ctm.ctmno),
                                                                    .area = screen[ctm.areano],
                                                                    .district = screen[ctm.placeno],
                                                                    .conditions = customConditionsOf(screen),
                                                                }));
    };
    // clang-format off
    return {
        .caption = "客戶會員標籤列印",
        .criteria = Vertical{
            Form{
                memberCodes(), br,
                List{"郵遞區號", ctm.areano, ctmarea.areano, {}, ctmarea.areaname}, br,
                List{"區　　別", ctm.placeno, ctmarea.areaname, ctmarea.areano},
            },
            ConditionPanel{},
        },
        .layouts = {{"lplabelc"}},
        .run = run,
    };
    // clang-format on
}

// The upper end of the generation range is looked up while the dialog is being built, so the
// untouched range runs from 0 to the highest generation stored at that moment.
ReportDialog familyTreeReport(const Opening& opening)
{
    // Both ranges are read when the report runs; an empty tree ends in the message and not in a
    // blank print.
    const auto run = [](Screen& screen, const OutputRequest&) {
        return unlessEmpty(
            familyTree(screen.db(), {.codes = screen.range(ctm.ctmno), .generations = screen.range(ctm.datingno)}),
            "S 查無資料");
    };
    // clang-format off
    return {
        .caption = "會員關係族譜明細列印",
        .criteria = Form{
            memberCodes(), br,
            RangeField{"絕對代數 從", ctm.datingno}.from(0).to(highestGeneration(opening.site.db())),
        },
        .layouts = {{"rpmebdi"}},
        .run = run,
    };
    // clang-format on
}

// One dialog for two reports. `ending` picks the date column, the query, the caption and the
// layout: with true these are `enddate`, `membershipsEnding` and "rpctmend", with false `indate`,
// `membershipsBegun` and "rpctmitem".
ReportDialog membershipReport(const Opening& opening, bool ending)
{
    // The flag is captured by value because the function runs long after `membershipReport` has
    // returned. The column whose range is read here must be the one the form below offers, which
    // holds as long as both choose by the same flag.
    const auto run = [ending](Screen& screen, const OutputRequest&) {
        const MembershipCriteria criteria{.dates = screen.range(ending ? ctmitem.enddate : ctmitem.indate),
                                          .type = screen[ctmitem.idnameno]};
        return unlessEmpty(ending ? membershipsEnding(screen.db(), criteria) : membershipsBegun(screen.db(), criteria),
                           "S 查無資料");
    };
    // Looked up once, ahead of the form, and used as the start of whichever range is shown. The
    // end of either range is today.
    const Date earliest = earliestMembershipEnd(opening.site.db());
    // clang-format off
    return {
        .caption = ending ? "期間會籍到期明細" : "會員會籍查詢報表",
        .criteria = Form{
            ending ? RangeField{"會籍到期 從", ctmitem.enddate}.from(earliest).toToday()
                   : RangeField{"入會日期 從", ctmitem.indate}.from(earliest).toToday(), br,
            Horizontal{Code{"會籍代號", ctmitem.idnameno, reference::membershipType()}.withName(), Label{"(空白表示全部)"}, Stretch{}},
        },
        .layouts = {{ending ? "rpctmend" : "rpctmitem"}},
        .run = run,
    };
    // clang-format on
}

} // namespace

// The names are what other screens open these dialogs by; the member editors, for instance, print
// through "pmeb".
void addMemberEditionReports(Registry& registry)
{
    // `memberList` takes a flag and not an `Opening`, so a small function fixes the flag for each
    // of the two names.
    registry.add("pmeb", [] { return memberList(false); });
    registry.add("pmeb2", [] { return memberList(true); });
    registry.add("pctmend2", validityReport);
    registry.add("pdayctms", statusChangeReport);
    registry.add("pmebpway", paymentWayReport);
    registry.add("pmrvlist", valueListReport);
    registry.add("ptmrvalue", measuringReport);
    registry.add("ptymrvalue", yearOfValuesReport);
    registry.add("plabelc", labels);
    registry.add("pmebdi", familyTreeReport);
    // The same builder under two names; the flag is fixed here, and the opening is passed on.
    registry.add("pctmend", [](const Opening& opening) { return membershipReport(opening, true); });
    registry.add("pctmitem", [](const Opening& opening) { return membershipReport(opening, false); });
}

} // namespace kesta
