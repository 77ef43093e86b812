/*
 * Turns each AdmobHelper function into one static call on the host activity's class. The method's
 * name and signature come from a constant, and one shared helper hands them to the current
 * HostCalls with the optional string. The two queries return the helper's answer; the others drop
 * it, so their callers cannot tell a failed call from a good one.
 */
#include "app/AdmobHelper.h"

#include <optional>

#include "engine/platform/HostCalls.h"

namespace tandorel {

const char* const HostActivityClassName = HOST_ACTIVITY_CLASS_NAME;

namespace {

// The signature is in JNI form: "(Ljava/lang/String;)Z" takes a string and returns a boolean,
// "()V" takes and returns nothing.
struct HostMethod {
    const char* name;
    const char* signature;
};

constexpr HostMethod kLoadInterstitial{"loadInterstitial", "()V"};
constexpr HostMethod kShowInterstitial{"showInterstitial", "()V"};
constexpr HostMethod kQuitApp{"quitApp", "()V"};
constexpr HostMethod kIsAppInstalled{"isAppInstalled", "(Ljava/lang/String;)Z"};
constexpr HostMethod kShowMoreApp{"showMoreApp", "(Ljava/lang/String;)V"};
constexpr HostMethod kClickAds{"clickAds", "()V"};
constexpr HostMethod kWillShowLocalAds{"willShowLocalAds", "()Z"};

// No argument and an empty string are different: an empty package id is still passed on.
bool call(const HostMethod& method, const std::optional<std::string>& argument = std::nullopt) {
    return engine::HostCalls::current().callStatic(HostActivityClassName, method.name,
                                                   method.signature, argument);
}

}  // namespace

void AdmobHelper::loadInterstitial() {
    call(kLoadInterstitial);
}
void AdmobHelper::showInterstitial() {
    call(kShowInterstitial);
}
void AdmobHelper::quitApp() {
    call(kQuitApp);
}
bool AdmobHelper::isAppInstalled(std::string packageId) {
    return call(kIsAppInstalled, packageId);
}
void AdmobHelper::showMoreApp(std::string packageId) {
    call(kShowMoreApp, packageId);
}
void AdmobHelper::clickAds() {
    call(kClickAds);
}
bool AdmobHelper::willShowLocalAds() {
    return call(kWillShowLocalAds);
}

}  // namespace tandorel
