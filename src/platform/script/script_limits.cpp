/*
 * Stretches a time limit into the desk's own wait: 10 s becomes 40 s, 60 s becomes 180 s.
 */
#include "platform/script/script_limits.h"

namespace kesta::script {

using namespace std::chrono_literals;

std::chrono::milliseconds longestWait(std::chrono::milliseconds limit)
{
    return std::max(3 * limit, limit + 30s);
}

} // namespace kesta::script
