/*
 * Carries each request of the game to the host activity as one static Java method call. The public
 * functions hand a fixed name and signature to callVoid or callBoolean, which look the method up
 * through the HostBridge, call it, clear any exception and release the local references. Nothing
 * is remembered between calls, so the lookup is made anew each time.
 */
#include "app/AdmobHelper.h"

#include "engine/platform/HostBridge.h"

namespace tandorel {

const char* const HostActivityClassName = HOST_ACTIVITY_CLASS_NAME;

namespace {

// The signature is a JNI descriptor: argument types in brackets, then the return type.
// "(Ljava/lang/String;)Z" takes a String and returns a boolean. V methods must go through callVoid
// and Z methods through callBoolean.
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

// A call that raised counts as failed, and leaves nothing pending for the next.
bool clearedException(engine::JniEnv& env) {
    if (!env.exceptionCheck())
        return false;
    env.exceptionClear();
    return true;
}

void callVoid(const HostMethod& method) {
    engine::MethodInfo info;
    // The lookup fills info, so its environment, class and method id are used only after it
    // answers true.
    if (!engine::HostBridge::instance().getStaticMethodInfo(info, HostActivityClassName,
                                                            method.name, method.signature)) {
        return;
    }
    info.env->callStaticVoidMethod(info.classRef, info.methodId);
    // The result is dropped, as a void call has no way to tell its caller of a failure.
    clearedException(*info.env);
    // JNI frees local references by itself only when control returns to Java, so without this they
    // could pile up over many calls.
    info.env->deleteLocalRef(info.classRef);
}

void callVoid(const HostMethod& method, const std::string& argument) {
    engine::MethodInfo info;
    if (!engine::HostBridge::instance().getStaticMethodInfo(info, HostActivityClassName,
                                                            method.name, method.signature)) {
        return;
    }
    // Made only once the method is found, so the early return has no string to release.
    engine::jstring text = info.env->newStringUTF(argument);
    info.env->callStaticVoidMethod(info.classRef, info.methodId, {text});
    clearedException(*info.env);
    info.env->deleteLocalRef(info.classRef);
    info.env->deleteLocalRef(text);
}

bool callBoolean(const HostMethod& method) {
    engine::MethodInfo info;
    if (!engine::HostBridge::instance().getStaticMethodInfo(info, HostActivityClassName,
                                                            method.name, method.signature)) {
        return false;
    }
    engine::jboolean answer = info.env->callStaticBooleanMethod(info.classRef, info.methodId);
    bool failed = clearedException(*info.env);
    info.env->deleteLocalRef(info.classRef);
    // A jboolean is a number, so any non-zero answer is true. After an exception the answer means
    // nothing and is overruled.
    return !failed && answer != 0;
}

bool callBoolean(const HostMethod& method, const std::string& argument) {
    engine::MethodInfo info;
    if (!engine::HostBridge::instance().getStaticMethodInfo(info, HostActivityClassName,
                                                            method.name, method.signature)) {
        return false;
    }
    engine::jstring text = info.env->newStringUTF(argument);
    engine::jboolean answer =
        info.env->callStaticBooleanMethod(info.classRef, info.methodId, {text});
    bool failed = clearedException(*info.env);
    info.env->deleteLocalRef(info.classRef);
    info.env->deleteLocalRef(text);
    return !failed && answer != 0;
}

}  // namespace

void AdmobHelper::loadInterstitial() {
    callVoid(kLoadInterstitial);
}
void AdmobHelper::showInterstitial() {
    callVoid(kShowInterstitial);
}
void AdmobHelper::quitApp() {
    callVoid(kQuitApp);
}
bool AdmobHelper::isAppInstalled(std::string packageId) {
    return callBoolean(kIsAppInstalled, packageId);
}
void AdmobHelper::showMoreApp(std::string packageId) {
    callVoid(kShowMoreApp, packageId);
}
void AdmobHelper::clickAds() {
    callVoid(kClickAds);
}
bool AdmobHelper::willShowLocalAds() {
    return callBoolean(kWillShowLocalAds);
}

}  // namespace tandorel
