/*
 * Queues pieces of text between a thread that puts and one that takes, in memory or in a temporary
 * file. mutex_ guards the queue and its flags, fileMutex_ the file; the two are never held
 * together, so slow file work does not block the queue. fail() and stop() end both sides.
 */
#include "platform/db/copy_text.h"

#include "platform/core/paths.h"

#include <QDir>

namespace kesta {

CopyText::CopyText(std::atomic<qint64>& held, qint64 mostHeld) : held_(held), mostHeld_(mostHeld) {}

CopyText::~CopyText()
{
    // Gives back the room of pieces never taken; spilled ones hold nothing.
    for (const Piece& piece : pieces_)
        held_ -= qint64(piece.held.size());
}

void CopyText::put(std::string piece)
{
    const auto size = qint64(piece.size());
    if (size == 0)
        return;
    // The room is claimed first and checked after, so two texts cannot both take the same last
    // bytes. With 80 of 100 held, a piece of 30 makes 110 and goes to the file.
    if (held_.fetch_add(size) + size > mostHeld_) {
        held_ -= size;
        if (spill(piece, size))
            return;
        // Where the temporary folder takes no more, the reader waits for the writers instead: until what is held
        // leaves room for the piece, or nothing is held at all.
        std::unique_lock lock(mutex_);
        // Another text lowers held_ without waking this one, hence the short timed waits. At zero
        // even a piece larger than mostHeld_ goes through.
        for (qint64 now = held_; !stopped_ && now > 0 && now + size > mostHeld_; now = held_)
            changed_.wait_for(lock, std::chrono::milliseconds(10));
        held_ += size;
    }
    const std::lock_guard lock(mutex_);
    if (stopped_) {
        held_ -= size;
        throw Stopped();
    }
    pieces_.push_back({std::move(piece)});
    changed_.notify_all();
}

bool CopyText::spill(const std::string& piece, qint64 size)
{
    {
        const std::lock_guard lock(mutex_);
        if (stopped_)
            throw Stopped();
    }
    qint64 at = 0;
    {
        const std::lock_guard lock(fileMutex_);
        if (spillRefused_)
            return false;
        // Without a name of its own where the system allows, so that nothing is left of it however the backup ends.
        at = fileSize_;
        if ((!file_.isOpen() && !file_.open()) || !file_.seek(at) ||
            !writeAll(file_, QByteArrayView(piece.data(), size))) {
            // One refusal is final for this text.
            spillRefused_ = true;
            return false;
        }
        fileSize_ += size;
    }
    const std::lock_guard lock(mutex_);
    if (stopped_)
        throw Stopped();
    // Queued only once its bytes are written, so take() can read it at once.
    pieces_.push_back({{}, at, size});
    changed_.notify_all();
    return true;
}

void CopyText::end()
{
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

std::string CopyText::take()
{
    Piece piece;
    bool whole = false;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || ended_ || !pieces_.empty(); });
        // fail() sets stopped_ too, so the failure is looked at first.
        if (failure_)
            std::rethrow_exception(failure_);
        if (stopped_)
            throw Stopped();
        // Past the checks above, an empty queue means that end() was called; pieces still queued
        // are handed out before that.
        whole = pieces_.empty();
        if (!whole) {
            piece = std::move(pieces_.front());
            pieces_.pop_front();
        }
    }
    const std::lock_guard lock(fileMutex_);
    if (whole) {
        file_.close();
        return {};
    }
    if (piece.at < 0) {
        held_ -= qint64(piece.held.size());
        return std::move(piece.held);
    }
    std::string text(size_t(piece.size), '\0');
    if (!file_.seek(piece.at))
        throw fileError("無法讀取暫存檔", QDir::tempPath(), failureOf(file_));
    for (qint64 done = 0; done < piece.size;) {
        const qint64 got = file_.read(text.data() + done, piece.size - done);
        if (got <= 0)
            throw fileError("無法讀取暫存檔", QDir::tempPath(), got < 0 ? failureOf(file_) : QString("檔案比寫入的短"));
        done += got;
    }
    return text;
}

void CopyText::fail(std::exception_ptr failure)
{
    const std::lock_guard lock(mutex_);
    if (!failure_)
        failure_ = std::move(failure);
    stopped_ = true;
    changed_.notify_all();
}

void CopyText::stop()
{
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

} // namespace kesta
