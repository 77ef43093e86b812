#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, InstalledGeneratorReplacesTheLibraryUntilRemoved) {
    uint32_t next = 7;
    setRandomGenerator([&] { return next++; });
    EXPECT_EQ(random32(), 7u);
    EXPECT_EQ(random32(), 8u);
    setRandomGenerator(nullptr);
    // The library's numbers are not ours any more: two draws differing from the
    // installed sequence with near certainty.
    EXPECT_FALSE(random32() == 9u && random32() == 10u);
}

TEST(Random, ADrawBelowAnEmptyRangeIsZeroAndStillTakesItsNumber) {
    struct Case {
        uint32_t drawn;
        uint32_t n;
        uint32_t expected;
    };
    const Case cases[] = {
        {7, 0, 0},
        {0xffffffffu, 0, 0},
        {7, 1, 0},
        {7, 5, 2},
        {0xffffffffu, 0xffffffffu, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remainderOrZero(c.drawn, c.n), c.expected) << c.drawn << " below " << c.n;
        uint32_t next = c.drawn;
        setRandomGenerator([&] { return next++; });
        EXPECT_EQ(randomBelow(c.n), c.expected) << c.drawn << " below " << c.n;
        // The draw after it is the next number of the generator.
        EXPECT_EQ(random32(), c.drawn + 1) << c.drawn << " below " << c.n;
    }
    setRandomGenerator(nullptr);
}

}  // namespace
}  // namespace engine
