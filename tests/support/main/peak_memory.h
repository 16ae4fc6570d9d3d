#pragma once

// How much memory a call needs at its most, for tests that hold a reader or an import to a bound.

#include <QFile>
#include <QtGlobal>

#include <cstdlib>
#include <functional>
#include <optional>

namespace kesta {

/// The process's resident memory at its highest while the call ran, above what it held before; nothing where the system
/// cannot tell.
inline std::optional<qint64> peakGrowthOf(const std::function<void()>& call)
{
    const auto status = [](QByteArrayView key) -> std::optional<qint64> {
        QFile file("/proc/self/status");
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.sliced(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
        }
        return std::nullopt;
    };
    // Writing 5 brings the high-water mark down to what is resident now.
    QFile reset("/proc/self/clear_refs");
    const bool canReset = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    const auto before = status("VmRSS:");
    call();
    const auto peak = status("VmHWM:");
    if (!canReset || !before || !peak)
        return std::nullopt;
    return *peak - *before;
}

/// The bound on a call's peak as measured here: the address sanitizer keeps freed memory aside, up to its quarantine
/// (256 MB unless its options say otherwise, and a megabyte a thread), adds a shadow of an eighth to what is held and a
/// margin around each block, and copies a block that grows rather than moving its pages.
inline qint64 peakAllowedFor(qint64 bound)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
    if (!sanitized)
        return bound;
    constexpr qint64 megabyte = 1 << 20, threadsAllowed = 16;
    qint64 quarantine = 256 * megabyte;
    for (const QByteArray& option : qgetenv("ASAN_OPTIONS").split(':')) {
        if (option.startsWith("quarantine_size_mb="))
            quarantine = option.sliced(option.indexOf('=') + 1).toLongLong() * megabyte;
    }
    return 3 * bound + quarantine + 2 * threadsAllowed * megabyte;
}

} // namespace kesta
