#pragma once

#include <QString>

namespace kesta {

/// The program with a call of `mark(line)` at each turn of each of its loops, which gives true. A program that is
/// stopped in a loop that calls nothing can then still tell its line. The calls go where they change nothing else:
/// before the condition of a `while` or of a `for (;;)`, or at the head of the braced body of a `for` over the members
/// of something. Texts, comments and regular expressions are passed over, and no line moves. A program that this
/// cannot follow is given back as it stands.
QString withLoopMarks(const QString& program, const QString& mark);

} // namespace kesta
