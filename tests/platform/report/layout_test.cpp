/*
 * Checks the reading of layouts written in YAML: faults must name the file and line, a design must
 * show names in place of values, and the examples in the manual must print. The examples are cut
 * from the manual itself, so changing its text changes what is tested here.
 */
#include "platform/report/report_fixture.h"

#include "platform/core/paths.h"
#include "platform/report/exports.h"
#include "platform/report/painting.h"

namespace kesta {
namespace {

using testing::AllOf;

QStringList examplesOfTheManual()
{
    // The dot must match line breaks for an example to span lines, and the lazy match stops at the
    // first closing fence instead of running on to the last.
    const QRegularExpression example("```yaml\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    QStringList examples;
    for (const auto& match : example.globalMatch(QString::fromUtf8(readFile(KESTA_LAYOUT_MANUAL))))
        examples << match.captured(1);
    return examples;
}

TEST(Layouts, FaultsNameTheFileAndTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"columns: [[a, b]]\ntitel: x", "test.yaml 第 2 行：不認得的設定「titel」"},
        {"columns:\n  - [a, b]\n  - [a, b, summ]", "第 3 行：不認得的選項「summ」"},
        {"columns:\n  - [a, 'b {c}', sum]", "第 2 行：這個選項只能用於單一欄位"},
        {"body:\n  - text: ok\n  - text: '{a:money}'", "第 3 行：不認得的格式「money」"},
        {"body:\n  - text: {a}", "第 2 行：這裡應為一段文字"},
        {"title: a\ntitle: b", "第 2 行：「title」重複了"},
        {"title: a\npaper: 0x99999", "第 2 行：「0」應為 10 至 2000"},
        {"title: a\nbody: [\n", "第 3 行：語法錯誤"},
        {"body: &a [{repeat: *a, step: 1}]", "第 1 行：repeat"},
        {"", "第 1 行"},
    };
    for (const auto& [yaml, message] : cases) {
        try {
            readLayout(yaml, "test.yaml");
            ADD_FAILURE() << yaml;
        } catch (const Error& error) {
            EXPECT_THAT(error.message(), Holds(message));
        }
    }
}

TEST(Layouts, ADesignShowsTheNamesAsWritten)
{
    const ReportLayout layout =
        readLayout("title: a\ncriteria: [[會員, cFrom, cTo]]\nbody: [{text: '{dBdate} {ctmName}'}]", "a");
    const Report report = paginate(layout, {"a", Rows(Columns{sample::name})}, {.showsNames = true});
    EXPECT_THAT(report.text(), AllOf(Holds("會員：cFrom ～ cTo"), Holds("dBdate")));
}

TEST(Layouts, TheManualsExamplesPrintAndTheirMutantsNeverCrash)
{
    const QStringList examples = examplesOfTheManual();
    // If the manual or its fences changed so that no example was found, the loop below would pass
    // without testing anything.
    ASSERT_GE(examples.size(), 6);
    const Rows rows = sample::payments(2);
    QRandomGenerator random(1);
    const auto quiet = quietLog();
    for (const QString& example : examples) {
        EXPECT_FALSE(reportOf(example, rows).text().isEmpty());
        for (int round = 0; round < 150; ++round) {
            try {
                // Damaged bytes that are no longer UTF-8 become replacement characters here. A
                // mutant must then either print and draw, or be refused with a line number.
                const Report report = reportOf(QString::fromUtf8(mutated(example.toUtf8(), random)), rows);
                pageImage(report.pages.at(0), 10);
                plainTextOf(report.pages);
            } catch (const Error& error) {
                EXPECT_THAT(error.message(), Holds("test.yaml 第 "));
            }
        }
    }
}

} // namespace
} // namespace kesta
