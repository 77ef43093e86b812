/*
 * Tests the bridge from lookup to the host's answer, using a RecordingHost that notes the calls
 * reaching it. Most tests go through callHost or the thread's JniEnv directly, then compare the
 * recorded calls and the pending exception with what is expected. The bridge and each thread's
 * environment outlive a single test, so the fixture registers a new host before each one and
 * checks for leftover references after it. The last tests cover threads, native methods called by
 * the host, and native methods that hide a host's own.
 */
#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/testing/RecordingHost.h"

// A native method as the host activity calls it: its environment, its class
// and a Java boolean, on a thread of the host's. Like the system's own, it
// writes the store from that thread.
extern "C" void Java_test_bridge_Host_storeFlag(engine::JniEnv* env, engine::jclass,
                                                engine::jboolean value) {
    // The environment is the calling thread's and usable there.
    env->deleteLocalRef(env->newStringUTF("on the host's thread"));
    // Tested against zero, not one: a jboolean of 255 counts as true.
    const bool flag = value != 0;
    engine::KeyValueStore::instance().setBool("flag", flag);
}

namespace engine {
namespace {

constexpr const char* kHostPath = "test/bridge/Host";

class HostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new host for each test, so the recorded calls start empty and no answer or raise set
        // by an earlier test remains.
        host_ = std::make_shared<RecordingHost>(std::vector<RecordingHost::Method>{
            {"loadInterstitial", "()V"},
            {"showMoreApp", "(Ljava/lang/String;)V"},
            {"isAppInstalled", "(Ljava/lang/String;)Z"},
            {"willShowLocalAds", "()Z"},
        });
        bridge().registerHostClass(kHostPath, host_);
    }
    void TearDown() override {
        bridge().unregisterHostClass(kHostPath);
        // Counts the references of the test's own thread only; a test that starts threads has to
        // count theirs itself.
        EXPECT_EQ(env().localReferenceCount(), 0u) << "a local reference leaked";
        // The environment stays with the thread, so an exception left pending here would spoil the
        // next test.
        env().exceptionClear();
    }

    static HostBridge& bridge() { return HostBridge::instance(); }
    static JniEnv& env() { return bridge().currentThreadEnv(); }

    // A call through the bridge's own HostCalls. None when the method is
    // missing; false when the call failed or is void.
    static std::optional<bool> callHost(const char* name, const char* signature,
                                        std::optional<std::string> argument = std::nullopt) {
        MethodInfo info;
        // callStatic answers false for a missing method as well as for a failed or void call, so
        // the lookup is made first to tell the missing one apart.
        if (!bridge().getStaticMethodInfo(info, kHostPath, name, signature))
            return std::nullopt;
        // Only the result of the lookup matters: callStatic looks the method up again and makes a
        // reference of its own.
        info.env->deleteLocalRef(info.classRef);
        return bridge().calls().callStatic(kHostPath, name, signature, argument);
    }

    std::shared_ptr<RecordingHost> host_;
};

TEST_F(HostBridgeTest, LookupFailsWithoutPendingExceptionOrReference) {
    // Makes the "removed method" row below: the host had this method when it was registered, so
    // the lookup must ask the host anew.
    host_->removeMethod("willShowLocalAds");
    struct Case {
        const char* name;
        const char* classPath;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {"missing class", "test/bridge/Nobody", "loadInterstitial", "()V"},
        {"dotted class path", "test.bridge.Host", "loadInterstitial", "()V"},
        {"missing method", kHostPath, "quitApp", "()V"},
        {"removed method", kHostPath, "willShowLocalAds", "()Z"},
        {"wrong signature", kHostPath, "isAppInstalled", "()Z"},
        {"method name in another case", kHostPath, "LoadInterstitial", "()V"},
    };
    for (const auto& row : cases) {
        // A new info for each row, so a class reference found in it could only come from that
        // row's lookup.
        MethodInfo info;
        EXPECT_FALSE(bridge().getStaticMethodInfo(info, row.classPath, row.method, row.signature))
            << row.name;
        EXPECT_EQ(info.classRef, nullptr) << row.name;
        EXPECT_FALSE(env().exceptionCheck()) << row.name;
        EXPECT_EQ(env().localReferenceCount(), 0u) << row.name;
    }
    EXPECT_TRUE(host_->calls().empty());
}

