#pragma once

#include "platform/core/error.h"

#include <chrono>

namespace kesta::script {

/// The program's name, and the line where it is known: "prg/Scr_meb.js 第 3 行". Line 0 is none.
QString placeOf(const QString& program, int line);

// What a program's end says. `place` is the program, or its place.
/// "<place>：執行超過 60 秒，已停止"
QString pastItsTime(const QString& place, std::chrono::milliseconds limit);
/// "<program>：超過 90 秒仍未執行完畢，已停止"
QString notAnswering(const QString& program, std::chrono::milliseconds wait);
QString outOfMemory(const QString& program);
QString crashed(const QString& program);
/// "函數呼叫的層數超過上限（遞迴沒有結束？），已停止"
QString tooDeep();

/// A program's failure, as its run gives it out: a program it ran through a call, and so on, is the one it nests.
class ProgramFailure : public Error {
public:
    ProgramFailure(const QString& message, int depth, const QString& innermost)
        : Error(message), depth_(depth), innermost_(innermost)
    {
    }

    /// How many programs it went through: 1 for one that failed in itself.
    int depth() const { return depth_; }
    /// What the program that failed in itself said.
    const QString& innermost() const { return innermost_; }

private:
    int depth_;
    QString innermost_;
};

/// The failure of the program at `place` that its call of another gave it: one line, however deep they nest.
ProgramFailure nestedFailure(const QString& place, const ProgramFailure& inner);

} // namespace kesta::script
