/*
 * Words the ends a program can come to, as the clerk reads them. Times and the memory bound are
 * put in from the values passed or from the limits, and nestedFailure() builds on the failure of
 * the called program, so that each level of calls adds one place in front.
 */
#include "platform/script/script_messages.h"

#include "platform/script/script_limits.h"

namespace kesta::script {

namespace {

QString seconds(std::chrono::milliseconds time)
{
    // Divided as a double, so 1500 ms reads 1.5 and not 1.
    return QString::number(double(time.count()) / 1000);
}

} // namespace

QString placeOf(const QString& program, int line)
{
    return line > 0 ? QString("%1 第 %2 行").arg(program).arg(line) : program;
}

QString pastItsTime(const QString& place, std::chrono::milliseconds limit)
{
    return QString("%1：執行超過 %2 秒，已停止").arg(place, seconds(limit));
}

QString notAnswering(const QString& program, std::chrono::milliseconds wait)
{
    return QString("%1：超過 %2 秒仍未執行完畢，已停止").arg(program, seconds(wait));
}

QString outOfMemory(const QString& program)
{
    return QString("%1：使用記憶體超過 %2 MB，已停止").arg(program).arg(workerMegabytes);
}

QString crashed(const QString& program)
{
    return QString("%1：程式意外中止，已停止").arg(program);
}

QString tooDeep()
{
    return "函數呼叫的層數超過上限（遞迴沒有結束？），已停止";
}

ProgramFailure nestedFailure(const QString& place, const ProgramFailure& inner)
{
    // Past a few, the programs between say nothing the clerk can use: only how many they were.
    constexpr int mostNamed = 3;
    const int depth = inner.depth() + 1;
    // With A calling B, B calling C and C calling D, which fails, B's message still names B, C and
    // D at depth 3. A's has depth 4 and says only A, 3 calls, and D's own message.
    const QString message = depth <= mostNamed
                                ? QString("%1：%2").arg(place, inner.message())
                                : QString("%1：（經 %2 層呼叫）%3").arg(place).arg(depth - 1).arg(inner.innermost());
    return {message, depth, inner.innermost()};
}

} // namespace kesta::script
