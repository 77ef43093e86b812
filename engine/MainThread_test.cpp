/*
 * Checks which thread isMainThread accepts, before and after markMainThread.
 */
#include "engine/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

bool askedFromAnotherThread() {
    // Starts as true, so a false can only come from the other thread.
    bool answer = true;
    std::thread([&] { answer = isMainThread(); }).join();
    return answer;
}

TEST(MainThread, IsTheLoadingThreadUntilAnotherIsMarked) {
    EXPECT_TRUE(isMainThread());
    EXPECT_FALSE(askedFromAnotherThread());

    std::thread([] { markMainThread(); }).join();
    EXPECT_FALSE(isMainThread());

    markMainThread();
    EXPECT_TRUE(isMainThread());
    EXPECT_FALSE(askedFromAnotherThread());
}

}  // namespace
}  // namespace engine
