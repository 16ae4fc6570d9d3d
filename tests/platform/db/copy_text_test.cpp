#include "platform/db/copy_text.h"

#include "platform/core/error.h"

#include <gmock/gmock.h>

#include <future>

namespace kesta {
namespace {

/// The pieces, each of a length of its own and ending with its number, and the text that they make.
std::vector<std::string> pieces(int count)
{
    std::vector<std::string> made;
    for (int n = 0; n < count; ++n)
        made.push_back(std::string(size_t(1 + n * 37 % 500), char('a' + n % 26)) + std::to_string(n) + '\n');
    return made;
}

TEST(CopyText, ComesBackInItsOrderWhetherHeldOrInItsFileWhileItIsWritten)
{
    const std::vector<std::string> put = pieces(2000);
    std::string whole;
    for (const std::string& piece : put)
        whole += piece;
    // All held, none held, and held only while another text holds little beside it.
    for (const qint64 mostHeld : {qint64(1) << 30, qint64(0), qint64(2000)}) {
        std::atomic<qint64> held = 0;
        CopyText other(held, mostHeld);
        other.put(std::string(1500, 'x'));
        std::string taken;
        {
            CopyText text(held, mostHeld);
            auto taking = std::async(std::launch::async, [&] {
                for (std::string piece = text.take(); !piece.empty(); piece = text.take())
                    taken += piece;
            });
            for (size_t n = 0; n < put.size(); ++n) {
                text.put(put[n]);
                // The other text gives its piece back halfway, which leaves room to hold these again.
                if (n == put.size() / 2)
                    EXPECT_EQ(other.take(), std::string(1500, 'x'));
            }
            text.end();
            taking.get();
            EXPECT_EQ(text.take(), "") << "its end stays";
        }
        EXPECT_EQ(taken, whole) << mostHeld;
        EXPECT_EQ(held, 0) << "all that was held is given back";
    }
}

TEST(CopyText, AFailureReachesTheWriterAtOnceAndStopsTheReader)
{
    for (const qint64 mostHeld : {qint64(1) << 30, qint64(0)}) {
        std::atomic<qint64> held = 0;
        CopyText text(held, mostHeld);
        text.put("1\n");
        text.fail(std::make_exception_ptr(Error("伺服器已斷線")));
        try {
            text.take();
            ADD_FAILURE() << "the piece put before the failure was taken";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "伺服器已斷線");
        }
        EXPECT_THROW(text.put("2\n"), CopyText::Stopped);

        // A writer that stops wakes itself and the reader.
        CopyText stopped(held, mostHeld);
        auto waiting = std::async(std::launch::async, [&] { return stopped.take(); });
        stopped.stop();
        EXPECT_THROW(waiting.get(), CopyText::Stopped);
        EXPECT_THROW(stopped.put("3\n"), CopyText::Stopped);
    }
}

} // namespace
} // namespace kesta
