/*
 * Drives the desktop host through the bridge, as the app would, and checks its answers, log lines
 * and flags. The fixture registers a fresh host under a test class path before each test and takes
 * it out afterwards, so neither log nor flags carry over.
 */
#include "engine/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"

namespace engine::desktop {
namespace {

constexpr const char* kClassPath = "test/desktop/Host";

// Calls the host the way the app does: through the bridge, by name and signature.
bool call(const char* name, const char* signature, const char* argument = nullptr) {
    // A failed lookup answers false before the host is called, so it leaves no log line.
    MethodInfo info;
    if (!HostBridge::instance().getStaticMethodInfo(info, kClassPath, name, signature))
        return false;
    bool answer = false;
    if (argument != nullptr) {
        jstring text = info.env->newStringUTF(argument);
        // The signature's last character is the return type: "(Ljava/lang/String;)Z" takes the
        // boolean call, while one ending in 'V' takes the void call and answers true through the
        // comma operator.
        answer = signature[std::string_view(signature).size() - 1] == 'Z'
                     ? info.env->callStaticBooleanMethod(info.classRef, info.methodId, {text})
                     : (info.env->callStaticVoidMethod(info.classRef, info.methodId, {text}), true);
        info.env->deleteLocalRef(text);
    } else {
        answer = signature[std::string_view(signature).size() - 1] == 'Z'
                     ? info.env->callStaticBooleanMethod(info.classRef, info.methodId)
                     : (info.env->callStaticVoidMethod(info.classRef, info.methodId), true);
    }
    // The class reference came with the method lookup and is given back once the call is over.
    info.env->deleteLocalRef(info.classRef);
    return answer;
}

class DesktopHostTest : public ::testing::Test {
  protected:
    DesktopHostTest()
        : host_(std::make_shared<DesktopHost>(
              std::vector<std::string>{"com.example.one", "com.example.two"},
              [this](const std::string& line) { log_.push_back(line); })) {
        HostBridge::instance().registerHostClass(kClassPath, host_);
    }
    // Unregisters before the members go, so that the bridge no longer leads to a host whose log
    // writes into this fixture.
    ~DesktopHostTest() override { HostBridge::instance().unregisterHostClass(kClassPath); }

    // Declared before host_, so it is built earlier and destroyed later than the host that writes
    // to it.
    std::vector<std::string> log_;
    std::shared_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, AnswersInstalledAppsFromItsList) {
    EXPECT_TRUE(call("isAppInstalled", "(Ljava/lang/String;)Z", "com.example.two"));
    // A mere prefix of both installed ids must not count.
    EXPECT_FALSE(call("isAppInstalled", "(Ljava/lang/String;)Z", "com.example"));
    EXPECT_FALSE(call("willShowLocalAds", "()Z"));
}

TEST_F(DesktopHostTest, LogsEveryCallWithItsPackageId) {
    call("showMoreApp", "(Ljava/lang/String;)V", "qrb.vesperan.Tandorel");
    call("loadInterstitial", "()V");
    call("isAppInstalled", "(Ljava/lang/String;)Z", "com.example.one");
    // Boolean methods show their answer after an arrow; void ones end at the parenthesis, which
    // stays empty without an argument.
    EXPECT_EQ(log_, (std::vector<std::string>{"host: showMoreApp(qrb.vesperan.Tandorel)",
                                              "host: loadInterstitial()",
                                              "host: isAppInstalled(com.example.one) -> true"}));
    EXPECT_FALSE(host_->quitRequested()) << "showing more apps opens nothing and ends nothing";
}

TEST_F(DesktopHostTest, InterstitialShowsUntilClosedAndQuitEndsTheRun) {
    EXPECT_FALSE(host_->isInterstitialShown());
    call("showInterstitial", "()V");
    EXPECT_TRUE(host_->isInterstitialShown());
    host_->closeInterstitial();
    EXPECT_FALSE(host_->isInterstitialShown());
    call("quitApp", "()V");
    EXPECT_TRUE(host_->quitRequested());
}

TEST_F(DesktopHostTest, HasOnlyTheHostActivitysMethods) {
    EXPECT_TRUE(host_->hasStaticMethod("isAppInstalled", "(Ljava/lang/String;)Z"));
    EXPECT_FALSE(host_->hasStaticMethod("clickAds", "()V")) << "the app's native one";
    // A known name with another signature is refused too.
    EXPECT_FALSE(host_->hasStaticMethod("quitApp", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(host_->hasStaticMethod("openBrowser", "(Ljava/lang/String;)V"));
}

}  // namespace
}  // namespace engine::desktop
