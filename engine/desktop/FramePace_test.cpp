#include "engine/desktop/FramePace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine::desktop {
namespace {

constexpr double kInterval = 1.0 / 60;

// Frames that end at the given times, each answered with its wait.
TEST(FramePaceTest, WaitsOutTheRestOfEachIntervalAndNeverRushesToCatchUp) {
    struct Row {
        const char* name;
        std::vector<double> frameEnds;  // in intervals from the first
        std::vector<double> waits;      // in intervals
    };
    const Row rows[] = {
        {"quick frames wait out their interval", {0, 1.25, 2.5}, {1, 0.75, 0.5}},
        {"a frame on time waits for nothing", {0, 1, 2}, {1, 1, 1}},
        {"a late frame goes on at once and the next waits its whole interval",
         {0, 4, 4.25},
         {1, 0, 0.75}},
        {"after a frame half an interval late the times follow it, not the ones missed",
         {0, 2.5, 2.75},
         {1, 0, 0.75}},
        {"a frame just before its time waits only what is left", {0, 1.9}, {1, 0.1}},
    };
    for (const Row& row : rows) {
        FramePace pace;
        ASSERT_EQ(row.frameEnds.size(), row.waits.size()) << row.name;
        double now = 0;
        for (size_t i = 0; i < row.frameEnds.size(); ++i) {
            // Each frame starts once the wait before it is over.
            now = std::max(now, row.frameEnds[i] * kInterval);
            double wait = pace.waitAfterFrame(now, kInterval);
            EXPECT_NEAR(wait, row.waits[i] * kInterval, 1e-9) << row.name << ", frame " << i;
            now += wait;
        }
    }
}

}  // namespace
}  // namespace engine::desktop
