// Linked into every program of the sanitize and threads presets.

#if defined(__SANITIZE_THREAD__)
#define KESTA_THREADS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTA_THREADS_CHECKED 1
#endif
#endif

#ifdef KESTA_THREADS_CHECKED
/// Qt is built without the sanitizer, so the hand-overs between the threads of its own pool, which paints and converts
/// images in parts, are not seen, and what they allocate and copy looks raced. Our threads are not Qt's.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so.6\nrace:libQt6Gui.so.6\n";
}
#else
/// The sound and message-bus libraries that Qt loads keep what they allocate until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\nleak:libdbus-1.so\n";
}
#endif
