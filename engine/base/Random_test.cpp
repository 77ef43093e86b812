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

}  // namespace
}  // namespace engine
