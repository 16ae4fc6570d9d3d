#pragma once

#include <functional>

namespace kesta {

class Screen;

/// Runs a write that is not a record screen's save, and says whether it went through. If not, the user is told why.
bool tryToSave(Screen& screen, const std::function<void()>& write);

} // namespace kesta