TEST_F(HostBridgeTest, VoidCallsReachTheHostWithTheirStringArgumentsInOrder) {
    // False here is the normal outcome of a void call; a missing method would give none. That the
    // call arrived is shown by the recorded calls at the end.
    EXPECT_EQ(callHost("loadInterstitial", "()V"), false);
    EXPECT_EQ(callHost("showMoreApp", "(Ljava/lang/String;)V", "qrb.vesperan.Tandorel"), false);
    EXPECT_EQ(callHost("showMoreApp", "(Ljava/lang/String;)V", "Bé học chữ"), false);
    const std::vector<RecordedHostCall> expected = {
        {"loadInterstitial", "()V", {}},
        {"showMoreApp", "(Ljava/lang/String;)V", {"qrb.vesperan.Tandorel"}},
        {"showMoreApp", "(Ljava/lang/String;)V", {"Bé học chữ"}},
    };
    EXPECT_EQ(host_->calls(), expected);
}

TEST_F(HostBridgeTest, BooleanCallsAnswerWhatTheHostAnswers) {
    // The answer is tied to this one argument, so "other.app" and the empty string below still get
    // false.
    host_->setAnswerFor("isAppInstalled", "installed.app", true);
    host_->setAnswer("willShowLocalAds", true);
    EXPECT_EQ(callHost("isAppInstalled", "(Ljava/lang/String;)Z", "installed.app"), true);
    EXPECT_EQ(callHost("isAppInstalled", "(Ljava/lang/String;)Z", "other.app"), false);
    // An empty string is still an argument: the optional holds a value, so the call is made with a
    // string, not without one.
    EXPECT_EQ(callHost("isAppInstalled", "(Ljava/lang/String;)Z", ""), false);
    EXPECT_EQ(callHost("willShowLocalAds", "()Z"), true);
    ASSERT_EQ(host_->calls().size(), 4u);
    EXPECT_EQ(host_->calls()[2].arguments, std::vector<std::string>{""})
        << "an empty string reaches the host as an empty string";
}

TEST_F(HostBridgeTest, RaisingHostMethodFailsTheCallAndTheBridgeCanClearIt) {
    // Set to true so that the 0 and the false below can only come from the raised exception, not
    // from the host's answer.
    host_->setAnswer("isAppInstalled", true);
    host_->setRaises("isAppInstalled", true);
    MethodInfo info;
    ASSERT_TRUE(
        bridge().getStaticMethodInfo(info, kHostPath, "isAppInstalled", "(Ljava/lang/String;)Z"));
    const jstring text = env().newStringUTF("some.app");
    EXPECT_EQ(env().callStaticBooleanMethod(info.classRef, info.methodId, {text}), 0);
    EXPECT_TRUE(env().exceptionCheck());
    env().exceptionClear();
    EXPECT_FALSE(env().exceptionCheck());
    env().deleteLocalRef(text);
    env().deleteLocalRef(info.classRef);

    // The same call through the bridge, which clears the exception itself. The call after it would
    // not reach the host if one were still pending.
    EXPECT_EQ(callHost("isAppInstalled", "(Ljava/lang/String;)Z", "some.app"), false);
    EXPECT_EQ(callHost("loadInterstitial", "()V"), false);
    EXPECT_EQ(host_->calls().back().method, "loadInterstitial")
        << "the next call goes through: nothing was left pending";
}

TEST_F(HostBridgeTest, CallWhileAnExceptionIsPendingNeverReachesTheHost) {
    host_->setRaises("loadInterstitial", true);
    // Would give true if the host were asked, so the 0 below shows that the pending exception
    // stopped the call.
    host_->setAnswer("willShowLocalAds", true);
    MethodInfo raising, asking;
    ASSERT_TRUE(bridge().getStaticMethodInfo(raising, kHostPath, "loadInterstitial", "()V"));
    ASSERT_TRUE(bridge().getStaticMethodInfo(asking, kHostPath, "willShowLocalAds", "()Z"));
    env().callStaticVoidMethod(raising.classRef, raising.methodId);
    EXPECT_EQ(env().callStaticBooleanMethod(asking.classRef, asking.methodId), 0);
    // The one recorded call is the one that raised. Its exception is left pending on purpose and
    // cleared in TearDown.
    EXPECT_EQ(host_->calls().size(), 1u);
    env().deleteLocalRef(raising.classRef);
    env().deleteLocalRef(asking.classRef);
}

