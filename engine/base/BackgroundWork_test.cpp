// The count of work done off the main thread, which offscreen runs wait for.
#include "engine/base/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace {

using engine::BackgroundWork;

TEST(BackgroundWork, WaitingEndsWhenTheWorkerIsDone) {
    std::atomic<bool> done{false};
    // Counted before the thread starts; otherwise the wait could find nothing pending and return
    // at once.
    BackgroundWork::begin();
    std::thread worker([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before end(), so a wait that sees the count at zero also sees this as true.
        done = true;
        BackgroundWork::end();
    });
    EXPECT_TRUE(BackgroundWork::waitUntilIdle(10));
    EXPECT_TRUE(done);
    worker.join();
}

TEST(BackgroundWork, WaitingGivesUpAtItsTime) {
    BackgroundWork::begin();
    EXPECT_FALSE(BackgroundWork::waitUntilIdle(0.01));
    // The count is shared by the whole process, so it is brought back to zero for the tests that
    // follow.
    BackgroundWork::end();
    EXPECT_EQ(BackgroundWork::pending(), 0);
}

TEST(BackgroundWork, CountsAPictureUntilItsDecodeIsPosted) {
    engine::testing::Harness harness;
    engine::FileUtils::instance().addMemoryFile("a.png", engine::testing::solidPng(8, 8));
    bool delivered = false;
    engine::TextureCache::instance().addImageAsync("a.png", [&](auto) { delivered = true; });
    // Idle means decoded and posted, not delivered: the callback runs on the main thread, when the
    // harness advances a frame.
    EXPECT_TRUE(BackgroundWork::waitUntilIdle(10));
    EXPECT_FALSE(delivered);  // posted, delivered in the next frame
    harness.advanceFrames(1);
    EXPECT_TRUE(delivered);
}

}  // namespace
