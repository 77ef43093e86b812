/*
 * Checks how tasks reach the main thread and which thread that is. The task tests post through
 * postToMainThread and let a Harness advance frames, which is when the tasks run; the thread test
 * compares the answer here with that of a short-lived helper thread.
 */
#include "engine/base/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(MainThreadTasks, PostedFromOtherThreadsRunOnceAFrameInOrder) {
    testing::Harness harness;
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ran] {
            for (int i = 0; i < 100; ++i)
                postToMainThread([t, i, &ran] { ran.push_back(t * 1000 + i); });
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(ran.empty());
    harness.advanceFrames(1);
    ASSERT_EQ(ran.size(), 400u);
    // Each thread's tasks keep their order.
    for (int t = 0; t < 4; ++t) {
        // A value is the thread's number times 1000 plus the task's index, so 2005 is task 5 of
        // thread 2. Starting at -1 lets index 0 pass.
        int last = -1;
        for (int v : ran) {
            if (v / 1000 != t)
                continue;
            EXPECT_GT(v % 1000, last);
            last = v % 1000;
        }
    }
}

TEST(MainThreadTasks, ATaskPostedByATaskWaitsForTheNextFrame) {
    testing::Harness harness;
    int second = 0;
    postToMainThread([&] { postToMainThread([&] { ++second; }); });
    harness.advanceFrames(1);
    EXPECT_EQ(second, 0);
    harness.advanceFrames(1);
    EXPECT_EQ(second, 1);
}

bool askedFromAnotherThread() {
    bool answer = true;
    std::thread([&] { answer = isMainThread(); }).join();
    return answer;
}

TEST(MainThread, IsTheLoadingThreadUntilAnotherIsMarked) {
    EXPECT_TRUE(isMainThread());
    EXPECT_FALSE(askedFromAnotherThread());

    std::thread([] { markMainThread(); }).join();
    EXPECT_FALSE(isMainThread());

    // Puts the mark back on this thread for the tests that run later in the process.
    markMainThread();
    EXPECT_TRUE(isMainThread());
    EXPECT_FALSE(askedFromAnotherThread());
}

}  // namespace
}  // namespace engine
