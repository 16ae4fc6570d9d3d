#pragma once

#include <functional>

class QWidget;

namespace kesta {

/// Keeps the program alive until `done` says so. Every wait for the user goes through here, never through exec().
void waitUntil(const std::function<bool()>& done);

/// Shows a top-level window, blocks all others, and returns when it is closed.
void runModal(QWidget& window);

/// Tests wait in a way of their own, which lets them go on playing the user. An empty function restores the event loop.
void replaceWaiting(std::function<void(const std::function<bool()>& done)> wait);

} // namespace kesta
