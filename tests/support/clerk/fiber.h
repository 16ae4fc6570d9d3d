#pragma once

#include <functional>
#include <memory>

#include <ucontext.h>

namespace kesta {

/// A function that runs on a stack of its own, in the caller's thread, and can pause in the middle.
class Fiber {
public:
    explicit Fiber(std::function<void()> body);

    /// Runs it until it pauses or ends.
    void resume();
    /// From inside: back to whoever resumed it.
    void pause();
    bool hasEnded() const { return ended_; }

private:
    static void start();

    std::function<void()> body_;
    std::unique_ptr<char[]> stack_;
    ucontext_t inside_{}, outside_{};
    const void* outerStack_ = nullptr;
    size_t outerSize_ = 0;
    bool ended_ = false;
};

} // namespace kesta
