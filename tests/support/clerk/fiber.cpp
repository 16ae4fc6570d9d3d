#include "support/clerk/fiber.h"

#include "platform/core/sanitizers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef KESTA_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef KESTA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

#if defined(__x86_64__) && !defined(KESTA_FIBER_UCONTEXT)
// A switch saves what a call must keep (the callee-saved registers and the floating-point control words) on the stack
// it leaves, and takes them back from the one it goes to. Unlike swapcontext it leaves the signal mask alone, which
// costs a system call at every switch.
extern "C" void kestaFiberSwitch(void** from, void* to);
extern "C" void kestaFiberEntry();
asm(R"(
    .text
    .p2align 4
    .globl kestaFiberSwitch
    .hidden kestaFiberSwitch
    .type kestaFiberSwitch, @function
kestaFiberSwitch:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $16, %rsp
    stmxcsr 8(%rsp)
    fnstcw 12(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr 8(%rsp)
    fldcw 12(%rsp)
    addq $16, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size kestaFiberSwitch, .-kestaFiberSwitch

    .p2align 4
    .globl kestaFiberEntry
    .hidden kestaFiberEntry
    .type kestaFiberEntry, @function
kestaFiberEntry:
    .cfi_startproc
    .cfi_undefined rip
    callq *%rbx
    ud2
    .cfi_endproc
    .size kestaFiberEntry, .-kestaFiberEntry
)");
#endif

namespace kesta {

namespace {

constexpr size_t stackSize = 16 << 20;
Fiber* starting = nullptr;

// AddressSanitizer has to be told of every change of stack, whichever compiler built it in.
#ifdef KESTA_ADDRESS_SANITIZER
const auto leavingFor = __sanitizer_start_switch_fiber;
const auto arrivedFrom = __sanitizer_finish_switch_fiber;
#else
void leavingFor(void**, const void*, size_t) {}
void arrivedFrom(void*, const void**, size_t*) {}
#endif

// ThreadSanitizer keeps a stack of calls for each fiber, and takes each switch for a hand-over within the thread.
#ifdef KESTA_THREAD_SANITIZER
const auto newThreadFiber = [] { return __tsan_create_fiber(0); };
const auto currentThreadFiber = __tsan_get_current_fiber;
const auto switchingTo = [](void* fiber) { __tsan_switch_to_fiber(fiber, 0); };
const auto endThreadFiber = __tsan_destroy_fiber;
#else
const auto newThreadFiber = []() -> void* { return nullptr; };
const auto currentThreadFiber = newThreadFiber;
const auto switchingTo = [](void*) {};
const auto endThreadFiber = switchingTo;
#endif

} // namespace

#if defined(__x86_64__) && !defined(KESTA_FIBER_UCONTEXT)

Fiber::Fiber(std::function<void()> body)
    : body_(std::move(body)), stack_(new char[stackSize]), threadFiber_(newThreadFiber())
{
    // The first switch in finds what a switch out would have left: the saved registers, with the entry to return
    // to, which calls start() with the stack aligned as a call needs it.
    const auto top = (reinterpret_cast<uintptr_t>(stack_.get()) + stackSize) & ~uintptr_t(15);
    auto* frame = reinterpret_cast<uint64_t*>(top - 24 - 6 * 8 - 16);
    const uint32_t mxcsr = 0x1f80;
    const uint16_t x87 = 0x037f;
    std::memset(frame, 0, 16 + 7 * 8);
    std::memcpy(reinterpret_cast<char*>(frame) + 8, &mxcsr, sizeof mxcsr);
    std::memcpy(reinterpret_cast<char*>(frame) + 12, &x87, sizeof x87);
    frame[2 + 4] = reinterpret_cast<uint64_t>(&Fiber::start); // taken back into rbx
    frame[2 + 6] = reinterpret_cast<uint64_t>(&kestaFiberEntry);
    inside_ = frame;
}

void Fiber::switchStack(bool toInside)
{
    if (toInside)
        kestaFiberSwitch(&outside_, inside_);
    else
        kestaFiberSwitch(&inside_, outside_);
}

#else

Fiber::Fiber(std::function<void()> body)
    : body_(std::move(body)), stack_(new char[stackSize]), threadFiber_(newThreadFiber())
{
    getcontext(&inside_);
    inside_.uc_stack = {.ss_sp = stack_.get(), .ss_size = stackSize};
    inside_.uc_link = &outside_;
    makecontext(&inside_, start, 0);
}

void Fiber::switchStack(bool toInside)
{
    if (toInside)
        swapcontext(&outside_, &inside_);
    else
        swapcontext(&inside_, &outside_);
}

#endif

Fiber::~Fiber()
{
    endThreadFiber(threadFiber_);
}

void Fiber::start()
{
    Fiber& self = *starting;
    arrivedFrom(nullptr, &self.outerStack_, &self.outerSize_);
    self.body_();
    self.ended_ = true;
    leavingFor(nullptr, self.outerStack_, self.outerSize_);
    switchingTo(self.outerThreadFiber_);
#if defined(__x86_64__) && !defined(KESTA_FIBER_UCONTEXT)
    // Never comes back: the stack is done with.
    self.switchStack(false);
    __builtin_unreachable();
#endif
}

void Fiber::resume()
{
    if (running_ || ended_) {
        std::fputs("A fiber was resumed from inside itself, or after it ended\n", stderr);
        std::abort();
    }
    starting = this;
    running_ = true;
    void* frames = nullptr;
    leavingFor(&frames, stack_.get(), stackSize);
    outerThreadFiber_ = currentThreadFiber();
    switchingTo(threadFiber_);
    switchStack(true);
    arrivedFrom(frames, nullptr, nullptr);
    running_ = false;
}

void Fiber::pause()
{
    // Outside, the stack it would go back to is one that was left long ago, or never was.
    if (!running_) {
        std::fputs("A fiber was paused from outside itself\n", stderr);
        std::abort();
    }
    running_ = false;
    void* frames = nullptr;
    leavingFor(&frames, outerStack_, outerSize_);
    switchingTo(outerThreadFiber_);
    switchStack(false);
    arrivedFrom(frames, &outerStack_, &outerSize_);
    running_ = true;
}

} // namespace kesta
