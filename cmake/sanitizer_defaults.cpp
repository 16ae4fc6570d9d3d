// Linked into every program of the sanitize preset.

/// The sound and message-bus libraries that Qt loads keep what they allocate until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\nleak:libdbus-1.so\n";
}
