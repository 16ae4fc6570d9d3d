// A report dialog declared here, worked through its real widgets on both engines.

#include "framework/screens/screens.h"
#include "platform/core/paths.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

// Declares two dialogs, opens them by name through a clerk, and records how often reports run and
// how their output ends. One dialog lists members for real; the other exists for its range fields.
class ReportDialogs : public SiteTest {
protected:
    ReportDialogs()
    {
        // The codes are added out of order, so the ends A0102 and A0950 can come only from
        // comparing them, not from the order of the rows.
        for (const char* code : {"A0300", "A0950", "A0102"})
            addRow(ctm, {{ctm.ctmno, code}, {ctm.ctmname, "會員" + QString(code)}});
        // The names cFrom and cTo must be those under which run hands over the ends of the range,
        // or the criteria line has nothing to show.
        writeFile(site.folder().resolve("rpt/members.yaml"),
                  "title: 會員\ncriteria: [[會員代號, cFrom, cTo]]\ncolumns: [[代號, ctmno], [姓名, ctmname]]");
    }

    ReportDialog members()
    {
        const auto run = [this](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            ++runs;
            const Range codes = screen.range(ctm.ctmno);
            const Rows rows = screen.db().rows(
                from(ctm).select({ctm.ctmno, ctm.ctmname}).where(screen.within(ctm.ctmno)).orderBy({ctm.ctmno}));
            // With no rows this becomes a refusal, which has no printout to attach anything to.
            // Hence finished is set only after the check, and a refused run adds nothing to told.
            auto printout = unlessEmpty({"members", rows, {{"cFrom", codes.from}, {"cTo", codes.to}}}, "S無資料");
            if (!printout.refused())
                printout->finished = [this](bool succeeded) { told.push_back(succeeded); };
            return printout;
        };
        return {.caption = "會員名冊",
                .criteria = Form{RangeField{"會員代號 從", reference::member()}},
                .layouts = {{"members", "名冊"}},
                .run = run};
    }

    int runs = 0;
    std::vector<bool> told;
    CapturedOutput output;
    /// Ranges over three files and one of dates: a given end stands, and an empty file gives empty ends.
    static ReportDialog ranges()
    {
        // The run refuses at once, since this dialog is opened only to read what its fields start
        // with.
        return {.caption = "範圍",
                .criteria =
                    Form{RangeField{"會員代號 從", reference::member()}, br,
                         RangeField{"介紹人 從", introducer, reference::member()}.from(Value("A0300")), br,
                         RangeField{"教師代號 從", reference::staff()}, br,
                         RangeField{"教室代號 從", reference::classroom()}, br, RangeField{"日期 從", charge.datadate}},
                .layouts = {{"members", "名冊"}},
                .run = [](Screen&, const OutputRequest&) -> Outcome<Printout> { return Refusal{"S無資料"}; }};
    }
    // Its name gives the upper field its name, introducer_to, while its ends come from the member
    // file it refers to.
    static inline const TextColumn introducer{"introducer", 10};

    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("pmembers", [this] { return members(); });
                    registry.add("pranges", [] { return ranges(); });
                    addLookups(registry, {.picker = "seekctm"}, [](const Opening&) {
                        return Lookups{.key = ctm.ctmno, .columns = {Field{"代號", ctm.ctmno}}};
                    });
                }}};
};
KESTA_ON_BOTH_ENGINES(ReportDialogs);

