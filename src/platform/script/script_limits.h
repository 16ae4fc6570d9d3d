#pragma once

#include <QtGlobal>

#include <chrono>

namespace kesta::script {

/// The largest address space of the worker that runs the site's programs.
inline constexpr qint64 workerMegabytes = 512;

/// The longest text that a program may set on an object's property.
inline constexpr qsizetype longestPropertyText = 1'000'000;

/// The largest program file that is read: larger than the worker can be sure to compile within its bound.
inline constexpr qint64 longestProgramFile = qint64(8) << 20;

/// How deep the arrays and objects of a value that a program hands over may hold one another.
inline constexpr int deepestValue = 100;

/// How the worker ends once the desk has closed its end, with every interpreter put away.
inline constexpr int closedExit = 0;
/// How the worker ends when it runs out of memory; any other end but the desk's own is a crash.
inline constexpr int outOfMemoryExit = 3;
inline constexpr int crashExit = 4;

/// How long the desk waits on a program that has a time limit before it ends the worker: a worker that gets no
/// processor time, stopped or swapped out, would otherwise keep the desk for ever.
std::chrono::milliseconds longestWait(std::chrono::milliseconds limit);

} // namespace kesta::script