TEST_F(HostBridgeTest, CallsThatDoNotFitTheMethodRaiseWithoutReachingTheHost) {
    MethodInfo voidMethod, booleanMethod;
    ASSERT_TRUE(bridge().getStaticMethodInfo(voidMethod, kHostPath, "showMoreApp",
                                             "(Ljava/lang/String;)V"));
    ASSERT_TRUE(bridge().getStaticMethodInfo(booleanMethod, kHostPath, "willShowLocalAds", "()Z"));
    const jstring text = env().newStringUTF("app");
    // Deleted at once, which leaves a value that no longer stands for a live reference, for the
    // "deleted string" row.
    const jstring deleted = env().newStringUTF("gone");
    env().deleteLocalRef(deleted);

    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Each row breaks one thing: the number of arguments, the kind of a reference, the return type
    // or the method id. The rest of the call fits, so the exception can be put down to that one
    // thing.
    const Case cases[] = {
        {"no argument for a string parameter",
         [&] { env().callStaticVoidMethod(voidMethod.classRef, voidMethod.methodId); }},
        {"an argument too many",
         [&] {
             env().callStaticVoidMethod(voidMethod.classRef, voidMethod.methodId, {text, text});
         }},
        {"a deleted string",
         [&] { env().callStaticVoidMethod(voidMethod.classRef, voidMethod.methodId, {deleted}); }},
        {"a class where a string belongs",
         [&] {
             env().callStaticVoidMethod(voidMethod.classRef, voidMethod.methodId,
                                        {voidMethod.classRef});
         }},
        {"a string where the class belongs",
         [&] { env().callStaticVoidMethod(text, voidMethod.methodId, {text}); }},
        {"a boolean call of a void method",
         [&] { env().callStaticBooleanMethod(voidMethod.classRef, voidMethod.methodId, {text}); }},
        {"a void call of a boolean method",
         [&] { env().callStaticVoidMethod(booleanMethod.classRef, booleanMethod.methodId); }},
        {"no method id", [&] { env().callStaticVoidMethod(voidMethod.classRef, nullptr); }},
    };
    for (const auto& row : cases) {
        row.call();
        EXPECT_TRUE(env().exceptionCheck()) << row.name;
        // Cleared after each row; otherwise the next row would find this exception and pass
        // without raising its own.
        env().exceptionClear();
    }
    EXPECT_TRUE(host_->calls().empty());
    env().deleteLocalRef(text);
    env().deleteLocalRef(voidMethod.classRef);
    env().deleteLocalRef(booleanMethod.classRef);
}

TEST_F(HostBridgeTest, HostRemovedAfterTheLookupIsNotCalled) {
    MethodInfo info;
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, kHostPath, "loadInterstitial", "()V"));
    // The class reference and method id from the lookup are still held, but neither keeps the host
    // registered, so the call itself has to notice that it is gone.
    bridge().unregisterHostClass(kHostPath);
    env().callStaticVoidMethod(info.classRef, info.methodId);
    EXPECT_TRUE(env().exceptionCheck());
    EXPECT_TRUE(host_->calls().empty());
    env().deleteLocalRef(info.classRef);
}

