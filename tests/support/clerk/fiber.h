#pragma once

#include <functional>
#include <memory>

#if !defined(__x86_64__) || defined(KESTA_FIBER_UCONTEXT)
#include <ucontext.h>
#endif

namespace kesta {

/// A function that runs on a stack of its own, in the caller's thread, and can pause in the middle.
/// On x86-64 it switches by a few instructions of its own; elsewhere, or with KESTA_FIBER_UCONTEXT defined, by the
/// C library's contexts.
class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    ~Fiber();

    /// Runs it until it pauses or ends.
    void resume();
    /// From inside: back to whoever resumed it. From outside there is no one to go back to, and it aborts.
    void pause();
    bool hasEnded() const { return ended_; }
    /// Whether what runs now runs on it.
    bool isInside() const { return running_; }

private:
    static void start();
    /// Leaves `from` for `to`, and returns when `from` is switched to again.
    void switchStack(bool toInside);

    std::function<void()> body_;
    std::unique_ptr<char[]> stack_;
#if defined(__x86_64__) && !defined(KESTA_FIBER_UCONTEXT)
    // The stack pointer of each side while the other runs; its registers are saved on its own stack.
    void* inside_ = nullptr;
    void* outside_ = nullptr;
#else
    ucontext_t inside_{}, outside_{};
#endif
    // The thread sanitizer's names for this fiber and for whatever resumed it last; none without it.
    void* threadFiber_ = nullptr;
    void* outerThreadFiber_ = nullptr;
    const void* outerStack_ = nullptr;
    size_t outerSize_ = 0;
    bool ended_ = false;
    bool running_ = false;
};

} // namespace kesta
