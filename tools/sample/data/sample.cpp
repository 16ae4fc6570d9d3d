/*
 * Supplies the random values, the row helper and the running order from which the sample club is
 * built. Registration objects put their steps into one list at start-up; fillSample then sets the
 * site up, has sampleSteps check and order that list, and runs each step with a Sample of its own.
 * A step's name also seeds its stream, so renaming a step changes its data. Settings are saved
 * once, after the last step, because steps change them too.
 */
#include "sample/data/sample.h"

#include "framework/library/first_start.h"

namespace kesta {

namespace {

/// FNV-1a over the name's UTF-8: std::hash may change with the library, and with it the club.
std::uint32_t hashOf(const QString& name)
{
    std::uint32_t hash = 2166136261u;
    // The cast keeps a byte above 127 from being sign-extended: 0xE9 as a signed char would enter
    // the hash as 0xFFFFFFE9.
    for (const char byte : name.toUtf8())
        hash = (hash ^ std::uint8_t(byte)) * 16777619u;
    return hash;
}

std::mt19937 streamNamed(const QString& name)
{
    constexpr std::uint32_t seed = 20260316;
    // The engine takes its seed sequence by a non-const reference, so it needs a variable. The C++
    // standard fixes the results of both, which keeps the data the same from one library to
    // another.
    std::seed_seq mixed{seed, hashOf(name)};
    return std::mt19937(mixed);
}

} // namespace

Sample::Sample(Site& site, int members, const QString& stream)
    : site(site), members(members), random_(streamNamed(stream))
{
}

QString Sample::personName()
{
    // 陳 and 林 stand twice, so each comes up twice as often as any other surname.
    static const QString surnames = "陳陳林林黃張李王吳劉蔡楊許鄭謝洪郭邱曾廖賴徐周葉蘇莊呂江何蕭羅高";
    static const QStringList givenNames = QString("怡君 雅婷 欣怡 佳穎 淑芬 美玲 詩涵 宜蓁 品妤 思妤 惠雯 佩珊 志明 "
                                                  "俊傑 建宏 家豪 冠宇 承恩 宗翰 柏翰 彥廷 文雄 宥廷 子軒")
                                              .split(' ');
    // Drawn in a statement of its own, because C++ does not fix which operand of + is evaluated
    // first, and a swap would change the names.
    const QChar surname = oneOf(surnames);
    return surname + oneOf(givenNames);
}

QString Sample::digits(int count)
{
    QString text;
    while (text.size() < count)
        text += QString::number(between(0, 9));
    return text;
}

QString Sample::address()
{
    static const QStringList roads{"台北市大安區復興南路一段", "台北市信義區松仁路",     "台北市中山區民生東路二段",
                                   "台北市松山區八德路三段",   "新北市板橋區文化路一段", "新北市永和區中正路",
                                   "新北市新店區北新路二段"};
    const QString road = oneOf(roads);
    const int number = between(1, 380);
    return QString("%1%2號%3樓").arg(road).arg(number).arg(between(2, 12));
}

Row addRow(Transaction& tx, const Table& table, const std::vector<Assignment>& values)
{
    Row row(table);
    for (const Assignment& given : values)
        row.set(*given.column, given.value);
    tx.save(row);
    return row;
}

void setUpSampleSite(Site& site)
{
    setUpSite(site);
    using namespace setting;
    for (const Switch module :
         {invoiceModule, arrivalModule, todoModule, rentalDeskModule, memberTransferModule, requisitionModule,
          groupModule, smsModule, mailModule, phoneServiceModule, reminderModule, courseModule, ticketModule,
          doorAccessModule, bookingModule, cashBookModule, photoModule, monthlyChargeModule, workModule})
        site.settings().set(module, true);
    site.settings().set(companyTitle, "青禾運動俱樂部");
    site.settings().set(companyAddress, "台北市大安區復興南路一段220號");
    site.settings().set(companyTel, "02-2700-1234");
}

namespace {

std::vector<SampleStep>& registeredSteps()
{
    // Built on the first call, since the registration objects of different source files may be
    // constructed in any order.
    static std::vector<SampleStep> steps;
    return steps;
}

} // namespace

SampleStepRegistration::SampleStepRegistration(SampleStep step)
{
    registeredSteps().push_back(std::move(step));
}

std::vector<SampleStep> sampleSteps()
{
    std::vector<SampleStep> waiting = registeredSteps();
    std::ranges::sort(waiting, {}, &SampleStep::name);
    // The sort has put equal names side by side, which adjacent_find relies on. Names must be
    // unique because the steps refer to each other by name.
    if (const auto twice = std::ranges::adjacent_find(waiting, {}, &SampleStep::name); twice != waiting.end())
        throw Error("Two of the sample's steps are called " + twice->name);
    for (const SampleStep& step : waiting) {
        for (const QString& before : step.after) {
            if (std::ranges::find(waiting, before, &SampleStep::name) == waiting.end())
                throw Error(QString("The sample's step %1 comes after %2, which is no step").arg(step.name, before));
        }
    }
    std::vector<SampleStep> ordered;
    while (!waiting.empty()) {
        // Takes the first free step by name, then looks again from the start. If a comes after c,
        // and b and c wait for nothing, the order is b, c, a. An empty after list makes a step
        // free at once.
        const auto free = std::ranges::find_if(waiting, [&](const SampleStep& step) {
            return std::ranges::all_of(step.after, [&](const QString& before) {
                return std::ranges::find(ordered, before, &SampleStep::name) != ordered.end();
            });
        });
        // What is left contains a circle, perhaps along with steps that only wait for it; the
        // message names them all.
        if (free == waiting.end()) {
            QStringList names;
            std::ranges::transform(waiting, std::back_inserter(names), &SampleStep::name);
            throw Error("The sample's steps " + names.join(", ") + " wait for each other");
        }
        ordered.push_back(*free);
        waiting.erase(free);
    }
    return ordered;
}

void fillSample(Site& site, int members)
{
    setUpSampleSite(site);
    for (const SampleStep& step : sampleSteps()) {
        Sample sample(site, members, step.name);
        step.add(sample);
    }
    site.settings().save();
}

} // namespace kesta