TEST_F(HostBridgeTest, EachThreadHasItsOwnEnvironmentAndCallsFromManyThreadsAllArrive) {
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 50;
    host_->setAnswerFor("isAppInstalled", "installed.app", true);
    std::atomic<int> rightAnswers = 0;
    std::atomic<size_t> leakedReferences = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i) {
                if (callHost("isAppInstalled", "(Ljava/lang/String;)Z", "installed.app") == true) {
                    ++rightAnswers;
                }
            }
            // Read inside the thread, since an environment counts only its own thread's references
            // and is gone once the thread ends.
            leakedReferences += env().localReferenceCount();
        });
    }
    // Registration goes on meanwhile, under other class paths.
    for (int i = 0; i < kCallsEach; ++i) {
        // Changes the map of hosts while the other threads search it, without touching the path
        // they call.
        bridge().registerHostClass("test/bridge/Other", host_);
        bridge().unregisterHostClass("test/bridge/Other");
    }
    const JniEnv* mainEnv = &env();
    const JniEnv* otherEnv = nullptr;
    // Joined at once, so otherEnv is written before it is read. Only the address is compared
    // later, as that environment ended with its thread.
    std::thread([&] { otherEnv = &env(); }).join();
    for (auto& thread : threads)
        thread.join();

    EXPECT_NE(mainEnv, otherEnv);
    // 4 threads with 50 calls each make 200 right answers and 200 recorded calls. callHost looks
    // the method up twice but calls it once.
    EXPECT_EQ(rightAnswers, kThreads * kCallsEach);
    EXPECT_EQ(leakedReferences, 0u);
    EXPECT_EQ(host_->calls().size(), static_cast<size_t>(kThreads * kCallsEach));
}

TEST_F(HostBridgeTest, NativeMethodCalledOnAnotherThreadHasWrittenTheStoreWhenItReturns) {
    auto& store = KeyValueStore::instance();
    store.setDataFolder("");
    for (const jboolean value : {jboolean{1}, jboolean{0}, jboolean{255}}) {
        // A thread of its own plays the host's. The join makes sure the native method has returned
        // before the store is read.
        std::thread([value] {
            JniEnv& hostThreadEnv = bridge().currentThreadEnv();
            const jclass classRef = hostThreadEnv.findClass(kHostPath);
            Java_test_bridge_Host_storeFlag(&hostThreadEnv, classRef, value);
            hostThreadEnv.deleteLocalRef(classRef);
        }).join();
        // The default is the opposite of what is expected, so a flag that was never written fails
        // the test: for 255 the default is false and true is expected.
        EXPECT_EQ(store.getBool("flag", value == 0), value != 0) << int{value};
        store.setDataFolder("");
    }
}

// The library's own method under the host class's name, as a class that
// declares a native method holds it.
class CountingNatives : public HostClass {
  public:
    // Claims just the one method that the fixture's host has too, so a lookup of it must choose
    // between the two owners.
    bool hasStaticMethod(std::string_view name, std::string_view signature) const override {
        return name == "loadInterstitial" && signature == "()V";
    }
    HostCallResult callStaticMethod(const std::string&, const std::string&,
                                    const std::vector<std::string>&) override {
        ++calls;
        return {};
    }
    int calls = 0;
};

TEST_F(HostBridgeTest, ANativeMethodIsFoundBeforeTheHostsOwnAndOnlyWhileTheClassExists) {
    auto natives = std::make_shared<CountingNatives>();
    bridge().registerNativeMethods(kHostPath, natives);
    auto& calls = bridge().calls();
    calls.callStatic(kHostPath, "loadInterstitial", "()V", std::nullopt);
    EXPECT_EQ(natives->calls, 1);
    // The natives do not have this method, so the lookup falls through to the host, which answers
    // false as no answer was set.
    EXPECT_FALSE(calls.callStatic(kHostPath, "isAppInstalled", "(Ljava/lang/String;)Z",
                                  std::string("qrb.vesperan.Other")));
    EXPECT_EQ(host_->calls(),
              (std::vector<RecordedHostCall>{
                  {"isAppInstalled", "(Ljava/lang/String;)Z", {"qrb.vesperan.Other"}}}))
        << "the host's loadInterstitial is never reached";

    bridge().unregisterHostClass(kHostPath);
    // The natives are still registered, but without a host the lookup finds no class and the call
    // ends there, so the count stays at 1.
    calls.callStatic(kHostPath, "loadInterstitial", "()V", std::nullopt);
    EXPECT_EQ(natives->calls, 1) << "a native method of a class that is not there";
    // TearDown removes only the host. Left in place, these natives would take loadInterstitial
    // from the host of any test run later in the process.
    bridge().registerNativeMethods(kHostPath, nullptr);
}

}  // namespace
}  // namespace engine
