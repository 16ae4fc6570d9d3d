#include "support/clerk/fiber.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace kesta {

namespace {

constexpr size_t stackSize = 16 << 20;
Fiber* starting = nullptr;

// AddressSanitizer has to be told of every change of stack.
#ifdef __SANITIZE_ADDRESS__
const auto leavingFor = __sanitizer_start_switch_fiber;
const auto arrivedFrom = __sanitizer_finish_switch_fiber;
#else
void leavingFor(void**, const void*, size_t) {}
void arrivedFrom(void*, const void**, size_t*) {}
#endif

} // namespace

Fiber::Fiber(std::function<void()> body) : body_(std::move(body)), stack_(new char[stackSize])
{
    getcontext(&inside_);
    inside_.uc_stack = {.ss_sp = stack_.get(), .ss_size = stackSize};
    inside_.uc_link = &outside_;
    makecontext(&inside_, start, 0);
}

void Fiber::start()
{
    Fiber& self = *starting;
    arrivedFrom(nullptr, &self.outerStack_, &self.outerSize_);
    self.body_();
    self.ended_ = true;
    leavingFor(nullptr, self.outerStack_, self.outerSize_);
}

void Fiber::resume()
{
    starting = this;
    void* frames = nullptr;
    leavingFor(&frames, stack_.get(), stackSize);
    swapcontext(&outside_, &inside_);
    arrivedFrom(frames, nullptr, nullptr);
}

void Fiber::pause()
{
    void* frames = nullptr;
    leavingFor(&frames, outerStack_, outerSize_);
    swapcontext(&inside_, &outside_);
    arrivedFrom(frames, &outerStack_, &outerSize_);
}

} // namespace kesta