TEST_P(ReportDialogs, RangesStartAtTheEndsAndEachClickRunsOnce)
{
    clerk.open("pmembers");
    EXPECT_EQ(clerk.text("會員代號 從"), "A0102");
    EXPECT_EQ(clerk.text("ctmno_to"), "A0950");

    clerk.press("螢幕預視");
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(output.last().report.text().toStdString(),
                testing::AllOf(testing::HasSubstr("會員代號：A0102 ～ A0950"), testing::HasSubstr("A0300 會員A0300")));

    // A right click on the word between the fields copies the lower end into the upper, which
    // narrows the range to one member.
    clerk.type("會員代號 從", "A0300").rightClick("至");
    EXPECT_EQ(clerk.text("ctmno_to"), "A0300");
    clerk.press("螢幕預視");
    EXPECT_EQ(output.last().job.rows.size(), 1);

    // A range with its ends the wrong way round is not turned about: it finds no rows, and the
    // number of outputs stays at the two previews.
    clerk.type("會員代號 從", "A0950").type("ctmno_to", "A0102").press("螢幕預視").acknowledge("無資料");
    EXPECT_EQ(output.outputs.size(), 2u);

    output.failure = "印表機缺紙";
    // An emptied lower end leaves the range open below, so rows are found and the run gets as far
    // as the printer.
    clerk.type("會員代號 從", "").press("印表列印").acknowledge("印表機缺紙");
    // Four clicks make four runs: two previews, the refused one and the failed print.
    EXPECT_EQ(runs, 4);
    // The refused run is missing here, and the print reports false because the output failed after
    // the rows had been found.
    EXPECT_EQ(told, std::vector<bool>({true, true, false}));
    clerk.press("結束離開");
}

TEST_P(ReportDialogs, EachRangeStartsAtTheEndsOfItsOwnFile)
{
    // Again the higher code is added first, to tell the ends of the file from the order of adding.
    addRow(sales, {{sales.salesno, "S7"}});
    addRow(sales, {{sales.salesno, "S2"}});
    clerk.open("pranges");
    // Each pair names the lower field by its label and the upper by its column, with _to added.
    const std::pair<const char*, const char*> ends[] = {{"會員代號 從", "ctmno_to"},
                                                        {"介紹人 從", "introducer_to"},
                                                        {"教師代號 從", "salesno_to"},
                                                        {"教室代號 從", "classno_to"},
                                                        {"日期 從", "datadate_to"}};
    QStringList shown;
    for (const auto& [from, to] : ends)
        shown << clerk.text(from) + "~" + clerk.text(to);
    // The introducer keeps its given A0300 below and takes A0950 from the members above. There are
    // no classrooms, and a date range has no file to take ends from, so both stay empty.
    EXPECT_EQ(shown, QStringList({"A0102~A0950", "A0300~A0950", "S2~S7", "~", "~"}));
}

TEST_P(ReportDialogs, TheBarShowsWhatTheRightsAndTheSettingsAllow)
{
    const QStringList buttons{"prvbtn", "prtbtn", "trsbtn", "exportbtn", "prtsetbtn", "prgsetbtn"};
    // Collects the visible buttons in the order of the list and then leaves the dialog, so that
    // the next opening builds its bar from the settings changed in between.
    const auto shown = [&] {
        QStringList names;
        for (const QString& button : buttons) {
            if (clerk.isShown(button))
                names << button;
        }
        clerk.press("結束離開");
        return names;
    };
    // The third place of these rights is 0, which withholds the preview. As long as no login is
    // required this has no effect, and all six buttons show.
    site.session().rights.set({3, 4}, Rights("1101111111"));
    clerk.open("pmembers", {.cell = {3, 4}});
    EXPECT_EQ(shown(), buttons);

    site.settings().set(setting::loginRequired, true);
    clerk.open("pmembers", {.cell = {3, 4}});
    // With a login required the rights count, and the preview, first in the list, goes.
    EXPECT_EQ(shown(), buttons.sliced(1));

    site.settings().set(setting::hideExportButton, true);
    site.settings().set(setting::hideAdjustButtons, true);
    clerk.open("pmembers", {.cell = {3, 4}});
    // Both settings take away one button each, export and layout adjustment, on top of the preview
    // that the rights still withhold.
    EXPECT_EQ(shown(), QStringList({"prtbtn", "trsbtn", "prtsetbtn"}));
}

} // namespace
} // namespace kesta
