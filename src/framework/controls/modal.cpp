/*
 * Waits for a condition in a nested event loop, or through a replacement if one is set, and runs
 * modal windows on top of that.
 */
#include "framework/controls/modal.h"

#include <QtWidgets>

namespace kesta {

namespace {
std::function<void(const std::function<bool()>&)> replacement;
}

void waitUntil(const std::function<bool()>& done)
{
    if (replacement)
        return replacement(done);
    if (done())
        return;
    QEventLoop loop;
    // Asked whenever the loop has run out of events and is about to sleep, so nothing polls.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

void runModal(QWidget& window)
{
    // Guarded, because the window may be deleted during the wait.
    const QPointer<QWidget> before = QApplication::activeWindow();
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.activateWindow();
    waitUntil([&] { return !window.isVisible(); });
    if (before)
        before->activateWindow();
}

void replaceWaiting(std::function<void(const std::function<bool()>&)> wait)
{
    replacement = std::move(wait);
}

} // namespace kesta
