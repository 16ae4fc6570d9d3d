// The worker in which the desk runs its site's programs (see ScriptWorker). It is given no arguments, and reads the
// desk's frames from its input and answers on its output until the desk closes its end, when it puts its interpreters
// away and ends with script::closedExit. Its address space is bounded; should it run out of memory or crash, it ends
// with a code that tells the desk which.

#include "platform/core/sanitizers.h"
#include "platform/script/script_limits.h"
#include "platform/script_worker/runner.h"

#include <QCoreApplication>

#include <exception>
#include <new>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <malloc.h>
#include <sys/prctl.h>
#endif

namespace kesta {
namespace {

#ifdef Q_OS_UNIX

constexpr rlim_t bound = rlim_t(script::workerMegabytes) << 20;
/// The bound as it is set.
rlim_t addressBound = bound;

/// A field of /proc/self/status in kB, read as a signal handler may: without allocating.
long statusKilobytes(const char* field)
{
    static char text[4096];
    const int file = open("/proc/self/status", O_RDONLY);
    if (file < 0)
        return 0;
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length <= 0)
        return 0;
    text[length] = 0;
    const char* found = strstr(text, field);
    return found ? strtol(found + strlen(field) + 1, nullptr, 10) : 0;
}

/// An allocation that failed leaves ENOMEM behind it, or the address space near its bound.
bool outOfMemory()
{
    return errno == ENOMEM || rlim_t(statusKilobytes("VmPeak")) << 10 >= addressBound - (rlim_t(32) << 20);
}

[[noreturn]] void crashed(int)
{
    _exit(outOfMemory() ? script::outOfMemoryExit : script::crashExit);
}

void boundItself()
{
#ifdef Q_OS_LINUX
    // One arena: each thread's own would take 64 MB of the bound.
    mallopt(M_ARENA_MAX, 1);
#endif
    rlimit limit{bound, bound};
#ifdef KESTA_ADDRESS_SANITIZER
    // The sanitizer's shadow takes address space of its own, beyond any bound: the program is given the bound above it.
    limit.rlim_cur = limit.rlim_max = (rlim_t(statusKilobytes("VmSize")) << 10) + bound;
#endif
    setrlimit(RLIMIT_AS, &limit);
    addressBound = limit.rlim_cur;

#ifdef Q_OS_LINUX
    // A program that nothing stops would run on without the desk that was to end it.
    const pid_t desk = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != desk)
        _exit(EXIT_SUCCESS);
#endif

    // A crash may be a stack that ran out, so the handler has one of its own.
    static char handlerStack[1 << 16];
    const stack_t stack{.ss_sp = handlerStack, .ss_flags = 0, .ss_size = sizeof handlerStack};
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = crashed;
    action.sa_flags = SA_ONSTACK;
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signal, &action, nullptr);
    // A desk that is gone is found by a write that fails, and the worker then leaves as when the desk closes its end.
    signal(SIGPIPE, SIG_IGN);
    std::set_terminate([] {
        bool memory = false;
        try {
            if (const std::exception_ptr thrown = std::current_exception())
                std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
        _exit(memory || outOfMemory() ? script::outOfMemoryExit : script::crashExit);
    });
}

/// The desk's frames come on the input; the output is kept for the answers, and what else writes to it goes to the
/// error output instead.
int answersOutput()
{
    const int answers = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return answers;
}

#else

void boundItself() {}
int answersOutput()
{
    return 1;
}

#endif

} // namespace
} // namespace kesta

int main(int argc, char* argv[])
{
    kesta::boundItself();
    // The engines interpret their programs and compile none to machine code. A compiled function that the time limit
    // stops hands back to its caller whatever its register held, where an interpreted one gives undefined; called by
    // the engine itself, as a trap of a screen object's properties is on each read, look-up and write, it was then
    // read as a value and crashed the worker. Site programs are short: interpreting them costs nothing measurable.
    qputenv("QV4_FORCE_INTERPRETER", "1");
    const int answers = kesta::answersOutput();
    const QCoreApplication application(argc, argv);
    {
        kesta::Worker worker(0, answers);
        worker.serve();
    }
    return kesta::script::closedExit;
}
