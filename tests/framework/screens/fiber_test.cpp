// The fiber the clerk runs the program on: two sides of one thread taking turns, each with a stack of its own.

#include "support/clerk/fiber.h"

#include <cfenv>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kesta {
namespace {

TEST(Fiber, TakesTurnsAndEachSideKeepsWhatItHad)
{
    std::vector<std::string> said;
    bool caught = false;
    int insideRounding = -1;
    Fiber fiber([&] {
        // Kept across the pauses in registers and on the fiber's own stack.
        double sum = 0.25;
        std::string word = "in";
        std::fesetround(FE_UPWARD);
        for (int turn = 0; turn < 3; ++turn) {
            sum += turn;
            said.push_back(word + std::to_string(turn));
            fiber.pause();
        }
        insideRounding = std::fegetround();
        try {
            fiber.pause();
            throw std::runtime_error("after a pause");
        } catch (const std::runtime_error&) {
            caught = true;
        }
        said.push_back("sum " + std::to_string(sum));
    });

    const std::string outside = "out";
    volatile double one = 1, three = 3;
    const double third = one / three;
    for (int turn = 0; !fiber.hasEnded(); ++turn) {
        fiber.resume();
        said.push_back(outside + std::to_string(turn));
        // What the program sets of the floating-point unit stays with the program.
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(one / three, third);
    }

    EXPECT_EQ(said,
              (std::vector<std::string>{"in0", "out0", "in1", "out1", "in2", "out2", "out3", "sum 3.250000", "out4"}));
    EXPECT_EQ(insideRounding, FE_UPWARD);
    EXPECT_TRUE(caught);
}

// Only the fiber's own side can pause it: from outside there is no stack to go back to but one long left.
TEST(Fiber, KnowsWhichSideRunsAndRefusesAPauseFromOutside)
{
    std::vector<bool> inside;
    Fiber fiber([&] {
        inside.push_back(fiber.isInside());
        fiber.pause();
        inside.push_back(fiber.isInside());
    });
    inside.push_back(fiber.isInside());
    fiber.resume();
    inside.push_back(fiber.isInside());
    EXPECT_DEATH(fiber.pause(), "paused from outside");
    fiber.resume();
    EXPECT_TRUE(fiber.hasEnded());
    EXPECT_EQ(inside, (std::vector<bool>{false, true, false, true}));
}

} // namespace
} // namespace kesta
