/*
 * Tests the calls between the library and its Java host in both directions. Each case builds its
 * own Harness, and those that need a host register a recording one, which notes the calls it gets
 * and gives the answers set on it. Calls outward are checked against that record, calls inward
 * through the key-value store, in memory or in its file. Where clickAds should come back into the
 * library, the host class is registered before the native methods, which are looked up on it.
 */
#include "app/AdmobHelper.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/GameApp.h"
#include "app/NativeMethods.h"
#include "app/StoredSettings.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/JniEnv.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "testing/HostMethods.h"

namespace tandorel {
namespace {

using Call = engine::RecordedHostCall;

// Calls the five functions that return nothing. The two queries are left to the tests, which check
// their answers.
void callEveryFunction() {
    AdmobHelper::loadInterstitial();
    AdmobHelper::showInterstitial();
    AdmobHelper::quitApp();
    AdmobHelper::showMoreApp("qrb.vesperan.Tandorel");
    AdmobHelper::clickAds();
}

TEST(AdmobHelper, EachFunctionCallsItsHostMethodWithItsSignature) {
    engine::testing::Harness harness;
    auto host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
    // The answer is set for this one package id, so the empty id further down still gets false.
    host->setAnswerFor("isAppInstalled", "qrb.vesperan.Other", true);
    host->setAnswer("willShowLocalAds", true);
    callEveryFunction();
    EXPECT_TRUE(AdmobHelper::isAppInstalled("qrb.vesperan.Other"));
    EXPECT_FALSE(AdmobHelper::isAppInstalled(""));
    EXPECT_TRUE(AdmobHelper::willShowLocalAds());
    // The whole record is compared, so an extra, missing or reordered call fails too. An empty id
    // appears as one empty argument, unlike a call without arguments.
    EXPECT_EQ(host->calls(),
              (std::vector<Call>{
                  {"loadInterstitial", "()V", {}},
                  {"showInterstitial", "()V", {}},
                  {"quitApp", "()V", {}},
                  {"showMoreApp", "(Ljava/lang/String;)V", {"qrb.vesperan.Tandorel"}},
                  {"isAppInstalled", "(Ljava/lang/String;)Z", {"qrb.vesperan.Other"}},
                  {"isAppInstalled", "(Ljava/lang/String;)Z", {""}},
                  {"willShowLocalAds", "()Z", {}},
              }));
    EXPECT_EQ(engine::HostBridge::instance().currentThreadEnv().localReferenceCount(), 0u);
}

TEST(AdmobHelper, AHostWithoutTheMethodsMakesEveryCallANoOp) {
    engine::testing::Harness harness;
    // The class exists here but has no methods, so it is the method lookup that fails, not the
    // class lookup.
    auto host = harness.registerHost(HostActivityClassName, {});
    callEveryFunction();
    EXPECT_FALSE(AdmobHelper::isAppInstalled("qrb.vesperan.Other"));
    EXPECT_FALSE(AdmobHelper::willShowLocalAds());
    EXPECT_TRUE(host->calls().empty());
}

TEST(AdmobHelper, NoHostAtAllIsANoOpToo) {
    engine::testing::Harness harness;
    // Without its class the library's native methods cannot be found either.
    registerNativeMethods();
    callEveryFunction();
    EXPECT_FALSE(AdmobHelper::isAppInstalled("x"));
    // The fallback of -1 comes back only if nothing was stored, because a stored time is at least
    // 1000.
    EXPECT_EQ(engine::KeyValueStore::instance().getDouble("timeToShowAds_ver3", -1), -1);
}

TEST(AdmobHelper, ClickAdsComesBackToTheLibrarysNativeMethod) {
    engine::testing::Harness harness;
    harness.clock().setLocal(2026, 3, 1, 12, 30, 15);
    // A host offering a Java clickAds as well, which a Java class could not.
    auto host = harness.registerHost(HostActivityClassName, {{"clickAds", "()V"}});
    registerNativeMethods();
    AdmobHelper::clickAds();
    // The host's own clickAds has no record of the call, so the registered native method took it.
    EXPECT_TRUE(host->calls().empty());
    // Reading the file, not the store in memory, shows that the value was written out before
    // clickAds returned.
    auto onDisk = engine::KeyValueStore::readFile(engine::KeyValueStore::instance().filePath());
    ASSERT_TRUE(onDisk.has_value());
    // 12:30:15 is 43200 + 1800 + 15 = 45015 seconds into the day, and 1000 more makes 46015.
    EXPECT_EQ(onDisk->at("timeToShowAds_ver3"), engine::KeyValueStore::Value(46015.0));
    EXPECT_EQ(engine::HostBridge::instance().currentThreadEnv().localReferenceCount(), 0u);
}

TEST(AdmobHelper, AMethodThatRaisesCountsAsFailedAndLeavesNothingPending) {
    engine::testing::Harness harness;
    auto host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
    // The answer is set to true so that the false expected below can come only from the raise.
    host->setAnswer("isAppInstalled", true);
    host->setRaises("isAppInstalled", true);
    host->setRaises("loadInterstitial", true);
    EXPECT_FALSE(AdmobHelper::isAppInstalled("qrb.vesperan.Other"));
    AdmobHelper::loadInterstitial();
    auto& env = engine::HostBridge::instance().currentThreadEnv();
    // JNI allows hardly any call while an exception is pending, so one left behind would spoil the
    // next host call.
    EXPECT_FALSE(env.exceptionCheck());
    // The next call goes through as if nothing had happened.
    AdmobHelper::showInterstitial();
    EXPECT_EQ(host->calls().back().method, "showInterstitial");
    EXPECT_EQ(env.localReferenceCount(), 0u);
}

TEST(NativeMethods, ClickAdsStoresTheLocalTimeOfDayPlusAThousand) {
    struct Case {
        int hour, minute, second;
        double stored;
    };
    // The cases are both ends of the day and one time between: midnight gives 0 + 1000, and the
    // last second gives 86399 + 1000 = 87399.
    for (const Case& c :
         {Case{0, 0, 0, 1000.0}, Case{23, 59, 59, 87399.0}, Case{12, 30, 15, 46015.0}}) {
        engine::testing::Harness harness;
        harness.clock().setLocal(2026, 3, 1, c.hour, c.minute, c.second);
        nativeClickAds();
        harness.advanceFrames(1);
        EXPECT_EQ(engine::KeyValueStore::instance().getDouble("timeToShowAds_ver3", -1), c.stored)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(NativeMethods, LoadAdsFalseStoresTrueForAnyNonZeroValue) {
    for (int value : {0, 1, 2, 255}) {
        engine::testing::Harness harness;
        nativeLoadAdsFalse(static_cast<engine::jboolean>(value));
        harness.advanceFrames(1);
        // The fallback is the opposite of the expected value, so a key that was never stored fails
        // the check for zero and non-zero alike.
        EXPECT_EQ(engine::KeyValueStore::instance().getBool("loadAdsFalse", value == 0), value != 0)
            << value;
    }
}

TEST(NativeMethods, CallsFromAHostThreadAreOnDiskBeforeTheyReturnEvenInTheBackground) {
    engine::testing::Harness harness;
    GameApp& app = nativeEntry();
    ASSERT_TRUE(harness.boot(app));
    harness.advanceFrames(1);
    // From here until the join the main thread runs no frame, so whatever the host thread finds on
    // disk was put there by the native call itself.
    app.didEnterBackground();
    const std::string path = engine::KeyValueStore::instance().filePath();
    std::thread host([&path] {
        nativeLoadAdsFalse(1);
        auto onDisk = engine::KeyValueStore::readFile(path);
        // A failed ASSERT leaves only this lambda; the thread ends and the join below still
        // returns.
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(onDisk->at("loadAdsFalse"), engine::KeyValueStore::Value(true));
        nativeClickAds();
        onDisk = engine::KeyValueStore::readFile(path);
        ASSERT_TRUE(onDisk.has_value());
        // 37000 is 36000 + 1000, a local time of 10:00:00; this test does not set the clock
        // itself.
        EXPECT_EQ(onDisk->at("timeToShowAds_ver3"), engine::KeyValueStore::Value(37000.0));
    });
    host.join();
    // The main thread has run no frame meanwhile; the values are in memory too.
    EXPECT_TRUE(engine::KeyValueStore::instance().getBool("loadAdsFalse", false));
    EXPECT_EQ(engine::KeyValueStore::instance().getDouble("timeToShowAds_ver3", 0), 37000.0);
    app.willEnterForeground();
}

TEST(NativeMethods, HostCallsWhileTheMainThreadRunsItsFramesKeepEveryValue) {
    engine::testing::Harness harness;
    GameApp& app = nativeEntry();
    ASSERT_TRUE(harness.boot(app));
    constexpr int kCalls = 30;
    std::thread host([] {
        // Even turns store the time and odd turns the flag. The numbers passed for the flag are
        // odd, thus never zero, so it must end up true.
        for (int i = 0; i < kCalls; ++i)
            i % 2 == 0 ? nativeClickAds() : nativeLoadAdsFalse(static_cast<engine::jboolean>(i));
    });
    // The splash and the start menu write and read settings meanwhile.
    harness.advanceSeconds(4);
    // The join comes before the file is read, so all 30 calls have returned by then.
    host.join();
    auto onDisk = engine::KeyValueStore::readFile(engine::KeyValueStore::instance().filePath());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->at("loadAdsFalse"), engine::KeyValueStore::Value(true));
    // Only the key's presence is checked, since the value depends on the time of day at the last
    // clickAds.
    EXPECT_TRUE(onDisk->contains("timeToShowAds_ver3"));
}

}  // namespace
}  // namespace tandorel
